/*
 * Captures a call stack from a known non-inlined function and checks how StackTracer turns the raw
 * addresses into function names, source files, lines and module names. The capturing function
 * takes no arguments, so it reads the tracer and skip count from file-level variables that the
 * fixture sets before each capture and clears in TearDown. CaptureStack fills RawEntries.
 * ResolveStack then fills Entries, or, when given a Cache, fills the cache by address and leaves
 * Entries empty. The capture line is recorded at run time, so the expected line follows edits to
 * this file.
 */
#include "moonquill/core/implementation/stack_tracer.h"

#include "support/unnamed_frame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using mqImplementation::StackTracer;

bool EndsWith(const std::string& text, const std::string& ending)
{
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// Reads the running executable's path from /proc/self/exe, which ties this helper to Linux, and
// keeps the part after the last slash. If readlink fails the string is empty, rfind gives npos,
// npos + 1 wraps to 0, and the empty string is returned.
std::string ProgramName()
{
  char path[1024] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  const std::string full(path, length > 0 ? static_cast<std::size_t>(length) : 0);
  return full.substr(full.rfind('/') + 1);
}

StackTracer* sTracer = nullptr;
int sCaptureLine = 0;
int sSkipCount = 0;

// The capture is not the last thing it does, so that it cannot become a jump
// that leaves no frame of its own.
__attribute__((noinline)) void CaptureInNamedFunction()
{
  // Both statements share one line, so __LINE__ equals the line the resolved innermost frame must
  // report.
  sTracer->CaptureStack(StackTracer::ThreadContext(), sSkipCount); sCaptureLine = __LINE__;
}

const std::string kCapturingFunction = "(anonymous namespace)::CaptureInNamedFunction";

class StackTracerTest : public ::testing::Test
{
protected:
  void CaptureFromNamedFunction(int skipCount = 0)
  {
    sTracer = &mTracer;
    sSkipCount = skipCount;
    CaptureInNamedFunction();
  }

  // The capture's settings are the program's: the next case starts without
  // a skip count.
  void TearDown() override
  {
    sTracer = nullptr;
    sSkipCount = 0;
  }

  StackTracer mTracer;
};

TEST_F(StackTracerTest, ResolvesTheCapturingFunctionWithFileLineAndModule)
{
  CaptureFromNamedFunction();
  ASSERT_GE(mTracer.RawEntries().size(), 2u);

  // ResolveStack returns how many addresses it resolved; without a cache that is every raw entry.
  EXPECT_EQ(mTracer.ResolveStack(nullptr, true, true), static_cast<int>(mTracer.RawEntries().size()));
  ASSERT_EQ(mTracer.Entries().size(), mTracer.RawEntries().size());
  const StackTracer::StackEntry& innermost = mTracer.Entries()[0];
  EXPECT_EQ(innermost.name, kCapturingFunction);
  EXPECT_TRUE(EndsWith(innermost.file, "/stack_tracer_test.cpp")) << innermost.file;
  EXPECT_EQ(innermost.line, sCaptureLine);
  EXPECT_EQ(innermost.module, ProgramName());
  // The caller may be inlined into the test, and inlined code is named
  // without its namespace.
  EXPECT_TRUE(EndsWith(mTracer.Entries()[1].name, "CaptureFromNamedFunction")) << mTracer.Entries()[1].name;
}

TEST_F(StackTracerTest, LeavesOutWhatWasNotAskedFor)
{
  CaptureFromNamedFunction();
  mTracer.ResolveStack(nullptr, false, false);
  ASSERT_FALSE(mTracer.Entries().empty());
  const StackTracer::StackEntry& innermost = mTracer.Entries()[0];
  EXPECT_EQ(innermost.name, kCapturingFunction);
  EXPECT_EQ(innermost.file, "");
  // A line of -1 and empty strings mark the fields not asked for; the name is always filled.
  EXPECT_EQ(innermost.line, -1);
  EXPECT_EQ(innermost.module, "");
}

TEST_F(StackTracerTest, SkipCountDropsTheInnermostFrames)
{
  // A skip count of 1 drops CaptureInNamedFunction itself, so its caller becomes entry 0.
  CaptureFromNamedFunction(1);
  mTracer.ResolveStack(nullptr, false, false);
  ASSERT_FALSE(mTracer.Entries().empty());
  EXPECT_TRUE(EndsWith(mTracer.Entries()[0].name, "CaptureFromNamedFunction")) << mTracer.Entries()[0].name;
}

TEST_F(StackTracerTest, CacheResolvesEachAddressOnce)
{
  CaptureFromNamedFunction();
  StackTracer::Cache cache;
  // With a cache the results are stored under each raw address instead of in Entries.
  EXPECT_EQ(mTracer.ResolveStack(&cache, true, true), static_cast<int>(mTracer.RawEntries().size()));
  EXPECT_TRUE(mTracer.Entries().empty());
  const StackTracer::StackEntry& innermost = cache[mTracer.RawEntries()[0]];
  EXPECT_EQ(innermost.name, kCapturingFunction);
  EXPECT_EQ(innermost.line, sCaptureLine);

  // Counts the addresses that resolved to no name; the second call must return exactly this count.
  int unnamed = 0;
  for (const auto& [address, entry] : cache) {
    unnamed += entry.name.empty() ? 1 : 0;
  }
  // Only addresses still without a name are looked up again.
  EXPECT_EQ(mTracer.ResolveStack(&cache, true, true), unnamed);
}

void CaptureFromBehindUnnamedFrame()
{
  CaptureInNamedFunction();
  asm volatile("" ::: "memory");  // keeps this frame: no jump into the callee
}

TEST_F(StackTracerTest, FrameWithoutSymbolDoesNotEndTheResolution)
{
  if (!TestSupport::HasUnnamedFrame()) {
    GTEST_SKIP() << "no unnamed frame on this processor";
  }
  // Set directly because CallThroughUnnamedFrame replaces the fixture helper; sSkipCount is still
  // 0 from its start value or the last TearDown.
  sTracer = &mTracer;
  TestSupport::CallThroughUnnamedFrame(CaptureFromBehindUnnamedFrame);
  // The frame with no symbol gives an empty name and line -1 but still its module, and resolution
  // goes on to the named frame outside it.
  mTracer.ResolveStack(nullptr, true, true);
  const std::vector<StackTracer::StackEntry>& entries = mTracer.Entries();
  ASSERT_GE(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, kCapturingFunction);
  EXPECT_EQ(entries[1].name, "(anonymous namespace)::CaptureFromBehindUnnamedFrame");
  EXPECT_EQ(entries[2].name, "");
  EXPECT_EQ(entries[2].line, -1);
  EXPECT_EQ(entries[2].module, ProgramName());
  EXPECT_EQ(entries[3].name, "TestSupport::CallThroughUnnamedFrame");
}

}  // namespace
