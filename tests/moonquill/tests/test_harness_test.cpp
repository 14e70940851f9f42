// The self-test harness's own mechanics, with small cases of its own: this
// program links the harness without the framework's self-test cases.

#include "moonquill/core/error.h"
#include "moonquill/core/version.h"
#include "moonquill/tests/matrix_test_data.h"
#include "moonquill/tests/test_case_interface.h"
#include "moonquill/tests/test_report.h"
#include "moonquill/tests/test_runner.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <list>
#include <stdexcept>
#include <string>

namespace {

using Moonquill::Core::UnitTest::GetRegisteredTests;
using Moonquill::Core::UnitTest::PrintTestOutput;
using Moonquill::Core::UnitTest::ReportErrorIf;
using Moonquill::Core::UnitTest::ReportTestMessage;
using Moonquill::Core::UnitTest::RunAllTests;
using Moonquill::Core::UnitTest::TestCaseInterface;
using TestSupport::ReadFile;
using mqImplementation::SelfTests::TestDataSet;

// A registered test whose body is given by the test that makes it.
class ScriptedTest : public TestCaseInterface
{
public:
  // The base constructor takes the name. As the registration test shows, constructing a test adds
  // it to the registered list and destroying it removes it.
  ScriptedTest(const std::string& name, std::function<bool(TestCaseInterface&)> body) :
      TestCaseInterface(name), mBody(std::move(body))
  {
  }

  bool RunTest() override
  {
    // Counts every run, including those made by RunAllTests, so a test can check that a body ran
    // exactly once.
    ++mRuns;
    return mBody(*this);
  }

  int Runs() const { return mRuns; }

private:
  std::function<bool(TestCaseInterface&)> mBody;
  int mRuns = 0;
};

// Every test runs in a fresh working folder, so the report file is its own.
class TestHarness : public ::testing::Test
{
protected:
  std::string Report() const { return ReadFile("test_results.txt"); }

  // Every report written by RunAllTests begins with this line.
  static std::string Header() { return "Testing: " + Moonquill::Core::Version::VersionString() + "\n"; }

  // Whether a test whose body runs checks and returns true passes.
  static bool PassesWith(const std::function<void(TestCaseInterface&)>& checks)
  {
    // The body always returns true, so the result depends only on what the checks record.
    ScriptedTest test("Checks", [&checks](TestCaseInterface& self) {
      checks(self);
      return true;
    });
    return test.PerformTest();
  }

  TestSupport::TemporaryDirectory mFolder;
};

const float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
const double kDoubleNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(TestHarness, FloatAndDoubleChecksPassUpToTheToleranceAndFailPastItOrOnNaN)
{
  struct Case
  {
    double actual;
    double expected;
    bool passes;
  };
  // A difference of 0.00001 passes on either side and 0.00002 fails. A NaN on either side, or on
  // both, fails.
  const Case cases[] = {
    {0.0, 0.00001, true},
    {0.0, -0.00001, true},
    {0.0, 0.00002, false},
    {kDoubleNaN, 0.0, false},
    {0.0, kDoubleNaN, false},
    {kDoubleNaN, kDoubleNaN, false},
  };
  for (const Case& test : cases) {
    // Each case is checked once as float and once as double.
    const float actual = static_cast<float>(test.actual);
    const float expected = static_cast<float>(test.expected);
    EXPECT_EQ(PassesWith([&](TestCaseInterface& self) { self.CheckEqual(actual, expected, "float"); }), test.passes)
        << actual << " against " << expected;
    EXPECT_EQ(PassesWith([&](TestCaseInterface& self) { self.CheckEqual(test.actual, test.expected, "double"); }),
              test.passes)
        << test.actual << " against " << test.expected;
  }
  // Just past 0.00001 fails for doubles, while exactly 0.00001 passed above, so the bound is
  // inclusive.
  EXPECT_FALSE(PassesWith([](TestCaseInterface& self) { self.CheckEqual(0.0, 0.0000100001, "double"); }));
}

TEST_F(TestHarness, NearChecksUseTheirOwnToleranceAndFailOnNaN)
{
  // The given tolerance is inclusive: a difference of 0.5 passes and 0.5001 fails. The double
  // cases likewise pass at 1.0 and fail at 1.001.
  EXPECT_TRUE(PassesWith([](TestCaseInterface& self) { self.CheckNear(1.0f, 1.5f, 0.5f, "float"); }));
  EXPECT_FALSE(PassesWith([](TestCaseInterface& self) { self.CheckNear(1.0f, 1.5001f, 0.5f, "float"); }));
  EXPECT_FALSE(PassesWith([](TestCaseInterface& self) { self.CheckNear(kFloatNaN, 1.0f, 0.5f, "float"); }));
  EXPECT_TRUE(PassesWith([](TestCaseInterface& self) { self.CheckNear(-2.0, -1.0, 1.0, "double"); }));
  EXPECT_FALSE(PassesWith([](TestCaseInterface& self) { self.CheckNear(-2.0, -0.999, 1.0, "double"); }));
  EXPECT_FALSE(PassesWith([](TestCaseInterface& self) { self.CheckNear(1.0, kDoubleNaN, 1.0, "double"); }));
}

TEST_F(TestHarness, FailingChecksReturnFalseRecordTheirFormattedMessagesAndTheBodyGoesOn)
{
  bool bodyFinished = false;
  ScriptedTest test("Recording", [&bodyFinished](TestCaseInterface& self) {
    // A failing check returns false and formats its message printf-style. Passing checks and
    // FailIf(false) record nothing.
    EXPECT_FALSE(self.CheckEqual(std::string("a"), std::string("b"), "strings %s", "differ"));
    EXPECT_TRUE(self.CheckEqual(3, 3, "never recorded"));
    EXPECT_FALSE(self.CheckEqual(1.0f, 2.0f, "float %d", 1));
    self.FailIf(false, "never recorded");
    self.FailIf(true, "condition %s", "held");
    bodyFinished = true;
    return true;
  });
  // The test fails even though its body returns true, because its checks failed.
  EXPECT_FALSE(test.PerformTest());
  EXPECT_TRUE(bodyFinished);
  // Each recorded failure becomes one line behind " ---> ", in the order recorded.
  EXPECT_EQ(test.GetFailureText(), " ---> strings differ\n ---> float 1\n ---> condition held\n");
}

TEST_F(TestHarness, EmptyMessageStillFailsAndIsReportedAsAnEmptyLine)
{
  const std::string noText;
  ScriptedTest test("Silent", [&noText](TestCaseInterface& self) {
    self.FailIf(true, noText.c_str());
    return true;
  });
  RunAllTests();
  EXPECT_EQ(test.GetFailureText(), "");
  // The entry is the same as that of a failure with no text at all.
  EXPECT_EQ(Report(), Header() + "[--FAIL--] Silent\n\n");
}

TEST_F(TestHarness, BodyReturningFalseFailsWithoutFailureText)
{
  ScriptedTest test("Refusing", [](TestCaseInterface&) { return false; });
  RunAllTests();
  // A failed entry always ends with a blank line, even without failure text; passing entries have
  // none.
  EXPECT_EQ(Report(), Header() + "[--FAIL--] Refusing\n\n");
}

TEST_F(TestHarness, WeakMarkChangesOnlyTheWordOfAPassingTest)
{
  ScriptedTest weakPass("WeakPass", [](TestCaseInterface& self) {
    self.MarkWeak();
    return true;
  });
  ScriptedTest weakFail("WeakFail", [](TestCaseInterface& self) {
    self.MarkWeak();
    self.CheckEqual(1, 2, "one is not two");
    return true;
  });
  ScriptedTest plain("Plain", [](TestCaseInterface&) { return true; });
  RunAllTests();
  // Entries follow construction order. MarkWeak only turns pass into weak; a failing weak test
  // still shows FAIL with its message.
  EXPECT_EQ(Report(), Header() + "[--weak--] WeakPass\n" +
                          "[--FAIL--] WeakFail\n ---> one is not two\n\n" +
                          "[  pass  ] Plain\n");
}

TEST_F(TestHarness, ReportLinesNameTheSourceFromItsLastFrameworkFolderOn)
{
  struct Case
  {
    const char* file;
    const char* shown;
  };
  // The shown path starts at the last folder named moonquill, with either separator. A path
  // without such a folder, or the bare name itself, is shown whole.
  const Case cases[] = {
    {"c:\\work\\moonquill\\tests\\x", "moonquill\\tests\\x"},
    {"/home/moonquill/source/moonquill/tests/x.cpp", "moonquill/tests/x.cpp"},
    {"plain/path/x.cpp", "plain/path/x.cpp"},
    {"moonquill", "moonquill"},
  };
  std::string expected;
  for (const Case& test : cases) {
    // Outside RunAllTests these lines are appended to the report as file: line: message, with no
    // header.
    ReportTestMessage(test.file, 42, "value %d", 7);
    expected += std::string(test.shown) + ": 42: value 7\n";
  }
  EXPECT_EQ(Report(), expected);
}

TEST_F(TestHarness, OverlongMessagesAndResultLinesAreCutTo4095Characters)
{
  const std::string longText(5000, 'm');
  const std::string cut(4095, 'm');

  ScriptedTest test("Long", [&longText](TestCaseInterface& self) {
    self.FailIf(true, "%s", longText.c_str());
    return true;
  });
  // The formatted message is cut to 4095 characters before the ---> prefix is added.
  EXPECT_FALSE(test.PerformTest());
  EXPECT_EQ(test.GetFailureText(), " ---> " + cut + "\n");

  ReportTestMessage("f.cpp", 1, "%s", longText.c_str());
  PrintTestOutput("%s", longText.c_str());
  // In report lines only the message part is cut, not the file and line before it. PrintTestOutput
  // adds a newline to its text.
  EXPECT_EQ(Report(), "f.cpp: 1: " + cut + "\n" + cut + "\n");

  // The failed test's result line carries its failure text and is cut as a whole.
  RunAllTests();
  // RunAllTests starts the report afresh, dropping the lines written above. The entry's first 22
  // characters are the prefix, so 4073 m's fit; its trailing newline and blank line fall past the
  // cut, and one newline follows.
  const std::string resultLine = "[--FAIL--] Long\n ---> " + longText;
  EXPECT_EQ(Report(), Header() + resultLine.substr(0, 4095) + "\n");
}

TEST_F(TestHarness, ReportErrorIfFailsTheRunningTestAndOutsideATestOnlyWrites)
{
  ScriptedTest reporting("Reporting", [](TestCaseInterface&) {
    // A false condition writes nothing.
    ReportErrorIf(false, "moonquill/x.cpp", 10, "never written");
    ReportErrorIf(true, "moonquill/x.cpp", 11, "conversion %s", "broken");
    return true;
  });
  ScriptedTest after("After", [](TestCaseInterface&) { return true; });
  RunAllTests();
  // A true ReportErrorIf inside a running test writes its line before that test's entry and fails
  // the test, but adds no failure text.
  EXPECT_EQ(reporting.GetFailureText(), "");
  EXPECT_EQ(Report(), Header() + "moonquill/x.cpp: 11: conversion broken\n[--FAIL--] Reporting\n\n[  pass  ] After\n");

  // Between runs it only appends its line, and the next PerformTest still passes.
  ReportErrorIf(true, "moonquill/y.cpp", 12, "between runs");
  EXPECT_TRUE(after.PerformTest());
  EXPECT_NE(Report().find("moonquill/y.cpp: 12: between runs\n"), std::string::npos);
}

TEST_F(TestHarness, ExceptionLeavingABodyFailsThatTestAndTheRunGoesOn)
{
  ScriptedTest standard("Standard", [](TestCaseInterface&) -> bool { throw std::runtime_error("broken"); });
  ScriptedTest errored("Errored", [](TestCaseInterface&) {
    // The scope makes TriggerError throw, and the report shows that exception's message.
    const Moonquill::Core::Error::ThrowOnErrorScope throwing(true);
    Moonquill::Core::Error::TriggerError("f.cpp", 1, "mqError: misuse %d", 3);
    return true;
  });
  ScriptedTest unknown("Unknown", [](TestCaseInterface&) -> bool { throw 42; });
  ScriptedTest after("After", [](TestCaseInterface&) { return true; });
  RunAllTests();
  // Each throwing body fails only its own test, showing the exception's message or, for a type
  // that is not a standard exception, a fixed text; After still passes.
  EXPECT_EQ(Report(), Header() + "[--FAIL--] Standard\n ---> Exception left the test: broken\n\n" +
                          "[--FAIL--] Errored\n ---> Exception left the test: mqError: misuse 3\n\n" +
                          "[--FAIL--] Unknown\n ---> Exception of an unknown type left the test.\n\n" +
                          "[  pass  ] After\n");
  // The scope in Errored is left by unwinding, and throw-on-error is off again once the run is
  // over.
  EXPECT_FALSE(Moonquill::Core::Error::IsThrowOnErrorEnabled());
}

TEST_F(TestHarness, SecondRunLeavesOnlyItsOwnReportAndKeepsTheWeakMark)
{
  int run = 0;
  ScriptedTest flaky("Flaky", [&run](TestCaseInterface& self) {
    ++run;
    self.CheckEqual(run, 2, "run %d", run);
    if (run == 1) {
      self.MarkWeak();
    }
    return true;
  });
  RunAllTests();
  // Run 1 fails and marks the test weak. In run 2 the test passes, the report holds only run 2's
  // entry, the failure text is gone, and the weak mark from run 1 stays.
  EXPECT_EQ(Report(), Header() + "[--FAIL--] Flaky\n ---> run 1\n\n");
  RunAllTests();
  EXPECT_EQ(flaky.GetFailureText(), "");
  EXPECT_EQ(Report(), Header() + "[--weak--] Flaky\n");
}

TEST_F(TestHarness, TestsRegisterInConstructionOrderAndADestroyedTestLeavesTheList)
{
  ScriptedTest first("First", [](TestCaseInterface&) { return true; });
  {
    ScriptedTest gone("Gone", [](TestCaseInterface&) { return true; });
    ScriptedTest second("Second", [](TestCaseInterface&) { return true; });
    // Registration follows construction order; leaving the block destroys gone and second, which
    // removes them.
    EXPECT_EQ(GetRegisteredTests(), (std::list<TestCaseInterface*>{&first, &gone, &second}));
  }
  EXPECT_EQ(GetRegisteredTests(), (std::list<TestCaseInterface*>{&first}));
  RunAllTests();
  EXPECT_EQ(Report(), Header() + "[  pass  ] First\n");
}

TEST_F(TestHarness, WithoutTestsTheReportHoldsOnlyTheHeader)
{
  // Every ScriptedTest of the earlier tests was a local and is gone, so the list starts empty.
  ASSERT_TRUE(GetRegisteredTests().empty());
  RunAllTests();
  EXPECT_EQ(Report(), Header());
}

TEST_F(TestHarness, ResultsFileThatCannotBeOpenedWritesNothingAnywhereAndTheRunGoesOn)
{
  // A folder at the report's path means the report file cannot be opened.
  std::filesystem::create_directory("test_results.txt");
  ScriptedTest reporting("Reporting", [](TestCaseInterface&) {
    ReportErrorIf(true, "moonquill/x.cpp", 1, "dropped");
    return true;
  });
  ScriptedTest after("After", [](TestCaseInterface&) { return true; });

  ::testing::internal::CaptureStdout();
  RunAllTests();
  PrintTestOutput("dropped too");
  // No message falls back to standard output, yet both tests still run once and the folder stays
  // empty.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(reporting.Runs(), 1);
  EXPECT_EQ(after.Runs(), 1);
  EXPECT_TRUE(std::filesystem::is_directory("test_results.txt"));
  EXPECT_TRUE(std::filesystem::is_empty("test_results.txt"));
}

// A data-driven body checks its cases again on every run; a run that checks
// none (an empty set, or one found still at its end from the run before)
// fails rather than passing having checked nothing.
TEST_F(TestHarness, DataDrivenTestChecksItsCasesOnEveryRunAndFailsCheckingNone)
{
  TestDataSet<int, int> squares;
  squares.AddData(2, 4);
  squares.AddData(3, 9);
  int checked = 0;
  ScriptedTest walking("Squares", [&squares, &checked](TestCaseInterface& self) {
    // ForEach's result is the body's result, so it decides whether the test passes.
    return squares.ForEach([&self, &checked](int root, int square) {
      ++checked;
      self.CheckEqual(root * root, square, "square of %d", root);
    });
  });
  TestDataSet<int, int> none;
  ScriptedTest empty("Empty", [&none](TestCaseInterface&) {
    none.ForEach([](int, int) {});
    return true;
  });

  for (int run = 1; run <= 2; ++run) {
    RunAllTests();
    // checked grows by 2 per run because the set is walked from its start each time.
    EXPECT_EQ(checked, 2 * run) << "run " << run;
    const std::string report = Report();
    EXPECT_NE(report.find("[  pass  ] Squares\n"), std::string::npos) << report;
    // The search begins at ": ", so whatever precedes the message on its line is not matched.
    // Empty fails although its body returns true.
    EXPECT_NE(report.find(": The data-driven test checked none of its 0 cases.\n[--FAIL--] Empty\n"), std::string::npos)
        << report;
  }
}

}  // namespace
