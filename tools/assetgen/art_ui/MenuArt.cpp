// Menu art: the button faces, the pointer, the dimming tile, the hint pop-ups
// and the scroller's dot.
#include "ArtUi.h"

#include "common/AssetIO.h"

#include <cmath>

namespace artui {

namespace {

const Rgb kCyan = {0.30, 0.85, 1.0};
// Takes over from kCyan as the lettering colour of hot buttons. It is not limited to hot states:
// the pointer's edge and the seam of the hint panels use it too.
const Rgb kHot = {0.55, 1.0, 1.0};

// Draws text as a neon tube: a wide soft glow, then a bright core. The glow is
// computed on a surface the size of the target so it is never clipped early.
void NeonText(cairo_t* cr, int w, int h, const char* text, Face face, double size, double cx,
              double baseline, Rgb c, double glow, bool hot)
{
  // The mask shares its coordinate system with the target, so the same cx and baseline place the
  // text in both and the glow lands exactly behind the letters.
  Surface mask = NewSurface(w, h);
  {
    // The inner scope ends the mask's context before PaintGlow reads the mask.
    Context m = NewContext(mask);
    UseFace(m.get(), face, size);
    CentredTextPath(m.get(), text, cx, baseline);
    cairo_set_source_rgb(m.get(), 1, 1, 1);
    cairo_fill(m.get());
  }
  PaintGlow(cr, mask.get(), c, glow, hot ? 4 : 3);
  // Hot text gets a second, tighter glow on top of the wide one, which brightens the area right
  // around the strokes.
  if (hot) PaintGlow(cr, mask.get(), c, 0.6 * glow, 1);
  // The font belongs to the cairo context, so the choice made on the mask's context does not carry
  // over and has to be repeated here.
  UseFace(cr, face, size);
  CentredTextPath(cr, text, cx, baseline);
  cairo_set_source_rgba(cr, 0, 0.02, 0.08, 0.9);
  // The stroke is centred on the letter outlines and the fill below covers its inner half, so 0.8
  // of the 1.6 px stays visible as a dark rim. The path has to be preserved for that fill.
  cairo_set_line_width(cr, 1.6);
  cairo_stroke_preserve(cr);
  // The gradient runs over roughly the height of the capitals: size 15.5 on baseline 20 gives y
  // 8.4 to 20. Beyond either end cairo continues the end colour.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, baseline - size * 0.75, 0, baseline);
  if (hot) {
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75 + 0.25 * c.r, 0.75 + 0.25 * c.g, 1);
  } else {
    cairo_pattern_add_color_stop_rgb(p, 0, 0.6 + 0.4 * c.r, 0.6 + 0.4 * c.g, 0.6 + 0.4 * c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.8, c.g * 0.8, c.b * 0.9);
  }
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Left or right chevron pair for the arrow buttons.
void ArrowPath(cairo_t* cr, double cx, double cy, int dir)
{
  for (int k = 0; k < 2; ++k) {
    // The two chevrons are 9 px apart, and the -4 centres the pair. For dir 1 they sit at cx - 4
    // and cx + 5; with tails at -5 and tips at +4 the pair spans cx - 9 to cx + 9. For dir -1 the
    // same span is mirrored.
    double x = cx + dir * (k * 9 - 4);
    cairo_move_to(cr, x - dir * 5, cy - 7);
    cairo_line_to(cr, x + dir * 4, cy);
    cairo_line_to(cr, x - dir * 5, cy + 7);
    // This notch, 4 px in from the tails, turns a solid triangle into a chevron.
    cairo_line_to(cr, x - dir * 1, cy);
    cairo_close_path(cr);
  }
}

// One button face, w x 29: a brushed-metal plate around a dark glass inset
// carrying neon lettering (or arrows when dir is not 0).
Surface ButtonFace(int w, const char* label, int dir, bool hot, unsigned seed)
{
  const int h = 29;
  Surface s = NewSurface(w, h);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  // Plate.
  cairo_save(cr);
  // The rounded clip keeps the metal texture out of the corners. It is lifted by the restore
  // below, before the outline is stroked, or it would cut into that line.
  RoundRect(cr, 1, 2, w - 2, 25, 7);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 2, w, 25);
  BrushedMetal(cr, 0, 2, w, 25, PanelMetal(hot ? Rgb{0.55, 0.62, 0.78} : Rgb{0.40, 0.44, 0.54}),
               seed);
  cairo_restore(cr);
  // The half-pixel offsets put the 1 px line squarely on whole pixels instead of smearing it over
  // two.
  RoundRect(cr, 1.5, 2.5, w - 3, 24, 6.5);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.0, 0.0, 0.05, 0.9);
  cairo_stroke(cr);
  // Top sheen.
  cairo_set_source_rgba(cr, 1, 1, 1, hot ? 0.55 : 0.35);
  // The line starts and ends where the 7 px corner curves of the plate do: 1 + 7 = 8 on the left
  // and w - 8 on the right.
  cairo_move_to(cr, 8, 3.5);
  cairo_line_to(cr, w - 8, 3.5);
  cairo_stroke(cr);
  // Glass inset.
  const double ix = 6, iy = 6, iw = w - 12, ih = 17;
  RoundRect(cr, ix, iy, iw, ih, 4);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, iy, 0, iy + ih);
  if (hot) {
    cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.16, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.05, 0.08, 0.24);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.12, 0.10, 0.34);
  } else {
    cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.07, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.02, 0.03, 0.08);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.04, 0.05, 0.12);
  }
  cairo_set_source(cr, g);
  // The path is kept so that the same outline also gets its dark edge. The line width of 1 set for
  // the plate is still in force here and for the strokes that follow.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_stroke(cr);
  RoundRect(cr, ix + 1, iy + 1, iw - 2, ih - 2, 3);
  cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, hot ? 0.55 : 0.16);
  cairo_stroke(cr);
  // Glass reflection on the upper half.
  cairo_save(cr);
  // With ih = 17 this is 7.5 px high, from y 7 to 14.5, so it ends on the button's horizontal
  // centre line.
  RoundRect(cr, ix + 1, iy + 1, iw - 2, ih / 2 - 1, 3);
  cairo_set_source_rgba(cr, 1, 1, 1, hot ? 0.09 : 0.05);
  cairo_fill(cr);
  cairo_restore(cr);
  // Status lamps at both ends of the inset.
  for (int side = 0; side < 2; ++side) {
    double lx = side ? w - 12.5 : 12.5, ly = 14.5;
    // Narrow faces, such as the 77 px arrow buttons, get no lamps; the 124 px ones do. The test
    // gives the same answer for both sides, so leaving on the first pass skips both.
    if (w < 100) break;
    cairo_pattern_t* lamp = cairo_pattern_create_radial(lx, ly, 0, lx, ly, 4);
    if (hot) {
      cairo_pattern_add_color_stop_rgba(lamp, 0, 1, 1, 1, 1);
      cairo_pattern_add_color_stop_rgba(lamp, 0.4, kHot.r, kHot.g, kHot.b, 0.9);
      cairo_pattern_add_color_stop_rgba(lamp, 1, kCyan.r, kCyan.g, kCyan.b, 0);
    } else {
      cairo_pattern_add_color_stop_rgba(lamp, 0, 0.2, 0.35, 0.5, 1);
      cairo_pattern_add_color_stop_rgba(lamp, 1, 0.1, 0.2, 0.3, 0);
    }
    cairo_set_source(cr, lamp);
    cairo_arc(cr, lx, ly, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(lamp);
  }
  Rgb colour = hot ? kHot : kCyan;
  // A non-zero dir wins over the label, which is then ignored; the arrow entries pass an empty
  // one.
  if (dir != 0) {
    Surface mask = NewSurface(w, h);
    {
      Context m = NewContext(mask);
      ArrowPath(m.get(), w / 2.0, 14.5, dir);
      cairo_set_source_rgb(m.get(), 1, 1, 1);
      cairo_fill(m.get());
    }
    PaintGlow(cr, mask.get(), colour, hot ? 1.0 : 0.7, 3);
    ArrowPath(cr, w / 2.0, 14.5, dir);
    cairo_set_source_rgb(cr, hot ? 1.0 : 0.55, hot ? 1.0 : 0.9, 1.0);
    cairo_fill(cr);
  } else {
    NeonText(cr, w, h, label, Face::JuraBold, 15.5, w / 2.0, 20, colour, hot ? 1.0 : 0.65, hot);
  }
  return s;
}

// Builds the button sheet: plain faces in the left 248 px, their hot twins at the same place in
// the right 248 px. Rows are 29 px high, matching ButtonFace, and the last one ends at 348 + 29 =
// 377, the sheet's height. No entry uses the rows at y 145 and 290.
void MakeButtons(const std::string& pakDir)
{
  // x and y are the top-left corner of the plain face on the sheet; the position of the hot one is
  // derived from it.
  struct Entry {
    int x, y, w;
    const char* label;
    int dir;
  };
  const Entry entries[] = {
      {0, 0, 248, "PLAY", 0},          {0, 29, 248, "HIGH SCORES", 0},
      {0, 58, 248, "OPTIONS", 0},      {0, 87, 248, "HELP", 0},
      {0, 116, 248, "QUIT", 0},        {0, 174, 124, "OK", 0},
      {124, 174, 124, "CANCEL", 0},    {0, 203, 77, "", -1},
      {124, 203, 77, "", 1},           {0, 232, 248, "NEW GAME", 0},
      {0, 261, 248, "CONTINUE", 0},    {0, 319, 248, "LEVEL EDITOR", 0},
      {0, 348, 248, "CUSTOM LEVELS", 0},
  };
  Surface sheet = NewSurface(496, 377);
  Context c = NewContext(sheet);
  // Each face takes the next seed, 101 to 126 for the 13 entries, so the metal texture is not
  // seeded alike twice. Inserting or reordering entries changes the seeds of the faces after them.
  unsigned seed = 101;
  for (const Entry& e : entries) {
    for (int hot = 0; hot < 2; ++hot) {
      Surface face = ButtonFace(e.w, e.label, e.dir, hot != 0, seed++);
      // Hot CANCEL, for example, lands at x 124 + 248 = 372 and ends at 496, the right edge.
      // Outside the face the source is transparent, so painting the whole sheet leaves the other
      // faces alone.
      cairo_set_source_surface(c.get(), face.get(), e.x + 248 * hot, e.y);
      cairo_paint(c.get());
    }
  }
  assetgen::WritePng(pakDir + "mainmenuicons.png", sheet.get());
}

// The menu pointer: its tip is at (8, 0), the sheet's top-left is drawn at
// (mouse x - 8, mouse y).
void MakeCursor(const std::string& pakDir)
{
  const int w = 26, h = 28;
  Surface s = NewSurface(w, h);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  // One outline serves both the glow mask and the arrow itself, so the two cannot drift apart. The
  // 7 given to Polygon counts points, that is half the numbers in the array. The first point is
  // the tip, at the centre of pixel (8, 0).
  auto arrow = [](cairo_t* k) {
    const double outline[] = {8.5, 0.5,  8.5,  19.5, 12.8, 15.6, 16.2, 23.2,
                              19.2, 21.8, 15.8, 14.4, 21.5, 13.8};
    Polygon(k, outline, 7);
  };
  Surface mask = NewSurface(w, h);
  {
    Context m = NewContext(mask);
    arrow(m.get());
    cairo_set_source_rgb(m.get(), 1, 1, 1);
    cairo_fill(m.get());
  }
  PaintGlow(cr, mask.get(), kCyan, 0.8, 2);
  arrow(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(8, 0, 18, 22);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 0.5, 0.72, 0.80, 0.92);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.38, 0.44, 0.58);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.0);
  // Mitre joins keep the tip pointed.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_source_rgb(cr, 0.02, 0.04, 0.12);
  cairo_stroke(cr);
  // Neon edge along the left side, where the eye finds the tip.
  cairo_move_to(cr, 9.6, 3);
  // The dark outline covers x 8 to 9 along this side; a 1 px line at 9.6 runs just inside it.
  cairo_line_to(cr, 9.6, 16.5);
  cairo_set_source_rgba(cr, kHot.r, kHot.g, kHot.b, 0.9);
  cairo_stroke(cr);
  assetgen::WritePng(pakDir + "cursor.png", s.get());
}

// A single flat colour, so copies laid side by side show no pattern. At 0.62 opacity a little over
// a third of the backdrop shows through.
void MakeTransp(const std::string& pakDir)
{
  Surface s = NewSurface(160, 120);
  Context c = NewContext(s);
  cairo_set_source_rgba(c.get(), 0.01, 0.02, 0.06, 0.62);
  cairo_paint(c.get());
  assetgen::WritePng(pakDir + "transp.png", s.get());
}

// Dialog panel with its pointer; corner 0 bottom-left, 1 bottom-right,
// 2 top-left, 3 top-right, drawn in a 256 x 188 cell at (ox, oy).
void HintPanel(cairo_t* cr, double ox, double oy, int corner, unsigned seed)
{
  const bool bottom = corner < 2, left = (corner % 2) == 0;
  // The body holds the text area (20, 20 or 46) of 216 x 110 and the controls row.
  const double bx = ox + 8, bw = 240;
  // The body leaves room for the tail on the side it points to. With a bottom tail it covers y 8
  // to 158 and the tip reaches 186.5; with a top tail it covers 34 to 184 and the tip reaches 1.5.
  const double by = oy + (bottom ? 8 : 34), bh = 150;
  const double tipX = ox + (left ? 1.5 : 254.5), tipY = oy + (bottom ? 186.5 : 1.5);
  // The tail starts 6 px inside the body, so the two overlap and no gap can show at the joint.
  const double baseY = bottom ? by + bh - 6 : by + 6;
  // The tail's base is 32 px wide and 12 px in from the body's side: x 20 to 52 on the left, 204
  // to 236 on the right.
  const double b0 = left ? bx + 12 : bx + bw - 44, b1 = b0 + 32;
  auto body = [&](cairo_t* k) { RoundRect(k, bx, by, bw, bh, 10); };
  auto tail = [&](cairo_t* k) {
    cairo_move_to(k, b0, baseY);
    cairo_line_to(k, tipX, tipY);
    cairo_line_to(k, b1, baseY);
    cairo_close_path(k);
  };
  // This is the size of the whole sheet, not of one cell, because body and tail already include ox
  // and oy. It has to follow the sheet size in MakeTutorialDialog.
  Surface mask = NewSurface(512, 396);
  {
    Context m = NewContext(mask);
    body(m.get());
    tail(m.get());
    cairo_set_source_rgb(m.get(), 1, 1, 1);
    cairo_set_line_width(m.get(), 3);
    // Stroked rather than filled, so the glow follows the rim.
    cairo_stroke(m.get());
  }
  PaintGlow(cr, mask.get(), kCyan, 0.7, 3);
  // Rim: the outer half of a wide metal stroke and a neon seam inside it; the
  // fill then covers the inner halves, so body and tail read as one shape.
  for (int pass = 0; pass < 2; ++pass) {
    body(cr);
    tail(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The grey pass comes first and the narrower neon pass goes over it. Outside the shape that
    // leaves 1 px of neon and then 1.25 px of metal.
    cairo_set_line_width(cr, pass ? 2 : 4.5);
    if (pass)
      cairo_set_source_rgba(cr, kHot.r, kHot.g, kHot.b, 0.95);
    else
      cairo_set_source_rgb(cr, 0.45, 0.5, 0.62);
    cairo_stroke(cr);
  }
  // Body and tail are drawn opaque into a group and blended once at 0.95. Blending them separately
  // would make their overlap denser than the rest.
  cairo_push_group(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, by, 0, by + bh);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.08, 0.10, 0.24);
  cairo_pattern_add_color_stop_rgb(g, 0.7, 0.03, 0.04, 0.12);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.06, 0.04, 0.16);
  cairo_set_source(cr, g);
  // Filled one after the other, not as one path: the tail's winding direction flips between top
  // and bottom corners, so in one of the two cases the overlap would cancel out and leave a hole.
  body(cr);
  cairo_fill(cr);
  tail(cr);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Faint scan lines across the glass.
  cairo_save(cr);
  body(cr);
  cairo_clip(cr);
  // One line in every third pixel row, 50 in all, gathered into one path and stroked once. The
  // clip keeps them inside the rounded body and off the tail.
  for (double y = by + 1.5; y < by + bh; y += 3) {
    cairo_move_to(cr, bx, y);
    cairo_line_to(cr, bx + bw, y);
  }
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0.5, 0.7, 1.0, 0.035);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, 0.95);
  // Undoes the round joins set for the rim; popping the group brings back the state from before
  // the push, which still had them.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  // A title strip and a divider above the row of controls.
  const double ty = oy + (bottom ? 20 : 46);
  // The text area starts 12 px below the body's top and is 110 px high, so the controls row begins
  // at y 130 or 156 of the cell, with the divider 4 px above it.
  const double rowY = ty + 110;
  cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.35);
  cairo_rectangle(cr, ox + 20, rowY - 4, 216, 1);
  cairo_fill(cr);
  // Tiny rivets in the body's corners.
  assetgen::AssetRandom rnd(seed);
  const double rx[2] = {bx + 5, bx + bw - 5}, ry[2] = {by + 5, by + bh - 5};
  for (double x : rx)
    for (double y : ry) {
      cairo_arc(cr, x, y, 1.5, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.7, 0.8, 0.95, 0.5 + 0.2 * rnd.Unit());
      cairo_fill(cr);
    }
}

// Draws an empty box covering 12 x 12 px at (x, y + 4), which centres it in the 20 px controls
// strip. The tick in MakeTutorialDialog uses the same offsets, so a change here has to be made
// there too.
void CheckBox(cairo_t* cr, double x, double y, bool hot)
{
  RoundRect(cr, x + 0.5, y + 4.5, 11, 11, 2);
  cairo_set_source_rgb(cr, 0.02, 0.03, 0.08);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, hot ? kHot.r : 0.55, hot ? kHot.g : 0.65, hot ? kHot.b : 0.8, 1);
  cairo_stroke(cr);
}

void MakeTutorialDialog(const std::string& pakDir)
{
  Surface s = NewSurface(512, 396);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  // The four cells fill the sheet down to y 2 * 188 = 376; the remaining 20 rows are the controls
  // strip.
  HintPanel(cr, 0, 0, 0, 11);
  HintPanel(cr, 256, 0, 1, 12);
  HintPanel(cr, 0, 188, 2, 13);
  HintPanel(cr, 256, 188, 3, 14);

  // Controls strip. Tick mark (drawn into the label's box when ticked).
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, 2.5, 376 + 10);
  cairo_line_to(cr, 5, 376 + 13.5);
  cairo_line_to(cr, 10.5, 376 + 5);
  // A wide dark stroke under a narrower green one leaves a 0.7 px rim, (3.2 - 1.8) / 2, around the
  // tick.
  cairo_set_line_width(cr, 3.2);
  cairo_set_source_rgba(cr, 0, 0.05, 0.1, 0.8);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 1.8);
  cairo_set_source_rgb(cr, 0.5, 1.0, 0.55);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);

  for (int hot = 0; hot < 2; ++hot) {
    const double lx = 115 + 256 * hot, ly = 376;
    if (hot) {
      RoundRect(cr, lx + 0.5, ly + 1.5, 99, 17, 4);
      cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.22);
      cairo_fill(cr);
    }
    UseFace(cr, Face::SansBold, 11, true);
    // The label is right-aligned: it ends at lx + 78, 4 px before the box, whatever its width. The
    // font has to be selected before TextAdvance measures the text.
    cairo_move_to(cr, lx + 78 - TextAdvance(cr, "Hints off"), ly + 14);
    cairo_text_path(cr, "Hints off");
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0, 0.02, 0.08, 0.9);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, hot ? 1.0 : 0.75, hot ? 1.0 : 0.85, 1.0);
    cairo_fill(cr);
    CheckBox(cr, lx + 82, ly, hot != 0);

    // Close button: a small metal key with a neon cross.
    const double cx = 220 + 256 * hot, cy = 376;
    // The key's centre is (cx + 12.5, cy + 10), and the arms of the cross below run 4.5 px from it
    // in each direction.
    RoundRect(cr, cx + 0.5, cy + 0.5, 24, 19, 4);
    cairo_set_source_rgb(cr, hot ? 0.55 : 0.35, hot ? 0.2 : 0.14, hot ? 0.3 : 0.2);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, hot ? 0.7 : 0.5, hot ? 0.8 : 0.6, 1);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + 8, cy + 5.5);
    cairo_line_to(cr, cx + 17, cy + 14.5);
    cairo_move_to(cr, cx + 17, cy + 5.5);
    cairo_line_to(cr, cx + 8, cy + 14.5);
    cairo_set_source_rgb(cr, 1, hot ? 1 : 0.85, hot ? 1 : 0.9);
    cairo_stroke(cr);
    // Back to square ends, so the round caps do not leak into the strokes of the next pass.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  }
  assetgen::WritePng(pakDir + "tutorial_dlg.png", s.get());
}

// The scroller's dot: a small lit sphere, and below it the shadow it casts.
void MakeSinusDot(const std::string& pakDir)
{
  Surface s = NewSurface(6, 12);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  // The inner circle is shifted up and left of the sphere's centre, which puts the highlight
  // there. The colour stays opaque to 0.85 and then fades to nothing, giving a soft edge at this
  // tiny size.
  cairo_pattern_t* p = cairo_pattern_create_radial(2.2, 2.2, 0.2, 3, 3, 3);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.45, 0.45, 0.9, 1.0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.85, 0.15, 0.35, 0.85, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.2, 0.6, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 3, 3, 3, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The shadow fills the lower 6 x 6 half, centred exactly 6 px below the sphere.
  p = cairo_pattern_create_radial(3, 9, 0, 3, 9, 3);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0.02, 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0.7, 0, 0, 0.02, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0.02, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, 3, 9, 3, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  assetgen::WritePng(pakDir + "sinusstring.png", s.get());
}

}  // namespace

// The steps share no state and each writes its own image, so their order does not matter. pakDir
// is simply put in front of the file names and therefore has to end in a slash; main appends one
// if it is absent.
void MakeMenuArt(const std::string& pakDir)
{
  MakeButtons(pakDir);
  MakeCursor(pakDir);
  MakeTransp(pakDir);
  MakeTutorialDialog(pakDir);
  MakeSinusDot(pakDir);
}

}  // namespace artui
