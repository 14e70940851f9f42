/*
 * Implements json::Value, a tagged value whose string, object or array sits behind a pointer
 * chosen by mStorageType, plus lookups on Object and Array. Values built here own nodes made with
 * new, and values from the reader own arena nodes. FreeStorage tells the two apart by the string
 * node's arena or by the container's allocator. Accessors check mValueType and throw
 * std::runtime_error with one of the fixed messages on a mismatch. Numeric accessors convert
 * freely among int, float and double.
 */
#include "moonquill/core/json_value.h"

#include "moonquill/core/implementation/numeric_narrowing.h"

#include <stdexcept>

namespace json {

namespace {

const char kStringRequired[] = "json mValueType==StringVal required";
const char kNumericRequired[] = "json mValueType==IsNumeric() required";
const char kBoolRequired[] = "json mValueType==BoolVal required";
const char kObjectRequired[] = "json mValueType==ObjectVal required";
const char kArrayRequired[] = "json mValueType==ArrayVal required";

}  // namespace

// Goes through at, so a missing name is never inserted by a const lookup.
const Value& Object::operator[](const std::string& name) const
{
  return at(name);
}

Value& Object::operator[](const char* name)
{
  return (*this)[std::string(name)];
}

const Value& Object::operator[](const char* name) const
{
  return at(std::string(name));
}

// Compares through Value::operator==, so a numerically equal float or double element also matches.
// Example: 3.0 matches 3.
bool Array::HasValue(std::int64_t value) const
{
  for (const Value& element : *this) {
    if (element == Value(value)) {
      return true;
    }
  }
  return false;
}

Value::Value(const std::string& value) : Value(std::string(value)) {}

Value::Value(std::string&& value) : mValueType(StringVal), mStorageType(StringVal)
{
  mString = new StringNode(nullptr, std::move(value));
}

Value::Value(const char* value) : Value(std::string(value)) {}

Value::Value(int value) : Value(static_cast<std::int64_t>(value)) {}

Value::Value(const Object& value) : mValueType(ObjectVal), mStorageType(ObjectVal)
{
  mObject = new Object(value);
}

Value::Value(const Array& value) : mValueType(ArrayVal), mStorageType(ArrayVal)
{
  mArray = new Array(value);
}

// With the heap's allocator, so that the value owns what it holds whatever
// memory the object came from.
Value::Value(Object&& value) : mValueType(ObjectVal), mStorageType(ObjectVal)
{
  mObject = new Object(std::move(value), Object::allocator_type());
}

Value::Value(Array&& value) : mValueType(ArrayVal), mStorageType(ArrayVal)
{
  mArray = new Array(std::move(value), Array::allocator_type());
}

Value::Value(const Value& other) : mValueType(NullVal), mStorageType(NullVal), mIntegerValue(0)
{
  CopyStorageFrom(other);
}

Value& Value::operator=(const Value& other)
{
  if (this != &other) {
    // Copy first: other may live inside this value's own object or array.
    Value copy(other);
    // The old storage is freed only after the copy is complete, so a copy that throws leaves this
    // value unchanged.
    FreeStorage();
    TakeFrom(copy);
  }
  return *this;
}

void Value::CopyStorageFrom(const Value& other)
{
  switch (other.mStorageType) {
  // A string always copies to a new node with no arena, whichever node other holds.
  case StringVal: mString = new StringNode(nullptr, other.mString->text); break;
  case ObjectVal: mObject = new Object(*other.mObject); break;
  case ArrayVal: mArray = new Array(*other.mArray); break;
  default: mIntegerValue = other.mIntegerValue; break;
  }
  mValueType = other.mValueType;
  mStorageType = other.mStorageType;
}

void Value::FreeStorage()
{
  switch (mStorageType) {
  case StringVal:
    // A null arena marks a node made with new in this file. Any other node came from NewInArena
    // and goes back through DeleteInArena, which batches the release of the arena reference.
    if (mString->arena == nullptr) {
      delete mString;
    }
    else {
      mqImplementation::DeleteInArena(mString, mString->arena);
    }
    break;
  // DeleteNode reads the container's own allocator to choose between delete and the arena.
  case ObjectVal: mqImplementation::DeleteNode(mObject); break;
  case ArrayVal: mqImplementation::DeleteNode(mArray); break;
  default: break;
  }
  // Reset after freeing, so the value is a valid null and a second FreeStorage frees nothing.
  mValueType = NullVal;
  mStorageType = NullVal;
  mIntegerValue = 0;
}

bool Value::IsNumeric() const
{
  return mValueType == IntVal || mValueType == FloatVal || mValueType == DoubleVal;
}

void Value::Require(bool condition, const char* message) const
{
  if (!condition) {
    throw std::runtime_error(message);
  }
}

void Value::RequireObject() const
{
  Require(mValueType == ObjectVal, kObjectRequired);
}

void Value::RequireArray() const
{
  Require(mValueType == ArrayVal, kArrayRequired);
}

std::string Value::ToString() const
{
  return ToStringRef();
}

const std::string& Value::ToStringRef() const
{
  Require(mValueType == StringVal, kStringRequired);
  return mString->text;
}

// A double converts as it is read: toward zero for the integer (saturating
// at the int64 limits), to the nearest float.
std::int64_t Value::ToInt() const
{
  Require(IsNumeric(), kNumericRequired);
  switch (mValueType) {
  case DoubleVal: return mqImplementation::TruncateToInteger(mDoubleValue);
  case FloatVal: return mqImplementation::TruncateToInteger(mFloatValue);
  default: return mIntegerValue;
  }
}

float Value::ToFloat() const
{
  Require(IsNumeric(), kNumericRequired);
  switch (mValueType) {
  case DoubleVal: return mqImplementation::NarrowToFloat(mDoubleValue);
  case FloatVal: return mFloatValue;
  // A large integer rounds to a nearby float. Example: 16777217 becomes 16777216.
  default: return static_cast<float>(mIntegerValue);
  }
}

double Value::ToDouble() const
{
  Require(IsNumeric(), kNumericRequired);
  switch (mValueType) {
  case DoubleVal: return mDoubleValue;
  case FloatVal: return mFloatValue;
  default: return static_cast<double>(mIntegerValue);
  }
}

bool Value::ToBool() const
{
  Require(mValueType == BoolVal, kBoolRequired);
  return mBoolValue;
}

Object Value::ToObject() const
{
  return ToObjectRef();
}

const Object& Value::ToObjectRef() const
{
  RequireObject();
  return *mObject;
}

Array Value::ToArray() const
{
  return ToArrayRef();
}

const Array& Value::ToArrayRef() const
{
  RequireArray();
  return *mArray;
}

Value& Value::operator[](const std::string& name)
{
  RequireObject();
  return (*mObject)[name];
}

Value& Value::operator[](const char* name)
{
  return (*this)[std::string(name)];
}

const Value& Value::operator[](const std::string& name) const
{
  RequireObject();
  // Uses at rather than operator[], so a const lookup never adds a member.
  return mObject->at(name);
}

const Value& Value::operator[](const char* name) const
{
  return (*this)[std::string(name)];
}

Value& Value::operator[](std::size_t index)
{
  RequireArray();
  // Both index forms go through at instead of unchecked indexing.
  return mArray->at(index);
}

const Value& Value::operator[](std::size_t index) const
{
  RequireArray();
  return mArray->at(index);
}

bool Value::HasKey(const std::string& name) const
{
  RequireObject();
  return mObject->find(name) != mObject->end();
}

// Returns the index of the first missing name, or -1 when all are present. Example: names {"a",
// "b"} on an object holding only "a" gives 1.
int Value::HasKeys(const std::vector<std::string>& names) const
{
  RequireObject();
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (!HasKey(names[index])) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

int Value::HasKeys(const char* names[], int count) const
{
  RequireObject();
  for (int index = 0; index < count; ++index) {
    if (!HasKey(names[index])) {
      return index;
    }
  }
  return -1;
}

// Every non-container value, null and strings included, counts as size 1, not 0.
std::size_t Value::size() const
{
  switch (mValueType) {
  case ObjectVal: return mObject->size();
  case ArrayVal: return mArray->size();
  default: return 1;
  }
}

bool Value::operator==(const Value& other) const
{
  // Numbers compare across types. If either side is a double both compare as doubles, else if
  // either is a float both compare as floats, else as integers. Example: IntVal 16777217 equals
  // FloatVal 16777216.0f, because the integer is rounded to a float first.
  if (IsNumeric() && other.IsNumeric()) {
    if (mValueType == DoubleVal || other.mValueType == DoubleVal) {
      return ToDouble() == other.ToDouble();
    }
    if (mValueType == FloatVal || other.mValueType == FloatVal) {
      return ToFloat() == other.ToFloat();
    }
    return mIntegerValue == other.mIntegerValue;
  }
  if (mValueType != other.mValueType) {
    return false;
  }
  switch (mValueType) {
  case NullVal: return true;
  case StringVal: return mString->text == other.mString->text;
  case BoolVal: return mBoolValue == other.mBoolValue;
  case ObjectVal: return *mObject == *other.mObject;
  case ArrayVal: return *mArray == *other.mArray;
  default: return false;
  }
}

}  // namespace json
