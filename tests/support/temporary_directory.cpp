/*
 * Gives each test a private working folder made by mkdtemp under the system temporary path, plus
 * whole-file read and write helpers for fixtures in it.
 */
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace TestSupport {

TemporaryDirectory::TemporaryDirectory()
{
  // Saved before the change so that the destructor can return to it.
  mPreviousDirectory = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "dunehowler_test_XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; on failure mPath stays empty and the working directory
  // is left as it was.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "could not create a temporary folder from " << pattern;
    return;
  }
  mPath = pattern;
  std::filesystem::current_path(mPath);
}

TemporaryDirectory::~TemporaryDirectory()
{
  std::filesystem::current_path(mPreviousDirectory);
  // An empty mPath means creation failed, so nothing is removed; removal errors are ignored.
  if (!mPath.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
}

std::string ReadFile(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

}  // namespace TestSupport
