#ifndef MOONQUILL_GRAPHICS_UNSTABLE_IMPLEMENTATION_PARTICLE_SHEET_READER_H
#define MOONQUILL_GRAPHICS_UNSTABLE_IMPLEMENTATION_PARTICLE_SHEET_READER_H

// Reads one particle sheet file into a ParticleSheet: the JSON, the
// texture, the named frames, the particle kinds and the emitters. It stops
// at the first error, which names the file, and then the entry and key; a
// broken sheet's first report is its own (the game shows only that one). A
// sheet that reads without an error holds only checked values: integers in
// their ranges, finite numbers, ranges whose ends are in order, known frame
// and kind names, colours that are hexadecimal.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/graphics/sprite_frame.h"
#include "moonquill/graphics/unstable/particle_manager.h"

#include <cstdint>
#include <map>
#include <string>

namespace mqImplementation {

// The loader's error path: with reportErrors, message is reported; without,
// it is only logged (as a line of its own). Always false, so that a failing
// step can return it.
bool ReportParticleSheetError(bool reportErrors, const std::string& message);

class ParticleSheetReader
{
public:
  using ParticleSheet = Moonquill::Graphics::Unstable::ParticleManager::ParticleSheet;

  // Errors go through the error path when reportErrors is true; otherwise
  // they are only logged, as during hot reloading.
  ParticleSheetReader(const std::string& filePath, bool reportErrors);

  // Reads the file into sheet (which should be empty); false after an
  // error, with sheet half filled.
  bool Read(ParticleSheet* sheet);

private:
  // What a value belongs to, for messages: "particle \"spark\"".
  struct Item
  {
    const char* kind;
    std::string name;
  };

  using FrameTable = std::map<std::string, Moonquill::Graphics::SpriteFrame>;

  bool ReadTopLevel(const Moonquill::Core::DynamicStructure& data, ParticleSheet* sheet);
  // The sheet's texture into mTexture; a failure reports the texture code's
  // reason in a report that names the sheet.
  bool ReadTexture(const std::string& textureName);
  bool ReadFrames(const Moonquill::Core::DynamicStructure& frames, FrameTable* table);
  bool ReadFrame(const Moonquill::Core::DynamicStructure& object, const std::string& name,
                 Moonquill::Graphics::SpriteFrame* frame);
  bool ReadParticle(const Moonquill::Core::DynamicStructure& object, const FrameTable& frames, ParticleSheet* sheet);
  bool ReadParticleFrame(const Moonquill::Core::DynamicStructure& object, const std::string& name,
                         const FrameTable& frames, Moonquill::Graphics::SpriteFrame* frame);
  bool ReadParticleKeys(const Moonquill::Core::DynamicStructure& object, const Item& item,
                        Moonquill::Graphics::Unstable::ParticleDefinition* definition);
  bool ReadColor(const Moonquill::Core::DynamicStructure& value, const Item& item,
                 Moonquill::Graphics::Color* color);
  bool ReadLaunchAngle(const Moonquill::Core::DynamicStructure& object, const Item& item,
                       Moonquill::Math::RandomRange<float>* range);
  bool ReadEmitter(const Moonquill::Core::DynamicStructure& object, ParticleSheet* sheet);
  bool ReadEmitterKinds(const Moonquill::Core::DynamicStructure& kinds, const std::string& name,
                        const ParticleSheet& sheet, Moonquill::Graphics::Unstable::EmitterDefinition* definition);
  bool ReadEmitterTiming(const Moonquill::Core::DynamicStructure& object, const Item& item,
                         Moonquill::Graphics::Unstable::EmitterDefinition* definition);

  // A number, or a string that holds one: a missing key keeps *number.
  bool ReadNumber(const Moonquill::Core::DynamicStructure& object, const std::string& key, const Item& item,
                  float* number);
  // An integer key checked against minimum..maximum; a missing key keeps
  // *number.
  bool ReadInteger(const Moonquill::Core::DynamicStructure& object, const std::string& key, const Item& item,
                   std::int64_t minimum, std::int64_t maximum, std::int64_t* number);
  // The value as a number (see ReadNumber); anything else fails.
  bool ReadNumberValue(const Moonquill::Core::DynamicStructure& value, const std::string& key, const Item& item,
                       double* number);
  // key, "min_" + key and "max_" + key: the ends default to key's value,
  // which defaults to base.
  bool ReadFloatRange(const Moonquill::Core::DynamicStructure& object, const std::string& key, const Item& item,
                      float base, Moonquill::Math::RandomRange<float>* range);
  bool ReadIntegerRange(const Moonquill::Core::DynamicStructure& object, const std::string& key, const Item& item,
                        std::int64_t maximum, Moonquill::Math::RandomRange<std::int32_t>* range);
  // Fails on a range whose ends are the wrong way round: every launch draws
  // from it, and the random functions' report would name no sheet.
  bool CheckRangeOrder(const std::string& key, const Item& item, double minimum, double maximum);

  // ReportParticleSheetError of the formatted message in this reader's
  // mode; always false.
  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::string mFilePath;
  bool mReportErrors;
  Moonquill::Graphics::TextureHandle mTexture;
};

}  // namespace mqImplementation

#endif
