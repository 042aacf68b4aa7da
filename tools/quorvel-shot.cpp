// quorvel-shot: runs the game headless with a key script and writes pictures of chosen
// passes, a list of every sprite in use and contact sheets of all pictures.
//
//   quorvel-shot [--seed S] [--hold CODE:FROM:TO]... [--close-at N] [--shot N:FILE]...
//                [--dump-sprites FILE] [--contact-sheet FILE] [--data-dir DIR]
//                [--real-clock] [--stats]
//
// Keys are scan codes as the game reads them (Enter 28, Space 57, Left 203, Right 205, ...),
// held in every snapshot of passes FROM <= pass < TO. Without --close-at the window is
// closed right after the last pass asked for.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/harness.h"
#include "shell/main.h"

namespace {

// Filled by Parse and read only by main. An empty string or a negative closeAt stands for an
// option that was not given, so main tests for those values instead of keeping separate flags.
struct Args {
  uint64_t seed = 1;
  // Key code, FROM, TO in that order; TO is the first pass in which the key is no longer held.
  std::vector<std::tuple<int, int64_t, int64_t>> holds;
  int64_t closeAt = -1;
  // Grouped by pass, so the present callback finds its files with one lookup and one pass can be
  // saved under several names.
  std::map<int64_t, std::vector<std::string>> shots;
  std::string dumpSprites;
  std::string contactSheet;
  std::string dataDir;
  bool realClock = false;
  bool stats = false;
};

// Code 0 sends the text to stdout for --help, any other code to stderr. The default of 2 keeps bad
// arguments apart from the 1 that main returns when an output could not be written. Callers rely
// on it not returning: Number and Parse carry straight on after the call.
[[noreturn]] void Usage(const char* why, int code = 2) {
  std::fprintf(code == 0 ? stdout : stderr,
               "quorvel-shot: %s\n"
               "usage: quorvel-shot [--seed S] [--hold CODE:FROM:TO]... [--close-at N]\n"
               "                    [--shot N:FILE]... [--dump-sprites FILE]\n"
               "                    [--contact-sheet FILE] [--data-dir DIR] [--real-clock]\n"
               "                    [--stats]\n",
               why);
  std::exit(code);
}

// Accepts a decimal number only if it fills the whole string: "12x" stops at the x and ends in
// Usage. The empty string needs its own test, because strtoll then leaves end on the terminator,
// just as after a good number.
int64_t Number(const std::string& s, const char* what) {
  char* end = nullptr;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0') Usage(what);
  return v;
}

Args Parse(int argc, char** argv) {
  Args a;
  if (argc == 1) Usage("nothing to do: name passes to shoot, sprites to dump or a contact sheet");
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    // Captures i by reference, so taking a value also moves the option loop past it.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + opt).c_str());
      return argv[++i];
    };
    if (opt == "--help" || opt == "-h") {
      Usage("runs the game headless with a key script and writes what it shows", 0);
    } else if (opt == "--seed") {
      a.seed = uint64_t(Number(value(), "bad --seed"));
    } else if (opt == "--hold") {
      const std::string v = value();
      // For "57:10:20" p1 is 2 and p2 is 5, which cuts out "57", "10" and "20". A third colon
      // stays in the TO part and is refused by Number.
      const size_t p1 = v.find(':'), p2 = v.find(':', p1 == std::string::npos ? 0 : p1 + 1);
      if (p1 == std::string::npos || p2 == std::string::npos) Usage("--hold wants CODE:FROM:TO");
      a.holds.emplace_back(int(Number(v.substr(0, p1), "bad key code")),
                           Number(v.substr(p1 + 1, p2 - p1 - 1), "bad FROM pass"),
                           Number(v.substr(p2 + 1), "bad TO pass"));
    } else if (opt == "--close-at") {
      a.closeAt = Number(value(), "bad --close-at");
    } else if (opt == "--shot") {
      const std::string v = value();
      // Only the first colon splits, so the file name may contain more of them.
      const size_t p = v.find(':');
      if (p == std::string::npos || p + 1 >= v.size()) Usage("--shot wants N:FILE");
      a.shots[Number(v.substr(0, p), "bad shot pass")].push_back(v.substr(p + 1));
    } else if (opt == "--dump-sprites") {
      a.dumpSprites = value();
    } else if (opt == "--contact-sheet") {
      a.contactSheet = value();
    } else if (opt == "--data-dir") {
      a.dataDir = value();
    } else if (opt == "--real-clock") {
      a.realClock = true;
    } else if (opt == "--stats") {
      a.stats = true;
    } else {
      Usage(("unknown option " + opt).c_str());
    }
  }
  return a;
}

// ---- contact sheets -----------------------------------------------------------

// 3 x 5 glyphs, rows top to bottom, bit 4 leftmost.
const std::map<char, std::array<uint8_t, 5>> kGlyphs = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 3, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'x', {0, 5, 2, 5, 0}}, {'m', {0, 7, 7, 5, 5}},
    {'a', {0, 6, 1, 7, 7}}, {'>', {4, 2, 1, 2, 4}},
};

// Pixels are stored row by row with alpha in the top byte. px must be sized to w * h before
// anything is drawn, since Put checks coordinates against w and h only.
struct Image {
  int w, h;
  std::vector<uint32_t> px;
  void Text(int x, int y, const std::string& s, uint32_t colour, int scale = 2) {
    for (char c : s) {
      auto it = kGlyphs.find(c);
      if (it != kGlyphs.end()) {
        for (int gy = 0; gy < 5; ++gy) {
          for (int gx = 0; gx < 3; ++gx) {
            // Value 4 is the left column, 2 the middle and 1 the right; a row of 6 therefore
            // lights the left two.
            if (!(it->second[size_t(gy)] & (4 >> gx))) continue;
            for (int sy = 0; sy < scale; ++sy) {
              for (int sx = 0; sx < scale; ++sx) Put(x + gx * scale + sx, y + gy * scale + sy, colour);
            }
          }
        }
      }
      // Three glyph columns plus one blank. Characters without a glyph draw nothing but still take
      // up this width.
      x += 4 * scale;
    }
  }
  void Put(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
  }
};

// A cell holds the thumbnail box with a margin of 4 on the left, right and top; the 34 rows below
// the box take two lines of text.
constexpr int kCellW = 136, kCellH = 150, kThumbW = 128, kThumbH = 112;
constexpr int kColumns = 15, kRows = 10;

// Both "sheet.png" and "sheet" give "sheet-1.png" for page 1.
std::string PageName(const std::string& base, int page) {
  std::string stem = base;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
  return stem + "-" + std::to_string(page) + ".png";
}

// Goes on to the next page after a failed write and reports the failure at the end. With no
// sprites in use it writes no file and returns true.
bool WriteContactSheets(const std::string& base) {
  const std::vector<harness::SpriteInfo> all = harness::SpritesInUse();
  const int perPage = kColumns * kRows;
  bool ok = true;
  for (size_t first = 0, page = 1; first < all.size(); first += size_t(perPage), ++page) {
    Image img{kColumns * kCellW, kRows * kCellH, {}};
    img.px.assign(size_t(img.w) * size_t(img.h), 0xFF303030u);
    for (size_t k = first; k < std::min(all.size(), first + size_t(perPage)); ++k) {
      const harness::SpriteInfo& s = all[k];
      // Slot 17 of a page lands in column 2, row 1, so its cell starts at 272, 150.
      const int cx = int((k - first) % kColumns) * kCellW, cy = int((k - first) / kColumns) * kCellH;
      int w = 0, h = 0;
      std::vector<uint32_t> px;
      // A sprite without pixels leaves its cell empty; the ones after it keep their places.
      if (!harness::SpritePixels(s.number, &w, &h, &px)) continue;
      // Fit the stored picture into the thumbnail box, over a checkerboard that shows
      // what is transparent.
      // Small pictures grow by whole steps (up to eight times) so letters stay readable.
      double f = std::min(double(kThumbW) / w, double(kThumbH) / h);
      // A 20 x 30 picture could grow 3.73 times and is drawn at 3, as 60 x 90. A 256 x 100 one
      // shrinks by exactly 0.5 to 128 x 50.
      f = f >= 1.0 ? std::min(8.0, std::floor(f)) : f;
      // Very long, thin pictures would otherwise round down to no rows or columns at all.
      const int tw = std::max(1, int(w * f)), th = std::max(1, int(h * f));
      const int ox = cx + 4 + (kThumbW - tw) / 2, oy = cy + 4 + (kThumbH - th) / 2;
      for (int y = 0; y < th; ++y) {
        for (int x = 0; x < tw; ++x) {
          // Nearest-pixel sampling; as y < th and x < tw, the result stays below h and w.
          const uint32_t p = px[size_t(y * h / th) * size_t(w) + size_t(x * w / tw)];
          const uint32_t bg = ((x / 8 + y / 8) % 2) ? 0xA0u : 0xC8u;
          const uint32_t a = p >> 24;
          uint32_t out = 0xFF000000u;
          for (int ch = 0; ch < 3; ++ch) {
            const uint32_t c = (p >> (8 * ch)) & 255;
            // Adding 127 rounds to the nearest value: colour 255 at alpha 128 over 0xA0 gives
            // 53087 / 255 = 208. Alpha 255 returns the colour unchanged, alpha 0 the background.
            out |= ((c * a + bg * (255 - a) + 127) / 255) << (8 * ch);
          }
          img.Put(ox + x, oy + y, out);
        }
      }
      const uint32_t label = 0xFFFFFFFFu, dim = 0xFF90D0FFu;
      img.Text(cx + 4, cy + kThumbH + 8, std::to_string(s.number), label);
      std::string line = std::to_string(s.storedWidth) + "x" + std::to_string(s.storedHeight) +
                         "m" + std::to_string(s.mode) + (s.hasAlpha ? "a" : "");
      // When the game shows the sprite at another size, both sizes replace the mode and alpha
      // marks.
      if (s.displayWidth != s.storedWidth || s.displayHeight != s.storedHeight) {
        line = std::to_string(s.storedWidth) + "x" + std::to_string(s.storedHeight) + ">" +
               std::to_string(s.displayWidth) + "x" + std::to_string(s.displayHeight);
      }
      // At scale 2 a character is 8 pixels wide, so 16 of them, as in "1024x512>512x256", just
      // fill the 128 of the box. Longer lines drop to scale 1.
      img.Text(cx + 4, cy + kThumbH + 22, line, dim, line.size() > 16 ? 1 : 2);
    }
    const std::string name = PageName(base, int(page));
    if (!harness::SavePng(name, img.w, img.h, img.px)) {
      std::fprintf(stderr, "quorvel-shot: cannot write %s\n", name.c_str());
      ok = false;
    }
  }
  return ok;
}

bool WriteSpriteList(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return false;
  std::fprintf(f, "number,stored_width,stored_height,display_width,display_height,mode,has_alpha\n");
  for (const harness::SpriteInfo& s : harness::SpritesInUse()) {
    std::fprintf(f, "%d,%d,%d,%d,%d,%d,%d\n", s.number, s.storedWidth, s.storedHeight,
                 s.displayWidth, s.displayHeight, s.mode, s.hasAlpha ? 1 : 0);
  }
  // Buffered text may reach the disk only here, so a full disk can first show up as a failing
  // fclose.
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Args args = Parse(argc, argv);
  // Starts at 1 because the sprite list and contact sheets are written during pass 1, even when no
  // shot or hold is asked for.
  int64_t last = 1;
  for (const auto& [pass, files] : args.shots) last = std::max(last, pass);
  for (const auto& h : args.holds) last = std::max(last, std::get<1>(h));

  std::string dataDir = args.dataDir;
  if (dataDir.empty()) {
    // Never touch the player's own score file.
    char tmpl[] = "/tmp/quorvel-shot-XXXXXX";
    // mkdtemp writes the final name over the X's, hence the writable array instead of a string
    // literal.
    if (mkdtemp(tmpl) == nullptr) {
      std::perror("quorvel-shot: mkdtemp");
      return 2;
    }
    dataDir = tmpl;
  }

  harness::Reset();
  harness::Options options;
  options.headless = true;
  options.virtualClock = !args.realClock;
  options.seed = args.seed;
  harness::Configure(options);
  harness::SetDataDirectory(dataDir);
  for (const auto& [code, from, to] : args.holds) harness::HoldKey(code, from, to);
  // With a shot at pass 40 and a hold up to 60, the window closes at pass 61. An explicit
  // --close-at wins, including 0.
  harness::CloseWindowAtPass(args.closeAt >= 0 ? args.closeAt : last + 1);

  bool ok = true;
  const auto start = std::chrono::steady_clock::now();
  // The callback holds references to args, ok and start, which outlive the Main() call below.
  harness::OnPresent([&](int64_t pass) {
    if (pass == 1) {
      if (args.stats) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::fprintf(stderr, "quorvel-shot: first present after %.1f ms, %zu sprites in use\n",
                     ms, harness::SpritesInUse().size());
      }
      if (!args.dumpSprites.empty() && !WriteSpriteList(args.dumpSprites)) {
        std::fprintf(stderr, "quorvel-shot: cannot write %s\n", args.dumpSprites.c_str());
        ok = false;
      }
      // The call stands left of && so that the sheets are still written after the sprite list has
      // failed.
      if (!args.contactSheet.empty()) ok = WriteContactSheets(args.contactSheet) && ok;
    }
    auto it = args.shots.find(pass);
    if (it == args.shots.end()) return;
    for (const std::string& file : it->second) {
      if (!harness::SaveBackBufferPng(file)) {
        std::fprintf(stderr, "quorvel-shot: cannot write %s\n", file.c_str());
        ok = false;
      }
    }
  });

  Main();

  if (args.stats) {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    // Linux reports ru_maxrss in kilobytes, so one division gives megabytes. The pass count is
    // read before the Reset below.
    std::fprintf(stderr, "quorvel-shot: %lld passes, peak memory %.1f MB\n",
                 static_cast<long long>(harness::PassCount()), double(use.ru_maxrss) / 1024.0);
  }
  harness::Reset();
  return ok ? 0 : 1;
}
