#include "ArtUi.h"
#include "Canvas.h"
#include "common/AssetIO.h"
namespace artui {
void MakeIntro(const std::string&) {}
}
