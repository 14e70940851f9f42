#ifndef MOONQUILL_CORE_IMPLEMENTATION_JSON_TEXT_H
#define MOONQUILL_CORE_IMPLEMENTATION_JSON_TEXT_H

// Pieces of JSON text shared by the writers of json::Value and
// DynamicStructure.

#include <cstdint>
#include <string>

namespace mqImplementation {

// text between double quotes, with quotes, backslashes and control
// characters escaped; other bytes (UTF-8 included) pass unchanged.
void AppendJsonString(std::string& output, const std::string& text);

void AppendJsonInteger(std::string& output, std::int64_t value);

// The shortest text that reads back to the same float or double, always
// with a point or an exponent so that it reads back as a fraction and not
// as an integer. JSON has no infinity or NaN: they are written as null.
void AppendJsonFloat(std::string& output, float value);
void AppendJsonDouble(std::string& output, double value);

}  // namespace mqImplementation

#endif
