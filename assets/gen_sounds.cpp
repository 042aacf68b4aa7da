// The game's short sounds: footsteps, blows, doors and gates, pick-ups, the creatures and
// the machines. Every clip is synthesised here from noise, oscillators and filters, and
// written in the sample format its number is stored in.
#include <algorithm>

#include "gen.h"
#include "synth.h"
#include "synth_instruments.h"

namespace {

using namespace synth;

constexpr WavFormat kExt32Mono44{44100, 1, 32, true};
constexpr WavFormat kExt32Mono11{11025, 1, 32, true};
constexpr WavFormat kStereo16{44100, 2, 16, false};
constexpr WavFormat kStereo24{44100, 2, 24, false};
constexpr WavFormat kStereo24At48{48000, 2, 24, false};
constexpr WavFormat kMono16{44100, 1, 16, false};
constexpr WavFormat kMono8At22{22050, 1, 8, false};
constexpr WavFormat kMono24At48{48000, 1, 24, false};

void AddInto(Mono& dst, const Mono& src, size_t at, float gain) {
  if (at + src.size() > dst.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void Trim(Mono& m, int rate, double seconds) { m.resize(Frames(seconds, rate), 0.0f); }
void Trim(Stereo& s, int rate, double seconds) { s.Resize(Frames(seconds, rate)); }

// A sine thump whose pitch falls from f0 towards f1: bodies, feet, heavy things.
Mono Thump(int rate, double f0, double f1, double sweepTau, double tau, double seconds) {
  const size_t n = Frames(seconds, rate);
  Mono out(n);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    p += (f1 + (f0 - f1) * std::exp(-t / sweepTau)) / rate;
    out[i] = float(std::sin(kTwoPi * p) * Perc(t, 0.002, tau));
  }
  FadeEdges(out, rate, 0.0, std::min(0.02, seconds * 0.1));
  return out;
}

// Scattered grains of filtered noise, thinning out over `span`: gravel, leaves, cloth.
Mono Grains(int rate, uint64_t seed, int count, double span, double seconds, double loHz, double hiHz, double q,
            double grainTau) {
  Mono out(Frames(seconds, rate), 0.0f);
  Noise pick(seed);
  for (int g = 0; g < count; ++g) {
    const double u = pick.Unit();
    const double at = span * u * u;  // denser at the start of the step
    const double hz = loHz * std::pow(hiHz / loHz, pick.Unit());
    const double tau = grainTau * pick.Range(0.5, 1.5);
    const float gain = float(pick.Range(0.3, 1.0) * (1.0 - 0.6 * u));
    const Mono grain = NoiseBurst(tau * 6, rate, pick.Bits(), Biquad::BANDPASS, hz, q, 0.0005, tau);
    AddInto(out, grain, Frames(at, rate), gain);
  }
  Trim(out, rate, seconds);
  FadeEdges(out, rate, 0.0, std::min(0.02, seconds * 0.1));
  return out;
}

struct Resonance {
  double hz, q, gain;
};

// Band-pass resonators in parallel: wood, tubes, formants of a voice.
Mono Resonate(const Mono& in, int rate, const std::vector<Resonance>& bank) {
  Mono out(in.size(), 0.0f);
  for (const Resonance& r : bank) {
    Biquad f(Biquad::BANDPASS, r.hz, r.q, rate);
    for (size_t i = 0; i < in.size(); ++i) out[i] += float(f.Run(in[i]) * r.gain);
  }
  return out;
}

// Discrete echoes, each darker than the one before.
Mono Echoes(const Mono& in, int rate, double delay, int count, double feedback, double darkHz) {
  Mono out = in;
  out.resize(in.size() + Frames(delay * count, rate), 0.0f);
  Mono tap = in;
  double gain = 1.0;
  for (int k = 1; k <= count; ++k) {
    OnePole lp(darkHz, rate);
    for (float& v : tap) v = lp.Run(v);
    gain *= feedback;
    AddInto(out, tap, Frames(delay * k, rate), float(gain));
  }
  return out;
}

// The dry sound in the middle with a stereo room around it.
Stereo InRoom(const Mono& dry, int rate, double room, double damping, float wet, double tail) {
  Stereo out(dry.size());
  out.Add(dry, 0, 1.0f, 0.0f);
  out.Add(Reverb(dry, rate, room, damping, tail), 0, wet);
  return out;
}

std::vector<uint8_t> Finish(Stereo s, int rate, double seconds, double peak, const WavFormat& f) {
  Trim(s, rate, seconds);
  Normalise(s, peak);
  FadeEdges(s, rate, 0.001, std::min(0.05, seconds * 0.2));
  return EncodeWav(s, f);
}

std::vector<uint8_t> Finish(Mono m, int rate, double seconds, double peak, const WavFormat& f) {
  Trim(m, rate, seconds);
  Normalise(m, peak);
  FadeEdges(m, rate, 0.001, std::min(0.05, seconds * 0.2));
  return EncodeWav(m, f);
}

// ---- footsteps ----------------------------------------------------------------

// Grass: a soft thud under a brushy swish of blades.
std::vector<uint8_t> StepGrass() {
  const int rate = 44100;
  Mono m = Thump(rate, 95, 55, 0.02, 0.045, 0.4);
  for (float& v : m) v *= 0.55f;
  AddInto(m, Grains(rate, 101, 34, 0.11, 0.4, 1200, 4200, 1.4, 0.006), 0, 0.9f);
  AddInto(m, NoiseBurst(0.4, rate, 102, Biquad::LOWPASS, 2400, 0.6, 0.012, 0.05), 0, 0.35f);
  return Finish(m, rate, 0.4, 0.9, kExt32Mono44);
}

// Heel on a firm floor: a sharp tap and the knock of the boards, a small room.
Mono HeelTap(int rate, uint64_t seed, double knockHz) {
  Mono m = NoiseBurst(0.2, rate, seed, Biquad::HIGHPASS, 3000, 0.7, 0.0003, 0.0025);
  AddInto(m, NoiseBurst(0.2, rate, seed + 1, Biquad::BANDPASS, knockHz, 3.5, 0.0005, 0.022), 0, 2.2f);
  AddInto(m, Thump(rate, 170, 105, 0.012, 0.03, 0.2), 0, 0.6f);
  return m;
}

std::vector<uint8_t> StepIndoor() {
  const int rate = 44100;
  Mono dry = HeelTap(rate, 131, 850);
  Stereo s = InRoom(dry, rate, 0.35, 0.45, 0.35f, 0.3);
  return Finish(s, rate, 0.36, 0.9, kStereo24);
}

// Cellar: a heavier step that comes back off the vaults again and again.
std::vector<uint8_t> StepCellar() {
  const int rate = 44100;
  Mono dry = HeelTap(rate, 171, 620);
  AddInto(dry, Thump(rate, 120, 70, 0.015, 0.05, 0.25), 0, 0.6f);
  Mono echoed = Echoes(dry, rate, 0.16, 5, 0.5, 1800);
  Stereo s = InRoom(echoed, rate, 0.88, 0.45, 0.75f, 0.6);
  return Finish(s, rate, 1.05, 0.9, kStereo16);
}

// Vault: the tap of a boot on a steel plate that keeps ringing.
std::vector<uint8_t> StepVault() {
  const int rate = 44100;
  Mono m = HeelTap(rate, 181, 1100);
  AddInto(m, Bell(1230, 0.55, rate, 0.22, {1.0, 1.47, 2.09, 2.76, 3.91, 5.13}, {0.5, 0.4, 0.3, 0.25, 0.15, 0.1}), 0,
          0.45f);
  AddInto(m, Bell(347, 0.55, rate, 0.3, {1.0, 2.71, 5.2}, {0.4, 0.2, 0.1}), 0, 0.3f);
  Stereo s = InRoom(m, rate, 0.5, 0.2, 0.3f, 0.3);
  return Finish(s, rate, 0.55, 0.9, kMono16);
}

// Bamboo: a hollow knock of two slats and a little leaf litter.
std::vector<uint8_t> StepBamboo() {
  const int rate = 44100;
  Mono click = NoiseBurst(0.3, rate, 191, Biquad::LOWPASS, 5000, 0.7, 0.0003, 0.0015);
  Mono knock = Resonate(click, rate, {{520, 28, 1.0}, {1340, 22, 0.5}, {2310, 18, 0.2}});
  Mono second = Resonate(click, rate, {{610, 26, 0.8}, {1585, 20, 0.35}});
  Mono m(Frames(0.5, rate), 0.0f);
  AddInto(m, knock, 0, 1.0f);
  AddInto(m, second, Frames(0.032, rate), 0.6f);
  AddInto(m, Thump(rate, 110, 70, 0.01, 0.03, 0.2), 0, 0.25f);
  AddInto(m, Grains(rate, 192, 16, 0.1, 0.3, 3500, 8000, 1.2, 0.005), 0, 0.25f);
  Stereo s = InRoom(m, rate, 0.3, 0.3, 0.2f, 0.2);
  return Finish(s, rate, 0.5, 0.9, kStereo16);
}

// Cave: a gritty step, a drip, and a damp echo off the rock.
std::vector<uint8_t> StepCave() {
  const int rate = 44100;
  Mono m = Thump(rate, 100, 60, 0.02, 0.04, 0.3);
  for (float& v : m) v *= 0.6f;
  AddInto(m, Grains(rate, 201, 20, 0.07, 0.3, 900, 3000, 1.5, 0.006), 0, 0.7f);
  // The drip: a little sine whose pitch rises as the bubble closes.
  const size_t n = Frames(0.08, rate);
  Mono drip(n);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    p += (900.0 + 1400.0 * std::min(1.0, t / 0.03)) / rate;
    drip[i] = float(std::sin(kTwoPi * p) * Perc(t, 0.001, 0.018));
  }
  AddInto(m, drip, Frames(0.07, rate), 0.4f);
  Mono echoed = Echoes(m, rate, 0.11, 3, 0.4, 2500);
  Stereo s = InRoom(echoed, rate, 0.8, 0.15, 0.6f, 0.4);
  return Finish(s, rate, 0.5, 0.9, kStereo24);
}

// Yard: the crunch of gravel under a boot.
std::vector<uint8_t> StepYard() {
  const int rate = 44100;
  Mono m = Thump(rate, 105, 60, 0.015, 0.035, 0.45);
  for (float& v : m) v *= 0.45f;
  AddInto(m, Grains(rate, 261, 70, 0.13, 0.45, 1800, 6500, 2.0, 0.004), 0, 1.0f);
  AddInto(m, Grains(rate, 262, 25, 0.16, 0.45, 700, 1600, 1.5, 0.008), 0, 0.5f);
  Stereo s = InRoom(m, rate, 0.2, 0.4, 0.15f, 0.15);
  return Finish(s, rate, 0.45, 0.9, kStereo16);
}

void Footsteps(gen::Pack& pack) {
  Emit(pack, 1, StepGrass());
  Emit(pack, 13, StepIndoor());
  Emit(pack, 17, StepCellar());
  Emit(pack, 18, StepVault());
  Emit(pack, 19, StepBamboo());
  Emit(pack, 20, StepCave());
  Emit(pack, 26, StepYard());
}

// ---- bodies and blows -----------------------------------------------------------

// A voiced, groan-like tone: a saw through vowel formants with a falling pitch.
Mono Groan(int rate, double f0, double f1, double hold, uint64_t seed, double vowelShift) {
  const Adsr env{0.04, 0.1, 0.75, 0.22};
  const size_t n = Frames(env.Length(hold), rate);
  Mono src(n);
  Noise breath(seed);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double k = std::min(1.0, t / env.Length(hold));
    const double f = (f0 + (f1 - f0) * k) * (1.0 + 0.02 * std::sin(kTwoPi * 5.5 * t));
    const double d = f / rate;
    src[i] = float((Saw(p, d) + 0.25 * breath.White()) * env.At(t, hold));
    p += d;
    if (p >= 1) p -= 1;
  }
  return Resonate(src, rate,
                  {{650 * vowelShift, 6, 1.0}, {1080 * vowelShift, 7, 0.55}, {2500 * vowelShift, 9, 0.2},
                   {240, 2, 0.35}});
}

// A punch landing: a low thump, the smack of the contact.
Mono Blow(int rate, uint64_t seed, double weight) {
  Mono m = Thump(rate, 190 / weight, 55 / weight, 0.02, 0.07 * weight, 0.4);
  AddInto(m, NoiseBurst(0.4, rate, seed, Biquad::LOWPASS, 2600, 0.7, 0.0005, 0.014), 0, 0.9f);
  AddInto(m, NoiseBurst(0.4, rate, seed + 1, Biquad::BANDPASS, 1300, 2.0, 0.0003, 0.006), 0, 0.8f);
  return m;
}

// The air torn by something thrown: a band of noise sweeping up and down.
Mono Whoosh(int rate, uint64_t seed, double seconds, double topHz) {
  const size_t n = Frames(seconds, rate);
  Mono out(n);
  Noise noise(seed);
  Biquad bp;
  for (size_t i = 0; i < n; ++i) {
    const double u = double(i) / double(n);
    const double s = std::sin(kPi * u);
    if (i % 16 == 0) bp.Set(Biquad::BANDPASS, 350 + topHz * s * s, 1.4, rate);
    out[i] = float(bp.Run(noise.White()) * std::pow(s, 1.6));
  }
  return out;
}

std::vector<uint8_t> GuardDown() {
  const int rate = 44100;
  Mono m = Thump(rate, 80, 42, 0.05, 0.13, 0.8);
  AddInto(m, NoiseBurst(0.5, rate, 301, Biquad::LOWPASS, 450, 0.7, 0.002, 0.08), 0, 1.2f);
  AddInto(m, Thump(rate, 70, 45, 0.03, 0.07, 0.4), Frames(0.13, rate), 0.5f);
  AddInto(m, Groan(rate, 125, 82, 0.34, 302, 0.9), Frames(0.02, rate), 0.55f);
  Stereo s = InRoom(m, rate, 0.4, 0.4, 0.25f, 0.3);
  return Finish(s, rate, 0.8, 0.92, kStereo16);
}

std::vector<uint8_t> Hit() {
  const int rate = 44100;
  Stereo s = InRoom(Blow(rate, 401, 1.0), rate, 0.35, 0.4, 0.25f, 0.25);
  return Finish(s, rate, 0.4, 0.92, kStereo16);
}

// One clip for both the throw and the swing of a fist.
std::vector<uint8_t> Throw() {
  const int rate = 44100;
  const Mono w = Whoosh(rate, 501, 0.34, 2300);
  Stereo s(w.size());
  // Moves across the field from left to right.
  for (size_t i = 0; i < w.size(); ++i) {
    const double pan = -0.5 + double(i) / double(w.size());
    const double angle = (pan + 1.0) * kPi / 4.0;
    s.l[i] = float(w[i] * std::cos(angle));
    s.r[i] = float(w[i] * std::sin(angle));
  }
  s.Add(Reverb(s, rate, 0.3, 0.5, 0.1), 0, 0.15f);
  return Finish(s, rate, 0.38, 0.9, kStereo16);
}

// A scuffle: feet, swings, landed blows and grunts, scattered over two seconds.
std::vector<uint8_t> Fight() {
  const int rate = 44100;
  Stereo s(Frames(2.0, rate));
  Noise pick(601);
  const double blows[] = {0.05, 0.42, 0.71, 1.18, 1.52};
  for (double at : blows) s.Add(Blow(rate, pick.Bits(), pick.Range(0.9, 1.3)), Frames(at, rate), 0.8f, float(pick.Range(-0.5, 0.5)));
  const double swings[] = {0.0, 0.33, 0.95, 1.4};
  for (double at : swings) s.Add(Whoosh(rate, pick.Bits(), 0.18, 1800), Frames(at, rate), 0.5f, float(pick.Range(-0.6, 0.6)));
  const double grunts[] = {0.09, 0.78, 1.58};
  for (double at : grunts) {
    const double f = pick.Range(140, 185);
    s.Add(Groan(rate, f, f * 0.8, 0.07, pick.Bits(), pick.Range(0.95, 1.2)), Frames(at, rate), 0.45f,
          float(pick.Range(-0.4, 0.4)));
  }
  for (int k = 0; k < 7; ++k)
    s.Add(Grains(rate, pick.Bits(), 18, 0.08, 0.2, 1500, 5000, 1.5, 0.004), Frames(pick.Range(0, 1.8), rate), 0.3f,
          float(pick.Range(-0.7, 0.7)));
  s.Add(Reverb(s, rate, 0.4, 0.4, 0.3), 0, 0.25f);
  return Finish(s, rate, 2.0, 0.92, kStereo16);
}

void Combat(gen::Pack& pack) {
  Emit(pack, 3, GuardDown());
  Emit(pack, 4, Hit());
  Emit(pack, 5, Throw());
  Emit(pack, 6, Fight());
}

// ---- doors and gates --------------------------------------------------------------

// A hinge creaking: a stick-slip train of pulses through the resonances of the wood,
// then the latch clicks home.
std::vector<uint8_t> Door() {
  const int rate = 44100;
  const double creakLen = 0.95;
  const size_t cn = Frames(creakLen, rate);
  Mono pulses(cn, 0.0f);
  Noise jitter(901);
  double next = 0.0;
  while (next < creakLen) {
    const double u = next / creakLen;
    const double hz = 38 + 55 * std::sin(kPi * u) + 12 * std::sin(kTwoPi * 3.1 * u);
    const size_t at = Frames(next, rate);
    if (at < cn) pulses[at] = float(std::sin(kPi * u) * jitter.Range(0.6, 1.0));
    next += (1.0 / hz) * jitter.Range(0.85, 1.15);
  }
  Mono creak = Resonate(pulses, rate, {{380, 9, 1.0}, {820, 11, 0.8}, {1690, 12, 0.6}, {2950, 8, 0.35}});
  Mono m(Frames(1.7, rate), 0.0f);
  AddInto(m, creak, Frames(0.02, rate), 6.0f);
  const size_t latch = Frames(1.02, rate);
  AddInto(m, NoiseBurst(0.3, rate, 902, Biquad::HIGHPASS, 2500, 0.7, 0.0002, 0.003), latch, 0.7f);
  AddInto(m, Bell(2380, 0.3, rate, 0.05, {1.0, 1.63, 2.4}, {0.5, 0.3, 0.2}), latch, 0.35f);
  AddInto(m, Thump(rate, 130, 80, 0.01, 0.06, 0.3), latch, 0.8f);
  AddInto(m, NoiseBurst(0.3, rate, 903, Biquad::BANDPASS, 520, 2.0, 0.001, 0.04), latch, 1.0f);
  AddInto(m, NoiseBurst(0.2, rate, 904, Biquad::HIGHPASS, 3500, 0.7, 0.0002, 0.002), latch + Frames(0.055, rate), 0.4f);
  AddInto(m, Bell(3100, 0.2, rate, 0.03, {1.0, 1.5}, {0.5, 0.2}), latch + Frames(0.055, rate), 0.2f);
  Stereo s = InRoom(m, rate, 0.55, 0.4, 0.35f, 0.4);
  return Finish(s, rate, 1.7, 0.9, kStereo16);
}

// A heavy steel gate: grinding on its runner, then the clang of the frame.
std::vector<uint8_t> Gate() {
  const int rate = 44100;
  const size_t n = Frames(1.6, rate);
  Mono grind(n, 0.0f);
  Noise noise(1401);
  Biquad bp(Biquad::BANDPASS, 620, 2.5, rate);
  Biquad rumble(Biquad::LOWPASS, 140, 0.8, rate);
  OnePole rough(40, rate);
  for (size_t i = 0; i < Frames(0.62, rate); ++i) {
    const double t = double(i) / rate;
    const double e = std::min(1.0, t / 0.08) * std::min(1.0, (0.62 - t) / 0.05);
    const double r = 0.5 + 0.5 * std::fabs(rough.Run(noise.White()) * 8.0f);
    grind[i] = float((bp.Run(noise.White()) * r + 1.5 * rumble.Run(noise.White())) * e);
  }
  Mono m = grind;
  const size_t clang = Frames(0.6, rate);
  AddInto(m, Bell(108, 1.0, rate, 0.55, {1.0, 2.32, 3.11, 4.47, 5.93, 7.31, 9.12}, {0.8, 0.6, 0.5, 0.4, 0.3, 0.2, 0.15}),
          clang, 0.7f);
  AddInto(m, Bell(415, 1.0, rate, 0.35, {1.0, 1.83, 2.61, 3.77}, {0.5, 0.35, 0.25, 0.15}), clang, 0.35f);
  AddInto(m, Thump(rate, 95, 45, 0.03, 0.12, 0.6), clang, 1.0f);
  AddInto(m, NoiseBurst(0.3, rate, 1402, Biquad::BANDPASS, 2200, 1.0, 0.0003, 0.012), clang, 0.7f);
  Stereo s = InRoom(m, rate, 0.75, 0.35, 0.45f, 0.5);
  return Finish(s, rate, 1.6, 0.9, kStereo16);
}

void Passages(gen::Pack& pack) {
  Emit(pack, 9, Door());
  Emit(pack, 14, Gate());
}

// ---- pick-ups and jingles -------------------------------------------------------------

// Two bright clinks of steel stars.
std::vector<uint8_t> PickupShuriken() {
  const int rate = 48000;
  Stereo s(Frames(0.36, rate));
  const std::vector<double> ratios = {1.0, 1.58, 2.31, 2.93, 4.1};
  const std::vector<double> amps = {0.6, 0.45, 0.35, 0.25, 0.15};
  Mono a = Bell(2900, 0.3, rate, 0.09, ratios, amps);
  AddInto(a, NoiseBurst(0.05, rate, 801, Biquad::HIGHPASS, 4000, 0.7, 0.0002, 0.0015), 0, 0.6f);
  Mono b = Bell(3420, 0.28, rate, 0.08, ratios, amps);
  AddInto(b, NoiseBurst(0.05, rate, 802, Biquad::HIGHPASS, 4000, 0.7, 0.0002, 0.0015), 0, 0.5f);
  s.Add(a, 0, 1.0f, -0.3f);
  s.Add(b, Frames(0.075, rate), 0.8f, 0.3f);
  s.Add(Reverb(s, rate, 0.4, 0.2, 0.1), 0, 0.25f);
  return Finish(s, rate, 0.36, 0.9, kStereo24At48);
}

// An arpeggio of bell and plucked notes; `notes` are midi numbers, `gap` seconds apart.
void Arpeggio(Stereo& s, int rate, const std::vector<int>& notes, double start, double gap, double ring, uint64_t seed,
              float bell, float pluck) {
  for (size_t k = 0; k < notes.size(); ++k) {
    const double hz = NoteHz(notes[k]);
    const size_t at = Frames(start + gap * double(k), rate);
    const float pan = notes.size() > 1 ? float(-0.5 + double(k) / double(notes.size() - 1)) : 0.0f;
    if (bell > 0) s.Add(BellNote(hz, ring, rate), at, bell, pan);
    if (pluck > 0) s.Add(PluckNote(hz, ring, rate, seed + k, 0.75), at, pluck, pan);
  }
}

// Rummaging through a bag, then a chime for what was found.
std::vector<uint8_t> PickupStash() {
  const int rate = 44100;
  Stereo s(Frames(2.0, rate));
  Noise pick(1001);
  for (int k = 0; k < 5; ++k)
    s.Add(Grains(rate, pick.Bits(), 16, 0.12, 0.25, 900, 3800, 0.9, 0.02), Frames(0.12 * k + pick.Range(0, 0.04), rate),
          0.45f, float(pick.Range(-0.6, 0.6)));
  s.Add(Thump(rate, 140, 90, 0.01, 0.04, 0.2), Frames(0.18, rate), 0.4f, -0.2f);
  s.Add(Thump(rate, 160, 100, 0.01, 0.04, 0.2), Frames(0.47, rate), 0.35f, 0.25f);
  Arpeggio(s, rate, {81, 85, 88, 93}, 0.66, 0.085, 1.2, 1002, 0.5f, 0.4f);
  s.Add(Reverb(s, rate, 0.6, 0.3, 0.6), 0, 0.35f);
  return Finish(s, rate, 2.0, 0.9, kStereo16);
}

// A quick bright pick-up jingle.
std::vector<uint8_t> PickupMedkit() {
  const int rate = 44100;
  Stereo s(Frames(1.6, rate));
  Arpeggio(s, rate, {72, 76, 79, 84}, 0.0, 0.065, 1.0, 1101, 0.35f, 0.6f);
  Arpeggio(s, rate, {88}, 0.3, 0.0, 1.2, 1105, 0.5f, 0.0f);
  s.Add(Reverb(s, rate, 0.6, 0.3, 0.6), 0, 0.35f);
  return Finish(s, rate, 1.6, 0.9, kStereo16);
}

// A longer reward: two rising phrases and a ringing chord.
std::vector<uint8_t> PickupFloppy() {
  const int rate = 44100;
  Stereo s(Frames(2.8, rate));
  Arpeggio(s, rate, {65, 69, 72}, 0.0, 0.1, 1.0, 1201, 0.3f, 0.55f);
  Arpeggio(s, rate, {67, 71, 74}, 0.36, 0.1, 1.0, 1211, 0.3f, 0.55f);
  const int chord[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) {
    const double hz = NoteHz(chord[k]);
    const size_t at = Frames(0.72 + 0.02 * k, rate);
    s.Add(BellNote(hz, 1.9, rate), at, 0.35f, float(-0.45 + 0.3 * k));
    s.Add(PadNote(hz, 0.6, rate, 1220 + k, 0.6), at, 0.18f, float(0.45 - 0.3 * k));
  }
  s.Add(Reverb(s, rate, 0.7, 0.3, 0.8), 0, 0.4f);
  return Finish(s, rate, 2.8, 0.9, kStereo16);
}

// A bright brass fanfare: da-da daaa, up to a held major chord.
std::vector<uint8_t> PickupSpecial() {
  const int rate = 44100;
  Stereo s(Frames(2.6, rate));
  struct Hit {
    double at, hold;
    int midi;
  };
  const Hit lead[] = {{0.0, 0.09, 67}, {0.14, 0.09, 67}, {0.28, 0.3, 72}, {0.62, 0.12, 76}, {0.8, 0.9, 79}};
  for (const Hit& h : lead) {
    s.Add(BrassNote(NoteHz(h.midi), h.hold, rate), Frames(h.at, rate), 0.55f, -0.15f);
    s.Add(BrassNote(NoteHz(h.midi - 12), h.hold, rate), Frames(h.at, rate), 0.3f, 0.2f);
  }
  for (int midi : {64, 67, 72}) s.Add(BrassNote(NoteHz(midi), 0.9, rate), Frames(0.8, rate), 0.3f, 0.3f);
  s.Add(BellNote(NoteHz(84), 1.5, rate), Frames(0.8, rate), 0.2f, 0.0f);
  s.Add(Kick(rate, 0.6), Frames(0.8, rate), 0.4f, 0.0f);
  s.Add(Reverb(s, rate, 0.65, 0.35, 0.7), 0, 0.35f);
  return Finish(s, rate, 2.6, 0.9, kStereo16);
}

void Pickups(gen::Pack& pack) {
  Emit(pack, 8, PickupShuriken());
  Emit(pack, 10, PickupStash());
  Emit(pack, 11, PickupMedkit());
  Emit(pack, 12, PickupFloppy());
  Emit(pack, 16, PickupSpecial());
}

// ---- the token game ------------------------------------------------------------------

std::vector<uint8_t> TokenGameWon() {
  const int rate = 44100;
  Stereo s(Frames(1.85, rate));
  const int run[] = {60, 64, 67, 72, 64, 67, 72, 76, 67, 72, 76, 79, 72, 76, 79, 84};
  for (int k = 0; k < 16; ++k)
    s.Add(PulseNote(NoteHz(run[k]), 0.04, rate), Frames(0.045 * k, rate), 0.45f, float(-0.6 + 0.08 * k));
  for (int midi : {72, 76, 79, 84}) {
    s.Add(PulseNote(NoteHz(midi), 0.55, rate), Frames(0.74, rate), 0.25f, 0.0f);
    s.Add(BellNote(NoteHz(midi + 12), 1.0, rate), Frames(0.74, rate), 0.25f, float((midi - 78) / 8.0));
  }
  s.Add(Reverb(s, rate, 0.55, 0.3, 0.5), 0, 0.3f);
  return Finish(s, rate, 1.85, 0.9, kStereo16);
}

// A short rising blip.
std::vector<uint8_t> TokenPlus() {
  const int rate = 44100;
  const size_t n = Frames(0.22, rate);
  Mono m(n);
  double pc = 0, pm = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double f = t < 0.07 ? NoteHz(88) * std::pow(NoteHz(95) / NoteHz(88), t / 0.07) : NoteHz(100);
    const double e = t < 0.07 ? Perc(t, 0.003, 0.2) : Perc(t - 0.075, 0.003, 0.045);
    pc += f / rate;
    pm += 2.0 * f / rate;
    m[i] = float(std::sin(kTwoPi * pc + 1.2 * std::sin(kTwoPi * pm)) * e);
  }
  Stereo s(n);
  s.Add(m, 0, 1.0f, 0.0f);
  s.Add(Reverb(m, rate, 0.3, 0.3, 0.1), 0, 0.2f);
  return Finish(s, rate, 0.22, 0.9, kStereo24);
}

// A short falling buzz.
std::vector<uint8_t> TokenMinus() {
  const int rate = 44100;
  const size_t n = Frames(0.11, rate);
  Mono m(n);
  double p = 0;
  Biquad lp(Biquad::LOWPASS, 2400, 0.8, rate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double f = 330.0 * std::pow(0.5, t / 0.1);
    const double e = std::min(1.0, t / 0.003) * (1.0 - t / 0.11);
    m[i] = float(lp.Run(float(Square(p, f / rate, 0.4) + 0.5 * Saw(std::fmod(p * 1.01, 1.0), f / rate))) * e);
    p += f / rate;
    if (p >= 1) p -= 1;
  }
  return Finish(m, rate, 0.11, 0.9, kMono16);
}

void TokenGame(gen::Pack& pack) {
  Emit(pack, 22, TokenGameWon());
  Emit(pack, 23, TokenPlus());
  Emit(pack, 24, TokenMinus());
}

// ---- creatures and the player ---------------------------------------------------------

// The player falls: a tone sliding down with a growing waver, then the body lands.
std::vector<uint8_t> PlayerDies() {
  const int rate = 11025;
  const size_t n = Frames(1.1, rate);
  Mono m(n);
  double pc = 0, pm = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double wav = 1.0 + 0.03 * std::min(1.0, t / 0.6) * std::sin(kTwoPi * 6.0 * t);
    const double f = (85.0 + 440.0 * std::exp(-t / 0.32)) * wav;
    const double e = std::min(1.0, t / 0.01) * (t < 0.75 ? 1.0 : std::exp(-(t - 0.75) / 0.08));
    const double index = 0.6 + 1.6 * std::exp(-t / 0.4);
    pc += f / rate;
    pm += f / rate;
    if (pc >= 1) pc -= 1;
    if (pm >= 1) pm -= 1;
    m[i] = float(std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)) * e * 0.7);
  }
  AddInto(m, Thump(rate, 85, 45, 0.03, 0.1, 0.3), Frames(0.78, rate), 1.0f);
  AddInto(m, NoiseBurst(0.3, rate, 203, Biquad::LOWPASS, 500, 0.7, 0.002, 0.06), Frames(0.78, rate), 0.8f);
  return Finish(m, rate, 1.1, 0.9, kExt32Mono11);
}

// One bark: a voiced yelp with a rising-falling pitch and a rough breath.
std::vector<uint8_t> Dog() {
  const int rate = 22050;
  const size_t n = Frames(0.3, rate);
  Mono src(n, 0.0f);
  Noise breath(2101);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double f = t < 0.03 ? 300 + 250 * (t / 0.03) : 330 + 220 * std::exp(-(t - 0.03) / 0.04);
    const double e = std::min(1.0, t / 0.004) * (t < 0.07 ? 1.0 : std::exp(-(t - 0.07) / 0.035));
    const double d = f / rate;
    src[i] = float((Saw(p, d) + 0.4 * breath.White()) * e);
    p += d;
    if (p >= 1) p -= 1;
  }
  Mono m = Resonate(src, rate, {{700, 3, 1.0}, {1450, 4, 0.7}, {2700, 5, 0.35}, {350, 2, 0.3}});
  return Finish(m, rate, 0.3, 0.95, kMono8At22);
}

void Creatures(gen::Pack& pack) {
  Emit(pack, 2, PlayerDies());
  Emit(pack, 21, Dog());
}

// ---- helicopter, plasma, machine ------------------------------------------------------

// One whop of the rotor blades: a low slap of air.
std::vector<uint8_t> Rotor() {
  const int rate = 44100;
  Mono m = NoiseBurst(0.3, rate, 2501, Biquad::LOWPASS, 320, 1.2, 0.008, 0.055);
  AddInto(m, NoiseBurst(0.3, rate, 2502, Biquad::BANDPASS, 120, 1.0, 0.006, 0.07), 0, 1.5f);
  AddInto(m, Thump(rate, 70, 50, 0.03, 0.07, 0.3), 0, 0.7f);
  AddInto(m, NoiseBurst(0.3, rate, 2503, Biquad::BANDPASS, 1800, 1.0, 0.02, 0.04), 0, 0.15f);
  Stereo s = InRoom(m, rate, 0.3, 0.5, 0.15f, 0.1);
  return Finish(s, rate, 0.3, 0.92, kStereo16);
}

// Plasma charging: a stack of saws climbing two octaves as the filter opens and the
// throb quickens, then a discharge.
std::vector<uint8_t> Plasma() {
  const int rate = 48000;
  const double len = 4.2, rise = 3.6;
  const size_t n = Frames(len, rate);
  Mono m(n, 0.0f);
  double ph[3] = {0.0, 0.33, 0.71}, lfo = 0, spark = 0;
  Biquad lp1, lp2;
  Noise sparkle(2701);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double u = std::min(1.0, t / rise);
    const double f = 55.0 * std::pow(4.0, u * u);
    if (i % 32 == 0) {
      lp1.Set(Biquad::LOWPASS, 250 + 5500 * u * u, 3.0, rate);
      lp2.Set(Biquad::LOWPASS, 400 + 7000 * u * u, 0.7, rate);
    }
    double v = 0;
    const double det[3] = {1.0, 1.006, 0.497};
    for (int k = 0; k < 3; ++k) {
      const double d = f * det[k] / rate;
      v += Saw(ph[k], d);
      ph[k] += d;
      if (ph[k] >= 1) ph[k] -= 1;
    }
    lfo += (4.0 + 22.0 * u * u) / rate;
    const double throb = 0.7 + 0.3 * std::sin(kTwoPi * lfo);
    const double e = std::min(1.0, t / 0.35) * (0.45 + 0.55 * u) * (t < rise ? 1.0 : std::exp(-(t - rise) / 0.05));
    double x = lp2.Run(lp1.Run(float(v / 3.0))) * throb * e;
    // Crackles: short sparks of noise, more of them as the charge builds.
    if (sparkle.Unit() < 0.0004 * u) spark = 0.35 * e;
    x += spark * sparkle.White();
    spark *= 0.995;
    m[i] = float(x);
  }
  // The discharge: a fast downward zap and a puff of noise.
  const size_t zn = Frames(0.6, rate);
  Mono zap(zn);
  double p = 0;
  for (size_t i = 0; i < zn; ++i) {
    const double t = double(i) / rate;
    p += (180 + 2800 * std::exp(-t / 0.06)) / rate;
    zap[i] = float(std::sin(kTwoPi * p) * Perc(t, 0.002, 0.12));
  }
  AddInto(m, zap, Frames(rise, rate), 0.6f);
  AddInto(m, NoiseBurst(0.6, rate, 2702, Biquad::BANDPASS, 1500, 0.8, 0.002, 0.09), Frames(rise, rate), 0.5f);
  Stereo s = InRoom(m, rate, 0.6, 0.3, 0.3f, 0.5);
  return Finish(s, rate, len, 0.9, kMono24At48);
}

// The machine's drone. Every partial is a whole multiple of 0.6 Hz and the noise bed
// repeats every 5/3 s, so the hum is seamless when restarted on that beat and loops
// over its whole length. It is at full level from the first sample: no swell.
std::vector<uint8_t> MachineHum() {
  const int rate = 44100;
  const size_t cycle = 73500;  // 5/3 s
  const size_t n = cycle * 6;  // 10 s
  struct Partial {
    double hz, l, r;
  };
  const Partial partials[] = {{49.8, 0.9, 0.8},  {50.4, 0.5, 0.7},  {99.6, 0.55, 0.5}, {149.4, 0.45, 0.5},
                              {199.8, 0.2, 0.25}, {249.0, 0.3, 0.22}, {349.2, 0.12, 0.15}, {448.8, 0.08, 0.06},
                              {600.0, 0.05, 0.07}};
  // Noise bed: filtered round the cycle twice so its end meets its start.
  Mono bedL(cycle), bedR(cycle);
  {
    Noise noise(2901);
    Mono raw(cycle), rawR(cycle);
    for (size_t i = 0; i < cycle; ++i) {
      raw[i] = noise.White();
      rawR[i] = noise.White();
    }
    Biquad fl(Biquad::BANDPASS, 900, 1.5, rate), fr(Biquad::BANDPASS, 1000, 1.5, rate);
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < cycle; ++i) {
        bedL[i] = fl.Run(raw[i]);
        bedR[i] = fr.Run(rawR[i]);
      }
  }
  Stereo s(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    double l = 0, r = 0;
    for (const Partial& p : partials) {
      const double v = std::sin(kTwoPi * p.hz * t);
      l += p.l * v;
      r += p.r * v;
    }
    // The bed swells and falls once per cycle, like a turning rotor.
    const double swell = 0.75 + 0.25 * std::sin(kTwoPi * 0.6 * t);
    s.l[i] = float(l + 0.6 * bedL[i % cycle] * swell);
    s.r[i] = float(r + 0.6 * bedR[i % cycle] * swell);
  }
  Normalise(s, 0.85);
  return EncodeWav(s, kStereo16);
}

// The alarm: one falling beep packed into the first 0.15 s, since it is restarted
// every few frames.
std::vector<uint8_t> Alarm() {
  const int rate = 44100;
  const size_t n = Frames(0.2, rate);
  Mono m(n, 0.0f);
  double p = 0;
  Biquad lp(Biquad::LOWPASS, 3500, 0.8, rate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    if (t > 0.14) break;
    const double f = 980.0 - 200.0 * (t / 0.14);
    const double e = std::min(1.0, t / 0.004) * std::min(1.0, (0.14 - t) / 0.02);
    m[i] = float(lp.Run(float(Square(p, f / rate, 0.5) * 0.6 + 0.4 * std::sin(kTwoPi * p * 2.0))) * e);
    p += f / rate;
    if (p >= 1) p -= 1;
  }
  Normalise(m, 0.9);
  return EncodeWav(m, kMono16);
}

void Machines(gen::Pack& pack) {
  Emit(pack, 25, Rotor());
  Emit(pack, 27, Plasma());
  Emit(pack, 29, MachineHum());
  Emit(pack, 30, Alarm());
}

}  // namespace

QUORVEL_GEN_SECTION("sounds: footsteps", Footsteps);
QUORVEL_GEN_SECTION("sounds: combat", Combat);
QUORVEL_GEN_SECTION("sounds: doors and gates", Passages);
QUORVEL_GEN_SECTION("sounds: pick-ups", Pickups);
QUORVEL_GEN_SECTION("sounds: token game", TokenGame);
QUORVEL_GEN_SECTION("sounds: creatures", Creatures);
QUORVEL_GEN_SECTION("sounds: machines", Machines);
