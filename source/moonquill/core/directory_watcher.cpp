/*
 * Remembers the last-modified time of each file under a directory whose name ends in a given
 * extension, and reports which of those files changed since the last poll. The constructor scans
 * the tree once. GetChangedFiles then rereads each stored time, replaces it and returns the paths
 * that differ, so each change is reported once. GetChangedFiles does not rescan, so files created
 * after the scan are not seen by it.
 */
#include "moonquill/core/directory_watcher.h"

#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/log.h"

namespace mqImplementation {

namespace {

bool ReadLastModifiedTime(const std::string& path, DirectoryWatcher::LastModifiedTime* time)
{
  FileTime fileTime;
  if (!ReadFileTime(path, &fileTime)) {
    return false;
  }
  time->seconds = fileTime.seconds;
  time->nanoseconds = fileTime.nanoseconds;
  return true;
}

// Only A to Z are folded; every other byte, including the bytes of multi-byte UTF-8 names, is
// compared unchanged.
char ToLowerAscii(char character)
{
  return (character >= 'A' && character <= 'Z') ? static_cast<char>(character - 'A' + 'a') : character;
}

// An empty ending matches every text.
bool EndsWith(const std::string& text, const std::string& ending, bool ignoreCase)
{
  if (text.size() < ending.size()) {
    return false;
  }
  const std::size_t offset = text.size() - ending.size();
  for (std::size_t index = 0; index < ending.size(); ++index) {
    const char left = text[offset + index];
    const char right = ending[index];
    if (ignoreCase ? ToLowerAscii(left) != ToLowerAscii(right) : left != right) {
      return false;
    }
  }
  return true;
}

}  // namespace

DirectoryWatcher::DirectoryWatcher() = default;

DirectoryWatcher::DirectoryWatcher(const std::string& directory, const std::string& extension, bool recursive)
    : mDirectory(directory), mExtension(extension)
{
  WatchDirectory(mDirectory, recursive);
}

DirectoryWatcher::~DirectoryWatcher() = default;

void DirectoryWatcher::WatchFile(const std::string& filepath)
{
  // A path that is already watched keeps its stored time, so a rescan does not hide a change that
  // has not been reported yet.
  if (mWatchedFiles.find(filepath) != mWatchedFiles.end()) {
    return;
  }
  LastModifiedTime time;
  // A file whose time cannot be read is not watched at all.
  if (!ReadLastModifiedTime(filepath, &time)) {
    return;
  }
  Moonquill::Core::Log("Now watching file: %s\n", filepath.c_str());
  mWatchedFiles.emplace(filepath, time);
}

void DirectoryWatcher::WatchDirectory(const std::string& directory, bool recursive)
{
  std::vector<DirectoryEntry> entries;
  if (!ListDirectory(directory, &entries)) {
    return;
  }
  for (const DirectoryEntry& entry : entries) {
    // Entries, directories included, are first matched like a file-name
    // pattern that ignores letter case; files must then match exactly.
    if (!EndsWith(entry.name, mExtension, true)) {
      continue;
    }
    // A link to a folder is not followed: one that points back up the tree
    // would watch the same files again at every level, until the path is
    // too long for the kernel.
    if (entry.isDirectory) {
      if (recursive && !entry.isSymbolicLink) {
        // directory must end in a slash, because paths are joined by plain concatenation; for
        // example "data/" and "sfx" give "data/sfx/".
        WatchDirectory(directory + entry.name + "/", recursive);
      }
      continue;
    }
    const std::string filepath = directory + entry.name;
    if (EndsWith(filepath, mExtension, false)) {
      WatchFile(filepath);
    }
  }
}

std::vector<std::string> DirectoryWatcher::GetChangedFiles()
{
  std::vector<std::string> changedFiles;
  for (auto& [filepath, storedTime] : mWatchedFiles) {
    LastModifiedTime currentTime;
    // A file whose time cannot be read now keeps its old time and is not reported.
    if (!ReadLastModifiedTime(filepath, &currentTime)) {
      continue;
    }
    if (currentTime != storedTime) {
      storedTime = currentTime;
      changedFiles.push_back(filepath);
    }
  }
  return changedFiles;
}

}  // namespace mqImplementation
