#include "moonquill/development/config_object.h"

#include "moonquill/core/directory_watcher.h"
#include "moonquill/core/error.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/log.h"

#include <algorithm>
#include <list>
#include <map>

namespace Moonquill::Development {

using Moonquill::Core::DynamicStructure;

// Gives every object of the name its current value.
void RefreshConfigurationName(const std::string& name);

namespace {

// Built on first use, so that a ConfigObject made by another static
// initialiser finds the tables ready and is destroyed before them.
struct ConfigurationState
{
  std::map<std::string, DynamicStructure> files;
  std::map<std::string, std::list<ConfigObject*>> objects;
  std::map<std::string, DynamicStructure> values;
  mqImplementation::DirectoryWatcher watcher;
};

ConfigurationState& State()
{
  static ConfigurationState state;
  return state;
}

bool IsConfigurationValue(const DynamicStructure& value)
{
  return value.IsBoolean() || value.IsFloat() || value.IsInteger() || value.IsString();
}

// The file's values replace those of the same names, then every object is
// refreshed.
void TakeConfiguration(const std::string& filepath, const DynamicStructure& data)
{
  ConfigurationState& state = State();
  state.files[filepath] = data;
  for (auto member = data.BeginStructure(); member != data.EndStructure(); ++member) {
    if (IsConfigurationValue(member->second)) {
      state.values[member->first] = member->second;
    } else {
      Moonquill::Core::Log(
          "mqDataWarning: Configuration value for \"%s\" is ignored as this was not an integer, float, boolean or "
          "string value.\n",
          member->first.c_str());
    }
  }
  for (const auto& registered : state.objects) {
    RefreshConfigurationName(registered.first);
  }
}

// A reload must not end the game: an editor may be halfway through saving
// the file, or the user has just made a typo. The file keeps the values it
// gave before and is read again when it changes next (the watcher already
// holds its new time).
void ReloadConfigurationFile(const std::string& filepath)
{
  DynamicStructure data;
  std::string failure;
  const bool parsed = Moonquill::Core::ParseJsonFile(filepath, &data, &failure);
  if (parsed && !data.IsStructure()) {
    failure = "the top level is not an object";
  }
  if (!parsed || !data.IsStructure()) {
    Moonquill::Core::Log(
        "mqDataWarning: Configuration file \"%s\" was not reloaded and keeps its previous values: %s\n",
        filepath.c_str(), failure.c_str());
    return;
  }
  TakeConfiguration(filepath, data);
}

}  // namespace

void RefreshConfigurationName(const std::string& name)
{
  ConfigurationState& state = State();
  const auto registered = state.objects.find(name);
  if (registered == state.objects.end()) {
    return;
  }
  const DynamicStructure& value = state.values[name];
  for (ConfigObject* object : registered->second) {
    object->mValue = value;
  }
}

void LoadConfigurationFile(const std::string& filepath)
{
  State().watcher.WatchFile(filepath);
  ReadConfigurationFile(filepath);
}

void ReloadChangedConfigurationFiles()
{
  for (const std::string& filepath : State().watcher.GetChangedFiles()) {
    ReloadConfigurationFile(filepath);
  }
}

void ReadConfigurationFile(const std::string& filepath)
{
  const DynamicStructure data = Moonquill::Core::LoadJsonFile(filepath);
  if (!data.IsStructure()) {
    mq_error_if(true, "mqDataError: Expected json data to be structure in configuration file \"%s\".",
                filepath.c_str());
    return;
  }
  TakeConfiguration(filepath, data);
}

ConfigObject::ConfigObject(const std::string& configurationName) : mName(configurationName)
{
  mq_error_if(mName.empty(), "mqExternalError: Expected configurationName to have a valid name.");
  State().objects[mName].push_back(this);
  RefreshConfigurationName(mName);
}

ConfigObject::~ConfigObject()
{
  State().objects[mName].remove(this);
}

}  // namespace Moonquill::Development
