/*
 * Loads a sprite sheet JSON file into a SpriteSheet. ReadSpriteSheetFile loads the data, then
 * ReadHeader checks the top level, loads the texture, sets the default sprite size and reads the
 * named sprite maps into a LoadContext. Sprites are read next, then the sheet's animations, then
 * each sprite's own animations, with the context's default frame switched to that sprite's frame.
 * Most faults are reported and the element is skipped. A ReportCounter then fails the whole load
 * on any report and destroys the texture. The order matters: mapped sprites look up maps already
 * in the context, and animations look up sprites already in the sheet.
 */
#include "moonquill/graphics/implementation/sprite_sheet_reader.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/implementation/report_counter.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/implementation/sheet_values.h"

#include <cstdint>
#include <map>
#include <vector>

namespace {

// [SECTION] Load context and value readers
// [SECTION] Sprite maps
// [SECTION] Sprites
// [SECTION] Animations
// [SECTION] The file

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::Error::TriggerError;
using Moonquill::Graphics::AnimationSequence;
using Moonquill::Graphics::InvalidTextureHandle;
using Moonquill::Graphics::PixelSpace;
using Moonquill::Graphics::SpriteFrame;
using Moonquill::Graphics::SpriteMap;
using Moonquill::Graphics::SpriteSheet;
using Moonquill::Graphics::TextureHandle;
using mqImplementation::ReadSheetGridIndex;
using mqImplementation::ReadSheetPixels;
using mqImplementation::ReadSheetPixelsWithDefault;
using mqImplementation::ReadSheetUint16;

// Any other version read from the file gets a warning but still loads. Only files at this version
// or newer get the warnings about renamed keys.
constexpr std::uint16_t kSheetVersion = 2;

// [SECTION] Load context and value readers

// What the steps of one load share. The default frame is the sheet's
// sprite size at (0, 0) for sheet animations and the sprite's own frame for
// a sprite's animations.
struct LoadContext
{
  // Named in every report, so each report can be traced to its file.
  std::string filepath;
  // Compared with kSheetVersion, both for the version warning and to decide whether the
  // renamed-key warnings are shown.
  std::uint16_t version = 0;
  // Stays invalid until ReadHeader loads the texture. Frames and sequences are compared against
  // it, to tell real frames from placeholders on the invalid handle.
  TextureHandle texture = InvalidTextureHandle();
  // x and y stay 0 for the sheet level. ReadSpriteAnimations overwrites these four with each
  // sprite's own frame before reading its list.
  PixelSpace x = 0;
  PixelSpace y = 0;
  // Set from "sprite_width" and "sprite_height", or from the texture's size when those are
  // missing. A sprite without its own width or height takes these.
  PixelSpace width = 0;
  PixelSpace height = 0;
  // Filled only by ReadSpriteMap. Keyed by name, so a second map of the same name is found by
  // count and refused.
  std::map<std::string, SpriteMap> spriteMaps;
};

// The shared parts a sheet is built from (values, frames, grids) report
// without the file; the checks below report first, naming it.

// False, after a report, for a list element that is no object: a key
// looked up in it would be reported without the file.
bool IsObjectOrReported(const DynamicStructure& item, const char* expected, const LoadContext& context)
{
  if (item.IsStructure()) {
    return true;
  }
  TriggerError(__FILE__, __LINE__, "mqDataError: Expected %s. SpriteSheet: \"%s\".", expected,
               context.filepath.c_str());
  return false;
}

// The text of a name or file value, read with implicit conversion; an array
// or object, which has none, is reported and gives nothing.
std::optional<std::string> ReadText(const DynamicStructure& value, const char* key, const LoadContext& context)
{
  if (value.IsArray() || value.IsStructure()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected \"%s\" to be text, not an array or object. SpriteSheet: \"%s\".", key,
                 context.filepath.c_str());
    return std::nullopt;
  }
  return value.AsString(true);
}

// False, after a report, for a frame index, column or row past the grid's
// count of them.
bool IsInGridOrReported(std::size_t value, std::size_t count, const std::string& message)
{
  // For a grid of 12 indices, 11 passes and 12 is reported, since counts start at 0.
  if (value < count) {
    return true;
  }
  TriggerError(__FILE__, __LINE__, "%s (Expected below %zu, the grid's count, not %zu)", message.c_str(), count,
               value);
  return false;
}

// [SECTION] Sprite maps

bool ReadSpriteMap(const DynamicStructure& item, LoadContext& context)
{
  if (!IsObjectOrReported(item, "each element of \"sprite_maps\" to be an object", context)) {
    return false;
  }
  // A map name must really be a string. Unlike sprite names it is not converted from a number.
  if (!item["name"].IsString()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected each sprite map object to have a string \"name\". SpriteSheet: %s",
                 context.filepath.c_str());
    return false;
  }
  const std::string name = item["name"].AsString(false);
  // The first map of a name is kept, and the duplicate stops the whole list.
  if (context.spriteMaps.count(name) != 0) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Attempting to add SpriteMap \"%s\" which already exists. Make sure each map has a "
                 "unique \"name\". SpriteSheet: \"%s\".",
                 name.c_str(), context.filepath.c_str());
    return false;
  }
  mq_error_if(item["width"].IsNil(),
              "mqDataError: Expected SpriteMap object to have a \"width\". SpriteMap: \"%s\" on SpriteSheet: %s",
              name.c_str(), context.filepath.c_str());
  mq_error_if(item["height"].IsNil(),
              "mqDataError: Expected SpriteMap object to have a \"height\". SpriteMap: \"%s\" on SpriteSheet: %s",
              name.c_str(), context.filepath.c_str());
  // Only width and height are required. A missing padding or offset reads as 0.
  const std::string suffix =
      " is out of range for SpriteMap \"" + name + "\" on SpriteSheet \"" + context.filepath + "\".";
  const PixelSpace width = ReadSheetPixels(item, "width", suffix);
  const PixelSpace height = ReadSheetPixels(item, "height", suffix);
  const PixelSpace paddingX = ReadSheetPixels(item, "padding_x", suffix);
  const PixelSpace paddingY = ReadSheetPixels(item, "padding_y", suffix);
  const PixelSpace x = ReadSheetPixels(item, "x", suffix);
  const PixelSpace y = ReadSheetPixels(item, "y", suffix);
  // FindFault checks the geometry against the texture before the map is built. Its message is put
  // in front of the map and file names.
  const char* fault = SpriteMap::FindFault(context.texture, width, height, paddingX, paddingY, x, y);
  if (fault != nullptr) {
    TriggerError(__FILE__, __LINE__, "%s SpriteMap: \"%s\" on SpriteSheet: \"%s\"", fault, name.c_str(),
                 context.filepath.c_str());
    return false;
  }
  context.spriteMaps.emplace(name, SpriteMap(context.texture, width, height, paddingX, paddingY, x, y));
  return true;
}

bool ReadSpriteMaps(const DynamicStructure& maps, LoadContext& context)
{
  // A sheet without "sprite_maps" is valid; sprites then have no maps to name.
  if (maps.IsNil()) {
    return true;
  }
  if (!maps.IsArray()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: \"spriteMaps\" must be an array if included in the sprite sheet. SpriteSheet: \"%s\".",
                 context.filepath.c_str());
    return false;
  }
  // The first map that fails stops the list, and ReadHeader with it, so no later map is read.
  for (std::size_t index = 0; index < maps.Size(); ++index) {
    if (!ReadSpriteMap(maps[index], context)) {
      return false;
    }
  }
  return true;
}

// [SECTION] Sprites

// The frame of a sprite with a "sprite_map": by "map_index" when that is an
// integer, else by "map_column" and "map_row".
bool ReadMappedFrame(const DynamicStructure& item, const std::string& name, const LoadContext& context,
                     SpriteFrame& frame)
{
  // ReadSprite calls this only when "sprite_map" is a string, so no conversion is needed.
  const std::string mapName = item["sprite_map"].AsString(false);
  const auto found = context.spriteMaps.find(mapName);
  if (found == context.spriteMaps.end()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Could not find SpriteMap, \"%s\" for SpriteFrame \"%s\" on SpriteSheet \"%s\".",
                 mapName.c_str(), name.c_str(), context.filepath.c_str());
    return false;
  }
  const std::string suffix =
      " is out of range for SpriteFrame \"" + name + "\" on SpriteSheet \"" + context.filepath + "\".";
  const SpriteMap& grid = found->second;
  // An integer "map_index" wins over column and row. A non-integer one falls through to the
  // column/row case.
  if (item["map_index"].IsInteger()) {
    const std::string message = "mqDataError: \"map_index\"" + suffix;
    const std::size_t index = ReadSheetGridIndex(item["map_index"], message);
    // The index is checked against the grid here, so GetSpriteFrame below is only ever given an
    // index inside it.
    if (!IsInGridOrReported(index, grid.GetIndexCount(), message)) {
      return false;
    }
    frame = grid.GetSpriteFrame(index);
    return true;
  }
  if (item["map_column"].IsInteger() && item["map_row"].IsInteger()) {
    const std::string columnMessage = "mqDataError: \"map_column\"" + suffix;
    const std::string rowMessage = "mqDataError: \"map_row\"" + suffix;
    const std::size_t column = ReadSheetGridIndex(item["map_column"], columnMessage);
    const std::size_t row = ReadSheetGridIndex(item["map_row"], rowMessage);
    // The || short-circuits: when the column is out of range, the row is neither checked nor
    // reported.
    if (!IsInGridOrReported(column, grid.GetColumnCount(), columnMessage) ||
        !IsInGridOrReported(row, grid.GetRowCount(), rowMessage)) {
      return false;
    }
    frame = grid.GetSpriteFrame(column, row);
    return true;
  }
  // Reached when neither form is complete; for example, a column without a row.
  TriggerError(__FILE__, __LINE__,
               "mqDataError: Could not create SpriteFrame, \"%s\" from SpriteMap, \"%s\" there was \"map_index\" or "
               "\"map_column\"/\"map_row\" not specified as Integers. SpriteSheet: \"%s\".",
               name.c_str(), mapName.c_str(), context.filepath.c_str());
  return false;
}

void ReadSprite(const DynamicStructure& item, const LoadContext& context, SpriteSheet& sheet)
{
  if (!IsObjectOrReported(item, "each element of \"sprites\" to be an object", context)) {
    return;
  }
  // A missing name is reported here with its own message, before ReadText, which would pass nil
  // on.
  if (item["name"].IsNil()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected each sprite frame object to have a string, \"name\". SpriteSheet: \"%s\".",
                 context.filepath.c_str());
    return;
  }
  const std::optional<std::string> text = ReadText(item["name"], "name", context);
  if (!text) {
    return;
  }
  const std::string& name = *text;
  mq_error_if(name.empty(), "mqDataError: Expected each sprite frame to have a name on SpriteSheet: \"%s\"",
              context.filepath.c_str());

  // A placeholder on the invalid handle. It is replaced by both successful paths below.
  SpriteFrame frame = SpriteFrame::CreateWith(InvalidTextureHandle());
  if (item["sprite_map"].IsString()) {
    if (!ReadMappedFrame(item, name, context, frame)) {
      return;
    }
  }
  else {
    const std::string suffix =
        " is out of range for SpriteFrame \"" + name + "\" on SpriteSheet \"" + context.filepath + "\".";
    const PixelSpace x = ReadSheetPixels(item, "x", suffix);
    const PixelSpace y = ReadSheetPixels(item, "y", suffix);
    // An unmapped sprite takes the sheet's sprite size for a missing width or height, and 0 for a
    // missing x or y. With "sprite_width" 32 and no "width", the frame is 32 wide.
    const PixelSpace width = ReadSheetPixelsWithDefault(item, "width", context.width, suffix);
    const PixelSpace height = ReadSheetPixelsWithDefault(item, "height", context.height, suffix);
    // The frame is checked against the texture before it is created, so no frame that fails to fit
    // is added.
    const char* fault = SpriteFrame::FindFault(context.texture, x, y, width, height);
    if (fault != nullptr) {
      TriggerError(__FILE__, __LINE__, "%s SpriteFrame: \"%s\" on SpriteSheet: \"%s\"", fault, name.c_str(),
                   context.filepath.c_str());
      return;
    }
    frame = SpriteFrame::CreateWith(context.texture, x, y, width, height);
  }
  // A frame that did not fit has been reported; the sheet would only report
  // its placeholder's texture once more.
  if (frame.texture == context.texture) {
    sheet.AddSprite(name, frame);
  }
}

// [SECTION] Animations

// The context text of an animation's range reports.
std::string AnimationSuffix(const std::string& animationName, const LoadContext& context)
{
  return " is out of range for animation \"" + animationName + "\" on sheet \"" + context.filepath + "\".";
}

// A sequence of sprites of the sheet, by name.
AnimationSequence ReadNamedSequence(const DynamicStructure& names, const std::string& animationName,
                                    const LoadContext& context, const SpriteSheet& sheet)
{
  // The sequence is on the sheet's texture, so only frames on that texture belong in it.
  AnimationSequence sequence(context.texture);
  for (std::size_t index = 0; index < names.Size(); ++index) {
    if (!names[index].IsString()) {
      TriggerError(__FILE__, __LINE__,
                   "mqDataError: Expected each item in Animation \"%s\" sequence array to be strings. SpriteSheet: "
                   "\"%s\"",
                   animationName.c_str(), context.filepath.c_str());
      // A non-string element is reported and skipped; the rest of the sequence is still read.
      continue;
    }
    const SpriteFrame& frame = sheet.GetSpriteFrame(names[index].AsString(false));
    // A frame on any other texture, such as the invalid handle, is left out of the sequence rather
    // than added.
    if (frame.texture == context.texture) {
      sequence.AddFrame(frame);
    }
  }
  return sequence;
}

// The grid of a mapped sequence: a copy of a named map of the file, or one
// made from "width", "height", "x" and "y" with the context's defaults.
std::optional<SpriteMap> ReadSequenceGrid(const DynamicStructure& mapped, const std::string& animationName,
                                          bool sheetLevel, const LoadContext& context)
{
  if (!mapped["sprite_map"].IsNil()) {
    const std::optional<std::string> text = ReadText(mapped["sprite_map"], "sprite_map", context);
    if (!text) {
      return std::nullopt;
    }
    const std::string& mapName = *text;
    const auto found = context.spriteMaps.find(mapName);
    if (found == context.spriteMaps.end()) {
      TriggerError(__FILE__, __LINE__,
                   "mqDataError: Could not find sprite map, \"%s\" for animation \"%s\" on sheet \"%s\".",
                   mapName.c_str(), animationName.c_str(), context.filepath.c_str());
      return std::nullopt;
    }
    // The named map is copied whole, including its padding and offset.
    return found->second;
  }
  const char* animation = animationName.c_str();
  const char* file = context.filepath.c_str();
  // Sheet-level grids must give width and height. A sprite's grid may leave them out and take the
  // sprite's frame size.
  mq_error_if(sheetLevel && mapped["width"].IsNil(),
              "mqDataError: Expected each global mapped animation object to have a width. Animation: \"%s\" on "
              "Sheet: %s",
              animation, file);
  mq_error_if(sheetLevel && mapped["height"].IsNil(),
              "mqDataError: Expected each global mapped animation object to have a height. Animation: \"%s\" on "
              "Sheet: %s",
              animation, file);
  // The old keys only warn; their values are never read.
  Moonquill::Core::LogIf(context.version >= kSheetVersion && !mapped["locationX"].IsNil(),
                         "mqDataWarning: \"locationX\" has renamed to \"x\" and now defaults to sprite frame x. This "
                         "value is ignored right now.");
  Moonquill::Core::LogIf(context.version >= kSheetVersion && !mapped["locationY"].IsNil(),
                         "mqDataWarning: \"locationY\" has renamed to \"y\" and now defaults to sprite frame y. This "
                         "value is ignored right now.");
  const std::string suffix = AnimationSuffix(animationName, context);
  // For a sprite at (64, 32) of 16 by 16 with none of these keys, the grid starts at (64, 32) with
  // 16 by 16 cells.
  const PixelSpace width = ReadSheetPixelsWithDefault(mapped, "width", context.width, suffix);
  const PixelSpace height = ReadSheetPixelsWithDefault(mapped, "height", context.height, suffix);
  const PixelSpace x = ReadSheetPixelsWithDefault(mapped, "x", context.x, suffix);
  const PixelSpace y = ReadSheetPixelsWithDefault(mapped, "y", context.y, suffix);
  // Grids built here have no padding, unlike named maps.
  const char* fault = SpriteMap::FindFault(context.texture, width, height, 0, 0, x, y);
  if (fault != nullptr) {
    TriggerError(__FILE__, __LINE__, "%s Animation: \"%s\" on SpriteSheet: \"%s\"", fault, animation, file);
    return std::nullopt;
  }
  return SpriteMap(context.texture, width, height, 0, 0, x, y);
}

// The frames of a mapped sequence: the listed "frames", or "count" frames
// from "start". Frames past the grid are reported and give no frames.
AnimationSequence ReadMappedFrames(const DynamicStructure& mapped, const SpriteMap& grid,
                                   const std::string& animationName, const LoadContext& context)
{
  const DynamicStructure& frames = mapped["frames"];
  const char* animation = animationName.c_str();
  const char* file = context.filepath.c_str();
  const std::string suffix = AnimationSuffix(animationName, context);
  if (frames.IsNil()) {
    mq_error_if(mapped["start"].IsNil(),
                "mqDataError: Expected each mapped animation object to have a start frame. Animation: \"%s\" on "
                "Sheet: \"%s\"",
                animation, file);
    mq_error_if(mapped["count"].IsNil(),
                "mqDataError: Expected each mapped animation object to have a frame count. Animation: \"%s\" on "
                "Sheet: \"%s\"",
                animation, file);
    // Start and count are read as pixel values, so each is limited to 0..65535.
    const PixelSpace start = ReadSheetPixels(mapped, "start", suffix);
    const PixelSpace count = ReadSheetPixels(mapped, "count", suffix);
    // The last frame, start + count - 1, is checked in std::size_t. For start 4 and count 3, index
    // 6 must be below the grid's count. A count of 0 is not checked, since it names no frame.
    if (count != 0 && !IsInGridOrReported(std::size_t{start} + count - 1, grid.GetIndexCount(),
                                          "mqDataError: \"start\" + \"count\" - 1" + suffix)) {
      // A fault gives an empty sequence, not a shortened one.
      return AnimationSequence(grid, 0, 0);
    }
    return AnimationSequence(grid, start, count);
  }
  if (!frames.IsArray()) {
    TriggerError(__FILE__, __LINE__, "mqDataError: Expected mapped animation object with frames item being an array: %s",
                 file);
    return AnimationSequence(grid, 0, 0);
  }
  std::vector<std::size_t> indices;
  for (std::size_t index = 0; index < frames.Size(); ++index) {
    const std::string message = "mqDataError: \"frames\" array[" + std::to_string(index) + "] " + suffix;
    // Each element is read and checked in order. The first index past the grid empties the whole
    // sequence.
    const std::size_t frame = ReadSheetGridIndex(frames[index], message);
    if (!IsInGridOrReported(frame, grid.GetIndexCount(), message)) {
      return AnimationSequence(grid, 0, 0);
    }
    indices.push_back(frame);
  }
  return AnimationSequence(grid, indices);
}

// One element of an "animations" list; a string names a sheet animation to
// copy into the sprite. False when the list cannot be read on.
bool ReadAnimation(const DynamicStructure& item, const std::string& spriteName, const LoadContext& context,
                   SpriteSheet& sheet, std::vector<std::string>& namesToCopy)
{
  const char* file = context.filepath.c_str();
  // A string names a sheet animation to be copied into the sprite. That only makes sense in a
  // sprite's list, so it is checked for a sprite name.
  if (item.IsString()) {
    mq_error_if(spriteName.empty(),
                "mqDataError: Expected named animationData only in a sprite frame animation array. SpriteSheet: "
                "\"%s\".",
                file);
    namesToCopy.push_back(item.AsString(false));
    return true;
  }
  if (!IsObjectOrReported(item, "each element of \"animations\" to be an object or the name of an animation",
                          context)) {
    // Returning true moves on to the next element. Only a sequence that cannot be read stops the
    // list.
    return true;
  }
  if (item["name"].IsNil()) {
    TriggerError(__FILE__, __LINE__, "mqDataError: Expected each animation object to have a name. Sheet: %s", file);
    return true;
  }
  const std::optional<std::string> text = ReadText(item["name"], "name", context);
  if (!text) {
    return true;
  }
  const std::string& name = *text;
  // A sprite cannot take an animation without a name.
  if (name.empty()) {
    TriggerError(__FILE__, __LINE__, "mqDataError: Expected each animation to have a name on SpriteSheet: \"%s\"",
                 file);
    return true;
  }
  // The old "frames" key only warns. A file that has only "frames" is then reported below for
  // lacking "sequence".
  Moonquill::Core::LogIf(context.version >= kSheetVersion && !item["frames"].IsNil(),
                         "mqDataWarning: \"frames\" has renamed to \"sequence\" and must be changed, the format is "
                         "otherwise mostly compatible.");
  const DynamicStructure& sequence = item["sequence"];
  if (sequence.IsNil()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected each animation object to have \"sequence\". Animation: \"%s\" on SpriteSheet: "
                 "\"%s\"",
                 name.c_str(), file);
    return true;
  }
  // An array is a list of sprite names, each looked up in the sheet that already holds the
  // sprites.
  if (sequence.IsArray()) {
    sheet.AddAnimation(spriteName, name, ReadNamedSequence(sequence, name, context, sheet));
    return true;
  }
  if (!sequence.IsStructure()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected animation \"%s\" to have a \"sequence\" array or mapped structure. "
                 "SpriteSheet: %s",
                 name.c_str(), file);
    // This and a failed grid return false, which stops the rest of this list.
    return false;
  }
  // An empty sprite name marks the sheet level, where the grid must give its own width and height.
  const std::optional<SpriteMap> grid = ReadSequenceGrid(sequence, name, spriteName.empty(), context);
  if (!grid) {
    return false;
  }
  sheet.AddAnimation(spriteName, name, ReadMappedFrames(sequence, *grid, name, context));
  return true;
}

// An "animations" list of the sheet (spriteName empty) or of a sprite.
bool ReadAnimations(const DynamicStructure& list, const std::string& spriteName, const LoadContext& context,
                    SpriteSheet& sheet)
{
  if (list.IsNil()) {
    return true;
  }
  if (!list.IsArray()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: \"animations\" must be an array if included in sprite object. SpriteSheet: \"%s\"",
                 context.filepath.c_str());
    return false;
  }
  // Names are collected over the whole list and copied once at its end. A list stopped early
  // copies none.
  std::vector<std::string> namesToCopy;
  for (std::size_t index = 0; index < list.Size(); ++index) {
    if (!ReadAnimation(list[index], spriteName, context, sheet, namesToCopy)) {
      return false;
    }
  }
  if (!spriteName.empty()) {
    sheet.AddAnimationsToSprite(spriteName, namesToCopy);
  }
  return true;
}

// [SECTION] The file

// The top level's checks and values up to the texture; false after a
// report that stops the load.
bool ReadHeader(const DynamicStructure& data, LoadContext& context)
{
  const char* file = context.filepath.c_str();
  // Every later lookup of a key needs a structure, so anything else stops the load here.
  if (!data.IsStructure()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected sprite sheet data to be a structure of information.  Sheet: %s", file);
    return false;
  }
  // The version is checked against the uint16 range. A mismatch only warns, on the next line.
  context.version = ReadSheetUint16(data["version"], "mqDataError: SpriteSheet \"" + context.filepath + "\"version\"");
  Moonquill::Core::LogIf(context.version != kSheetVersion,
                         "mqDataWarning: SpriteSheet file: \"%s\" is older or newer than version: %d\n", file,
                         kSheetVersion);
  const std::optional<std::string> textureFile = ReadText(data["texture"], "texture", context);
  if (!textureFile) {
    return false;
  }
  // A missing file is refused before the texture manager would report it
  // without the sheet; a broken image is reported there by its own name.
  if (mqImplementation::IsReadableRegularFile(*textureFile)) {
    context.texture = Moonquill::Graphics::theTextureManager.CreateTextureFromFile(*textureFile);
  }
  if (context.texture == InvalidTextureHandle()) {
    TriggerError(__FILE__, __LINE__, "mqDataError: SpriteSheet \"%s\": Was unable to load texture: %s\n", file,
                 textureFile->c_str());
    return false;
  }
  const std::string suffix = " out of range. SpriteSheet: \"" + context.filepath + "\"";
  // The texture's own size is the default sprite size, so a sheet without "sprite_width" or
  // "sprite_height" treats the whole texture as one sprite.
  context.width = ReadSheetPixelsWithDefault(
      data, "sprite_width", Moonquill::Graphics::theTextureManager.GetTextureWidth(context.texture), suffix);
  context.height = ReadSheetPixelsWithDefault(
      data, "sprite_height", Moonquill::Graphics::theTextureManager.GetTextureHeight(context.texture), suffix);
  // "sprites" is required, and "animations" is checked here, so that the later loops only meet
  // arrays or nil.
  if (!data["sprites"].IsArray()) {
    TriggerError(__FILE__, __LINE__, "mqDataError: Expected sprite sheet to have an array named: sprites. Sheet: \"%s\"",
                 file);
    return false;
  }
  if (!data["animations"].IsNil() && !data["animations"].IsArray()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: \"animations\" must be an array if included in sprite sheet. Sheet: \"%s\",", file);
    return false;
  }
  // Maps are read last in the header, because FindFault checks each one against the loaded
  // texture.
  return ReadSpriteMaps(data["sprite_maps"], context);
}

// Sprites first, then the sheet's animations, so that the animations can
// name the sprites and the sprites' own lists the sheet's animations.
void ReadSpritesAndSheetAnimations(const DynamicStructure& data, const LoadContext& context, SpriteSheet& sheet)
{
  const DynamicStructure& sprites = data["sprites"];
  for (std::size_t index = 0; index < sprites.Size(); ++index) {
    // A sprite that fails is reported and skipped; the load fails later through the report
    // counter.
    ReadSprite(sprites[index], context, sheet);
  }
  // The result is ignored: any fault has been reported and counted.
  ReadAnimations(data["animations"], "", context, sheet);
}

// Each sprite's own list, with the sprite's frame as the default grid.
// False after a report that stops the load.
bool ReadSpriteAnimations(const DynamicStructure& data, LoadContext& context, SpriteSheet& sheet)
{
  const DynamicStructure& sprites = data["sprites"];
  for (std::size_t index = 0; index < sprites.Size(); ++index) {
    const DynamicStructure& sprite = sprites[index];
    // This runs only when nothing has been reported, so every sprite in the list was added and its
    // frame can be looked up.
    const std::string name = sprite["name"].AsString(true);
    const SpriteFrame& frame = sheet.GetSpriteFrame(name);
    context.x = frame.GetPixelLeft();
    context.y = frame.GetPixelTop();
    context.width = frame.GetPixelWidth();
    context.height = frame.GetPixelHeight();
    // The context's default frame now belongs to this sprite, so its grids without a size or
    // offset use the sprite's own frame.
    if (!ReadAnimations(sprite["animations"], name, context, sheet)) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace mqImplementation {

std::optional<SpriteSheet> ReadSpriteSheetFile(const std::string& filepath)
{
  // Counts the reports made while it lives, so any report from any step fails the load.
  const ReportCounter reports;
  LoadContext context;
  context.filepath = filepath;
  const DynamicStructure data = Moonquill::Core::LoadJsonFile(filepath);
  // The sheet starts on the invalid handle and gets the texture only after the header has loaded
  // it.
  SpriteSheet sheet(InvalidTextureHandle());
  sheet.SetName(filepath);
  if (ReadHeader(data, context)) {
    sheet.SetTexture(context.texture);
    ReadSpritesAndSheetAnimations(data, context, sheet);
    // A sprite that failed would be reported once more by every lookup of
    // its animations.
    if (reports.GetCount() == 0 && ReadSpriteAnimations(data, context, sheet) && reports.GetCount() == 0) {
      return sheet;
    }
  }
  TriggerError(__FILE__, __LINE__, "mqDataError: SpriteSheet \"%s\" was not loaded because of the errors above.",
               filepath.c_str());
  // The sheet is not returned on failure, so the texture it would have held is destroyed here.
  if (context.texture != InvalidTextureHandle()) {
    Moonquill::Graphics::theTextureManager.DestroyTexture(context.texture);
  }
  return std::nullopt;
}

}  // namespace mqImplementation
