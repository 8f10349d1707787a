#include "Sheets.h"
namespace sprites {
void DrawShotSheets(const std::string&) {}
void DrawExplosionSheet(const std::string&) {}
void DrawBonusSheets(const std::string&) {}
void DrawPaddleSheet(const std::string&) {}
void DrawMonsterSheets(const std::string&) {}
}
