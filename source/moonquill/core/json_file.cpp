/*
 * Reads JSON text from files or strings into DynamicStructure values, writes such values back as
 * compact JSON, and resolves file paths relative to another file. Reading goes through
 * ReadJsonFile, which checks for empty text and zero bytes, drops carriage returns before line
 * feeds, then calls ParseJsonText. ParseJsonText runs the shared JsonParser with
 * DynamicStructureBuilder as its value factory, so every string, array and structure of one
 * document comes from one arena. ConvertJsonValue uses the same builder to turn a parsed
 * json::Value tree into a DynamicStructure. SaveJsonFile builds the whole text with
 * AppendDynamicStructure before it opens the file.
 */
#include "moonquill/core/json_file.h"

#include "moonquill/core/error.h"
#include "moonquill/core/implementation/file_system.h"
#include "moonquill/core/implementation/json_parser.h"
#include "moonquill/core/implementation/json_text.h"
#include "moonquill/core/implementation/numeric_narrowing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using Moonquill::Core::DynamicStructure;

namespace mqImplementation {

// Builds DynamicStructure values for the reader and for ConvertJsonValue,
// moving each finished value into place instead of copying it. The strings,
// arrays and structures of one document share one arena.
class DynamicStructureBuilder
{
public:
  using ValueType = DynamicStructure;

  // expectedSize sizes the arena's first block. ConvertJsonValue passes 0, which
  // ValueArena::Create clamps up to its smallest block size.
  explicit DynamicStructureBuilder(std::size_t expectedSize) : mArena(expectedSize) {}

  static DynamicStructure Null() { return DynamicStructure(); }
  static DynamicStructure Boolean(bool value) { return DynamicStructure(value); }
  static DynamicStructure Integer(std::int64_t value) { return DynamicStructure(value); }
  // Every JSON real is narrowed to a float here, so precision beyond a float's is lost while
  // reading.
  static DynamicStructure Real(double value) { return DynamicStructure(NarrowToFloat(value)); }

  DynamicStructure String(std::string_view value)
  {
    DynamicStructure result;
    // NewNode makes the node in the document's arena and adds one reference to that arena, so the
    // string's memory outlives the builder for as long as this value holds it.
    result.mString = NewNode<DynamicStructure::String>(mArena.Get(), value.data(), value.size());
    result.mValueType = DynamicStructure::StringType;
    return result;
  }

  DynamicStructure Object()
  {
    DynamicStructure result;
    result.mStructure = NewNode<DynamicStructure::Structure>(mArena.Get());
    result.mValueType = DynamicStructure::StructureType;
    return result;
  }

  // elements is scratch space holding finished values. They are moved into an arena array built
  // once at its final size, and elements is left holding moved-from values.
  DynamicStructure Array(std::vector<DynamicStructure>& elements)
  {
    DynamicStructure result;
    result.mArray = NewNode<DynamicStructure::Array>(mArena.Get(), std::make_move_iterator(elements.begin()),
                                                     std::make_move_iterator(elements.end()));
    result.mValueType = DynamicStructure::ArrayType;
    return result;
  }

  static bool IsNull(const DynamicStructure& value) { return value.IsNil(); }

  static void SetMember(DynamicStructure& object, std::string_view name, DynamicStructure&& value)
  {
    // object must have come from Object(), because mStructure is used here without any type check.
    PlaceMember(*object.mStructure, name, std::move(value));
  }


private:
  // When the builder is destroyed, this member's destructor shares the arena and drops the
  // builder's reference. After that, only the nodes made here keep the arena alive.
  DocumentArena mArena;
};

}  // namespace mqImplementation

namespace Moonquill::Core {

namespace {

using mqImplementation::DynamicStructureBuilder;

bool ParseJsonText(const std::string& text, DynamicStructure* result, std::string* failure)
{
  // The third argument is the text's length, used as the document's expected size.
  mqImplementation::JsonParser<DynamicStructureBuilder> parser(text.data(), text.data() + text.size(), text.size());
  // On failure only failure is written here; whatever the parser put in result is left as it is.
  if (!parser.Parse(result)) {
    *failure = parser.Failure();
    return false;
  }
  return true;
}

// What reading in text mode does on the platforms that translate line ends:
// a carriage return before a line feed disappears, also inside strings.
void DropCarriageReturnsBeforeLineFeeds(std::string& text)
{
  // Text with no carriage return at all skips the copying pass.
  if (text.find('\r') == std::string::npos) {
    return;
  }
  // Compacts in place: kept trails index, so each byte moves at most once. Example: "a", CR, LF,
  // "b", CR becomes "a", LF, "b", CR, because the last CR has no line feed after it.
  std::size_t kept = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (!(text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n')) {
      text[kept++] = text[index];
    }
  }
  text.resize(kept);
}

// The file's value; false with why it gave none (which names the working
// folder for a relative path that names no file).
bool ReadJsonFile(const std::string& filepath, DynamicStructure* data, std::string* failure)
{
  std::string text;
  // On any result other than kRead, failure is left as ReadRegularFile set it.
  if (mqImplementation::ReadRegularFile(filepath, &text, failure) != mqImplementation::FileReadResult::kRead) {
    return false;
  }
  if (text.empty()) {
    *failure = "the file is empty";
    return false;
  }
  // A zero byte is refused before parsing, and the message gives the offset of the first one.
  if (text.find('\0') != std::string::npos) {
    *failure = "the file holds a zero byte at offset " + std::to_string(text.find('\0'));
    return false;
  }
  // Runs after the zero-byte check, so that offset refers to the file's bytes. The parser sees the
  // stripped text, so any line and column it reports refer to that text.
  DropCarriageReturnsBeforeLineFeeds(text);
  return ParseJsonText(text, data, failure);
}

// Writes compact JSON with no whitespace. Array elements go in index order and structure members
// in the order their iterator yields them, with each name escaped by AppendJsonString. The
// function recurses once for each level of nesting.
void AppendDynamicStructure(std::string& output, const DynamicStructure& value)
{
  switch (value.GetValueType()) {
  case DynamicStructure::NilType: output += "null"; break;
  case DynamicStructure::IntegerType: mqImplementation::AppendJsonInteger(output, value.AsInteger(false)); break;
  case DynamicStructure::FloatType: mqImplementation::AppendJsonFloat(output, value.AsFloat(false)); break;
  case DynamicStructure::BooleanType: output += value.AsBoolean(false) ? "true" : "false"; break;
  case DynamicStructure::StringType: mqImplementation::AppendJsonString(output, value.AsString(false)); break;
  case DynamicStructure::ArrayType:
    output += '[';
    for (std::size_t index = 0; index < value.Size(); ++index) {
      if (index > 0) {
        output += ',';
      }
      AppendDynamicStructure(output, value[index]);
    }
    output += ']';
    break;
  case DynamicStructure::StructureType:
    output += '{';
    for (auto member = value.BeginStructure(); member != value.EndStructure(); ++member) {
      if (member != value.BeginStructure()) {
        output += ',';
      }
      mqImplementation::AppendJsonString(output, member->first);
      output += ':';
      AppendDynamicStructure(output, member->second);
    }
    output += '}';
    break;
  }
}

// Recursively copies a json::Value tree into the builder's arena. FloatVal keeps its float
// unchanged, while DoubleVal goes through Real and is narrowed. NullVal breaks out of the switch
// and yields a nil result.
DynamicStructure ConvertValue(DynamicStructureBuilder& builder, const json::Value& value)
{
  switch (value.GetType()) {
  case json::StringVal: return builder.String(value.ToStringRef());
  case json::IntVal: return DynamicStructureBuilder::Integer(value.ToInt());
  case json::FloatVal: return DynamicStructure(value.ToFloat());
  case json::DoubleVal: return DynamicStructureBuilder::Real(value.ToDouble());
  case json::BoolVal: return DynamicStructureBuilder::Boolean(value.ToBool());
  case json::ObjectVal: {
    DynamicStructure result = builder.Object();
    for (const auto& member : value.ToObjectRef()) {
      DynamicStructureBuilder::SetMember(result, member.first, ConvertValue(builder, member.second));
    }
    return result;
  }
  case json::ArrayVal: {
    // Each element is converted into a scratch vector first and then moved into a single arena
    // array, the same form the reader hands to Array.
    std::vector<DynamicStructure> elements;
    elements.reserve(value.size());
    for (const json::Value& element : value.ToArrayRef()) {
      elements.push_back(ConvertValue(builder, element));
    }
    return builder.Array(elements);
  }
  case json::NullVal: break;
  }
  return DynamicStructure();
}

}  // namespace

// On failure the error goes to Error::TriggerError and NullValue is still returned, so the caller
// gets nil whenever the handler returns.
DynamicStructure LoadJsonFile(const std::string& filepath)
{
  DynamicStructure data;
  std::string failure;
  if (ReadJsonFile(filepath, &data, &failure)) {
    return data;
  }
  Error::TriggerError(__FILE__, __LINE__, "Was unable to load json file: %s (%s)\n", filepath.c_str(),
                      failure.c_str());
  return NullValue;
}

DynamicStructure ParseJson(const std::string& jsonText)
{
  DynamicStructure result;
  std::string failure;
  // The failure text is dropped, because ParseJson reports nothing.
  if (!ParseJsonText(jsonText, &result, &failure)) {
    return NullValue;
  }
  return result;
}

bool ParseJsonFile(const std::string& filepath, DynamicStructure* data, std::string* failure)
{
  // data is reset to NullValue on every failure, whatever ReadJsonFile left in it. On success
  // failure is cleared, so a reused string carries no earlier message.
  if (!ReadJsonFile(filepath, data, failure)) {
    *data = NullValue;
    return false;
  }
  failure->clear();
  return true;
}

bool SaveJsonFile(const std::string& filepath, const DynamicStructure& data)
{
  // Any type other than a structure or an array is reported, and no file is opened.
  if (!data.IsStructure() && !data.IsArray()) {
    Error::TriggerError(__FILE__, __LINE__,
                        "mqExternalError: Expected a structure or an array to save as json file \"%s\", not a "
                        "type(%d).",
                        filepath.c_str(), static_cast<int>(data.GetValueType()));
    return false;
  }
  std::string text;
  // The whole text is built before fopen, so the file is opened, and truncated by "wb", only once
  // its full content is ready.
  AppendDynamicStructure(text, data);
  text += '\n';

  std::FILE* file = std::fopen(filepath.c_str(), "wb");
  if (file == nullptr) {
    Error::TriggerError(__FILE__, __LINE__, "mqDataError: Was unable to open file \"%s\" for writing.",
                        filepath.c_str());
    return false;
  }
  // Both the write and the close are checked, because buffered data can fail to reach the file
  // only at fclose.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    Error::TriggerError(__FILE__, __LINE__, "mqDataError: Was unable to write file \"%s\".", filepath.c_str());
    return false;
  }
  return true;
}

DynamicStructure ConvertJsonValue(const json::Value& value)
{
  // The builder's arena exists only for this call; the returned value keeps it alive through the
  // references its nodes hold.
  DynamicStructureBuilder builder(0);
  return ConvertValue(builder, value);
}

bool FileExists(const std::string& filepath)
{
  return mqImplementation::IsReadableRegularFile(filepath);
}

std::string GetDirectoryOfFile(const std::string& filepath)
{
  // Either separator counts. Example: "data/maps/a.json" gives "data/maps/", and "a.json" gives
  // "".
  const std::size_t separator = filepath.find_last_of("/\\");
  return separator == std::string::npos ? std::string() : filepath.substr(0, separator + 1);
}

std::string ResolveRelativePath(const std::string& relativeToFile, const std::string& filepath)
{
  // filepath as given (absolute, or relative to the working folder) wins, and only then is it
  // tried beside relativeToFile. Example: relativeToFile "data/level.json" with filepath
  // "tiles.png" tries "tiles.png", then "data/tiles.png".
  if (FileExists(filepath)) {
    return filepath;
  }
  const std::string joined = GetDirectoryOfFile(relativeToFile) + filepath;
  return FileExists(joined) ? joined : std::string();
}

}  // namespace Moonquill::Core
