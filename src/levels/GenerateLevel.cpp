#include "levels/GenerateLevel.h"

// Placeholder until the generator is written.

CGenerateLevel::CGenerateLevel() = default;
CGenerateLevel::~CGenerateLevel() = default;

void CGenerateLevel::LoadPatterns() {}
void CGenerateLevel::SetPatterns(const uint8_t* data, size_t size)
{
  patternData.assign(data, data + size);
  patternCount = static_cast<int>(size / FieldCells);
}
void CGenerateLevel::Generate(int, bool, std::vector<Brick>& bricks) { bricks.clear(); }
