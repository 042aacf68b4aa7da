/*
 * Builds sounds as float samples in memory and turns them into WAV or Ogg Vorbis bytes. Pluck, Fm,
 * Bell and NoiseBurst return mono buffers, which a caller can mix with Stereo::Add, send through
 * Reverb and level with Normalise or SoftClip. Levelling belongs before encoding, because
 * PutSample clips to -1..1. Noise generators, filters and delay lines are locals of the call that
 * uses them, so no synthesis state passes from one sound to the next. Emit ends the path by
 * handing the bytes to the pack.
 */
#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace synth {

// Grows the buffer with silence when the signal runs past the end. The pan becomes an angle from 0
// to pi/2, so gl * gl + gr * gr stays constant. The factor sqrt(2) makes the centre neutral: pan 0
// gives 0.707 * 1.414 = 1 on both sides, and pan -1 gives 1.414 left and 0 right.
void Stereo::Add(const Mono& m, size_t start, float gain, float pan) {
  if (start + m.size() > size()) Resize(start + m.size());
  const double angle = (std::clamp(double(pan), -1.0, 1.0) + 1.0) * kPi / 4.0;
  const float gl = float(std::cos(angle) * std::sqrt(2.0)) * gain;
  const float gr = float(std::sin(angle) * std::sqrt(2.0)) * gain;
  for (size_t i = 0; i < m.size(); ++i) {
    l[start + i] += m[i] * gl;
    r[start + i] += m[i] * gr;
  }
}

void Stereo::Add(const Stereo& s, size_t start, float gain) {
  if (start + s.size() > size()) Resize(start + s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    l[start + i] += s.l[i] * gain;
    r[start + i] += s.r[i] * gain;
  }
}

// Leaves the delayed inputs and outputs alone, so a sweep can call this in the middle of a signal
// without restarting the filter. q is a divisor and must not be zero.
void Biquad::Set(Type type, double hz, double q, int rate, double gainDb) {
  hz = std::clamp(hz, 10.0, rate * 0.45);
  const double w = kTwoPi * hz / rate;
  const double cw = std::cos(w), sw = std::sin(w);
  const double alpha = sw / (2.0 * q);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (type) {
    case LOWPASS:
      b0 = (1 - cw) / 2;
      b1 = 1 - cw;
      b2 = (1 - cw) / 2;
      a0 = 1 + alpha;
      a1 = -2 * cw;
      a2 = 1 - alpha;
      break;
    case HIGHPASS:
      b0 = (1 + cw) / 2;
      b1 = -(1 + cw);
      b2 = (1 + cw) / 2;
      a0 = 1 + alpha;
      a1 = -2 * cw;
      a2 = 1 - alpha;
      break;
    case BANDPASS:  // constant 0 dB peak gain
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      a0 = 1 + alpha;
      a1 = -2 * cw;
      a2 = 1 - alpha;
      break;
    case PEAK: {
      // A is the square root of the linear gain, because it acts in both numerator and
      // denominator: +6 dB gives A = 1.41 and a centre gain of A * A, about 2.
      const double A = std::pow(10.0, gainDb / 40.0);
      b0 = 1 + alpha * A;
      b1 = -2 * cw;
      b2 = 1 - alpha * A;
      a0 = 1 + alpha / A;
      a1 = -2 * cw;
      a2 = 1 - alpha / A;
      break;
    }
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

// The release starts from the level the held curve has reached at `hold`, so a note let go early
// does not jump: with a = 0.45 and hold = 0.225 it falls from 0.5. The fall is squared, leaving a
// quarter of that level halfway through r. A zero a, d or r skips its stage before dividing by it.
double Adsr::At(double t, double hold) const {
  if (t < 0) return 0;
  auto held = [this](double u) {
    if (u < a) return u / a;
    u -= a;
    if (u < d) return 1.0 - (1.0 - s) * (u / d);
    return s;
  };
  if (t < hold) return held(t);
  const double from = held(hold);
  const double u = t - hold;
  if (u >= r) return 0;
  return from * (1.0 - u / r) * (1.0 - u / r);
}

// Spreads the jump at the phase wrap over one sample on either side. t is the phase in cycles and
// dt its step per sample. The result rises from 0 to 1 before the wrap and returns from -1 to 0
// after it.
static double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Saw(double phase, double dphase) { return 2.0 * phase - 1.0 - PolyBlep(phase, dphase); }

// The wave jumps up at phase 0 and down at width, so it is corrected twice with opposite signs.
// The second phase is wrapped into 0..1 because PolyBlep looks at both ends of that range.
double Square(double phase, double dphase, double width) {
  double v = phase < width ? 1.0 : -1.0;
  v += PolyBlep(phase, dphase);
  double p2 = phase - width;
  if (p2 < 0) p2 += 1.0;
  v -= PolyBlep(p2, dphase);
  return v;
}

// Noise circulates in a delay line whose total delay is one period, and what is read out is also
// the sound. For 440 Hz at rate 44100 with brightness 0.5, period is 100.23 and blend 0.325, which
// leaves 99.90: whole = 99 and frac = 0.90. With t60 = 1.5, loss is about 0.9896 per trip.
Mono Pluck(double hz, double seconds, int rate, uint64_t seed, double brightness, double t60) {
  const size_t n = Frames(seconds, rate);
  Mono out(n, 0.0f);
  const double period = rate / hz;
  const double blend = 0.5 * (0.3 + 0.7 * brightness);
  // The loop is the line, the averaging filter (`blend` samples late) and a first-order
  // all-pass for the fraction; the fraction is kept away from zero, where the all-pass
  // turns sluggish.
  double whole = std::floor(period - blend);
  double frac = period - blend - whole;
  // A fraction of 0.05 becomes 1.05 with a line one sample shorter, so the total delay and the
  // pitch stay the same.
  if (frac < 0.1) {
    whole -= 1;
    frac += 1;
  }
  const size_t len = size_t(std::max(2.0, whole));
  const double apc = (1.0 - frac) / (1.0 + frac);
  std::vector<float> line(len);
  Noise noise(seed);
  // The excitation is noise smoothed by the brightness: darker strings start softer.
  OnePole smooth(200.0 + brightness * brightness * 12000.0, rate);
  for (size_t i = 0; i < len; ++i) line[i] = smooth.Run(noise.White());
  // A constant offset would pass both loop filters undiminished and fade through loss alone, so it
  // is removed before the loop starts.
  double mean = 0;
  for (float v : line) mean += v;
  mean /= double(len);
  for (float& v : line) v = float(v - mean);
  // Loss per round trip so the string falls by 60 dB in t60 seconds.
  const double loss = std::pow(10.0, -3.0 * (period / rate) / t60);
  size_t pos = 0;
  float prev = 0.0f, apX = 0.0f, apY = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const float cur = line[pos];
    const float avg = float(loss * ((1.0 - blend) * cur + blend * prev));
    prev = cur;
    const float y = float(apc * avg + apX - apc * apY);
    apX = avg;
    apY = y;
    line[pos] = y;
    out[i] = cur;
    pos = (pos + 1) % len;
  }
  return out;
}

Mono Fm(double hz, double ratio, double index0, double index1, double indexTau, double seconds, int rate) {
  const size_t n = Frames(seconds, rate);
  Mono out(n);
  double pc = 0, pm = 0;
  const double dc = hz / rate, dm = hz * ratio / rate;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double index = index1 + (index0 - index1) * std::exp(-t / indexTau);
    out[i] = float(std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)));
    pc += dc;
    pm += dm;
    if (pc >= 1) pc -= 1;
    if (pm >= 1) pm -= 1;
  }
  return out;
}

Mono Bell(double hz, double seconds, int rate, double decay, const std::vector<double>& ratios,
          const std::vector<double>& amps) {
  const size_t n = Frames(seconds, rate);
  Mono out(n, 0.0f);
  for (size_t k = 0; k < ratios.size(); ++k) {
    const double f = hz * ratios[k];
    // Partials near or above half the rate would fold back as wrong pitches.
    if (f >= rate * 0.45) continue;
    const double amp = k < amps.size() ? amps[k] : 0.3;
    const double tau = decay / std::sqrt(ratios[k]);  // higher partials die sooner
    const double w = kTwoPi * f / rate;
    for (size_t i = 0; i < n; ++i) {
      const double t = double(i) / rate;
      out[i] += float(amp * std::sin(w * double(i)) * Perc(t, 0.001, tau));
    }
  }
  // The decay has not reached zero when the buffer ends, so the last 10 ms are faded, or the last
  // tenth of a clip shorter than 0.1 s.
  FadeEdges(out, rate, 0.0, std::min(0.01, seconds * 0.1));
  return out;
}

Mono NoiseBurst(double seconds, int rate, uint64_t seed, Biquad::Type type, double hz, double q, double attack,
                double tau) {
  const size_t n = Frames(seconds, rate);
  Mono out(n);
  Noise noise(seed);
  Biquad f(type, hz, q, rate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    out[i] = float(f.Run(noise.White()) * Perc(t, attack, tau));
  }
  FadeEdges(out, rate, 0.0, std::min(0.01, seconds * 0.1));
  return out;
}

namespace {

// A sample comes back len calls later, low-passed through store_ and scaled by fb_, so treble dies
// faster than bass as damp rises. The feedback must stay below 1 for the echoes to die away, and
// len must be at least 1.
class Comb {
 public:
  Comb(size_t len, double feedback, double damp) : buf_(len, 0.0f), fb_(feedback), damp_(damp) {}
  float Run(float x) {
    const float y = buf_[pos_];
    store_ = float(y * (1.0 - damp_) + store_ * damp_);
    buf_[pos_] = float(x + store_ * fb_);
    pos_ = (pos_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<float> buf_;
  double fb_, damp_;
  float store_ = 0.0f;
  size_t pos_ = 0;
};

class AllPass {
 public:
  explicit AllPass(size_t len) : buf_(len, 0.0f) {}
  float Run(float x) {
    const float b = buf_[pos_];
    buf_[pos_] = x + b * 0.5f;
    pos_ = (pos_ + 1) % buf_.size();
    return b - x;
  }

 private:
  std::vector<float> buf_;
  size_t pos_ = 0;
};

// Eight parallel combs are summed and then pass through four all-passes in series. The delays are
// given for 44100 Hz and scaled to last equally long at other rates: 1116 becomes 1214 at 48000
// Hz. roomSize 0..1 maps to feedback 0.7..0.98. Past the end of the input the loop feeds silence,
// so the tail rings out.
Mono ReverbChannel(const Mono& in, int rate, double roomSize, double damping, size_t frames, int spread) {
  static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAllPasses[4] = {556, 441, 341, 225};
  const double scale = rate / 44100.0;
  std::vector<Comb> combs;
  for (int c : kCombs) combs.emplace_back(size_t((c + spread) * scale), 0.7 + 0.28 * roomSize, damping);
  std::vector<AllPass> passes;
  for (int a : kAllPasses) passes.emplace_back(size_t((a + spread) * scale));
  Mono out(frames, 0.0f);
  for (size_t i = 0; i < frames; ++i) {
    const float x = i < in.size() ? in[i] * 0.03f : 0.0f;
    float y = 0.0f;
    for (auto& c : combs) y += c.Run(x);
    for (auto& p : passes) y = p.Run(y);
    out[i] = y;
  }
  return out;
}

}  // namespace

Stereo Reverb(const Stereo& in, int rate, double roomSize, double damping, double tailSeconds) {
  const size_t frames = in.size() + Frames(tailSeconds, rate);
  Stereo out;
  out.l = ReverbChannel(in.l, rate, roomSize, damping, frames, 0);
  // The longer delays on the right make even identical inputs come out different on the two sides.
  out.r = ReverbChannel(in.r, rate, roomSize, damping, frames, 23);
  return out;
}

Stereo Reverb(const Mono& in, int rate, double roomSize, double damping, double tailSeconds) {
  Stereo s;
  s.l = in;
  s.r = in;
  return Reverb(s, rate, roomSize, damping, tailSeconds);
}

void Normalise(Mono& m, double peak) {
  float top = 0.0f;
  for (float v : m) top = std::max(top, std::fabs(v));
  if (top <= 0.0f) return;
  const float k = float(peak / top);
  for (float& v : m) v *= k;
}

double Peak(const Stereo& s) {
  float top = 0.0f;
  for (float v : s.l) top = std::max(top, std::fabs(v));
  for (float v : s.r) top = std::max(top, std::fabs(v));
  return top;
}

// Both channels share one factor, which keeps their balance. Silence is left alone, as its peak of
// 0 cannot be divided by.
void Normalise(Stereo& s, double peak) {
  const double top = Peak(s);
  if (top <= 0.0) return;
  const float k = float(peak / top);
  for (float& v : s.l) v *= k;
  for (float& v : s.r) v *= k;
}

// The ramps reach 0 at the outermost samples. Lengths are cut to the buffer, so both fades can
// overlap in a short clip. A length of 0 skips its loop and the division in it.
void FadeEdges(Mono& m, int rate, double inSeconds, double outSeconds) {
  const size_t fi = std::min(m.size(), Frames(inSeconds, rate));
  const size_t fo = std::min(m.size(), Frames(outSeconds, rate));
  for (size_t i = 0; i < fi; ++i) m[i] *= float(double(i) / double(fi));
  for (size_t i = 0; i < fo; ++i) m[m.size() - 1 - i] *= float(double(i) / double(fo));
}

void FadeEdges(Stereo& s, int rate, double inSeconds, double outSeconds) {
  FadeEdges(s.l, rate, inSeconds, outSeconds);
  FadeEdges(s.r, rate, inSeconds, outSeconds);
}

void SoftClip(Stereo& s, double drive) {
  const double norm = 1.0 / std::tanh(drive);
  for (float& v : s.l) v = float(std::tanh(drive * v) * norm);
  for (float& v : s.r) v = float(std::tanh(drive * v) * norm);
}

// ---- writers ------------------------------------------------------------------

namespace {

void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& o, const char* tag) {
  for (int i = 0; i < 4; ++i) o.push_back(uint8_t(tag[i]));
}

// Scaling by the largest positive value keeps both signs symmetric: in 16 bits -1 gives -32767.
// The 8-bit form adds 128, which puts silence at 128 and the range at 1..255.
void PutSample(std::vector<uint8_t>& o, float v, int bits) {
  const double x = std::clamp(double(v), -1.0, 1.0);
  switch (bits) {
    case 8:
      o.push_back(uint8_t(std::clamp(std::lround(x * 127.0) + 128, 0L, 255L)));
      break;
    case 16:
      Put16(o, uint32_t(int32_t(std::lround(x * 32767.0))));
      break;
    case 24: {
      const uint32_t s = uint32_t(int32_t(std::lround(x * 8388607.0)));
      o.push_back(uint8_t(s));
      o.push_back(uint8_t(s >> 8));
      o.push_back(uint8_t(s >> 16));
      break;
    }
    default:
      Put32(o, uint32_t(int32_t(std::lround(x * 2147483647.0))));
      break;
  }
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Stereo& s, const WavFormat& f) {
  const size_t frames = s.size();
  const uint32_t blockAlign = uint32_t(f.channels * f.bits / 8);
  const uint32_t dataBytes = uint32_t(frames * blockAlign);
  const uint32_t fmtBytes = f.extensible ? 40 : 16;
  std::vector<uint8_t> o;
  o.reserve(dataBytes + 80);
  PutTag(o, "RIFF");
  // Counts what follows this field, including the pad byte after odd data. Three mono 8-bit frames
  // with the short header give 4 + 24 + 12 = 40, for a file of 48 bytes.
  Put32(o, 4 + (8 + fmtBytes) + (8 + dataBytes + (dataBytes & 1)));
  PutTag(o, "WAVE");
  PutTag(o, "fmt ");
  Put32(o, fmtBytes);
  Put16(o, f.extensible ? 0xFFFE : 1);
  Put16(o, uint32_t(f.channels));
  Put32(o, uint32_t(f.rate));
  Put32(o, uint32_t(f.rate) * blockAlign);
  Put16(o, blockAlign);
  Put16(o, uint32_t(f.bits));
  if (f.extensible) {
    Put16(o, 22);                                // extra bytes
    Put16(o, uint32_t(f.bits));                  // valid bits
    Put32(o, f.channels == 1 ? 0x4u : 0x3u);     // front centre, or front left and right
    static const uint8_t kPcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                     0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    for (uint8_t b : kPcm) o.push_back(b);
  }
  PutTag(o, "data");
  Put32(o, dataBytes);
  for (size_t i = 0; i < frames; ++i) {
    if (f.channels == 1) {
      PutSample(o, 0.5f * (s.l[i] + s.r[i]), f.bits);
    } else {
      PutSample(o, s.l[i], f.bits);
      PutSample(o, s.r[i], f.bits);
    }
  }
  if (dataBytes & 1) o.push_back(0);
  return o;
}

std::vector<uint8_t> EncodeWav(const Mono& m, const WavFormat& f) {
  Stereo s;
  s.l = m;
  s.r = m;
  return EncodeWav(s, f);
}

// Samples pass through libvorbis as blocks, then packets, then Ogg pages that are appended to out.
// If the encoder refuses the rate or quality, the result is empty. The length comes from the left
// channel, so the right must be at least as long.
std::vector<uint8_t> EncodeVorbis(const Stereo& s, int rate, float quality, int serial, size_t preroll) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "quorvel-gen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  // The page points into memory owned by the stream that later calls reuse, so its bytes are
  // copied at once.
  auto writePage = [&out](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet header, comments, codebooks;
  // The three headers must come first and in this order. Flushing them makes the audio start on a
  // new page, as the Vorbis format requires.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  const size_t chunk = 4096;
  size_t pos = 0;
  int audioPackets = 0;
  bool eos = false;
  while (!eos) {
    const size_t n = std::min(chunk, s.size() - pos);
    if (n == 0) {
      // Writing 0 samples is how libvorbis learns that the input has ended.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      std::memcpy(buf[0], s.l.data() + pos, n * sizeof(float));
      std::memcpy(buf[1], s.r.data() + pos, n * sizeof(float));
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        // With preroll 4096 a position of 5120 becomes 1024, and positions inside the preroll
        // become 0.
        if (op.granulepos > 0) op.granulepos = std::max<ogg_int64_t>(0, op.granulepos - ogg_int64_t(preroll));
        ogg_stream_packetin(&os, &op);
        // Decoders drop leading samples only from the packet that carries the first page's
        // granule position, and the second packet is the first to make sound: so the
        // first page ends right after it.
        if (++audioPackets == 2 && preroll > 0) {
          while (ogg_stream_flush(&os, &og) != 0) writePage(og);
        }
        while (ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // The end has been signalled and the encoder drained, so what is still queued is flushed and
    // the loop ends even if no page carried the end mark.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og) != 0) {
        writePage(og);
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

void Dump(const char* name, const std::vector<uint8_t>& bytes) {
  const char* dir = std::getenv("QUORVEL_SOUND_DUMP");
  if (!dir) return;
  if (FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// The dump must come before the move, which gives the bytes away. The extension follows the first
// four bytes, and whatever is not Ogg gets .wav: number 7 gives sound_07.wav. A file that cannot
// be opened is skipped and the pack still gets the sound.
void Emit(gen::Pack& pack, int number, std::vector<uint8_t> bytes) {
  if (const char* dir = std::getenv("QUORVEL_SOUND_DUMP")) {
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    char name[32];
    std::snprintf(name, sizeof name, "/sound_%02d.%s", number, ogg ? "ogg" : "wav");
    if (FILE* f = std::fopen((std::string(dir) + name).c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  pack.AddSound(number, std::move(bytes));
}

}  // namespace synth
