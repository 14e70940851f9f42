#ifndef MOONQUILL_CORE_DIRECTORY_WATCHER_H
#define MOONQUILL_CORE_DIRECTORY_WATCHER_H

// The polling file watcher behind every hot reload. It remembers each
// watched file's last-write time; asked for its changed files, it reads the
// times again and returns the files whose time is different. Nothing runs in
// the background, and no file is held open between polls.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mqImplementation {

class DirectoryWatcher
{
public:
  // A file's last-write time to the nanosecond, so that two writes in quick
  // succession still differ.
  struct LastModifiedTime
  {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const LastModifiedTime& other) const
    {
      return seconds == other.seconds && nanoseconds == other.nanoseconds;
    }
    bool operator!=(const LastModifiedTime& other) const { return !(*this == other); }
  };

  // Watches nothing.
  DirectoryWatcher();

  // Watches, through WatchDirectory, every file of directory whose name ends
  // with extension (including its dot).
  DirectoryWatcher(const std::string& directory, const std::string& extension, bool recursive);

  ~DirectoryWatcher();

  // Starts watching filepath (kept exactly as given) with its current time
  // and logs "Now watching file: ...". A path already watched keeps its
  // stored time; a path that cannot be examined is not added.
  void WatchFile(const std::string& filepath);

  // Watches every file of directory (which should end with a separator)
  // whose name ends with this watcher's extension, exactly in letter case;
  // with recursive, also in the sub-directories whose names match the
  // extension without regard to case. Symbolic links to files are watched
  // like files; links to directories are neither followed nor watched. A
  // directory that cannot be read adds nothing.
  void WatchDirectory(const std::string& directory, bool recursive);

  // The watched files whose last-write time changed since they were last
  // seen (later or earlier: a file replaced by an older copy counts), in
  // ascending byte order of the path. Their new times are remembered. A file
  // that cannot be examined (deleted, moved away) is skipped and keeps its
  // stored time.
  std::vector<std::string> GetChangedFiles();

private:
  std::string mDirectory;
  std::string mExtension;
  std::map<std::string, LastModifiedTime> mWatchedFiles;
};

}  // namespace mqImplementation

#endif
