/* Preloaded into a game under measurement (bench/compare_peer.sh): writes
 * the wall clock, in microseconds, when the game's first present call
 * returns, to the file PROBE_FIRST_PRESENT names, and at exit how many
 * presents it made to PROBE_PRESENT_COUNT. It only watches the SDL 1.2
 * present calls and passes them on unchanged.
 *
 *   cc -O2 -shared -fPIC present_probe.c -o present_probe.so -ldl
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long presents;

static void Presented(void)
{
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
