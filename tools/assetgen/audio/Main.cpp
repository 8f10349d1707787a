// Generator for the audio asset group: argv[1] = pack member folder,
// argv[2] = folder of loose files (music), argv[3] = this group's source folder.
#include <cstdio>
#include <string>

#include "Effects.h"

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PAKDIR RESDIR SRCDIR\n", argv[0]);
    return 2;
  }
  const std::string pakDir = argv[1];
  audio::WriteEffects(pakDir);
  return 0;
}
