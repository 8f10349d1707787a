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

  // What a read of a member came to.
  enum class MemberRead { Ok, NoPack, NotFound, Short };
  // Reads a member's bytes as ReadMember does, but prints nothing; it keeps
  // no state of its own, so several threads may read at once.
  MemberRead ReadMemberQuietly(const char* name, std::vector<uint8_t>& bytes) const;
  // Prints what ReadMember prints for that outcome, for a caller that read
  // quietly and tells the story later, in its own order.
  static void PrintMemberRead(const char* name, MemberRead outcome);

  bool IsOpen() const { return !path.empty(); }

  std::vector<PackEntry> directory;
  std::string path;
};

extern CResourcePack ResourcePack;
