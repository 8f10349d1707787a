// The deep space behind the game's pictures: deterministic value noise,
// nebulae painted from it and scattered stars.
#pragma once

#include "ArtUi.h"

#include <vector>

namespace artui {

// Value-noise fractal (fBm) in 0..1, deterministic for its seed.
class Noise {
public:
  explicit Noise(unsigned seed);
  double At(double x, double y) const;                 // one octave
  double Fbm(double x, double y, int octaves) const;   // several octaves, 0..1

private:
  std::vector<float> lattice;  // 256 x 256 values
};

// Stars scattered over a rectangle of the context; brightness 0..1 scales
// them all (the playfield keeps them faint so they are not taken for balls).
void StarField(cairo_t* cr, double x, double y, double w, double h, int count, unsigned seed,
               double brightness);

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
