// The OpenGL presenter: the game draws into a plain 32-bit surface as on the
// software path, and each present uploads it into one texture drawn as a
// single quad (see media/GlPresenter.h). Also the test that tells a software
// rasteriser from a real GPU, which decides whether OpenGL is worth having.
#include "media/GlPresenter.h"

#include <GL/gl.h>

#include <cctype>
#include <chrono>

namespace {
constexpr int FrameW = 640;
constexpr int FrameH = 480;
int64_t SteadyNs()
{
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

bool IsSoftwareRenderer(const char* name)
{
  if (!name) return false;
  std::string lower;
  for (const char* c = name; *c; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  // Mesa's rasterisers, and the software fall-backs of other systems. A GPU
  // driver that names the LLVM compiler it uses ("AMD Radeon ... LLVM 15")
  // is not one of them.
  static const char* const software[] = {"llvmpipe",        "softpipe",        "swrast",
                                         "software rasterizer", "software renderer", "swiftshader",
                                         "gdi generic",     "basic render driver", "mesa x11",
                                         "mesa offscreen"};
  for (const char* word : software)
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

CGlPresenter::CGlPresenter() = default;

CGlPresenter::~CGlPresenter() = default;

bool CGlPresenter::Open(int bpp, bool fullscreen, int desktopW, int desktopH)
{
  Close();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Vsync where the driver offers it; ignored where it does not.
  SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
  int w = FrameW;
  int h = FrameH;
  if (fullscreen && desktopW >= FrameW && desktopH >= FrameH) {
    w = desktopW;
    h = desktopH;
  }
  Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : 0);
  window = SetVideoModeHook(w, h, bpp, flags);
  if (!window || !(window->flags & SDL_OPENGL)) {
    if (window) SDL_SetError("the mode came without an OpenGL context");
    window = nullptr;
    return false;
  }

  // The frame is laid out as GL_BGRA bytes on a little-endian machine.
  frame.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, FrameW, FrameH, 32, 0x00FF0000, 0x0000FF00,
                                   0x000000FF, 0));
  if (!frame) return false;

  GLuint tex = 0;
  glGenTextures(1, &tex);
  texture = tex;
  glBindTexture(GL_TEXTURE_2D, texture);
  viewport = FitPicture(FrameW, FrameH, window->w, window->h);
  // Hard pixel edges at every stretch, whole multiple or not: the software
  // path scales its window and full screen the same way (nearest), so the
  // game looks alike with and without OpenGL.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FrameW, FrameH, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  if (glGetError() != GL_NO_ERROR) {
    SDL_SetError("the frame texture could not be created");
    Close();
    return false;
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 1, 1, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  const GLubyte* name = glGetString(GL_RENDERER);
  renderer = name ? reinterpret_cast<const char*>(name) : "";
  int interval = 0;
  swapInterval = SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL, &interval) == 0 && interval == 1;
  swapWaited = false;
  swapPacing = SwapPacing{};
  lastPresentNs = 0;
  open = true;
  return true;
}

void CGlPresenter::Draw()
{
  if (!open) return;
  SDL_Surface* f = frame.get();
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, f->pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FrameW, FrameH, GL_BGRA, GL_UNSIGNED_BYTE, f->pixels);

  // Clear the whole drawable for the bars, then draw the picture's quad.
  glViewport(0, 0, window->w, window->h);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(viewport.x, window->h - viewport.y - viewport.h, viewport.w, viewport.h);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(1, 0);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(0, 1);
  glEnd();
}

void CGlPresenter::Present()
{
  if (!open) return;
  Draw();
  const int64_t before = SteadyNs();
  SDL_GL_SwapBuffers();
  // Two blocking swaps in a row: one alone may be the driver's own work (the
  // first frame sets up its pipeline), and a loop paced by swaps that do
  // not wait would run flat out.
  const int64_t after = SteadyNs();
  swapWaited = swapPacing.Note(swapInterval, after - before, lastPresentNs ? after - lastPresentNs : 0);
  lastPresentNs = after;
}

void CGlPresenter::Close()
{
  if (texture) {
    GLuint tex = texture;
    glDeleteTextures(1, &tex);
    texture = 0;
  }
  frame.reset();
  window = nullptr;
  open = false;
  swapInterval = false;
  swapWaited = false;
  swapPacing = SwapPacing{};
  lastPresentNs = 0;
}
