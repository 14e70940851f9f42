/*
 * Implements the variant value's out-of-line members: clearing and deep copying, the typed getters
 * and their conversions, the setters, array and structure access, scalar comparison and text
 * output. Integers, floats and booleans sit inline in the union, while strings, arrays and
 * structures are nodes owned through a pointer. Copies build new nodes through CopyFrom, and moves
 * hand the pointer over through TakeFrom, leaving the source nil. A failed lookup still returns a
 * usable reference: the shared constant NullValue, or a function-local scratch nil that is reset
 * on each failure. CheckIntegerRange at the end performs the reports behind the ranged integer
 * getters.
 */
#include "moonquill/core/dynamic_structure.h"

#include "moonquill/core/implementation/numeric_narrowing.h"
#include "moonquill/core/string_conversion.h"

#include <cmath>
#include <limits>
#include <sstream>

// [SECTION] Shared values and helpers
// [SECTION] Construction, copying, destruction
// [SECTION] Typed getters
// [SECTION] Setters
// [SECTION] Arrays and structures
// [SECTION] Comparison
// [SECTION] Text output

namespace Moonquill::Core {

//--------------------------------------------------------------------------
// [SECTION] Shared values and helpers
//--------------------------------------------------------------------------

const DynamicStructure NullValue;

namespace {

// Used both for float equality and for float truthiness: 1.0f and 1.000004f compare equal, and
// 0.000005f reads as false.
constexpr float kFloatTolerance = 0.00001f;

// What the strict lookups hand back on failure. Callers may write into it,
// so it is reset before each use.
DynamicStructure& ScratchNil()
{
  static DynamicStructure scratch;
  // The same object is returned on every failure, so a reference kept from an earlier failure is
  // reset to nil by the next one.
  scratch.Clear();
  return scratch;
}

// Backs BeginStructure and EndStructure on a non-structure; both ends come from this one empty
// map, so they compare equal and the loop body never runs.
const DynamicStructure::Structure& EmptyStructure()
{
  static DynamicStructure::Structure empty;
  return empty;
}

// True when the whole of text, leading and trailing blanks aside, reads as
// one number of type T into number.
template<typename T>
bool ReadsWhole(const std::string& text, T& number)
{
  std::istringstream stream(text);
  // Leading blanks are skipped by the extraction, and trailing ones by ws; anything left fails the
  // eof test. "  7 " reads as 7, "2 m" stops at 'm' and fails, and "" fails the extraction.
  return !(stream >> number).fail() && (stream >> std::ws).eof();
}

// Text reads as the number it holds, as a float getter reads it: "1e1" is
// 10 and a whole number past the int64 range saturates, where reading up to
// the first character that fits no integer gives 1 and 0. Whole integers
// stay exact; text that holds no number reads as it always did.
std::int64_t TextToInteger(const std::string& text)
{
  std::int64_t integer = 0;
  // Trying an integer first keeps large whole numbers exact, where a pass through double would
  // round them; an integer too large for int64 fails this read and falls through.
  if (ReadsWhole(text, integer)) {
    return integer;
  }
  double number = 0.0;
  // "1e1" fails the integer read at 'e' but reads whole as the double 10, which truncates to 10;
  // "1e20" reads as a double and then saturates.
  if (ReadsWhole(text, number)) {
    return mqImplementation::TruncateToInteger(number);
  }
  // Reached only when the text holds no single number, so such text keeps FromString's reading.
  return FromString<std::int64_t>(text);
}

}  // namespace

//--------------------------------------------------------------------------
// [SECTION] Construction, copying, destruction
//--------------------------------------------------------------------------

DynamicStructure::DynamicStructure(const std::string& value) : mValueType(StringType), mInteger(0)
{
  mString = mqImplementation::NewNode<String>(nullptr, value.data(), value.size());
}

// value must not be null, since building a std::string from a null pointer is undefined.
DynamicStructure::DynamicStructure(const char* value) : DynamicStructure(std::string(value)) {}

// Starts as nil with a zeroed union, so CopyFrom can fill it without freeing anything.
DynamicStructure::DynamicStructure(const DynamicStructure& other) : mValueType(NilType), mInteger(0)
{
  CopyFrom(other);
}

DynamicStructure& DynamicStructure::operator=(const DynamicStructure& other)
{
  if (this != &other) {
    // Copy first: other may live inside this value's own array or structure.
    DynamicStructure copy(other);
    // The old storage is freed only after the copy exists; TakeFrom then moves the copy's pointer
    // over, leaving copy nil so that its destructor frees nothing.
    Clear();
    TakeFrom(copy);
  }
  return *this;
}

// Only the three owning types hold a node to delete; the scalars need nothing more than the reset
// below.
void DynamicStructure::Clear()
{
  switch (mValueType) {
  case StringType: mqImplementation::DeleteNode(mString); break;
  case ArrayType: mqImplementation::DeleteNode(mArray); break;
  case StructureType: mqImplementation::DeleteNode(mStructure); break;
  default: break;
  }
  // Resetting the type and zeroing the union keeps a freed pointer from being read or deleted a
  // second time.
  mValueType = NilType;
  mInteger = 0;
}

// Precondition: this holds no storage, because nothing here frees it; the copy constructor calls
// it on a fresh nil. The type is assigned last, so an unexpected type leaves this value as it was.
void DynamicStructure::CopyFrom(const DynamicStructure& other)
{
  switch (other.mValueType) {
  case NilType: mInteger = 0; break;
  case IntegerType: mInteger = other.mInteger; break;
  case FloatType: mFloat = other.mFloat; break;
  case BooleanType: mBoolean = other.mBoolean; break;
  case StringType: mString = new String(*other.mString); break;
  case ArrayType: mArray = new Array(*other.mArray); break;
  case StructureType: mStructure = new Structure(*other.mStructure); break;
  default:
    mq_error_if(true, "mqInternalError: Unexpected value for mValueType.");
    return;
  }
  mValueType = other.mValueType;
}

//--------------------------------------------------------------------------
// [SECTION] Typed getters
//--------------------------------------------------------------------------

bool DynamicStructure::HoldsNumber() const
{
  switch (mValueType) {
  case IntegerType:
  case FloatType:
  case BooleanType: return true;
  case StringType: {
    // Read as FromString reads it; "", "abc" or "2 m" would give 0 or a
    // part of the text, and a number past the float's range ("1e39") 0.
    double number = 0.0;
    // "1e39" reads as a double above the float maximum, about 3.4e38, so it is not a number here.
    return ReadsWhole(std::string(*mString), number) && std::fabs(number) <= std::numeric_limits<float>::max();
  }
  default: return false;
  }
}

std::int64_t DynamicStructure::AsInteger(bool implicitConversion) const
{
  // The matching type returns before any report, so the strict and lenient paths cost the same for
  // well-typed values.
  if (mValueType == IntegerType) {
    return mInteger;
  }
  // If the report returns, conversion proceeds just as it would with implicitConversion set.
  mq_error_if(!implicitConversion,
              "This is not an IntegerType, type-safety required without implicit conversion.\n");
  switch (mValueType) {
  case NilType: return 0;
  case FloatType: return mqImplementation::TruncateToInteger(mFloat);
  case BooleanType: return mBoolean ? 1 : 0;
  case StringType: return TextToInteger(std::string(*mString));
  default:
    mq_error_if(true, "Cannot convert this type(%d) to an integer.\n", static_cast<int>(mValueType));
    return 0;
  }
}

float DynamicStructure::AsFloat(bool implicitConversion) const
{
  if (mValueType == FloatType) {
    return mFloat;
  }
  mq_error_if(!implicitConversion, "This is not an FloatType, type-safety required without implicit conversion.\n");
  switch (mValueType) {
  case NilType: return 0.0f;
  // Integers above 2^24 lose precision: 16777217 becomes 16777216.
  case IntegerType: return static_cast<float>(mInteger);
  case BooleanType: return mBoolean ? 1.0f : 0.0f;
  case StringType: return FromString<float>(std::string(*mString));
  default:
    mq_error_if(true, "Cannot convert this type(%d) to a float.\n", static_cast<int>(mValueType));
    return 0.0f;
  }
}

bool DynamicStructure::AsBoolean(bool implicitConversion) const
{
  if (mValueType == BooleanType) {
    return mBoolean;
  }
  mq_error_if(!implicitConversion,
              "This is not an BooleanType, type-safety required without implicit conversion.\n");
  switch (mValueType) {
  case NilType: return false;
  case IntegerType: return mInteger != 0;
  // The comparisons are strict, so exactly 0.00001f counts as true; NaN fails both comparisons and
  // is true as well.
  case FloatType: return !(-kFloatTolerance < mFloat && mFloat < kFloatTolerance);
  // Only these two exact spellings are true; "TRUE", "yes" and " 1" are false.
  case StringType: return *mString == "1" || *mString == "true";
  default:
    mq_error_if(true, "Cannot convert this type(%d) to a boolean.\n", static_cast<int>(mValueType));
    return false;
  }
}

std::string DynamicStructure::AsString(bool implicitConversion) const
{
  if (mValueType == StringType) {
    return std::string(*mString);
  }
  mq_error_if(!implicitConversion,
              "This is not an StringType, type-safety required without implicit conversion.\n");
  switch (mValueType) {
  case NilType: return std::string();
  case IntegerType: return ToString(mInteger);
  case FloatType: return ToString(mFloat);
  // These spellings match the ones AsBoolean accepts, so a boolean written as a string reads back
  // unchanged.
  case BooleanType: return mBoolean ? "true" : "false";
  default:
    mq_error_if(true, "Cannot convert this type(%d) to a string.\n", static_cast<int>(mValueType));
    return std::string();
  }
}

std::int64_t DynamicStructure::AsIntegerWithDefault(const std::int64_t& defaultValue, bool implicitConversion) const
{
  // Nil always gives the default, even with conversion on. A float 2.5 gives the default without a
  // report when implicitConversion is false, and 2 when it is true.
  if (IsNil() || (!IsInteger() && !implicitConversion)) {
    return defaultValue;
  }
  return AsInteger(implicitConversion);
}

float DynamicStructure::AsFloatWithDefault(float defaultValue, bool implicitConversion) const
{
  if (IsNil() || (!IsFloat() && !implicitConversion)) {
    return defaultValue;
  }
  return AsFloat(implicitConversion);
}

bool DynamicStructure::AsBooleanWithDefault(bool defaultValue, bool implicitConversion) const
{
  if (IsNil() || (!IsBoolean() && !implicitConversion)) {
    return defaultValue;
  }
  return AsBoolean(implicitConversion);
}

std::string DynamicStructure::AsStringWithDefault(const std::string& defaultValue, bool implicitConversion) const
{
  if (IsNil() || (!IsString() && !implicitConversion)) {
    return defaultValue;
  }
  return AsString(implicitConversion);
}

//--------------------------------------------------------------------------
// [SECTION] Setters
//--------------------------------------------------------------------------

void DynamicStructure::SetInteger(const std::int64_t& value, bool implicitTypeChange)
{
  // The report comes before the change; if it returns, the old value is cleared and replaced
  // anyway.
  mq_error_if(!IsNilOrType(IntegerType) && !implicitTypeChange,
              "Expected NilType or IntegerType types in order to set a integer value.\n");
  Clear();
  mValueType = IntegerType;
  mInteger = value;
}

void DynamicStructure::SetInteger(const int& value, bool implicitTypeChange)
{
  // Widens to the 64-bit overload, which does all of the work.
  SetInteger(static_cast<std::int64_t>(value), implicitTypeChange);
}

void DynamicStructure::SetFloat(const float& value, bool implicitTypeChange)
{
  mq_error_if(!IsNilOrType(FloatType) && !implicitTypeChange,
              "Expected NilType or FloatType types in order to set a float value.\n");
  Clear();
  mValueType = FloatType;
  mFloat = value;
}

void DynamicStructure::SetBoolean(const bool& value, bool implicitTypeChange)
{
  mq_error_if(!IsNilOrType(BooleanType) && !implicitTypeChange,
              "Expected NilType or BooleanType types in order to set a booelean value.\n");
  Clear();
  mValueType = BooleanType;
  mBoolean = value;
}

void DynamicStructure::SetString(const std::string& value, bool implicitTypeChange)
{
  mq_error_if(!IsNilOrType(StringType) && !implicitTypeChange,
              "Expected NilType or StringType types in order to set a string value.\n");
  // value may be this very string: copy before clearing.
  String* copy = mqImplementation::NewNode<String>(nullptr, value.data(), value.size());
  // Clearing after the copy is made is what allows value to be this value's own string.
  Clear();
  mValueType = StringType;
  mString = copy;
}

//--------------------------------------------------------------------------
// [SECTION] Arrays and structures
//--------------------------------------------------------------------------

DynamicStructure& DynamicStructure::PushValue(const DynamicStructure& value)
{
  mq_error_if(!IsNilOrType(ArrayType), "mqExternalError: Expected this DynamicStructure to be NilType or ArrayType.");
  mq_error_if(value.IsNil(), "Cannot push a Nil value into an array.\n");
  // The reports above may return, so the type is tested again before anything is written; a nil
  // value passes this test and is appended.
  if (!IsNilOrType(ArrayType)) {
    return ScratchNil();
  }
  // value may live inside this array, which the push may move.
  DynamicStructure copy(value);
  if (IsNil()) {
    // The first push on nil creates the array; a later push may reallocate it.
    mArray = new Array();
    mValueType = ArrayType;
  }
  mArray->push_back(std::move(copy));
  // The reference points into the vector and stops being valid after a push that reallocates.
  return mArray->back();
}

DynamicStructure& DynamicStructure::AddMember(const std::string& name, const DynamicStructure& value)
{
  if (!IsNilOrType(StructureType)) {
    mq_error_if(true, "mqExternalError: Expected this DynamicStructure to be NilType or StructureType.");
    return ScratchNil();
  }
  // Copied first because value may be a member of this very structure.
  DynamicStructure copy(value);
  if (IsNil()) {
    mStructure = new Structure();
    mValueType = StructureType;
  }
  const auto found = mStructure->find(name);
  if (found != mStructure->end()) {
    mq_error_if(true, "mqExternalError: Expected not to find a member with name \"%s\" already existing.",
                name.c_str());
    // A duplicate name leaves the stored member untouched, and the caller receives it rather than
    // the scratch nil.
    return found->second;
  }
  // Map nodes stay put, so the returned reference survives later insertions of other members.
  return mStructure->emplace(name, std::move(copy)).first->second;
}

DynamicStructure& DynamicStructure::SetMember(const std::string& name, const DynamicStructure& value)
{
  if (!IsNilOrType(StructureType)) {
    mq_error_if(true, "mqExternalError: Expected this DynamicStructure to be NilType or StructureType.");
    return ScratchNil();
  }
  DynamicStructure copy(value);
  if (IsNil()) {
    mStructure = new Structure();
    mValueType = StructureType;
  }
  // A missing name is inserted as nil, and then the copy is move-assigned into it, so existing and
  // new names take the same path.
  DynamicStructure& member = (*mStructure)[name];
  member = std::move(copy);
  return member;
}

DynamicStructure& DynamicStructure::GetMember(const std::string& name)
{
  if (!IsStructure()) {
    mq_error_if(true, "Expected this DynamicStructure to be a StructureType.\n");
    return ScratchNil();
  }
  const auto found = mStructure->find(name);
  if (found == mStructure->end()) {
    Error::TriggerError(__FILE__, __LINE__, "The member: %s was not found within the DynamicStructure.\n",
                        name.c_str());
    return ScratchNil();
  }
  return found->second;
}

const DynamicStructure& DynamicStructure::GetMember(const std::string& name) const
{
  // Nil counts as an empty structure here, so chained lookups through absent members quietly yield
  // NullValue.
  if (IsNil()) {
    return NullValue;
  }
  if (!IsStructure()) {
    mq_error_if(true, "Expected this DynamicStructure to be an StructureType or a NilType.\n");
    return NullValue;
  }
  const auto found = mStructure->find(name);
  return found == mStructure->end() ? NullValue : found->second;
}

DynamicStructure& DynamicStructure::GetValue(const std::size_t& index)
{
  mq_error_if(!IsArray(), "mqExternalError: Expected this DynamicStructure to be an ArrayType.\n");
  mq_error_if(index >= Size(), "mqExternalError: Expected index to be in bounds of array size.\n");
  // Both reports may return, so the bounds are tested again; a structure fails the IsArray test
  // even though Size counts its members.
  if (!IsArray() || index >= Size()) {
    return ScratchNil();
  }
  return (*mArray)[index];
}

const DynamicStructure& DynamicStructure::GetValue(const std::size_t& index) const
{
  mq_error_if(!IsArray(), "mqExternalError: Expected this DynamicStructure to be an ArrayType.\n");
  mq_error_if(index >= Size(), "mqExternalError: Expected index to be in bounds of array size.\n");
  if (!IsArray() || index >= Size()) {
    return NullValue;
  }
  return (*mArray)[index];
}

DynamicStructure& DynamicStructure::operator[](int index)
{
  // A negative index becomes a huge one and fails the bounds check.
  return GetValue(static_cast<std::size_t>(index));
}

const DynamicStructure& DynamicStructure::operator[](int index) const
{
  // The same conversion as the non-const form: -1 becomes the largest size_t and gives NullValue.
  return GetValue(static_cast<std::size_t>(index));
}

std::size_t DynamicStructure::Size() const
{
  switch (mValueType) {
  case ArrayType: return mArray->size();
  case StructureType: return mStructure->size();
  default: return 0;
  }
}

DynamicStructure::StructureIterator DynamicStructure::BeginStructure()
{
  mq_error_if(!IsStructure(), "mqExternalError: Expected this DynamicStructure to be a StructureType.\n");
  // The shared empty structure is never written through: its range is empty.
  return IsStructure() ? mStructure->begin() : const_cast<Structure&>(EmptyStructure()).begin();
}

DynamicStructure::StructureIterator DynamicStructure::EndStructure()
{
  mq_error_if(!IsStructure(), "mqExternalError: Expected this DynamicStructure to be a StructureType.\n");
  return IsStructure() ? mStructure->end() : const_cast<Structure&>(EmptyStructure()).end();
}

DynamicStructure::ConstStructureIterator DynamicStructure::BeginStructure() const
{
  mq_error_if(!IsStructure(), "mqExternalError: Expected this DynamicStructure to be a StructureType.\n");
  return IsStructure() ? mStructure->cbegin() : EmptyStructure().cbegin();
}

DynamicStructure::ConstStructureIterator DynamicStructure::EndStructure() const
{
  mq_error_if(!IsStructure(), "mqExternalError: Expected this DynamicStructure to be a StructureType.\n");
  return IsStructure() ? mStructure->cend() : EmptyStructure().cend();
}

//--------------------------------------------------------------------------
// [SECTION] Comparison
//--------------------------------------------------------------------------

bool DynamicStructure::CompareScalars(const DynamicStructure& other, Comparison comparison) const
{
  const bool wantEqual = comparison == Comparison::kEqual;
  // Values of different types are never equal, so the integer 1 and the float 1.0 compare unequal.
  if (mValueType != other.mValueType) {
    return !wantEqual;
  }
  switch (mValueType) {
  case NilType: return wantEqual;
  case IntegerType: return (mInteger == other.mInteger) == wantEqual;
  // An absolute tolerance: 0.1f and 0.100005f compare equal, while values of large magnitude must
  // match almost exactly.
  case FloatType: return (std::fabs(mFloat - other.mFloat) <= kFloatTolerance) == wantEqual;
  case BooleanType: return (mBoolean == other.mBoolean) == wantEqual;
  case StringType: return (*mString == *other.mString) == wantEqual;
  default:
    mq_error_if(wantEqual, "Cannot test equality for this type(%d).\n", static_cast<int>(mValueType));
    mq_error_if(!wantEqual, "Cannot test inequality for this type(%d).\n", static_cast<int>(mValueType));
    // Arrays and structures give false for both == and !=, so for them a != b is not the negation
    // of a == b.
    return false;
  }
}

bool DynamicStructure::operator==(const DynamicStructure& other) const
{
  return CompareScalars(other, Comparison::kEqual);
}

bool DynamicStructure::operator!=(const DynamicStructure& other) const
{
  return CompareScalars(other, Comparison::kNotEqual);
}

bool operator==(const DynamicStructure& structure, const std::int64_t& value)
{
  // Converts without a type test: nil equals 0, and the string "1e1" equals 10 through
  // TextToInteger.
  return structure.AsInteger(true) == value;
}

bool operator==(const std::int64_t& value, const DynamicStructure& structure)
{
  return structure == value;
}

bool operator==(const DynamicStructure& structure, const bool& value)
{
  return structure.AsBoolean(true) == value;
}

bool operator==(const bool& value, const DynamicStructure& structure)
{
  return structure == value;
}

bool operator!=(const int& value, const DynamicStructure& structure)
{
  // Widens the int and negates the integer equality, so the string "7" is not unequal to 7.
  return !(structure == static_cast<std::int64_t>(value));
}

bool operator!=(const std::string& value, const DynamicStructure& structure)
{
  // Compares text, so a float equals only the exact text that ToString gives for it.
  return structure.AsString(true) != value;
}

//--------------------------------------------------------------------------
// [SECTION] Text output
//--------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& stream, const DynamicStructure& value)
{
  switch (value.GetValueType()) {
  case DynamicStructure::NilType: return stream << "{ }";
  case DynamicStructure::IntegerType: return stream << value.AsInteger(false);
  case DynamicStructure::FloatType: return stream << value.AsFloat(false);
  // A bool is printed in the stream's own format, 1 or 0 unless boolalpha is set.
  case DynamicStructure::BooleanType: return stream << value.AsBoolean(false);
  case DynamicStructure::StringType: return stream << '"' << value.AsString(false) << '"';
  case DynamicStructure::ArrayType: {
    stream << "[ ";
    for (std::size_t index = 0; index < value.Size(); ++index) {
      // Each element is followed by ", " except the last, which is followed by a space: two
      // elements give "[ 1, 2 ]".
      stream << value[index] << (index + 1 < value.Size() ? ", " : " ");
    }
    return stream << "]";
  }
  case DynamicStructure::StructureType: {
    stream << "{ ";
    // The countdown detects the last member, which a map iterator cannot tell by itself: two
    // members give { "a":1, "b":2 }.
    std::size_t remaining = value.Size();
    for (auto member = value.BeginStructure(); member != value.EndStructure(); ++member) {
      --remaining;
      stream << '"' << member->first << "\":" << member->second << (remaining > 0 ? ", " : " ");
    }
    return stream << "}";
  }
  }
  return stream;
}

}  // namespace Moonquill::Core

namespace mqImplementation {

// Only reports and returns nothing; the caller narrows either way. The two checks are independent,
// so a negative value in an unsigned range can be reported twice.
void CheckIntegerRange(std::int64_t value, bool isUnsigned, std::int64_t minimumValue, std::int64_t maximumValue,
                       const std::string& errorMessage)
{
  mq_error_if(isUnsigned && value < 0, "%s (Expected _value(%lld) to be greater than 0 for unsigned ranges.",
              errorMessage.c_str(), static_cast<long long>(value));
  mq_error_if(value < minimumValue || value > maximumValue, "%s (Expected: %lld <= _value(%lld)_ <= %lld",
              errorMessage.c_str(), static_cast<long long>(minimumValue), static_cast<long long>(value),
              static_cast<long long>(maximumValue));
}

}  // namespace mqImplementation
