/*
 * Reads the integer values of sheet files, such as pixel sizes, grid indices and versions. Every
 * public reader goes through ReadRanged. It first refuses text that is no number, arrays and
 * objects with a report and 0, then hands the value to AsRangedInteger with a range from 0 to the
 * largest value of the target type. The pixel readers build their report from the key and the
 * caller's suffix. The default variant returns its default only when the key is nil.
 */
#include "moonquill/graphics/implementation/sheet_values.h"

#include "moonquill/core/error.h"
#include "moonquill/core/quoted_text.h"

#include <limits>

namespace {

using Moonquill::Core::DynamicStructure;

// False, after a report, for a value that no number reads from: text that
// is no number, an array or an object. Nil reads as 0.
bool IsNumberOrReported(const DynamicStructure& value, const std::string& message)
{
  if (value.IsNil() || value.HoldsNumber()) {
    return true;
  }
  // A string is shown quoted through QuoteFileText; an array or object is named only by its kind,
  // since it has no short text.
  const std::string found =
      value.IsString() ? "\"" + Moonquill::Core::QuoteFileText(value.AsString(false)) + "\"" : "an array or object";
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "%s (Expected a number, not %s)", message.c_str(),
                                       found.c_str());
  return false;
}

template<typename T>
T ReadRanged(const DynamicStructure& value, const std::string& message)
{
  if (!IsNumberOrReported(value, message)) {
    // The report has already been made, so 0 only stands in until the caller's load fails on the
    // count of reports.
    return 0;
  }
  return value.AsRangedInteger<T>(message, 0, std::numeric_limits<T>::max(), true);
}

std::string PixelMessage(const char* key, const std::string& suffix)
{
  return std::string("mqDataError: \"") + key + "\"" + suffix;
}

}  // namespace

namespace mqImplementation {

Moonquill::Graphics::PixelSpace ReadSheetPixels(const DynamicStructure& item, const char* key,
                                                const std::string& suffix)
{
  return ReadRanged<Moonquill::Graphics::PixelSpace>(item[key], PixelMessage(key, suffix));
}

Moonquill::Graphics::PixelSpace ReadSheetPixelsWithDefault(const DynamicStructure& item, const char* key,
                                                           Moonquill::Graphics::PixelSpace defaultValue,
                                                           const std::string& suffix)
{
  // A present value is read and range-checked as usual; only nil takes the default, so an explicit
  // 0 stays 0.
  return item[key].IsNil() ? defaultValue : ReadSheetPixels(item, key, suffix);
}

std::uint32_t ReadSheetGridIndex(const DynamicStructure& value, const std::string& message)
{
  return ReadRanged<std::uint32_t>(value, message);
}

std::uint16_t ReadSheetUint16(const DynamicStructure& value, const std::string& message)
{
  return ReadRanged<std::uint16_t>(value, message);
}

}  // namespace mqImplementation
