#include "ArtUi.h"
#include "Canvas.h"
#include "common/AssetIO.h"
namespace artui {
void MakeBackgrounds(const std::string&) {}
}
