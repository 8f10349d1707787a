#include "app/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// nullptr with errno EISDIR for a folder; for anything else that is not a
// regular file the refusal line, errno EINVAL and refused set.
std::FILE* Refuse(const std::string& path, const struct stat& info, bool* refused)
{
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  std::printf("Refused '%s': it is not a regular file\n", path.c_str());
  std::fflush(stdout);
  if (refused) *refused = true;
  errno = EINVAL;
  return nullptr;
}

}  // namespace

std::FILE* OpenPlayerFileForReading(const std::string& path, bool* refused)
{
  if (refused) *refused = false;
  // Whatever is not a regular file is not even opened: opening a device can
  // do things of its own.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return nullptr;
  if (!S_ISREG(info.st_mode)) return Refuse(path, info, refused);
  // It may have been swapped since: without O_NONBLOCK opening a FIFO waits
  // for a writer, for ever, so the open never waits and what was opened is
  // looked at once more.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A socket swapped in cannot be opened at all.
    if (errno == ENXIO && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      return Refuse(path, info, refused);
    return nullptr;
  }
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Refuse(path, info, refused);
  }
  // A regular file reads the same either way; the stdio calls expect blocking reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

int CreateNewFile(const std::string& path)
{
  // O_EXCL with O_CREAT fails on any existing name, a link included, so
  // nothing is written through one; O_NOFOLLOW says the same once more.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

int CreateTemporaryFile(const std::string& path)
{
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int fd = CreateNewFile(path);
    if (fd >= 0 || errno != EEXIST) return fd;
    // A folder at the name is left alone (unlink fails on it, with EISDIR)
    // and the write fails.
    if (::unlink(path.c_str()) != 0) return -1;
  }
  errno = EEXIST;
  return -1;
}
