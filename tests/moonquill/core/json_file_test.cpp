// JSON files on disk: what loading gives for good and bad files, that saved
// files read back, and the helpers that find files beside other files.

#include "moonquill/core/json_file.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::LoadJsonFile;
using Moonquill::Core::SaveJsonFile;
using TestSupport::RecordingErrorHandler;
using TestSupport::TemporaryDirectory;
using TestSupport::WriteFile;

// Prints a value through its stream operator, so that two whole trees, nested members included,
// can be compared as text.
std::string Print(const DynamicStructure& value)
{
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

TEST(JsonFile, LoadsNumbersAsIntegersOrFloatsByTheirText)
{
  TemporaryDirectory directory;
  // "1.5" has a fraction and loads as a float, "2" loads as an integer, and 3000000000 is past the
  // 32-bit range yet must still come back exactly as an integer.
  WriteFile("data.json", "{\"a\":1.5,\"b\":2,\"c\":3000000000,\"d\":\"text\",\"e\":[true],\"f\":null}");
  RecordingErrorHandler errors;
  const DynamicStructure data = LoadJsonFile("data.json");
  EXPECT_EQ(errors.Messages().size(), 0u);
  ASSERT_TRUE(data.IsStructure());
  EXPECT_TRUE(data["a"].IsFloat());
  EXPECT_EQ(data["a"].AsFloat(false), 1.5f);
  EXPECT_TRUE(data["b"].IsInteger());
  EXPECT_EQ(data["c"].AsInteger(false), 3000000000);
  EXPECT_EQ(data["d"].AsString(false), "text");
  EXPECT_TRUE(data["e"][0].AsBoolean(false));
  // The null member counts too, so all six keys are present.
  EXPECT_EQ(data.Size(), 6u);
  EXPECT_TRUE(data["f"].IsNil());
}

TEST(JsonFile, ReadsAFileFarLargerThanOneReadWholly)
{
  TemporaryDirectory directory;
  std::string text = "[";
  // The numbers 0 to 99999 give 488890 digits, plus 99999 commas and 2 brackets: 588891 characters
  // in all.
  for (int index = 0; index < 100000; ++index) {
    text += (index > 0 ? "," : "") + std::to_string(index);
  }
  WriteFile("large.json", text + "]");
  const DynamicStructure data = LoadJsonFile("large.json");
  ASSERT_EQ(data.Size(), 100000u);
  EXPECT_EQ(data[99999].AsInteger(false), 99999);
}

TEST(JsonFile, WindowsLineEndsReadLikeLineFeeds)
{
  TemporaryDirectory directory;
  // The line break inside the name string is a raw line feed as well, so the CRLF copy puts a
  // carriage return inside the string, and the last check expects it gone there too.
  const std::string text = "{\n  \"name\": \"two\nlines\",\n  \"list\": [1,\n 2]\n}\n";
  std::string crlf;
  for (const char character : text) {
    crlf += character == '\n' ? std::string("\r\n") : std::string(1, character);
  }
  WriteFile("lf.json", text);
  WriteFile("crlf.json", crlf);
  const DynamicStructure fromLf = LoadJsonFile("lf.json");
  const DynamicStructure fromCrlf = LoadJsonFile("crlf.json");
  ASSERT_TRUE(fromCrlf.IsStructure());
  EXPECT_EQ(Print(fromCrlf), Print(fromLf));
  EXPECT_EQ(fromCrlf["name"].AsString(false), "two\nlines");
}

// Each bad file gives nil and one report naming the file and the fault.
struct BadFileCase
{
  // Picks what MakeFile builds, and also names the test instance.
  const char* label;
  // Text that must appear anywhere in the report, after its fixed opening.
  std::string message;
};

class JsonFileRefuses : public ::testing::TestWithParam<BadFileCase>
{
protected:
  void MakeFile(const std::string& label)
  {
    // Nothing is created, so bad.json does not exist.
    if (label == "missing") {
      return;
    }
    if (label == "directory") {
      std::filesystem::create_directory("bad.json");
    } else if (label == "fifo") {
      // A named pipe is present on disk but is not a regular file.
      ASSERT_EQ(::mkfifo("bad.json", 0600), 0);
    } else if (label == "empty") {
      WriteFile("bad.json", "");
    } else if (label == "zero_byte") {
      // The explicit length of 9 keeps the embedded zero byte, which the plain C-string
      // constructor would stop at; {"a":1} is 7 bytes, so the zero byte sits at offset 7.
      WriteFile("bad.json", std::string("{\"a\":1}\0{", 9));
    } else if (label == "malformed") {
      WriteFile("bad.json", "{\n  \"a\": [1, 2\n");
    } else if (label == "too_deep") {
      // 100000 opening brackets go far past the 512-level limit that the report names.
      WriteFile("bad.json", std::string(100000, '['));
    } else if (label == "bare_value") {
      // A bare number is valid JSON, but the root must be an object or an array.
      WriteFile("bad.json", "42");
    } else if (label == "random_bytes") {
      std::string bytes;
      for (int index = 1; index < 4096; ++index) {
        // Each byte is the product modulo 255 plus 1, so it lies from 1 to 255 and is never zero;
        // the zero-byte report therefore cannot fire.
        bytes += static_cast<char>((index * 7919) % 255 + 1);
      }
      WriteFile("bad.json", bytes);
    }
  }
};

TEST_P(JsonFileRefuses, ReportsAndGivesNil)
{
  TemporaryDirectory directory;
  MakeFile(GetParam().label);
  RecordingErrorHandler errors;
  const DynamicStructure data = LoadJsonFile("bad.json");
  EXPECT_TRUE(data.IsNil());
  ASSERT_EQ(errors.Messages().size(), 1u);
  // rfind with a start of 0 only matches at position 0, so this checks that the report starts with
  // this text.
  EXPECT_EQ(errors.Messages()[0].rfind("Was unable to load json file: bad.json", 0), 0u) << errors.Messages()[0];
  EXPECT_NE(errors.Messages()[0].find(GetParam().message), std::string::npos) << errors.Messages()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonFileRefuses,
    ::testing::Values(BadFileCase{"missing", "(No such file or directory; looked for in the working folder \""},
                      BadFileCase{"directory", "(it is a directory)"},
                      BadFileCase{"fifo", "(it is not a regular file)"},
                      BadFileCase{"empty", "(the file is empty)"},
                      BadFileCase{"zero_byte", "(the file holds a zero byte at offset 7)"},
                      BadFileCase{"malformed", "(line 3, column 1: the text ends inside an array)"},
                      BadFileCase{"too_deep", "nests deeper than 512 levels"},
                      BadFileCase{"bare_value", "expected an object or an array"},
                      BadFileCase{"random_bytes", "line 1, column 1"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.label); });

TEST(JsonFile, RefusesAFileItMayNotRead)
{
  TemporaryDirectory directory;
  WriteFile("locked.json", "{}");
  std::filesystem::permissions("locked.json", std::filesystem::perms::none);
  // The plain open probes whether permissions are enforced for this user; if the file still opens,
  // the case is skipped rather than failed.
  if (std::ifstream("locked.json").is_open()) {
    GTEST_SKIP() << "this user reads files whatever their permissions";
  }
  RecordingErrorHandler errors;
  EXPECT_TRUE(LoadJsonFile("locked.json").IsNil());
  // The system's text for the error comes in parentheses, and the report ends with a line feed.
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{"Was unable to load json file: locked.json (Permission denied)\n"}));
}

// A file looked for under a relative path is looked for in the working
// folder, which the report names: the program may have been started from
// another folder than its data's. A full path says it all by itself.
TEST(JsonFile, AMissingFileIsReportedWithTheFolderItWasLookedForIn)
{
  TemporaryDirectory directory;
  // Read after the directory object is made, so it names the folder that relative lookups use.
  const std::string folder = std::filesystem::current_path().string();
  RecordingErrorHandler errors;
  EXPECT_TRUE(LoadJsonFile("data/missing.json").IsNil());
  // A full path gets the same report without the working-folder part.
  EXPECT_TRUE(LoadJsonFile(folder + "/missing.json").IsNil());
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{"Was unable to load json file: data/missing.json (No such file or directory; "
                                      "looked for in the working folder \"" + folder + "\")\n",
                                      "Was unable to load json file: " + folder +
                                          "/missing.json (No such file or directory)\n"}));
}

TEST(JsonFile, ThrowOnErrorModeThrowsForAMissingFile)
{
  TemporaryDirectory directory;
  Moonquill::Core::Error::EnableThrowOnError();
  // EXPECT_THROW catches whatever is thrown, so the Disable below runs in every outcome, and the
  // mode does not carry into later tests on this thread.
  EXPECT_THROW(LoadJsonFile("missing.json"), Moonquill::Core::Error::ErroredException);
  Moonquill::Core::Error::DisableThrowOnError();
}

TEST(JsonFile, SavedFilesReadBackToTheSameValue)
{
  TemporaryDirectory directory;
  DynamicStructure data;
  // The value ends in a backslash, so its escape must not swallow the closing quote.
  data.AddMember("quote \" backslash \\", DynamicStructure("ends with \\"));
  // The explicit length keeps all five control characters, and the string holds no zero byte.
  data.AddMember("controls", DynamicStructure(std::string("\x01\t\n\r\x1f", 5)));
  data.AddMember("padded", DynamicStructure("  both sides  "));
  data.AddMember("brackets", DynamicStructure("a, b] {c}"));
  // Written as a difference because the literal 9223372036854775808 does not fit in int64 before
  // negation.
  data.AddMember("big", DynamicStructure(std::int64_t(-9223372036854775807 - 1)));
  // Loading treats text without a fraction as an integer, so the saved form of 3.0f must still
  // read back as a float, which the type check below requires.
  data.AddMember("whole_float", DynamicStructure(3.0f));
  data.AddMember("fraction", DynamicStructure(0.1f));
  // The largest finite float, the smallest normal float, and 16777215, which needs all 24 bits of
  // the significand, must each come back bit for bit.
  data.AddMember("largest", DynamicStructure(3.4028235e38f));
  data.AddMember("tiny", DynamicStructure(1.17549435e-38f));
  data.AddMember("odd", DynamicStructure(16777215.0f));
  data.AddMember("flag", DynamicStructure(false));
  DynamicStructure list;
  list.PushValue(DynamicStructure("x"));
  list.PushValue(DynamicStructure(2));
  data.AddMember("list", list);
  DynamicStructure inner;
  inner.AddMember("n", DynamicStructure(1));
  data.AddMember("inner", inner);

  RecordingErrorHandler errors;
  ASSERT_TRUE(SaveJsonFile("saved.json", data));
  const DynamicStructure readBack = LoadJsonFile("saved.json");
  EXPECT_EQ(errors.Messages().size(), 0u) << errors.Messages().front();
  ASSERT_TRUE(readBack.IsStructure());
  ASSERT_EQ(readBack.Size(), data.Size());
  for (auto member = data.BeginStructure(); member != data.EndStructure(); ++member) {
    const DynamicStructure& other = readBack[member->first];
    EXPECT_EQ(other.GetValueType(), member->second.GetValueType()) << member->first;
    if (member->second.IsFloat()) {
      // Bit-exact, not within the comparison's tolerance.
      EXPECT_EQ(other.AsFloat(false), member->second.AsFloat(false)) << member->first;
    } else if (!member->second.IsArray() && !member->second.IsStructure()) {
      EXPECT_TRUE(other == member->second) << member->first;
    }
  }
  EXPECT_EQ(Print(readBack), Print(data));
}

TEST(JsonFile, SavingReportsAnUnwritablePathAndARootThatWouldNotReadBack)
{
  TemporaryDirectory directory;
  RecordingErrorHandler errors;
  DynamicStructure data;
  data.AddMember("a", DynamicStructure(1));
  // The folder does not exist, so the file cannot be opened; the save reports this and returns
  // false.
  EXPECT_FALSE(SaveJsonFile("no_such_folder/out.json", data));
  EXPECT_EQ(errors.Messages(), (std::vector<std::string>{
                                   "mqDataError: Was unable to open file \"no_such_folder/out.json\" for writing."}));
  errors.Clear();
  // A scalar root is refused before anything is written, as a loaded bare value would be, so no
  // file appears.
  EXPECT_FALSE(SaveJsonFile("scalar.json", DynamicStructure(5)));
  EXPECT_TRUE(errors.Contains("scalar.json"));
  EXPECT_FALSE(std::filesystem::exists("scalar.json"));
}

TEST(JsonFile, EmptyContainersStayEmptyContainers)
{
  EXPECT_TRUE(Moonquill::Core::ParseJson("{}").IsStructure());
  EXPECT_TRUE(Moonquill::Core::ParseJson("[]").IsArray());
  EXPECT_TRUE(Moonquill::Core::ParseJson("{\"a\":[]}")["a"].IsArray());
}

TEST(JsonPaths, DirectoryOfFileKeepsTheLaterSeparator)
{
  // The folder part keeps its trailing separator, and a bare name gives an empty string.
  EXPECT_EQ(Moonquill::Core::GetDirectoryOfFile("data/maps/level1.json"), "data/maps/");
  EXPECT_EQ(Moonquill::Core::GetDirectoryOfFile("level1.json"), "");
  // Either separator counts, whichever comes last: here that is the backslash before d.json.
  EXPECT_EQ(Moonquill::Core::GetDirectoryOfFile("a\\b/c\\d.json"), "a\\b/c\\");
  EXPECT_EQ(Moonquill::Core::GetDirectoryOfFile("a\\b/c.json"), "a\\b/");
}

TEST(JsonPaths, ResolvesRelativeToTheBaseFileAndPrefersThePathAsGiven)
{
  TemporaryDirectory directory;
  std::filesystem::create_directories("data/maps");
  WriteFile("data/maps/level.json", "{}");
  WriteFile("data/maps/tiles.png", "x");
  // Only the copy beside level.json exists, so the path is joined to the base file's folder.
  EXPECT_EQ(Moonquill::Core::ResolveRelativePath("data/maps/level.json", "tiles.png"), "data/maps/tiles.png");

  WriteFile("tiles.png", "y");
  // Once tiles.png exists in the working folder, the path as given is preferred.
  EXPECT_EQ(Moonquill::Core::ResolveRelativePath("data/maps/level.json", "tiles.png"), "tiles.png");
  EXPECT_EQ(Moonquill::Core::ResolveRelativePath("data/maps/level.json", "missing.png"), "");
  // No candidate here is a regular file, and folders do not count, as FileExists("data") shows
  // below.
  EXPECT_EQ(Moonquill::Core::ResolveRelativePath("data/maps/level.json", "../maps"), "");

  EXPECT_TRUE(Moonquill::Core::FileExists("tiles.png"));
  EXPECT_FALSE(Moonquill::Core::FileExists("data"));
  EXPECT_FALSE(Moonquill::Core::FileExists("missing.png"));
}

}  // namespace
