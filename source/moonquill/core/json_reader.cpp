#include "moonquill/core/json_value.h"

#include "moonquill/core/implementation/json_parser.h"

namespace mqImplementation {

// Builds json::Value trees for the shared reader.
struct JsonValueBuilder
{
  using ValueType = json::Value;

  static json::Value Null() { return json::Value(); }
  static json::Value Boolean(bool value) { return json::Value(value); }
  static json::Value Integer(std::int64_t value) { return json::Value(value); }
  static json::Value Real(double value) { return json::Value(value); }
  static json::Value String(std::string_view value) { return json::Value(std::string(value)); }
  static json::Value Object() { return json::Value(json::Object()); }
  static json::Value Array(std::vector<json::Value>& elements)
  {
    json::Array array;
    array.assign(std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end()));
    return json::Value(std::move(array));
  }
  static bool IsNull(const json::Value& value) { return value.GetType() == json::NullVal; }

  static void SetMember(json::Value& object, std::string_view name, json::Value&& value)
  {
    object.mObjectValue[std::string(name)] = std::move(value);
  }
};

}  // namespace mqImplementation

namespace json {

Value Deserialize(const std::string& text)
{
  return Deserialize(text, nullptr);
}

Value Deserialize(const std::string& text, std::string* failure)
{
  mqImplementation::JsonParser<mqImplementation::JsonValueBuilder> parser(text.data(), text.data() + text.size());
  Value result;
  if (!parser.Parse(&result)) {
    if (failure != nullptr) {
      *failure = parser.Failure();
    }
    return Value();
  }
  return result;
}

}  // namespace json
