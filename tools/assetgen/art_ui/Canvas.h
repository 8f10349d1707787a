// Drawing helpers shared by the art_ui generator: owned cairo surfaces, the
// game's typefaces, deterministic nebula noise, blurs for glows and the
// recurring pieces of the look (brushed metal, neon text, bevelled frames).
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace artui {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// A cleared (fully transparent) ARGB32 surface and a context on it.
Surface NewSurface(int w, int h);
Context NewContext(const Surface& s);

// The faces used by the game's art.
enum class Face { Sans, SansBold, SansCondBold, JuraBold, JuraSemiBold, JuraMedium };
// Selects the face at a pixel size on the context, with hinting tuned for
// small crisp text when `crisp` is set.
void UseFace(cairo_t* cr, Face face, double pixelSize, bool crisp = false);

// Width of the text's advance in the current face.
double TextAdvance(cairo_t* cr, const char* text);
// Adds the path of `text` centred horizontally on cx with its baseline at y.
void CentredTextPath(cairo_t* cr, const char* text, double cx, double baseline);

// Box blur of a surface in place (three passes approximate a gaussian).
void Blur(cairo_surface_t* s, int radius, int passes = 3);

// Draws `src` blurred and tinted as a glow under the context's current
// state at (0, 0); src is used as a mask.
void PaintGlow(cairo_t* cr, cairo_surface_t* mask, double r, double g, double b, double a,
               int radius);

// Value-noise fractal (fBm) in 0..1, deterministic for its seed.
class Noise {
public:
  explicit Noise(unsigned seed);
  double At(double x, double y) const;                 // one octave
  double Fbm(double x, double y, int octaves) const;   // several octaves, 0..1

private:
  std::vector<float> lattice;  // 256 x 256 values
};

// Rounded rectangle path.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Brushed-metal fill of the current clip region's bounding box (x, y, w, h):
// a vertical steel gradient with fine horizontal grain.
void BrushedMetal(cairo_t* cr, double x, double y, double w, double h, unsigned seed,
                  double tintR = 0.55, double tintG = 0.6, double tintB = 0.7);

// A bevelled metal frame (outer rect minus inner rect) with a neon inner edge.
void MetalFrame(cairo_t* cr, double x, double y, double w, double h, double thickness,
                unsigned seed, double neonR, double neonG, double neonB);

// Stars scattered over a rectangle of the context; brightness 0..1 scales
// them all (the playfield keeps them faint so they are not taken for balls).
void StarField(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed,
               double brightness);


struct Rgb {
  double r, g, b;
};

// A nebula: two coloured gas layers over deep space, with dark dust lanes.
struct NebulaStyle {
  unsigned seed;
  Rgb base, gasA, gasB;
  double scale;  // feature size in pixels
};
// Paints the nebula opaquely into (x, y, w, h) of an ARGB32 surface, every
// value multiplied by gain (1 = full brightness).
void PaintNebula(cairo_surface_t* s, int x, int y, int w, int h, const NebulaStyle& style,
                 double gain);

}  // namespace artui
