// The game's backdrops: the title screen, the menu backdrop and the six level
// pictures with their shared frame (score band, far wall, bottom band), the
// strip of small frame animations, the force-field wall and the anomaly.
#include "ArtUi.h"
#include "game/HudLayout.h"
#include "Space.h"

#include "common/AssetIO.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artui {

namespace {

const Rgb kNeon = {0.30, 0.85, 1.0};

// Playfield edges; balls bounce off the walls at exactly these lines.
const int kFarWallX = 40, kTopWallY = 90, kBottomWallY = 440;

// A dark recessed glass window with a bevel: used for the HUD boxes and slots.
void Recess(cairo_t* cr, double x, double y, double w, double h, double r, Rgb glow)
{
  RoundRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.01, 0.015, 0.04);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.05, 0.11);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
  cairo_stroke(cr);
  // Bevel: the lower lip catches the light.
  cairo_move_to(cr, x + r, y + h + 0.5);
  cairo_line_to(cr, x + w - r, y + h + 0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_stroke(cr);
  RoundRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.5, r - 1));
  SetColour(cr, glow, 0.35);
  cairo_stroke(cr);
}

// Small engraved lettering (labels on the metal).
void Label(cairo_t* cr, const char* text, double cx, double baseline, double size, Rgb colour,
           double alpha)
{
  UseFace(cr, Face::JuraBold, size, true);
  CentredTextPath(cr, text, cx, baseline);
  cairo_set_line_width(cr, 1.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke_preserve(cr);
  SetColour(cr, colour, alpha);
  cairo_fill(cr);
}

void Bolt(cairo_t* cr, double x, double y)
{
  cairo_pattern_t* p = cairo_pattern_create_radial(x - 0.7, y - 0.7, 0.2, x, y, 2.2);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.92, 0.98);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.22, 0.28);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, x - 1.3, y + 1.3);
  cairo_line_to(cr, x + 1.3, y - 1.3);
  cairo_set_line_width(cr, 0.7);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
}

// Ventilation grille: short slanted slots.
void Grille(cairo_t* cr, double x, double y, double w, double h)
{
  cairo_set_line_width(cr, 2);
  for (double sx = x; sx < x + w; sx += 5) {
    cairo_move_to(cr, sx, y + h);
    cairo_line_to(cr, sx + 3, y);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_stroke(cr);
    cairo_move_to(cr, sx + 1.4, y + h);
    cairo_line_to(cr, sx + 4.4, y);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
  }
}

// A metal wall rail along a playfield edge, with its neon face towards the field.
void WallRail(cairo_t* cr, double x, double y, double w, double h, bool vertical, int face,
              Rgb neon, unsigned seed)
{
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  if (vertical) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.28, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.75, 0.8, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.33, 0.42);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
  } else {
    cairo_rectangle(cr, x, y, w, h);
    BrushedMetal(cr, x, y, w, h, PanelMetal({0.6, 0.64, 0.74}), seed);
  }
  cairo_restore(cr);
  // Neon face line (face: 0 bottom edge, 1 top edge, 2 right edge).
  cairo_set_line_width(cr, 1);
  SetColour(cr, neon, 0.95);
  if (face == 0) {
    cairo_move_to(cr, x, y + h - 0.5);
    cairo_line_to(cr, x + w, y + h - 0.5);
  } else if (face == 1) {
    cairo_move_to(cr, x, y + 0.5);
    cairo_line_to(cr, x + w, y + 0.5);
  } else {
    cairo_move_to(cr, x + w - 0.5, y);
    cairo_line_to(cr, x + w - 0.5, y + h);
  }
  cairo_stroke(cr);
}

// A bevelled metal frame (outer rect minus inner rect) with a neon inner edge.
void MetalFrame(cairo_t* cr, double x, double y, double w, double h, double t, unsigned seed,
                Rgb neon)
{
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_rectangle(cr, x + t, y + t, w - 2 * t, h - 2 * t);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_rectangle(cr, x, y, w, h);
  BrushedMetal(cr, x, y, w, h, PanelMetal(), seed);
  // Outer bevel: light top-left, dark bottom-right.
  Bevel(cr, x + 0.5, y + 0.5, x + w - 0.5, y + h - 0.5, 0.5, 0.45, 0.6);
  // Inner bevel the other way round, then the neon seam.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_rectangle(cr, x + t - 1.5, y + t - 1.5, w - 2 * t + 3, h - 2 * t + 3);
  cairo_stroke(cr);
  SetColour(cr, neon, 0.9);
  cairo_rectangle(cr, x + t - 0.5, y + t - 0.5, w - 2 * t + 1, h - 2 * t + 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

struct LevelLook {
  NebulaStyle nebula;
  Rgb neon;    // accent of the frame
  Rgb metal;   // tint of the brushed metal
  bool bonus;  // the bonus-level picture
};

// Soft glow of the neon wall faces spilling into the playfield.
void FieldGlow(cairo_t* cr, Rgb neon)
{
  cairo_pattern_t* g = cairo_pattern_create_linear(0, kTopWallY, 0, kTopWallY + 16);
  cairo_pattern_add_color_stop_rgba(g, 0, neon.r, neon.g, neon.b, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, neon.r, neon.g, neon.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, kFarWallX, kTopWallY, 600, 16);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  g = cairo_pattern_create_linear(0, kBottomWallY, 0, kBottomWallY - 16);
  cairo_pattern_add_color_stop_rgba(g, 0, neon.r, neon.g, neon.b, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, neon.r, neon.g, neon.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, kFarWallX, kBottomWallY - 16, 600, 16);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  g = cairo_pattern_create_linear(kFarWallX, 0, kFarWallX + 16, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, neon.r, neon.g, neon.b, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 1, neon.r, neon.g, neon.b, 0);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, kFarWallX, kTopWallY, 16, kBottomWallY - kTopWallY);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A level's picture, or with editor set the level editor's, whose HUD
// shows the level, the number of levels and the brick being painted.
void MakeLevelBackground(const std::string& pakDir, const std::string& name, int index,
                         const LevelLook& look, bool editor)
{
  Surface s = NewSurface(640, 480);
  // The nebula only where the opaque frame leaves it visible, dimmed so that
  // bricks and balls stand out.
  PaintNebula(s.get(), kFarWallX - 6, kTopWallY - 4, 646 - kFarWallX, kBottomWallY - kTopWallY + 8,
              look.nebula, 0.42);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  StarField(cr, kFarWallX, kTopWallY, 600, 350, 220, look.nebula.seed + 50, 0.55);
  // A dim distant planet gives each level its own landmark.
  {
    assetgen::AssetRandom rnd(look.nebula.seed * 13 + 5);
    const double px = rnd.Range(120, 520), py = rnd.Range(140, 390), pr = rnd.Range(16, 38);
    const Rgb g = look.nebula.gasA;
    cairo_arc(cr, px, py, pr, 0, 2 * M_PI);
    cairo_pattern_t* body = cairo_pattern_create_radial(px - pr * 0.4, py - pr * 0.4, pr * 0.1, px, py, pr);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.15 + 0.3 * g.r, 0.15 + 0.3 * g.g, 0.15 + 0.3 * g.b);
    cairo_pattern_add_color_stop_rgb(body, 0.8, 0.03 + 0.1 * g.r, 0.03 + 0.1 * g.g, 0.04 + 0.1 * g.b);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.01, 0.01, 0.02);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_arc(cr, px, py, pr - 0.5, 0.9 * M_PI, 1.6 * M_PI);
    cairo_set_line_width(cr, 1);
    SetColour(cr, look.neon, 0.35);
    cairo_stroke(cr);
    if (index % 2) {
      // Odd levels' planets wear a thin ring.
      cairo_save(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, -0.35);
      cairo_scale(cr, 1.0, 0.28);
      cairo_arc(cr, 0, 0, pr * 1.7, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_line_width(cr, 1.5);
      SetColour(cr, look.neon, 0.18);
      cairo_stroke(cr);
    }
  }
  // Vignette towards the corners of the field.
  cairo_pattern_t* v = cairo_pattern_create_radial(340, 265, 120, 340, 265, 420);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0.02, 0.55);
  cairo_set_source(cr, v);
  cairo_rectangle(cr, kFarWallX, kTopWallY, 600, 350);
  cairo_fill(cr);
  cairo_pattern_destroy(v);
  // A faint grid on the field floor.
  cairo_set_line_width(cr, 1);
  SetColour(cr, look.neon, 0.045);
  for (int x = 50; x < 640; x += 40) {
    cairo_move_to(cr, x + 0.5, kTopWallY);
    cairo_line_to(cr, x + 0.5, kBottomWallY);
  }
  for (int y = 100; y < kBottomWallY; y += 40) {
    cairo_move_to(cr, kFarWallX, y + 0.5);
    cairo_line_to(cr, 640, y + 0.5);
  }
  cairo_stroke(cr);
  if (look.bonus) {
    // Bonus levels: warning chevrons faintly printed on the field's far end.
    cairo_save(cr);
    SetColour(cr, look.neon, 0.06);
    for (int k = 0; k < 3; ++k) {
      double x = 70 + 34 * k;
      cairo_move_to(cr, x + 18, 200);
      cairo_line_to(cr, x, 265);
      cairo_line_to(cr, x + 18, 330);
      cairo_line_to(cr, x + 30, 330);
      cairo_line_to(cr, x + 12, 265);
      cairo_line_to(cr, x + 30, 200);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  FieldGlow(cr, look.neon);

  const unsigned seed = 900 + index * 10;
  const Rgb m = look.metal;
  // ---- score band
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 640, kTopWallY - 4);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, 640, kTopWallY - 4);
  BrushedMetal(cr, 0, 0, 640, kTopWallY - 4, PanelMetal(Scaled(m, 0.55)), seed);
  cairo_restore(cr);
  // Raised upper plate holding the HUD.
  cairo_save(cr);
  RoundRect(cr, 4, 3, 632, 48, 6);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 3, 640, 48);
  BrushedMetal(cr, 0, 3, 640, 48, PanelMetal(Scaled(m, 0.8)), seed + 1);
  cairo_restore(cr);
  RoundRect(cr, 4.5, 3.5, 631, 47, 6);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_stroke(cr);
  cairo_move_to(cr, 10, 4.5);
  cairo_line_to(cr, 630, 4.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
  cairo_stroke(cr);
  // The three number boxes; FontBig numbers sit in them at y 19.
  struct Box {
    const char* label;
    double x0, x1;
  };
  const Box gameBoxes[] = {{"LEVEL", 97, 153}, {"SCORE", 174, 315}, {"LIVES", 338, 394}};
  const Box editorBoxes[] = {
      {"LEVEL", double(EditorLevelBox.x), double(EditorLevelBox.x + EditorLevelBox.w)},
      {"LEVELS", double(EditorCountBox.x), double(EditorCountBox.x + EditorCountBox.w)}};
  std::vector<Box> boxes(gameBoxes, gameBoxes + 3);
  if (editor) {
    boxes.assign(editorBoxes, editorBoxes + 2);
    const HudRect& w = EditorBrickWell;
    Recess(cr, w.x, w.y, w.w, w.h, 4, look.neon);
    const Rgb bright = {0.5 + 0.5 * look.neon.r, 0.5 + 0.5 * look.neon.g, 0.5 + 0.5 * look.neon.b};
    Label(cr, "BRICK", w.x - 28, w.y + w.h / 2 + 4, 11, bright, 1.0);
  }
  for (const Box& b : boxes) {
    Recess(cr, b.x0 - 3, 17, b.x1 - b.x0 + 6, 28, 4, look.neon);
    const Rgb bright = {0.5 + 0.5 * look.neon.r, 0.5 + 0.5 * look.neon.g, 0.5 + 0.5 * look.neon.b};
    Label(cr, b.label, (b.x0 + b.x1) / 2, 14, 11, bright, 1.0);
  }
  // Emblem at the left end of the plate.
  {
    const double ex = 45, ey = 27;
    cairo_arc(cr, ex, ey, 17, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    cairo_arc(cr, ex, ey, 15.5, 0, 2 * M_PI);
    SetColour(cr, look.neon, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    UseFace(cr, Face::JuraBold, 22);
    CentredTextPath(cr, look.bonus ? "B" : "Z", ex, ey + 8);
    SetColour(cr, look.neon, 0.9);
    cairo_fill(cr);
    Bolt(cr, 14, 12);
    Bolt(cr, 14, 42);
    Bolt(cr, 76, 12);
    Bolt(cr, 76, 42);
  }
  // Power-up tray: icons stand from x 598 leftwards at y 10-46, the cannon
  // gauge and the wreckage timer also live here.
  Recess(cr, 418, 8, 214, 40, 5, look.neon);
  Label(cr, editor ? "LEVEL EDITOR" : look.bonus ? "BONUS LEVEL" : "POWER-UPS", editor ? 462 : 452, 46, 8,
        look.neon, 0.35);
  // Lower strip of the band: grilles, the small readout window and the
  // track of the bouncing light.
  // The editor keeps the whole grille; a level has the window of what is
  // left to destroy at its right end.
  if (editor) {
    Grille(cr, 110, 60, 230, 16);
  } else {
    Grille(cr, 110, 60, LeftCountWindow.x - 110 - 6, 16);
    Recess(cr, LeftCountWindow.x, LeftCountWindow.y, LeftCountWindow.w, LeftCountWindow.h, 4, look.neon);
  }
  // The message window right of the light track; the editor has no
  // messages and keeps a grille there.
  if (editor) {
    Grille(cr, 480, 60, 140, 16);
    Bolt(cr, 480 - 8, 80);
  } else {
    Recess(cr, MessageWindow.x, MessageWindow.y, MessageWindow.w, MessageWindow.h, 4, look.neon);
  }
  Recess(cr, 78, 54, 21, 13, 2, look.neon);      // readout drawn at (81, 56)
  Label(cr, "SYS", 60, 64, 8, look.neon, 0.5);
  Recess(cr, 376, 71, 88, 16, 4, look.neon);     // light moves 380..436 at y 73
  Bolt(cr, 10, 68);
  Bolt(cr, 632, 68);
  Bolt(cr, 360, 66);
  // ---- left pillar and far wall
  cairo_save(cr);
  cairo_rectangle(cr, 0, kTopWallY - 4, kFarWallX - 6, kBottomWallY - kTopWallY + 12);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, kTopWallY - 4, kFarWallX, kBottomWallY - kTopWallY + 12);
  BrushedMetal(cr, 0, kTopWallY - 4, kFarWallX, kBottomWallY - kTopWallY + 12,
               PanelMetal(Scaled(m, 0.6)), seed + 2);
  cairo_restore(cr);
  for (int y = 112; y < 430; y += 8) {
    if ((y > 118 && y < 150) || (y > 398 && y < 430)) continue;
    cairo_rectangle(cr, 8, y, 18, 3);
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  Recess(cr, 3, 126, 14, 18, 2, look.neon);   // running lights at (5, 128)
  Recess(cr, 3, 406, 14, 18, 2, look.neon);   // and at (5, 408)
  Bolt(cr, 24, 135);
  Bolt(cr, 24, 415);
  WallRail(cr, kFarWallX - 6, kTopWallY - 4, 6, kBottomWallY - kTopWallY + 12, true, 2,
           look.neon, seed + 3);
  // ---- top and bottom walls
  WallRail(cr, kFarWallX - 6, kTopWallY - 4, 640 - kFarWallX + 6, 4, false, 0, look.neon,
           seed + 4);
  WallRail(cr, kFarWallX - 6, kBottomWallY, 640 - kFarWallX + 6, 4, false, 1, look.neon,
           seed + 5);
  // ---- bottom band
  cairo_save(cr);
  cairo_rectangle(cr, 0, kBottomWallY + 4, 640, 36);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, kBottomWallY + 4, 640, 36);
  BrushedMetal(cr, 0, kBottomWallY + 4, 640, 36, PanelMetal(Scaled(m, 0.55)), seed + 6);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, kBottomWallY + 4, kFarWallX - 6, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_fill(cr);
  // Corner blocks where the far wall meets the top and bottom walls.
  // They stay outside the playfield, whose edges the balls bounce on.
  for (double cy : {double(kTopWallY - 12), double(kBottomWallY)}) {
    RoundRect(cr, kFarWallX - 14, cy, 14, 12, 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy, 0, cy + 12);
    cairo_pattern_add_color_stop_rgb(g, 0, m.r * 1.2, m.g * 1.2, m.b * 1.2);
    cairo_pattern_add_color_stop_rgb(g, 1, m.r * 0.5, m.g * 0.5, m.b * 0.5);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_stroke(cr);
    cairo_rectangle(cr, kFarWallX - 10, cy + 5, 7, 2);
    SetColour(cr, look.neon, 0.9);
    cairo_fill(cr);
  }
  // Bonus stack: three slots, the middle one raised; each outline sits one
  // pixel round its icon, all inside the frame.
  if (!editor) {
    Recess(cr, StackFrame.x, StackFrame.y, StackFrame.w, StackFrame.h, 5, look.neon);
    cairo_set_line_width(cr, 1);
    for (int slot = 0; slot < 3; ++slot) {
      const double y = slot == 1 ? StackMiddleY : StackSideY;
      cairo_rectangle(cr, StackSlotX[slot] - 0.5, y - 0.5, StackIconSize + 1, StackIconSize + 1);
      SetColour(cr, look.neon, slot == 1 ? 0.5 : 0.2);
      cairo_stroke(cr);
    }
    Label(cr, "STACK", 500, 466, 9, look.neon, 0.5);
  }
  Grille(cr, 50, 452, 150, 20);
  Grille(cr, 345, 452, 108, 20);
  Recess(cr, BottomReadoutWindow.x, BottomReadoutWindow.y, BottomReadoutWindow.w, BottomReadoutWindow.h, 2,
         look.neon);
  // Engraved into the plate: only the dark cut of the letters shows.
  Label(cr, look.bonus ? "BRIKON: ZENTRA  BONUS" : "BRIKON: ZENTRA", 270, 466, 9, look.neon, 0.0);
  Bolt(cr, 10, 462);
  Bolt(cr, 630, 462);
  Bolt(cr, 270, 462);
  assetgen::WriteJpeg(pakDir + name, s.get(), 92);
}

// The small frame animations, read through sliding windows: the upper row
// (10 x 14 windows moving 1 px per step) repeats every 220 px, the lower row
// (15 x 9-10 windows moving 3 px per step) every 330 px, so the last window
// position joins the first without a jump.
void MakeFrameAnims(const std::string& pakDir)
{
  Surface s = NewSurface(672, 24);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  cairo_set_source_rgb(cr, 0.01, 0.015, 0.04);
  cairo_rectangle(cr, 0, 0, 672, 24);
  cairo_fill(cr);
  // Upper row: two rows of LEDs, a chase of light travelling along them.
  for (int x = 0; x < 240; x += 5) {
    const double phase = (x % 220) / 220.0 * 2 * M_PI;
    for (int row = 0; row < 2; ++row) {
      double lit = 0.5 + 0.5 * std::sin(phase * 3 + row * 1.7);
      lit = std::pow(lit, 3);
      const double cy = row ? 10 : 4;
      cairo_pattern_t* p = cairo_pattern_create_radial(x + 2.5, cy, 0, x + 2.5, cy, 2.6);
      const double r = row ? 1.0 : 0.3, g = row ? 0.4 : 0.9, b = row ? 0.9 : 1.0;
      cairo_pattern_add_color_stop_rgba(p, 0, r * 0.3 + 0.7 * lit, g * 0.3 + 0.7 * lit,
                                        b * 0.3 + 0.7 * lit, 0.35 + 0.65 * lit);
      cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0.1 * lit);
      cairo_set_source(cr, p);
      cairo_arc(cr, x + 2.5, cy, 2.6, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  }
  // The bouncing light (337, 0, 23, 14): a lens with a hot centre.
  cairo_save(cr);
  cairo_rectangle(cr, 337, 0, 23, 14);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.01, 0.015, 0.04);
  cairo_paint(cr);
  SetGradient(cr, cairo_pattern_create_radial(348.5, 7, 0, 348.5, 7, 11),
              {{0, {1, 1, 1}}, {0.25, {0.6, 0.95, 1}}, {0.6, {0.2, 0.4, 1.0}, 0.5},
               {1, {0.1, 0.1, 0.5}, 0}});
  cairo_paint(cr);
  cairo_restore(cr);
  // Lower row: a data readout of bars whose heights follow a fixed sequence
  // with a 330 px period, plus a scanning highlight.
  assetgen::AssetRandom rnd(77);
  double heights[110];
  for (double& hh : heights) hh = 1 + rnd.Unit() * 8;
  for (int x = 0; x < 672; x += 3) {
    const int k = (x % 330) / 3;
    const double hh = heights[k];
    const double t = (x % 330) / 330.0;
    const double hot = std::pow(0.5 + 0.5 * std::cos(t * 2 * M_PI * 3), 6);
    cairo_rectangle(cr, x, 24 - hh, 2, hh);
    cairo_set_source_rgba(cr, 0.2 + 0.8 * hot, 0.7 + 0.3 * hot, 0.3 + 0.7 * hot, 0.9);
    cairo_fill(cr);
  }
  assetgen::WritePng(pakDir + "gamebganims.png", s.get());
}

// Force-field wall: ten frames of 40 x 350, the barrier at x 14 of each frame
// (614 on screen). The ripples move down by one tenth of their period per
// frame, so the loop is seamless.
void MakeGameWall(const std::string& pakDir)
{
  Surface s = NewSurface(400, 350);
  for (int f = 0; f < 10; ++f) {
    Surface frame = NewSurface(40, 350);
    {
      Context c = NewContext(frame);
      cairo_t* cr = c.get();
      const double period = 35.0, shift = f * period / 10.0;
      // Ripple band: translucent energy, brighter where waves cross.
      for (int y = 0; y < 350; ++y) {
        double w1 = std::sin((y + shift) / period * 2 * M_PI);
        double w2 = std::sin((y - 2 * shift) / (period / 2) * 2 * M_PI + 1.0);
        double i = 0.55 + 0.25 * w1 + 0.2 * w2;
        double half = 3.5 + 2.0 * i;
        cairo_pattern_t* p = cairo_pattern_create_linear(14 - half * 2, 0, 14 + half * 2, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.5, 1.0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.5 + 0.5 * i, 0.85 + 0.15 * i, 1.0, 0.35 + 0.55 * i);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.5, 1.0, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 14 - half * 2, y, half * 4, 1);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
      }
      // Hexagonal cells faintly visible in the field.
      cairo_set_line_width(cr, 0.8);
      for (double y = -35 + std::fmod(shift, 35.0); y < 360; y += 17.5) {
        cairo_move_to(cr, 9, y);
        cairo_line_to(cr, 14, y + 5);
        cairo_line_to(cr, 19, y);
      }
      cairo_set_source_rgba(cr, 0.8, 0.95, 1.0, 0.25);
      cairo_stroke(cr);
      // Emitters at both ends.
      for (double ey : {0.0, 342.0}) {
        RoundRect(cr, 6, ey, 16, 8, 2);
        cairo_set_source_rgb(cr, 0.45, 0.5, 0.62);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.1, 0.12, 0.2);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 11, ey + 2.5, 6, 3);
        cairo_set_source_rgb(cr, 0.7, 1.0, 1.0);
        cairo_fill(cr);
      }
    }
    Context c = NewContext(s);
    cairo_set_source_surface(c.get(), frame.get(), 40 * f, 0);
    cairo_paint(c.get());
  }
  assetgen::WritePng(pakDir + "gamewall.png", s.get());
}

// Gravity anomaly: a slow dark vortex when idle, a bright swirling one when active.
void Vortex(cairo_surface_t* s, int oy, bool active)
{
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  Noise n(active ? 31 : 29);
  for (int y = 0; y < 80; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + (oy + y) * stride);
    for (int x = 0; x < 80; ++x) {
      const double dx = x + 0.5 - 40, dy = y + 0.5 - 40;
      const double r = std::sqrt(dx * dx + dy * dy) / 40.0;
      if (r >= 1.0) continue;
      const double ang = std::atan2(dy, dx);
      // Spiral arms: the angle winds with the log of the radius.
      const double arm = 0.5 + 0.5 * std::cos(3 * ang + 9.0 * std::log(r + 0.05));
      const double tex = n.Fbm(std::cos(ang) * 3 + r * 6, std::sin(ang) * 3 + r * 6, 4);
      const double ring = std::exp(-std::pow((r - 0.32) / 0.12, 2));
      double body = std::pow(1 - r, 1.5) * (0.35 + 0.65 * arm) * (0.6 + 0.8 * tex);
      double a = std::clamp(body * 1.3 + ring * 0.6, 0.0, 1.0);
      double cr, cg, cb;
      if (active) {
        cr = 0.6 + 0.4 * ring;
        cg = 0.25 + 0.6 * ring;
        cb = 1.0;
      } else {
        cr = 0.35;
        cg = 0.2;
        cb = 0.6;
        a *= 0.65;
      }
      // The eye: a black hole in the middle.
      const double eye = std::clamp((r - 0.12) / 0.08, 0.0, 1.0);
      double bright = eye;
      a = std::max(a, (1 - eye) * 0.95);
      a *= std::clamp((1 - r) / 0.15, 0.0, 1.0);
      cr *= bright;
      cg *= bright;
      cb *= bright;
      auto q = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
      row[x] = (q(a) << 24) | (q(cr * a) << 16) | (q(cg * a) << 8) | q(cb * a);
    }
  }
  cairo_surface_mark_dirty(s);
}

void MakeEnergyHole(const std::string& pakDir)
{
  Surface s = NewSurface(80, 160);
  Vortex(s.get(), 0, false);
  Vortex(s.get(), 80, true);
  assetgen::WritePng(pakDir + "energyhole.png", s.get());
}

// The title logo with a metal face, a neon rim and a wide glow.
void Logo(cairo_t* cr, int w, int h)
{
  const char* word1 = "BRIKON:";
  const char* word2 = "ZENTRA";
  auto path = [&](cairo_t* k) {
    UseFace(k, Face::JuraBold, 64);
    CentredTextPath(k, word1, 320, 112);
    UseFace(k, Face::JuraBold, 84);
    CentredTextPath(k, word2, 320, 190);
  };
  Surface mask = NewSurface(w, h);
  {
    Context m = NewContext(mask);
    path(m.get());
    cairo_set_source_rgb(m.get(), 1, 1, 1);
    cairo_set_line_width(m.get(), 4);
    cairo_fill_preserve(m.get());
    cairo_stroke(m.get());
  }
  PaintGlow(cr, mask.get(), {0.45, 0.25, 1.0}, 0.9, 14);
  PaintGlow(cr, mask.get(), kNeon, 0.8, 5);
  path(cr);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 0.02, 0.03, 0.1);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 60, 0, 195);
  cairo_pattern_add_color_stop_rgb(g, 0.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.28, 0.62, 0.70, 0.86);
  cairo_pattern_add_color_stop_rgb(g, 0.40, 0.30, 0.34, 0.48);
  cairo_pattern_add_color_stop_rgb(g, 0.44, 0.95, 0.97, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.58, 0.55, 0.80, 1.0);
  cairo_pattern_add_color_stop_rgb(g, 0.75, 0.25, 0.35, 0.75);
  cairo_pattern_add_color_stop_rgb(g, 1.0, 0.75, 0.9, 1.0);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 1.1);
  cairo_set_source_rgba(cr, 0.7, 1.0, 1.0, 0.9);
  cairo_stroke(cr);
  // Sheen streak across the upper word.
  cairo_save(cr);
  path(cr);
  cairo_clip(cr);
  cairo_move_to(cr, 120, 96);
  cairo_line_to(cr, 520, 80);
  cairo_line_to(cr, 520, 86);
  cairo_line_to(cr, 120, 102);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
}

void MakeTitleScreen(const std::string& pakDir)
{
  Surface s = NewSurface(640, 480);
  const NebulaStyle neb = {3, {0.01, 0.012, 0.05}, {0.75, 0.25, 1.3}, {0.1, 0.8, 1.5}, 200};
  PaintNebula(s.get(), 0, 0, 640, 480, neb, 1.0);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  StarField(cr, 0, 0, 640, 480, 380, 4, 1.0);
  // A planet's night side rising at the bottom, its rim lit by a distant sun.
  const double pcx = 320, pcy = 1400, pr = 1005;  // top of the disc at y 395
  cairo_arc(cr, pcx, pcy, pr, 0, 2 * M_PI);
  cairo_pattern_t* pg = cairo_pattern_create_linear(0, pcy - pr, 0, 480);
  cairo_pattern_add_color_stop_rgb(pg, 0, 0.05, 0.09, 0.22);
  cairo_pattern_add_color_stop_rgb(pg, 0.2, 0.02, 0.035, 0.1);
  cairo_pattern_add_color_stop_rgb(pg, 1, 0.005, 0.01, 0.03);
  cairo_set_source(cr, pg);
  cairo_fill(cr);
  cairo_pattern_destroy(pg);
  Surface rim = NewSurface(640, 480);
  {
    Context m = NewContext(rim);
    cairo_arc(m.get(), pcx, pcy, pr, 1.25 * M_PI, 1.75 * M_PI);
    cairo_set_line_width(m.get(), 5);
    cairo_set_source_rgb(m.get(), 1, 1, 1);
    cairo_stroke(m.get());
  }
  PaintGlow(cr, rim.get(), {0.3, 0.55, 1.0}, 0.8, 10);
  cairo_arc(cr, pcx, pcy, pr - 0.5, 1.25 * M_PI, 1.75 * M_PI);
  cairo_set_line_width(cr, 1.2);
  cairo_set_source_rgba(cr, 0.65, 0.9, 1.0, 0.85);
  cairo_stroke(cr);
  Logo(cr, 640, 480);
  // Tag line under the logo.
  UseFace(cr, Face::JuraSemiBold, 13, true);
  CentredTextPath(cr, "-  A  S I D E W A Y S   B R I C K   B R E A K E R  -", 320, 216);
  cairo_set_source_rgba(cr, 0.7, 0.85, 1.0, 0.75);
  cairo_fill(cr);
  // Frame behind the five buttons (x 196, y 235..380).
  RoundRect(cr, 184, 228, 272, 160, 10);
  cairo_set_source_rgba(cr, 0.0, 0.01, 0.05, 0.55);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, kNeon.r, kNeon.g, kNeon.b, 0.45);
  cairo_stroke(cr);
  for (double y : {233.0, 383.0}) {
    cairo_move_to(cr, 200, y);
    cairo_line_to(cr, 440, y);
  }
  cairo_set_source_rgba(cr, kNeon.r, kNeon.g, kNeon.b, 0.15);
  cairo_stroke(cr);
  // The tip scroller's band (letters at y 414..452).
  cairo_rectangle(cr, 0, 408, 640, 50);
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 408, 0, 458);
  cairo_pattern_add_color_stop_rgba(band, 0, 0, 0.01, 0.05, 0.0);
  cairo_pattern_add_color_stop_rgba(band, 0.2, 0, 0.01, 0.05, 0.6);
  cairo_pattern_add_color_stop_rgba(band, 0.8, 0, 0.01, 0.05, 0.6);
  cairo_pattern_add_color_stop_rgba(band, 1, 0, 0.01, 0.05, 0.0);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  for (double y : {410.5, 456.5}) {
    cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, 640, 0);
    cairo_pattern_add_color_stop_rgba(line, 0, kNeon.r, kNeon.g, kNeon.b, 0);
    cairo_pattern_add_color_stop_rgba(line, 0.5, kNeon.r, kNeon.g, kNeon.b, 0.5);
    cairo_pattern_add_color_stop_rgba(line, 1, kNeon.r, kNeon.g, kNeon.b, 0);
    cairo_set_source(cr, line);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 640, y);
    cairo_stroke(cr);
    cairo_pattern_destroy(line);
  }
  assetgen::WriteJpeg(pakDir + "mainmenubg.jpg", s.get(), 92);
}

// Backdrop of the menu sub-screens: calm nebula inside a metal frame.
void MakeMenuBackdrop(const std::string& pakDir)
{
  Surface s = NewSurface(640, 480);
  const NebulaStyle neb = {8, {0.008, 0.01, 0.04}, {0.18, 0.08, 0.45}, {0.03, 0.25, 0.5}, 260};
  PaintNebula(s.get(), 0, 0, 640, 480, neb, 0.75);
  Context c = NewContext(s);
  cairo_t* cr = c.get();
  StarField(cr, 0, 0, 640, 480, 260, 9, 0.8);
  // Darkened centre panel where the screens write their text.
  RoundRect(cr, MenuPanel.x, MenuPanel.y, MenuPanel.w, MenuPanel.h, 14);
  cairo_set_source_rgba(cr, 0, 0.005, 0.03, 0.45);
  cairo_fill(cr);
  MetalFrame(cr, 0, 0, 640, 480, 10, 12, kNeon);
  for (double x : {6.0, 634.0})
    for (double y : {6.0, 474.0}) Bolt(cr, x, y);
  // Neon corner brackets.
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgba(cr, kNeon.r, kNeon.g, kNeon.b, 0.6);
  const double L = 28, o = 18;
  cairo_move_to(cr, o, o + L);
  cairo_line_to(cr, o, o);
  cairo_line_to(cr, o + L, o);
  cairo_move_to(cr, 640 - o - L, o);
  cairo_line_to(cr, 640 - o, o);
  cairo_line_to(cr, 640 - o, o + L);
  cairo_move_to(cr, o, 480 - o - L);
  cairo_line_to(cr, o, 480 - o);
  cairo_line_to(cr, o + L, 480 - o);
  cairo_move_to(cr, 640 - o - L, 480 - o);
  cairo_line_to(cr, 640 - o, 480 - o);
  cairo_line_to(cr, 640 - o, 480 - o - L);
  cairo_stroke(cr);
  assetgen::WriteJpeg(pakDir + "mainmenubg2.jpg", s.get(), 92);
}

}  // namespace

void MakeBackgrounds(const std::string& pakDir)
{
  MakeTitleScreen(pakDir);
  MakeMenuBackdrop(pakDir);
  // Five nebula hues for the normal levels, a hot red-gold one for bonus levels.
  const LevelLook looks[6] = {
      {{21, {0.005, 0.01, 0.04}, {0.10, 0.30, 0.80}, {0.40, 0.10, 0.60}, 180}, {0.30, 0.85, 1.0},
       {0.55, 0.6, 0.72}, false},
      {{22, {0.01, 0.005, 0.035}, {0.55, 0.10, 0.60}, {0.10, 0.25, 0.70}, 200}, {0.85, 0.45, 1.0},
       {0.6, 0.56, 0.7}, false},
      {{23, {0.0, 0.015, 0.03}, {0.05, 0.50, 0.55}, {0.10, 0.20, 0.60}, 170}, {0.30, 1.0, 0.80},
       {0.52, 0.62, 0.64}, false},
      {{24, {0.01, 0.008, 0.03}, {0.25, 0.15, 0.70}, {0.70, 0.20, 0.40}, 190}, {1.0, 0.45, 0.75},
       {0.62, 0.56, 0.64}, false},
      {{25, {0.004, 0.012, 0.03}, {0.10, 0.40, 0.90}, {0.05, 0.55, 0.35}, 220}, {0.45, 0.75, 1.0},
       {0.55, 0.62, 0.7}, false},
      {{26, {0.02, 0.006, 0.01}, {0.50, 0.14, 0.06}, {0.42, 0.30, 0.07}, 190}, {1.0, 0.75, 0.25},
       {0.7, 0.6, 0.5}, true},
  };
  for (int i = 0; i < 6; ++i) MakeLevelBackground(pakDir, "gamebg" + std::to_string(i) + ".jpg", i, looks[i], false);
  MakeLevelBackground(pakDir, "editorbg.jpg", 0, looks[0], true);
  MakeFrameAnims(pakDir);
  MakeGameWall(pakDir);
  MakeEnergyHole(pakDir);
}

}  // namespace artui
