#ifndef MOONQUILL_GRAPHICS_IMPLEMENTATION_SHEET_VALUES_H
#define MOONQUILL_GRAPHICS_IMPLEMENTATION_SHEET_VALUES_H

// The integers of sheet files (pixel values, grid indices and versions),
// read with implicit conversion and checked against their range with the
// message the caller builds in front of the range report. Text that is no
// number at all, an array or an object is reported with the same message
// instead of reading as 0 (or reporting without the file), so a mistyped
// value never passes for the default "whole texture" size.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/graphics/pixel_space.h"

#include <cstdint>
#include <string>

namespace mqImplementation {

// A pixel value 0..65535 of item[key] (a missing one reads as 0); the report
// starts with "mqDataError: \"key\"" and suffix.
Moonquill::Graphics::PixelSpace ReadSheetPixels(const Moonquill::Core::DynamicStructure& item, const char* key,
                                                const std::string& suffix);

// As ReadSheetPixels, with defaultValue for a missing value.
Moonquill::Graphics::PixelSpace ReadSheetPixelsWithDefault(const Moonquill::Core::DynamicStructure& item,
                                                           const char* key,
                                                           Moonquill::Graphics::PixelSpace defaultValue,
                                                           const std::string& suffix);

// A grid index, column or row 0..4294967295, reported with message in front.
std::uint32_t ReadSheetGridIndex(const Moonquill::Core::DynamicStructure& value, const std::string& message);

// A value 0..65535 that is no pixel value (a file's version), reported with
// message in front.
std::uint16_t ReadSheetUint16(const Moonquill::Core::DynamicStructure& value, const std::string& message);

}  // namespace mqImplementation

#endif
