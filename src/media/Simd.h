// The processor's vector instructions, for the few pixel loops that use
// them: SSE2, which every x86-64 processor has, and AVX2 where the processor
// has it (the functions built for it carry the target attribute and run
// only when hasAvx2 says so).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BRIXAR_AVX2 1

inline bool DetectAvx2()
{
  __builtin_cpu_init();  // may run before the run-time library's own start-up
  return __builtin_cpu_supports("avx2");
}
// Each file that includes this asks once, at start-up.
const bool hasAvx2 = DetectAvx2();
#endif
