#include "media/ResourcePack.h"

#include <cstdio>
#include <cstring>

CResourcePack::CResourcePack()
{
  directory.reserve(64);
}

CResourcePack::~CResourcePack() = default;

bool CResourcePack::Open(const char* packPath)
{
  // A failed open must leave nothing behind, so the caller can try elsewhere.
  directory.clear();
  path.clear();

  std::printf("Opening resource file '%s'...", packPath);
  std::FILE* file = std::fopen(packPath, "rb");
  if (!file) {
    std::printf("  not found.\n");
    std::fflush(stdout);
    return false;
  }

  std::vector<PackEntry> entries;
  size_t badEntry = 0;
  PackStatus status = ReadPackDirectory(file, entries, &badEntry);
  std::fclose(file);

  switch (status) {
  case PackStatus::Ok:
    break;
  case PackStatus::BadMagic:
    std::printf("  broken resource file.\n");
    break;
  case PackStatus::ShortDirectory:
    std::printf("  incorrect resource file size.\n");
    break;
  case PackStatus::UnnamedEntry:
    std::printf("  broken resource file (entry %zu has no name end).\n", badEntry);
    break;
  case PackStatus::MemberOutOfFile:
    std::printf("  broken resource file (entry %zu lies past the end).\n", badEntry);
    break;
  }
  if (status != PackStatus::Ok) {
    std::fflush(stdout);
    return false;
  }

  directory.swap(entries);
  path = packPath;
  std::printf("  done, contain %d files.\n", static_cast<int>(directory.size()));
  std::fflush(stdout);
  return true;
}

uint8_t* CResourcePack::ReadMember(const char* name, uint32_t& size)
{
  size = 0;
  if (path.empty()) {
    std::printf("Resource file not loaded\n");
    return nullptr;
  }
  std::printf("Opening '%s' resource...", name);

  // Names compare byte for byte; with duplicates the first entry wins.
  const PackEntry* found = nullptr;
  for (const PackEntry& entry : directory) {
    if (std::strcmp(entry.name, name) == 0) {
      found = &entry;
      break;
    }
  }
  std::FILE* file = found ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!file) {
    std::printf("\n  file '%s' not found\n", name);
    return nullptr;
  }

  // new[] of 0 bytes is a valid, non-null buffer: an empty member is not a missing one.
  uint8_t* buffer = new uint8_t[found->size];
  bool complete = ReadPackMemberData(file, *found, buffer);
  std::fclose(file);
  if (!complete) {
    // The pack changed or shrank since it was opened: treat the member as missing.
    delete[] buffer;
    std::printf("\n  file '%s' cannot be read in full\n", name);
    return nullptr;
  }
  size = found->size;
  return buffer;
}

void CResourcePack::ReleaseMember(uint8_t* buffer)
{
  delete[] buffer;
}
