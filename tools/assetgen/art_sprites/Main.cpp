// Generator for the art_sprites asset group: argv[1] = pack member folder,
// argv[2] = folder of loose files (music), argv[3] = this group's source folder.
#include <cstdio>

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PAKDIR RESDIR SRCDIR\n", argv[0]);
    return 2;
  }
  return 0;
}
