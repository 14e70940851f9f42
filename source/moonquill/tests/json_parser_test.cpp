// Self-test of the JSON reader: "null" gives a nil value, and an object with
// blanks around its colons gives a structure whose string member holds just
// the text.

#include "moonquill/core/dynamic_structure.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/string_conversion.h"
#include "moonquill/tests/test_case_interface.h"

#include <string>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::ParseJson;
using Moonquill::Core::UnitTest::TestCaseInterface;

class JsonParserTest : public TestCaseInterface
{
public:
  JsonParserTest() : TestCaseInterface("JsonParserTest") {}

  bool RunTest() override
  {
    NullTest();
    StructureTest();
    return true;
  }

private:
  void NullTest()
  {
    DynamicStructure data;
    data = ParseJson("null");
    CheckEqual(data.IsNil(), true, "JsonParserTest expected to get null data structure back.");
  }

  void StructureTest()
  {
    DynamicStructure data;
    data = ParseJson("{ \"Name\" : \"Ivo\", \"Age\" : 42}");
    CheckEqual(data.IsStructure(), true, "JsonParserTest expected to get a structure.");
    DynamicStructure& name = data.GetMember("Name");
    CheckEqual(name.IsString(), true, "Expected to get name back as a string.");
    CheckEqual(name.AsString(true), Moonquill::Core::ToString("Ivo"), "Expected name string to be Ivo.");
  }
} theJsonParserTest;

}  // namespace
