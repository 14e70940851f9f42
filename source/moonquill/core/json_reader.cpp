/*
 * Reads JSON text into json::Value trees. Deserialize runs the shared JsonParser with
 * JsonValueBuilder as its value factory, and the builder puts every string, object and array of
 * one document into one arena that those nodes keep alive. On a parse failure the caller gets a
 * null Value and, when it asks for one, the parser's message.
 */
#include "moonquill/core/json_value.h"

#include "moonquill/core/implementation/json_parser.h"

namespace mqImplementation {

// Builds json::Value trees for the shared reader, moving each finished
// value into place. The strings, objects and arrays of one document share
// one arena.
class JsonValueBuilder
{
public:
  using ValueType = json::Value;

  explicit JsonValueBuilder(std::size_t expectedSize) : mArena(expectedSize) {}

  static json::Value Null() { return json::Value(); }
  static json::Value Boolean(bool value) { return json::Value(value); }
  static json::Value Integer(std::int64_t value) { return json::Value(value); }
  static json::Value Real(double value) { return json::Value(value); }

  json::Value String(std::string_view value)
  {
    json::Value result;
    // The arena is passed twice: once to allocate the node and once to be stored in it.
    // FreeStorage reads the stored arena to give the node back through DeleteInArena instead of
    // delete.
    result.mString = NewInArena<json::Value::StringNode>(mArena.Get(), mArena.Get(), std::string(value));
    Own(result, json::StringVal);
    return result;
  }

  json::Value Object()
  {
    json::Value result;
    result.mObject = NewNode<json::Object>(mArena.Get());
    Own(result, json::ObjectVal);
    return result;
  }

  json::Value Array(std::vector<json::Value>& elements)
  {
    json::Value result;
    result.mArray = NewNode<json::Array>(mArena.Get(), std::make_move_iterator(elements.begin()),
                                         std::make_move_iterator(elements.end()));
    Own(result, json::ArrayVal);
    return result;
  }

  static bool IsNull(const json::Value& value) { return value.GetType() == json::NullVal; }

  static void SetMember(json::Value& object, std::string_view name, json::Value&& value)
  {
    PlaceMember(*object.mObject, name, std::move(value));
  }


private:
  // Both fields are set to the same kind. mStorageType decides what FreeStorage and
  // CopyStorageFrom release or copy, and mValueType decides which accessors are allowed.
  static void Own(json::Value& value, json::ValueType type)
  {
    value.mValueType = type;
    value.mStorageType = type;
  }

  DocumentArena mArena;
};

}  // namespace mqImplementation

namespace json {

Value Deserialize(const std::string& text)
{
  // A null failure pointer means the parser's message is discarded.
  return Deserialize(text, nullptr);
}

Value Deserialize(const std::string& text, std::string* failure)
{
  using Parser = mqImplementation::JsonParser<mqImplementation::JsonValueBuilder>;
  Parser parser(text.data(), text.data() + text.size(), text.size());
  Value result;
  if (!parser.Parse(&result)) {
    if (failure != nullptr) {
      *failure = parser.Failure();
    }
    // Whatever the parser left in result is destroyed along with it; the caller sees only a null
    // Value.
    return Value();
  }
  return result;
}

}  // namespace json
