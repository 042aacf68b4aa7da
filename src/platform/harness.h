// Hooks for tests and developer tools into the real platform. The game never calls these.
// Configure before StartPlatform; Reset puts everything back to the real machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harness {

struct Options {
  bool headless = true;      // SDL dummy drivers: no window is shown, no audio device
  bool virtualClock = true;  // SleepMs and PresentFrame advance a virtual clock, never wait
  uint64_t seed = 1;         // random generator seed
  bool drawPixels = true;    // false: clears and blits change no pixel (long headless runs);
                             // sizes, angles and collision tests work as ever
};

void Configure(const Options& options);
void Reset();
// Switches Options::drawPixels while running, e.g. for the one pass a test looks at.
void SetDrawPixels(bool on);

// Pass counting: a pass is counted by each PresentFrame.
int64_t PassCount();

// Scripted keyboard: a key reads held in every snapshot taken while
// fromPass <= PassCount() < toPass. Replaces the real keyboard once any key is scripted.
void HoldKey(int scanCode, int64_t fromPass, int64_t toPass);
void ClearKeyScript();

// The window close request, as if the user had asked at that pass.
void CloseWindowAtPass(int64_t pass);

// Virtual clock.
int64_t VirtualTimeMs();
const std::vector<int>& SleepLog();  // every SleepMs argument, in order

// Called after every PresentFrame with the pass just presented (screenshots, stop rules).
void OnPresent(std::function<void(int64_t pass)> callback);

// Back-buffer read-back: packed r + 256 g + 65536 b.
uint32_t BackBufferPixel(int x, int y);
std::vector<uint32_t> BackBufferPixels();  // every pixel, row by row; empty: no screen
bool SaveBackBufferPng(const std::string& path);
// Writes pixels packed r + 256 g + 65536 b + 16777216 alpha, row-major.
bool SavePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
// Encodes pixels packed as for SavePng as a PNG in memory, for pictures made up by tests,
// benchmarks and tools; empty when it fails. Rgb drops alpha, Gray keeps the red byte alone;
// Palette stores each distinct colour once, opaque, PaletteTrns with its alpha in a tRNS
// chunk (at most 256 colours).
enum class PngKind { Rgba, Rgb, Palette, PaletteTrns, Gray };
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels,
                               PngKind kind = PngKind::Rgba);

// The caption last set on window 0 (empty before the window opens).
std::u16string WindowCaption();

// Sprites in use, for tools and tests.
struct SpriteInfo {
  int number;
  int storedWidth, storedHeight;
  int displayWidth, displayHeight;
  int mode;
  bool hasAlpha;  // the picture has an alpha channel
  double angle;
};
std::vector<SpriteInfo> SpritesInUse();
// A sprite's final pixels at its stored size (packed as for SavePng); false when empty.
bool SpritePixels(int sprite, int* width, int* height, std::vector<uint32_t>* pixels);

// Pictures are decoded on first draw or collision test, or ahead for PrepareSprites, into a
// cache that keeps the prepared ones and at most this many bytes besides.
void SetDecodeCacheLimit(size_t bytes);  // 0: the default
size_t DecodeCacheBytes();
void SetEagerDecode(bool eager);  // decode at load and keep every picture decoded
// Decoding ahead on worker threads (on by default); off, every picture waits for its first use.
void SetDecodeAhead(bool ahead);
// Declares bytes that outlive every sprite and sound loaded from them: loads keep a
// pointer, no copy, and pictures from them may be decoded ahead.
void DeclareLastingBytes(const uint8_t* begin, size_t size);

// Where "\quorvel.dat" and other data files resolve (tests point it at a temp folder).
void SetDataDirectory(const std::string& dir);

// Pulls mixed output from the sound mixer (stereo S16 at MixRate()), for tests.
void MixAudio(int16_t* out, int frames);
int MixRate();
// Ogg Vorbis is decoded as it plays; true decodes it whole at load, as WAV is.
void SetWholeSoundDecode(bool whole);
// Bytes held by loaded sounds: decoded samples, copied and buffered stream data.
size_t SoundBytes();

}  // namespace harness
