// Generator for the art_ui asset group: the backgrounds, menu art, fonts, the
// intro and the window icon. argv[1] = pack member folder, argv[2] = folder of
// loose files (unused here), argv[3] = this group's source folder.
#include "ArtUi.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PAKDIR RESDIR SRCDIR\n", argv[0]);
    return 2;
  }
  std::string pak = argv[1];
  if (!pak.empty() && pak.back() != '/') pak += '/';
  artui::MakeFonts(pak);
  artui::MakeMenuArt(pak);
  artui::MakeBackgrounds(pak);
  artui::MakeIntro(pak);
  return 0;
}
