#ifndef MOONQUILL_CORE_JSON_VALUE_H
#define MOONQUILL_CORE_JSON_VALUE_H

// A small JSON value type. The framework converts it into a DynamicStructure
// at once and never hands it to its users. Accessors check the type and
// throw std::runtime_error on a mismatch.

#include "moonquill/core/implementation/member_name_order.h"
#include "moonquill/core/implementation/scalar_bits.h"
#include "moonquill/core/implementation/value_arena.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mqImplementation {
class JsonValueBuilder;
}

namespace json {

class Value;

// Members ordered by byte-wise name comparison. Objects and arrays read
// from text keep their nodes in the document's arena (see ValueArena);
// those made or copied by code live on the heap.
class Object : public std::map<std::string, Value, mqImplementation::MemberNameOrder,
                               mqImplementation::ArenaAllocator<std::pair<const std::string, Value>>>
{
public:
  using Map = std::map<std::string, Value, mqImplementation::MemberNameOrder,
                       mqImplementation::ArenaAllocator<std::pair<const std::string, Value>>>;
  using Map::Map;
  using Map::operator[];
  Value& operator[](const char* name);
  // The member, which must exist (throws std::out_of_range otherwise).
  const Value& operator[](const std::string& name) const;
  const Value& operator[](const char* name) const;
};

class Array : public std::vector<Value, mqImplementation::ArenaAllocator<Value>>
{
public:
  using Vector = std::vector<Value, mqImplementation::ArenaAllocator<Value>>;
  using Vector::Vector;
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
  // The scalars and moves are inline: readers make and move values by the
  // million.
  Value() : mValueType(NullVal), mStorageType(NullVal), mIntegerValue(0) {}
  Value(const std::string& value);
  Value(std::string&& value);
  Value(const char* value);
  Value(int value);
  Value(std::int64_t value) : mValueType(IntVal), mStorageType(IntVal), mIntegerValue(value) {}
  // Gives the double, the nearest float and the integer truncated toward
  // zero (saturating at the int64 limits).
  Value(double value) : mValueType(DoubleVal), mStorageType(DoubleVal), mDoubleValue(value) {}
  Value(bool value) : mValueType(BoolVal), mStorageType(BoolVal), mIntegerValue(mqImplementation::ScalarBits(value)) {}
  Value(const Object& value);
  Value(const Array& value);
  Value(Object&& value);
  Value(Array&& value);
  // Copies own their strings, objects and arrays; moving leaves other null.
  Value(const Value& other);
  Value(Value&& other) noexcept : Value() { TakeFrom(other); }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept
  {
    if (this != &other) {
      // Taken first: other may live inside this value's own object or array.
      Value taken(std::move(other));
      if (OwnsStorage()) {
        FreeStorage();
      }
      TakeFrom(taken);
    }
    return *this;
  }
  ~Value()
  {
    if (OwnsStorage()) {
      FreeStorage();
    }
  }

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
  friend class mqImplementation::JsonValueBuilder;

  // A string with the arena it was read into, or null for one made by code.
  struct StringNode
  {
    StringNode(mqImplementation::ValueArena* inArena, std::string value) : arena(inArena), text(std::move(value)) {}

    mqImplementation::ValueArena* const arena;
    std::string text;
  };

  void Require(bool condition, const char* message) const;
  void RequireObject() const;
  void RequireArray() const;
  void CopyStorageFrom(const Value& other);
  // The union is trivially copyable: moving is copying the bits and leaving
  // other without ownership.
  void TakeFrom(Value& other)
  {
    mValueType = other.mValueType;
    mStorageType = other.mStorageType;
    mIntegerValue = other.mIntegerValue;
    other.mValueType = NullVal;
    other.mStorageType = NullVal;
    other.mIntegerValue = 0;
  }
  bool OwnsStorage() const
  {
    return mStorageType == StringVal || mStorageType == ObjectVal || mStorageType == ArrayVal;
  }
  // Frees the string, object or array the value owns; it becomes null.
  void FreeStorage();

  ValueType mValueType;
  // What the union holds: mValueType, unless SetNull changed that alone.
  // Readers make values by the million, so a value is 16 bytes: numbers
  // keep one representation and convert on request, and strings, objects
  // and arrays are nodes of their own.
  ValueType mStorageType;
  union {
    std::int64_t mIntegerValue;
    float mFloatValue;
    double mDoubleValue;
    bool mBoolValue;
    StringNode* mString;
    Object* mObject;
    Array* mArray;
  };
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
