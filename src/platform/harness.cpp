// Test and tool hooks: headless running, scripted keys, an injected close, the virtual
// clock and back-buffer read-back. The game itself never calls these.
#include "platform/harness.h"

#include <png.h>

#include <cstdio>

#include "platform/harness_state.h"
#include "platform/sprites.h"
#include "platform/text.h"
#include "platform/window.h"
#include "platform/platform.h"

namespace gfx {

HarnessState& Harness() {
  static HarnessState state;
  return state;
}

bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, bool alpha) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(size_t(width) * 4);
  bool ok = false;
  if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
      const uint32_t* src = pixels + size_t(y) * size_t(width);
      for (int x = 0; x < width; ++x) {
        uint32_t p = src[x];
        uint8_t* d = row.data() + size_t(x) * size_t(channels);
        d[0] = uint8_t(p);
        d[1] = uint8_t(p >> 8);
        d[2] = uint8_t(p >> 16);
        if (alpha) d[3] = uint8_t(p >> 24);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace gfx

namespace harness {

void Configure(const Options& options) {
  gfx::HarnessState& h = gfx::Harness();
  h.configured = true;
  h.options = options;
  PlatformSeedRandom(options.seed);
}

void Reset() {
  StopPlatform();
  gfx::Harness() = gfx::HarnessState{};
  gfx::ResetPassCount();
  gfx::ResetSpriteSettings();
}

void SetDrawPixels(bool on) { gfx::Harness().options.drawPixels = on; }

int64_t PassCount() { return gfx::PassCount(); }

void HoldKey(int scanCode, int64_t fromPass, int64_t toPass) {
  gfx::Harness().keyScript.push_back({scanCode, fromPass, toPass});
}

void ClearKeyScript() { gfx::Harness().keyScript.clear(); }

void CloseWindowAtPass(int64_t pass) { gfx::Harness().closeAtPass = pass; }

int64_t VirtualTimeMs() {
  const gfx::HarnessState& h = gfx::Harness();
  return h.sleptMs + h.virtualPresents * 1000 / 60;
}

const std::vector<int>& SleepLog() { return gfx::Harness().sleepLog; }

void OnPresent(std::function<void(int64_t pass)> callback) {
  gfx::Harness().onPresent = std::move(callback);
}

uint32_t BackBufferPixel(int x, int y) {
  const uint32_t* bb = gfx::BackBuffer();
  if (bb == nullptr || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  return bb[size_t(y) * SCREEN_WIDTH + size_t(x)] & 0xFFFFFFu;
}

std::vector<uint32_t> BackBufferPixels() {
  const uint32_t* bb = gfx::BackBuffer();
  if (bb == nullptr) return {};
  std::vector<uint32_t> px(bb, bb + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  for (uint32_t& p : px) p &= 0xFFFFFFu;
  return px;
}

bool SaveBackBufferPng(const std::string& path) {
  const uint32_t* bb = gfx::BackBuffer();
  if (bb == nullptr) return false;
  return gfx::WritePng(path, SCREEN_WIDTH, SCREEN_HEIGHT, bb, false);
}

bool SavePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return false;
  return gfx::WritePng(path, width, height, pixels.data(), true);
}

std::u16string WindowCaption() { return gfx::Caption(); }

}  // namespace harness
