#include "moonquill/core/implementation/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// Why path could not be opened. A relative path that names nothing was
// looked for in the working folder, which is said too: a program started
// from another folder than its data's finds none of it.
std::string DescribeOpenFailure(const std::string& path, int error)
{
  std::string failure = std::strerror(error);
  if (error != ENOENT || (!path.empty() && path.front() == '/')) {
    return failure;
  }
  char folder[PATH_MAX];
  if (::getcwd(folder, sizeof(folder)) != nullptr) {
    failure += std::string("; looked for in the working folder \"") + folder + "\"";
  }
  return failure;
}

// Opens without blocking (a FIFO would otherwise wait for a writer) and
// confirms through the open descriptor that it is a regular file, so that a
// path swapped between a check and the open cannot slip through.
mqImplementation::FileReadResult OpenRegularFile(const std::string& path, int* descriptor, std::size_t* sizeHint,
                                                 std::string* failure)
{
  using mqImplementation::FileReadResult;
  *descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (*descriptor < 0) {
    *failure = DescribeOpenFailure(path, errno);
    return FileReadResult::kCannotOpen;
  }
  struct stat status;
  if (::fstat(*descriptor, &status) != 0) {
    *failure = std::strerror(errno);
    ::close(*descriptor);
    return FileReadResult::kCannotOpen;
  }
  if (!S_ISREG(status.st_mode)) {
    *failure = S_ISDIR(status.st_mode) ? "it is a directory" : "it is not a regular file";
    ::close(*descriptor);
    return FileReadResult::kNotRegularFile;
  }
  *sizeHint = static_cast<std::size_t>(status.st_size);
  return FileReadResult::kRead;
}

}  // namespace

namespace mqImplementation {

bool ReadFileTime(const std::string& path, FileTime* time)
{
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    return false;
  }
  time->seconds = status.st_mtim.tv_sec;
  time->nanoseconds = status.st_mtim.tv_nsec;
  return true;
}

bool IsReadableRegularFile(const std::string& path, std::string* failure)
{
  std::string reason;
  int descriptor = -1;
  std::size_t sizeHint = 0;
  if (OpenRegularFile(path, &descriptor, &sizeHint, &reason) != FileReadResult::kRead) {
    if (failure != nullptr) {
      *failure = reason;
    }
    return false;
  }
  ::close(descriptor);
  return true;
}

FileReadResult ReadRegularFile(const std::string& path, std::string* content, std::string* failure)
{
  int descriptor = -1;
  std::size_t sizeHint = 0;
  const FileReadResult opened = OpenRegularFile(path, &descriptor, &sizeHint, failure);
  if (opened != FileReadResult::kRead) {
    return opened;
  }

  // The size the file system states is only where the buffer starts: the
  // file is read until its end, and a claimed size beyond reason is not
  // allocated up front. One byte more lets the end show without a regrowth.
  constexpr std::size_t kLargestSizeHint = std::size_t(1) << 26;
  constexpr std::size_t kSmallestBuffer = std::size_t(1) << 12;
  content->clear();
  content->resize(std::max(std::min(sizeHint, kLargestSizeHint) + 1, kSmallestBuffer));
  std::size_t used = 0;
  for (;;) {
    if (used == content->size()) {
      content->resize(content->size() * 2);
    }
    const ssize_t count = ::read(descriptor, &(*content)[used], content->size() - used);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      *failure = std::strerror(errno);
      ::close(descriptor);
      content->clear();
      return FileReadResult::kReadFailed;
    }
    if (count == 0) {
      break;
    }
    used += static_cast<std::size_t>(count);
  }
  ::close(descriptor);
  content->resize(used);
  return FileReadResult::kRead;
}

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>* entries)
{
  DIR* stream = ::opendir(directory.empty() ? "." : directory.c_str());
  if (stream == nullptr) {
    return false;
  }
  entries->clear();
  while (const dirent* entry = ::readdir(stream)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    // d_type is not filled in by every file system; ask lstat when unsure,
    // and stat for what a link points to.
    const std::string path = directory + name;
    struct stat status;
    bool isSymbolicLink = entry->d_type == DT_LNK;
    if (entry->d_type == DT_UNKNOWN) {
      isSymbolicLink = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    }
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || isSymbolicLink) {
      isDirectory = ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }
    entries->push_back(DirectoryEntry{name, isDirectory, isSymbolicLink});
  }
  ::closedir(stream);
  std::sort(entries->begin(), entries->end(),
            [](const DirectoryEntry& left, const DirectoryEntry& right) { return left.name < right.name; });
  return true;
}

}  // namespace mqImplementation
