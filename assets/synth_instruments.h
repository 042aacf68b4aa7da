// Instruments and a small step sequencer for the music and the jingles.
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace synth {

// ---- instruments: each returns one note, dry, roughly at unit level ----

// Warm pad: three detuned saws and a sub sine under a slowly opening low-pass.
Mono PadNote(double hz, double hold, int rate, uint64_t seed, double brightness = 0.5);
// Driving bass: saw and square through a plucky resonant low-pass.
Mono BassNote(double hz, double hold, int rate, double brightness = 0.5);
// Round sine-ish bass for calm pieces.
Mono SoftBassNote(double hz, double hold, int rate);
// Lead voice: FM with a blooming index and delayed vibrato.
Mono LeadNote(double hz, double hold, int rate, double bite = 1.0);
// Brass-like fanfare voice: FM 1:1 whose brightness follows the loudness.
Mono BrassNote(double hz, double hold, int rate);
// Bell: FM at an inharmonic ratio with a falling index, long ring.
Mono BellNote(double hz, double ring, int rate);
// Plucked string.
Mono PluckNote(double hz, double ring, int rate, uint64_t seed, double brightness = 0.5);
// Filtered pulse for quick game-like arpeggios.
Mono PulseNote(double hz, double hold, int rate);

// Drums, all from noise and swept sines.
Mono Kick(int rate, double punch = 1.0);
Mono Snare(int rate, uint64_t seed, double tone = 1.0);
Mono HiHat(int rate, uint64_t seed, bool open);
Mono Tom(double hz, int rate, uint64_t seed);
Mono Shaker(int rate, uint64_t seed);

// ---- sequencer ----

// A note written as text: "A4/4" is A in octave 4 for four steps, "C#5/2", "Bb3/8";
// "-/4" is a rest. Steps are whatever grid the piece uses (sixteenths here).
struct SeqNote {
  int midi;  // -1 for a rest
  int steps;
};
std::vector<SeqNote> ParseNotes(const std::string& text);
int NoteMidi(const std::string& name);  // "C#5" -> 73

// A piece being rendered: a dry mix and a reverb send, placed on a grid of steps.
class Score {
 public:
  Score(int rate, double bpm, int stepsPerBeat, double seconds);
  int rate() const { return rate_; }
  double StepSeconds() const { return 60.0 / bpm_ / stepsPerBeat_; }
  size_t StepFrame(double step) const { return size_t(std::lround(step * StepSeconds() * rate_)); }
  // Places a note at `step` with gain, pan and how much goes to the reverb.
  void Place(const Mono& note, double step, float gain, float pan, float send);
  // Renders the dry mix plus the reverb of the send bus.
  Stereo Mix(double roomSize, double damping, float wet, double tailSeconds) const;

 private:
  int rate_;
  double bpm_;
  int stepsPerBeat_;
  Stereo dry_, send_;
};

}  // namespace synth
