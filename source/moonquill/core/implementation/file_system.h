#ifndef MOONQUILL_CORE_IMPLEMENTATION_FILE_SYSTEM_H
#define MOONQUILL_CORE_IMPLEMENTATION_FILE_SYSTEM_H

// The platform side of file access: reading a whole file, file times and
// directory listings. Only the platform folder implements these.

#include <cstdint>
#include <string>
#include <vector>

namespace mqImplementation {

// A file's last-write time as the file system keeps it, to the nanosecond.
struct FileTime
{
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;
};

// Reads the last-write time of path into time; false (time untouched) when
// the path cannot be examined. Never opens the file, so it blocks no writer.
bool ReadFileTime(const std::string& path, FileTime* time);

// True when path names a regular file that can be opened for reading.
// Never blocks, also not on a FIFO. When false and failure is given, sets it
// to the reason as ReadRegularFile words it.
bool IsReadableRegularFile(const std::string& path, std::string* failure = nullptr);

enum class FileReadResult
{
  kRead,
  kCannotOpen,      // missing, no permission, ...
  kNotRegularFile,  // a directory, FIFO, device, ...
  kReadFailed,
};

// Reads the whole regular file at path into content. On failure sets
// failure to a short reason ("it is a directory", the system's error
// text, ...); a relative path that names nothing adds the working folder it
// was looked for in ("No such file or directory; looked for in the working
// folder \"/home/player\""). A FIFO or device is refused without blocking, and the size is
// never taken on trust: the file is read until its end.
FileReadResult ReadRegularFile(const std::string& path, std::string* content, std::string* failure);

struct DirectoryEntry
{
  std::string name;
  bool isDirectory = false;      // also a symbolic link to a directory
  bool isSymbolicLink = false;
};

// The entries of directory (without "." and ".."), sorted by name in byte
// order; false when the directory cannot be read.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>* entries);

}  // namespace mqImplementation

#endif
