#ifndef MOONQUILL_TESTS_TEST_RUNNER_H
#define MOONQUILL_TESTS_TEST_RUNNER_H

// Runs the framework's self-tests. Nothing in the game calls it: a developer
// runs the self-test runner program, which does.

namespace Moonquill::Core::UnitTest {

// Empties "test_results.txt", writes "Testing: <framework version>", then
// runs every registered test in registration order and writes one result
// line each: "[  pass  ] name", "[--weak--] name" for a passing weak test,
// or "[--FAIL--] name" followed by its failure lines and an empty line. May
// be called any number of times; each call starts a new report.
void RunAllTests();

}  // namespace Moonquill::Core::UnitTest

#endif
