#include "Sheets.h"
namespace sprites {
void DrawShotSheets(const std::string&) {}
void DrawExplosionSheet(const std::string&) {}
void DrawMonsterSheets(const std::string&) {}
}
