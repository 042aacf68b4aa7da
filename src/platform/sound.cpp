// Sounds: WAV clips decoded completely at load time into S16 stereo at the mixer's rate,
// Ogg Vorbis tracks kept compressed and decoded as they play (the same samples a whole
// decode would give), and our own mixer with one voice per sound number on one SDL device.
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/harness.h"
#include "platform/harness_state.h"
#include "platform/lasting.h"
#include "platform/sound.h"
#include "platform/platform.h"


namespace {

constexpr int kPreferredRate = 44100;

struct Stream;

struct Voice {
  std::vector<int16_t> samples;  // interleaved stereo at mixRate
  std::unique_ptr<Stream> stream;  // instead of samples: decoded as it plays
  size_t frames = 0;
  size_t position = 0;  // next frame to play
  bool playing = false;
  bool looping = false;
  bool suspended = false;  // stopped by SuspendSound while playing: ResumeSound goes on
  int volume = 100;
};

// Decoded samples before conversion: interleaved, 1 or 2 channels.
struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
};

// Guards the voices against the audio thread; every game-side call takes it briefly.
std::mutex mixLock;
std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> sounds;
int mixRate = kPreferredRate;  // written on the game thread only
SDL_AudioDeviceID device = 0;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// ---- WAV ------------------------------------------------------------------

constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool DecodeWav(const uint8_t* data, size_t size, Pcm& out) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
  // The RIFF header says how long the clip is; never read past what we were given.
  const uint64_t end = std::min<uint64_t>(size, 8 + uint64_t(Le32(data + 4)));

  bool haveFormat = false;
  int channels = 0, rate = 0, bits = 0;
  const uint8_t* body = nullptr;
  uint64_t bodyBytes = 0;
  bool haveData = false;

  // Walk every chunk: the format may come after the data, and unknown chunks are skipped.
  for (uint64_t pos = 12; pos + 8 <= end;) {
    const uint8_t* chunk = data + pos;
    const uint64_t chunkSize = Le32(chunk + 4);
    const uint64_t start = pos + 8;
    const uint64_t available = end - start;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      if (chunkSize < 16 || chunkSize > available) return false;
      const uint8_t* f = data + start;
      const uint16_t tag = Le16(f);
      if (tag == 0xFFFE) {
        if (chunkSize < 40 || Le16(f + 16) < 22 || std::memcmp(f + 24, kPcmSubFormat, 16) != 0) return false;
      } else if (tag != 1) {
        return false;
      }
      channels = Le16(f + 2);
      rate = int(std::min<uint32_t>(Le32(f + 4), 1u << 30));
      bits = Le16(f + 14);  // the container size; valid bits of an extensible header are ignored
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      body = data + start;
      bodyBytes = std::min(chunkSize, available);  // a cut clip keeps what is there
      haveData = true;
    }
    pos = start + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  if (!haveFormat || !haveData) return false;
  if (channels != 1 && channels != 2) return false;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (rate < 1000 || rate > 192000) return false;

  const size_t bytesPerSample = size_t(bits / 8);
  const size_t frameBytes = bytesPerSample * size_t(channels);
  const size_t frames = size_t(bodyBytes / frameBytes);  // whole frames only
  if (frames == 0) return false;

  out.rate = rate;
  out.channels = channels;
  out.samples.resize(frames * size_t(channels));
  const uint8_t* p = body;
  for (int16_t& s : out.samples) {
    switch (bits) {
      case 8: s = int16_t((int(p[0]) - 128) * 256); break;  // 8-bit is unsigned, 128 is silence
      case 16: s = int16_t(Le16(p)); break;
      case 24: s = int16_t(Le16(p + 1)); break;  // keep the top 16 bits
      default: s = int16_t(Le16(p + 2)); break;
    }
    p += bytesPerSample;
  }
  return true;
}

// ---- Ogg Vorbis -----------------------------------------------------------

struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

size_t StreamRead(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (s->size - s->pos) / size);
  std::memcpy(ptr, s->data + s->pos, n * size);
  s->pos += n * size;
  return n;
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = ogg_int64_t(s->pos);
  } else if (whence == SEEK_END) {
    base = ogg_int64_t(s->size);
  } else if (whence != SEEK_SET) {
    return -1;
  }
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > ogg_int64_t(s->size)) return -1;
  s->pos = size_t(target);
  return 0;
}

long StreamTell(void* source) { return long(static_cast<MemoryStream*>(source)->pos); }

constexpr ov_callbacks kMemoryCallbacks{StreamRead, StreamSeek, nullptr, StreamTell};

bool UsableFormat(const vorbis_info* info) {
  return info != nullptr && info->channels >= 1 && info->channels <= 2 && info->rate >= 1000 &&
         info->rate <= 192000;
}

bool DecodeOgg(const uint8_t* data, size_t size, Pcm& out) {
  MemoryStream stream{data, size, 0};
  OggVorbis_File vf;
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!UsableFormat(info)) {
    ov_clear(&vf);
    return false;
  }
  out.channels = info->channels;
  out.rate = int(info->rate);
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0) out.samples.reserve(size_t(total) * size_t(out.channels));

  char buffer[16384];
  for (;;) {
    int link = 0;
    const long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link);
    if (got == OV_HOLE) continue;
    if (got <= 0) break;  // end of stream, or damage we cannot read past
    const vorbis_info* li = ov_info(&vf, link);
    if (li == nullptr || li->channels != out.channels || li->rate != out.rate) break;
    const size_t count = size_t(got) / 2;
    const size_t at = out.samples.size();
    out.samples.resize(at + count);
    std::memcpy(out.samples.data() + at, buffer, count * 2);
  }
  ov_clear(&vf);
  out.samples.resize(out.samples.size() - out.samples.size() % size_t(out.channels));
  return !out.samples.empty();
}

// ---- conversion to the mixer's format ---------------------------------------

// Frames of a sound of `inFrames` at rate `from` once brought to rate `to`.
uint64_t ResampledFrames(uint64_t inFrames, int from, int to) {
  if (from == to || inFrames == 0) return inFrames;
  return std::max<uint64_t>(1, (inFrames * uint64_t(to) + uint64_t(from) / 2) / uint64_t(from));
}

// Linear interpolation on interleaved stereo; exact positions in integer arithmetic.
// Streams repeat this arithmetic frame by frame, so both give the same samples.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int from, int to) {
  const uint64_t inFrames = in.size() / 2;
  if (from == to || inFrames == 0) return in;
  const uint64_t outFrames = ResampledFrames(inFrames, from, to);
  std::vector<int16_t> out(size_t(outFrames) * 2);
  for (uint64_t i = 0; i < outFrames; ++i) {
    const uint64_t exact = i * uint64_t(from);
    const uint64_t a = std::min(exact / uint64_t(to), inFrames - 1);
    const uint64_t b = std::min(a + 1, inFrames - 1);
    const int64_t frac = int64_t(exact % uint64_t(to));
    for (int c = 0; c < 2; ++c) {
      const int64_t sa = in[a * 2 + c];
      const int64_t sb = in[b * 2 + c];
      out[i * 2 + c] = int16_t(sa + (sb - sa) * frac / to);
    }
  }
  return out;
}

std::vector<int16_t> ToMixFormat(Pcm&& pcm, int rate) {
  std::vector<int16_t> stereo;
  if (pcm.channels == 2) {
    stereo = std::move(pcm.samples);
  } else {
    stereo.resize(pcm.samples.size() * 2);
    for (size_t i = 0; i < pcm.samples.size(); ++i) stereo[i * 2] = stereo[i * 2 + 1] = pcm.samples[i];
  }
  if (pcm.rate == rate) return stereo;
  return Resample(stereo, pcm.rate, rate);
}

// ---- Ogg Vorbis decoded as it plays ------------------------------------------

// A track stays compressed; the mixer decodes the stretch it is about to play. Output
// frame i is made from source frames i * rate / to and the one after, exactly as
// Resample does for a whole decode, so a stream and its whole decode never differ.
struct Stream {
  std::vector<uint8_t> copy;  // the bytes, unless they are the embedded pack's
  MemoryStream memory{};
  OggVorbis_File vf{};
  bool open = false;
  int rate = 0, channels = 0;  // of the source
  int to = 0;                  // the mixer's rate
  uint64_t total = 0;          // source frames
  uint64_t dry = UINT64_MAX;   // the decoder ran dry here (damage): the sound ends there
  // Decoded source frames as stereo pairs; window[head] is source frame `first`.
  std::vector<int16_t> window;
  size_t head = 0;
  uint64_t first = 0;
  uint64_t nextOut = 0;  // the output frame the decoder stands at

  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() {
    if (open) ov_clear(&vf);
  }
  uint64_t Decoded() const { return first + (window.size() / 2 - head); }
};

bool DecodeMore(Stream& s);

std::unique_ptr<Stream> OpenStream(const uint8_t* data, size_t size, int to) {
  auto s = std::make_unique<Stream>();
  if (!gfx::IsLasting(data, size)) {
    // The caller's bytes may go away before the sound does.
    s->copy.assign(data, data + size);
    data = s->copy.data();
  }
  s->memory = MemoryStream{data, size, 0};
  if (ov_open_callbacks(&s->memory, &s->vf, nullptr, 0, kMemoryCallbacks) != 0) return nullptr;
  s->open = true;
  const vorbis_info* info = ov_info(&s->vf, -1);
  const ogg_int64_t total = ov_pcm_total(&s->vf, -1);
  if (!UsableFormat(info) || total <= 0) return nullptr;
  s->rate = int(info->rate);
  s->channels = info->channels;
  s->to = to;
  s->total = uint64_t(total);
  // The decoder sets itself up on its first packet; do that here, not on the audio thread.
  if (!DecodeMore(*s)) return nullptr;
  return s;
}

// Places the decoder for output frame `out`.
void Reposition(Stream& s, uint64_t out) {
  const uint64_t source = std::min(out * uint64_t(s.rate) / uint64_t(s.to), s.total - 1);
  s.window.clear();
  s.head = 0;
  s.first = source;
  s.dry = ov_pcm_seek(&s.vf, ogg_int64_t(source)) == 0 ? UINT64_MAX : source;
  s.nextOut = out;
}

// Decodes the next stretch into the window; false when nothing more comes.
bool DecodeMore(Stream& s) {
  if (s.head > 0 && s.head * 2 >= s.window.size() / 2) {
    s.window.erase(s.window.begin(), s.window.begin() + ptrdiff_t(s.head * 2));
    s.head = 0;
  }
  char buffer[8192];
  for (;;) {
    int link = 0;
    const long got = ov_read(&s.vf, buffer, sizeof buffer, 0, 2, 1, &link);
    if (got == OV_HOLE) continue;
    if (got <= 0) return false;  // end of stream, or damage we cannot read past
    const vorbis_info* li = ov_info(&s.vf, link);
    if (li == nullptr || li->channels != s.channels || li->rate != s.rate) return false;
    const size_t frames = size_t(got) / 2 / size_t(s.channels);
    const size_t at = s.window.size();
    s.window.resize(at + frames * 2);
    int16_t* dst = s.window.data() + at;
    const auto* src = reinterpret_cast<const int16_t*>(buffer);
    if (s.channels == 2) {
      std::memcpy(dst, src, frames * 4);
    } else {
      for (size_t i = 0; i < frames; ++i) dst[i * 2] = dst[i * 2 + 1] = src[i];
    }
    if (frames > 0) return true;
  }
}

// Makes `count` output frames from output frame `from` into out (stereo); returns how
// many it could make, fewer only when the stream ran dry before its stated end.
int Render(Stream& s, uint64_t from, int count, int16_t* out) {
  if (from != s.nextOut) Reposition(s, from);
  const uint64_t last = s.total - 1;
  int made = 0;
  if (s.rate == s.to) {
    // Output frame i is source frame i: copy whole runs.
    while (made < count) {
      const uint64_t a = from + uint64_t(made);
      if (a > last) break;
      while (s.Decoded() <= a && s.dry == UINT64_MAX) {
        if (!DecodeMore(s)) s.dry = s.Decoded();
      }
      if (a >= s.Decoded()) break;
      s.head += size_t(a - s.first);
      s.first = a;
      const size_t run = size_t(std::min<uint64_t>(uint64_t(count - made), std::min(s.Decoded(), last + 1) - a));
      std::memcpy(out + made * 2, s.window.data() + s.head * 2, run * 4);
      made += int(run);
    }
    s.nextOut = from + uint64_t(made);
    return made;
  }
  for (; made < count; ++made) {
    const uint64_t exact = (from + uint64_t(made)) * uint64_t(s.rate);
    const uint64_t a = std::min(exact / uint64_t(s.to), last);
    uint64_t b = std::min(a + 1, last);
    while (s.Decoded() <= b && s.dry == UINT64_MAX) {
      if (!DecodeMore(s)) s.dry = s.Decoded();
    }
    if (a >= s.Decoded()) break;
    if (b >= s.Decoded()) b = a;
    const int16_t* pa = s.window.data() + (s.head + size_t(a - s.first)) * 2;
    const int16_t* pb = s.window.data() + (s.head + size_t(b - s.first)) * 2;
    const int64_t frac = int64_t(exact % uint64_t(s.to));
    for (int c = 0; c < 2; ++c) {
      const int64_t sa = pa[c], sb = pb[c];
      out[made * 2 + c] = int16_t(sa + (sb - sa) * frac / s.to);
    }
    // Frames before a are never needed again on this run through the track.
    const uint64_t spent = a - s.first;
    s.head += size_t(spent);
    s.first = a;
  }
  s.nextOut = from + uint64_t(made);
  return made;
}

// ---- mixer ----------------------------------------------------------------

void MixFrames(int16_t* out, int frames) {
  constexpr int kBlock = 256;
  int32_t sum[kBlock * 2];
  int16_t decoded[kBlock * 2];
  std::lock_guard<std::mutex> lock(mixLock);
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    std::fill(sum, sum + n * 2, 0);
    for (int s = 1; s <= MAX_SOUND; ++s) {
      Voice* v = sounds[size_t(s)].get();
      if (v == nullptr || !v->playing) continue;
      const int32_t volume = v->volume;
      int at = 0;
      while (at < n && v->playing) {
        int take = int(std::min<size_t>(size_t(n - at), v->frames - v->position));
        const int16_t* src = nullptr;
        if (v->stream) {
          const int made = Render(*v->stream, v->position, take, decoded);
          if (made < take) {
            v->frames = v->position + size_t(made);  // damage: the sound ends there
            if (v->frames == 0) {
              v->playing = false;
              break;
            }
          }
          take = made;
          src = decoded;
        } else {
          src = v->samples.data() + v->position * 2;
        }
        int32_t* dst = sum + at * 2;
        if (volume == 100) {
          for (int k = 0; k < take * 2; ++k) dst[k] += src[k];
        } else if (volume > 0) {
          for (int k = 0; k < take * 2; ++k) dst[k] += src[k] * volume / 100;
        }
        v->position += size_t(take);
        at += take;
        if (v->position >= v->frames) {
          v->position = 0;  // a loop starts again at once, so there is no gap
          if (!v->looping) v->playing = false;
        }
      }
    }
    int16_t* o = out + done * 2;
    for (int k = 0; k < n * 2; ++k) o[k] = int16_t(std::clamp(sum[k], -32768, 32767));
    done += n;
  }
}

void SDLCALL AudioCallback(void*, Uint8* stream, int bytes) {
  MixFrames(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

Voice* Find(int sound) {
  if (sound < 1 || sound > MAX_SOUND) return nullptr;
  return sounds[size_t(sound)].get();
}

}  // namespace

// ---- device ---------------------------------------------------------------

namespace {

bool Exists(const std::string& path) { return !path.empty() && ::access(path.c_str(), F_OK) == 0; }

// pcmC<card>D<device>p: a sound card's playback node.
bool IsPlaybackNode(const char* name) {
  if (std::strncmp(name, "pcmC", 4) != 0) return false;
  const size_t n = std::strlen(name);
  return n > 4 && name[n - 1] == 'p';
}

// Whether this user may play on the node. Without the right to it (not in the audio group,
// not at the seat) or without a driver behind it, ALSA could only fail, and noisily. The open
// never waits and is closed at once: it is the device SDL would open a moment later anyway.
bool PlaybackNodeOpens(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  switch (errno) {
    case EACCES:
    case EPERM:
    case ENXIO:
    case ENODEV:
    case ENOENT:
      return false;
    default:
      return true;  // busy with another program, or a failure that proves nothing
  }
}

// Whether ALSA may reach a device: a sound card's playback node this user may open, or a
// configuration of the player's or the system's that could send it somewhere else.
bool AlsaMayHaveADevice() {
  if (DIR* d = ::opendir("/dev/snd")) {
    bool card = false;
    while (const dirent* e = ::readdir(d)) {
      if (IsPlaybackNode(e->d_name) && PlaybackNodeOpens(std::string("/dev/snd/") + e->d_name)) {
        card = true;
        break;
      }
    }
    ::closedir(d);
    if (card) return true;
  }
  if (std::getenv("ALSA_CONFIG_PATH") != nullptr) return true;
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string user = home != nullptr && home[0] == '/' ? std::string(home) : std::string();
  const std::string userConfig = config != nullptr && config[0] == '/' ? std::string(config)
                                 : user.empty()                        ? std::string()
                                                                       : user + "/.config";
  if (Exists("/etc/asound.conf") || (!user.empty() && Exists(user + "/.asoundrc")) ||
      (!userConfig.empty() && Exists(userConfig + "/alsa/asoundrc")))
    return true;
  if (DIR* d = ::opendir("/etc/alsa/conf.d")) {
    bool any = false;
    while (const dirent* e = ::readdir(d)) any = any || e->d_name[0] != '.';
    ::closedir(d);
    if (any) return true;
  }
  return false;
}

// Without a sound card, ALSA (and sndio, which falls back on it) can only print a screenful
// of complaints before failing, so they are left out of the drivers SDL tries unless a
// driver was asked for. False when no driver is left to try.
bool OfferOnlyReachableAudio() {
  const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if ((asked != nullptr && asked[0] != '\0') || AlsaMayHaveADevice()) return true;
  const bool sndioServer = std::getenv("AUDIODEVICE") != nullptr || Exists("/tmp/sndio");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (name == nullptr || std::strcmp(name, "alsa") == 0 || std::strcmp(name, "disk") == 0 ||
        std::strcmp(name, "dummy") == 0 || (!sndioServer && std::strcmp(name, "sndio") == 0))
      continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (drivers.empty()) return false;
  // Above an environment variable that is set but empty.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  return true;
}

// One line, so that a silent game does not look broken.
void NoSound(const char* why) {
  if (why != nullptr && why[0] != '\0') {
    std::fprintf(stderr, "quorvel: no sound device could be opened (%s); playing without sound\n", why);
  } else {
    std::fprintf(stderr, "quorvel: no sound device could be opened; playing without sound\n");
  }
}

}  // namespace

void PlatformOpenAudio() {
  if (device != 0) return;
  if (gfx::Headless()) return;  // tests and tools: sounds load and mix, nothing is heard
  // An empty SDL_AUDIODRIVER asks for no driver: SDL is told to read it as unset, else it
  // would try every driver, ALSA among them, and keep the choice below from it.
  const char* variable = std::getenv("SDL_AUDIODRIVER");
  if (variable != nullptr && variable[0] == '\0')
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, nullptr, SDL_HINT_OVERRIDE);
  const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  const bool chosen = asked != nullptr && asked[0] != '\0';
  if (!OfferOnlyReachableAudio()) {
    NoSound(nullptr);
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Of the drivers tried, SDL tells only why the last failed; that says something only
    // for a driver that was asked for.
    NoSound(chosen ? SDL_GetError() : nullptr);
    return;
  }
  // The dummy driver would eat samples on its own thread at real-time pace; it has no output,
  // so we run without a device and the mixer is only pulled by hand.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kPreferredRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    NoSound(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (have.freq >= 1000 && have.freq != mixRate) {
    // Sounds loaded before the device opened are brought to the rate it granted.
    std::lock_guard<std::mutex> lock(mixLock);
    for (auto& v : sounds) {
      if (!v) continue;
      if (v->stream) {
        // A stream is brought from its source rate straight to the new one.
        Stream& st = *v->stream;
        v->position = size_t(uint64_t(v->position) * uint64_t(have.freq) / uint64_t(mixRate));
        st.to = have.freq;
        v->frames = size_t(ResampledFrames(std::min(st.total, st.dry), st.rate, st.to));
        st.nextOut = UINT64_MAX;  // placed afresh at the next render
        if (v->position >= v->frames) v->position = 0;
        continue;
      }
      v->samples = Resample(v->samples, mixRate, have.freq);
      v->position = size_t(uint64_t(v->position) * uint64_t(have.freq) / uint64_t(mixRate));
      v->frames = v->samples.size() / 2;
      if (v->position >= v->frames) v->position = 0;
    }
    mixRate = have.freq;
  }
  SDL_PauseAudioDevice(device, 0);
}

void PlatformCloseAudio() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);  // waits for the callback; must not hold mixLock here
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::array<std::unique_ptr<Voice>, MAX_SOUND + 1> released;
  {
    std::lock_guard<std::mutex> lock(mixLock);
    released.swap(sounds);
  }
}

// ---- sound operations -------------------------------------------------------

int LoadSoundFromMemory(int sound, const uint8_t* data, size_t size) {
  if (sound < 1 || sound > MAX_SOUND) return 0;
  std::unique_ptr<Voice> old;
  {
    // Stop the old voice before its samples go away.
    std::lock_guard<std::mutex> lock(mixLock);
    old.swap(sounds[size_t(sound)]);
  }
  old.reset();
  if (data == nullptr || size < 4) return 0;
  try {
    auto voice = std::make_unique<Voice>();
    const bool ogg = std::memcmp(data, "OggS", 4) == 0;
    if (ogg && !gfx::Harness().wholeSoundDecode) voice->stream = OpenStream(data, size, mixRate);
    if (voice->stream) {
      // Nothing decoded yet: the first start plays from where the decoder stands.
      voice->frames = size_t(ResampledFrames(voice->stream->total, voice->stream->rate, mixRate));
    } else {
      // WAV clips, and any track a stream cannot serve (no stated length), decode now.
      Pcm pcm;
      bool ok = false;
      if (std::memcmp(data, "RIFF", 4) == 0) {
        ok = DecodeWav(data, size, pcm);
      } else if (ogg) {
        ok = DecodeOgg(data, size, pcm);
      }
      if (!ok) return 0;
      voice->samples = ToMixFormat(std::move(pcm), mixRate);
      voice->frames = voice->samples.size() / 2;
    }
    if (voice->frames == 0) return 0;
    std::lock_guard<std::mutex> lock(mixLock);
    sounds[size_t(sound)] = std::move(voice);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void StartSound(int sound, int flags) {
  std::lock_guard<std::mutex> lock(mixLock);
  Voice* v = Find(sound);
  if (v == nullptr) return;
  v->position = 0;
  v->playing = true;
  v->looping = (flags & SOUND_LOOP) != 0;
  v->suspended = false;
}

void HaltSound(int sound) {
  std::lock_guard<std::mutex> lock(mixLock);
  Voice* v = Find(sound);
  if (v == nullptr) return;
  v->playing = false;
  v->position = 0;
  v->suspended = false;
}

void SuspendSound(int sound) {
  std::lock_guard<std::mutex> lock(mixLock);
  Voice* v = Find(sound);
  if (v == nullptr) return;
  if (v->playing) v->suspended = true;
  v->playing = false;
}

void ResumeSound(int sound) {
  std::lock_guard<std::mutex> lock(mixLock);
  Voice* v = Find(sound);
  if (v == nullptr || !v->suspended) return;
  v->suspended = false;
  v->playing = true;
}

void SetSoundVolume(int sound, int volume) {
  std::lock_guard<std::mutex> lock(mixLock);
  Voice* v = Find(sound);
  if (v == nullptr) return;
  // 20 log10(v / 100) dB is an amplitude factor of exactly v / 100.
  v->volume = std::clamp(volume, 0, 100);
}

int SoundLoaded(int sound) {
  std::lock_guard<std::mutex> lock(mixLock);
  return Find(sound) != nullptr ? 1 : 0;
}

namespace harness {

void MixAudio(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  MixFrames(out, frames);
}

void SetWholeSoundDecode(bool whole) { gfx::Harness().wholeSoundDecode = whole; }

size_t SoundBytes() {
  std::lock_guard<std::mutex> lock(mixLock);
  size_t bytes = 0;
  for (const auto& v : sounds) {
    if (!v) continue;
    bytes += v->samples.capacity() * sizeof(int16_t);
    if (v->stream) bytes += v->stream->copy.capacity() + v->stream->window.capacity() * sizeof(int16_t);
  }
  return bytes;
}

int MixRate() { return mixRate; }

}  // namespace harness
