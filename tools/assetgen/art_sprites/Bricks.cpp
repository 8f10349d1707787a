// bricks.png: ten colour families in four plain styles, the animated bricks,
// the armoured multi-hit bricks and the special row (steel, movers, cannons,
// bombs). Every family also carries its own engraved mark, so the colour is
// never the only way to tell two bricks apart.
#include "Sheets.h"

#include <cmath>

namespace sprites {

namespace {

// Paints a grid of 20 by 30 pixel cells, ten across and thirteen down, on one canvas and saves it
// as a picture. DrawBrickSheets opens a cell for each brick and calls one drawing function, which
// works from the cell's own corner. These functions stack layers from back to front: dark outline,
// body, decoration, then mark or fittings, so the order of calls decides what stays visible. All
// of them share one cairo context, so a path, clip or fill rule left behind by one step would
// affect the next.
const int BrickW = 20, BrickH = 30;

// Channels run from 0 to 1. The index is the family number, which PlainBrick and ArmouredBrick
// also pass on as the mark, so reordering this table pairs colours with different marks.
const Rgb FamilyColours[10] = {
    {0.86, 0.13, 0.16}, {0.96, 0.50, 0.10}, {0.95, 0.80, 0.16}, {0.26, 0.76, 0.22},
    {0.10, 0.74, 0.80}, {0.18, 0.36, 0.92}, {0.56, 0.26, 0.86}, {0.92, 0.32, 0.70},
    {0.74, 0.77, 0.82}, {0.62, 0.40, 0.24}};

// The first ten values must stay in step with FamilyColours. Sparkle, value 10, has no family
// behind it and is chosen explicitly for one animated column, so a new mark placed before it would
// shift that pairing.
enum Mark { Disc, Triangle, Diamond, Plus, Square, Bars, Star, Ring, Cross, Hexagon, Sparkle };

// Only builds a path around (cx, cy), with s as roughly half the mark's size; the caller picks the
// colour and fills. There should be no current point on entry, because cairo_arc would join it to
// the circle with a straight line. A value outside the enum adds nothing.
void MarkPath(cairo_t* cr, int mark, double cx, double cy, double s)
{
  switch (mark) {
  case Disc:
    cairo_arc(cr, cx, cy, s * 0.8, 0, 2 * M_PI);
    break;
  case Triangle: {
    double p[] = {cx, cy - s, cx + s, cy + s * 0.75, cx - s, cy + s * 0.75};
    Polygon(cr, p, 3);
    break;
  }
  case Diamond: {
    double p[] = {cx, cy - s * 1.1, cx + s * 0.8, cy, cx, cy + s * 1.1, cx - s * 0.8, cy};
    Polygon(cr, p, 4);
    break;
  }
  case Plus: {
    // The side arms stop at the upright instead of crossing it. Both callers fill with the
    // even-odd rule, under which a doubly covered centre would become a hole. With s = 4.6, a is
    // 1.472 and each side arm is 3.128 long.
    double a = s * 0.32;
    cairo_rectangle(cr, cx - a, cy - s, 2 * a, 2 * s);
    cairo_rectangle(cr, cx - s, cy - a, s - a, 2 * a);
    cairo_rectangle(cr, cx + a, cy - a, s - a, 2 * a);
    break;
  }
  case Square:
    cairo_rectangle(cr, cx - s * 0.72, cy - s * 0.72, s * 1.44, s * 1.44);
    break;
  case Bars:
    cairo_rectangle(cr, cx - s, cy - s * 0.75, 2 * s, s * 0.55);
    cairo_rectangle(cr, cx - s, cy + s * 0.2, 2 * s, s * 0.55);
    break;
  case Star:
    StarPath(cr, cx, cy + s * 0.1, s * 1.1, s * 0.45, 5, 0);
    break;
  case Ring:
    cairo_arc(cr, cx, cy, s * 0.9, 0, 2 * M_PI);
    // Without a new sub-path, cairo would draw a line from the end of the outer circle to the
    // start of the inner one.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.42, 2 * M_PI, 0);
    break;
  case Cross: {
    double a = s * 0.3;
    // The same three bars as Plus, turned by 45 degrees. Cairo transforms points as they are added
    // and does not save the path with the state, so the turned outline survives the restore.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    cairo_rectangle(cr, -a, -s, 2 * a, 2 * s);
    cairo_rectangle(cr, -s, -a, s - a, 2 * a);
    cairo_rectangle(cr, a, -a, s - a, 2 * a);
    cairo_restore(cr);
    break;
  }
  case Hexagon:
    HexagonPath(cr, cx, cy, s * 0.9, M_PI / 6);
    break;
  case Sparkle:
    StarPath(cr, cx, cy, s * 1.25, s * 0.32, 4, 0);
    break;
  }
}

// Engraved mark: dark shape with a light lip on its lower right.
void EngravedMark(cairo_t* cr, int mark, double cx, double cy, double s, Rgb c)
{
  // The even-odd rule is set for the mark only and put back to winding at the end, since later
  // shapes are filled on the same context.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // The light copy goes down first, 0.7 pixels right and down. The dark copy then covers all but a
  // thin sliver of it, which reads as the lit edge of a cut.
  MarkPath(cr, mark, cx + 0.7, cy + 0.7, s);
  SetColour(cr, Lighter(c, 0.7), 0.8);
  cairo_fill(cr);
  MarkPath(cr, mark, cx, cy, s);
  // Very bright colours get a stronger darkening so the mark still stands out. Of the table's
  // colours only the silver one passes the test: 0.74 + 0.77 + 0.82 = 2.33.
  SetColour(cr, Darker(c, c.r + c.g + c.b > 2.0 ? 0.6 : 0.55), 0.95);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Glowing mark for the animated bricks: bright core with a dark rim.
void LitMark(cairo_t* cr, int mark, double cx, double cy, double s, Rgb c, double light)
{
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // A slightly larger copy is filled first, and what the smaller one leaves uncovered becomes the
  // rim.
  MarkPath(cr, mark, cx, cy, s + 0.6);
  SetColour(cr, Darker(c, 0.7), 0.9);
  cairo_fill(cr);
  MarkPath(cr, mark, cx, cy, s);
  // The lightening runs from 0.35 at light 0 to 0.95 at light 1, so the mark stays brighter than
  // its family colour even at the dimmest frame.
  SetColour(cr, Lighter(c, 0.35 + 0.6 * light));
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The one-pixel bevel every brick face gets: light along the top and left,
// shadow along the right and bottom, each stopping `end` pixels short of
// the far corner so the two never overlap.
void BevelEdges(cairo_t* cr, double end, double lightAlpha, double shadowAlpha)
{
  Bevel(cr, 1.8, 1.8, BrickW - 1.8, BrickH - 1.8, 1.8 - end, lightAlpha, shadowAlpha);
}

// The common bevelled body: dark rim, sloped bevel, raised face, gloss.
void BrickBody(cairo_t* cr, Rgb c, int style)
{
  // Each layer is inset further than the one before. Insets of 0.5, 1.3 and 3.3 leave 0.8 pixels
  // of rim and 2 pixels of sloped bevel showing around the face.
  RoundRect(cr, 0.5, 0.5, BrickW - 1, BrickH - 1, 2.5);
  SetColour(cr, Darker(c, 0.7));
  cairo_fill(cr);

  cairo_pattern_t* bevel = cairo_pattern_create_linear(1, 1, BrickW - 1, BrickH - 1);
  AddStop(bevel, 0, Lighter(c, 0.55));
  AddStop(bevel, 0.5, c);
  AddStop(bevel, 1, Darker(c, 0.5));
  RoundRect(cr, 1.3, 1.3, BrickW - 2.6, BrickH - 2.6, 2);
  cairo_set_source(cr, bevel);
  cairo_fill(cr);
  // Cairo's source holds its own reference to the pattern, so this gives up only the one from the
  // create call. Every gradient here needs such a destroy or it leaks.
  cairo_pattern_destroy(bevel);

  Rgb face = c;
  // Styles 0 and 3 keep the family colour for the face. The changed tone goes into face alone,
  // because the decoration below still needs the original c.
  if (style == 1) face = Darker(c, 0.3);
  if (style == 2) face = Lighter(c, 0.22);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, BrickH - 3);
  AddStop(p, 0, Lighter(face, 0.25));
  AddStop(p, 0.55, face);
  AddStop(p, 1, Darker(face, 0.2));
  RoundRect(cr, 3.3, 3.3, BrickW - 6.6, BrickH - 6.6, 1.5);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);

  // The decoration and gloss are clipped to the raised face. The outline is built again because
  // the fill above consumed it, and the clip has to end before BevelEdges, whose lines lie outside
  // the face at 1.8 pixels.
  cairo_save(cr);
  RoundRect(cr, 3.3, 3.3, BrickW - 6.6, BrickH - 6.6, 1.5);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.8);
  if (style == 1) {
    // grooved: deep ribs above and below a smooth band that carries the mark
    for (double y : {5.0, 8.0, 20.0, 23.0, 26.0}) {
      // Each rib is 1.3 pixels of shadow over 0.9 of light, 2.2 of the 3 pixel spacing. The rib at
      // 8 ends at 10.2, just above the smooth band, and the one at 26 is cut off by the clip at
      // 26.7.
      cairo_rectangle(cr, 3, y, BrickW - 6, 1.3);
      SetColour(cr, Darker(face, 0.6), 0.75);
      cairo_fill(cr);
      cairo_rectangle(cr, 3, y + 1.3, BrickW - 6, 0.9);
      SetColour(cr, Lighter(c, 0.1), 0.7);
      cairo_fill(cr);
    }
    RoundRect(cr, 3.6, 10.6, BrickW - 7.2, 8.8, 1.5);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 10.6, 0, 19.4);
    AddStop(band, 0, Lighter(c, 0.15));
    AddStop(band, 1, c);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
  } else if (style == 2) {
    // framed: a light raised border round a sunken centre panel
    RoundRect(cr, 5.5, 6, BrickW - 11, BrickH - 12, 1.2);
    cairo_pattern_t* well = cairo_pattern_create_linear(0, 6, 0, BrickH - 6);
    AddStop(well, 0, Darker(c, 0.25));
    AddStop(well, 1, c);
    cairo_set_source(cr, well);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
    cairo_set_line_width(cr, 1);
    // Dark lines at the top and left with light ones at the bottom and right reverse the outer
    // bevel, which makes the panel look sunken.
    SetColour(cr, Darker(c, 0.6), 0.8);
    cairo_move_to(cr, 5.5, BrickH - 6.5);
    cairo_line_to(cr, 5.5, 5.5);
    cairo_line_to(cr, BrickW - 5.5, 5.5);
    cairo_stroke(cr);
    SetColour(cr, {1, 1, 1}, 0.65);
    cairo_move_to(cr, BrickW - 5, 6.5);
    cairo_line_to(cr, BrickW - 5, BrickH - 5.5);
    cairo_line_to(cr, 6, BrickH - 5.5);
    cairo_stroke(cr);
  } else if (style == 3) {
    // crystal: a cut gem - a flat table in the middle, four sloped facets
    const double l = 3.3, t = 3.3, r = BrickW - 3.3, b = BrickH - 3.3;
    // The table spans (7, 9) to (13, 21), and neighbouring facets share its corners so no gap
    // opens between them. They are translucent white and black overlays, so the same code shades
    // any family colour.
    const double tl = 7, tt = 9, tr = BrickW - 7, tb = BrickH - 9;
    double top[] = {l, t, r, t, tr, tt, tl, tt};
    double left[] = {l, t, tl, tt, tl, tb, l, b};
    double right[] = {r, t, r, b, tr, tb, tr, tt};
    double bottom[] = {l, b, tl, tb, tr, tb, r, b};
    Polygon(cr, top, 4);
    SetColour(cr, {1, 1, 1}, 0.5);
    cairo_fill(cr);
    Polygon(cr, left, 4);
    SetColour(cr, {1, 1, 1}, 0.2);
    cairo_fill(cr);
    Polygon(cr, right, 4);
    SetColour(cr, {0, 0, 0}, 0.22);
    cairo_fill(cr);
    Polygon(cr, bottom, 4);
    SetColour(cr, {0, 0, 0}, 0.4);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.6);
    SetColour(cr, {1, 1, 1}, 0.6);
    // The same index pairs pick different edges because the arrays list their corners in different
    // orders. From top they give the outer and inner horizontal edges, from bottom the two lower
    // diagonals.
    for (double* p : {top, bottom}) {
      cairo_move_to(cr, p[0], p[1]);
      cairo_line_to(cr, p[2], p[3]);
      cairo_move_to(cr, p[4], p[5]);
      cairo_line_to(cr, p[6], p[7]);
    }
    cairo_stroke(cr);
    // a glint on the upper left corner of the table
    Glow(cr, tl + 0.5, tt + 0.5, 2.6, {1, 1, 1}, 0.95);
  }
  // gloss over the upper face
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 13);
  // The gloss is weaker on the grooved style so the dark ribs in the upper half are not washed
  // out.
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, style == 1 ? 0.22 : 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 3, 3, BrickW - 6, 10);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);

  // crisp bevel edges
  BevelEdges(cr, 3, 0.55, 0.45);
}

void PlainBrick(cairo_t* cr, int family, int style)
{
  // The family is used unchecked as a table index and must be 0 to 9.
  Rgb c = FamilyColours[family];
  BrickBody(cr, c, style);
  EngravedMark(cr, family, BrickW / 2.0, BrickH / 2.0, 4.6, style == 1 ? Darker(c, 0.2) : c);
}

// Animated bricks pulse with an inner light and a shine sweeping across.
// `light` is 0..1, `sweep` the shine band position 0..1.
void AnimatedBrick(cairo_t* cr, int family, int mark, double light, double sweep)
{
  Rgb c = FamilyColours[family];
  BrickBody(cr, Mix(c, Lighter(c, 0.18), light), 0);
  cairo_save(cr);
  RoundRect(cr, 1.3, 1.3, BrickW - 2.6, BrickH - 2.6, 2);
  cairo_clip(cr);
  Glow(cr, BrickW / 2.0, BrickH / 2.0, 8 + 4 * light, mark == Sparkle ? Rgb{1, 0.35, 0.3} : Lighter(c, 0.6),
       0.2 + 0.4 * light);
  // Moves a slanted band from left to right. At sweep 0 it lies between x = -26 and -9, outside
  // the brick; at 0.5, sx is 8 and it crosses the face; at 1, sx is 30 and it has passed the
  // rounded right edge.
  double sx = -14 + sweep * 44;
  double band[] = {sx, 0, sx + 5, 0, sx - 7, BrickH, sx - 12, BrickH};
  Polygon(cr, band, 4);
  SetColour(cr, {1, 1, 1}, 0.45);
  cairo_fill(cr);
  // The clip ends before the mark is drawn, so the shine passes beneath the mark and not over it.
  cairo_restore(cr);
  if (mark == Sparkle) {
    // the bonus brick: a golden sparkle that flares with the pulse
    Glow(cr, BrickW / 2.0, BrickH / 2.0, 5 + 1.5 * light, {1, 0.9, 0.5}, 0.45 + 0.3 * light);
    LitMark(cr, mark, BrickW / 2.0, BrickH / 2.0, 4.8 + 0.6 * light, {1, 0.75, 0.1}, light);
  } else {
    LitMark(cr, mark, BrickW / 2.0, BrickH / 2.0, 4.4, c, light);
  }
}

void ArmourPlate(cairo_t* cr, double y)
{
  RoundRect(cr, 2.5, y, BrickW - 5, 3.8, 1);
  SetColour(cr, {0.12, 0.13, 0.16});
  // The outline is kept because it becomes the clip further down. The metal is then laid 0.5
  // pixels inside it, leaving a dark edge around the plate.
  cairo_fill_preserve(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 3.8);
  AddStop(p, 0, {0.93, 0.95, 0.98});
  AddStop(p, 0.5, {0.62, 0.66, 0.72});
  AddStop(p, 1, {0.35, 0.38, 0.44});
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, 0.7);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 3, y + 0.5, BrickW - 6, 2.8);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(p);
  // Both entries have to be double for the list to have a single type, hence 5.0 on each side.
  for (double x : {5.0, BrickW - 5.0}) {
    cairo_arc(cr, x, y + 1.9, 1.0, 0, 2 * M_PI);
    SetColour(cr, {0.2, 0.2, 0.25});
    cairo_fill(cr);
    cairo_arc(cr, x - 0.3, y + 1.6, 0.45, 0, 2 * M_PI);
    SetColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
  }
}

void ArmouredBrick(cairo_t* cr, int family, int plates)
{
  Rgb c = FamilyColours[family];
  BrickBody(cr, c, 0);
  EngravedMark(cr, family, BrickW / 2.0, 9.5, 3.8, c);
  // Plates start at 15, 19.6 and 24.2, each 3.8 tall with a 0.8 gap, so the third ends at 28. A
  // fourth would reach 32.6 and leave the cell. The mark above is smaller and higher to make room.
  for (int i = 0; i < plates; ++i) ArmourPlate(cr, 15.0 + 4.6 * i);
}

void SteelPlate(cairo_t* cr, Rgb metal, unsigned seed)
{
  RoundRect(cr, 0.5, 0.5, BrickW - 1, BrickH - 1, 2);
  SetColour(cr, {0.06, 0.06, 0.08});
  cairo_fill(cr);
  RoundRect(cr, 1.3, 1.3, BrickW - 2.6, BrickH - 2.6, 1.5);
  BrushedMetal(cr, 1.3, 1.3, BrickW - 2.6, BrickH - 2.6, PlateMetal(metal), seed);
  // Drops any outline still pending, so it cannot become part of the bevel's drawing.
  cairo_new_path(cr);
  BevelEdges(cr, 2.5, 0.6, 0.6);
}

void Rivet(cairo_t* cr, double x, double y, double r)
{
  cairo_arc(cr, x + 0.4, y + 0.4, r, 0, 2 * M_PI);
  SetColour(cr, {0, 0, 0}, 0.6);
  cairo_fill(cr);
  Sphere(cr, x, y, r, {0.7, 0.72, 0.78});
}

void StrongBrick(cairo_t* cr, int variant)
{
  const Rgb metals[3] = {{0.55, 0.58, 0.64}, {0.42, 0.40, 0.38}, {0.40, 0.46, 0.55}};
  // The variant indexes metals and must be 0 to 2. Adding it to the seed gives each variant its
  // own brushed grain.
  SteelPlate(cr, metals[variant], 811 + variant);
  for (double x : {4.5, BrickW - 4.5})
    for (double y : {4.5, BrickH - 4.5}) Rivet(cr, x, y, 1.5);
  cairo_set_line_width(cr, 1.4);
  if (variant == 0) {
    // welded seam across the middle
    SetColour(cr, {0.1, 0.1, 0.12}, 0.8);
    cairo_move_to(cr, 2, 15);
    cairo_line_to(cr, BrickW - 2, 15);
    cairo_stroke(cr);
    SetColour(cr, {1, 1, 1}, 0.35);
    cairo_move_to(cr, 2, 16.2);
    cairo_line_to(cr, BrickW - 2, 16.2);
    cairo_stroke(cr);
  } else if (variant == 1) {
    // cross bracing
    SetColour(cr, {0.12, 0.1, 0.08}, 0.85);
    cairo_move_to(cr, 5, 7);
    cairo_line_to(cr, BrickW - 5, BrickH - 7);
    cairo_move_to(cr, BrickW - 5, 7);
    cairo_line_to(cr, 5, BrickH - 7);
    cairo_stroke(cr);
    SetColour(cr, {1, 0.9, 0.8}, 0.3);
    cairo_set_line_width(cr, 0.6);
    // Repeats the first diagonal 0.6 pixels to the right and up as a thin highlight.
    cairo_move_to(cr, 5.6, 6.4);
    cairo_line_to(cr, BrickW - 4.4, BrickH - 7.6);
    cairo_stroke(cr);
  } else {
    // heavy central bolt
    HexagonPath(cr, BrickW / 2.0, BrickH / 2.0, 4.5, 0);
    SetColour(cr, {0.08, 0.09, 0.12});
    cairo_fill(cr);
    HexagonPath(cr, BrickW / 2.0, BrickH / 2.0, 3.5, 0);
    cairo_pattern_t* p = cairo_pattern_create_linear(6, 11, 14, 19);
    AddStop(p, 0, {0.85, 0.9, 0.95});
    AddStop(p, 1, {0.3, 0.34, 0.42});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

// Movable bricks: a steel sled on rails with glowing direction arrows.
void MovableBrick(cairo_t* cr, bool up, bool down)
{
  // The flags become distinct seeds: 841 for down only, 842 for up only and 843 for both.
  SteelPlate(cr, {0.30, 0.36, 0.48}, 840 + up * 2 + down);
  for (double x : {3.2, BrickW - 3.2}) {
    cairo_rectangle(cr, x - 0.8, 3, 1.6, BrickH - 6);
    SetColour(cr, {0.05, 0.08, 0.12}, 0.9);
    cairo_fill(cr);
  }
  RoundRect(cr, 5, 4, BrickW - 10, BrickH - 8, 1.5);
  SetColour(cr, {0.02, 0.05, 0.10}, 0.9);
  cairo_fill(cr);
  Glow(cr, BrickW / 2.0, BrickH / 2.0, 10, {0.2, 0.9, 1.0}, 0.35);
  const Rgb lit = {0.55, 1.0, 1.0};
  // Draws one arrow from its tail at y0 to its tip at y1. The path is preserved after the fill so
  // the same outline can be stroked.
  auto arrow = [&](double y0, double y1) {
    Arrow(cr, BrickW / 2.0, y0, BrickW / 2.0, y1, 5, 2.4);
    SetColour(cr, lit);
    cairo_fill_preserve(cr);
    SetColour(cr, {0, 0.2, 0.3}, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  };
  // Two directions share the height as 10 pixel arrows from the middle, while a single one gets 19
  // pixels. With both flags false the last branch would draw an up arrow.
  if (up && down) {
    arrow(15, 5);
    arrow(15, 25);
  } else if (down) {
    arrow(6, 25);
  } else {
    arrow(24, 5);
  }
}

// Adds lines to the path and leaves the stroke to the caller. Each of the six arms carries two
// twigs that leave it at 0.55 of its length, about 40 degrees to either side; with r = 4.8 they
// start at 2.64 and are 1.68 long.
void Snowflake(cairo_t* cr, double cx, double cy, double r, double turn)
{
  for (int i = 0; i < 6; ++i) {
    double a = turn + i * M_PI / 3;
    double ca = std::cos(a), sa = std::sin(a);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * ca, cy + r * sa);
    for (double side : {-1.0, 1.0}) {
      double b = a + side * 0.7;
      double mx = cx + r * 0.55 * ca, my = cy + r * 0.55 * sa;
      cairo_move_to(cr, mx, my);
      cairo_line_to(cr, mx + r * 0.35 * std::cos(b), my + r * 0.35 * std::sin(b));
    }
  }
}

// Cannons: the inverting one has a round dome with a spiral, the freezing one
// an angular ice-blue housing with a snowflake. Both barrels face the paddle.
void CannonBrick(cairo_t* cr, bool freezing)
{
  Rgb metal = freezing ? Rgb{0.42, 0.58, 0.70} : Rgb{0.40, 0.28, 0.52};
  SteelPlate(cr, metal, freezing ? 880 : 870);
  // barrel
  cairo_pattern_t* b = cairo_pattern_create_linear(0, 12, 0, 18);
  AddStop(b, 0, {0.85, 0.88, 0.92});
  AddStop(b, 0.5, {0.35, 0.38, 0.45});
  AddStop(b, 1, {0.12, 0.12, 0.16});
  // The barrel is drawn before the housing, which hides its inner end. The round dome reaches x =
  // 16, so only the last 3 pixels and the taller muzzle band stay visible.
  cairo_rectangle(cr, 10, 12.2, 9, 5.6);
  cairo_set_source(cr, b);
  cairo_fill(cr);
  cairo_pattern_destroy(b);
  cairo_rectangle(cr, 17.2, 11.4, 1.6, 7.2);
  SetColour(cr, {0.1, 0.1, 0.12});
  cairo_fill(cr);
  if (!freezing) {
    cairo_arc(cr, 9, 15, 7, 0, 2 * M_PI);
    SetColour(cr, {0.08, 0.02, 0.1});
    cairo_fill(cr);
    Sphere(cr, 9, 15, 6.2, {0.75, 0.2, 0.75});
    SpiralPath(cr, 9, 15, 4.6, 0, 1.6);
    SetColour(cr, {1, 0.85, 1});
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // warning arrows: the controls get turned around
    double top[] = {4, 4.5, 8, 2.5, 8, 6.5};
    Polygon(cr, top, 3);
    double bottom[] = {14, 25.5, 10, 23.5, 10, 27.5};
    Polygon(cr, bottom, 3);
    SetColour(cr, {1, 0.5, 1});
    cairo_fill(cr);
  } else {
    double oct[16];
    // Starting at an eighth of pi puts flat sides at the top, bottom, left and right. The first
    // corner is about (15.65, 17.76). The array is then refilled with radius 6.2, which leaves a
    // dark border one pixel wide.
    for (int i = 0; i < 8; ++i) {
      double a = M_PI / 8 + i * M_PI / 4;
      oct[2 * i] = 9 + 7.2 * std::cos(a);
      oct[2 * i + 1] = 15 + 7.2 * std::sin(a);
    }
    Polygon(cr, oct, 8);
    SetColour(cr, {0.02, 0.1, 0.16});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
      double a = M_PI / 8 + i * M_PI / 4;
      oct[2 * i] = 9 + 6.2 * std::cos(a);
      oct[2 * i + 1] = 15 + 6.2 * std::sin(a);
    }
    Polygon(cr, oct, 8);
    cairo_pattern_t* p = cairo_pattern_create_linear(3, 9, 15, 21);
    AddStop(p, 0, {0.85, 0.98, 1});
    AddStop(p, 1, {0.15, 0.5, 0.75});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Snowflake(cr, 9, 15, 4.8, M_PI / 6);
    SetColour(cr, {0.05, 0.2, 0.35});
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // frost crystals in the corners
    for (double y : {4.0, 26.0}) {
      StarPath(cr, 4.5, y, 2.4, 0.7, 4, 0);
      SetColour(cr, {0.9, 1, 1}, 0.9);
      cairo_fill(cr);
    }
  }
}

void HazardStripes(cairo_t* cr, Rgb a, Rgb b)
{
  RoundRect(cr, 0.5, 0.5, BrickW - 1, BrickH - 1, 2);
  SetColour(cr, {0.05, 0.05, 0.05});
  cairo_fill(cr);
  cairo_save(cr);
  RoundRect(cr, 1.3, 1.3, BrickW - 2.6, BrickH - 2.6, 1.5);
  cairo_clip(cr);
  SetColour(cr, a);
  cairo_paint(cr);
  SetColour(cr, b);
  // Stripes are 3 pixels wide, 6 apart, and lean 12 pixels over the height. They must begin left
  // of zero: i = -2 starts at x = -12 but ends at 0 to 3 on the bottom edge. The single fill after
  // the loop counts on Polygon adding to the current path.
  for (int i = -4; i < 8; ++i) {
    double x = i * 6.0;
    double p[] = {x, 0, x + 3, 0, x + 3 + 12, 30, x + 12, 30};
    Polygon(cr, p, 4);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void BombBrick(cairo_t* cr, bool mine)
{
  if (mine)
    HazardStripes(cr, {0.95, 0.78, 0.1}, {0.1, 0.1, 0.1});
  else
    HazardStripes(cr, {0.75, 0.1, 0.08}, {0.35, 0.03, 0.03});
  // The body sits 2 pixels below the cell's middle to leave headroom for the fuse, whose spark is
  // centred at y = 17 - 6.5 - 6.5 = 4.
  double cx = 10, cy = 17, r = 6.5;
  Glow(cr, cx, cy, 10, {1, 0.4, 0.1}, 0.5);
  if (mine) {
    // The spikes go under the sphere. Their inner radius of 5 is hidden by its 6.5, so only the
    // tips, out to 9.1, stick out.
    StarPath(cr, cx, cy, r + 2.6, r - 1.5, 8, M_PI / 8);
    SetColour(cr, {0.05, 0.05, 0.07});
    cairo_fill(cr);
  }
  Sphere(cr, cx, cy, r, {0.22, 0.22, 0.28});
  if (!mine) {
    // fuse and spark
    cairo_rectangle(cr, cx + 1, cy - r - 2, 3, 3);
    SetColour(cr, {0.5, 0.5, 0.55});
    cairo_fill(cr);
    cairo_move_to(cr, cx + 2.5, cy - r - 2);
    cairo_curve_to(cr, cx + 3, cy - r - 5, cx + 6, cy - r - 4, cx + 6, cy - r - 6.5);
    SetColour(cr, {0.85, 0.75, 0.55});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    StarPath(cr, cx + 6, cy - r - 6.5, 3, 0.9, 5, 0.3);
    SetColour(cr, {1, 0.95, 0.4});
    cairo_fill(cr);
  } else {
    cairo_arc(cr, cx, cy, 2.2, 0, 2 * M_PI);
    SetColour(cr, {1, 0.25, 0.1});
    cairo_fill(cr);
    Glow(cr, cx, cy, 3.5, {1, 0.8, 0.4}, 0.9);
  }
  // warning exclamation on the bomb body
  if (!mine) {
    cairo_rectangle(cr, cx - 0.8, cy - 3.2, 1.6, 3.8);
    cairo_rectangle(cr, cx - 0.8, cy + 1.6, 1.6, 1.6);
    SetColour(cr, {1, 0.85, 0.2});
    cairo_fill(cr);
  }
}

}  // namespace

void DrawBrickSheets(const std::string& pakDir)
{
  CCanvas sheet(200, 390);
  cairo_t* cr = sheet.Cr();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 10; ++col) {
      // The cell needs a name so that it lasts until the brick is drawn; an unnamed temporary
      // would end before the next statement.
      CCell cell(cr, col * BrickW, row * BrickH, BrickW, BrickH);
      PlainBrick(cr, col, row);
    }
  // Animated bricks: pink and red swap places so that the bonus brick (48) is
  // the one red brick of the row; each keeps the mark of its colour family,
  // except the bonus brick, which shows a sparkle.
  for (int frame = 0; frame < 5; ++frame)
    for (int col = 0; col < 10; ++col) {
      // Column 0 takes family 7 with its Ring mark and column 7 takes family 0 with the Sparkle,
      // so no animated brick shows the Disc.
      int family = col == 0 ? 7 : col == 7 ? 0 : col;
      int mark = col == 7 ? Sparkle : family;
      double light, sweep;
      if (col == 9) {
        // kind 50 loops forward: a cyclic pulse
        light = 0.5 - 0.5 * std::cos(2 * M_PI * frame / 5.0);
        sweep = frame / 5.0;
      } else {
        // the others play forwards then backwards: a ramp
        light = frame / 4.0;
        sweep = frame / 4.0;
      }
      CCell cell(cr, col * BrickW, (4 + frame) * BrickH, BrickW, BrickH);
      AnimatedBrick(cr, family, mark, light, sweep);
    }
  for (int plates = 1; plates <= 3; ++plates)
    for (int col = 0; col < 10; ++col) {
      // One to three plates go to rows 9 to 11, directly below the five animated rows.
      CCell cell(cr, col * BrickW, (8 + plates) * BrickH, BrickW, BrickH);
      ArmouredBrick(cr, col, plates);
    }
  const double y = 12 * BrickH;
  for (int col = 0; col < 10; ++col) {
    CCell cell(cr, col * BrickW, y, BrickW, BrickH);
    switch (col) {
    case 0: case 1: case 2: StrongBrick(cr, col); break;
    case 3: MovableBrick(cr, true, true); break;
    case 4: MovableBrick(cr, false, true); break;
    case 5: MovableBrick(cr, true, false); break;
    case 6: CannonBrick(cr, false); break;
    case 7: CannonBrick(cr, true); break;
    case 8: BombBrick(cr, false); break;
    case 9: BombBrick(cr, true); break;
    }
  }
  // The file name is appended as it is, so pakDir has to end with a path separator.
  SaveSheet(sheet, pakDir + "bricks.png");
}

}  // namespace sprites
