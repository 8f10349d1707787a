// Which OpenGL renderers are software rasterisers (then -g uses the game's
// own software path).
#include <gtest/gtest.h>

#include <vector>

#include "media/GlPresenter.h"

namespace {

TEST(GlRenderer, SoftwareRasterisersAreKnownByName)
{
  struct Case {
    const char* name;
    bool software;
  } const cases[] = {
      // this machine, under a virtual X server
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"LLVMPIPE", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"Apple Software Renderer", true},
      {"Microsoft Basic Render Driver", true},
      {"Mesa X11", true},
      // GPUs, some of which name the LLVM compiler their driver uses
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (NVIDIA GeForce RTX 3070)", false},
      {"SVGA3D; build: RELEASE;  LLVM;", false},
      {"Apple M1", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.name), c.software) << (c.name ? c.name : "(none)");
}

// Frames are left to the swap only while the swaps really wait for a
// refresh: granted, blocking, two in a row, and never faster than 60 Hz
// allows. A slow swap on a busy machine or a slow GPU must not switch the
// clock off, or the loop would race.
TEST(GlRenderer, SwapsPaceTheFramesOnlyWhileTheyWaitForARefresh)
{
  constexpr int64_t Ms = 1000000;
  struct Step {
    bool granted;
    int64_t swapNs, sinceLastNs;
    bool paces;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } const cases[] = {
      {"a 60 Hz screen that waits", {{true, 14 * Ms, 0, false}, {true, 15 * Ms, 16 * Ms, false},
                                     {true, 15 * Ms, 16 * Ms, true}, {true, 10 * Ms, 17 * Ms, true}}},
      {"the interval not granted", {{false, 15 * Ms, 17 * Ms, false}, {false, 15 * Ms, 17 * Ms, false}}},
      {"granted and ignored", {{true, Ms / 10, 3 * Ms, false}, {true, Ms / 10, 3 * Ms, false}}},
      {"slow swaps, quick frames", {{true, 4 * Ms, 6 * Ms, false}, {true, 4 * Ms, 6 * Ms, false},
                                    {true, 5 * Ms, 8 * Ms, false}}},
      {"one long swap alone", {{true, 30 * Ms, 40 * Ms, false}, {true, Ms / 10, 16 * Ms, false},
                               {true, 30 * Ms, 40 * Ms, false}}},
      {"a screen that stops waiting", {{true, 15 * Ms, 17 * Ms, false}, {true, 15 * Ms, 17 * Ms, true},
                                       {true, Ms / 10, 2 * Ms, false}, {true, 15 * Ms, 17 * Ms, false}}},
  };
  for (const Case& c : cases) {
    SwapPacing pacing;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(pacing.Note(s.granted, s.swapNs, s.sinceLastNs), s.paces) << c.what << ", present " << i;
    }
  }
}

}  // namespace
