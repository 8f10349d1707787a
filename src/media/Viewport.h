// Where the game's frame lands in a window larger than it: centred, as large
// as fits with its aspect kept, bars where the aspects differ. Our OpenGL
// quad places it one way (FitPicture); the compatibility layer's renderer,
// whose placement the window presenter must copy pixel for pixel, another
// (LogicalViewport, with that renderer's own rounding).
#pragma once

// Where a picture of srcW x srcH lands inside a drawable of dstW x dstH when
// it is scaled as large as fits with its aspect kept, centred.
struct FitRect {
  int x, y, w, h;
};
FitRect FitPicture(int srcW, int srcH, int dstW, int dstH);

// Where the renderer puts a logical picture of logicalW x logicalH in an
// output of outW x outH (bars where the aspects differ), with its rounding.
FitRect LogicalViewport(int outW, int outH, int logicalW, int logicalH);
