// GIF capture of a real window: frames drawn with OpenGL, captured, encoded
// on the writer thread and read back with an independent decoder and the
// framework's own image loader.

#include "moonquill/graphics/gif_capture.h"

#include "implementation/gif_decoders.h"
#include "implementation/gif_file_reader.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/screen.h"
#include "support/gl_context_fixture.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Moonquill::Graphics::FinishGifCapture;
using Moonquill::Graphics::GifCaptureMemoryBudget;
using Moonquill::Graphics::GifOutputSize;
using Moonquill::Graphics::SetGifCaptureMemoryBudget;
using Moonquill::Graphics::UpdateGifCapture;
using Moonquill::Graphics::WaitForGifWriter;
using TestSupport::ReadFile;

// Slightly more than 1/15 second, so each call's elapsed time reaches one frame period even after
// float rounding.
constexpr float kFrame = 1.0f / 15.0f + 0.001f;

// Captures are recognised by the "_screencap" in their names; counting them here tells how many
// files a test wrote into its working folder.
std::vector<std::string> CaptureFiles()
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.find("_screencap") != std::string::npos) {
      names.push_back(name);
    }
  }
  return names;
}

// With the scissor test on, only the scissor box is cleared, which lets a test paint single rows
// or columns.
void Clear(float red, float green, float blue)
{
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

class GifCaptureTest : public TestSupport::GLContextFixture
{
protected:
  // The screen size set here is what the capture reads; the log is opened so tests can search it;
  // and the budget is saved because it is global and one test changes it.
  void SetUp() override
  {
    GLContextFixture::SetUp();
    mqImplementation::SetScreenSize(kWidth, kHeight);
    Moonquill::Core::OpenLog("debug_log.txt", false);
    glDisable(GL_SCISSOR_TEST);
    mMemoryBudget = GifCaptureMemoryBudget();
  }
  void TearDown() override
  {
    // The writer thread may still be encoding, so wait for it before restoring the budget and
    // reading the files.
    WaitForGifWriter();
    SetGifCaptureMemoryBudget(mMemoryBudget);
    // Every capture a test wrote must pass the framework's own loader too,
    // which is stricter about the code stream than the independent decoders.
    for (const std::string& file : CaptureFiles()) {
      // Each capture is parsed for its frame count, which the framework's loader must match.
      const GifTest::GifFileRecord record = GifTest::ParseGifFile(ReadFile(file));
      const std::size_t pixelCount = static_cast<std::size_t>(record.width) * record.height;
      EXPECT_EQ(GifTest::DecodeWithOwnLoader(file.c_str(), pixelCount).frames.size(), record.frames.size()) << file;
    }
    Moonquill::Core::CloseLog();
    GLContextFixture::TearDown();
  }

  // Takes one frame per cleared colour, starting the capture with the first
  // and stopping it after the last.
  void CaptureColours(const std::vector<std::vector<float>>& colours, GifOutputSize size)
  {
    // Passing true with the first frame toggles the capture on; later frames pass false and keep
    // it running.
    for (std::size_t i = 0; i < colours.size(); ++i) {
      Clear(colours[i][0], colours[i][1], colours[i][2]);
      UpdateGifCapture(kFrame, i == 0, size);
    }
    // A toggle with zero elapsed time stops the capture without taking another frame.
    UpdateGifCapture(0.0f, true, size);
    // Stopping hands the frames to the writer thread; waiting makes sure the file exists before it
    // is checked.
    WaitForGifWriter();
  }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
  std::uint64_t mMemoryBudget = 0;
};

TEST_F(GifCaptureTest, CapturedFramesDecodeToTheDrawnColoursWithDelaysAddingUpToASecond)
{
  CaptureColours({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, GifOutputSize::kWindowSize);

  const std::vector<std::string> files = CaptureFiles();
  ASSERT_EQ(files.size(), 1u);
  const GifTest::GifFileRecord record = GifTest::ParseGifFile(ReadFile(files[0]));
  EXPECT_EQ(record.width, kWidth);
  EXPECT_EQ(record.height, kHeight);
  ASSERT_EQ(record.frames.size(), 4u);
  // These delays are what rounding a running total of about 6.77 hundredths of a second per frame
  // gives: 7, 14, 20, 27, whose steps are 7, 7, 6, 7.
  EXPECT_EQ(record.frames[0].delay, 7);
  EXPECT_EQ(record.frames[1].delay, 7);
  EXPECT_EQ(record.frames[2].delay, 6);
  EXPECT_EQ(record.frames[3].delay, 7);

  // Pixels decode as three bytes, red, green, blue; the first and last pixel of each frame are
  // checked.
  const std::string expected[] = {std::string("\xff\x00\x00", 3), std::string("\x00\xff\x00", 3),
                                  std::string("\x00\x00\xff", 3), std::string("\xff\xff\xff", 3)};
  const std::size_t pixelCount = static_cast<std::size_t>(kWidth) * kHeight;
  // The same checks run on both decoders' output, so a file that only one of them reads correctly
  // fails.
  for (const GifTest::DecodedAnimation& decoded : {GifTest::DecodeWithImageMagick(files[0].c_str(), pixelCount),
                                                   GifTest::DecodeWithOwnLoader(files[0].c_str(), pixelCount)}) {
    ASSERT_EQ(decoded.frames.size(), 4u) << decoded.decoder;
    for (std::size_t f = 0; f < 4; ++f) {
      EXPECT_EQ(decoded.frames[f].substr(0, 3), expected[f]) << decoded.decoder << ", frame " << f;
      EXPECT_EQ(decoded.frames[f].substr(decoded.frames[f].size() - 3), expected[f])
          << decoded.decoder << ", frame " << f;
    }
  }
  EXPECT_TRUE(mErrors.Messages().empty());

  const std::string log = ReadFile("debug_log.txt");
  // The file name from the directory listing must match the one the start message gave.
  EXPECT_NE(log.find("Gif Capture Started, saving to \"" + files[0] + "\"\n"), std::string::npos);
  EXPECT_NE(log.find("Gif Capture Finished, now processing...\n"), std::string::npos);
  EXPECT_NE(log.find("Gif Capture Complete, capture saved.\n"), std::string::npos);
}

// Rows run bottom-up in OpenGL and top-down in a GIF; half size samples the
// even columns of the even rows counted from the bottom-left.
TEST_F(GifCaptureTest, HalfSizeSamplesEvenPixelsFromTheBottomLeftAndFlipsRows)
{
  // An odd size checks rounding down: 63 / 2 gives 31, as side computes below.
  mqImplementation::SetScreenSize(kWidth - 1, kHeight - 1);  // odd: 63 x 63 gives 31 x 31
  Clear(0, 0, 0);
  glEnable(GL_SCISSOR_TEST);
  for (int x = 1; x < kWidth; x += 2) {  // odd columns white: never sampled
    glScissor(x, 0, 1, kHeight);
    Clear(1, 1, 1);
  }
  // OpenGL row 0 is the bottom row, which is sampled and, after flipping, becomes the last GIF
  // row.
  glScissor(0, 0, kWidth, 1);  // the bottom row red
  Clear(1, 0, 0);
  // Row 1 is odd, so its green never reaches the half-size image.
  glScissor(0, 1, kWidth, 1);  // the row above it green: never sampled
  Clear(0, 1, 0);
  glDisable(GL_SCISSOR_TEST);
  UpdateGifCapture(kFrame, true, GifOutputSize::kHalfWindowSize);
  UpdateGifCapture(0.0f, true, GifOutputSize::kHalfWindowSize);
  WaitForGifWriter();

  const std::vector<std::string> files = CaptureFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::size_t side = (kWidth - 1) / 2;
  for (const GifTest::DecodedAnimation& decoded : {GifTest::DecodeWithImageMagick(files[0].c_str(), side * side),
                                                   GifTest::DecodeWithOwnLoader(files[0].c_str(), side * side)}) {
    ASSERT_EQ(decoded.frames.size(), 1u) << decoded.decoder;
    const std::string& pixels = decoded.frames[0];
    for (std::size_t row = 0; row < side; ++row) {
      // Only the last row is red; every other sampled pixel sits on an even column of a row left
      // black.
      const std::string expected = (row == side - 1) ? std::string("\xff\x00\x00", 3) : std::string(3, '\0');
      for (std::size_t column = 0; column < side; ++column) {
        ASSERT_EQ(pixels.substr((row * side + column) * 3, 3), expected)
            << decoded.decoder << ", row " << row << " column " << column;
      }
    }
  }
}

TEST_F(GifCaptureTest, LongFramesTakeOneFrameEachAndAZeroTimeStartTakesNone)
{
  Clear(0, 0, 1);
  // Each 0.1 second step is longer than one frame period but still takes exactly one frame, giving
  // three in all.
  UpdateGifCapture(0.0f, true, GifOutputSize::kWindowSize);  // starts, takes nothing
  for (int i = 0; i < 3; ++i) {
    UpdateGifCapture(0.1f, false, GifOutputSize::kWindowSize);
  }
  UpdateGifCapture(0.0f, true, GifOutputSize::kWindowSize);
  WaitForGifWriter();
  const std::vector<std::string> files = CaptureFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(GifTest::ParseGifFile(ReadFile(files[0])).frames.size(), 3u);
}

// Frames stay raw in memory until the capture stops: a capture left running
// stops by itself before its frames pass the budget, says why, and writes
// the frames it took. Here the budget holds exactly three frames. The player
// still believes it runs: the next toggle ends it for them instead of
// starting a second capture, and the one after starts one as usual.
TEST_F(GifCaptureTest, CaptureStopsByItselfAtTheMemoryBudgetAndTheNextToggleOnlyEndsIt)
{
  // Four bytes per pixel, so exactly three window-sized frames fit and the fourth would pass the
  // budget.
  const std::uint64_t budget = 3 * std::uint64_t(kWidth) * kHeight * 4;
  SetGifCaptureMemoryBudget(budget);
  const std::vector<std::vector<float>> colours = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {1, 1, 0}};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    Clear(colours[i][0], colours[i][1], colours[i][2]);
    UpdateGifCapture(kFrame, i == 0, GifOutputSize::kWindowSize);
  }
  WaitForGifWriter();

  const std::string log = ReadFile("debug_log.txt");
  EXPECT_NE(log.find("mqWarning: Gif capture stopped by itself after 3 frames: another frame would pass its memory "
                     "budget of " + std::to_string(budget) + " bytes.\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Gif Capture Complete, capture saved.\n"), std::string::npos) << log;
  const std::vector<std::string> files = CaptureFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::size_t pixelCount = static_cast<std::size_t>(kWidth) * kHeight;
  const GifTest::DecodedAnimation decoded = GifTest::DecodeWithImageMagick(files[0].c_str(), pixelCount);
  const std::string expected[] = {std::string("\xff\x00\x00", 3), std::string("\x00\xff\x00", 3),
                                  std::string("\x00\x00\xff", 3)};
  ASSERT_EQ(decoded.frames.size(), 3u);
  for (std::size_t f = 0; f < 3; ++f) {
    EXPECT_EQ(decoded.frames[f].substr(0, 3), expected[f]) << "frame " << f;
  }

  // This toggle only ends the capture that stopped by itself; the following frame, passed with
  // false, takes nothing and writes no file.
  UpdateGifCapture(kFrame, true, GifOutputSize::kWindowSize);
  UpdateGifCapture(kFrame, false, GifOutputSize::kWindowSize);
  WaitForGifWriter();
  EXPECT_EQ(CaptureFiles().size(), 1u);
  EXPECT_NE(ReadFile("debug_log.txt").find("Gif capture had already stopped by itself; toggle again to start a new "
                                           "one.\n"),
            std::string::npos);

  // Removing the first capture lets CaptureFiles count only the new one.
  std::filesystem::remove(files[0]);
  CaptureColours({{1, 0, 1}}, GifOutputSize::kWindowSize);
  const std::vector<std::string> second = CaptureFiles();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(GifTest::ParseGifFile(ReadFile(second[0])).frames.size(), 1u);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(GifCaptureTest, MemoryBudgetIsAGibibyteOrAQuarterOfThePhysicalMemoryWhenThatIsLess)
{
  // Physical memory is the page count times the page size.
  const std::uint64_t physical = std::uint64_t(sysconf(_SC_PHYS_PAGES)) * std::uint64_t(sysconf(_SC_PAGE_SIZE));
  EXPECT_EQ(GifCaptureMemoryBudget(), std::min(std::uint64_t(1) << 30, physical / 4));
}

TEST_F(GifCaptureTest, CaptureWithoutFramesWritesNoFile)
{
  // Starting and at once stopping with zero time takes no frame, so the writer has nothing to
  // save.
  UpdateGifCapture(0.0f, true, GifOutputSize::kWindowSize);
  UpdateGifCapture(0.0f, true, GifOutputSize::kWindowSize);
  WaitForGifWriter();
  EXPECT_TRUE(CaptureFiles().empty());
  EXPECT_EQ(ReadFile("debug_log.txt").find("Gif Capture Complete"), std::string::npos);
}

TEST_F(GifCaptureTest, CapturesInQuickSuccessionKeepSeparateFiles)
{
  // Back-to-back captures must get distinct names; three captures must leave three files.
  for (int capture = 0; capture < 3; ++capture) {
    CaptureColours({{0, 1, 0}}, GifOutputSize::kWindowSize);
  }
  EXPECT_EQ(CaptureFiles().size(), 3u);
}

TEST_F(GifCaptureTest, UnknownOutputSizeIsReportedAndRecordsTheWindowSize)
{
  // 2 is not one of the two output sizes these tests use; it is reported once and the window size
  // is used.
  CaptureColours({{1, 0, 0}}, static_cast<GifOutputSize>(2));
  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_EQ(mErrors.Messages()[0], "mqInternalError: Unknown GIF capture outputSize value.");
  const std::vector<std::string> files = CaptureFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(GifTest::ParseGifFile(ReadFile(files[0])).width, kWidth);
}

// Even root cannot create a file in a folder that no longer exists.
TEST_F(GifCaptureTest, FileThatCannotBeWrittenIsReportedAndNotCalledSaved)
{
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  // Deleting the working folder while inside it makes creating the capture file fail.
  std::filesystem::remove(std::filesystem::path(mFolder.Path()) / "gone");

  CaptureColours({{1, 0, 0}, {0, 1, 0}}, GifOutputSize::kWindowSize);
  // Return to the test folder so TearDown and the log read below find their files.
  std::filesystem::current_path(mFolder.Path());

  ASSERT_EQ(mErrors.Messages().size(), 1u);
  EXPECT_NE(mErrors.Messages()[0].find("mqExternalError: Was unable to write the GIF capture \""),
            std::string::npos);
  // A failed write must not log the completion message.
  EXPECT_EQ(ReadFile("debug_log.txt").find("Gif Capture Complete"), std::string::npos);
}

// The application finishes a capture as it closes: one still recording is
// written, and a file that cannot be written is logged, not reported, since
// the program is ending.
TEST_F(GifCaptureTest, FinishingWritesACaptureStillRecordingAndLogsAFileItCannotWrite)
{
  Clear(0, 1, 0);
  UpdateGifCapture(kFrame, true, GifOutputSize::kWindowSize);
  UpdateGifCapture(kFrame, false, GifOutputSize::kWindowSize);
  // Finishing stops the running capture and writes its two frames without a stopping toggle.
  FinishGifCapture();
  const std::vector<std::string> files = CaptureFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(GifTest::ParseGifFile(ReadFile(files[0])).frames.size(), 2u);

  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove(std::filesystem::path(mFolder.Path()) / "gone");
  // This capture starts inside the deleted folder, so FinishGifCapture cannot write it.
  UpdateGifCapture(kFrame, true, GifOutputSize::kWindowSize);
  FinishGifCapture();
  std::filesystem::current_path(mFolder.Path());

  // The failure goes only to the log; no report is raised while the program ends.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  const std::string log = ReadFile("debug_log.txt");
  EXPECT_NE(log.find("mqExternalError: Was unable to write the GIF capture \""), std::string::npos) << log;
}

}  // namespace
