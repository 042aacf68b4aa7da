// The one output device: which of SDL's drivers may reach one, the device opened at the
// rate it grants with the mixer pulled by its callback, and the one line said without it.
#include "platform/sound_device.h"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/harness_state.h"
#include "platform/mixer.h"

namespace {

SDL_AudioDeviceID device = 0;

void SDLCALL AudioCallback(void*, Uint8* stream, int bytes) {
  audio::MixFrames(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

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

// Mend: without a sound card, ALSA (and sndio, which falls back on it) can only print a
// screenful of complaints before failing, so they are left out of the drivers SDL tries
// unless a driver was asked for. False when no driver is left to try.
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
  // Over SDL_AUDIODRIVER, should it be set but empty.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  return true;
}

// Mend: one line, so that a silent game does not look broken.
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
  // An empty SDL_AUDIODRIVER asks for no driver, so SDL is told to read it as unset: a set
  // variable, even an empty one, would outrank the drivers chosen below, and SDL would try
  // every one, ALSA among them.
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
  want.freq = audio::kPreferredRate;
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
  // Sounds loaded before the device opened are brought to the rate it granted.
  if (have.freq >= 1000 && have.freq != audio::mixRate) audio::ChangeMixRate(have.freq);
  SDL_PauseAudioDevice(device, 0);
}

void PlatformCloseAudio() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);  // waits for the callback; must not hold mixLock here
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio::TakeAllVoices();  // freed here, without the lock
}
