// The game's music: the tense theme that plays through a game, the calm title theme that
// loops for as long as the title screen is up, and the short jingle of the final scene.
// Each is composed here on a grid of sixteenth notes and rendered with our instruments.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gen.h"
#include "synth.h"
#include "synth_instruments.h"

namespace {

using namespace synth;

// Composes three pieces and adds each to the pack as encoded sound. Every composer follows the
// same path: small lambdas place instrument notes into a Score at positions counted in sixteenth
// steps, 16 to a bar, then the score is mixed to stereo, cut to length, mastered, encoded and
// emitted. In the two longer pieces a running bar counter, advanced by the section loops, decides
// where the next section starts. The rate below is shared by scores, instruments and encoders, so
// that pitch and timing agree.
constexpr int kRate = 44100;

// The arpeggio lambdas read tones 0 to 2, so a chord given to them needs at least three; the pad
// loops take as many as there are.
struct Chord {
  int bass;                // midi of the bass root
  std::vector<int> tones;  // a close voicing for pads and arpeggios
};

// Rounds the mix so that transients do not set the level, then leaves headroom for the
// encoder, whose output may overshoot the input a little.
void Master(Stereo& s, double peak) {
  // Levelling first means the soft clip bites equally hard on a quiet and a loud mix. Clipping
  // changes the peak, so the level has to be set again afterwards.
  Normalise(s, 1.0);
  SoftClip(s, 1.4);
  Normalise(s, peak);
}

// Writes a melody line from text, one instrument per note, starting at `step`.
template <typename Voice>
double Melody(Score& score, const std::string& text, double step, float gain, float pan, float send, Voice voice) {
  for (const SeqNote& n : ParseNotes(text)) {
    // A negative midi number is a rest: nothing is placed, but the step below still moves on, so
    // later notes keep their time. The voice receives the length in seconds, not steps.
    if (n.midi >= 0) score.Place(voice(NoteHz(n.midi), n.steps * score.StepSeconds()), step, gain, pan, send);
    step += n.steps;
  }
  return step;
}

// ---- the game theme: D minor, driving ----------------------------------------------

void GameMusic(gen::Pack& pack) {
  const double bpm = 132;
  const int bars = 50;
  // 50 bars at 132 bpm last about 90.9 s; the extra 4 s leave room for notes that ring on.
  Score score(kRate, bpm, 4, bars * 16 * 60.0 / bpm / 4 + 4.0);
  const double step = score.StepSeconds();

  const Chord Dm{38, {62, 65, 69}}, Bb{34, {58, 62, 65}}, C{36, {60, 64, 67}}, A{33, {57, 61, 64}};
  const Chord Gm{43, {55, 58, 62}}, Eb{39, {58, 63, 67}};
  const std::vector<Chord> progA = {Dm, Bb, C, A, Dm, Bb, C, A};
  const std::vector<Chord> progB = {Gm, Dm, Bb, A, Gm, Dm, Eb, A};

  // Each quoted line adds up to 16 steps (4+2+2+4+2+2 in the first), so eight lines cover the
  // eight bars of progA. A line of another length would shift the rest of the tune against its
  // chords.
  const std::string leadA =
      "A4/4 D5/2 E5/2 F5/4 E5/2 D5/2 "
      "D5/4 F5/2 G5/2 F5/4 D5/4 "
      "E5/4 G5/2 A5/2 G5/2 F5/2 E5/4 "
      "C#5/6 E5/2 A4/8 "
      "A4/4 D5/2 E5/2 F5/4 A5/4 "
      "Bb5/4 A5/2 G5/2 F5/4 D5/4 "
      "G5/4 F5/2 E5/2 C5/4 E5/4 "
      "D5/2 C#5/2 E5/4 A5/8";
  const std::string leadB =
      "Bb4/4 D5/4 G5/8 "
      "A5/4 F5/4 D5/8 "
      "D5/4 F5/4 Bb5/6 A5/2 "
      "G5/4 E5/4 C#5/8 "
      "Bb4/4 D5/4 G5/6 A5/2 "
      "Bb5/4 A5/4 F5/8 "
      "G5/4 Bb5/4 G5/4 Eb5/4 "
      "C#5/4 E5/4 A5/8";

  // Sounding for 0.9 of the written length leaves a small gap, so repeated notes stay separate.
  // The bell and pluck below ignore the length and ring for a fixed time.
  auto lead = [&](double hz, double len) { return LeadNote(hz, len * 0.9, kRate, 1.0); };
  auto bell = [&](double hz, double) { return BellNote(hz, 1.2, kRate); };
  // The seed comes from the pitch, so the same note sounds identical each time it returns.
  auto brightPluck = [&](double hz, double) { return PluckNote(hz, 0.6, kRate, uint64_t(hz * 7), 0.65); };

  // Per-bar parts.
  auto bassBar = [&](int bar, const Chord& c, bool gallop, float gain) {
    const double b = bar * 16.0;
    // at and len are in steps within the bar, semis is added to the chord's bass: over Dm (38),
    // the last gallop hit {14, 7, 2} plays midi 45 on step 14.
    struct Hit {
      int at, semis, len;
    };
    static const Hit kGallop[] = {{0, 0, 2},  {2, 0, 1},  {3, 0, 1},  {4, 12, 2}, {6, 0, 2},
                                  {8, 0, 2},  {10, 0, 1}, {11, 0, 1}, {12, 12, 2}, {14, 7, 2}};
    static const Hit kEights[] = {{0, 0, 2}, {2, 0, 2}, {4, 0, 2}, {6, 12, 2},
                                  {8, 0, 2}, {10, 0, 2}, {12, 7, 2}, {14, 12, 2}};
    const Hit* hits = gallop ? kGallop : kEights;
    // Has to match the number of rows in the table chosen above, since the loop indexes a bare
    // pointer.
    const int count = gallop ? 10 : 8;
    for (int k = 0; k < count; ++k) {
      const Hit& h = hits[k];
      // Hits on the four beats (steps 0, 4, 8, 12) are louder than those between them.
      const float accent = (h.at % 4 == 0) ? 1.0f : 0.8f;
      score.Place(BassNote(NoteHz(c.bass + h.semis), h.len * step * 0.8, kRate, 0.45), b + h.at, gain * accent, 0.0f,
                  0.05f);
    }
  };
  auto drumsBar = [&](int bar, int style, float gain) {
    const double b = bar * 16.0;
    // The offsets added to this seed stay below 131 (the largest is 80 + 15 for the shaker), so no
    // two bars share a drum seed and the noise does not repeat audibly.
    const uint64_t seed = uint64_t(bar) * 131;
    if (style == 0) {  // driving
      for (int at : {0, 7, 8}) score.Place(Kick(kRate), b + at, gain, 0.0f, 0.0f);
      for (int at : {4, 12}) score.Place(Snare(kRate, seed + at), b + at, gain * 0.75f, 0.05f, 0.2f);
      // Even steps are stronger than odd ones, which gives the pulse; step 14 passes true to HiHat
      // instead of false, marking the run-up to the next bar.
      for (int at = 0; at < 16; ++at) {
        if (at == 14) {
          score.Place(HiHat(kRate, seed + 50 + at, true), b + at, gain * 0.3f, 0.3f, 0.1f);
        } else if (at % 2 == 0) {
          score.Place(HiHat(kRate, seed + 50 + at, false), b + at, gain * 0.35f, 0.3f, 0.05f);
        } else {
          score.Place(HiHat(kRate, seed + 50 + at, false), b + at, gain * 0.14f, 0.35f, 0.0f);
        }
      }
    } else if (style == 1) {  // half time
      for (int at : {0, 10}) score.Place(Kick(kRate), b + at, gain, 0.0f, 0.0f);
      score.Place(Snare(kRate, seed + 8), b + 8, gain * 0.8f, 0.05f, 0.35f);
      for (int at = 0; at < 16; at += 2) score.Place(HiHat(kRate, seed + 60 + at, false), b + at, gain * 0.3f, 0.3f, 0.05f);
      for (int at = 1; at < 16; at += 2) score.Place(Shaker(kRate, seed + 80 + at), b + at, gain * 0.2f, -0.35f, 0.05f);
    } else {  // build: toms climbing
      for (int at = 0; at < 16; at += 4) score.Place(Kick(kRate, 0.8), b + at, gain * 0.8f, 0.0f, 0.0f);
      // Pairs of rising pitches, one hit per step. Gain grows along with them from 0.25 to 0.85 of
      // the bar's gain, and the pan moves from -0.5 to 0.5.
      const double toms[] = {98, 98, 110, 110, 123, 123, 147, 147, 165, 165, 196, 196, 220, 220, 247, 247};
      for (int at = 0; at < 16; ++at)
        score.Place(Tom(toms[at], kRate, seed + at), b + at, gain * (0.25f + 0.04f * at), float(-0.5 + at / 15.0),
                    0.2f);
    }
  };
  auto padBar = [&](int bar, const Chord& c, float gain) {
    for (size_t k = 0; k < c.tones.size(); ++k)
      score.Place(PadNote(NoteHz(c.tones[k]), 16 * step * 0.95, kRate, uint64_t(bar * 10 + k), 0.45), bar * 16.0, gain,
                  float(-0.5 + 0.5 * double(k)), 0.5f);
  };
  auto arpBar = [&](int bar, const Chord& c, float gain) {
    // These are positions in the chord continued upwards, not semitones: idx % 3 picks the tone
    // and idx / 3 the octave. Over Dm, 4 gives tone 1 (65) plus 12, which is midi 77.
    const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3};
    for (int at = 0; at < 16; ++at) {
      const int idx = order[at];
      const int midi = c.tones[size_t(idx % 3)] + 12 * (idx / 3);
      score.Place(PluckNote(NoteHz(midi), 0.5, kRate, uint64_t(bar * 100 + at), 0.55), bar * 16.0 + at,
                  gain * (at % 4 == 0 ? 1.0f : 0.75f), at % 2 ? 0.45f : -0.45f, 0.3f);
    }
  };
  auto crash = [&](int bar, float gain) {
    score.Place(HiHat(kRate, uint64_t(bar) * 7 + 3, true), bar * 16.0, gain, -0.2f, 0.4f);
    score.Place(NoiseBurst(1.5, kRate, uint64_t(bar) * 7 + 4, Biquad::HIGHPASS, 4000, 0.7, 0.002, 0.45), bar * 16.0,
                gain * 0.5f, 0.2f, 0.5f);
  };

  // Shared by the sections below. themeA and themeB capture it by reference and leave it eight
  // bars further on, so the order of the calls is the order of the piece.
  int bar = 0;
  // Intro: bass, hats and a quiet arpeggio creeping in.
  for (int k = 0; k < 4; ++k, ++bar) {
    const Chord& c = progA[size_t(k)];
    bassBar(bar, c, false, 0.75f);
    for (int at = 0; at < 16; at += 2)
      score.Place(HiHat(kRate, uint64_t(bar * 40 + at), false), bar * 16.0 + at, 0.25f, 0.3f, 0.05f);
    // The intro thickens bar by bar: the downbeat kick joins in the third bar, the climbing toms
    // in the fourth, while the arpeggio gain rises from 0.12 to 0.27.
    if (k >= 2) score.Place(Kick(kRate), bar * 16.0, 0.8f, 0.0f, 0.0f);
    if (k == 3) drumsBar(bar, 2, 0.6f);
    arpBar(bar, c, 0.12f + 0.05f * k);
  }
  // First theme.
  auto themeA = [&](float leadGain, bool bells) {
    crash(bar, 0.45f);
    // The whole tune is placed before the loop, while bar still points at the theme's first bar;
    // after the loop it would start eight bars late.
    Melody(score, leadA, bar * 16.0, leadGain, -0.1f, 0.35f, lead);
    // Doubles the lead an octave higher, as twice the frequency is one octave up.
    if (bells) Melody(score, leadA, bar * 16.0, 0.12f, 0.4f, 0.5f, [&](double hz, double l) { return bell(hz * 2, l); });
    for (int k = 0; k < 8; ++k, ++bar) {
      const Chord& c = progA[size_t(k)];
      bassBar(bar, c, true, 0.8f);
      drumsBar(bar, 0, 0.85f);
      arpBar(bar, c, 0.16f);
      if (k % 2 == 0) padBar(bar, c, 0.05f);
    }
  };
  themeA(0.42f, false);
  // Second theme: half time, pad and a brighter lead.
  auto themeB = [&](bool bells) {
    crash(bar, 0.4f);
    Melody(score, leadB, bar * 16.0, 0.4f, 0.1f, 0.45f, lead);
    Melody(score, leadB, bar * 16.0, 0.1f, -0.4f, 0.4f, brightPluck);
    if (bells) Melody(score, leadB, bar * 16.0, 0.1f, 0.45f, 0.5f, bell);
    for (int k = 0; k < 8; ++k, ++bar) {
      const Chord& c = progB[size_t(k)];
      // Only the pass with bells gallops, and even there the fourth and eighth bars fall back to
      // straight eighths, closing each four-bar phrase.
      bassBar(bar, c, bells && k % 4 != 3, 0.8f);
      // The eighth bar swaps the half-time beat for the tom build, which leads into the themeA
      // that follows both passes.
      drumsBar(bar, k == 7 ? 2 : 1, 0.85f);
      padBar(bar, c, 0.11f);
      if (bells) arpBar(bar, c, 0.1f);
    }
  };
  themeB(false);
  themeA(0.42f, true);
  // Break: the pad alone with the arpeggio, then the toms build back up.
  for (int k = 0; k < 4; ++k, ++bar) {
    const Chord& c = progB[size_t(k)];
    padBar(bar, c, 0.13f);
    arpBar(bar, c, 0.2f);
    // One held bass note per bar replaces the moving pattern, leaving space before the toms
    // return.
    score.Place(BassNote(NoteHz(c.bass), 15 * step, kRate, 0.2), bar * 16.0, 0.7f, 0.0f, 0.1f);
    if (k == 3) drumsBar(bar, 2, 0.8f);
  }
  themeB(true);
  themeA(0.45f, true);
  // Close on the tonic.
  crash(bar, 0.55f);
  score.Place(Kick(kRate), bar * 16.0, 1.0f, 0.0f, 0.0f);
  score.Place(BassNote(NoteHz(38), 8 * step, kRate, 0.6), bar * 16.0, 0.9f, 0.0f, 0.2f);
  for (int midi : {62, 65, 69, 74}) {
    // Pads and bells are spread in opposite directions: for midi 62 the pad sits at -0.5 and its
    // bell at 0.5.
    score.Place(PadNote(NoteHz(midi), 12 * step, kRate, uint64_t(midi), 0.5), bar * 16.0, 0.12f, float((midi - 67) / 10.0),
                0.6f);
    score.Place(BellNote(NoteHz(midi + 12), 2.5, kRate), bar * 16.0, 0.1f, float((67 - midi) / 10.0), 0.6f);
  }
  score.Place(LeadNote(NoteHz(74), 10 * step, kRate), bar * 16.0, 0.4f, -0.1f, 0.5f);

  Stereo mix = score.Mix(0.7, 0.35, 0.3f, 0.0);
  // End a little after the last chord has rung out.
  mix.Resize(std::min(mix.size(), Frames((bar * 16.0 + 24.0) * step + 1.5, kRate)));
  // Fades before mastering, so the final level is set on the sound as it will be heard.
  FadeEdges(mix, kRate, 0.0, 1.0);
  Master(mix, 0.85);
  Emit(pack, 15, EncodeVorbis(mix, kRate, 0.3f, 1501));
}

// ---- the title theme: A minor, calm, seamless loop -------------------------------

void TitleMusic(gen::Pack& pack) {
  const double bpm = 80;
  // Has to equal the bars placed below (8 + 8 + 8 + 4), because it fixes the loop point: 28 bars
  // at 80 bpm are exactly 84 s.
  const int bars = 28;
  const double loopSeconds = bars * 16 * 60.0 / bpm / 4;
  // The 6 s beyond the loop catch the ringing tails, which are folded back onto the start later.
  Score score(kRate, bpm, 4, loopSeconds + 6.0);
  const double step = score.StepSeconds();

  const Chord Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}};
  const Chord E{40, {56, 59, 64}}, Em{40, {55, 59, 64}}, Dm{38, {53, 57, 62}};
  const std::vector<Chord> verse = {Am, F, C, G, Am, F, G, E};
  const std::vector<Chord> bridge = {F, G, Em, Am, Dm, G, C, E};
  const std::vector<Chord> coda = {Am, F, G, E};

  // As in the game theme, each quoted line fills one 16-step bar, here over the verse chords;
  // leadLine does the same over the bridge.
  const std::string bellLine =
      "E5/6 D5/2 C5/4 B4/4 "
      "A4/8 C5/4 F5/4 "
      "E5/6 G5/2 E5/4 D5/4 "
      "D5/12 B4/4 "
      "C5/6 E5/2 A5/8 "
      "G5/4 F5/4 E5/4 C5/4 "
      "D5/6 E5/2 D5/4 B4/4 "
      "G#4/4 B4/4 E5/8";
  const std::string leadLine =
      "A5/8 G5/4 F5/4 "
      "G5/8 D5/4 B4/4 "
      "E5/6 G5/2 B5/8 "
      "A5/12 E5/4 "
      "F5/6 E5/2 D5/4 A4/4 "
      "B4/6 D5/2 G5/8 "
      "E5/6 D5/2 C5/4 E5/4 "
      "B4/8 G#4/8";

  auto padBar = [&](int bar, const Chord& c, float gain) {
    for (size_t k = 0; k < c.tones.size(); ++k)
      score.Place(PadNote(NoteHz(c.tones[k]), 16 * step * 0.9, kRate, uint64_t(3000 + bar * 10 + k), 0.35), bar * 16.0,
                  gain, float(-0.45 + 0.45 * double(k)), 0.6f);
  };
  auto arpBar = [&](int bar, const Chord& c, float gain) {
    const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int k = 0; k < 8; ++k) {
      const int idx = order[k];
      const int midi = c.tones[size_t(idx % 3)] + 12 * (idx / 3);
      // Notes start two steps (0.375 s) apart but ring for 1.4 s, so they overlap as on a harp.
      // The pan runs from -0.5 to 0.5 across the bar.
      score.Place(PluckNote(NoteHz(midi), 1.4, kRate, uint64_t(4000 + bar * 16 + k), 0.4), bar * 16.0 + 2 * k,
                  gain * (k == 0 ? 1.0f : 0.8f), float(-0.5 + k / 7.0), 0.45f);
    }
  };
  auto bassBar = [&](int bar, const Chord& c, float gain) {
    // Root, fifth and octave follow each other without overlapping in written length: steps 0 to
    // 7, 8 to 13 and 14 to 16. Over Am that is midi 45, 52 and 57.
    score.Place(SoftBassNote(NoteHz(c.bass), 7 * step, kRate), bar * 16.0, gain, 0.0f, 0.1f);
    score.Place(SoftBassNote(NoteHz(c.bass + 7), 5 * step, kRate), bar * 16.0 + 8, gain * 0.8f, 0.0f, 0.1f);
    score.Place(SoftBassNote(NoteHz(c.bass + 12), 2 * step, kRate), bar * 16.0 + 14, gain * 0.6f, 0.0f, 0.1f);
  };
  auto percBar = [&](int bar, float gain) {
    const double b = bar * 16.0;
    score.Place(Kick(kRate, 0.5), b, gain * 0.6f, 0.0f, 0.0f);
    score.Place(Kick(kRate, 0.5), b + 10, gain * 0.45f, 0.0f, 0.0f);
    score.Place(Snare(kRate, uint64_t(5000 + bar), 0.4), b + 8, gain * 0.22f, 0.1f, 0.5f);
    for (int at = 2; at < 16; at += 4) score.Place(Shaker(kRate, uint64_t(5100 + bar * 16 + at)), b + at, gain * 0.22f, 0.4f, 0.2f);
    for (int at = 0; at < 16; at += 4) score.Place(HiHat(kRate, uint64_t(5200 + bar * 16 + at), false), b + at, gain * 0.12f, -0.3f, 0.1f);
  };

  // Each tune below is placed before its loop, because the loop moves bar past the section.
  int bar = 0;
  // Verse: pad, harp-like arpeggio and bass.
  for (int k = 0; k < 8; ++k, ++bar) {
    padBar(bar, verse[size_t(k)], 0.12f);
    arpBar(bar, verse[size_t(k)], 0.22f);
    bassBar(bar, verse[size_t(k)], 0.45f);
  }
  // Verse again with the bell tune and soft percussion.
  Melody(score, bellLine, bar * 16.0, 0.3f, 0.15f, 0.6f, [&](double hz, double) { return BellNote(hz, 2.2, kRate); });
  for (int k = 0; k < 8; ++k, ++bar) {
    padBar(bar, verse[size_t(k)], 0.1f);
    arpBar(bar, verse[size_t(k)], 0.18f);
    bassBar(bar, verse[size_t(k)], 0.45f);
    percBar(bar, 0.8f);
  }
  // Bridge: a soft lead sings over new chords.
  Melody(score, leadLine, bar * 16.0, 0.28f, -0.1f, 0.55f,
         [&](double hz, double len) { return LeadNote(hz, len * 0.92, kRate, 0.5); });
  // The same tune as a faint bell an octave up, panned away from the lead.
  Melody(score, leadLine, bar * 16.0, 0.08f, 0.5f, 0.6f, [&](double hz, double) { return BellNote(hz * 2, 1.5, kRate); });
  for (int k = 0; k < 8; ++k, ++bar) {
    padBar(bar, bridge[size_t(k)], 0.11f);
    arpBar(bar, bridge[size_t(k)], 0.16f);
    bassBar(bar, bridge[size_t(k)], 0.45f);
    percBar(bar, 0.9f);
  }
  // Coda: back down to the pad and arpeggio, leading home to the first chord.
  for (int k = 0; k < 4; ++k, ++bar) {
    padBar(bar, coda[size_t(k)], 0.12f);
    arpBar(bar, coda[size_t(k)], 0.2f);
    bassBar(bar, coda[size_t(k)], 0.42f);
  }

  Stereo mix = score.Mix(0.8, 0.4, 0.38f, 0.0);
  // Fold everything that rings past the end back onto the start: the piece is then
  // exactly periodic, so played in a loop it has no seam at all.
  const size_t loop = Frames(loopSeconds, kRate);
  // Sound at 85 s is added at 1 s, for example. This has to run before the Resize below, which
  // would otherwise cut the tails off, and before mastering, since the added samples can raise the
  // peak. No edge fade follows, as it would be heard as a dip at each repeat.
  for (size_t i = loop; i < mix.size(); ++i) {
    mix.l[i % loop] += mix.l[i];
    mix.r[i % loop] += mix.r[i];
  }
  mix.Resize(loop);
  Master(mix, 0.85);
  // The encoder warms up on the loop's own ending, faded in from silence, so the start
  // of the stream is coded as the continuation it is when the loop comes round.
  // The decoder can drop at most one packet's worth of samples: one long block's half.
  const size_t preroll = 128;
  Stereo warm(preroll);
  for (size_t i = 0; i < preroll; ++i) {
    const float fade = float(std::min(1.0, double(i) / 128.0));
    warm.l[i] = mix.l[loop - preroll + i] * fade;
    warm.r[i] = mix.r[loop - preroll + i] * fade;
  }
  warm.Add(mix, preroll, 1.0f);
  Emit(pack, 31, EncodeVorbis(warm, kRate, 0.3f, 3101, preroll));
  // Runs whenever the variable is set, even to an empty value. It saves the mastered loop without
  // the lead-in and does not change the pack.
  if (std::getenv("QUORVEL_SOUND_DUMP")) Dump("title_source.wav", EncodeWav(mix, WavFormat{kRate, 2, 16, false}));
}

// ---- the final scene's jingle --------------------------------------------------------

void Finale(gen::Pack& pack) {
  const double bpm = 120;
  // A step is 0.125 s here. The tune takes 42 steps, 5.25 s, and the rest of the 8 s is room for
  // the ringing.
  Score score(kRate, bpm, 4, 8.0);
  const double step = score.StepSeconds();
  const std::string tune = "G4/2 C5/2 E5/2 G5/4 E5/2 G5/4 -/2 A5/2 G5/2 F5/2 E5/2 D5/2 E5/2 C5/12";
  Melody(score, tune, 0, 0.45f, -0.1f, 0.4f, [&](double hz, double len) { return BrassNote(hz, len * 0.85, kRate); });
  Melody(score, tune, 0, 0.15f, 0.35f, 0.5f, [&](double hz, double) { return BellNote(hz * 2, 1.0, kRate); });
  struct Part {
    int at, len;
    Chord c;
  };
  // Start, length, then bass and tones. The parts join without gaps (0, 16, 24, 30, ending at 42)
  // and the last begins with the tune's long final C.
  const Part parts[] = {{0, 16, {36, {55, 60, 64}}}, {16, 8, {41, {57, 60, 65}}}, {24, 6, {43, {55, 59, 62}}},
                        {30, 12, {36, {55, 60, 64, 67}}}};
  for (const Part& p : parts) {
    for (int at = p.at; at < p.at + p.len; at += 4)
      for (size_t k = 0; k < p.c.tones.size(); ++k)
        score.Place(PluckNote(NoteHz(p.c.tones[k]), 0.9, kRate, uint64_t(at * 10 + k), 0.6), at + 0.15 * double(k),
                    0.16f, float(-0.4 + 0.3 * double(k)), 0.3f);
    for (int at = p.at; at < p.at + p.len; at += 4)
      score.Place(BassNote(NoteHz(p.c.bass), 3 * step, kRate, 0.4), at, 0.5f, 0.0f, 0.1f);
    for (size_t k = 0; k < p.c.tones.size(); ++k)
      score.Place(PadNote(NoteHz(p.c.tones[k]), p.len * step, kRate, uint64_t(p.at + k), 0.5), p.at, 0.07f,
                  float(0.4 - 0.3 * double(k)), 0.5f);
  }
  // The toms come every 8 steps at first, then at 28 and 30, pushing into the final chord, where
  // kick, hat and noise land together.
  for (int at : {0, 8, 16, 24, 28, 30}) score.Place(Tom(73, kRate, uint64_t(at)), at, 0.5f, 0.0f, 0.3f);
  for (int at : {0, 16, 30}) score.Place(Kick(kRate, 0.8), at, 0.6f, 0.0f, 0.0f);
  score.Place(HiHat(kRate, 2801, true), 30, 0.35f, -0.2f, 0.5f);
  score.Place(NoiseBurst(1.5, kRate, 2802, Biquad::HIGHPASS, 5000, 0.7, 0.002, 0.3), 30, 0.07f, 0.2f, 0.3f);
  Stereo mix = score.Mix(0.7, 0.35, 0.35f, 0.0);
  // The cut falls 0.75 s after the tune's written end, and the fade takes up the last half second.
  mix.Resize(Frames(6.0, kRate));
  FadeEdges(mix, kRate, 0.0, 0.5);
  Master(mix, 0.9);
  // Stored as 16-bit stereo WAV, unlike the two longer pieces, which are Vorbis. The rate written
  // here has to equal kRate, or the jingle would play at the wrong pitch.
  Emit(pack, 28, EncodeWav(mix, WavFormat{44100, 2, 16, false}));
}

}  // namespace

// Sections run at the same time in separate threads, so a composer should share nothing that
// changes except the pack; all scores and counters above are locals.
QUORVEL_GEN_SECTION("music: game theme", GameMusic);
QUORVEL_GEN_SECTION("music: title theme", TitleMusic);
QUORVEL_GEN_SECTION("music: finale jingle", Finale);
