// Picture costs: decoding a room background, one pass of typical drawing with its present,
// and making all sprites at a title entry. Uses the embedded pictures where the pack has
// them, else made-up pictures of the same sizes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "core/assets.h"
#include "core/catalogue.h"
#include "platform/harness.h"
#include "platform/platform.h"

namespace {

// A made-up picture, different for every seed.
std::vector<uint8_t> EncodePng(int w, int h, bool alpha, uint32_t seed) {
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  uint32_t s = seed * 2654435761u + 7;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      // Painted-looking: gradients, bands, a little grain; a transparent margin.
      const int band = ((x / 37) + (y / 23) + int(seed)) % 5;
      const uint32_t r = uint8_t(40 + (x * 150) / w + band * 8 + (s >> 29));
      const uint32_t g = uint8_t(60 + (y * 120) / h + band * 5);
      const uint32_t b = uint8_t(90 + ((x + y) * 80) / (w + h) + (s >> 30));
      const uint32_t a = (x < w / 10 || x > w - w / 10) ? 0 : 255;
      px[size_t(y) * size_t(w) + size_t(x)] = r | g << 8 | b << 16 | a << 24;
    }
  }
  return harness::EncodePng(w, h, px, alpha ? harness::PngKind::Rgba : harness::PngKind::Rgb);
}

// Pictures by sprite number: the pack's, or made-up ones of the catalogue's size (shared
// per size and kind, which only the title entry uses: it reads headers alone).
struct Pictures {
  std::map<std::tuple<int, int, bool>, std::vector<uint8_t>> madeUp;
  std::map<int, std::vector<uint8_t>> distinct;
  bool fromPack = false;

  AssetBlob Shared(const SpriteSpec& s) {
    AssetBlob b = EmbeddedPicture(s.pictureOf != 0 ? s.pictureOf : s.number);
    if (b.size > 0) {
      fromPack = true;
      return b;
    }
    auto& bytes = madeUp[{s.width, s.height, s.rgb}];
    if (bytes.empty()) {
      bytes = EncodePng(s.width, s.height, !s.rgb, uint32_t(s.number));
      harness::DeclareLastingBytes(bytes.data(), bytes.size());
    }
    return {bytes.data(), bytes.size()};
  }

  // A picture of its own for number n of the given size.
  AssetBlob Own(int n, int w, int h, bool alpha) {
    AssetBlob b = EmbeddedPicture(n);
    if (b.size > 0) return b;
    auto& bytes = distinct[n];
    if (bytes.empty()) {
      bytes = EncodePng(w, h, alpha, uint32_t(n));
      harness::DeclareLastingBytes(bytes.data(), bytes.size());
    }
    return {bytes.data(), bytes.size()};
  }
};

Pictures& Pics() {
  static Pictures p;
  return p;
}

// A harness reset forgets which bytes outlive the sprites: tell it again.
void DeclarePictures() {
  for (auto& [key, bytes] : Pics().madeUp) harness::DeclareLastingBytes(bytes.data(), bytes.size());
  for (auto& [n, bytes] : Pics().distinct) harness::DeclareLastingBytes(bytes.data(), bytes.size());
}

void StartHeadless() {
  harness::Reset();
  harness::Configure({});
  StartPlatform(PLATFORM_BASE);
  StartPlatform(PLATFORM_MEDIA);
  OpenGameWindow(0, 0, 0, 1024, 768, u" bench", WINDOW_STANDARD_CENTRED);
  OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
  DeclarePictures();
}

void Load(int n, AssetBlob b, int mode) { LoadSpriteFromMemory(n, b.data, b.size, mode); }

void BM_DecodeBackground(benchmark::State& state) {
  StartHeadless();
  Load(1001, Pics().Own(1001, 1024, 608, true), 0);
  Load(1002, Pics().Own(1002, 1024, 608, true), 0);
  // The cache holds one of the two at a time, so every draw below decodes afresh; the
  // draw itself touches a single pixel.
  harness::SetDecodeCacheLimit(1024 * 608 * 4 + 1);
  int n = 1001;
  for (auto _ : state) {
    BlitSpriteAlpha(n, 1023, 767, 255);
    n = n == 1001 ? 1002 : 1001;
  }
  state.SetLabel(EmbeddedPicture(1001).size > 0 ? "embedded picture" : "made-up picture");
  harness::Reset();
}
BENCHMARK(BM_DecodeBackground)->Unit(benchmark::kMillisecond);

void BM_TypicalPass(benchmark::State& state) {
  StartHeadless();
  Load(1001, Pics().Own(1001, 1024, 608, true), 0);  // day picture
  Load(1002, Pics().Own(1002, 1024, 608, true), 0);  // night picture
  Load(590, Pics().Own(590, 1024, 160, true), 0);    // panel
  for (int i = 0; i < 20; ++i) {
    Load(1 + i, Pics().Own(1 + i, 335, 456, true), SPRITE_PIXEL_MASK);  // figures
    ScaleSprite(1 + i, 170, 240);
    Load(751 + i, Pics().Own(751 + i, 116, 71, true), SPRITE_ALPHA);  // creatures, turned
    ScaleSprite(751 + i, 60, 35);
    SetSpriteAngle(751 + i, 17.0 * i, ANGLE_SET);
    Load(860 + i, Pics().Own(860 + i, 120, 24, true), 0);  // labels, tinted
  }
  auto pass = [] {
    ClearBackBuffer(0xFFFFFF);
    BlitSpriteAlpha(1001, 0, 0, 140);
    BlitSpriteAlpha(1002, 0, 0, 115);
    for (int i = 0; i < 20; ++i) {
      BlitSpriteAlpha(1 + i, 40 * i, 300, 255);
      BlitSpriteAlpha(751 + i, 50 * i, 100 + 10 * i, 200);
      SetSpriteAngle(751 + i, 3.0, ANGLE_ADD);
      BlitSpriteTinted(860 + i, 45 * i, 40 + 12 * i, 255, MakeRgb(200, 200, 40));
    }
    BlitSprite(590, 0, 608);
    PresentFrame();
  };
  pass();  // decode outside the measurement
  for (auto _ : state) pass();
  harness::Reset();
}
BENCHMARK(BM_TypicalPass)->Unit(benchmark::kMillisecond);

// Until the catalogue is filled in: its counts with typical sizes (917 loads, 52 copies,
// 12 painted sprites).
std::vector<SpriteSpec> StandInCatalogue() {
  std::vector<SpriteSpec> list;
  const auto add = [&](int n, int w, int h, int mode, int copyOf, bool painted, int shownW,
                       int shownH) {
    SpriteSpec s{};
    s.number = n;
    s.name = "";
    s.width = w;
    s.height = h;
    s.rgb = painted;
    s.mode = mode;
    s.copyOf = copyOf;
    s.painted = painted;
    s.shownWidth = shownW;
    s.shownHeight = shownH;
    list.push_back(s);
  };
  for (int n = 1; n <= 468; ++n) {
    if (n < 233 || n > 242) add(n, 335, 456, SPRITE_PIXEL_MASK, 0, false, 170, 240);
  }
  for (int n = 500; n < 744; ++n) add(n, 96, 96, SPRITE_ALPHA, 0, false, 0, 0);
  for (int n = 1001; n <= 1215; ++n) add(n, 1024, 608, 0, 0, false, 0, 0);
  for (int n = 2000; n <= 2011; ++n) add(n, 6, 11, 0, 0, true, 0, 0);
  for (int n = 4000; n <= 4020; ++n) add(n, 0, 0, -1, n - 3500, false, 0, 0);
  for (int n = 6001; n <= 6031; ++n) add(n, 0, 0, -1, n - 6000, false, 124, 169);
  return list;
}

void BM_TitleEntry(benchmark::State& state) {
  StartHeadless();
  const std::vector<SpriteSpec> standIn = StandInCatalogue();
  const bool real = !SpriteCatalogue().empty();
  const std::span<const SpriteSpec> catalogue =
      real ? SpriteCatalogue() : std::span<const SpriteSpec>(standIn);
  for (const SpriteSpec& s : catalogue) {
    if (s.copyOf == 0 && !s.painted) Pics().Shared(s);  // made up before the measurement
  }
  int made = 0;
  for (auto _ : state) {
    OpenScreenInWindow(GetNativeWindowHandle(0), 0, 0, 1024, 768, 1, 0, 0);
    made = 0;
    for (const SpriteSpec& s : catalogue) {
      if (s.painted) {
        CreateBlankSprite(s.number, s.width > 0 ? s.width : 6, s.height > 0 ? s.height : 11);
        BeginSpritePainting(s.number);
        for (int y = 0; y < 11; y += 2) PaintPixel(y % 6, y);
        EndSpritePainting();
      } else if (s.copyOf != 0) {
        if (s.mode < 0) {
          CloneSprite(s.copyOf, s.number);
        } else {
          CloneSprite(s.copyOf, s.number, s.mode);
        }
      } else {
        Load(s.number, Pics().Shared(s), s.mode);
      }
      if (s.shownWidth > 0) ScaleSprite(s.number, s.shownWidth, s.shownHeight);
      made += MeasureSpriteWidth(s.number) > 0;
    }
  }
  state.counters["sprites"] = made;
  state.SetLabel(std::string(real ? "catalogue, " : "stand-in list, ") +
                 (Pics().fromPack ? "embedded pictures" : "made-up pictures"));
  harness::Reset();
}
BENCHMARK(BM_TitleEntry)->Unit(benchmark::kMillisecond);

}  // namespace
