// Placeholder until the real sound, file and text services land.
#include <cmath>

#include "platform/platform.h"

// Answers sound and file calls with 0 or nothing, and hands back empty text for number formatting,
// slicing and padding. Powers, rounding, colour packing, text length, character codes and
// comparison do real work. Nothing is remembered between calls.
int LoadSoundFromMemory(int, const uint8_t*, size_t) { return 0; }
void StartSound(int, int) {}
void HaltSound(int) {}
void SuspendSound(int) {}
void SetSoundVolume(int, int) {}
int SoundLoaded(int) { return 0; }
int CreateTextFile(int, const Text&) { return 0; }
int OpenTextFile(int, const Text&) { return 0; }
Text ReadTextLine(int) { return {}; }
void WriteTextLine(int, const Text&) {}
void CloseTextFile(int) {}
// Each draw is the lower bound, so (5, 9) gives 5 every time.
int32_t RandomBetween(int32_t min, int32_t) { return min; }
void ShuffleArray(uint8_t*, int, int) {}
double RaisePower(double b, double e) { return std::pow(b, e); }
// The cast drops the fraction (-2.7 gives -2); NaN and infinity must not reach it, as converting
// them is undefined.
int32_t TruncateToInt(double v) { return std::isfinite(v) ? int32_t(v) : 0; }
int32_t RoundToInt(double v) { return int32_t(std::nearbyint(v)); }
int32_t MakeRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
Text FormatInt(int64_t) { return {}; }
int64_t ParseInt(const Text&) { return 0; }
Text MidText(const Text&, int, int) { return {}; }
Text LeftText(const Text&, int) { return {}; }
Text RightText(const Text&, int) { return {}; }
int TextLength(const Text& t) { return int(t.size()); }
Text SpacesText(int) { return {}; }
Text CharText(int c) { return Text(1, char16_t(c)); }
int FirstCharCode(const Text& t) { return t.empty() ? 0 : t[0]; }
bool TextEquals(const Text& a, const Text& b) { return a == b; }
