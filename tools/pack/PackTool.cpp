// brixar-pack: builds, lists and extracts the game's resource pack.
//
//   brixar-pack build OUT.pak DIR            pack every regular file of DIR
//   brixar-pack list FILE.pak                name, offset and size of each member
//   brixar-pack extract FILE.pak [NAME] -o DIR
//
// Packs are read through the same directory check as the game's reader, so a
// pack the game refuses is refused here too.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>
#include <unistd.h>

#include "media/PackFormat.h"

namespace fs = std::filesystem;

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Returns the exit status so that callers can report and leave in one statement.
int Fail(const std::string& message)
{
  std::fprintf(stderr, "brixar-pack: %s\n", message.c_str());
  return ExitFailure;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

int Usage()
{
  std::fprintf(stderr,
               "usage: brixar-pack build OUT.pak DIR\n"
               "       brixar-pack list FILE.pak\n"
               "       brixar-pack extract FILE.pak [NAME] -o DIR\n");
  return ExitUsage;
}

// fread returns 0 both at the end and on an error, so ferror decides the result. After a failed
// read, out may hold part of the file.
bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  out.clear();
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + n);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// Writes through a temporary file and a rename, so a failed run never leaves
// half a file under the real name.
bool WriteWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
  // The temporary file sits beside the target, which keeps the rename within one folder. The
  // process id keeps two runs from sharing a name.
  fs::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  // An empty vector may have a null data pointer, so fwrite is skipped for it; Extract gets here
  // with a zero-size member.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes the last buffered bytes, so a full disk may show up only now. It must be
  // checked before the rename.
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    error = std::strerror(errno ? errno : EIO);
    std::remove(temporary.c_str());
  }
  return ok;
}

const char* StatusText(PackStatus status)
{
  switch (status) {
  case PackStatus::Ok: return "ok";
  case PackStatus::BadMagic: return "not a resource pack (wrong magic)";
  case PackStatus::ShortDirectory: return "directory is shorter than its entry count";
  case PackStatus::UnnamedEntry: return "a member name has no zero byte within 100 bytes";
  case PackStatus::MemberOutOfFile: return "a member reaches past the end of the file";
  }
  return "unknown error";
}

// Opens a pack and reads its directory; on failure prints why and returns null.
std::FILE* OpenPack(const std::string& packPath, std::vector<PackEntry>& directory)
{
  // On success the open file belongs to the caller, who must close it.
  std::FILE* file = std::fopen(packPath.c_str(), "rb");
  if (!file) {
    Fail("cannot open " + Quoted(packPath) + ": " + std::strerror(errno));
    return nullptr;
  }
  size_t badEntry = 0;
  PackStatus status = ReadPackDirectory(file, directory, &badEntry);
  if (status != PackStatus::Ok) {
    // The first two faults concern the pack as a whole, so no entry number is given; for the
    // others badEntry tells which entry is at fault.
    std::string where = status == PackStatus::BadMagic || status == PackStatus::ShortDirectory
                            ? std::string(StatusText(status))
                            : std::string(StatusText(status)) + " (entry " +
                                  std::to_string(badEntry) + ")";
    Fail(Quoted(packPath) + " is broken: " + where);
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// The whole pack is put together in memory: header, directory, then member data. Nothing is
// written until the end, so a failure on the way leaves an existing pack untouched.
int Build(const std::string& outPath, const std::string& dirPath)
{
  std::error_code ec;
  if (!fs::is_directory(dirPath, ec)) return Fail(Quoted(dirPath) + " is not a directory");

  std::vector<std::string> names;
  for (fs::directory_iterator it(dirPath, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  if (ec) return Fail("cannot list " + Quoted(dirPath) + ": " + ec.message());
  // Sorted byte for byte, so the same folder always gives the same pack.
  std::sort(names.begin(), names.end());

  for (const std::string& name : names) {
    // One byte of the name field is kept for the closing zero. The memcpy into entry.name below
    // relies on this check.
    if (name.size() > PackNameSize - 1)
      return Fail("member name " + Quoted(name) + " is longer than 99 characters");
  }

  // Header and directory get their full room up front, because the first member's offset depends
  // on the number of names. The directory slots are filled in as members are added.
  std::vector<uint8_t> pack(PackHeaderSize + names.size() * PackEntrySize);
  PutPackUint32(pack.data(), PackMagic);
  PutPackUint32(pack.data() + 4, static_cast<uint32_t>(names.size()));
  // Only the four count bytes are XORed, after they are stored; the magic stays as written.
  XorPackBytes(pack.data() + 4, 4);

  std::vector<uint8_t> data;
  for (size_t i = 0; i < names.size(); ++i) {
    fs::path memberPath = fs::path(dirPath) / names[i];
    if (!ReadWholeFile(memberPath, data))
      return Fail("cannot read " + Quoted(memberPath.string()) + ": " + std::strerror(errno));
    // Offsets and sizes are stored in 32 bits. Testing the sum before the casts below ensures that
    // neither is cut off.
    if (pack.size() + data.size() > UINT32_MAX)
      return Fail("the pack would exceed 4 GB at " + Quoted(names[i]));

    // Zeroed first, since the memcpy brings no terminator with it.
    PackEntry entry{};
    std::memcpy(entry.name, names[i].c_str(), names[i].size());
    // The pack's size before the insert is where this member's data will start.
    entry.offset = static_cast<uint32_t>(pack.size());
    entry.size = static_cast<uint32_t>(data.size());
    // The slot address is worked out afresh for each member, because the insert below may move the
    // vector's storage.
    EncodePackEntry(entry, pack.data() + PackHeaderSize + i * PackEntrySize);

    XorPackBytes(data.data(), data.size());
    pack.insert(pack.end(), data.begin(), data.end());
  }

  std::string error;
  if (!WriteWholeFile(outPath, pack, error)) return Fail("cannot write " + Quoted(outPath) + ": " + error);
  std::printf("packed %zu files into '%s' (%zu bytes)\n", names.size(), outPath.c_str(),
              pack.size());
  return 0;
}

int List(const std::string& packPath)
{
  std::vector<PackEntry> directory;
  std::FILE* file = OpenPack(packPath, directory);
  if (!file) return ExitFailure;
  // The listing needs only the directory, which is already in memory.
  std::fclose(file);
  for (const PackEntry& entry : directory)
    std::printf("%-40s %10u %10u\n", entry.name, entry.offset, entry.size);
  return 0;
}

// A member name from a pack becomes a file name in the output folder: it must
// not lead anywhere else.
bool IsSafeMemberName(const char* name)
{
  // An empty name or "." would mean the output folder itself, and ".." its parent.
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "/\\") == nullptr;
}

// A null `only` means every member. A member that fails is reported and skipped; the others are
// still extracted, and result carries the failure to the exit status.
int Extract(const std::string& packPath, const char* only, const std::string& outDir)
{
  std::vector<PackEntry> directory;
  std::FILE* file = OpenPack(packPath, directory);
  if (!file) return ExitFailure;

  std::error_code ec;
  fs::create_directories(outDir, ec);
  // This test decides, not the error from create_directories, so a folder that already exists is
  // fine.
  if (!fs::is_directory(outDir, ec)) {
    std::fclose(file);
    return Fail("cannot create the folder " + Quoted(outDir));
  }

  int result = 0;
  size_t written = 0;
  bool matched = false;
  std::set<std::string> seen;
  std::vector<uint8_t> data;
  for (const PackEntry& entry : directory) {
    if (only && std::strcmp(entry.name, only) != 0) continue;
    // The game reads the first of two equal names; extract that one too.
    if (!seen.insert(entry.name).second) continue;
    // Set before the checks that can fail, so that "no member" is reported only when the name is
    // really absent.
    matched = true;
    if (!IsSafeMemberName(entry.name)) {
      result = Fail("refusing member name " + Quoted(entry.name) + ": not a plain file name");
      continue;
    }
    // The buffer is reused, so it is resized to this member before the read fills it.
    data.assign(entry.size, 0);
    if (!ReadPackMemberData(file, entry, data.data())) {
      result = Fail("member " + Quoted(entry.name) + " cannot be read in full");
      continue;
    }
    std::string error;
    fs::path target = fs::path(outDir) / entry.name;
    if (!WriteWholeFile(target, data, error)) {
      result = Fail("cannot write " + Quoted(target.string()) + ": " + error);
      continue;
    }
    ++written;
  }
  std::fclose(file);

  if (only && !matched) return Fail("no member " + Quoted(only) + " in " + Quoted(packPath));
  std::printf("extracted %zu files into '%s'\n", written, outDir.c_str());
  return result;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2) return Usage();
  const std::string command = argv[1];

  if (command == "build") {
    if (argc != 4) return Usage();
    return Build(argv[2], argv[3]);
  }
  if (command == "list") {
    if (argc != 3) return Usage();
    return List(argv[2]);
  }
  if (command == "extract") {
    // extract FILE.pak [NAME] -o DIR, the options in any order after FILE.pak.
    if (argc < 3) return Usage();
    const char* only = nullptr;
    const char* outDir = nullptr;
    for (int i = 3; i < argc; ++i) {
      if (std::strcmp(argv[i], "-o") == 0) {
        // Steps on to the folder name. A missing folder or a second -o is a usage error.
        if (++i >= argc || outDir) return Usage();
        outDir = argv[i];
      } else if (!only) {
        // The first argument that is not an option is the member name, so "a.png -o out" and "-o
        // out a.png" mean the same. A second one is refused.
        only = argv[i];
      } else {
        return Usage();
      }
    }
    if (!outDir) return Usage();
    return Extract(argv[2], only, outDir);
  }
  return Usage();
}
