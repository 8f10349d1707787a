// Which OpenGL renderers are software rasterisers (then -g uses the game's
// own software path).
#include <gtest/gtest.h>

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

}  // namespace
