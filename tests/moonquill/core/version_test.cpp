/*
 * Checks the version numbers and string and the feature registry. Each registration is a static
 * object of this program, so it exists before any test runs, next to the framework's own
 * "version_table" feature. A registration gives a name, a kit, a stage and an enabled flag,
 * followed by four more braced flags that these tests do not check. Name lookups tell whether a
 * name is registered and enabled, and kit queries combine the features of one kit, either all of
 * them or only those at stage 0.
 */
#include "moonquill/core/version.h"

#include <gtest/gtest.h>

namespace {

namespace Version = Moonquill::Core::Version;
using Version::FeatureKit;

// Casts a plain number to FeatureKit so tests can name kits by number.
FeatureKit Kit(int value)
{
  return static_cast<FeatureKit>(value);
}

// Registrations of this test program, made during static initialisation the
// way framework features register themselves.
const Version::FeatureRegistration kStageOne("test_stage_one", Kit(5), 1, {true}, {{true}}, {{true}}, {{true}},
                                             {{true}});
const Version::FeatureRegistration kStageZero("test_stage_zero", Kit(7), 0, {true}, {{false}}, {{false}},
                                              {{false}}, {{false}});
const Version::FeatureRegistration kStageTwoDisabled("test_stage_two_disabled", Kit(7), 2, {false}, {{true}},
                                                     {{true}}, {{true}}, {{true}});
const Version::FeatureRegistration kStageTwoEnabled("test_stage_two_enabled", Kit(7), 2, {true}, {{true}}, {{true}},
                                                    {{true}}, {{true}});
const Version::FeatureRegistration kDisabledStageZero("test_disabled", Kit(8), 0, {false}, {{true}}, {{true}},
                                                      {{true}}, {{true}});
// Two registrations share this name. The second, enabled one is defined later in this file, so it
// registers later during static initialisation and its flag is the one lookups report.
const Version::FeatureRegistration kReplaced("test_replaced", Kit(9), 0, {false}, {{true}}, {{true}}, {{true}},
                                             {{true}});
const Version::FeatureRegistration kReplacement("test_replaced", Kit(9), 2, {true}, {{true}}, {{true}}, {{true}},
                                                {{true}});

TEST(Version, NumbersAndText)
{
  EXPECT_EQ(Version::MajorVersion(), 0);
  EXPECT_EQ(Version::MinorVersion(), 3);
  EXPECT_EQ(Version::PatchVersion(), 3);
  const std::string& text = Version::VersionString();
  EXPECT_EQ(text, "Moonquill v0.3.3");
  // Each call returns the same string object, so a reference taken once stays valid.
  EXPECT_EQ(&Version::VersionString(), &text);
}

TEST(Version, IsVersionAtLeastComparesLexicographically)
{
  struct Case
  {
    int major, minor, patch;
    bool expected;
  };
  // Versions compare major, then minor, then patch. {-1,9,9} is below because the major decides,
  // and {0,2,9} is below because the minor 2 < 3 decides before the patch.
  const Case cases[] = {
      {0, 3, 3, true},  {0, 3, 0, true},  {0, 2, 9, true},  {-1, 9, 9, true},
      {0, 3, 4, false}, {0, 4, 0, false}, {1, 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Version::IsVersionAtLeast(c.major, c.minor, c.patch), c.expected)
        << c.major << "." << c.minor << "." << c.patch;
    EXPECT_EQ(Version::IsVersion(c.major, c.minor, c.patch), c.major == 0 && c.minor == 3 && c.patch == 3);
  }
}

TEST(Version, FeatureLookupNeverAddsNames)
{
  EXPECT_TRUE(Version::IsFeatureEnabled("version_table"));
  EXPECT_FALSE(Version::IsFeatureEnabled("never_registered"));
  // Asking again for an unknown name is still false: a lookup does not register it.
  EXPECT_FALSE(Version::IsFeatureEnabled("never_registered"));
  EXPECT_FALSE(Version::IsFeatureEnabled("test_stage_two_disabled"));
  EXPECT_TRUE(Version::IsFeatureEnabled("test_stage_two_enabled"));
  // A second registration of a name replaces its flag.
  EXPECT_TRUE(Version::IsFeatureEnabled("test_replaced"));
}

TEST(Version, KitQueriesCountFeaturesByStage)
{
  struct Case
  {
    int kit;
    bool allEnabled;
    bool stageZeroEnabled;
  };
  // A query over no matching features is false. Kit 3 has no features, and kit 5 has no stage 0
  // feature, so both answer false rather than true.
  const Case cases[] = {
      {0, true, true},    // the framework's own "version_table"
      {5, true, false},   // stage 1 counts only in the full list
      {7, true, true},    // a disabled stage 2 feature counts in neither
      {8, false, false},  // a disabled stage 0 feature fails both
      {3, false, false},  // a kit never registered
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Version::AreKitFeaturesEnabled(Kit(c.kit)), c.allEnabled) << "kit " << c.kit;
    EXPECT_EQ(Version::AreKitStageZeroFeaturesEnabled(Kit(c.kit)), c.stageZeroEnabled) << "kit " << c.kit;
  }
}

}  // namespace
