/*
 * Gives DrawMonsterSheets an empty body, so calling it draws nothing.
 */
#include "Sheets.h"
namespace sprites {
void DrawMonsterSheets(const std::string&) {}
}
