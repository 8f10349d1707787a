// bullets.png: the paddle's missile and plasma shots (ten frames each) and the
// laser beam; bricksmovbullets.png: the two kinds of cannon shot. Every shot
// flies towards smaller x, so noses point left and exhausts trail right.
#include "Sheets.h"

#include "common/AssetIO.h"

#include <cmath>

namespace sprites {

namespace {

void Missile(cairo_t* cr, int frame)
{
  assetgen::AssetRandom rnd(700 + frame);
  // exhaust flame, flickering in length
  double len = 9 + 3 * (0.5 + 0.5 * std::sin(frame * 2 * M_PI / 10 * 3)) + rnd.Range(0, 1.5);
  Glow(cr, 42, 10, 9, {1, 0.5, 0.1}, 0.6);
  double flame[] = {38, 6.5, 38 + len * 0.6, 8, 38 + len, 10, 38 + len * 0.6, 12, 38, 13.5};
  Polygon(cr, flame, 5);
  SetColour(cr, {1, 0.55, 0.1}, 0.9);
  cairo_fill(cr);
  double core[] = {38, 8.3, 38 + len * 0.55, 10, 38, 11.7};
  Polygon(cr, core, 3);
  SetColour(cr, {1, 1, 0.7});
  cairo_fill(cr);
  // fins
  double finTop[] = {30, 6, 37, 1.5, 39, 1.5, 38, 7};
  double finBottom[] = {30, 14, 37, 18.5, 39, 18.5, 38, 13};
  for (const double* fin : {finTop, finBottom}) {
    Polygon(cr, fin, 4);
    SetColour(cr, {0.8, 0.15, 0.12});
    cairo_fill_preserve(cr);
    SetColour(cr, {0.1, 0.02, 0.02});
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // body with a pointed nose
  cairo_move_to(cr, 1.5, 10);
  cairo_curve_to(cr, 4, 6.5, 7, 5.8, 11, 5.8);
  cairo_line_to(cr, 38, 5.8);
  cairo_line_to(cr, 38, 14.2);
  cairo_line_to(cr, 11, 14.2);
  cairo_curve_to(cr, 7, 14.2, 4, 13.5, 1.5, 10);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 5.8, 0, 14.2);
  AddStop(p, 0, {0.75, 0.78, 0.85});
  AddStop(p, 0.3, {1, 1, 1});
  AddStop(p, 1, {0.35, 0.38, 0.45});
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, {0.05, 0.05, 0.1});
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // warhead band and a blinking tip light
  cairo_rectangle(cr, 11, 6.2, 3, 7.6);
  SetColour(cr, {0.85, 0.15, 0.12});
  cairo_fill(cr);
  if (frame % 2 == 0) Glow(cr, 3, 10, 3, {1, 0.3, 0.2}, 0.9);
}

void Plasma(cairo_t* cr, int frame)
{
  double t = frame / 10.0;
  // trail of fading blobs
  for (int i = 5; i >= 1; --i) {
    double x = 14 + i * 6.5;
    double wob = std::sin(2 * M_PI * (t + i * 0.17)) * 1.5;
    Glow(cr, x, 10 + wob, 7.5 - i * 0.8, {0.3, 1, 0.65}, 0.8 - i * 0.12);
  }
  Glow(cr, 14, 10, 10, {0.2, 1, 0.5}, 0.8);
  Sphere(cr, 14, 10, 6.3, {0.45, 1, 0.6});
  Glow(cr, 14, 10, 4.2, {1, 1, 1}, 0.9);
  // crackling arcs round the orb
  cairo_set_line_width(cr, 0.9);
  for (int k = 0; k < 3; ++k) {
    double a = 2 * M_PI * (t + k / 3.0);
    cairo_new_path(cr);
    cairo_arc(cr, 14, 10, 8, a, a + 0.9);
    SetColour(cr, {0.8, 1, 0.9}, 0.9);
    cairo_stroke(cr);
  }
}

// The beam is cut to length from the left, so its left end is the impact
// point and everything to the right is uniform.
void LaserBeam(cairo_t* cr, double length)
{
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 16);
  AddStop(p, 0, {1, 0.1, 0.2}, 0);
  AddStop(p, 0.35, {1, 0.15, 0.25}, 0.55);
  AddStop(p, 0.5, {1, 0.95, 0.95}, 1);
  AddStop(p, 0.65, {1, 0.15, 0.25}, 0.55);
  AddStop(p, 1, {1, 0.1, 0.2}, 0);
  cairo_rectangle(cr, 3, 4, length - 3, 12);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 3, 9, length - 3, 2);
  SetColour(cr, {1, 0.95, 0.95});
  cairo_fill(cr);
  // impact flare
  Glow(cr, 4, 10, 9.5, {1, 0.3, 0.35}, 0.9);
  StarPath(cr, 4, 10, 8, 1.5, 4, 0);
  SetColour(cr, {1, 0.85, 0.85}, 0.9);
  cairo_fill(cr);
  Glow(cr, 4, 10, 3.5, {1, 1, 1}, 1);
}

// Inverting shot: a round magenta orb with a turning spiral and two curved arrows.
void InvertingShot(cairo_t* cr, int frame)
{
  double turn = frame * 2 * M_PI / 5;
  Glow(cr, 10, 10, 10, {1, 0.2, 0.9}, 0.6);
  Sphere(cr, 10, 10, 6.5, {0.75, 0.15, 0.7});
  SpiralPath(cr, 10, 10, 5.2, turn, 1.7);
  SetColour(cr, {1, 0.85, 1});
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  for (int k = 0; k < 2; ++k) {
    double a = -turn + k * M_PI;
    cairo_new_path(cr);
    cairo_arc(cr, 10, 10, 7, a, a + 1.8);
    SetColour(cr, {1, 0.6, 1});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    double ex = 10 + 7 * std::cos(a + 1.8), ey = 10 + 7 * std::sin(a + 1.8);
    double tx = -std::sin(a + 1.8), ty = std::cos(a + 1.8);
    double nx = std::cos(a + 1.8), ny = std::sin(a + 1.8);
    double head[] = {ex + tx * 2.6, ey + ty * 2.6, ex + nx * 1.8, ey + ny * 1.8,
                     ex - nx * 1.8, ey - ny * 1.8};
    Polygon(cr, head, 3);
    cairo_fill(cr);
  }
}

// Freezing shot: an angular ice crystal that turns slowly.
void FreezingShot(cairo_t* cr, int frame)
{
  double turn = frame * (M_PI / 3) / 5;
  Glow(cr, 10, 10, 10, {0.3, 0.8, 1}, 0.6);
  HexagonPath(cr, 10, 10, 5.5, turn);
  SetColour(cr, {0.6, 0.9, 1}, 0.9);
  cairo_fill(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 6; ++i) {
    double a = turn + i * M_PI / 3;
    double ca = std::cos(a), sa = std::sin(a);
    cairo_move_to(cr, 10, 10);
    cairo_line_to(cr, 10 + 7.7 * ca, 10 + 7.7 * sa);
    for (double side : {-1.0, 1.0}) {
      double b = a + side * 0.75;
      double mx = 10 + 5 * ca, my = 10 + 5 * sa;
      cairo_move_to(cr, mx, my);
      cairo_line_to(cr, mx + 3 * std::cos(b), my + 3 * std::sin(b));
    }
  }
  SetColour(cr, {0.05, 0.25, 0.45});
  cairo_set_line_width(cr, 2.2);
  cairo_stroke_preserve(cr);
  SetColour(cr, {0.92, 1, 1});
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  Glow(cr, 10, 10, 3, {1, 1, 1}, 1);
}

}  // namespace

void DrawShotSheets(const std::string& pakDir)
{
  {
    CCanvas sheet(540, 60);
    cairo_t* cr = sheet.Cr();
    for (int f = 0; f < 10; ++f) {
      {
        CCell cell(cr, 54 * f, 0, 54, 20);
        Missile(cr, f);
      }
      {
        CCell cell(cr, 54 * f, 20, 54, 20);
        Plasma(cr, f);
      }
    }
    {
      CCell cell(cr, 0, 40, 540, 20);
      LaserBeam(cr, 540);
    }
    SaveSheet(sheet, pakDir + "bullets.png");
  }
  {
    CCanvas sheet(100, 40);
    cairo_t* cr = sheet.Cr();
    for (int f = 0; f < 5; ++f) {
      {
        CCell cell(cr, 20 * f, 0, 20, 20);
        InvertingShot(cr, f);
      }
      {
        CCell cell(cr, 20 * f, 20, 20, 20);
        FreezingShot(cr, f);
      }
    }
    SaveSheet(sheet, pakDir + "bricksmovbullets.png");
  }
}

}  // namespace sprites
