// The memory of read documents: one arena per document, shared by its
// strings, arrays and structures. Values moved or copied out of a document
// outlive it, containers read from text still grow and change, documents
// travel between threads, and a document read into reused memory reads the
// same. Run under AddressSanitizer these catch a node used after its memory
// went back to the arena or to the system.

#include "moonquill/core/implementation/value_arena.h"
#include "moonquill/core/json_file.h"
#include "moonquill/core/json_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Moonquill::Core::DynamicStructure;
using Moonquill::Core::ParseJson;
using mqImplementation::ValueArena;

std::string Print(const DynamicStructure& value)
{
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

const char kDocument[] =
    R"({"list":[1,"a string longer than any kept inline",[2,3]],)"
    R"("nested":{"inner":{"a":1,"b":"bee"},"z":2.5},"title":"T"})";

TEST(ValueArena, CutsAlignedPiecesThatDoNotOverlapAndGivesLargeOnesABlockOfTheirOwn)
{
  ValueArena* const arena = ValueArena::Create(0);
  struct Piece
  {
    unsigned char* memory;
    std::size_t size;
  };
  std::vector<Piece> pieces;
  const std::size_t sizes[] = {1, 3, 16, 24, 100, 5000, 1 << 20, 7};
  const std::size_t alignments[] = {1, 2, 4, 8, 16, 64};
  for (int round = 0; round < 20; ++round) {
    for (const std::size_t size : sizes) {
      const std::size_t alignment = alignments[(round + size) % std::size(alignments)];
      auto* const memory = static_cast<unsigned char*>(arena->Allocate(size, alignment));
      ASSERT_NE(memory, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignment, 0u) << size << " " << alignment;
      std::memset(memory, static_cast<int>(pieces.size() & 0xFF), size);
      pieces.push_back({memory, size});
    }
  }
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const Piece& piece = pieces[index];
    const auto expected = static_cast<unsigned char>(index & 0xFF);
    EXPECT_EQ(piece.memory[0], expected) << index;
    EXPECT_EQ(piece.memory[piece.size - 1], expected) << index;
  }
  arena->Release();
}

TEST(ReadDocument, ValuesMovedOrCopiedOutOutliveTheDocument)
{
  DynamicStructure document = ParseJson(kDocument);
  DynamicStructure list = std::move(document["list"]);
  const DynamicStructure nested = document["nested"];
  DynamicStructure text = std::move(document["list"]);  // already moved: nil
  DynamicStructure title = std::move(document["title"]);
  document = DynamicStructure();

  EXPECT_EQ(Print(list), R"([ 1, "a string longer than any kept inline", [ 2, 3 ] ])");
  EXPECT_EQ(Print(nested), R"({ "inner":{ "a":1, "b":"bee" }, "z":2.5 })");
  EXPECT_TRUE(text.IsNil());
  EXPECT_EQ(title.AsString(false), "T");

  // A value given a member of its own keeps that member alive through the
  // assignment.
  DynamicStructure inner = ParseJson(kDocument);
  inner = inner["nested"];
  inner = inner["inner"];
  EXPECT_EQ(Print(inner), R"({ "a":1, "b":"bee" })");
}

TEST(ReadDocument, JsonValuesMovedOrCopiedOutOutliveTheDocumentAndItsObjectsGrow)
{
  json::Value document = json::Deserialize(kDocument);
  json::Value list = std::move(document["list"]);
  const json::Value nested = document["nested"];
  json::Value members(document["nested"]["inner"].ToObject());
  json::Value title = std::move(document["title"]);
  json::Value& inner = document["nested"]["inner"];
  json::Value& kept = inner["a"];
  inner["a member name longer than any kept inline"] = json::Value("x");
  inner["0"] = json::Deserialize(R"({"replaced":[true]})");
  kept = json::Value(7);
  const json::Value grown = document["nested"];
  document = json::Value();

  EXPECT_EQ(json::Serialize(list), R"([1,"a string longer than any kept inline",[2,3]])");
  EXPECT_EQ(json::Serialize(nested), R"({"inner":{"a":1,"b":"bee"},"z":2.5})");
  EXPECT_EQ(json::Serialize(members), R"({"a":1,"b":"bee"})");
  EXPECT_EQ(json::Serialize(title), R"("T")");
  EXPECT_EQ(json::Serialize(grown),
            R"({"inner":{"0":{"replaced":[true]},"a":7,"a member name longer than any kept inline":"x",)"
            R"("b":"bee"},"z":2.5})");

  // A value given a member of its own keeps that member alive through the
  // assignment, copied or moved.
  json::Value copied = json::Deserialize(kDocument);
  copied = copied["nested"];
  json::Value moved = json::Deserialize(kDocument);
  moved = std::move(moved["nested"]["inner"]);
  EXPECT_EQ(json::Serialize(copied), R"({"inner":{"a":1,"b":"bee"},"z":2.5})");
  EXPECT_EQ(json::Serialize(moved), R"({"a":1,"b":"bee"})");
}

TEST(ReadDocument, ContainersReadFromTextGrowAndChangeLikeAnyOther)
{
  DynamicStructure document = ParseJson(kDocument);
  DynamicStructure& list = document["list"];
  DynamicStructure& inner = document["nested"]["inner"];
  for (int index = 0; index < 1000; ++index) {
    list.PushValue(DynamicStructure(index));
  }
  // Members added around a member leave it in place.
  DynamicStructure& kept = inner["a"];
  inner.AddMember("a member name longer than any kept inline", DynamicStructure("x"));
  inner.SetMember("0", DynamicStructure(0));
  inner.SetMember("b", ParseJson(R"({"replaced":[true]})"));
  kept.SetInteger(7, false);
  document["title"].SetString(std::string(100, 't'), false);

  ASSERT_EQ(list.Size(), 1003u);
  EXPECT_EQ(list[2].Size(), 2u);
  EXPECT_EQ(list[1002].AsInteger(false), 999);
  EXPECT_EQ(Print(inner), R"({ "0":0, "a":7, "a member name longer than any kept inline":"x", )"
                          R"("b":{ "replaced":[ 1 ] } })");
  EXPECT_EQ(document["title"].AsString(false), std::string(100, 't'));
}

TEST(ReadDocument, TravelsBetweenThreadsAndItsPartsChangeOnTwoAtOnce)
{
  DynamicStructure document;
  std::thread reader([&document] { document = ParseJson(R"({"left":[0],"right":[0],"shared":"s"})"); });
  reader.join();

  // Both arrays grow in the one arena the reader made, at the same time.
  auto grow = [](DynamicStructure* array) {
    for (int index = 1; index <= 2000; ++index) {
      array->PushValue(DynamicStructure(index));
    }
  };
  std::thread left(grow, &document["left"]);
  std::thread right(grow, &document["right"]);
  left.join();
  right.join();
  EXPECT_EQ(document["left"].Size(), 2001u);
  EXPECT_EQ(document["right"][2000].AsInteger(false), 2000);

  // The last part of the document goes on another thread than the rest.
  DynamicStructure shared = std::move(document["shared"]);
  document = DynamicStructure();
  std::thread([value = std::move(shared)]() mutable { value = DynamicStructure(); }).join();
}

TEST(ReadDocument, ReadsTheSameIntoTheMemoryOfAFreedOne)
{
  std::string large = "[";
  for (int index = 0; index < 20000; ++index) {
    large += (index > 0 ? "," : "") + std::string(R"({"name":"entry )") + std::to_string(index) +
             R"(","values":[1.5,2,"three"]})";
  }
  large += "]";
  const std::string expected = Print(Moonquill::Core::ConvertJsonValue(json::Deserialize(large)));
  for (int round = 0; round < 3; ++round) {
    const DynamicStructure document = ParseJson(large);
    ASSERT_EQ(document.Size(), 20000u);
    EXPECT_EQ(Print(document), expected) << round;
  }
}

TEST(ReadDocument, ManyLiveDocumentsReadTheSameWhenSomeOutgrowTheSharedBlocks)
{
  // More documents alive at once than the blocks kept for reuse: the later
  // ones take memory of their own. Freed in another order than read, and
  // read again into the mixed memory, each still reads as itself.
  const int documentCount = 2500;
  auto text = [](int index) {
    return R"({"index":)" + std::to_string(index) + R"(,"name":"document number )" + std::to_string(index) +
           R"(","list":[1,2,3]})";
  };
  std::vector<DynamicStructure> documents(documentCount);
  for (int round = 0; round < 2; ++round) {
    for (int index = 0; index < documentCount; ++index) {
      if (documents[index].IsNil()) {
        documents[index] = ParseJson(text(index));
      }
    }
    for (int index = 0; index < documentCount; ++index) {
      ASSERT_EQ(documents[index]["index"].AsInteger(false), index) << round;
      ASSERT_EQ(documents[index]["name"].AsString(false), "document number " + std::to_string(index)) << round;
      ASSERT_EQ(documents[index]["list"].Size(), 3u) << round;
    }
    for (int index = round; index < documentCount; index += 3) {
      documents[index] = DynamicStructure();
    }
  }
}

}  // namespace
