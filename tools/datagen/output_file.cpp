/*
 * A PartialFile writes to the final path plus ".partial" and renames that file onto the final path
 * in Commit; until then its destructor deletes it. WriteOutputFile runs the usual sequence of
 * construct, Write and Commit. Folders are made in the constructor, so a failure there throws
 * before any file exists.
 */
#include "datagen/output_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace Datagen {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason)
{
  throw DatagenError("could not write \"" + path + "\": " + reason);
}

}  // namespace

PartialFile::PartialFile(std::string finalPath) :
    mFinalPath(std::move(finalPath)), mPartialPath(mFinalPath + ".partial")
{
  const std::filesystem::path folder = std::filesystem::path(mFinalPath).parent_path();
  std::error_code error;
  // A bare file name has no folder part, so nothing is made and error stays clear.
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, error);
  }
  if (error) {
    Fail(mFinalPath, "could not make the folder \"" + folder.string() + "\": " + error.message());
  }
}

PartialFile::~PartialFile()
{
  if (!mCommitted) {
    std::error_code ignored;
    // Errors are ignored so the destructor never throws, including while unwinding from a Fail.
    std::filesystem::remove(mPartialPath, ignored);
  }
}

void PartialFile::Write(const std::string& bytes) const
{
  // trunc makes each Write replace the whole file, so after two Writes only the last bytes remain.
  std::ofstream file(mPartialPath, std::ios::binary | std::ios::trunc);
  if (!file.is_open()) {
    Fail(mFinalPath, std::string("could not open \"") + mPartialPath + "\": " + std::strerror(errno));
  }
  file.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing before the check makes errors from writing out buffered data count as failures.
  file.close();
  if (file.fail()) {
    Fail(mFinalPath, std::string("writing \"") + mPartialPath + "\" failed: " + std::strerror(errno));
  }
}

void PartialFile::Commit()
{
  std::error_code error;
  std::filesystem::rename(mPartialPath, mFinalPath, error);
  if (error) {
    Fail(mFinalPath, error.message());
  }
  // Set only after the rename succeeds; after a failed rename the destructor still removes the
  // partial file.
  mCommitted = true;
}

void WriteOutputFile(const std::string& path, const std::string& bytes)
{
  PartialFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace Datagen
