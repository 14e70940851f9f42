/*
 * Empties the results file, prints the framework version, then runs each registered test through
 * PerformTest and writes one verdict line for each with PrintTestOutput.
 */
#include "moonquill/tests/test_runner.h"

#include "moonquill/core/version.h"
#include "moonquill/tests/test_case_interface.h"
#include "moonquill/tests/test_report.h"

#include <cstdio>

namespace Moonquill::Core::UnitTest {

void RunAllTests()
{
  // Mode "w" truncates the file, which is closed at once. If the open fails, older lines stay and
  // new ones are appended after them.
  if (FILE* file = std::fopen(kTestResultsFilename.c_str(), "w")) {
    std::fclose(file);
  }
  PrintTestOutput("Testing: %s", Version::VersionString().c_str());
  for (TestCaseInterface* test : GetRegisteredTests()) {
    if (test->PerformTest()) {
      PrintTestOutput("[%s] %s", test->IsWeak() ? "--weak--" : "  pass  ", test->GetTestName().c_str());
    }
    else {
      // Each failure line already ends in a newline and WriteLine adds one more, which leaves the
      // empty line after a failed test.
      PrintTestOutput("[--FAIL--] %s\n%s", test->GetTestName().c_str(), test->GetFailureText().c_str());
    }
  }
}

}  // namespace Moonquill::Core::UnitTest
