/*
 * Turns a Value into compact JSON text by a recursive walk. Serialize starts one empty string, and
 * AppendValue appends each value to it in place. Escaping and number formatting are left to the
 * json_text helpers.
 */
#include "moonquill/core/json_value.h"

#include "moonquill/core/implementation/json_text.h"

namespace json {

namespace {

void AppendValue(std::string& output, const Value& value)
{
  // The switch follows GetType rather than the stored representation, so a value cleared by
  // SetNull prints as null whatever it still holds.
  switch (value.GetType()) {
  case NullVal: output += "null"; break;
  case StringVal: mqImplementation::AppendJsonString(output, value.ToStringRef()); break;
  case IntVal: mqImplementation::AppendJsonInteger(output, value.ToInt()); break;
  case FloatVal: mqImplementation::AppendJsonFloat(output, value.ToFloat()); break;
  case DoubleVal: mqImplementation::AppendJsonDouble(output, value.ToDouble()); break;
  case BoolVal: output += value.ToBool() ? "true" : "false"; break;
  case ObjectVal: {
    output += '{';
    bool first = true;
    // Members come out in the map's byte-wise name order, so the written keys are sorted whatever
    // order the text or code gave them.
    for (const auto& member : value.ToObjectRef()) {
      // A comma goes before every entry but the first, so an empty object writes "{}" and an empty
      // array "[]".
      if (!first) {
        output += ',';
      }
      first = false;
      mqImplementation::AppendJsonString(output, member.first);
      output += ':';
      AppendValue(output, member.second);
    }
    output += '}';
    break;
  }
  case ArrayVal: {
    output += '[';
    bool first = true;
    for (const Value& element : value.ToArrayRef()) {
      if (!first) {
        output += ',';
      }
      first = false;
      AppendValue(output, element);
    }
    output += ']';
    break;
  }
  }
}

}  // namespace

std::string Serialize(const Value& value)
{
  std::string output;
  AppendValue(output, value);
  return output;
}

}  // namespace json
