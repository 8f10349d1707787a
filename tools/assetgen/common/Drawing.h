// The drawing kit both art generators paint with: colours, owned cairo
// surfaces, paths, fills, bevels, glows and lettering; the PNG and JPEG
// writers are in AssetIO.h. Every call is a pure function of its arguments:
// the same calls always give the same pixels.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace assetgen {

// ---------------------------------------------------------------- colours

struct Rgb {
  double r, g, b;
};

double Clamp01(double v);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double t);  // towards white
Rgb Darker(Rgb c, double t);   // towards black
Rgb Scaled(Rgb c, double k);   // every channel times k (may leave 0..1; cairo clamps)

void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

struct ColourStop {
  double offset;
  Rgb colour;
  double alpha = 1.0;
};
// Gives a new gradient its stops and makes it the source, which then keeps
// it alive: SetGradient(cr, cairo_pattern_create_linear(...), {{0, a}, {1, b, 0.5}}).
void SetGradient(cairo_t* cr, cairo_pattern_t* gradient, std::initializer_list<ColourStop> stops);

// ---------------------------------------------------------------- surfaces

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A fully transparent ARGB32 surface (exits with a message when cairo cannot
// make one), and a context on it.
Surface NewSurface(int w, int h);
Context NewContext(const Surface& s);

// A transparent ARGB32 sheet with its drawing context.
class CCanvas {
public:
  CCanvas(int width, int height);
  virtual ~CCanvas();
  CCanvas(const CCanvas&) = delete;
  CCanvas& operator=(const CCanvas&) = delete;

  cairo_t* Cr() const { return context.get(); }
  cairo_surface_t* Image() const { return surface.get(); }
  int Width() const { return width; }
  int Height() const { return height; }

  void SavePng(const std::string& path) const;

private:
  int width, height;
  Surface surface;
  Context context;
};

// Restricts drawing to one cell of a sheet and moves the origin to its corner
// for as long as it lives.
class CCell {
public:
  CCell(cairo_t* cr, double x, double y, double w, double h);
  virtual ~CCell();
  CCell(const CCell&) = delete;
  CCell& operator=(const CCell&) = delete;

private:
  cairo_t* cr;
};

// ---------------------------------------------------------------- paths

// Rounded rectangle; the radius never exceeds half the shorter side.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Closed polygon and open polyline through `points` (x, y) pairs.
void Polygon(cairo_t* cr, const double* xy, int points);
void Polyline(cairo_t* cr, const double* xy, int points);
// Separate straight strokes, each (x0, y0, x1, y1).
void Segments(cairo_t* cr, const double* xy, int count);
// Star with n points between the two radii, first point straight up after `turn` radians.
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int n,
              double turn);
// Open spiral from the centre outwards, `turns` full turns.
void SpiralPath(cairo_t* cr, double cx, double cy, double r, double turn, double turns);
void HexagonPath(cairo_t* cr, double cx, double cy, double r, double turn);
// Arrow from (x0, y0) to (x1, y1) with a filled head.
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double head,
           double width);

// ---------------------------------------------------------------- fills

// Glossy sphere lit from the top left.
void Sphere(cairo_t* cr, double cx, double cy, double r, Rgb base, double alpha = 1.0);

// Brushed metal. The sheen is a gradient through four shades (at 0, 0.45, 0.55
// and 1 of its run) from the box's top-left corner to (x + slant * w, y + h).
// Small sprites want a faint streak on every pixel row; large panels look
// better with scattered scratches of random length.
enum class MetalGrain { RowStreaks, Scratches };
struct MetalLook {
  Rgb shades[4];
  double slant;
  MetalGrain grain;
};
// The sprites' plate: shades lightened and darkened from one colour, a
// diagonal sheen and row streaks.
MetalLook PlateMetal(Rgb base);
// The panels of the menus and the playfield frame: a steel tint, a straight
// vertical sheen and scratches.
MetalLook PanelMetal(Rgb tint = {0.55, 0.6, 0.7});
// Fills the current path (and consumes it) with brushed metal laid over the
// box (x, y, w, h); the grain stays inside the path. The same seed gives the
// same grain.
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, const MetalLook& look,
                  unsigned seed);

// ---------------------------------------------------------------- bevels

// A raised edge stroked one pixel wide on the lines left, top, right and
// bottom: white along the left and top, black down the right and along the
// bottom. Each stroke runs `reach` beyond the far line (a negative reach stops
// short of it, so the two strokes do not overlap in the corners).
void Bevel(cairo_t* cr, double left, double top, double right, double bottom, double reach,
           double lightAlpha, double shadowAlpha);

// ---------------------------------------------------------------- glows

// Soft radial light that fades to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);
// Box blur of an image surface in place (three passes approximate a gaussian).
void Blur(cairo_surface_t* s, int radius, int passes = 3);
// A glow that follows a shape: the mask (the shape painted in white) blurred
// by `radius`, painted in the colour at (0, 0) under the context's state.
void PaintGlow(cairo_t* cr, cairo_surface_t* mask, Rgb c, double alpha, int radius);

// ---------------------------------------------------------------- lettering

// The faces used by the game's art.
enum class Face { Sans, SansBold, SansCondBold, JuraBold, JuraSemiBold, JuraMedium };
// Selects the face at a pixel size on the context, with hinting tuned for
// small crisp text when `crisp` is set.
void UseFace(cairo_t* cr, Face face, double pixelSize, bool crisp = false);
// Width of the text's advance in the current face.
double TextAdvance(cairo_t* cr, const char* text);
// Adds the outline of `text` to the path, centred on cx with its baseline at y.
void CentredTextPath(cairo_t* cr, const char* text, double cx, double baseline);

}  // namespace assetgen
