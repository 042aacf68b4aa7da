/*
 * Renders instrument and drum notes sample by sample and arranges them on a timeline. The note
 * functions share a pattern: oscillator phases counted in cycles, often a filter or modulation
 * index that moves with time, and an envelope on the result. Pitched notes take a frequency, while
 * NoteMidi and ParseNotes turn note text into MIDI numbers and step counts. Score adds rendered
 * notes to a dry buffer and a reverb send, and Mix combines the two at the end.
 */
#include "synth_instruments.h"

#include <algorithm>
#include <sstream>

namespace synth {

// Three slightly detuned saws beat against each other over a sine one octave down. Their start
// phases come from the seed, so the beating differs between seeds but repeats for the same one.
// The buffer lasts 1.2 s beyond hold to fit the release.
Mono PadNote(double hz, double hold, int rate, uint64_t seed, double brightness) {
  const Adsr env{0.45, 0.6, 0.8, 1.2};
  const double seconds = env.Length(hold);
  const size_t n = Frames(seconds, rate);
  Mono out(n);
  Noise noise(seed);
  const double detune[3] = {-0.0045, 0.0, 0.0052};
  double phase[3] = {noise.Unit(), noise.Unit(), noise.Unit()};
  double sub = 0;
  Biquad lp1, lp2;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double e = env.At(t, hold);
    // Coefficients are costly, so they change once in 32 samples, starting at sample 0 so that the
    // filters are set before their first use. For hz = 220 and brightness 0.5, the cutoff goes
    // from 363 Hz at e = 0 to about 726 Hz at full level, before the slow wobble.
    if (i % 32 == 0) {
      // The filter opens with the swell and breathes slowly.
      const double cut = hz * (1.5 + 2.5 * brightness) * (0.6 + 0.6 * e) * (1.0 + 0.15 * std::sin(kTwoPi * 0.3 * t));
      lp1.Set(Biquad::LOWPASS, cut, 0.6, rate);
      lp2.Set(Biquad::LOWPASS, cut, 0.6, rate);
    }
    double v = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = hz * (1.0 + detune[k]) / rate;
      v += Saw(phase[k], d);
      phase[k] += d;
      if (phase[k] >= 1) phase[k] -= 1;
    }
    v = v / 3.0 + 0.5 * std::sin(kTwoPi * sub);
    sub += hz * 0.5 / rate;
    if (sub >= 1) sub -= 1;
    out[i] = float(lp2.Run(lp1.Run(float(v))) * e);
  }
  return out;
}

Mono BassNote(double hz, double hold, int rate, double brightness) {
  const Adsr env{0.003, 0.12, 0.65, 0.06};
  const size_t n = Frames(env.Length(hold), rate);
  Mono out(n);
  double p1 = 0, p2 = 0;
  Biquad lp1, lp2;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    if (i % 16 == 0) {
      // With brightness 0.5 the cutoff starts at 2180 Hz, is near 916 Hz after 70 ms and settles
      // towards 180 Hz, which gives the note its plucked start.
      const double cut = 180.0 + (900.0 + 2200.0 * brightness) * std::exp(-t / 0.07);
      lp1.Set(Biquad::LOWPASS, cut, 2.2, rate);
      lp2.Set(Biquad::LOWPASS, cut * 1.3, 0.7, rate);
    }
    const double d = hz / rate;
    const double v = 0.6 * Saw(p1, d) + 0.4 * Square(p2, d * 0.5);
    p1 += d;
    if (p1 >= 1) p1 -= 1;
    p2 += d * 0.5;
    if (p2 >= 1) p2 -= 1;
    // The envelope comes after tanh, so the amount of distortion does not change as the note
    // fades.
    out[i] = float(std::tanh(1.5 * lp2.Run(lp1.Run(float(v)))) * env.At(t, hold));
  }
  return out;
}

Mono SoftBassNote(double hz, double hold, int rate) {
  const Adsr env{0.02, 0.4, 0.7, 0.35};
  const size_t n = Frames(env.Length(hold), rate);
  Mono out(n);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double s = std::sin(kTwoPi * p);
    // A touch of second and third harmonic so it reads on small speakers.
    const double v = s + 0.25 * std::sin(2 * kTwoPi * p) + 0.1 * std::sin(3 * kTwoPi * p);
    // The harmonics use whole multiples of p, so taking off one cycle moves them by two and three
    // full cycles and leaves no click.
    p += hz / rate;
    if (p >= 1) p -= 1;
    out[i] = float(v * env.At(t, hold) * 0.75);
  }
  return out;
}

Mono LeadNote(double hz, double hold, int rate, double bite) {
  const Adsr env{0.012, 0.15, 0.75, 0.18};
  const size_t n = Frames(env.Length(hold), rate);
  Mono out(n);
  double pc = 0, pm = 0, vib = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double e = env.At(t, hold);
    // Vibrato waits 0.18 s and reaches its full 0.6 percent at 0.48 s, so short notes stay steady.
    // Carrier and modulator both follow f, which keeps their ratio at 2.
    const double depth = 0.006 * std::min(1.0, std::max(0.0, (t - 0.18) / 0.3));
    const double f = hz * (1.0 + depth * std::sin(kTwoPi * vib));
    vib += 5.2 / rate;
    const double index = bite * (0.7 + 1.6 * std::exp(-t / 0.12)) * (0.5 + 0.5 * e);
    const double v = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm));
    pc += f / rate;
    pm += 2.0 * f / rate;
    if (pc >= 1) pc -= 1;
    if (pm >= 1) pm -= 1;
    out[i] = float(v * e);
  }
  return out;
}

Mono BrassNote(double hz, double hold, int rate) {
  const Adsr env{0.035, 0.15, 0.8, 0.15};
  const size_t n = Frames(env.Length(hold), rate);
  Mono out(n);
  double pc = 0, pm = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double e = env.At(t, hold);
    // The index follows the envelope, from 0.4 at silence to 3.0 at the peak, so the tone gets
    // brighter as it gets louder.
    const double index = 0.4 + 2.6 * e;
    const double f = hz * (1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3));
    const double v = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm));
    pc += f / rate;
    pm += f / rate;
    if (pc >= 1) pc -= 1;
    if (pm >= 1) pm -= 1;
    out[i] = float(v * e);
  }
  return out;
}

Mono BellNote(double hz, double ring, int rate) {
  const size_t n = Frames(ring, rate);
  Mono out(n);
  double pc = 0, pm = 0, p2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double index = 2.2 * std::exp(-t / 0.35);
    const double v = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)) * Perc(t, 0.002, ring * 0.3) +
                     0.35 * std::sin(kTwoPi * p2) * Perc(t, 0.002, ring * 0.12);
    pc += hz / rate;
    pm += hz * 3.5 / rate;
    p2 += hz * 2.0 / rate;
    if (pc >= 1) pc -= 1;
    if (pm >= 1) pm -= 1;
    if (p2 >= 1) p2 -= 1;
    out[i] = float(v);
  }
  // At the end of the ring the main envelope still stands near exp(-1 / 0.3), about 3.6 percent,
  // so a cut without a fade would click.
  FadeEdges(out, rate, 0.0, 0.02);
  return out;
}

Mono PluckNote(double hz, double ring, int rate, uint64_t seed, double brightness) {
  // A t60 of 0.8 times the ring means the string has fallen by about 75 dB when the buffer ends.
  Mono out = Pluck(hz, ring, rate, seed, brightness, ring * 0.8);
  FadeEdges(out, rate, 0.0, 0.03);
  return out;
}

Mono PulseNote(double hz, double hold, int rate) {
  const Adsr env{0.002, 0.05, 0.6, 0.05};
  const size_t n = Frames(env.Length(hold), rate);
  Mono out(n);
  double p = 0;
  Biquad lp;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    if (i % 16 == 0) lp.Set(Biquad::LOWPASS, hz * (2.0 + 8.0 * std::exp(-t / 0.05)), 0.9, rate);
    // The width swings between 0.15 and 0.35 three times a second, which keeps the held tone
    // moving.
    const double width = 0.25 + 0.1 * std::sin(kTwoPi * 3.0 * t);
    const double v = Square(p, hz / rate, width);
    p += hz / rate;
    if (p >= 1) p -= 1;
    out[i] = float(lp.Run(float(v)) * env.At(t, hold) * 0.7);
  }
  return out;
}

Mono Kick(int rate, double punch) {
  const size_t n = Frames(0.45, rate);
  Mono out(n);
  double p = 0;
  Noise noise(77);
  Biquad click(Biquad::BANDPASS, 3000, 0.8, rate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    // With punch 1 the pitch drops from 155 Hz towards 45 Hz. Adding f / rate to a running phase
    // keeps the sine continuous while the frequency moves.
    const double f = 45.0 + 110.0 * punch * std::exp(-t / 0.035);
    p += f / rate;
    const double body = std::sin(kTwoPi * p) * Perc(t, 0.001, 0.16);
    const double c = click.Run(noise.White()) * Perc(t, 0.0005, 0.004) * 0.6 * punch;
    out[i] = float(std::tanh(1.4 * (body + c)));
  }
  FadeEdges(out, rate, 0.0, 0.02);
  return out;
}

Mono Snare(int rate, uint64_t seed, double tone) {
  const size_t n = Frames(0.35, rate);
  Mono out(n);
  Noise noise(seed);
  Biquad bp(Biquad::BANDPASS, 2800, 0.7, rate);
  Biquad hp(Biquad::HIGHPASS, 900, 0.7, rate);
  double p1 = 0, p2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double w = hp.Run(bp.Run(noise.White())) * Perc(t, 0.001, 0.07);
    // The drum tone slides from 225 Hz to 185 Hz and dies sooner than the noise, 45 ms against 70
    // ms.
    p1 += (185.0 + 40.0 * std::exp(-t / 0.02)) / rate;
    p2 += 330.0 / rate;
    const double body = (std::sin(kTwoPi * p1) + 0.5 * std::sin(kTwoPi * p2)) * Perc(t, 0.001, 0.045) * tone;
    out[i] = float(1.6 * w + 0.6 * body);
  }
  FadeEdges(out, rate, 0.0, 0.02);
  return out;
}

Mono HiHat(int rate, uint64_t seed, bool open) {
  const double len = open ? 0.35 : 0.08;
  const size_t n = Frames(len, rate);
  Mono out(n);
  Noise noise(seed);
  Biquad hp(Biquad::HIGHPASS, 7000, 0.8, rate);
  Biquad pk(Biquad::PEAK, 10000, 1.5, rate, 6.0);
  // Square partials at metallic ratios under the noise give it a cymbal glint.
  const double ratios[6] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
  double ph[6] = {0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    double metal = 0;
    for (int k = 0; k < 6; ++k) {
      // The squares run from 800 Hz to 3284 Hz, below the high-pass at 7000 Hz, so mostly their
      // upper harmonics are heard.
      ph[k] += 40.0 * ratios[k] * 10.0 / rate;
      if (ph[k] >= 1) ph[k] -= 1;
      metal += ph[k] < 0.5 ? 1.0 : -1.0;
    }
    const double x = noise.White() + 0.08 * metal;
    out[i] = float(pk.Run(hp.Run(float(x))) * Perc(t, 0.0005, open ? 0.12 : 0.018));
  }
  FadeEdges(out, rate, 0.0, 0.01);
  return out;
}

Mono Tom(double hz, int rate, uint64_t seed) {
  const size_t n = Frames(0.5, rate);
  Mono out(n);
  Noise noise(seed);
  Biquad bp(Biquad::BANDPASS, hz * 4, 1.0, rate);
  double p = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    // The pitch starts half as high again and settles at hz: a 100 Hz tom begins at 150 Hz.
    p += hz * (1.0 + 0.5 * std::exp(-t / 0.04)) / rate;
    out[i] = float(std::sin(kTwoPi * p) * Perc(t, 0.001, 0.14) + 0.3 * bp.Run(noise.White()) * Perc(t, 0.001, 0.03));
  }
  FadeEdges(out, rate, 0.0, 0.02);
  return out;
}

Mono Shaker(int rate, uint64_t seed) {
  const size_t n = Frames(0.12, rate);
  Mono out(n);
  Noise noise(seed);
  Biquad bp(Biquad::BANDPASS, 6000, 1.2, rate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double e = t < 0.03 ? t / 0.03 : std::exp(-(t - 0.03) / 0.025);
    out[i] = float(bp.Run(noise.White()) * e);
  }
  return out;
}

// Adds the letter's semitones above C, then its accidentals, to the octave, where C4 is 60. "Bb3"
// gives 12 * 4 + 11 - 1 = 58, and a missing octave means 4. A first character outside A..G gives
// -1, while other text in the octave's place makes std::stoi throw.
int NoteMidi(const std::string& name) {
  static const int kBase[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int semi = kBase[name[0] - 'A'];
  size_t i = 1;
  while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
    semi += name[i] == '#' ? 1 : -1;
    ++i;
  }
  const int octave = i < name.size() ? std::stoi(name.substr(i)) : 4;
  return 12 * (octave + 1) + semi;
}

// Tokens are separated by blanks, and a missing length means one step: "C4/2 - E4" gives {60, 2},
// {-1, 1}, {64, 1}. A name that NoteMidi rejects also becomes -1, the same as a rest.
std::vector<SeqNote> ParseNotes(const std::string& text) {
  std::vector<SeqNote> notes;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    const size_t slash = tok.find('/');
    const std::string name = tok.substr(0, slash);
    const int steps = slash == std::string::npos ? 1 : std::stoi(tok.substr(slash + 1));
    notes.push_back({name == "-" ? -1 : NoteMidi(name), steps});
  }
  return notes;
}

Score::Score(int rate, double bpm, int stepsPerBeat, double seconds)
    : rate_(rate), bpm_(bpm), stepsPerBeat_(stepsPerBeat), dry_(Frames(seconds, rate)), send_(Frames(seconds, rate)) {}

// Add lengthens a buffer when a note runs past its end, so the two can differ in length after a
// note with no send.
void Score::Place(const Mono& note, double step, float gain, float pan, float send) {
  const size_t at = StepFrame(step);
  dry_.Add(note, at, gain, pan);
  if (send > 0) send_.Add(note, at, gain * send, pan);
}

// Works on a copy of the dry buffer, so a score can be mixed again with other settings. The reverb
// is longer than the send by the tail, and adding it extends the result: 10 s with a 2 s tail
// gives 12 s.
Stereo Score::Mix(double roomSize, double damping, float wet, double tailSeconds) const {
  Stereo out = dry_;
  Stereo rev = Reverb(send_, rate_, roomSize, damping, tailSeconds);
  out.Add(rev, 0, wet);
  return out;
}

}  // namespace synth
