/* Preloaded into a game under measurement (bench/compare_peer.sh,
 * bench/frame_pacing.sh): writes the wall clock, in microseconds, when the
 * game's first present call returns, to the file PROBE_FIRST_PRESENT names,
 * at exit how many presents it made to PROBE_PRESENT_COUNT, and, when
 * PROBE_PRESENT_TIMES names a file, the steady clock (CLOCK_MONOTONIC, in
 * microseconds) of every present, one a line, as it happens. It watches the
 * SDL 1.2 present calls, and the SDL 2 window-surface update a game looks up
 * in the global scope (ours does, for presenting straight into the window),
 * and passes them on unchanged.
 *
 *   cc -O2 -shared -fPIC present_probe.c -o present_probe.so -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long presents;

static void NoteTime(void)
{
  static int fd = -2;
  if (fd == -2) {
    const char* path = getenv("PROBE_PRESENT_TIMES");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
  }
  if (fd < 0) return;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[32];
  int n = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
  /* One write a line, so a game killed mid-run leaves whole lines. */
  if (n > 0 && write(fd, line, (size_t)n) < 0) fd = -1;
}

static void Presented(void)
{
  NoteTime();
  if (presents++ > 0) return;
  const char* path = getenv("PROBE_FIRST_PRESENT");
  if (!path) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000LL + now.tv_nsec / 1000);
  fclose(f);
}

/* Every process the probe is loaded into counts; only the one that
 * presented anything writes its count. */
__attribute__((destructor)) static void Report(void)
{
  const char* path = getenv("PROBE_PRESENT_COUNT");
  if (!path || presents == 0) return;
  FILE* f = fopen(path, "a");
  if (!f) return;
  fprintf(f, "%ld\n", presents);
  fclose(f);
}

typedef int (*FlipFn)(void*);
typedef void (*UpdateRectFn)(void*, int32_t, int32_t, uint32_t, uint32_t);
typedef void (*UpdateRectsFn)(void*, int, void*);
typedef void (*SwapFn)(void);

int SDL_Flip(void* screen)
{
  static FlipFn real;
  if (!real) real = (FlipFn)dlsym(RTLD_NEXT, "SDL_Flip");
  int result = real ? real(screen) : -1;
  Presented();
  return result;
}

void SDL_UpdateRect(void* screen, int32_t x, int32_t y, uint32_t w, uint32_t h)
{
  static UpdateRectFn real;
  if (!real) real = (UpdateRectFn)dlsym(RTLD_NEXT, "SDL_UpdateRect");
  if (real) real(screen, x, y, w, h);
  Presented();
}

void SDL_UpdateRects(void* screen, int count, void* rects)
{
  static UpdateRectsFn real;
  if (!real) real = (UpdateRectsFn)dlsym(RTLD_NEXT, "SDL_UpdateRects");
  if (real) real(screen, count, rects);
  Presented();
}

void SDL_GL_SwapBuffers(void)
{
  static SwapFn real;
  if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  if (real) real();
  Presented();
}

/* SDL 2's own update of a window surface. A game built on SDL 1.2 reaches
 * it only by looking it up itself; the real one is in the SDL 2 library the
 * compatibility layer loaded. */
typedef int (*UpdateWindowRectsFn)(void*, const void*, int);

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count)
{
  static UpdateWindowRectsFn real;
  if (!real) {
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library) real = (UpdateWindowRectsFn)dlsym(library, "SDL_UpdateWindowSurfaceRects");
  }
  int result = real ? real(window, rects, count) : -1;
  Presented();
  return result;
}
