#ifndef MOONQUILL_CORE_VERSION_H
#define MOONQUILL_CORE_VERSION_H

// Which framework version the program was built with, and which framework
// features are present. Features register themselves by name during static
// initialisation through a static FeatureRegistration object.

#include <cstdint>
#include <string>

namespace Moonquill::Core::Version {

enum FeatureKit : std::int32_t
{
  kCoreKit = 0,
};

std::int32_t MajorVersion();
std::int32_t MinorVersion();
std::int32_t PatchVersion();

// "Moonquill v0.3.3", built on the first call; later calls return the same
// string object.
const std::string& VersionString();

// True when the framework version is at or above major.minor.patch.
bool IsVersionAtLeast(std::int32_t major, std::int32_t minor, std::int32_t patch);

// True when the framework version is exactly major.minor.patch.
bool IsVersion(std::int32_t major, std::int32_t minor, std::int32_t patch);

// True when name was registered and its flag is set; never adds the name.
bool IsFeatureEnabled(const std::string& name);

// True when the kit has registered features (stage 0 or 1) and all are
// enabled; false for a kit never registered.
bool AreKitFeaturesEnabled(const FeatureKit& kit);

// As AreKitFeaturesEnabled over the kit's stage-zero features only.
bool AreKitStageZeroFeaturesEnabled(const FeatureKit& kit);

// The flag types of a registration, one per build configuration slot. Only
// the first decides whether the feature is enabled; the others are kept for
// source compatibility of registrations.
struct FeatureFlag
{
  bool value;
};
struct DebugFlag : FeatureFlag {};
struct ReleaseFlag : FeatureFlag {};
struct ProfileFlag : FeatureFlag {};
struct PublicFlag : FeatureFlag {};

// Registers a feature when constructed. Stage 0 features count in both kit
// lists, stage 1 only in the full kit list, stage 2 in neither. A second
// registration of a name replaces its flag.
class FeatureRegistration
{
public:
  FeatureRegistration(const std::string& name, const FeatureKit& kit, const std::int32_t& stage,
                      const FeatureFlag& enabled, const DebugFlag& debug, const ReleaseFlag& release,
                      const ProfileFlag& profile, const PublicFlag& publicBuild);
};

}  // namespace Moonquill::Core::Version

#endif
