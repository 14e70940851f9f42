#ifndef TOOLS_DATAGEN_OUTPUT_FILE_H
#define TOOLS_DATAGEN_OUTPUT_FILE_H

// Writing the generator's files so that none is ever left half-written: the
// bytes go to the file's name plus ".partial" beside it, which replaces the
// file only once it is complete. Every failure throws a DatagenError that
// names the file and the reason; the partial file is removed then.

#include <stdexcept>
#include <string>

namespace Datagen {

// A failure that ends the generator; the message says what and where.
class DatagenError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// A file under its partial name until Commit() puts it in place; removed
// when it goes out of scope uncommitted. Folders on the way are made.
class PartialFile
{
public:
  explicit PartialFile(std::string finalPath);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // The name written to until Commit().
  const std::string& GetPath() const { return mPartialPath; }

  // Writes bytes as the whole file.
  void Write(const std::string& bytes) const;

  // Renames the partial file to the final name, replacing what was there.
  void Commit();

private:
  std::string mFinalPath;
  std::string mPartialPath;
  bool mCommitted = false;
};

// Writes bytes as the whole file at path, through a partial file.
void WriteOutputFile(const std::string& path, const std::string& bytes);

}  // namespace Datagen

#endif
