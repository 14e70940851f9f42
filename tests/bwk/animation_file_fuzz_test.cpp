// "ANMa" files mutated from a valid one: each is read or refused with at
// most one report, never a crash, a hang or an allocation out of proportion
// to the file (the sanitizer build watches every request).

#include "bwk/animation_data.h"

#include "support/allocation_meter.h"
#include "support/mutation_fuzzer.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two sections over three frames, with numbers of every form the reader
// takes.
std::string SeedAnimation()
{
  std::string text = "ANMa\n2\n2 body wheel\n3 0 0.5 +1e0\n";
  for (int record = 0; record < 6; ++record) {
    text += "1 0 0 0  0 -1.5 0 0  0 0 .25 0  " + std::to_string(record) + " 2e-3 -7 1\n";
  }
  return text;
}

TEST(AnimationFileFuzz, MutatedFilesAreReadOrRefusedWithinBounds)
{
  TestSupport::TemporaryDirectory folder;
  TestSupport::RecordingErrorHandler reports;
  TestSupport::ByteMutator mutator(0xA11A);
  TestSupport::AllocationMeter allocations;
  const std::string seed = SeedAnimation();
  int readCount = 0;
  const int inputCount = TestSupport::FuzzInputCount(1000, 4000);
  for (int index = 0; index < inputCount; ++index) {
    const std::string input = mutator.Mutate(seed);
    TestSupport::WriteFile("mutated.anm", input);
    reports.Clear();
    allocations.TakeLargestRequest();
    Brasswick::AnimationData* data = Brasswick::LoadAnimationFromFile("mutated.anm");

    // A count is refused unless the rest of the file could hold its items,
    // so no list outgrows a small multiple of the file (a name's string
    // object is the largest item per byte).
    const std::size_t largestAllocation = allocations.TakeLargestRequest();
    EXPECT_LE(largestAllocation, 64 * input.size() + 4096) << "input " << index;
    EXPECT_LE(reports.Messages().size(), 1u) << "input " << index << "\n" << reports.AllMessages();
    if (data != nullptr) {
      ++readCount;
      EXPECT_TRUE(reports.Messages().empty()) << "input " << index;
    }
    Brasswick::DestroyAnimationData(data);
  }
  // Edits that keep a file readable take the reader through its whole road.
  EXPECT_GT(readCount, 0);
}

}  // namespace
