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

namespace {

// The first entry of that name (names compare byte for byte), or nullptr.
const PackEntry* FindEntry(const std::vector<PackEntry>& directory, const char* name)
{
  for (const PackEntry& entry : directory)
    if (std::strcmp(entry.name, name) == 0) return &entry;
  return nullptr;
}

// One open, one seek, one read of exactly the member's size.
CResourcePack::MemberRead ReadEntry(const std::string& path, const PackEntry* entry, uint8_t* into)
{
  std::FILE* file = entry ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!file) return CResourcePack::MemberRead::NotFound;
  bool complete = ReadPackMemberData(file, *entry, into);
  std::fclose(file);
  // The pack changed or shrank since it was opened: treat the member as missing.
  return complete ? CResourcePack::MemberRead::Ok : CResourcePack::MemberRead::Short;
}

// The second half of the "Opening" line when the member could not be had.
void PrintReadFailure(const char* name, CResourcePack::MemberRead outcome)
{
  if (outcome == CResourcePack::MemberRead::NotFound) std::printf("\n  file '%s' not found\n", name);
  if (outcome == CResourcePack::MemberRead::Short) std::printf("\n  file '%s' cannot be read in full\n", name);
}

}  // namespace

CResourcePack::MemberRead CResourcePack::ReadMemberQuietly(const char* name,
                                                          std::vector<uint8_t>& bytes) const
{
  bytes.clear();
  if (path.empty()) return MemberRead::NoPack;
  const PackEntry* entry = FindEntry(directory, name);
  if (entry) bytes.resize(entry->size);
  const MemberRead outcome = ReadEntry(path, entry, bytes.data());
  if (outcome != MemberRead::Ok) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return outcome;
}

void CResourcePack::PrintMemberRead(const char* name, MemberRead outcome)
{
  if (outcome == MemberRead::NoPack) {
    std::printf("Resource file not loaded\n");
    return;
  }
  std::printf("Opening '%s' resource...", name);
  PrintReadFailure(name, outcome);
}

uint8_t* CResourcePack::ReadMember(const char* name, uint32_t& size)
{
  size = 0;
  if (path.empty()) {
    PrintMemberRead(name, MemberRead::NoPack);
    return nullptr;
  }
  std::printf("Opening '%s' resource...", name);
  const PackEntry* entry = FindEntry(directory, name);
  // new[] of 0 bytes is a valid, non-null buffer: an empty member is not a missing one.
  uint8_t* buffer = entry ? new uint8_t[entry->size] : nullptr;
  const MemberRead outcome = ReadEntry(path, entry, buffer);
  if (outcome != MemberRead::Ok) {
    delete[] buffer;
    PrintReadFailure(name, outcome);
    return nullptr;
  }
  size = entry->size;
  return buffer;
}

void CResourcePack::ReleaseMember(uint8_t* buffer)
{
  delete[] buffer;
}
