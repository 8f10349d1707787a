// Generator for the playfield art: bricks, balls, shots, explosions, capsules,
// the paddle and the monsters. argv[1] = pack member folder, argv[2] = folder of
// loose files (unused here), argv[3] = this group's source folder (unused).
// An optional "--preview FILE" also writes a 2x contact sheet for review.
#include "Sheets.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PAKDIR RESDIR SRCDIR [--preview FILE]\n", argv[0]);
    return 2;
  }
  std::string pak = std::string(argv[1]) + "/";
  std::string preview;
  if (argc >= 6 && std::strcmp(argv[4], "--preview") == 0) {
    preview = argv[5];
    sprites::EnablePreview();
  }
  sprites::DrawBrickSheets(pak);
  sprites::DrawBallSheets(pak);
  sprites::DrawPaddleSheet(pak);
  sprites::DrawBonusSheets(pak);
  sprites::DrawShotSheets(pak);
  sprites::DrawExplosionSheet(pak);
  sprites::DrawMonsterSheets(pak);
  if (!preview.empty()) {
    // the scene first: the contact sheet releases the kept sheets
    std::string scene = preview.substr(0, preview.find_last_of('.')) + "-scene.png";
    sprites::WriteScenePreview(scene);
    sprites::WritePreview(preview);
  }
  return 0;
}
