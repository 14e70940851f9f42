#ifndef MOONQUILL_CORE_DYNAMIC_STRUCTURE_H
#define MOONQUILL_CORE_DYNAMIC_STRUCTURE_H

// The framework's variant value, behind every JSON file: nil, a 64-bit
// integer, a 32-bit float, a boolean, a string, an array of values or a
// structure of named values (members kept in byte order of their names).
//
// Misuse (a type-strict getter on another type, an index past the end, a
// member added to a non-structure) is reported through the error path; the
// operation then returns a usable fallback, so a caller that survives the
// report goes on with nil, zero, false or an empty string.

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/member_name_order.h"
#include "moonquill/core/implementation/scalar_bits.h"
#include "moonquill/core/implementation/value_arena.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace mqImplementation {
class DynamicStructureBuilder;
}

namespace Moonquill::Core {

class DynamicStructure
{
public:
  // The numbers appear in messages as "type(%d)".
  enum ValueType
  {
    NilType = 0,
    IntegerType = 1,
    FloatType = 2,
    BooleanType = 3,
    StringType = 4,
    ArrayType = 5,
    StructureType = 6,
  };

  // Read documents keep their containers in one arena (see ValueArena);
  // values made or copied by code live on the heap.
  using Array = std::vector<DynamicStructure, mqImplementation::ArenaAllocator<DynamicStructure>>;
  using NameOrder = mqImplementation::MemberNameOrder;
  using Structure = std::map<std::string, DynamicStructure, NameOrder,
                             mqImplementation::ArenaAllocator<std::pair<const std::string, DynamicStructure>>>;
  using StructureIterator = Structure::iterator;
  using ConstStructureIterator = Structure::const_iterator;

  // The scalars are inline: readers make them by the million.
  DynamicStructure() : mValueType(NilType), mInteger(0) {}
  DynamicStructure(const int& value) : mValueType(IntegerType), mInteger(value) {}
  DynamicStructure(const std::int64_t& value) : mValueType(IntegerType), mInteger(value) {}
  DynamicStructure(const float& value) : mValueType(FloatType), mInteger(mqImplementation::ScalarBits(value)) {}
  DynamicStructure(const bool& value) : mValueType(BooleanType), mInteger(mqImplementation::ScalarBits(value)) {}
  DynamicStructure(const std::string& value);
  // Without this a string literal would pick the bool constructor.
  DynamicStructure(const char* value);
  DynamicStructure(const DynamicStructure& other);
  // Moving leaves other nil. Inline, with the destructor's test for a value
  // that owns nothing, because readers move and drop values by the million.
  DynamicStructure(DynamicStructure&& other) noexcept : mValueType(other.mValueType), mInteger(other.mInteger)
  {
    other.mValueType = NilType;
    other.mInteger = 0;
  }
  ~DynamicStructure()
  {
    if (OwnsStorage()) {
      Clear();
    }
  }

  // Clear, then a deep copy; assigning a value to itself changes nothing.
  DynamicStructure& operator=(const DynamicStructure& other);
  DynamicStructure& operator=(DynamicStructure&& other) noexcept
  {
    if (this != &other) {
      DynamicStructure taken(std::move(other));
      if (OwnsStorage()) {
        Clear();
      }
      TakeFrom(taken);
    }
    return *this;
  }

  // Frees an owned string, array or structure; the value becomes nil.
  void Clear();

  ValueType GetValueType() const { return mValueType; }
  bool IsNil() const { return mValueType == NilType; }
  bool IsInteger() const { return mValueType == IntegerType; }
  bool IsFloat() const { return mValueType == FloatType; }
  bool IsBoolean() const { return mValueType == BooleanType; }
  bool IsString() const { return mValueType == StringType; }
  bool IsArray() const { return mValueType == ArrayType; }
  bool IsStructure() const { return mValueType == StructureType; }

  // True when the getters read a number from the value with implicit
  // conversion, without a report and without taking it for 0: an integer,
  // float or boolean, or text that holds one number and nothing else.
  // Loaders check it first, so that their own report names the file.
  bool HoldsNumber() const;

  // The value when it has the getter's type. Another type is reported unless
  // implicitConversion is true, and then converted: nil gives 0, 0.0, false
  // or ""; a float truncates toward zero (saturating at the int64 limits);
  // a float is true outside -0.00001..0.00001; a string is parsed (text
  // that holds one number gives it whole, to an integer as a float would:
  // "2.5e1" gives 25), and only exactly "1" or "true" is true; arrays and
  // structures are reported.
  std::int64_t AsInteger(bool implicitConversion) const;
  float AsFloat(bool implicitConversion) const;
  bool AsBoolean(bool implicitConversion) const;
  std::string AsString(bool implicitConversion) const;

  // defaultValue for nil, and, without a report, for another type when
  // implicitConversion is false; otherwise as the getter above.
  std::int64_t AsIntegerWithDefault(const std::int64_t& defaultValue, bool implicitConversion) const;
  float AsFloatWithDefault(float defaultValue, bool implicitConversion) const;
  bool AsBooleanWithDefault(bool defaultValue, bool implicitConversion) const;
  std::string AsStringWithDefault(const std::string& defaultValue, bool implicitConversion) const;

  // The integer narrowed to T (its low bits), after reporting a negative
  // value for an unsigned T and a value outside minimumValue..maximumValue,
  // each with errorMessage in front.
  template<typename T>
  T AsRangedInteger(const std::string& errorMessage, T minimumValue, T maximumValue, bool implicitConversion) const;

  // As AsRangedInteger on AsIntegerWithDefault(defaultValue, true): a default
  // outside the bounds is reported too.
  template<typename T>
  T AsRangedIntegerWithDefault(const T& defaultValue, const std::string& errorMessage, T minimumValue,
                               T maximumValue) const;

  // defaultValue unchecked for nil, or for a non-integer when
  // implicitConversion is false; AsRangedInteger otherwise.
  template<typename T>
  T AsRangedIntegerWithDefault(const std::string& errorMessage, const T& defaultValue, T minimumValue,
                               T maximumValue, bool implicitConversion) const;

  operator std::string() const { return AsString(true); }
  operator float() const { return AsFloat(true); }
  operator std::int64_t() const { return AsInteger(true); }

  // Replace the value. Replacing a value of another (non-nil) type is
  // reported unless implicitTypeChange is true; the value is set either way.
  void SetInteger(const std::int64_t& value, bool implicitTypeChange);
  void SetInteger(const int& value, bool implicitTypeChange);
  void SetFloat(const float& value, bool implicitTypeChange);
  void SetBoolean(const bool& value, bool implicitTypeChange);
  void SetString(const std::string& value, bool implicitTypeChange);

  // Appends a copy to an array (nil becomes an empty array). Pushing nil is
  // reported but appended; on a non-array the scratch nil is returned.
  DynamicStructure& PushValue(const DynamicStructure& value);

  // Inserts a copy under name (nil becomes an empty structure). An existing
  // member is reported and keeps its value. On a non-structure the report
  // is followed by the scratch nil as the result.
  DynamicStructure& AddMember(const std::string& name, const DynamicStructure& value);

  // As AddMember, but an existing member is overwritten without a report.
  DynamicStructure& SetMember(const std::string& name, const DynamicStructure& value);

  // Strict: a non-structure or a missing member is reported and gives the
  // scratch nil (reset to nil on every failure).
  DynamicStructure& GetMember(const std::string& name);
  // Lenient: a missing member, or a nil value, gives NullValue with no
  // report; another non-structure is reported and gives NullValue.
  const DynamicStructure& GetMember(const std::string& name) const;

  // The element at index; a non-array or an index past the end is reported
  // and gives the scratch nil (non-const) or NullValue (const).
  DynamicStructure& GetValue(const std::size_t& index);
  const DynamicStructure& GetValue(const std::size_t& index) const;

  DynamicStructure& operator[](const std::size_t& index) { return GetValue(index); }
  const DynamicStructure& operator[](const std::size_t& index) const { return GetValue(index); }
  // So that d[0] is not ambiguous; a negative index is out of bounds.
  DynamicStructure& operator[](int index);
  const DynamicStructure& operator[](int index) const;
  DynamicStructure& operator[](const std::string& name) { return GetMember(name); }
  const DynamicStructure& operator[](const std::string& name) const { return GetMember(name); }
  DynamicStructure& operator[](const char* name) { return GetMember(std::string(name)); }
  const DynamicStructure& operator[](const char* name) const { return GetMember(std::string(name)); }

  // Element count of an array, member count of a structure, 0 otherwise.
  std::size_t Size() const;

  // The members in name order; a non-structure is reported and gives an
  // empty range.
  StructureIterator BeginStructure();
  StructureIterator EndStructure();
  ConstStructureIterator BeginStructure() const;
  ConstStructureIterator EndStructure() const;

  // Type-strict: different types are unequal; floats are equal within
  // 0.00001; arrays and structures are reported and compare false for both.
  bool operator==(const DynamicStructure& other) const;
  bool operator!=(const DynamicStructure& other) const;

private:
  friend class mqImplementation::DynamicStructureBuilder;

  using String = std::basic_string<char, std::char_traits<char>, mqImplementation::ArenaAllocator<char>>;

  enum class Comparison { kEqual, kNotEqual };
  bool CompareScalars(const DynamicStructure& other, Comparison comparison) const;
  void CopyFrom(const DynamicStructure& other);
  // The union is trivially copyable: moving is copying the bits and leaving
  // other without ownership.
  void TakeFrom(DynamicStructure& other)
  {
    mValueType = other.mValueType;
    mInteger = other.mInteger;
    other.mValueType = NilType;
    other.mInteger = 0;
  }
  bool OwnsStorage() const { return mValueType >= StringType; }
  bool IsNilOrType(ValueType type) const { return mValueType == NilType || mValueType == type; }

  ValueType mValueType;
  union {
    std::int64_t mInteger;
    float mFloat;
    bool mBoolean;
    String* mString;
    Array* mArray;
    Structure* mStructure;
  };
};

// The one shared constant nil value the lenient lookups return.
extern const DynamicStructure NullValue;

// Writes the value as text: nil "{ }", strings quoted without escaping,
// arrays "[ 1, 2 ]", structures "{ "a":1, "b":2 }" in name order.
std::ostream& operator<<(std::ostream& stream, const DynamicStructure& value);

// Compare the structure's implicitly converted value with a plain value; no
// type test of their own, so the string "42" equals 42 and nil equals 0,
// false and "".
bool operator==(const DynamicStructure& structure, const std::int64_t& value);
bool operator==(const std::int64_t& value, const DynamicStructure& structure);
bool operator==(const DynamicStructure& structure, const bool& value);
bool operator==(const bool& value, const DynamicStructure& structure);
bool operator!=(const int& value, const DynamicStructure& structure);
bool operator!=(const std::string& value, const DynamicStructure& structure);

}  // namespace Moonquill::Core

namespace mqImplementation {

// Reports the negative value of an unsigned range and a value outside
// minimumValue..maximumValue; the checks behind the ranged getters.
void CheckIntegerRange(std::int64_t value, bool isUnsigned, std::int64_t minimumValue, std::int64_t maximumValue,
                       const std::string& errorMessage);

}  // namespace mqImplementation

namespace Moonquill::Core {

template<typename T>
T DynamicStructure::AsRangedInteger(const std::string& errorMessage, T minimumValue, T maximumValue,
                                    bool implicitConversion) const
{
  static_assert(std::is_integral<T>::value && (sizeof(T) < 8 || std::is_signed<T>::value),
                "the bounds must widen to a signed 64-bit integer");
  const std::int64_t value = AsInteger(implicitConversion);
  mqImplementation::CheckIntegerRange(value, std::is_unsigned<T>::value, static_cast<std::int64_t>(minimumValue),
                                      static_cast<std::int64_t>(maximumValue), errorMessage);
  return static_cast<T>(value);
}

template<typename T>
T DynamicStructure::AsRangedIntegerWithDefault(const T& defaultValue, const std::string& errorMessage,
                                               T minimumValue, T maximumValue) const
{
  static_assert(std::is_integral<T>::value && (sizeof(T) < 8 || std::is_signed<T>::value),
                "the bounds must widen to a signed 64-bit integer");
  const std::int64_t value = AsIntegerWithDefault(static_cast<std::int64_t>(defaultValue), true);
  mqImplementation::CheckIntegerRange(value, std::is_unsigned<T>::value, static_cast<std::int64_t>(minimumValue),
                                      static_cast<std::int64_t>(maximumValue), errorMessage);
  return static_cast<T>(value);
}

template<typename T>
T DynamicStructure::AsRangedIntegerWithDefault(const std::string& errorMessage, const T& defaultValue,
                                               T minimumValue, T maximumValue, bool implicitConversion) const
{
  if (IsNil() || (!IsInteger() && !implicitConversion)) {
    return defaultValue;
  }
  return AsRangedInteger<T>(errorMessage, minimumValue, maximumValue, implicitConversion);
}

}  // namespace Moonquill::Core

#endif
