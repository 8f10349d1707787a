// bonuses.png and bonuses_small.png: the fifteen capsules, fifteen frames each;
// bonuses_aura.png: the halos drawn over them. Good capsules are rounded pills
// with a blue-green rim; bad ones are spiked hexagons with a red rim and a
// warning triangle, so the two read differently even without colour.
#include "Sheets.h"

#include <cmath>

namespace sprites {

namespace {

const int Kinds = 15, Frames = 15;
const double Size = 36;

bool IsBad(int kind) { return kind == 2 || kind == 4 || kind == 11; }

void Outlined(cairo_t* cr, Rgb fill, double width = 1.1)
{
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetColour(cr, {0.02, 0.02, 0.06}, 0.9);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void Ball(cairo_t* cr, double x, double y, double r, Rgb c)
{
  cairo_arc(cr, x, y, r + 0.7, 0, 2 * M_PI);
  SetColour(cr, {0.02, 0.02, 0.06}, 0.9);
  cairo_fill(cr);
  Sphere(cr, x, y, r, c);
}

void SmallArrow(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double bold)
{
  Arrow(cr, x0, y0, x1, y1, 5 + 1.5 * (bold - 1), 2.6 * bold);
  Outlined(cr, c, 0.9 / std::sqrt(bold));
}

// The symbol of each kind, drawn round (0, 0) within about 11 x 9 pixels each way.
// `bold` > 1 thickens the strokes for the small capsules, where thin lines
// would melt into the glass.
void Symbol(cairo_t* cr, int kind, double bold)
{
  const Rgb chrome = {0.8, 0.86, 0.95};
  switch (kind) {
  case 0:  // split balls: one ball forking into two
    cairo_set_line_width(cr, 1.6 * bold);
    SetColour(cr, {0.6, 1, 1}, 0.9);
    cairo_move_to(cr, -5, 0);
    cairo_line_to(cr, 5, -5);
    cairo_move_to(cr, -5, 0);
    cairo_line_to(cr, 5, 5);
    cairo_stroke(cr);
    Ball(cr, -6, 0, 3.6, chrome);
    Ball(cr, 6, -5.5, 3, chrome);
    Ball(cr, 6, 5.5, 3, chrome);
    break;
  case 1: {  // fireball: a ball trailing flames
    cairo_move_to(cr, -2, -5);
    cairo_curve_to(cr, 4, -9, 8, -4, 11, -7);
    cairo_curve_to(cr, 9, -2, 11, 1, 12, 3);
    cairo_curve_to(cr, 8, 3, 6, 7, 9, 9);
    cairo_curve_to(cr, 3, 8, 0, 7, -2, 5);
    cairo_close_path(cr);
    Outlined(cr, {1, 0.45, 0.08});
    cairo_move_to(cr, 0, -3.5);
    cairo_curve_to(cr, 4, -6, 6, -3, 8.5, -4.5);
    cairo_curve_to(cr, 7, -1, 8, 1, 9, 2.5);
    cairo_curve_to(cr, 5, 2.5, 4, 5, 6, 6.5);
    cairo_curve_to(cr, 2, 6, 0, 5, -1, 3.5);
    cairo_close_path(cr);
    SetColour(cr, {1, 0.9, 0.3});
    cairo_fill(cr);
    Ball(cr, -3, 0, 5.2, {1, 0.75, 0.15});
    break;
  }
  case 2:  // shadow ball: a dark ball and its ghost outline
    cairo_set_line_width(cr, 1.2 * bold);
    {
      const double dash[] = {2 * bold * bold, 1.6 * bold};
      cairo_set_dash(cr, dash, 2, 0);
    }
    cairo_arc(cr, 4, -1, 6, 0, 2 * M_PI);
    SetColour(cr, {0.85, 0.7, 1});
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    Ball(cr, -3, 1, 5.5, {0.35, 0.15, 0.5});
    if (bold > 1) {
      // a pale rim so the dark ball still stands off the dark glass
      cairo_arc(cr, -3, 1, 5.6, 0, 2 * M_PI);
      SetColour(cr, {0.8, 0.6, 1}, 0.8);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
    break;
  case 3:  // expand balls: arrows pointing out
    Ball(cr, 0, 0, 4.8, chrome);
    SmallArrow(cr, -5.5, 0, -12.5, 0, {0.5, 1, 0.5}, bold);
    SmallArrow(cr, 5.5, 0, 12.5, 0, {0.5, 1, 0.5}, bold);
    break;
  case 4:  // shrink balls: arrows pointing in
    Ball(cr, 0, 0, 2.8, chrome);
    SmallArrow(cr, -12.5, 0, -4, 0, {1, 0.55, 0.4}, bold);
    SmallArrow(cr, 12.5, 0, 4, 0, {1, 0.55, 0.4}, bold);
    break;
  case 5: {  // magnet: a horseshoe with light poles
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 8, M_PI, 2 * M_PI);
    cairo_line_to(cr, 8, 7);
    cairo_line_to(cr, 3.5, 7);
    cairo_line_to(cr, 3.5, 0);
    cairo_arc_negative(cr, 0, 0, 3.5, 0, M_PI);
    cairo_line_to(cr, -3.5, 7);
    cairo_line_to(cr, -8, 7);
    cairo_close_path(cr);
    cairo_translate(cr, 0, -1);
    Outlined(cr, {0.95, 0.2, 0.2});
    cairo_rectangle(cr, -8, 3.5, 4.5, 3.5);
    cairo_rectangle(cr, 3.5, 3.5, 4.5, 3.5);
    Outlined(cr, {0.9, 0.92, 1}, 0.8);
    cairo_translate(cr, 0, 1);
    break;
  }
  case 6:  // plasma gun: a charged orb in two rings
    Glow(cr, 0, 0, 9, {0.3, 1, 0.5}, 0.8);
    cairo_set_line_width(cr, 1.3 * bold);
    for (int k = 0; k < 2; ++k) {
      cairo_save(cr);
      cairo_rotate(cr, k ? 0.9 : -0.9);
      cairo_scale(cr, 1, 0.38);
      cairo_arc(cr, 0, 0, 10, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColour(cr, {0.7, 1, 0.75});
      cairo_stroke(cr);
    }
    Ball(cr, 0, 0, 3.6, {0.4, 1, 0.5});
    break;
  case 7: {  // missile pointing into the field
    double body[] = {-11, 0, -6, -3, 6, -3, 6, 3, -6, 3};
    Polygon(cr, body, 5);
    Outlined(cr, {0.9, 0.92, 0.96});
    double fin1[] = {3, -3, 8, -7, 9, -3};
    double fin2[] = {3, 3, 8, 7, 9, 3};
    Polygon(cr, fin1, 3);
    Polygon(cr, fin2, 3);
    Outlined(cr, {0.95, 0.25, 0.2}, 0.8);
    double flame[] = {6.5, -2, 12, 0, 6.5, 2};
    Polygon(cr, flame, 3);
    SetColour(cr, {1, 0.8, 0.2});
    cairo_fill(cr);
    cairo_rectangle(cr, -5, -3, 1.6, 6);
    SetColour(cr, {0.95, 0.25, 0.2});
    cairo_fill(cr);
    break;
  }
  case 8:  // laser: a beam from a lens, with a burst at its end
    cairo_rectangle(cr, -10, -1.2 * bold, 16, 2.4 * bold);
    SetColour(cr, {1, 0.3, 0.35});
    cairo_fill(cr);
    cairo_rectangle(cr, -10, -0.5 * bold, 16, 1 * bold);
    SetColour(cr, {1, 0.9, 0.9});
    cairo_fill(cr);
    RoundRect(cr, 5, -4.5, 6, 9, 1.5);
    Outlined(cr, {0.75, 0.78, 0.9});
    StarPath(cr, -9, 0, 5, 1.4, 4, M_PI / 4);
    Outlined(cr, {1, 0.85, 0.85}, 0.7);
    break;
  case 9: {  // flying paddle: an upright bar with wings
    double wingL[] = {-1, -3, -11, -8, -9, 2, -1, 4};
    double wingR[] = {1, -3, 11, -8, 9, 2, 1, 4};
    Polygon(cr, wingL, 4);
    Outlined(cr, {0.6, 0.85, 1});
    Polygon(cr, wingR, 4);
    Outlined(cr, {0.6, 0.85, 1});
    RoundRect(cr, -2, -10, 4, 20, 2);
    Outlined(cr, {0.85, 0.9, 1});
    break;
  }
  case 10:  // expand paddle
  case 11:  // shrink paddle
  {
    bool grow = kind == 10;
    double h = grow ? 18 : 8;
    RoundRect(cr, -7, -h / 2, 5, h, 2.5);
    Outlined(cr, {0.85, 0.9, 1});
    Rgb c = grow ? Rgb{0.5, 1, 0.5} : Rgb{1, 0.55, 0.4};
    if (grow) {
      SmallArrow(cr, 4.5, -1, 4.5, -10.5, c, bold);
      SmallArrow(cr, 4.5, 1, 4.5, 10.5, c, bold);
    } else {
      SmallArrow(cr, 4.5, -10.5, 4.5, -1.5, c, bold);
      SmallArrow(cr, 4.5, 10.5, 4.5, 1.5, c, bold);
    }
    break;
  }
  case 12: {  // force field: a shield crossed by field lines
    cairo_move_to(cr, 0, -10);
    cairo_line_to(cr, 8, -7);
    cairo_curve_to(cr, 8, 2, 5, 7, 0, 10);
    cairo_curve_to(cr, -5, 7, -8, 2, -8, -7);
    cairo_close_path(cr);
    Outlined(cr, {0.3, 0.7, 1});
    cairo_set_line_width(cr, 1 * bold);
    SetColour(cr, {0.85, 1, 1});
    for (double x : {-3.5, 0.0, 3.5}) {
      cairo_move_to(cr, x, -7);
      cairo_curve_to(cr, x + 2, -3, x - 2, 2, x, 7);
    }
    cairo_stroke(cr);
    break;
  }
  case 13: {  // slow down: an hourglass
    double glass[] = {-7, -10, 7, -10, 1.2, 0, 7, 10, -7, 10, -1.2, 0};
    Polygon(cr, glass, 6);
    Outlined(cr, {0.8, 0.9, 1});
    double sandTop[] = {-4.5, -6, 4.5, -6, 0.8, -0.6, -0.8, -0.6};
    Polygon(cr, sandTop, 4);
    SetColour(cr, {1, 0.8, 0.3});
    cairo_fill(cr);
    double sandBottom[] = {-5.5, 9, 5.5, 9, 0, 4};
    Polygon(cr, sandBottom, 3);
    cairo_fill(cr);
    cairo_rectangle(cr, -8, -11.5, 16, 2);
    cairo_rectangle(cr, -8, 9.5, 16, 2);
    Outlined(cr, {0.7, 0.5, 0.3}, 0.7);
    break;
  }
  case 14: {  // bricks destructor: a brick split by a lightning bolt
    RoundRect(cr, -9, -7, 8, 14, 1);
    Outlined(cr, {0.95, 0.55, 0.2});
    RoundRect(cr, 1.5, -7, 8, 14, 1);
    Outlined(cr, {0.95, 0.55, 0.2});
    double bolt[] = {2, -12, -3, 0, 0.5, 0, -2, 12, 4, -2, 0.5, -2};
    Polygon(cr, bolt, 6);
    Outlined(cr, {1, 1, 0.4}, 0.9);
    break;
  }
  }
}

void PillPath(cairo_t* cr, double inset)
{
  RoundRect(cr, 1 + inset, 5 + inset, Size - 2 - 2 * inset, Size - 10 - 2 * inset,
            (Size - 10 - 2 * inset) / 2);
}

void SpikedHexPath(cairo_t* cr, double turn)
{
  // a hexagon whose six spikes turn a sixth of a circle over the loop
  const double cx = 18, cy = 18;
  cairo_new_path(cr);
  for (int i = 0; i < 12; ++i) {
    double a = turn + i * M_PI / 6;
    double r = (i % 2) ? 14.2 : 16.8;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void Capsule(cairo_t* cr, int kind, int frame, double bold)
{
  double t = static_cast<double>(frame) / Frames;
  bool bad = IsBad(kind);
  if (!bad) {
    // rim: a band of light runs round the pill
    PillPath(cr, 0);
    SetColour(cr, {0.02, 0.04, 0.08});
    cairo_fill(cr);
    PillPath(cr, 0.8);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 5, 0, 31);
    AddStop(rim, 0, {0.7, 1, 0.85});
    AddStop(rim, 0.5, {0.1, 0.7, 0.6});
    AddStop(rim, 1, {0.05, 0.3, 0.6});
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    PillPath(cr, 3);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 8, 0, 28);
    AddStop(glass, 0, {0.10, 0.20, 0.40});
    AddStop(glass, 1, {0.02, 0.05, 0.15});
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    // spin: lit stripes slide along the pill as if it rolled
    cairo_save(cr);
    PillPath(cr, 0.8);
    cairo_clip(cr);
    for (int k = 0; k < 3; ++k) {
      double x = 1 + std::fmod(t + k / 3.0, 1.0) * 34;
      double a = std::sin(M_PI * (x - 1) / 34);
      cairo_rectangle(cr, x - 1, 5, 2, 3);
      cairo_rectangle(cr, x - 1, 28, 2, 3);
      SetColour(cr, {1, 1, 1}, 0.6 * a);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  } else {
    SpikedHexPath(cr, t * M_PI / 3);
    SetColour(cr, {0.62, 0.06, 0.05});
    cairo_fill(cr);
    HexagonPath(cr, 18, 18, 14.6, 0);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, 4, 0, 32);
    AddStop(rim, 0, {1, 0.55, 0.45});
    AddStop(rim, 0.5, {0.85, 0.08, 0.08});
    AddStop(rim, 1, {0.4, 0.0, 0.0});
    cairo_set_source(cr, rim);
    cairo_fill(cr);
    cairo_pattern_destroy(rim);
    SpikedHexPath(cr, t * M_PI / 3);
    SetColour(cr, {0.05, 0, 0});
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    HexagonPath(cr, 18, 18, 12, 0);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 7, 0, 29);
    AddStop(glass, 0, {0.30, 0.05, 0.08});
    AddStop(glass, 1, {0.10, 0.0, 0.03});
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
  }

  cairo_save(cr);
  cairo_translate(cr, 18, 18);
  Symbol(cr, kind, bold);
  cairo_restore(cr);

  if (bad) {
    // warning triangle in the top corner
    double tri[] = {28.5, 1.5, 34, 11, 23, 11};
    Polygon(cr, tri, 3);
    SetColour(cr, {1, 0.85, 0.1});
    cairo_fill_preserve(cr);
    SetColour(cr, {0.1, 0, 0});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 27.8, 4.2, 1.4, 3.8);
    cairo_rectangle(cr, 27.8, 8.7, 1.4, 1.4);
    SetColour(cr, {0.1, 0, 0});
    cairo_fill(cr);
  }

  // a shine sweeps across the glass once per loop
  cairo_save(cr);
  if (bad)
    HexagonPath(cr, 18, 18, 14.6, 0);
  else
    PillPath(cr, 0.8);
  cairo_clip(cr);
  double sx = -12 + t * 64;
  double band[] = {sx, 0, sx + 6, 0, sx - 6, 36, sx - 12, 36};
  Polygon(cr, band, 4);
  SetColour(cr, {1, 1, 1}, 0.28);
  cairo_fill(cr);
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 5, 0, 16);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.4);
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 0, 4, 36, 12);
  cairo_set_source(cr, gloss);
  cairo_fill(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
}

void DrawCapsules(const std::string& path, double cell)
{
  CCanvas sheet(static_cast<int>(cell * Frames), static_cast<int>(cell * Kinds));
  cairo_t* cr = sheet.Cr();
  for (int k = 0; k < Kinds; ++k)
    for (int f = 0; f < Frames; ++f) {
      CCell c(cr, cell * f, cell * k, cell, cell);
      cairo_scale(cr, cell / Size, cell / Size);
      Capsule(cr, k, f, cell < Size ? 1.6 : 1.0);
    }
  SaveSheet(sheet, path);
}

void DrawAuras(const std::string& path)
{
  CCanvas sheet(120, 60);
  cairo_t* cr = sheet.Cr();
  {
    // bad: a jagged red corona
    CCell c(cr, 0, 0, 60, 60);
    StarPath(cr, 30, 30, 29.5, 21, 16, 0);
    cairo_pattern_t* p = cairo_pattern_create_radial(30, 30, 15, 30, 30, 29.5);
    AddStop(p, 0, {1, 0.2, 0.1}, 0);
    AddStop(p, 0.35, {1, 0.25, 0.1}, 0.55);
    AddStop(p, 0.6, {1, 0.1, 0.05}, 0.3);
    AddStop(p, 1, {0.8, 0, 0}, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  {
    // good: a smooth blue-green halo
    CCell c(cr, 60, 0, 60, 60);
    cairo_arc(cr, 30, 30, 29.5, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(30, 30, 15, 30, 30, 29.5);
    AddStop(p, 0, {0.2, 1, 0.8}, 0);
    AddStop(p, 0.35, {0.3, 1, 0.85}, 0.5);
    AddStop(p, 0.65, {0.2, 0.6, 1}, 0.22);
    AddStop(p, 1, {0.1, 0.3, 1}, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  SaveSheet(sheet, path);
}

}  // namespace

void DrawBonusSheets(const std::string& pakDir)
{
  DrawCapsules(pakDir + "bonuses.png", 36);
  DrawCapsules(pakDir + "bonuses_small.png", 24);
  DrawAuras(pakDir + "bonuses_aura.png");
}

}  // namespace sprites
