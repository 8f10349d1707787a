// The resource pack: its directory, every member it names, and the game's
// readers of the data members (the level patterns) taken from it.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "levels/GenerateLevel.h"
#include "media/ResourcePack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string path = FuzzFolder() + "brixar.pak";
  WriteFuzzFile(path, data, size);
  if (!ResourcePack.Open(path.c_str())) {
    FUZZ_CHECK(ResourcePack.directory.empty() && !ResourcePack.IsOpen());
    return 0;
  }
  // Every entry the directory took in is named and lies inside the file.
  const std::vector<PackEntry> entries = ResourcePack.directory;
  for (const PackEntry& entry : entries) {
    FUZZ_CHECK(std::memchr(entry.name, 0, PackNameSize) != nullptr);
    FUZZ_CHECK(static_cast<uint64_t>(entry.offset) + entry.size <= size);
  }
  // Members come back whole, the first of duplicate names winning.
  for (size_t i = 0; i < entries.size() && i < 64; ++i) {
    uint32_t got = 0;
    uint8_t* member = ResourcePack.ReadMember(entries[i].name, got);
    FUZZ_CHECK(member != nullptr);
    size_t first = 0;
    while (std::strcmp(entries[first].name, entries[i].name) != 0) ++first;
    FUZZ_CHECK(got == entries[first].size);
    if (got > 0) {
      std::vector<uint8_t> expected(data + entries[first].offset, data + entries[first].offset + got);
      for (uint8_t& b : expected) b ^= PackXorKey;
      FUZZ_CHECK(std::memcmp(member, expected.data(), got) == 0);
    }
    CResourcePack::ReleaseMember(member);
  }
  uint32_t none = 1;
  FUZZ_CHECK(ResourcePack.ReadMember("no such member", none) == nullptr && none == 0);

  // The level patterns as the game loads them from the pack.
  CGenerateLevel generator;
  generator.LoadPatterns();
  std::vector<Brick> bricks;
  bricks.reserve(FieldCells);
  for (int level : {0, 9, 10, 23}) {
    generator.Generate(level, false, bricks);
    FUZZ_CHECK(bricks.size() <= static_cast<size_t>(FieldCells));
  }
  ResourcePack.Open("/nonexistent/brixar.pak");
  return 0;
}
