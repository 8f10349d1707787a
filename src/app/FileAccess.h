// Opening the player's files so that nothing planted in the player's folder
// can stall the game or make it write elsewhere: a FIFO, a device or a socket
// in a file's place is refused without blocking, and a file the game creates
// is always a new one, never reached through a link.
#pragma once

#include <cstdio>
#include <string>

// Opens a file for binary reading. Anything but a regular file is refused:
// a folder with errno EISDIR and no line (the callers report it as any
// unreadable file), anything else (a FIFO, a device, a socket) with the line
// "Refused '<path>': it is not a regular file", errno EINVAL and refused set.
// Opening never waits for a writer. nullptr with errno set on failure.
std::FILE* OpenPlayerFileForReading(const std::string& path, bool* refused = nullptr);

// Creates a new file for writing (mode 0644): never an existing one, and
// never at the end of a link, even a dangling one. The descriptor, or -1 with
// errno set (EEXIST when the name is taken by anything).
int CreateNewFile(const std::string& path);

// Creates a writer's own temporary file. A name that is already taken can
// only be a leftover or something planted (it carries this process's id):
// it is removed and the name created afresh, a few times at most. The
// descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::string& path);
