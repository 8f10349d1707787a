// Where the frame lands in a window: see media/Viewport.h.
#include "media/Viewport.h"

#include <algorithm>
#include <cmath>

FitRect FitPicture(int srcW, int srcH, int dstW, int dstH)
{
  if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return {0, 0, 0, 0};
  // Compare the aspects in integers: the wider side gets the bars.
  int w = dstW;
  int h = dstH;
  if (static_cast<long long>(dstW) * srcH > static_cast<long long>(dstH) * srcW)
    w = static_cast<int>(static_cast<long long>(dstH) * srcW / srcH);
  else
    h = static_cast<int>(static_cast<long long>(dstW) * srcH / srcW);
  return {(dstW - w) / 2, (dstH - h) / 2, w, h};
}

FitRect LogicalViewport(int outW, int outH, int logicalW, int logicalH)
{
  if (outW <= 0 || outH <= 0 || logicalW <= 0 || logicalH <= 0) return {0, 0, 0, 0};
  // The renderer works this out in single precision; so does this.
  const float want = static_cast<float>(logicalW) / static_cast<float>(logicalH);
  const float real = static_cast<float>(outW) / static_cast<float>(outH);
  float scale;
  FitRect v;
  if (std::fabs(want - real) < 0.0001f) {
    scale = static_cast<float>(outW) / static_cast<float>(logicalW);
    v = {0, 0, outW, outH};
  } else if (want > real) {
    scale = static_cast<float>(outW) / static_cast<float>(logicalW);
    v.x = 0;
    v.w = outW;
    v.h = static_cast<int>(std::floor(static_cast<float>(logicalH) * scale));
    v.y = (outH - v.h) / 2;
  } else {
    scale = static_cast<float>(outH) / static_cast<float>(logicalH);
    v.y = 0;
    v.h = outH;
    v.w = static_cast<int>(std::floor(static_cast<float>(logicalW) * scale));
    v.x = (outW - v.w) / 2;
  }
  // The copy covers the viewport taken back to logical units and out again.
  v.w = std::max(static_cast<int>(static_cast<float>(v.w) / scale * scale), 1);
  v.h = std::max(static_cast<int>(static_cast<float>(v.h) / scale * scale), 1);
  return v;
}
