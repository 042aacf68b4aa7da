// Sound synthesis for the generator: oscillators, noise, envelopes, filters, plucked
// strings, FM, a small reverb, and the WAV and Ogg Vorbis writers the game loads.
// Everything is deterministic: noise comes from seeded generators, never from the clock.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "gen.h"

namespace synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
  Mono l, r;
  Stereo() = default;
  explicit Stereo(size_t frames) : l(frames, 0.0f), r(frames, 0.0f) {}
  size_t size() const { return l.size(); }
  void Resize(size_t frames) {
    l.resize(frames, 0.0f);
    r.resize(frames, 0.0f);
  }
  // Adds a mono signal at `start` with a pan of -1 (left) .. +1 (right), equal power.
  void Add(const Mono& m, size_t start, float gain, float pan);
  void Add(const Stereo& s, size_t start, float gain);
};

inline size_t Frames(double seconds, int rate) { return size_t(std::lround(seconds * rate)); }
inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// White noise in [-1, 1] from a seeded splitmix64.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  uint64_t Bits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return double(Bits() >> 11) / 9007199254740992.0; }  // [0, 1)
  float White() { return float(Unit() * 2.0 - 1.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

// RBJ biquad; coefficients may be changed between samples for sweeps.
class Biquad {
 public:
  enum Type { LOWPASS, HIGHPASS, BANDPASS, PEAK };
  Biquad() = default;
  Biquad(Type type, double hz, double q, int rate, double gainDb = 0.0) { Set(type, hz, q, rate, gainDb); }
  void Set(Type type, double hz, double q, int rate, double gainDb = 0.0);
  float Run(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass, cheap smoothing.
class OnePole {
 public:
  OnePole() = default;
  OnePole(double hz, int rate) { Set(hz, rate); }
  void Set(double hz, int rate) { a_ = std::exp(-kTwoPi * hz / rate); }
  float Run(float x) {
    y_ = float((1.0 - a_) * x + a_ * y_);
    return y_;
  }

 private:
  double a_ = 0;
  float y_ = 0;
};

// Attack, decay, sustain level, release; `hold` is how long the note is held
// before the release starts.
struct Adsr {
  double a = 0.005, d = 0.1, s = 0.7, r = 0.2;
  double At(double t, double hold) const;
  double Length(double hold) const { return hold + r; }
};

// Percussive envelope: linear attack, then exponential decay with time constant tau.
inline double Perc(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Band-limited-ish sawtooth via PolyBLEP, phase in cycles [0, 1).
double Saw(double phase, double dphase);
double Square(double phase, double dphase, double width = 0.5);

// Plucked string (Karplus-Strong): brightness 0..1, t60 the seconds to fall by 60 dB.
Mono Pluck(double hz, double seconds, int rate, uint64_t seed, double brightness = 0.5, double t60 = 1.5);
// Two-operator FM: carrier hz, modulator ratio, index falling from index0 to index1 with
// time constant indexTau; amplitude envelope is left to the caller.
Mono Fm(double hz, double ratio, double index0, double index1, double indexTau, double seconds, int rate);
// A struck metal or bell: inharmonic partials with their own decays.
Mono Bell(double hz, double seconds, int rate, double decay, const std::vector<double>& ratios,
          const std::vector<double>& amps);
// Filtered noise burst: band-pass at hz with q, percussive envelope.
Mono NoiseBurst(double seconds, int rate, uint64_t seed, Biquad::Type type, double hz, double q, double attack,
                double tau);

// Schroeder-style stereo reverb: decorrelated combs and all-passes; returns the wet part.
Stereo Reverb(const Stereo& in, int rate, double roomSize, double damping, double tailSeconds);
Stereo Reverb(const Mono& in, int rate, double roomSize, double damping, double tailSeconds);

// Multiplies so the loudest sample is `peak`.
void Normalise(Mono& m, double peak);
void Normalise(Stereo& s, double peak);
// Short fades at both ends so a clip never starts or stops with a click.
void FadeEdges(Mono& m, int rate, double inSeconds, double outSeconds);
void FadeEdges(Stereo& s, int rate, double inSeconds, double outSeconds);
// Gentle saturation that rounds off peaks: tanh(drive x) / tanh(drive).
void SoftClip(Stereo& s, double drive);
double Peak(const Stereo& s);

// RIFF WAV writer. 8-bit is unsigned, 16/24/32 signed little-endian. `extensible` writes
// the WAVE_FORMAT_EXTENSIBLE header with the PCM sub-format. Mono writes the mid signal.
struct WavFormat {
  int rate = 44100;
  int channels = 2;
  int bits = 16;
  bool extensible = false;
};
std::vector<uint8_t> EncodeWav(const Stereo& s, const WavFormat& f);
std::vector<uint8_t> EncodeWav(const Mono& m, const WavFormat& f);

// Ogg Vorbis (VBR, quality -0.1..1) of a stereo signal; a fixed stream serial keeps it
// deterministic. The first `preroll` frames only warm the encoder up: the stream's
// granule positions tell the decoder to drop them, so a loop can start mid-sound
// without the encoder seeing a jump from silence.
std::vector<uint8_t> EncodeVorbis(const Stereo& s, int rate, float quality, int serial, size_t preroll = 0);

// Adds a finished sound to the pack; with QUORVEL_SOUND_DUMP=dir set, also writes it
// there as sound_NN.wav / .ogg for listening.
void Emit(gen::Pack& pack, int number, std::vector<uint8_t> bytes);
// With QUORVEL_SOUND_DUMP set, writes extra listening material there under `name`.
void Dump(const char* name, const std::vector<uint8_t>& bytes);

}  // namespace synth
