// paddle.png: the upright paddle in four lengths (normal and with inverted
// controls), the flying-paddle engine and its flame, the two weapon mounts and
// the ice block over a frozen paddle.
#include "Sheets.h"

#include <cmath>

namespace sprites {

namespace {

// Paints the parts of a paddle with cairo and arranges them on one 78 x 480 sheet. DrawPaddleSheet
// opens a cell for each part and calls one painter, which works in coordinates that start at the
// cell's own corner. Within a painter the order of calls is the stacking order: on the metal parts
// a dark shape goes down first, a slightly smaller shaded one leaves it showing as a rim, and
// details follow. WriteScenePreview cuts sprites out of the finished sheet by the same cell
// positions, so both must change together.
const int PaddleW = 12;

// Metal rails with an energy core; `core` is its colour. The ends carry lamps.
void PaddleBody(cairo_t* cr, double h, Rgb core, bool inverted)
{
  RoundRect(cr, 0.5, 0.5, PaddleW - 1, h - 1, 5);
  SetColour(cr, {0.04, 0.05, 0.08});
  cairo_fill(cr);
  RoundRect(cr, 1.2, 1.2, PaddleW - 2.4, h - 2.4, 4.4);
  cairo_pattern_t* m = cairo_pattern_create_linear(1, 0, PaddleW - 1, 0);
  AddStop(m, 0, {0.45, 0.48, 0.55});
  AddStop(m, 0.25, {0.95, 0.97, 1.0});
  AddStop(m, 0.55, {0.55, 0.58, 0.66});
  AddStop(m, 1, {0.22, 0.24, 0.30});
  cairo_set_source(cr, m);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so dropping ours after the fill frees
  // nothing that is still in use.
  cairo_pattern_destroy(m);

  // energy core between the end caps
  double top = 9, bottom = h - 9;
  // Nine pixels stay free at either end for the lamps, which are centred 5 pixels from the ends.
  RoundRect(cr, 3.5, top, 5, bottom - top, 2.5);
  SetColour(cr, {0.02, 0.03, 0.08});
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(4, 0, 8, 0);
  AddStop(g, 0, Darker(core, 0.3));
  AddStop(g, 0.45, Lighter(core, 0.75));
  AddStop(g, 1, Darker(core, 0.4));
  RoundRect(cr, 4.2, top + 0.8, 3.6, bottom - top - 1.6, 1.8);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);

  // grip segments across the core, or warning chevrons when the controls are inverted
  cairo_set_line_width(cr, 0.9);
  // The marks have a fixed spacing, so a longer paddle gets more of them instead of stretched
  // ones. With h = 50 the core runs from 9 to 41 and the grips fall at 15, 21, 27 and 33.
  if (!inverted) {
    for (double y = top + 6; y < bottom - 4; y += 6) {
      SetColour(cr, Darker(core, 0.6), 0.7);
      cairo_move_to(cr, 4, y);
      cairo_line_to(cr, 8, y);
      cairo_stroke(cr);
    }
  } else {
    for (double y = top + 5; y < bottom - 5; y += 8) {
      // Chevrons alternate in direction. With h = 50 they sit at y = 14, 22 and 30, where (y -
      // top) / 8 truncates to 0, 1 and 2, so the outer two point up and the middle one down.
      bool up = static_cast<int>((y - top) / 8) % 2 == 0;
      double d = up ? -1.8 : 1.8;
      cairo_move_to(cr, 4.2, y - d);
      cairo_line_to(cr, 6, y + d);
      cairo_line_to(cr, 7.8, y - d);
      SetColour(cr, {1, 1, 0.6}, 0.95);
      cairo_stroke(cr);
    }
  }
  // end lamps
  Rgb lamp = inverted ? Rgb{1, 0.3, 0.3} : Rgb{1, 0.75, 0.2};
  for (double y : {5.0, h - 5.0}) {
    Sphere(cr, PaddleW / 2.0, y, 2.2, lamp);
    Glow(cr, PaddleW / 2.0, y, 3.2, Lighter(lamp, 0.5), 0.6);
  }
  // rim highlight
  RoundRect(cr, 1.6, 1.6, PaddleW - 3.2, h - 3.2, 4);
  SetColour(cr, {1, 1, 1}, 0.25);
  cairo_set_line_width(cr, 0.6);
  cairo_stroke(cr);
}

// A clamp that holds an attachment to the paddle at (x0..x1, y).
void Clamp(cairo_t* cr, double x0, double x1, double y, double h)
{
  RoundRect(cr, x0, y, x1 - x0, h, 1.5);
  SetColour(cr, {0.05, 0.05, 0.08});
  cairo_fill(cr);
  // Insetting by 0.7 on each side takes 1.4 off the width and height, so both must be larger than
  // that.
  RoundRect(cr, x0 + 0.7, y + 0.7, x1 - x0 - 1.4, h - 1.4, 1);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(p, 0, {0.85, 0.87, 0.92});
  AddStop(p, 1, {0.30, 0.32, 0.40});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The leftmost 12 pixels of the cell lie over the paddle when both are drawn at the same x, as the
// scene preview does; the remaining 9 stick out to the right.
void Engine(cairo_t* cr)
{
  // clamps round the paddle top and bottom, joined by a strut to the nozzle
  Clamp(cr, 0, 15, 4, 5);
  Clamp(cr, 0, 15, 41, 5);
  // The strut overlaps each clamp by one pixel, from 8 to 42 against clamps ending at 9 and
  // starting at 41, so no gap shows.
  cairo_rectangle(cr, 12.5, 8, 3, 34);
  SetColour(cr, {0.3, 0.32, 0.4});
  cairo_fill(cr);
  // nozzle bell opening to the right
  double bell[] = {10, 17, 16, 15, 20.5, 12, 20.5, 38, 16, 35, 10, 33};
  // The bell flares from 16 pixels high at x = 10 to 26 at x = 20.5. It is painted after the strut
  // and hides its middle.
  Polygon(cr, bell, 6);
  SetColour(cr, {0.05, 0.05, 0.08});
  cairo_fill(cr);
  double inner[] = {10.8, 17.8, 16, 16, 19.7, 13.3, 19.7, 36.7, 16, 34, 10.8, 32.2};
  Polygon(cr, inner, 6);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 13, 0, 37);
  AddStop(p, 0, {0.95, 0.95, 1});
  AddStop(p, 0.5, {0.45, 0.5, 0.62});
  AddStop(p, 1, {0.2, 0.2, 0.3});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 19, 14, 1.5, 22);
  SetColour(cr, {0.3, 0.7, 1}, 0.9);
  cairo_fill(cr);
}

// Draws one of three flicker frames. The frame indexes both tables directly, so it must be 0, 1 or
// 2.
void EngineFlame(cairo_t* cr, int frame)
{
  const double len[3] = {21, 17, 19};
  const double wob[3] = {0, 1.2, -1.0};
  double l = len[frame];
  Glow(cr, 14, 15, 13, {0.2, 0.5, 1}, 0.5);
  for (int layer = 0; layer < 3; ++layer) {
    // Three nested flames, from wide and blue to narrow and nearly white, at scales 1, 0.7 and
    // 0.4. In frame 0 their tips reach x = 27, 18.7 and 12.4; the inner two are pulled back by 2
    // more.
    double s = 1 - layer * 0.3;
    cairo_move_to(cr, 6, 15 - 8 * s);
    // The wobble enters the upper and lower curves with opposite signs, so a positive value
    // pinches the flame and a negative one swells it, while the tip shifts by half of it.
    cairo_curve_to(cr, 6 + l * 0.4 * s, 15 - 8 * s + wob[frame], 6 + l * 0.8 * s,
                   15 - 2 * s, 6 + l * s - (layer ? 2 : 0), 15 + wob[frame] * 0.5);
    cairo_curve_to(cr, 6 + l * 0.8 * s, 15 + 2 * s, 6 + l * 0.4 * s,
                   15 + 8 * s - wob[frame], 6, 15 + 8 * s);
    cairo_close_path(cr);
    const Rgb colours[3] = {{0.2, 0.45, 1}, {0.45, 0.85, 1}, {0.95, 1, 1}};
    SetColour(cr, colours[layer], 0.55 + 0.2 * layer);
    cairo_fill(cr);
  }
}

// Missile and plasma launcher: twin tubes on the player's side of the field.
void Launcher(cairo_t* cr)
{
  Clamp(cr, 10, 32, 3, 5);
  Clamp(cr, 10, 32, 42, 5);
  // The tubes span 8 to 22 and 28 to 42, so their outer edges meet the clamps.
  for (double y : {8.0, 28.0}) {
    RoundRect(cr, 1, y, 18, 14, 3);
    SetColour(cr, {0.04, 0.05, 0.08});
    cairo_fill(cr);
    RoundRect(cr, 1.8, y + 0.8, 16.4, 12.4, 2.5);
    BrushedMetal(cr, 1.8, y + 0.8, 16.4, 12.4, PlateMetal({0.42, 0.48, 0.40}),
                 330 + static_cast<unsigned>(y));
    // An arc is joined by a line to any current point, so the path is emptied before the muzzle is
    // begun. The second circle needs no such call, because cairo_fill clears the path.
    cairo_new_path(cr);
    // muzzle
    cairo_arc(cr, 3.5, y + 7, 3.6, 0, 2 * M_PI);
    SetColour(cr, {0.02, 0.02, 0.03});
    cairo_fill(cr);
    cairo_arc(cr, 3.5, y + 7, 2.2, 0, 2 * M_PI);
    SetColour(cr, {1, 0.45, 0.1}, 0.8);
    cairo_fill(cr);
    // hazard band
    cairo_rectangle(cr, 9, y + 1, 2.5, 12);
    SetColour(cr, {0.95, 0.75, 0.1});
    cairo_fill(cr);
  }
  // Painted last, this bar bridges the gap between the tubes from 22 to 28 and overlaps both.
  cairo_rectangle(cr, 15, 15, 4, 20);
  SetColour(cr, {0.25, 0.27, 0.33});
  cairo_fill(cr);
}

// Laser gun: one long barrel with a ruby emitter, pointing into the field.
void LaserGun(cairo_t* cr)
{
  Clamp(cr, 11, 30, 5, 5);
  Clamp(cr, 11, 30, 40, 5);
  double body[] = {9, 14, 18, 12, 18, 38, 9, 36};
  Polygon(cr, body, 4);
  SetColour(cr, {0.05, 0.05, 0.08});
  cairo_fill(cr);
  double inner[] = {9.8, 14.8, 17.2, 13, 17.2, 37, 9.8, 35.2};
  Polygon(cr, inner, 4);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 12, 0, 38);
  AddStop(p, 0, {0.9, 0.92, 0.98});
  AddStop(p, 0.5, {0.45, 0.40, 0.55});
  AddStop(p, 1, {0.2, 0.18, 0.25});
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The barrel runs on to x = 10.8, past the front of the housing at x = 9, so the two join.
  RoundRect(cr, 0.8, 21, 10, 8, 2);
  SetColour(cr, {0.05, 0.05, 0.08});
  cairo_fill(cr);
  RoundRect(cr, 1.5, 21.7, 8.6, 6.6, 1.5);
  cairo_pattern_t* b = cairo_pattern_create_linear(0, 21, 0, 29);
  AddStop(b, 0, {0.95, 0.95, 1});
  AddStop(b, 1, {0.3, 0.3, 0.4});
  cairo_set_source(cr, b);
  cairo_fill(cr);
  cairo_pattern_destroy(b);
  Sphere(cr, 3, 25, 2.4, {1, 0.15, 0.2});
  Glow(cr, 3, 25, 3.6, {1, 0.5, 0.5}, 0.7);
  // cooling fins
  for (double y = 16; y < 35; y += 3.5) {
    cairo_rectangle(cr, 12, y, 4, 1.2);
    SetColour(cr, {0.1, 0.1, 0.14}, 0.8);
    cairo_fill(cr);
  }
}

// The cell is 36 wide, so a 12-pixel paddle sits centred in it at x = 12.
void IceBlock(cairo_t* cr)
{
  double block[] = {3, 4, 30, 1.5, 34.5, 8, 33, 46, 8, 48.5, 1.5, 42};
  Polygon(cr, block, 6);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 36, 50);
  // Opacity stays between 0.5 and 0.75 so that the paddle remains visible through the ice.
  AddStop(p, 0, {0.85, 0.97, 1}, 0.75);
  AddStop(p, 0.5, {0.55, 0.82, 0.95}, 0.5);
  AddStop(p, 1, {0.35, 0.65, 0.9}, 0.7);
  cairo_set_source(cr, p);
  // The path is kept so that the same outline can be stroked as a bright edge.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, {0.9, 1, 1}, 0.95);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // facets and cracks
  cairo_set_line_width(cr, 0.8);
  SetColour(cr, {1, 1, 1}, 0.7);
  const double facet[] = {3, 4, 10, 12, 30, 1.5}, edge[] = {10, 12, 8, 48.5};
  // The facet lines meet at (10, 12) and run from there to three corners of the block, which makes
  // it look solid. Moving a corner means moving these ends too.
  Polyline(cr, facet, 3);
  Segments(cr, edge, 1);
  cairo_stroke(cr);
  SetColour(cr, {0.3, 0.6, 0.85}, 0.6);
  const double crack[] = {22, 20, 27, 28, 25, 36}, branch[] = {27, 28, 32, 30};
  Polyline(cr, crack, 3);
  // The branch starts at the middle point of the crack, (27, 28).
  Segments(cr, branch, 1);
  cairo_stroke(cr);
  double shine[] = {5, 8, 9, 11, 7, 30, 4, 26};
  Polygon(cr, shine, 4);
  SetColour(cr, {1, 1, 1}, 0.55);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // The sparkles step diagonally down to the left, through (28, 8), (19, 24) and (10, 40).
    StarPath(cr, 28 - i * 9, 8 + i * 16, 2.5, 0.6, 4, 0.3 * i);
    SetColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  }
}

}  // namespace

// The file name is appended directly, so pakDir must end with a separator.
void DrawPaddleSheet(const std::string& pakDir)
{
  CCanvas sheet(78, 480);
  cairo_t* cr = sheet.Cr();
  for (int s = 0; s < 4; ++s) {
    // Heights are 50, 80, 110 and 140. The tallest sets the row height, which is why the inverted
    // row starts at 140 and the engine at 280.
    double h = 50 + 30 * s;
    {
      // Each cell has its own block so that it is destroyed before the next one is opened.
      CCell cell(cr, 12 * s, 0, PaddleW, h);
      PaddleBody(cr, h, {0.2, 0.65, 1.0}, false);
    }
    {
      CCell cell(cr, 12 * s, 140, PaddleW, h);
      PaddleBody(cr, h, {0.95, 0.2, 0.75}, true);
    }
  }
  {
    CCell cell(cr, 0, 280, 21, 50);
    Engine(cr);
  }
  for (int f = 0; f < 3; ++f) {
    // The flames use the column right of the four 12-pixel paddles, which end at x = 48.
    CCell cell(cr, 48, 30 * f, 30, 30);
    EngineFlame(cr, f);
  }
  {
    CCell cell(cr, 0, 330, 36, 50);
    Launcher(cr);
  }
  {
    CCell cell(cr, 0, 380, 32, 50);
    LaserGun(cr);
  }
  {
    CCell cell(cr, 0, 430, 36, 50);
    IceBlock(cr);
  }
  SaveSheet(sheet, pakDir + "paddle.png");
}

}  // namespace sprites
