/*
 * Loads a sprite sheet from a JSON atlas description. LoadTexturePackerSheet parses the file.
 * LoadAtlasImage checks its shape and creates the texture. ReadFrames then passes each "frames"
 * entry to ReadFrame, which adds one sprite for each valid entry. Faults are reported as they are
 * found, and a ReportCounter held for the whole load decides whether the sheet reaches
 * theSpriteManager; a sheet that is not added has its texture destroyed before the function
 * returns.
 */
#include "moonquill/graphics/extensions/texture_packer_sheet.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/implementation/report_counter.h"
#include "moonquill/core/json_file.h"
#include "moonquill/graphics/implementation/sheet_values.h"
#include "moonquill/graphics/sprite_manager.h"

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::Error::TriggerError;
using Moonquill::Graphics::InvalidTextureHandle;
using Moonquill::Graphics::PixelSpace;
using Moonquill::Graphics::SpriteFrame;
using Moonquill::Graphics::SpriteSheet;
using Moonquill::Graphics::TextureHandle;

// The image the description names, relative to its folder; the invalid
// handle after a report.
TextureHandle LoadAtlasImage(const DynamicStructure& data, const std::string& filepath)
{
  if (!data.IsStructure() || !data["meta"].IsStructure() || !data["meta"]["image"].IsString()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected TexturePacker SpriteSheet: \"%s\" to contain an structure named \"meta\" with "
                 "an \"image\" string.",
                 filepath.c_str());
    return InvalidTextureHandle();
  }
  // Checked before the image is loaded, so a description without frames never creates a texture
  // that would then need destroying.
  if (!data["frames"].IsArray()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected TexturePacker SpriteSheet: \"%s\" to contain an array named \"frames\".",
                 filepath.c_str());
    return InvalidTextureHandle();
  }
  // The image name is joined to the description's folder, so it is read relative to the JSON file,
  // not to the working folder.
  const std::string imagePath = Moonquill::Core::GetDirectoryOfFile(filepath) + data["meta"]["image"].AsString(false);
  // A missing image is refused here, so that the report names the
  // description too; a broken one is reported by the texture manager.
  const TextureHandle texture = mqImplementation::IsReadableRegularFile(imagePath)
                                    ? Moonquill::Graphics::theTextureManager.CreateTextureFromFile(imagePath)
                                    : InvalidTextureHandle();
  if (texture == InvalidTextureHandle()) {
    TriggerError(__FILE__, __LINE__, "mqDataError: Could not load image \"%s\" from TexturePacker SpriteSheet \"%s\".",
                 imagePath.c_str(), filepath.c_str());
  }
  return texture;
}

// One atlas frame as a sprite of the sheet; false after a report that stops
// the load.
bool ReadFrame(const DynamicStructure& item, const std::string& filepath, SpriteSheet& sheet)
{
  if (!item.IsStructure()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected each element of \"frames\" in the TexturePacker SpriteSheet: \"%s\" to be an "
                 "object.",
                 filepath.c_str());
    return false;
  }
  if (!item["filename"].IsString()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: Expected each frame object in the TexturePacker SpriteSheet: \"%s\" to contain a "
                 "\"filename\" string.",
                 filepath.c_str());
    return false;
  }
  const std::string name = item["filename"].AsString(false);
  const DynamicStructure& rectangle = item["frame"];
  if (!rectangle.IsStructure()) {
    TriggerError(__FILE__, __LINE__,
                 "mqDataError: frame object \"%s\" does not contain a \"frame\" structure. TexturePacker "
                 "SpriteSheet: \"%s\".",
                 name.c_str(), filepath.c_str());
    return false;
  }
  // Passed to each pixel read below, so that its reports name both the frame and the file.
  const std::string suffix = " for frame \"" + name + "\" on TexturePacker SpriteSheet: \"" + filepath + "\"";
  const PixelSpace x = mqImplementation::ReadSheetPixels(rectangle, "x", suffix);
  const PixelSpace y = mqImplementation::ReadSheetPixels(rectangle, "y", suffix);
  const PixelSpace w = mqImplementation::ReadSheetPixels(rectangle, "w", suffix);
  const PixelSpace h = mqImplementation::ReadSheetPixels(rectangle, "h", suffix);
  // Arrays and structures are refused here, before the two values are read as booleans below; any
  // other value, absent ones included, goes on to AsBooleanWithDefault.
  for (const char* flag : {"rotated", "trimmed"}) {
    const DynamicStructure& value = item[flag];
    if (value.IsArray() || value.IsStructure()) {
      TriggerError(__FILE__, __LINE__,
                   "mqDataError: Expected \"%s\" to be a boolean. Frame \"%s\" on TexturePacker SpriteSheet: "
                   "\"%s\".",
                   flag, name.c_str(), filepath.c_str());
      return false;
    }
  }
  const bool rotated = item["rotated"].AsBooleanWithDefault(false, true);
  const bool trimmed = item["trimmed"].AsBooleanWithDefault(false, true);
  // No return follows this report, so the frame is still bounds-checked and added; it is the
  // report count at the end of the load that keeps the sheet out.
  mq_error_if(rotated || trimmed,
              "mqDataError: rotated or trimmed sprites are not supported at this time. Frame \"%s\" on TexturePacker "
              "SpriteSheet: \"%s\".",
              name.c_str(), filepath.c_str());
  const char* fault = SpriteFrame::FindFault(sheet.GetTexture(), x, y, w, h);
  if (fault != nullptr) {
    TriggerError(__FILE__, __LINE__, "%s Frame \"%s\" on TexturePacker SpriteSheet: \"%s\".", fault, name.c_str(),
                 filepath.c_str());
    // True despite the fault, so reading goes on and the faults of later frames are reported in
    // the same pass; the report made here is enough to stop the sheet from being added.
    return true;
  }
  sheet.AddSprite(name, SpriteFrame::CreateWith(sheet.GetTexture(), x, y, w, h));
  return true;
}

// Every atlas frame as a sprite of the sheet; false after a report that
// stops the load.
bool ReadFrames(const DynamicStructure& frames, const std::string& filepath, SpriteSheet& sheet)
{
  // Stops at the first frame that returns false. An empty array adds no sprite and returns true.
  for (std::size_t index = 0; index < frames.Size(); ++index) {
    if (!ReadFrame(frames[index], filepath, sheet)) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace Moonquill::Graphics {

bool LoadTexturePackerSheet(const std::string& spriteSheetName, const std::string& filepath)
{
  // Made before anything is read, so its count covers every report raised while this load runs.
  const mqImplementation::ReportCounter reports;
  const DynamicStructure data = Core::LoadJsonFile(filepath);
  // Built even around the invalid handle, so that the single cleanup below serves every outcome.
  SpriteSheet sheet(LoadAtlasImage(data, filepath));
  sheet.SetName(filepath);
  // Order matters here: frames are read only when the texture is valid, and the count is tested
  // last so that it includes the reports made by ReadFrames.
  if (sheet.GetTexture() != InvalidTextureHandle() && ReadFrames(data["frames"], filepath, sheet) &&
      reports.GetCount() == 0) {
    // When the manager refuses the name, the summary report is skipped and control falls through
    // to destroy the texture.
    if (theSpriteManager.AddSpriteSheet(spriteSheetName, sheet)) {
      return true;
    }
  }
  else {
    Core::Error::TriggerError(__FILE__, __LINE__,
                              "mqDataError: TexturePacker SpriteSheet \"%s\" was not loaded because of the errors "
                              "above.",
                              filepath.c_str());
  }
  // Nobody holds the sheet that was not added, nor its texture reference.
  if (sheet.GetTexture() != InvalidTextureHandle()) {
    theTextureManager.DestroyTexture(sheet.GetTexture());
  }
  return false;
}

}  // namespace Moonquill::Graphics
