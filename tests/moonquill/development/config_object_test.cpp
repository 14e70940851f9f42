// Runtime configuration: values read from files into named objects and
// refreshed when a file's time changes. The tables are process-wide, so each
// test uses names and files of its own.

#include "moonquill/development/config_object.h"

#include "moonquill/core/log.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using Moonquill::Development::ConfigObject;
using Moonquill::Development::LoadConfigurationFile;
using Moonquill::Development::ReloadChangedConfigurationFiles;
using TestSupport::RecordingErrorHandler;
using TestSupport::TemporaryDirectory;
using TestSupport::WriteFile;

namespace fs = std::filesystem;

// Rewrites a file and moves its time forward, as an editor's save would.
void Rewrite(const std::string& path, const std::string& content)
{
  // The old time is taken first and set one second later after the write, so a reload sees a newer
  // time even if the write lands within the file system's time resolution.
  const fs::file_time_type before = fs::last_write_time(path);
  WriteFile(path, content);
  fs::last_write_time(path, before + std::chrono::seconds(1));
}

TEST(RuntimeConfiguration, TakesPlainValuesAndWarnsAboutTheRest)
{
  TemporaryDirectory directory;
  // Warnings about values go to the log, not to the error handler, so the log is opened in the
  // temporary directory and closed before it is read.
  Moonquill::Core::OpenLog("log.txt", false);
  WriteFile("five.json",
            "{\"five_flag\":true,\"five_count\":3,\"five_speed\":2.5,\"five_name\":\"car\",\"five_list\":[1,2]}");
  RecordingErrorHandler errors;
  LoadConfigurationFile("five.json");
  Moonquill::Core::CloseLog();

  EXPECT_TRUE(ConfigObject("five_flag").AsBoolean());
  EXPECT_EQ(ConfigObject("five_count").AsInteger(), 3);
  EXPECT_EQ(ConfigObject("five_speed").AsFloat(), 2.5f);
  EXPECT_EQ(ConfigObject("five_name").AsString(), "car");
  // The array is skipped, so this object reads as nil and converts to 0.
  EXPECT_EQ(ConfigObject("five_list").AsInteger(), 0);
  EXPECT_EQ(errors.Messages().size(), 0u);

  const std::string log = TestSupport::ReadFile("log.txt");
  const std::string warning =
      "mqDataWarning: Configuration value for \"five_list\" is ignored as this was not an integer, float, boolean "
      "or string value.\n";
  EXPECT_NE(log.find(warning), std::string::npos) << log;
  // Searching again from just after the first match shows this warning is the only one.
  EXPECT_EQ(log.find("mqDataWarning", log.find(warning) + 1), std::string::npos) << log;
}

TEST(RuntimeConfiguration, ReloadChangesOnlyWhatTheFileChanged)
{
  TemporaryDirectory directory;
  WriteFile("reload.json", "{\"reload_a\":1,\"reload_b\":\"keep\",\"reload_c\":true}");
  LoadConfigurationFile("reload.json");
  ConfigObject a("reload_a");
  ConfigObject b("reload_b");
  ConfigObject c("reload_c");

  // reload_b is gone from the file, yet b still reads "keep": a name the file drops keeps its last
  // value.
  Rewrite("reload.json", "{\"reload_a\":2,\"reload_c\":true}");
  ReloadChangedConfigurationFiles();
  EXPECT_EQ(a.AsInteger(), 2);
  EXPECT_EQ(b.AsString(), "keep");
  EXPECT_TRUE(c.AsBoolean());
}

TEST(RuntimeConfiguration, ReloadWithoutAChangedTimeReadsNothing)
{
  TemporaryDirectory directory;
  WriteFile("same.json", "{\"same_value\":1}");
  LoadConfigurationFile("same.json");
  ConfigObject value("same_value");
  const fs::file_time_type time = fs::last_write_time("same.json");
  WriteFile("same.json", "{\"same_value\":2}");
  // Restores the old time after writing new content; the reload goes by time only, so the value
  // stays 1.
  fs::last_write_time("same.json", time);
  ReloadChangedConfigurationFiles();
  EXPECT_EQ(value.AsInteger(), 1);
}

TEST(RuntimeConfiguration, TheFileReadLastWinsForASharedName)
{
  TemporaryDirectory directory;
  WriteFile("first.json", "{\"shared_speed\":1.0}");
  WriteFile("second.json", "{\"shared_speed\":2.0}");
  LoadConfigurationFile("first.json");
  // Both files define shared_speed and the later read gives 2.0. Rewriting the first file, even
  // with the same content, makes it the latest read, so its 1.0 wins.
  LoadConfigurationFile("second.json");
  ConfigObject speed("shared_speed");
  EXPECT_EQ(speed.AsFloat(), 2.0f);

  Rewrite("first.json", "{\"shared_speed\":1.0}");
  ReloadChangedConfigurationFiles();
  EXPECT_EQ(speed.AsFloat(), 1.0f);
}

TEST(RuntimeConfiguration, ObjectWaitsAsNilUntilAFileDefinesItsName)
{
  TemporaryDirectory directory;
  // Made before any file defines its name, it reads as nil. The string "7" later loaded converts
  // to the integer 7.
  ConfigObject later("later_value");
  EXPECT_FALSE(later.AsBoolean());
  EXPECT_EQ(later.AsInteger(), 0);
  EXPECT_EQ(later.AsFloat(), 0.0f);
  EXPECT_EQ(later.AsString(), "");

  WriteFile("later.json", "{\"later_value\":\"7\"}");
  LoadConfigurationFile("later.json");
  EXPECT_EQ(later.AsInteger(), 7);
}

TEST(RuntimeConfiguration, EveryObjectOfANameIsRefreshedUntilDestroyed)
{
  TemporaryDirectory directory;
  WriteFile("pair.json", "{\"pair_value\":1}");
  LoadConfigurationFile("pair.json");
  ConfigObject kept("pair_value");
  // Kept on the heap so it can be destroyed between reloads; the reload after reset must refresh
  // only the remaining object.
  auto dropped = std::make_unique<ConfigObject>("pair_value");
  EXPECT_EQ(dropped->AsInteger(), 1);

  Rewrite("pair.json", "{\"pair_value\":2}");
  ReloadChangedConfigurationFiles();
  EXPECT_EQ(kept.AsInteger(), 2);
  EXPECT_EQ(dropped->AsInteger(), 2);

  dropped.reset();
  Rewrite("pair.json", "{\"pair_value\":3}");
  ReloadChangedConfigurationFiles();
  EXPECT_EQ(kept.AsInteger(), 3);
}

TEST(RuntimeConfiguration, RootThatIsNoStructureIsReportedAndContributesNothing)
{
  TemporaryDirectory directory;
  WriteFile("array.json", "[{\"array_value\":1}]");
  ConfigObject value("array_value");
  RecordingErrorHandler errors;
  // The array root is rejected as a whole, so the object inside it defines nothing.
  LoadConfigurationFile("array.json");
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{
                "mqDataError: Expected json data to be structure in configuration file \"array.json\"."}));
  EXPECT_EQ(value.AsInteger(), 0);

  errors.Clear();
  // A missing file gives two messages: the loader's own, then the same structure error as a wrong
  // root.
  LoadConfigurationFile("missing.json");
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{
                "Was unable to load json file: missing.json (No such file or directory; looked for in the working "
                "folder \"" + std::filesystem::current_path().string() + "\")\n",
                "mqDataError: Expected json data to be structure in configuration file \"missing.json\"."}));
}

// A reload meets files caught half-saved or broken by a typo. The game goes
// on with the values the file gave before, the log names the file and the
// fault, and the file's next change is read as usual.
struct BrokenReload
{
  const char* label;  // also the file's and the value's name
  std::string content;
  std::string fault;  // part of the logged line
};

class RuntimeConfigurationBrokenReload : public ::testing::TestWithParam<BrokenReload>
{
};

TEST_P(RuntimeConfigurationBrokenReload, KeepsThePreviousValueLogsTheFaultAndReadsTheNextChange)
{
  TemporaryDirectory directory;
  const std::string name = GetParam().label;
  const std::string file = name + ".json";
  WriteFile(file, "{\"" + name + "\":1}");
  LoadConfigurationFile(file);
  ConfigObject value(name);
  RecordingErrorHandler errors;

  Moonquill::Core::OpenLog("log.txt", false);
  Rewrite(file, GetParam().content);
  // The second reload finds no newer time and must not log again, which the one-line check below
  // confirms.
  ReloadChangedConfigurationFiles();
  ReloadChangedConfigurationFiles();
  Moonquill::Core::CloseLog();
  // A broken reload reaches only the log, unlike the error-handler reports of a first load.
  EXPECT_TRUE(errors.Messages().empty()) << errors.AllMessages();
  EXPECT_EQ(value.AsInteger(), 1);
  const std::string log = TestSupport::ReadFile("log.txt");
  const std::string line =
      "mqDataWarning: Configuration file \"" + file + "\" was not reloaded and keeps its previous values: ";
  // rfind(line, 0) can only match at position 0, so this tests that the log starts with the line.
  ASSERT_EQ(log.rfind(line, 0), 0u) << log;
  EXPECT_NE(log.find(GetParam().fault), std::string::npos) << log;
  // The only newline is the last character, so exactly one line was logged.
  EXPECT_EQ(log.find('\n'), log.size() - 1) << "logged once, on one line: " << log;

  // A broken save does not stop the file being watched: the next change is read.
  Rewrite(file, "{\"" + name + "\":2}");
  ReloadChangedConfigurationFiles();
  EXPECT_EQ(value.AsInteger(), 2);
}

// Each case is named after its label so a failure names its fault.
INSTANTIATE_TEST_SUITE_P(
    Table, RuntimeConfigurationBrokenReload,
    ::testing::Values(BrokenReload{"half_saved", "{\"half_saved\":3,", "the text ends inside an object"},
                      BrokenReload{"typo", "{\"typo\":3x}", "\"3x\" is not a number"},
                      BrokenReload{"emptied", "", "the file is empty"},
                      BrokenReload{"array_root", "[{\"array_root\":3}]", "the top level is not an object"}),
    [](const ::testing::TestParamInfo<BrokenReload>& info) { return std::string(info.param.label); });

TEST(RuntimeConfiguration, EmptyNameIsReported)
{
  RecordingErrorHandler errors;
  ConfigObject unnamed("");
  EXPECT_EQ(errors.Messages(),
            (std::vector<std::string>{"mqExternalError: Expected configurationName to have a valid name."}));
  // An empty name is reported, yet the object is still made and keeps the empty name.
  EXPECT_EQ(unnamed.GetName(), "");
}

}  // namespace
