/*
 * Reads a particle sheet JSON file into a ParticleSheet: the texture it names, its named sprite
 * frames, its particle kinds and its emitters. Read loads the file, and ReadTopLevel keeps a fixed
 * order: the texture first, because frames are checked against its size, then the frames, then the
 * kinds (each names a frame or holds one inline), then the emitters, which copy kinds already in
 * the sheet. The first failure stops the read, and kinds or emitters added before it stay in the
 * sheet. Each failure goes through Fail and ReportParticleSheetError, which either raise an error
 * or log the message, and always return false. The value readers leave the caller's default in
 * place when a key is missing.
 */
#include "moonquill/graphics/unstable/implementation/particle_sheet_reader.h"

#include "moonquill/core/error.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Graphics::Color;
using Moonquill::Graphics::SpriteFrame;
using Moonquill::Graphics::theTextureManager;
using Moonquill::Graphics::Unstable::EmitterDefinition;
using Moonquill::Graphics::Unstable::ParticleDefinition;
using Moonquill::Math::RandomRange;

// Pixel bounds for frame edges and millisecond bounds for lives, fade-outs and spawn gaps; an
// emitter life of kLongestLife never runs out.
constexpr std::int64_t kLargestPixel = 65535;
constexpr std::int64_t kLongestLife = 60000;
constexpr std::int64_t kLongestFadeOut = 5000;
constexpr std::int64_t kLongestSpawnRate = 60000;

// The value as a number: integers, floats and booleans as DynamicStructure
// converts them, a string when it holds one number and nothing else. False
// for any other value and for numbers that are no finite float.
bool ToNumber(const DynamicStructure& value, double* number)
{
  // Arrays and structures never count as numbers, even with a single element.
  if (value.IsArray() || value.IsStructure()) {
    return false;
  }
  if (value.IsString()) {
    std::istringstream stream(value.AsString(false));
    // The string must hold one number and nothing after it but blanks: " 12.5 " gives 12.5, while
    // "12px" fails because text remains after the number.
    if (!(stream >> *number) || !(stream >> std::ws).eof()) {
      return false;
    }
  }
  else if (value.IsInteger()) {
    *number = static_cast<double>(value.AsInteger(false));
  }
  else {
    *number = value.AsFloat(true);
  }
  // The test is done as a float because the readers store floats, so a double too large for a
  // float is rejected here.
  return std::isfinite(static_cast<float>(*number));
}

// The one to eight hexadecimal digits of a packed ARGB word in text, taken
// as a hexadecimal stream read takes them: blanks around them and an 0x or
// 0X before them are no part of the colour. Empty when text holds anything
// else.
std::string ColorDigits(const std::string& text)
{
  const char* const blanks = " \t\n\v\f\r";
  // A string of nothing but blanks is no colour.
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return std::string();
  }
  // Cuts the blanks from both ends: "  0xFF00FF00 " becomes "0xFF00FF00".
  std::string digits = text.substr(first, text.find_last_not_of(blanks) + 1 - first);
  // The prefix is removed only when at least one character follows it, so "0x" alone stays and
  // then fails the digit test because of its 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.erase(0, 2);
  }
  const bool hexadecimal = std::all_of(digits.begin(), digits.end(), [](char character) {
    return std::isxdigit(static_cast<unsigned char>(character)) != 0;
  });
  // More than eight digits cannot fit a 32-bit word, so "1FFFFFFFF" gives the empty result.
  return hexadecimal && digits.size() <= 8 ? digits : std::string();
}

// A nil member counts as absent, the same test the value readers use before keeping their
// defaults.
bool IsPresent(const DynamicStructure& object, const std::string& key)
{
  return !object.GetMember(key).IsNil();
}

}  // namespace

namespace mqImplementation {

// The texture stays invalid until ReadTexture loads the one the sheet names.
ParticleSheetReader::ParticleSheetReader(const std::string& filePath, bool reportErrors) :
    mFilePath(filePath), mReportErrors(reportErrors), mTexture(Moonquill::Graphics::InvalidTextureHandle())
{
}

bool ParticleSheetReader::Read(ParticleSheet* sheet)
{
  const DynamicStructure data = Moonquill::Core::LoadJsonFile(mFilePath);
  // Any top-level value other than a structure fails the whole read.
  if (!data.IsStructure()) {
    return Fail("mqDataError: Expected particle sheet data to be a structure of information.  Sheet: %s",
                mFilePath.c_str());
  }
  return ReadTopLevel(data, sheet);
}

//-----------------------------------------------------------------------------
// The sheet and its frames
//-----------------------------------------------------------------------------

bool ParticleSheetReader::ReadTopLevel(const DynamicStructure& data, ParticleSheet* sheet)
{
  // The texture is required and is loaded before anything else, because ReadFrame measures frames
  // against it.
  const DynamicStructure& textureName = data.GetMember("texture");
  if (!textureName.IsString()) {
    return Fail("mqDataError: Expected particle sheet to have a string named: texture. Sheet: \"%s\"",
                mFilePath.c_str());
  }
  if (!ReadTexture(textureName.AsString(false))) {
    return false;
  }

  const DynamicStructure& frames = data.GetMember("particle_frames");
  const DynamicStructure& particles = data.GetMember("particles");
  const DynamicStructure& emitters = data.GetMember("emitters");
  // particle_frames may be left out; particles and emitters must both be arrays.
  if (!frames.IsNil() && !frames.IsArray()) {
    return Fail("mqDataError: Expected particle sheet to have an array named: particle_frames. Sheet: \"%s\"",
                mFilePath.c_str());
  }
  if (!particles.IsArray()) {
    return Fail("mqDataError: Expected particle sheet to have an array named: particles. Sheet: \"%s\"",
                mFilePath.c_str());
  }
  if (!emitters.IsArray()) {
    return Fail("mqDataError: Expected particle sheet to have an array named: emitters. Sheet: \"%s\"",
                mFilePath.c_str());
  }

  // The frame table lives only for this read; kinds copy their frames out of it.
  FrameTable frameTable;
  if (!ReadFrames(frames, &frameTable)) {
    return false;
  }
  for (std::size_t index = 0; index < particles.Size(); ++index) {
    if (!ReadParticle(particles.GetValue(index), frameTable, sheet)) {
      return false;
    }
  }
  // Every kind is known before the first emitter names one.
  for (std::size_t index = 0; index < emitters.Size(); ++index) {
    if (!ReadEmitter(emitters.GetValue(index), sheet)) {
      return false;
    }
  }
  return true;
}

bool ParticleSheetReader::ReadTexture(const std::string& textureName)
{
  // The texture code's report cannot name the sheet, and the game shows only
  // the first report: it is caught and told as part of the sheet's own.
  std::string failure;
  {
    const Moonquill::Core::Error::ThrowOnErrorScope throwing(true);
    try {
      // Each load of the same file name gets the cached handle with one more reference.
      mTexture = theTextureManager.CreateTextureFromFile(textureName);
    }
    catch (const Moonquill::Core::Error::ErroredException& error) {
      failure = error.what();
    }
  }
  // The handle decides, not the caught text: a load that fails without throwing still fails here,
  // with empty parentheses in the message.
  if (mTexture == Moonquill::Graphics::InvalidTextureHandle()) {
    return Fail("mqDataError: Was unable to load texture: \"%s\" (%s) Sheet: \"%s\"", textureName.c_str(),
                failure.c_str(), mFilePath.c_str());
  }
  return true;
}

bool ParticleSheetReader::ReadFrames(const DynamicStructure& frames, FrameTable* table)
{
  for (std::size_t index = 0; index < frames.Size(); ++index) {
    const DynamicStructure& object = frames.GetValue(index);
    // Each frame entry must be a structure with a string name.
    if (!object.IsStructure() || !object.GetMember("name").IsString()) {
      return Fail("mqDataError: Expected particle frame to have a member: \"name\". Sheet: \"%s\"", mFilePath.c_str());
    }
    const std::string name = object.GetMember("name").AsString(false);
    SpriteFrame frame{};
    if (!ReadFrame(object, name, &frame)) {
      return false;
    }
    // A duplicate name fails and leaves the first frame with that name in the table.
    if (!table->emplace(name, frame).second) {
      return Fail("mqError: Expected not to find a frame with name \"%s\" already loaded on the sheet: \"%s\".",
                  name.c_str(), mFilePath.c_str());
    }
  }
  return true;
}

bool ParticleSheetReader::ReadFrame(const DynamicStructure& object, const std::string& name, SpriteFrame* frame)
{
  const Item item{"particle frame", name};
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  // A missing coordinate or size stays 0; each present one must lie between 0 and 65535.
  if (!ReadInteger(object, "x", item, 0, kLargestPixel, &x) || !ReadInteger(object, "y", item, 0, kLargestPixel, &y) ||
      !ReadInteger(object, "width", item, 0, kLargestPixel, &width) ||
      !ReadInteger(object, "height", item, 0, kLargestPixel, &height)) {
    return false;
  }
  // Checked here, so that a frame off its texture names the sheet instead
  // of becoming the placeholder frame of no texture.
  const std::int64_t textureWidth = theTextureManager.GetTextureWidth(mTexture);
  const std::int64_t textureHeight = theTextureManager.GetTextureHeight(mTexture);
  // A zero width or height counts as the whole texture size. Example: on a 128 x 128 texture, x 32
  // with width 64 ends at 96 and fits, while x 100 with width 64 ends at 164 and fails.
  const std::int64_t right = x + (width != 0 ? width : textureWidth);
  const std::int64_t bottom = y + (height != 0 ? height : textureHeight);
  if (right > textureWidth || bottom > textureHeight) {
    return Fail("mqDataError: Expected particle frame \"%s\" (x %lld, y %lld, width %lld, height %lld) to fit on its "
                "texture of %lld x %lld pixels. Sheet: \"%s\"",
                name.c_str(), static_cast<long long>(x), static_cast<long long>(y), static_cast<long long>(width),
                static_cast<long long>(height), static_cast<long long>(textureWidth),
                static_cast<long long>(textureHeight), mFilePath.c_str());
  }
  using Moonquill::Graphics::PixelSpace;
  *frame = SpriteFrame::CreateWith(mTexture, static_cast<PixelSpace>(x), static_cast<PixelSpace>(y),
                                   static_cast<PixelSpace>(width), static_cast<PixelSpace>(height));
  return true;
}

//-----------------------------------------------------------------------------
// Particle kinds
//-----------------------------------------------------------------------------

bool ParticleSheetReader::ReadParticle(const DynamicStructure& object, const FrameTable& frames, ParticleSheet* sheet)
{
  if (!object.IsStructure() || !object.GetMember("name").IsString()) {
    return Fail("mqDataError: Expected particle to have a string member: \"name\". Sheet: \"%s\"", mFilePath.c_str());
  }
  const std::string name = object.GetMember("name").AsString(false);
  // A duplicate name fails before anything of the kind is read.
  if (sheet->mParticleDefinitions.count(name) != 0) {
    return Fail("mqError: Expected not to find a particle with name \"%s\" already loaded on the sheet: \"%s\".",
                name.c_str(), mFilePath.c_str());
  }
  SpriteFrame frame{};
  // The frame comes first, because the definition is built from it.
  if (!ReadParticleFrame(object.GetMember("frame"), name, frames, &frame)) {
    return false;
  }
  ParticleDefinition definition(frame);
  if (!ReadParticleKeys(object, Item{"particle", name}, &definition)) {
    return false;
  }
  // The kind enters the sheet only after all its keys have been read without failure.
  sheet->mParticleDefinitions.emplace(name, definition);
  return true;
}

bool ParticleSheetReader::ReadParticleFrame(const DynamicStructure& value, const std::string& name,
                                            const FrameTable& frames, SpriteFrame* frame)
{
  if (value.IsString()) {
    // A string must name a frame from particle_frames.
    const auto found = frames.find(value.AsString(false));
    if (found == frames.end()) {
      return Fail("mqDataError: Could not find particle frame named: \"%s\". Sheet: \"%s\"",
                  value.AsString(false).c_str(), mFilePath.c_str());
    }
    *frame = found->second;
    return true;
  }
  if (value.IsStructure()) {
    // An inline frame has no name, so its error messages show an empty one.
    return ReadFrame(value, std::string(), frame);
  }
  // Any other value, a missing frame included, fails: each kind needs a frame.
  return Fail("mqDataError: Expected particle \"%s\" to have a string or structure member: \"frame\". Sheet: \"%s\"",
              name.c_str(), mFilePath.c_str());
}

bool ParticleSheetReader::ReadParticleKeys(const DynamicStructure& object, const Item& item,
                                           ParticleDefinition* definition)
{
  // The two axes are read as separate ranges and then joined. Example: acceleration_x 2,
  // min_acceleration_y -1 and max_acceleration_y 3 give the range (2, -1) to (2, 3).
  RandomRange<float> accelerationX(0.0f);
  RandomRange<float> accelerationY(0.0f);
  if (!ReadFloatRange(object, "scale", item, 1.0f, &definition->mScale) ||
      !ReadFloatRange(object, "speed", item, 0.0f, &definition->mSpeed) ||
      !ReadFloatRange(object, "drag", item, 0.0f, &definition->mDrag) ||
      !ReadFloatRange(object, "acceleration_x", item, 0.0f, &accelerationX) ||
      !ReadFloatRange(object, "acceleration_y", item, 0.0f, &accelerationY)) {
    return false;
  }
  definition->mAcceleration = RandomRange<Moonquill::Math::Vector2>(
      Moonquill::Math::Vector2(accelerationX.GetMinimum(), accelerationY.GetMinimum()),
      Moonquill::Math::Vector2(accelerationX.GetMaximum(), accelerationY.GetMaximum()));

  const DynamicStructure& global = object.GetMember("global_acceleration");
  // Arrays and structures fail here; any other value, and a missing key, go through
  // AsBooleanWithDefault.
  if (global.IsArray() || global.IsStructure()) {
    return Fail("mqDataError: Expected \"global_acceleration\" to be a boolean for particle \"%s\". Sheet: \"%s\"",
                item.name.c_str(), mFilePath.c_str());
  }
  definition->mGlobalAcceleration = global.AsBooleanWithDefault(true, true);

  if (!ReadColor(object.GetMember("color"), item, &definition->mColor) ||
      !ReadLaunchAngle(object, item, &definition->mLaunchAngle)) {
    return false;
  }

  const bool hasLifeTime =
      IsPresent(object, "life_time") || IsPresent(object, "min_life_time") || IsPresent(object, "max_life_time");
  // A missing life is only a warning; it stays 0.
  Moonquill::Core::LogIf(!hasLifeTime, "mqDataWarning: Particle \"%s\" on sheet \"%s\" does not have a \"life_time\" value.\n",
                         item.name.c_str(), mFilePath.c_str());
  // Lives lie within 0 to 60000 ms and fade-outs within 0 to 5000 ms.
  return ReadIntegerRange(object, "life_time", item, kLongestLife, &definition->mLifeTime) &&
         ReadIntegerRange(object, "fade_out", item, kLongestFadeOut, &definition->mFadeOutTime);
}

bool ParticleSheetReader::ReadColor(const DynamicStructure& value, const Item& item, Color* color)
{
  // Only a string names a colour; any other value leaves the kind white.
  if (!value.IsString()) {
    // Numbers, booleans and a missing key all keep the kind's existing colour.
    return true;
  }
  const std::string text = value.AsString(false);
  const std::string digits = ColorDigits(text);
  if (digits.empty()) {
    return Fail("mqDataError: Expected \"color\" of particle \"%s\" to be one to eight hexadecimal digits of a packed "
                "ARGB colour, not \"%s\". Sheet: \"%s\"",
                item.name.c_str(), text.c_str(), mFilePath.c_str());
  }
  *color = Color(static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16)));
  return true;
}

bool ParticleSheetReader::ReadLaunchAngle(const DynamicStructure& object, const Item& item, RandomRange<float>* range)
{
  float angle = 0.0f;
  // A missing angle keeps 0.
  if (!ReadNumber(object, "launch_angle", item, &angle)) {
    return false;
  }
  // Outside 0 to 180 only a warning is logged, and the angle becomes 0.
  if (angle < 0.0f || angle > 180.0f) {
    Moonquill::Core::Log("mqDataWarning: \"launch_angle\" is out of range for particle \"%s\" on sheet \"%s\".",
                         item.name.c_str(), mFilePath.c_str());
    angle = 0.0f;
  }
  *range = RandomRange<float>(-angle, angle);
  return true;
}

//-----------------------------------------------------------------------------
// Emitters
//-----------------------------------------------------------------------------

bool ParticleSheetReader::ReadEmitter(const DynamicStructure& object, ParticleSheet* sheet)
{
  if (!object.IsStructure() || !object.GetMember("name").IsString()) {
    return Fail("mqDataError: Expected emitter to have a member: \"name\". Sheet: \"%s\"", mFilePath.c_str());
  }
  const std::string name = object.GetMember("name").AsString(false);
  // A duplicate emitter name fails before anything of it is read.
  if (sheet->mEmitterDefinitions.count(name) != 0) {
    return Fail("mqError: Expected not to find a emitter with name \"%s\" already loaded on the sheet: \"%s\".",
                name.c_str(), mFilePath.c_str());
  }
  // Starts with the sheet's texture, which ReadEmitterKinds then replaces with the first kind's
  // frame texture.
  EmitterDefinition definition(mTexture);
  if (!ReadEmitterKinds(object.GetMember("particles"), name, *sheet, &definition) ||
      !ReadEmitterTiming(object, Item{"emitter", name}, &definition)) {
    return false;
  }
  // The emitter enters the sheet only after its kinds and timing have been read without failure.
  sheet->mEmitterDefinitions.emplace(name, definition);
  return true;
}

bool ParticleSheetReader::ReadEmitterKinds(const DynamicStructure& kinds, const std::string& name,
                                           const ParticleSheet& sheet, EmitterDefinition* definition)
{
  // At least one kind is required, which guarantees that front() below has an element.
  if (!kinds.IsArray() || kinds.Size() == 0) {
    return Fail("mqDataError: Expected emitter object \"%s\" to have an array named: particles with at least one "
                "particle. Sheet: \"%s\"",
                name.c_str(), mFilePath.c_str());
  }
  for (std::size_t index = 0; index < kinds.Size(); ++index) {
    const DynamicStructure& kind = kinds.GetValue(index);
    // Names are read as strings; an array or structure names nothing.
    const std::string kindName = (kind.IsArray() || kind.IsStructure()) ? std::string() : kind.AsString(true);
    const auto found = sheet.mParticleDefinitions.find(kindName);
    if (found == sheet.mParticleDefinitions.end()) {
      return Fail("mqDataError: Expected to find definition in particles table for particle named: \"%s\" in emitter "
                  "\"%s\". Sheet: \"%s\"",
                  kindName.c_str(), name.c_str(), mFilePath.c_str());
    }
    // Each entry copies the kind, so a repeated name such as ["spark", "spark", "smoke"] puts
    // spark in the list twice.
    definition->mParticles.push_back(found->second);
  }
  // An inline frame of a kind carries the sheet's texture too, because ReadFrame builds every
  // frame with mTexture.
  definition->mTexture = definition->mParticles.front().mFrame.texture;
  return true;
}

bool ParticleSheetReader::ReadEmitterTiming(const DynamicStructure& object, const Item& item,
                                            EmitterDefinition* definition)
{
  Moonquill::Core::LogIf(!IsPresent(object, "life_time"),
                         "mqDataWarning: Emitter \"%s\" on sheet \"%s\" does not have a \"life_time\" value.\n",
                         item.name.c_str(), mFilePath.c_str());
  Moonquill::Core::LogIf(!IsPresent(object, "spawn_rate"),
                         "mqDataWarning: Emitter \"%s\" on sheet \"%s\" does not have a \"spawn_rate\" value.\n",
                         item.name.c_str(), mFilePath.c_str());
  std::int64_t lifeTime = 0;
  std::int64_t spawnRate = 0;
  // A missing spawn_rate leaves 0, which replaces the definition's 100, so such an emitter bursts
  // on every update; a missing spawn_count leaves 1.
  std::int64_t spawnCount = 1;
  // spawn_count lies within 1 to 255, so it fits the byte it is stored in.
  if (!ReadInteger(object, "life_time", item, 0, kLongestLife, &lifeTime) ||
      !ReadInteger(object, "spawn_rate", item, 0, kLongestSpawnRate, &spawnRate) ||
      !ReadInteger(object, "spawn_count", item, 1, 255, &spawnCount)) {
    return false;
  }
  // These casts keep each value, because the range checks above keep it within the target type.
  definition->mLifeTime = static_cast<std::uint32_t>(lifeTime);
  definition->mSpawnRate = static_cast<std::uint32_t>(spawnRate);
  definition->mSpawnCount = static_cast<std::uint8_t>(spawnCount);
  return true;
}

//-----------------------------------------------------------------------------
// Values
//-----------------------------------------------------------------------------

bool ParticleSheetReader::ReadNumberValue(const DynamicStructure& value, const std::string& key, const Item& item,
                                          double* number)
{
  // Strings, booleans and numbers all pass through ToNumber; one that gives no finite float fails.
  if (!ToNumber(value, number)) {
    return Fail("mqDataError: Expected \"%s\" to be a finite number for %s \"%s\". Sheet: \"%s\"", key.c_str(),
                item.kind, item.name.c_str(), mFilePath.c_str());
  }
  return true;
}

bool ParticleSheetReader::ReadNumber(const DynamicStructure& object, const std::string& key, const Item& item,
                                     float* number)
{
  const DynamicStructure& value = object.GetMember(key);
  double read = 0.0;
  // A missing key keeps whatever the caller put in number.
  if (value.IsNil()) {
    return true;
  }
  if (!ReadNumberValue(value, key, item, &read)) {
    return false;
  }
  *number = static_cast<float>(read);
  return true;
}

bool ParticleSheetReader::ReadInteger(const DynamicStructure& object, const std::string& key, const Item& item,
                                      std::int64_t minimum, std::int64_t maximum, std::int64_t* number)
{
  const DynamicStructure& value = object.GetMember(key);
  double real = 0.0;
  if (value.IsNil()) {
    return true;
  }
  if (!ReadNumberValue(value, key, item, &real)) {
    return false;
  }
  // Fractions are cut off, as the implicit conversion does; the bounds of
  // the clamp are far outside every range checked here.
  const std::int64_t read = value.IsInteger() ? value.AsInteger(false)
                                              : static_cast<std::int64_t>(std::clamp(std::trunc(real), -1e15, 1e15));
  // Both bounds are inclusive.
  if (read < minimum || read > maximum) {
    return Fail("mqDataError: \"%s\" is out of range for %s \"%s\" on sheet \"%s\". (Expected: %lld <= _value(%lld)_ "
                "<= %lld",
                key.c_str(), item.kind, item.name.c_str(), mFilePath.c_str(), static_cast<long long>(minimum),
                static_cast<long long>(read), static_cast<long long>(maximum));
  }
  *number = read;
  return true;
}

bool ParticleSheetReader::ReadFloatRange(const DynamicStructure& object, const std::string& key, const Item& item,
                                         float base, RandomRange<float>* range)
{
  // The plain key sets both ends; min_ and max_ then override them. Example: speed 5 with
  // max_speed 8 gives 5 to 8, while min_speed 9 alone gives 9 to 5 and fails the order check.
  if (!ReadNumber(object, key, item, &base)) {
    return false;
  }
  float minimum = base;
  float maximum = base;
  if (!ReadNumber(object, "min_" + key, item, &minimum) || !ReadNumber(object, "max_" + key, item, &maximum) ||
      !CheckRangeOrder(key, item, minimum, maximum)) {
    return false;
  }
  *range = RandomRange<float>(minimum, maximum);
  return true;
}

bool ParticleSheetReader::ReadIntegerRange(const DynamicStructure& object, const std::string& key, const Item& item,
                                           std::int64_t maximum, RandomRange<std::int32_t>* range)
{
  std::int64_t base = 0;
  // Each of the three keys is checked against 0 to maximum on its own before the order check.
  if (!ReadInteger(object, key, item, 0, maximum, &base)) {
    return false;
  }
  std::int64_t low = base;
  std::int64_t high = base;
  if (!ReadInteger(object, "min_" + key, item, 0, maximum, &low) ||
      !ReadInteger(object, "max_" + key, item, 0, maximum, &high) ||
      !CheckRangeOrder(key, item, static_cast<double>(low), static_cast<double>(high))) {
    return false;
  }
  *range = RandomRange<std::int32_t>(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high));
  return true;
}

bool ParticleSheetReader::CheckRangeOrder(const std::string& key, const Item& item, double minimum, double maximum)
{
  // Equal ends pass and give a fixed value.
  if (minimum > maximum) {
    return Fail("mqDataError: Expected the minimum of \"%s\" (%g) to be at most its maximum (%g) for %s \"%s\". "
                "Sheet: \"%s\"",
                key.c_str(), minimum, maximum, item.kind, item.name.c_str(), mFilePath.c_str());
  }
  return true;
}

bool ParticleSheetReader::Fail(const char* format, ...)
{
  char message[4096];
  va_list arguments;
  va_start(arguments, format);
  // A longer message is cut at 4095 characters; vsnprintf still ends it with a terminator.
  std::vsnprintf(message, sizeof(message), format, arguments);
  va_end(arguments);
  // Returns false, so each reader can return Fail(...) directly.
  return ReportParticleSheetError(mReportErrors, message);
}

bool ReportParticleSheetError(bool reportErrors, const std::string& message)
{
  // When reportErrors is set, the message goes to TriggerError; otherwise it is only logged.
  if (reportErrors) {
    Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "%s", message.c_str());
  }
  else {
    // The log line always ends with exactly one line end that this code adds or finds: messages
    // that already end in one get none.
    const bool hasLineEnd = !message.empty() && message.back() == '\n';
    Moonquill::Core::Log("%s%s", message.c_str(), hasLineEnd ? "" : "\n");
  }
  // Always false, whichever way the message went.
  return false;
}

}  // namespace mqImplementation
