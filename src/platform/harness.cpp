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

// Holds the one state object that the harness functions below set and read, and turns 32-bit
// pixels into PNG data. The state is a function-local static, built on the first call, so every
// caller shares it whatever the order of use. Configure fills in its options, the other setters
// change single fields, and Reset assigns a fresh value to the same object. Both file-saving hooks
// go through WritePng, which encodes the whole picture in memory before it opens the file, so a
// failed encode leaves an existing file untouched.
HarnessState& Harness() {
  static HarnessState state;
  return state;
}

namespace {

// libpng hands over its output in pieces; each is appended to the vector registered with
// png_set_write_fn, which must outlive the write.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Runs body with libpng's errors caught: false when one came. The work is done in body's own
// frame, so nothing of it lives across the jump.
bool Guarded(png_structp png, const std::function<void()>& body) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  body();
  return true;
}

// Returns an empty vector for failure, which can't be confused with success because a finished PNG
// always has bytes. A negative level keeps libpng's default compression.
std::vector<uint8_t> EncodePng(int width, int height, const uint32_t* pixels, harness::PngKind kind,
                               int level) {
  using harness::PngKind;
  if (width <= 0 || height <= 0 || pixels == nullptr) return {};
  const size_t count = size_t(width) * size_t(height);
  int type = PNG_COLOR_TYPE_RGBA, channels = 4;
  if (kind == PngKind::Rgb) type = PNG_COLOR_TYPE_RGB, channels = 3;
  if (kind == PngKind::Gray) type = PNG_COLOR_TYPE_GRAY, channels = 1;
  const bool paletted = kind == PngKind::Palette || kind == PngKind::PaletteTrns;
  // A plain palette is opaque: every colour is taken with full alpha.
  const uint32_t opaque = kind == PngKind::Palette ? 0xFF000000u : 0;
  std::vector<uint32_t> palette;
  if (paletted) {
    type = PNG_COLOR_TYPE_PALETTE, channels = 1;
    for (size_t i = 0; i < count; ++i) {
      // Forcing alpha before the comparison merges colours that differ only there: for Palette,
      // 0x80112233 and 0xFF112233 both become 0xFF112233 and share one entry, while PaletteTrns
      // keeps two.
      const uint32_t p = pixels[i] | opaque;
      bool known = false;
      for (uint32_t q : palette) known = known || q == p;
      if (!known) palette.push_back(p);
    }
    // Indices are written as single bytes, so entry 255 is the last that fits.
    if (palette.size() > 256) return {};
  }
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  for (uint32_t p : palette) {
    // Red is the lowest byte: 0x80332211 gives red 0x11, green 0x22, blue 0x33 and alpha 0x80. The
    // two lists stay in step, one alpha for each colour.
    colours.push_back({png_byte(p), png_byte(p >> 8), png_byte(p >> 16)});
    alphas.push_back(png_byte(p >> 24));
  }
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(size_t(width) * size_t(channels));
  const bool ok = png != nullptr && info != nullptr && Guarded(png, [&] {
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    if (level >= 0) png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (paletted) {
      png_set_PLTE(png, info, colours.data(), int(colours.size()));
      if (kind == PngKind::PaletteTrns) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint32_t* src = pixels + size_t(y) * size_t(width);
      for (int x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        png_byte* d = row.data() + size_t(x) * size_t(channels);
        if (paletted) {
          // The same OR as when the palette was built, or a translucent pixel of a Palette picture
          // would match no entry.
          for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == (p | opaque)) d[0] = png_byte(i);
        } else if (kind == PngKind::Gray) {
          d[0] = png_byte(p);
        } else {
          d[0] = png_byte(p), d[1] = png_byte(p >> 8), d[2] = png_byte(p >> 16);
          if (channels == 4) d[3] = png_byte(p >> 24);
        }
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  });
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // After an error out may hold the start of a PNG, so it is dropped.
  if (!ok) return {};
  return out;
}

}  // namespace

// Screenshots are large and written often: a quick compression.
bool WritePng(const std::string& path, int width, int height, const uint32_t* pixels, bool alpha) {
  const std::vector<uint8_t> bytes =
      EncodePng(width, height, pixels, alpha ? harness::PngKind::Rgba : harness::PngKind::Rgb, 3);
  if (bytes.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at close, so a full disk can first show here.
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
  // The platform stops while the old state is still in place; only then are options, scripted
  // keys, callback and clock replaced.
  StopPlatform();
  gfx::Harness() = gfx::HarnessState{};
  gfx::ResetPassCount();
  gfx::ResetSpriteSettings();
}

void SetDrawPixels(bool on) { gfx::Harness().options.drawPixels = on; }

int64_t PassCount() { return gfx::PassCount(); }

void HoldKey(int scanCode, int64_t fromPass, int64_t toPass) {
  // Ranges add up, and toPass is exclusive: 2 to 4 holds the key for passes 2 and 3.
  gfx::Harness().keyScript.push_back({scanCode, fromPass, toPass});
}

void ClearKeyScript() { gfx::Harness().keyScript.clear(); }

void CloseWindowAtPass(int64_t pass) { gfx::Harness().closeAtPass = pass; }

int64_t VirtualTimeMs() {
  const gfx::HarnessState& h = gfx::Harness();
  // Multiplying the whole count before dividing keeps rounding from piling up: 3 presents give 50
  // ms, where 3 times a truncated 16 would give 48.
  return h.sleptMs + h.virtualPresents * 1000 / 60;
}

// The reference is to the live log, so copy it to keep entries beyond a Reset.
const std::vector<int>& SleepLog() { return gfx::Harness().sleepLog; }

void OnPresent(std::function<void(int64_t pass)> callback) {
  gfx::Harness().onPresent = std::move(callback);
}

uint32_t BackBufferPixel(int x, int y) {
  const uint32_t* bb = gfx::BackBuffer();
  // Outside the screen, or without one, the result is 0, the same as a black pixel.
  if (bb == nullptr || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  return bb[size_t(y) * SCREEN_WIDTH + size_t(x)] & 0xFFFFFFu;
}

std::vector<uint32_t> BackBufferPixels() {
  const uint32_t* bb = gfx::BackBuffer();
  if (bb == nullptr) return {};
  std::vector<uint32_t> px(bb, bb + size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
  // Clears the top byte as BackBufferPixel does, so values from both can be compared directly.
  for (uint32_t& p : px) p &= 0xFFFFFFu;
  return px;
}

bool SaveBackBufferPng(const std::string& path) {
  const uint32_t* bb = gfx::BackBuffer();
  if (bb == nullptr) return false;
  return gfx::WritePng(path, SCREEN_WIDTH, SCREEN_HEIGHT, bb, false);
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& pixels, PngKind kind) {
  // The inner encoder gets a bare pointer and can't check its length. The signs are tested first
  // because a negative size would turn huge as size_t; surplus pixels are ignored.
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return {};
  return gfx::EncodePng(width, height, pixels.data(), kind, -1);
}

bool SavePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return false;
  return gfx::WritePng(path, width, height, pixels.data(), true);
}

std::u16string WindowCaption() { return gfx::Caption(); }

}  // namespace harness
