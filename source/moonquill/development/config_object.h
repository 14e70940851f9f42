#ifndef MOONQUILL_DEVELOPMENT_CONFIG_OBJECT_H
#define MOONQUILL_DEVELOPMENT_CONFIG_OBJECT_H

// Runtime configuration: named values read from JSON files into one
// process-wide table, handed to ConfigObject handles by name, and read again
// when a file's time changes. All of it is for the main thread only.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/core/noncopyable.h"

#include <cstdint>
#include <string>

namespace Moonquill::Development {

// Watches filepath and reads it (ReadConfigurationFile). The file stays
// watched for the rest of the run.
void LoadConfigurationFile(const std::string& filepath);

// Reads again every loaded file whose last-write time changed, in path order.
// A file that cannot be read or parsed then, or whose root is no structure,
// is not reported: it keeps the values it gave before, a "mqDataWarning:"
// line names it and the fault, and it is read again at its next change.
void ReloadChangedConfigurationFiles();

// Reads one file: its root must be a structure (otherwise reported with the
// file's name, and the file contributes nothing). Each boolean, float, integer or string member
// replaces the value of that name, whichever file set it before; members of
// other types are skipped with a "mqDataWarning:" log line. Then every
// ConfigObject receives its name's current value.
void ReadConfigurationFile(const std::string& filepath);

// A named handle on one configuration value, refreshed whenever a file that
// defines the name is read. Until then its value is nil (false, 0, 0.0, "").
class ConfigObject : public Moonquill::Core::Noncopyable
{
public:
  // An empty name is reported; the object is registered all the same.
  explicit ConfigObject(const std::string& configurationName);
  virtual ~ConfigObject();

  // The value, converted as DynamicStructure does with implicit conversion.
  bool AsBoolean() const { return mValue.AsBoolean(true); }
  float AsFloat() const { return mValue.AsFloat(true); }
  std::int64_t AsInteger() const { return mValue.AsInteger(true); }
  std::string AsString() const { return mValue.AsString(true); }

  const std::string& GetName() const { return mName; }

private:
  friend void RefreshConfigurationName(const std::string& name);

  std::string mName;
  Moonquill::Core::DynamicStructure mValue;
};

}  // namespace Moonquill::Development

#endif
