/*
 * Holds the framework's version numbers and a registry of named features grouped by kit.
 * FeatureRegistration objects, built during static initialisation, fill a name-to-flag table and
 * two per-kit name lists. The query functions only read these tables. The tables sit behind
 * accessor functions, so a registration from any static initialiser finds them already built.
 */
#include "moonquill/core/version.h"

#include "moonquill/core/string_conversion.h"

#include <list>
#include <map>

namespace Moonquill::Core::Version {

namespace {

constexpr std::int32_t kMajorVersion = 0;
constexpr std::int32_t kMinorVersion = 3;
constexpr std::int32_t kPatchVersion = 3;

using KitList = std::map<FeatureKit, std::list<std::string>>;

// Function-local statics: registrations run from other static initialisers,
// whose order against this file is unknown.
std::map<std::string, bool>& FeatureTable()
{
  static std::map<std::string, bool> table;
  return table;
}

KitList& KitFeatures()
{
  static KitList kits;
  return kits;
}

KitList& KitStageZeroFeatures()
{
  static KitList kits;
  return kits;
}

bool AllEnabled(const KitList& kits, const FeatureKit& kit)
{
  // A kit gets an entry only when a name is pushed for it, so a found list is never empty. An
  // unknown kit gives false.
  const auto entry = kits.find(kit);
  if (entry == kits.end()) {
    return false;
  }
  for (const std::string& name : entry->second) {
    // Each name is looked up again in the flag table. A later registration of that name with a
    // false flag therefore disables the whole kit.
    if (!IsFeatureEnabled(name)) {
      return false;
    }
  }
  return true;
}

// This feature registers itself in the core kit at stage 0, so it counts in both kit lists.
const FeatureRegistration kVersionTableFeature("version_table", kCoreKit, 0, FeatureFlag{true}, DebugFlag{{true}},
                                               ReleaseFlag{{true}}, ProfileFlag{{false}}, PublicFlag{{true}});

}  // namespace

std::int32_t MajorVersion() { return kMajorVersion; }
std::int32_t MinorVersion() { return kMinorVersion; }
std::int32_t PatchVersion() { return kPatchVersion; }

const std::string& VersionString()
{
  static std::string versionString;
  // The string is built only on the first call. Later calls return the same object.
  if (versionString.empty()) {
    versionString = "Moonquill v" + ToString(kMajorVersion) + "." + ToString(kMinorVersion) + "." +
                    ToString(kPatchVersion);
  }
  return versionString;
}

bool IsVersionAtLeast(std::int32_t major, std::int32_t minor, std::int32_t patch)
{
  // Parts are compared from major downward. Against 0.2.9, the minors differ and 3 > 2, so the
  // result is true. Against 0.3.4, the patch 3 < 4 gives false.
  if (kMajorVersion != major) {
    return kMajorVersion > major;
  }
  if (kMinorVersion != minor) {
    return kMinorVersion > minor;
  }
  return kPatchVersion >= patch;
}

bool IsVersion(std::int32_t major, std::int32_t minor, std::int32_t patch)
{
  return kMajorVersion == major && kMinorVersion == minor && kPatchVersion == patch;
}

bool IsFeatureEnabled(const std::string& name)
{
  const auto entry = FeatureTable().find(name);
  return entry != FeatureTable().end() && entry->second;
}

bool AreKitFeaturesEnabled(const FeatureKit& kit)
{
  return AllEnabled(KitFeatures(), kit);
}

bool AreKitStageZeroFeaturesEnabled(const FeatureKit& kit)
{
  return AllEnabled(KitStageZeroFeatures(), kit);
}

FeatureRegistration::FeatureRegistration(const std::string& name, const FeatureKit& kit, const std::int32_t& stage,
                                         const FeatureFlag& enabled, const DebugFlag& /*debug*/,
                                         const ReleaseFlag& /*release*/, const ProfileFlag& /*profile*/,
                                         const PublicFlag& /*publicBuild*/)
{
  // A second registration of a name overwrites its flag but pushes the name onto the kit lists
  // again. The duplicate is checked twice with the same result.
  FeatureTable()[name] = enabled.value;
  // Any stage other than 2, including values such as 3 or -1, goes into the full kit list. Only
  // stage 0 also joins the stage-zero list.
  if (stage != 2) {
    KitFeatures()[kit].push_back(name);
  }
  if (stage == 0) {
    KitStageZeroFeatures()[kit].push_back(name);
  }
}

}  // namespace Moonquill::Core::Version
