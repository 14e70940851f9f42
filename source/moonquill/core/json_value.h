#ifndef MOONQUILL_CORE_JSON_VALUE_H
#define MOONQUILL_CORE_JSON_VALUE_H

// A small JSON value type. The framework converts it into a DynamicStructure
// at once and never hands it to its users. Accessors check the type and
// throw std::runtime_error on a mismatch.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mqImplementation {
struct JsonValueBuilder;
}

namespace json {

class Value;

// Members ordered by byte-wise name comparison.
class Object : public std::map<std::string, Value>
{
public:
  using std::map<std::string, Value>::map;
  using std::map<std::string, Value>::operator[];
  Value& operator[](const char* name);
  // The member, which must exist (throws std::out_of_range otherwise).
  const Value& operator[](const std::string& name) const;
  const Value& operator[](const char* name) const;
};

class Array : public std::vector<Value>
{
public:
  using std::vector<Value>::vector;
  // True when an element is numeric and equal to value.
  bool HasValue(std::int64_t value) const;
};

enum ValueType
{
  NullVal = 0,
  StringVal = 1,
  IntVal = 2,
  FloatVal = 3,
  DoubleVal = 4,
  ObjectVal = 5,
  ArrayVal = 6,
  BoolVal = 7,
};

// The kind of an open bracket level while reading.
enum StackDepthType
{
  InObject = 0,
  InArray = 1,
};

class Value
{
public:
  Value();
  Value(const std::string& value);
  Value(std::string&& value);
  Value(const char* value);
  Value(int value);
  Value(std::int64_t value);
  // Keeps the double, the nearest float and the integer truncated toward
  // zero (saturating at the int64 limits).
  Value(double value);
  Value(bool value);
  Value(const Object& value);
  Value(const Array& value);
  Value(Object&& value);
  Value(Array&& value);

  ValueType GetType() const { return mValueType; }
  // True for IntVal, FloatVal and DoubleVal.
  bool IsNumeric() const;

  std::string ToString() const;
  const std::string& ToStringRef() const;
  std::int64_t ToInt() const;
  float ToFloat() const;
  double ToDouble() const;
  bool ToBool() const;
  Object ToObject() const;
  const Object& ToObjectRef() const;
  Array ToArray() const;
  const Array& ToArrayRef() const;

  // Non-const: the member, created as null when absent. Const: the member,
  // which must exist.
  Value& operator[](const std::string& name);
  Value& operator[](const char* name);
  const Value& operator[](const std::string& name) const;
  const Value& operator[](const char* name) const;
  // The element, which must exist (throws std::out_of_range otherwise).
  Value& operator[](std::size_t index);
  const Value& operator[](std::size_t index) const;

  bool HasKey(const std::string& name) const;
  // The index of the first name that is not a member, or -1 when all are.
  int HasKeys(const std::vector<std::string>& names) const;
  int HasKeys(const char* names[], int count) const;

  // Members of an object, elements of an array, 1 for anything else.
  std::size_t size() const;

  // Sets only the type to null; the other fields keep what they hold.
  void SetNull() { mValueType = NullVal; }

  // Numbers compare by value (widened to the wider type); other types by
  // content; different non-numeric types are unequal.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

private:
  friend struct mqImplementation::JsonValueBuilder;

  void Require(bool condition, const char* message) const;
  void RequireObject() const;
  void RequireArray() const;

  ValueType mValueType;
  std::int64_t mIntegerValue;
  float mFloatValue;
  double mDoubleValue;
  std::string mStringValue;
  Object mObjectValue;
  Array mArrayValue;
  bool mBoolValue;
};

// Reads JSON text whose top level is an object or an array. Any other text,
// and any malformed text, gives null; the second form also says why.
Value Deserialize(const std::string& text);
Value Deserialize(const std::string& text, std::string* failure);

// Compact JSON text of value: strings escaped, numbers with enough digits to
// read back the same.
std::string Serialize(const Value& value);

}  // namespace json

#endif
