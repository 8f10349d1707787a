// Reader of res/brixar.pak: one directory kept in memory, members read on request.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/PackFormat.h"

class CResourcePack {
public:
  CResourcePack();
  virtual ~CResourcePack();

  bool Open(const char* path);
  // Owned buffer of exactly size bytes (new[]), or nullptr; give it back with
  // ReleaseMember. A member of size 0 gives a valid empty buffer.
  uint8_t* ReadMember(const char* name, uint32_t& size);
  static void ReleaseMember(uint8_t* buffer);

  bool IsOpen() const { return !path.empty(); }

  std::vector<PackEntry> directory;
  std::string path;
};

extern CResourcePack ResourcePack;
