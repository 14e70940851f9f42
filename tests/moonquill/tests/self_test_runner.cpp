// Runs the framework's self-tests the way a developer would, twice, and
// checks their report "test_results.txt": every registered test reported
// once, in registration order; the second run's report the same as the
// first (the tests leave nothing behind that changes a later run); and no
// test failed. Prints the report and exits with 1 when any of that fails.

#include "moonquill/tests/test_report.h"
#include "moonquill/tests/test_runner.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Registration order: the order in which the self-test sources are linked.
const std::vector<std::string> kExpectedTests = {
  "AngleTest",
  "AngleEqualityTest",
  "MathIsEqualTest",
  "MathIsZeroTest",
  "MathMinimumMaximumTest",
  "MathClampTest",
  "MatrixConstructionTest",
  "MatrixEqualityTest",
  "MatrixCreateIdentityTest",
  "MatrixCreateTranslationTest",
  "MatrixCreateScaleTest",
  "MatrixCreateRotationTest",
  "MatrixCreatePerspectiveTest",
  "MatrixCreateOrthographicTest",
  "MatrixCreateLookAtTest",
  "MatrixCreateRotationAxisTest",
  "MatrixPositionTest",
  "MatrixBasisTest",
  "MatrixTransposeTest",
  "MatrixAdditionTest",
  "MatrixSubtractionTest",
  "MatrixMultiplyTest",
  "MatrixMultiplyOrderTest",
  "MatrixDeterminantTest",
  "MatrixInverseTest",
  "MatrixFastInverseTest",
  "MatrixPerformTranslationTest",
  "MatrixPerformScaleTest",
  "MatrixPerformRotationTest",
  "QuaternionConstructionTest",
  "QuaternionEqualityTest",
  "QuaternionAdditionTest",
  "QuaternionSubtractionTest",
  "QuaternionScaleTest",
  "QuaternionNegateTest",
  "QuaternionMagnitudeTest",
  "QuaternionNormalizeTest",
  "VectorMatrixTransformNormalTest",
  "VectorMatrixTransformCoordinateTest",
  "Vector4MatrixMultiplyTest",
  "VectorConstructionTest",
  "VectorEqualityTest",
  "VectorNegateTest",
  "VectorAdditionTest",
  "VectorSubtractionTest",
  "VectorScalingTest",
  "VectorDotProductTest",
  "VectorCrossProductTest",
  "VectorMagnitudeTest",
  "VectorNormalizeTest",
  "VectorSetLengthTest",
  "VectorAngleBetweenTest",
  "VectorRotationTest",
  "DynamicStructureTest",
  "JsonParserTest",
  "ErrorHandlerTest",
};

const std::string kResultMarks[] = {"[  pass  ] ", "[--weak--] ", "[--FAIL--] "};
const std::string kFailMark = "[--FAIL--] ";

std::string ReadReport()
{
  std::ifstream file(Moonquill::Core::UnitTest::kTestResultsFilename, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The test names of the result lines, in report order.
std::vector<std::string> ReportedTests(const std::string& report)
{
  std::vector<std::string> names;
  for (const std::string& line : Lines(report)) {
    for (const std::string& mark : kResultMarks) {
      if (line.compare(0, mark.size(), mark) == 0) {
        names.push_back(line.substr(mark.size()));
      }
    }
  }
  return names;
}

std::string Joined(const std::vector<std::string>& names)
{
  std::string joined;
  for (const std::string& name : names) {
    joined += "  " + name + "\n";
  }
  return joined;
}

// Every problem with one report, one message a line; empty when it is sound.
std::string ReportProblems(const std::string& report)
{
  if (report.compare(0, 9, "Testing: ") != 0) {
    return "The report does not start with \"Testing: \" (missing or unreadable?).\n";
  }
  std::string problems;
  const std::vector<std::string> reported = ReportedTests(report);
  if (reported != kExpectedTests) {
    problems += "The report names these tests:\n" + Joined(reported) + "instead of these:\n" + Joined(kExpectedTests);
  }
  if (report.find(kFailMark) != std::string::npos) {
    problems += "A self-test failed.\n";
  }
  return problems;
}

}  // namespace

int main()
{
  Moonquill::Core::UnitTest::RunAllTests();
  const std::string firstReport = ReadReport();
  Moonquill::Core::UnitTest::RunAllTests();
  const std::string secondReport = ReadReport();

  std::printf("----- %s -----\n%s", Moonquill::Core::UnitTest::kTestResultsFilename.c_str(), secondReport.c_str());
  std::string problems = ReportProblems(secondReport);
  if (secondReport != firstReport) {
    problems += "The second run's report differs from the first's:\n" + firstReport;
  }
  if (!problems.empty()) {
    std::fprintf(stderr, "%s", problems.c_str());
    return 1;
  }
  return 0;
}
