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

bool Array::HasValue(std::int64_t value) const
{
  for (const Value& element : *this) {
    if (element == Value(value)) {
      return true;
    }
  }
  return false;
}

Value::Value() : mValueType(NullVal), mIntegerValue(0), mFloatValue(0.0f), mDoubleValue(0.0), mBoolValue(false) {}

Value::Value(const std::string& value) : Value()
{
  mValueType = StringVal;
  mStringValue = value;
}

Value::Value(std::string&& value) : Value()
{
  mValueType = StringVal;
  mStringValue = std::move(value);
}

Value::Value(const char* value) : Value(std::string(value)) {}

Value::Value(int value) : Value(static_cast<std::int64_t>(value)) {}

Value::Value(std::int64_t value) : Value()
{
  mValueType = IntVal;
  mIntegerValue = value;
  mFloatValue = static_cast<float>(value);
  mDoubleValue = static_cast<double>(value);
}

Value::Value(double value) : Value()
{
  mValueType = DoubleVal;
  mDoubleValue = value;
  mFloatValue = mqImplementation::NarrowToFloat(value);
  mIntegerValue = mqImplementation::TruncateToInteger(value);
}

Value::Value(bool value) : Value()
{
  mValueType = BoolVal;
  mBoolValue = value;
}

Value::Value(const Object& value) : Value()
{
  mValueType = ObjectVal;
  mObjectValue = value;
}

Value::Value(const Array& value) : Value()
{
  mValueType = ArrayVal;
  mArrayValue = value;
}

Value::Value(Object&& value) : Value()
{
  mValueType = ObjectVal;
  mObjectValue = std::move(value);
}

Value::Value(Array&& value) : Value()
{
  mValueType = ArrayVal;
  mArrayValue = std::move(value);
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
  return mStringValue;
}

std::int64_t Value::ToInt() const
{
  Require(IsNumeric(), kNumericRequired);
  return mIntegerValue;
}

float Value::ToFloat() const
{
  Require(IsNumeric(), kNumericRequired);
  return mFloatValue;
}

double Value::ToDouble() const
{
  Require(IsNumeric(), kNumericRequired);
  return mDoubleValue;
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
  return mObjectValue;
}

Array Value::ToArray() const
{
  return ToArrayRef();
}

const Array& Value::ToArrayRef() const
{
  RequireArray();
  return mArrayValue;
}

Value& Value::operator[](const std::string& name)
{
  RequireObject();
  return mObjectValue[name];
}

Value& Value::operator[](const char* name)
{
  return (*this)[std::string(name)];
}

const Value& Value::operator[](const std::string& name) const
{
  RequireObject();
  return mObjectValue.at(name);
}

const Value& Value::operator[](const char* name) const
{
  return (*this)[std::string(name)];
}

Value& Value::operator[](std::size_t index)
{
  RequireArray();
  return mArrayValue.at(index);
}

const Value& Value::operator[](std::size_t index) const
{
  RequireArray();
  return mArrayValue.at(index);
}

bool Value::HasKey(const std::string& name) const
{
  RequireObject();
  return mObjectValue.find(name) != mObjectValue.end();
}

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

std::size_t Value::size() const
{
  switch (mValueType) {
  case ObjectVal: return mObjectValue.size();
  case ArrayVal: return mArrayValue.size();
  default: return 1;
  }
}

bool Value::operator==(const Value& other) const
{
  if (IsNumeric() && other.IsNumeric()) {
    if (mValueType == DoubleVal || other.mValueType == DoubleVal) {
      return mDoubleValue == other.mDoubleValue;
    }
    if (mValueType == FloatVal || other.mValueType == FloatVal) {
      return mFloatValue == other.mFloatValue;
    }
    return mIntegerValue == other.mIntegerValue;
  }
  if (mValueType != other.mValueType) {
    return false;
  }
  switch (mValueType) {
  case NullVal: return true;
  case StringVal: return mStringValue == other.mStringValue;
  case BoolVal: return mBoolValue == other.mBoolValue;
  case ObjectVal: return mObjectValue == other.mObjectValue;
  case ArrayVal: return mArrayValue == other.mArrayValue;
  default: return false;
  }
}

}  // namespace json
