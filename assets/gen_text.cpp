// Lettering: the pop-up and panel labels, the capitals of the best-ten table, the title
// screen's lines and the short prompts. All are drawn tinted, so they are white on black.
#include <array>
#include <string>

#include "gen_ui_draw.h"

namespace {

using uiart::Emit;
using uiart::StoredSize;
using uiart::TextLabel;
using uiart::TextStyle;

struct Label {
  int number;
  int w, h;
  const char* text;
};

// Bold lower case, left-aligned, widened to sit well in its stored box.
void Labels(gen::Pack& pack) {
  static constexpr Label kLabels[] = {
      {860, 105, 16, "enemy"},       {861, 105, 18, "points"},     {862, 117, 16, "search"},
      {863, 69, 16, "time"},         {868, 97, 14, "score"},       {873, 117, 16, "energy"},
      {876, 121, 16, "floppy"},      {880, 142, 16, "shuriken"},   {886, 213, 18, "need floppy"},
      {889, 197, 18, "need points"}, {890, 125, 18, "nothing"},    {903, 97, 16, "enter"},
      {910, 238, 18, "special bonus"}, {913, 152, 18, "need key"}, {921, 69, 16, "item"},
      {923, 59, 18, "key"},          {932, 105, 16, "shield"},     {991, 145, 16, "activate"},
      {994, 417, 16, "need activated terminal"}, {998, 125, 16, "plasma"},
      {999, 218, 18, "need plasma"},
  };
  TextStyle st;
  st.bold = true;
  st.maxStretch = 1.15;
  st.maxTrackEm = 0.12;
  for (const Label& l : kLabels) {
    // The panel's own labels are drawn untinted, so they carry a colour of their own.
    uiart::Size s = StoredSize(l.number, l.w, l.h);
    bool panel = l.number >= 860 && l.number <= 863;
    if (!panel) {
      Emit(pack, l.number, TextLabel(s.w, s.h, l.text, st));
      continue;
    }
    gen::Canvas c(s.w, s.h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, s.h);
    cairo_pattern_add_color_stop_rgb(p, 0.0, 0.98, 0.90, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1.0, 0.86, 0.62, 0.18);
    cairo_set_source(cr, p);
    uiart::FitText(cr, l.text, 0, 0, s.w, s.h, st);
    cairo_pattern_destroy(p);
    Emit(pack, l.number, c.PngKeyed());
  }
}
QUORVEL_GEN_SECTION("labels", Labels);

// Blocky capitals in the style of the painted digits: 1 px strokes on a 7 by 10 cell.
constexpr std::array<const char*, 26 * 10> kCapitals = {
    // A
    ".#####.", "#.....#", "#.....#", "#.....#", "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#",
    // B
    "######.", "#.....#", "#.....#", "#.....#", "######.", "#.....#", "#.....#", "#.....#", "#.....#", "######.",
    // C
    "#######", "#......", "#......", "#......", "#......", "#......", "#......", "#......", "#......", "#######",
    // D: bevelled on the right, so it never reads as O
    "#####..", "#....#.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#....#.", "#####..",
    // E
    "#######", "#......", "#......", "#......", "######.", "#......", "#......", "#......", "#......", "#######",
    // F
    "#######", "#......", "#......", "#......", "######.", "#......", "#......", "#......", "#......", "#......",
    // G
    "#######", "#......", "#......", "#......", "#......", "#...###", "#.....#", "#.....#", "#.....#", "#######",
    // H
    "#.....#", "#.....#", "#.....#", "#.....#", "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#",
    // I
    "#######", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "#######",
    // J
    "..#####", "......#", "......#", "......#", "......#", "......#", "......#", "#.....#", "#.....#", "#######",
    // K
    "#....#.", "#...#..", "#..#...", "#.#....", "##.....", "#.#....", "#..#...", "#...#..", "#....#.", "#.....#",
    // L
    "#......", "#......", "#......", "#......", "#......", "#......", "#......", "#......", "#......", "#######",
    // M
    "#.....#", "##...##", "#.#.#.#", "#..#..#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#",
    // N
    "#.....#", "##....#", "##....#", "#.#...#", "#..#..#", "#..#..#", "#...#.#", "#....##", "#....##", "#.....#",
    // O: round on all four corners
    ".#####.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".#####.",
    // P
    "######.", "#.....#", "#.....#", "#.....#", "######.", "#......", "#......", "#......", "#......", "#......",
    // Q
    ".#####.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#..#..#", "#...#.#", ".#####.", ".....##",
    // R
    "######.", "#.....#", "#.....#", "#.....#", "######.", "#..#...", "#...#..", "#....#.", "#.....#", "#.....#",
    // S
    "#######", "#......", "#......", "#......", "#######", "......#", "......#", "......#", "......#", "#######",
    // T
    "#######", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...",
    // U
    "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######",
    // V
    "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".#...#.", ".#...#.", "..#.#..", "..#.#..", "...#...",
    // W
    "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#..#..#", "#.#.#.#", "##...##", "#.....#",
    // X
    "#.....#", "#.....#", ".#...#.", "..#.#..", "...#...", "...#...", "..#.#..", ".#...#.", "#.....#", "#.....#",
    // Y
    "#.....#", "#.....#", ".#...#.", "..#.#..", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...",
    // Z
    "#######", "......#", ".....#.", "....#..", "...#...", "...#...", "..#....", ".#.....", "#......", "#######",
};

void Letters(gen::Pack& pack) {
  for (int k = 0; k < 26; ++k) {
    uiart::Size s = StoredSize(3000 + k, 7, 10);
    std::vector<uint8_t> px(size_t(s.w) * s.h * 4, 0);
    for (int y = 0; y < 10 && y < s.h; ++y)
      for (int x = 0; x < 7 && x < s.w; ++x)
        if (kCapitals[size_t(k) * 10 + y][x] == '#') {
          uint8_t* p = &px[(size_t(y) * s.w + x) * 4];
          p[0] = p[1] = p[2] = p[3] = 255;
        }
    Emit(pack, 3000 + k, gen::EncodePng(px.data(), s.w, s.h, true));
  }
  // The underline of the initials entry: plain white, no alpha channel.
  uiart::Size u = StoredSize(3026, 9, 2);
  std::vector<uint8_t> px(size_t(u.w) * u.h * 4, 255);
  Emit(pack, 3026, gen::EncodePng(px.data(), u.w, u.h, false));
}
QUORVEL_GEN_SECTION("letters", Letters);

// The title screen's lines, one shown at a time, centred on the screen by their width.
constexpr const char* kTitleLines[41] = {
    "quorvel - the house of the vases",
    "a game by the lantern yard workshop",
    "written in c++ and drawn by our own picture generator",
    "design and code: ilse marrow",
    "world and rooms: teodor fenn",
    "pictures: amaya corlett",
    "music and sound: bram oduya",
    "level design: petra saldanha",
    "testing: nils ambrose and kiri velt",
    "greetings to the night owls of the lantern yard",
    "greetings to everyone at the tuesday code club",
    "greetings to the quiet crowd of the reading room",
    "thanks to our families for their patience",
    "thanks to everyone who played the early builds",
    "thanks to the makers of free fonts and tools",
    "every picture and sound here was made by a program",
    "drawn line by line at build time, not by hand",
    "made over many late evenings and many pots of tea",
    "hello to jonna, rafe and little odile",
    "hello to the regulars of the harbour hackspace",
    "special thanks to marta quill for the map sketches",
    "thanks to dorian hale for listening to every tune",
    "greetings to all who climb the stairs of the old house",
    "title music: bram oduya",
    "extra pictures: sol ferreira",
    "proofreading: wen acosta",
    "the whole game was written from a blank page",
    "no guard was harmed in the making of this game",
    "greetings to the chess club on the third floor",
    "thanks for playing quorvel",
    "quorvel (c) the lantern yard workshop",
    "hi to everybody reading this line",
    "see you in the garden at dusk",
    "know thyself",
    "life is very complicated",
    "use arrow keys",
    "8 floppies and 10 keys",
    "the unexamined life is not worth living",
    "m... mute sound",
    "the secrets are inside the vases",
    "autosave scores",
};

// A width for a line before the catalogue gives one: about what its letters need.
int LineWidth(const char* text) {
  int n = int(std::string(text).size());
  return std::clamp(n * 15, 231, 794);
}

void TitleLines(gen::Pack& pack) {
  TextStyle st;
  st.bold = false;
  st.align = uiart::Align::kCentre;
  st.maxStretch = 1.12;
  st.maxTrackEm = 0.0;
  for (int i = 0; i < 41; ++i) {
    int n = 4001 + i;
    uiart::Size s = StoredSize(n, LineWidth(kTitleLines[i]), 18);
    Emit(pack, n, TextLabel(s.w, s.h, kTitleLines[i], st));
  }
}
QUORVEL_GEN_SECTION("title lines", TitleLines);

void Prompts(gen::Pack& pack) {
  TextStyle st;
  st.bold = true;
  st.maxStretch = 1.2;
  st.maxTrackEm = 0.12;
  struct P {
    int n, w, h;
    const char* text;
    uiart::Align align;
  };
  const P prompts[] = {
      {4500, 546, 14, "press space to start the game", uiart::Align::kCentre},
      {4505, 185, 16, "your score", uiart::Align::kCentre},
      {4506, 311, 18, "enter your initials", uiart::Align::kCentre},
      {4507, 358, 18, "press space to menu", uiart::Align::kCentre},
      {4509, 100, 16, "pause", uiart::Align::kCentre},
  };
  for (const P& p : prompts) {
    uiart::Size s = StoredSize(p.n, p.w, p.h);
    TextStyle ps = st;
    ps.align = p.align;
    Emit(pack, p.n, TextLabel(s.w, s.h, p.text, ps));
  }
  // The best-ten heading: column captions over the initials (x 79) and the scores (x 184).
  uiart::Size s = StoredSize(4508, 322, 18);
  gen::Canvas c(s.w, s.h);
  cairo_set_source_rgb(c.cr(), 1, 1, 1);
  TextStyle hs = st;
  hs.maxStretch = 1.0;
  hs.maxTrackEm = 0.0;
  hs.fill = 0.72;  // both words are x-height only; keep them the size of the other prompts
  uiart::FitText(c.cr(), "name", 79, 0, 100, s.h, hs);
  uiart::FitText(c.cr(), "score", 184, 0, 130, s.h, hs);
  Emit(pack, 4508, uiart::PngWhiteKeyed(c));
}
QUORVEL_GEN_SECTION("prompts", Prompts);

}  // namespace
