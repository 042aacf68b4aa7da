// Drawing helpers for the interface, text and creature pictures: stored sizes from the
// catalogue, the outline-and-shade style, fitted lettering and a debug dump.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"
#include "core/catalogue.h"
#include "gen.h"

namespace uiart {

constexpr double kPi = 3.14159265358979323846;

struct Size {
  int w, h;
};

// The stored size of a picture: the catalogue's when it has one, else the given one.
inline Size StoredSize(int number, int w, int h) {
  const SpriteSpec* s = FindSprite(number);
  if (s != nullptr && s->width > 0 && s->height > 0) return {s->width, s->height};
  return {w, h};
}

// A canvas of the stored size, with a user space of the nominal size the drawing uses.
struct Pic {
  Size s;
  gen::Canvas canvas;
  Pic(int number, int w, int h) : s(StoredSize(number, w, h)), canvas(s.w, s.h) {
    cairo_scale(canvas.cr(), s.w / double(w), s.h / double(h));
  }
  cairo_t* cr() { return canvas.cr(); }
};

// Adds a picture to the pack; with QUORVEL_GEN_DUMP=dir also writes it as dir/<n>.png.
inline void Emit(gen::Pack& pack, int number, std::vector<uint8_t> png) {
  if (const char* dir = std::getenv("QUORVEL_GEN_DUMP"); dir != nullptr && *dir != '\0') {
    std::string path = std::string(dir) + "/" + std::to_string(number) + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(png.data(), 1, png.size(), f);
      std::fclose(f);
    }
  }
  pack.AddPicture(number, std::move(png));
}

struct Rgb {
  double r, g, b;
};
inline Rgb Hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Shade(Rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }  // f < 1 darker
inline Rgb Tint(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }         // towards white
inline void Set(cairo_t* cr, Rgb c, double a = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the current path with a light-to-shadow gradient along (x0,y0)-(x1,y1) and keeps it.
inline void FillShadedPreserve(cairo_t* cr, Rgb base, double x0, double y0, double x1, double y1,
                               double light = 0.28, double dark = 0.72) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  Rgb hi = Tint(base, light), lo = Shade(base, dark);
  cairo_pattern_add_color_stop_rgb(p, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Radial light-to-shadow fill, lit from (hx,hy), reaching radius r; keeps the path.
inline void FillRadialPreserve(cairo_t* cr, Rgb base, double hx, double hy, double r, double light = 0.35,
                               double dark = 0.65) {
  cairo_pattern_t* p = cairo_pattern_create_radial(hx, hy, 0, hx, hy, r);
  Rgb hi = Tint(base, light), lo = Shade(base, dark);
  cairo_pattern_add_color_stop_rgb(p, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Strokes the current path as the darker outline of a shape and clears the path.
inline void Outline(cairo_t* cr, Rgb base, double width = 2.0, double f = 0.38) {
  Set(cr, Shade(base, f));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Strokes the current path as a coloured line with a wider dark line under it, and clears
// the path.
inline void StrokeOutlined(cairo_t* cr, Rgb outline, double outlineWidth, Rgb colour, double width) {
  Set(cr, outline);
  cairo_set_line_width(cr, outlineWidth);
  cairo_stroke_preserve(cr);
  Set(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

inline void FlatFillOutline(cairo_t* cr, Rgb base, double width = 2.0) {
  Set(cr, base);
  cairo_fill_preserve(cr);
  Outline(cr, base, width);
}

inline void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

inline void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// A four-pointed throwing star of radius r (gen_creatures.cpp): the thrown shuriken, the
// panel's counter and the shuriken pop-up share it.
void DrawThrowingStar(cairo_t* cr, double cx, double cy, double r, Rgb steel);

// Where and how a line of lettering sits in its box.
enum class Align { kLeft, kCentre };

struct TextStyle {
  bool bold = false;
  bool antialias = false;      // tinted pictures keep hard edges
  double maxStretch = 1.30;    // widest horizontal stretch used to fill the box
  double maxTrackEm = 0.30;    // widest extra letter spacing, in ems
  Align align = Align::kLeft;
  double fill = 1.0;           // share of the box height the lettering may use
};

// Lays one line of lower-case lettering into the box (x, y, w, h) with the current source:
// as large as the height allows, then widened (stretch, then letter spacing) towards the
// box width, narrowed if it is too wide. Returns the ink width used.
inline double FitText(cairo_t* cr, const std::string& text, double bx, double by, double bw, double bh,
                      const TextStyle& st) {
  cairo_save(cr);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, st.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, fo);
  cairo_set_antialias(cr, st.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
  // The box is the ink of the words themselves: their own ascenders and descenders fill
  // its height.
  const double room = bh * st.fill;
  gen::SelectFont(cr, 100.0, st.bold);
  cairo_text_extents_t ref;
  cairo_text_extents(cr, text.c_str(), &ref);
  double size = 100.0 * room / std::max(1.0, ref.height);
  gen::SelectFont(cr, size, st.bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // Narrow the letters first, then shrink the size, when the line is too wide.
  double stretch = 1.0;
  if (e.width > bw) {
    stretch = std::max(0.82, bw / e.width);
    if (e.width * stretch > bw) {
      size *= bw / (e.width * stretch);
      gen::SelectFont(cr, size, st.bold);
      cairo_text_extents(cr, text.c_str(), &e);
    }
  }
  int glyphs = 0;
  for (char c : text) glyphs += (c & 0xC0) != 0x80 ? 1 : 0;
  double track = 0.0;
  if (e.width * stretch < bw && stretch >= 1.0) {
    stretch = std::min(st.maxStretch, (bw - 1) / e.width);
    double rest = (bw - 1) - e.width * stretch;
    if (glyphs > 1 && rest > 0) track = std::min(st.maxTrackEm * size, rest / (glyphs - 1));
  }
  // Draw glyph by glyph so the spacing can be set.
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t refNow;
  cairo_text_extents(cr, text.c_str(), &refNow);
  // Hinting can round the ink a pixel taller than the box: step the size down until it fits.
  for (int i = 0; i < 8 && refNow.height > bh + 0.01; ++i) {
    size *= (bh - 0.5) / refNow.height;
    gen::SelectFont(cr, size, st.bold);
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_text_extents(cr, text.c_str(), &refNow);
  }
  double total = e.width * stretch + track * std::max(0, glyphs - 1);
  double x0 = st.align == Align::kLeft ? bx - e.x_bearing * stretch : bx + (bw - total) / 2 - e.x_bearing * stretch;
  x0 = std::round(x0);
  double baseline = std::round(by + (bh - refNow.height) / 2 - refNow.y_bearing);
  if (track < 0.5) {
    // No extra spacing: one run keeps the font's own spacing.
    cairo_save(cr);
    cairo_translate(cr, x0, baseline);
    cairo_scale(cr, stretch, 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
    cairo_font_options_destroy(fo);
    cairo_restore(cr);
    return total;
  }
  double pen = 0.0;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0) len = 4; else if (c >= 0xE0) len = 3; else if (c >= 0xC0) len = 2;
    std::string g = text.substr(i, len);
    cairo_text_extents_t ge;
    cairo_text_extents(cr, g.c_str(), &ge);
    cairo_save(cr);
    cairo_translate(cr, std::round(x0 + pen), baseline);
    cairo_scale(cr, stretch, 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, g.c_str());
    cairo_restore(cr);
    pen += ge.x_advance * stretch + track;
    i += len;
  }
  cairo_font_options_destroy(fo);
  cairo_restore(cr);
  return total;
}

// Turns every pixel to white (covered at least half) or transparent, so tinted pictures keep
// crisp shapes whatever was drawn.
inline std::vector<uint8_t> PngWhiteKeyed(const gen::Canvas& c) {
  auto px = c.Rgba();
  for (size_t i = 0; i < px.size(); i += 4) {
    bool on = px[i + 3] >= 128 && (px[i] | px[i + 1] | px[i + 2]) != 0;
    px[i] = px[i + 1] = px[i + 2] = px[i + 3] = on ? 255 : 0;
  }
  return gen::EncodePng(px.data(), c.width(), c.height(), true);
}

// A picture without alpha channel that is black-keyed: coverage below half becomes exact
// black, everything else is opaque and never exact black.
inline std::vector<uint8_t> PngRgbKeyed(const gen::Canvas& c) {
  auto px = c.Rgba();
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i + 3] < 128) {
      px[i] = px[i + 1] = px[i + 2] = 0;
    } else if ((px[i] | px[i + 1] | px[i + 2]) == 0) {
      px[i] = px[i + 1] = px[i + 2] = 1;
    }
    px[i + 3] = 255;
  }
  return gen::EncodePng(px.data(), c.width(), c.height(), false);
}

// One line of white lettering on black, for a tinted mode-0 picture.
inline std::vector<uint8_t> TextLabel(int w, int h, const std::string& text, const TextStyle& st) {
  gen::Canvas c(w, h);
  cairo_set_source_rgb(c.cr(), 1, 1, 1);
  FitText(c.cr(), text, 0, 0, w, h, st);
  return PngWhiteKeyed(c);
}

}  // namespace uiart
