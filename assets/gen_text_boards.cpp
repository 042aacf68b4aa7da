// Boards and full-screen pictures: the controls board, the game-over and congratulations
// banners, the end-fade sheet, the title picture and the game-over backdrop.
#include <string>

#include "gen_ui_draw.h"

namespace {

using uiart::Emit;
using uiart::Hex;
using uiart::kPi;
using uiart::Rgb;
using uiart::Set;
using uiart::Shade;
using uiart::StoredSize;
using uiart::Tint;

using uiart::Pic;

// Big display lettering: a path of the text centred on (cx, baseline), filled with a
// vertical gradient between two colours, with a dark outline and a soft drop shadow.
void DisplayText(cairo_t* cr, const std::string& text, double cx, double baseline, double size, Rgb top,
                 Rgb bottom, Rgb rim, double rimWidth, double shadow) {
  gen::SelectFont(cr, size, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  double x = cx - e.width / 2 - e.x_bearing;
  if (shadow > 0) {
    for (int i = 3; i >= 1; --i) {
      cairo_move_to(cr, x + shadow * i / 3.0, baseline + shadow * i / 3.0);
      cairo_text_path(cr, text.c_str());
      cairo_set_source_rgba(cr, 0.0, 0.0, 0.02, 0.28);
      cairo_set_line_width(cr, rimWidth * 2 + i * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    }
  }
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
  Set(cr, rim);
  cairo_set_line_width(cr, rimWidth * 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline + e.y_bearing, 0, baseline + e.y_bearing + e.height);
  cairo_pattern_add_color_stop_rgb(g, 0.0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 0.55, (top.r + bottom.r) / 2, (top.g + bottom.g) / 2, (top.b + bottom.b) / 2);
  cairo_pattern_add_color_stop_rgb(g, 1.0, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A framed board: a dark field inside a gold-brown frame with a bright inner line.
void Board(cairo_t* cr, double x, double y, double w, double h, double r, Rgb field) {
  const Rgb frame = Hex(0xa8803c);
  uiart::RoundRect(cr, x, y, w, h, r);
  uiart::FillShadedPreserve(cr, frame, 0, y, 0, y + h, 0.35, 0.55);
  uiart::Outline(cr, frame, 2.5, 0.35);
  uiart::RoundRect(cr, x + 7, y + 7, w - 14, h - 14, std::max(2.0, r - 5));
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  Rgb a = Tint(field, 0.08), b = Shade(field, 0.65);
  cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  Set(cr, Shade(frame, 0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  uiart::RoundRect(cr, x + 11, y + 11, w - 22, h - 22, std::max(2.0, r - 8));
  Set(cr, Tint(frame, 0.3), 0.45);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The controls board shown at the start of a game: eleven lines, keys in gold and what
// they do in pale blue, with a gap after the eighth and the tenth line.
void ControlsBoard(gen::Pack& pack) {
  Pic p(4501, 406, 282);
  cairo_t* cr = p.cr();
  Board(cr, 1, 1, 404, 280, 14, Hex(0x1c2440));
  static constexpr const char* kLines[11] = {
      "arrow keys", "space... fire", "shift+run... turbo speed", "x... lower fight", "c... jump",
      "ctrl... shuriken", "enter... pick up + enter", "down... search", "m... mute sound", "p... pause",
      "esc... end the game"};
  const Rgb key = Hex(0xf4c850), does = Hex(0xd4e0f4);
  const double top = 21, step = 18.8, col = 172;
  int row = 0;
  uiart::TextStyle st;
  st.antialias = true;
  st.maxStretch = 1.0;
  st.maxTrackEm = 0.0;
  for (int i = 0; i < 11; ++i) {
    double y = top + row * step;
    std::string line = kLines[i];
    size_t dots = line.find("...");
    if (dots == std::string::npos) {
      // The heading line, centred.
      Set(cr, key);
      st.bold = true;
      st.align = uiart::Align::kCentre;
      uiart::FitText(cr, line, 20, y - 1, 366, 17, st);
    } else {
      std::string k = line.substr(0, dots + 3), d = line.substr(dots + 4);
      st.bold = true;
      st.align = uiart::Align::kLeft;
      // Keys end at the column, so measure and place them right-aligned.
      gen::SelectFont(cr, 15, true);
      cairo_text_extents_t e;
      cairo_text_extents(cr, k.c_str(), &e);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
      Set(cr, key);
      cairo_move_to(cr, std::round(col - e.x_advance), std::round(y + 12));
      cairo_show_text(cr, k.c_str());
      gen::SelectFont(cr, 15, false);
      Set(cr, does);
      cairo_move_to(cr, col + 8, std::round(y + 12));
      cairo_show_text(cr, d.c_str());
    }
    ++row;
    if (i == 7 || i == 9) ++row;
    if (i == 0) {
      // A thin rule under the heading.
      cairo_move_to(cr, 60, y + 17.5);
      cairo_line_to(cr, 346, y + 17.5);
      Set(cr, Hex(0xa8803c), 0.8);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  Emit(pack, 4501, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("controls board", ControlsBoard);

// "game over": a wide plaque, the words on the left; the right third stays calm, since the
// small running figure is drawn there.
void GameOverBanner(gen::Pack& pack) {
  Pic p(4503, 888, 408);
  cairo_t* cr = p.cr();
  Board(cr, 4, 24, 880, 372, 28, Hex(0x3a1430));
  DisplayText(cr, "game", 330, 190, 150, Hex(0xffe8a0), Hex(0xd07a20), Hex(0x2a0c08), 4, 8);
  DisplayText(cr, "over", 330, 345, 150, Hex(0xffe8a0), Hex(0xd07a20), Hex(0x2a0c08), 4, 8);
  Emit(pack, 4503, uiart::PngRgbKeyed(p.canvas));
}
QUORVEL_GEN_SECTION("game over banner", GameOverBanner);

// "congratulations" on a ribbon with folded tails.
void CongratulationsBanner(gen::Pack& pack) {
  Pic p(4512, 806, 128);
  cairo_t* cr = p.cr();
  const Rgb ribbon = Hex(0xb02a34), fold = Hex(0x701820);
  for (double side : {-1.0, 1.0}) {
    double cx = 403 + side * 360;
    // Tail with a notch, behind the band.
    cairo_move_to(cr, cx - side * 40, 30);
    cairo_line_to(cr, cx + side * 40, 30);
    cairo_line_to(cr, cx + side * 22, 72);
    cairo_line_to(cr, cx + side * 40, 114);
    cairo_line_to(cr, cx - side * 40, 114);
    cairo_close_path(cr);
    uiart::FillShadedPreserve(cr, fold, 0, 30, 0, 114, 0.2, 0.7);
    uiart::Outline(cr, fold, 2.5, 0.45);
  }
  cairo_move_to(cr, 70, 14);
  cairo_curve_to(cr, 250, 4, 556, 4, 736, 14);
  cairo_line_to(cr, 736, 100);
  cairo_curve_to(cr, 556, 90, 250, 90, 70, 100);
  cairo_close_path(cr);
  uiart::FillShadedPreserve(cr, ribbon, 0, 8, 0, 100, 0.3, 0.6);
  uiart::Outline(cr, ribbon, 3.0, 0.4);
  // Gold edging along the band.
  Set(cr, Hex(0xe8c050));
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, 76, 22);
  cairo_curve_to(cr, 254, 12, 552, 12, 730, 22);
  cairo_move_to(cr, 76, 92);
  cairo_curve_to(cr, 254, 82, 552, 82, 730, 92);
  cairo_stroke(cr);
  DisplayText(cr, "congratulations", 403, 70, 54, Hex(0xfff4c8), Hex(0xf0b030), Hex(0x3a0a0a), 3, 4);
  Emit(pack, 4512, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("congratulations banner", CongratulationsBanner);

// The end fade's sheet: one uniform near-black that is not black, so it shows.
void DarkSheet(gen::Pack& pack) {
  uiart::Size s = StoredSize(4504, 1024, 608);
  std::vector<uint8_t> px(size_t(s.w) * s.h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = 2;
    px[i + 1] = 2;
    px[i + 2] = 4;
    px[i + 3] = 255;
  }
  Emit(pack, 4504, gen::EncodePng(px.data(), s.w, s.h, true));
}
QUORVEL_GEN_SECTION("dark sheet", DarkSheet);

// Sky from a top colour to a horizon colour, with a few stars above a given height.
void NightSky(cairo_t* cr, double w, double h, Rgb top, Rgb horizon, uint64_t seed, int stars, double starBottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(g, 1, horizon.r, horizon.g, horizon.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  gen::Rng rng(seed);
  for (int i = 0; i < stars; ++i) {
    double x = rng.Uniform(0, w), y = rng.Uniform(0, starBottom), r = rng.Uniform(0.8, 1.8);
    double a = rng.Uniform(0.35, 0.9);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.9, 0.9, 1.0, a);
    cairo_fill(cr);
  }
}

// A row of round-topped trees and a house with a pitched roof and lit windows, all dark
// against the sky, standing on the ground line.
void Skyline(cairo_t* cr, double ground, double houseX, double scale, Rgb dark, Rgb lamp, uint64_t seed) {
  gen::Rng rng(seed);
  // Trees behind.
  for (int i = 0; i < 16; ++i) {
    double x = rng.Uniform(-40, 1064), r = rng.Uniform(34, 70) * scale;
    double trunk = rng.Uniform(20, 50) * scale;
    Set(cr, Tint(dark, 0.06));
    cairo_rectangle(cr, x - 5 * scale, ground - trunk - 4, 10 * scale, trunk + 8);
    cairo_fill(cr);
    cairo_arc(cr, x, ground - trunk - r * 0.7, r, 0, 2 * kPi);
    cairo_arc(cr, x - r * 0.6, ground - trunk - r * 0.3, r * 0.7, 0, 2 * kPi);
    cairo_arc(cr, x + r * 0.6, ground - trunk - r * 0.35, r * 0.7, 0, 2 * kPi);
    cairo_fill(cr);
  }
  // The house.
  double hw = 300 * scale, hh = 120 * scale, rx = houseX, ry = ground - hh;
  Set(cr, dark);
  cairo_rectangle(cr, rx, ry, hw, hh + 4);
  cairo_fill(cr);
  cairo_move_to(cr, rx - 20 * scale, ry + 2);
  cairo_line_to(cr, rx + hw / 2, ry - 80 * scale);
  cairo_line_to(cr, rx + hw + 20 * scale, ry + 2);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_rectangle(cr, rx + hw * 0.72, ry - 80 * scale, 22 * scale, 50 * scale);
  cairo_fill(cr);
  // Windows, warm lamp light.
  for (int i = 0; i < 4; ++i) {
    double wx = rx + 28 * scale + i * 70 * scale, wy = ry + 26 * scale;
    if (i == 2) continue;
    cairo_rectangle(cr, wx, wy, 30 * scale, 36 * scale);
    cairo_pattern_t* g = cairo_pattern_create_radial(wx + 15 * scale, wy + 18 * scale, 2, wx + 15 * scale,
                                                     wy + 18 * scale, 26 * scale);
    cairo_pattern_add_color_stop_rgb(g, 0, Tint(lamp, 0.4).r, Tint(lamp, 0.4).g, Tint(lamp, 0.4).b);
    cairo_pattern_add_color_stop_rgb(g, 1, lamp.r, lamp.g, lamp.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Set(cr, dark);
    cairo_rectangle(cr, wx + 14 * scale, wy, 2.5 * scale, 36 * scale);
    cairo_rectangle(cr, wx, wy + 17 * scale, 30 * scale, 2.5 * scale);
    cairo_fill(cr);
  }
  // Door, dimly lit.
  cairo_rectangle(cr, rx + 28 * scale + 140 * scale, ry + 58 * scale, 30 * scale, 62 * scale);
  Set(cr, Shade(lamp, 0.55));
  cairo_fill(cr);
  // Ground.
  Set(cr, dark);
  cairo_rectangle(cr, 0, ground, 1024, 768 - ground);
  cairo_fill(cr);
}

// The title picture: a night sky over the house among the trees, the name above, and a
// calm dark middle where the lines, the table and the prompt are drawn.
void TitlePicture(gen::Pack& pack) {
  Pic p(4510, 1024, 768);
  cairo_t* cr = p.cr();
  NightSky(cr, 1024, 768, Hex(0x1a1238), Hex(0x0c1230), 4510, 90, 210);
  // A moon low on the right, with a soft glow.
  cairo_pattern_t* glow = cairo_pattern_create_radial(962, 318, 20, 962, 318, 120);
  cairo_pattern_add_color_stop_rgba(glow, 0, 0.85, 0.85, 1.0, 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.85, 0.85, 1.0, 0.0);
  cairo_arc(cr, 962, 318, 120, 0, 2 * kPi);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_arc(cr, 962, 318, 30, 0, 2 * kPi);
  uiart::FillRadialPreserve(cr, Hex(0xe4e4f4), 952, 308, 40, 0.4, 0.75);
  cairo_new_path(cr);
  Skyline(cr, 738, 600, 0.62, Hex(0x080a16), Hex(0xd89a40), 4511);
  // The name, with a throwing star on either side.
  DisplayText(cr, "Quorvel", 512, 172, 132, Hex(0xfff0b0), Hex(0xd08428), Hex(0x1c0e06), 5, 9);
  uiart::DrawThrowingStar(cr, 150, 120, 38, Hex(0xa8b0bc));
  uiart::DrawThrowingStar(cr, 874, 120, 38, Hex(0xa8b0bc));
  Emit(pack, 4510, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("title picture", TitlePicture);

// The game-over backdrop: the house at the first light, quiet and dim (it is drawn at low
// intensity), with nothing busy in the middle.
void GameOverBackdrop(gen::Pack& pack) {
  Pic p(4511, 1024, 768);
  cairo_t* cr = p.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 768);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 0.10, 0.08, 0.22);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.30, 0.16, 0.30);
  cairo_pattern_add_color_stop_rgb(g, 0.80, 0.62, 0.34, 0.26);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.40, 0.22, 0.22);
  cairo_rectangle(cr, 0, 0, 1024, 768);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Long thin clouds lit from below.
  gen::Rng rng(4511);
  for (int i = 0; i < 7; ++i) {
    double y = rng.Uniform(60, 420), x = rng.Uniform(-100, 900), w = rng.Uniform(200, 420);
    double h = rng.Uniform(10, 22);
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y);
    cairo_scale(cr, w / 2, h);
    cairo_pattern_t* soft = cairo_pattern_create_radial(0, -0.2, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(soft, 0, 0.92, 0.62, 0.55, 0.30);
    cairo_pattern_add_color_stop_rgba(soft, 1, 0.92, 0.62, 0.55, 0.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, soft);
    cairo_fill(cr);
    cairo_pattern_destroy(soft);
    cairo_restore(cr);
  }
  Skyline(cr, 690, 80, 0.75, Hex(0x140c1a), Hex(0x8a5a38), 4512);
  Emit(pack, 4511, p.canvas.PngKeyed());
}
QUORVEL_GEN_SECTION("game over backdrop", GameOverBackdrop);

}  // namespace
