#ifndef TESTS_SUPPORT_TEMPORARY_DIRECTORY_H
#define TESTS_SUPPORT_TEMPORARY_DIRECTORY_H

#include <string>

namespace TestSupport {

// A fresh empty folder that the test works in: the constructor makes it the
// working directory, the destructor restores the old one and deletes it.
class TemporaryDirectory
{
public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
  std::string mPreviousDirectory;
};

// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::string& path);

// Writes content to path, replacing the file.
void WriteFile(const std::string& path, const std::string& content);

}  // namespace TestSupport

#endif
