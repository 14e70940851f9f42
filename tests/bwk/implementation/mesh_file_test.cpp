// Mesh files without a GL context: what the reader makes of each kind of
// file, the binary writer, and bad files, which must give a report naming
// the file, no mesh, no crash and no allocation out of proportion to the
// file.

#include "bwk/implementation/mesh_file_reader.h"
#include "bwk/mesh_test_files.h"

#include "moonquill/core/log.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <new>
#include <sstream>

// Records the largest single allocation while a probe is active, to show
// that a count a bad file announces is never allocated.
namespace {
// Set only around the single read in ReportsEveryBadFileAndMakesNoMesh, so allocations made by the
// test framework outside that window are not counted.
std::atomic<bool> sProbing{false};
// Reset to zero before each probed read; afterwards it holds the largest size asked of operator
// new during that read.
std::atomic<std::size_t> sLargestAllocation{0};
}  // namespace

// Replaces the global operator new for the whole test binary, so every allocation goes through
// malloc and, while probing, through the size check.
void* operator new(std::size_t size)
{
  if (sProbing.load(std::memory_order_relaxed)) {
    std::size_t largest = sLargestAllocation.load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak loads the current value into largest, so the loop ends
    // once size is no longer larger or the exchange succeeds. Two threads asking for 100 and 200
    // bytes leave 200 either way.
    while (size > largest && !sLargestAllocation.compare_exchange_weak(largest, size)) {
    }
  }
  // malloc(0) may return null, which would be taken for failure, so a zero-byte request asks for
  // one byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}

// The compiler does not know that these pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
  // Pairs with the malloc in operator new above; memory from the replaced new must not reach any
  // other deallocator.
  std::free(memory);
}

// The sized form is replaced too, so a sized delete also reaches free rather than a deallocator
// that does not match malloc.
void operator delete(void* memory, std::size_t) noexcept
{
  std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace MeshTestFiles;
using bwkImplementation::CreateMeshFromFile;
using bwkImplementation::MeshImplementation;
using bwkImplementation::MeshSection;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

using MeshPointer = std::unique_ptr<MeshImplementation>;

// Compares field by field and names the index, so a failure points at the first differing vertex
// rather than printing whole vectors.
void ExpectSameVertices(const std::vector<MeshVertex>& actual, const std::vector<MeshVertex>& expected)
{
  // Stops the helper before the loop when the sizes differ, so indexing stays inside both vectors.
  // ASSERT only returns from this helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t index = 0; index < actual.size(); ++index) {
    EXPECT_EQ(actual[index].position, expected[index].position) << "vertex " << index;
    EXPECT_EQ(actual[index].normal, expected[index].normal) << "vertex " << index;
    EXPECT_EQ(actual[index].color, expected[index].color) << "vertex " << index;
    EXPECT_EQ(actual[index].uv, expected[index].uv) << "vertex " << index;
  }
}

// mFolder and mErrors are built before SetUp and destroyed after TearDown, so the log is closed
// while the temporary directory still exists.
class MeshFileTest : public ::testing::Test
{
protected:
  // Tests read log.txt back to find the "FileType:" line the reader writes.
  void SetUp() override { Moonquill::Core::OpenLog("log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  // Takes ownership of the raw pointer CreateMeshFromFile returns; a failed read gives a null
  // MeshPointer, which tests compare with nullptr.
  static MeshPointer Read(const std::string& path) { return MeshPointer(CreateMeshFromFile(path)); }

  // Writes content to path and reads it.
  static MeshPointer ReadWritten(const std::string& path, const std::string& content)
  {
    // Each call overwrites the file, so loops may reuse one name.
    WriteFile(path, content);
    return Read(path);
  }

  TestSupport::TemporaryDirectory mFolder;
  // Collects every report made during the test; tests call Clear before each case in a loop so
  // counts refer to one read.
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(MeshFileTest, ReadsTextWithMagicAsWritten)
{
  const MeshPointer mesh = ReadWritten("quad.msh", QuadText());
  ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
  // The text form must give the same vertices as QuadVertices, the same data the binary test files
  // are built from.
  ExpectSameVertices(mesh->mVertices, QuadVertices());
  EXPECT_EQ(mesh->mIndices, QuadIndices());
  // 15 for text with a magic, against 7 for the older text without one (see
  // TellsTheKindByTheFirstBytesNotTheName).
  EXPECT_EQ(mesh->mFlags, 15);
  EXPECT_TRUE(mesh->mSections.empty());
  EXPECT_FALSE(mesh->mIsUploaded);  // no GL context here
  // The reader logs which kind it took the file for; this checks that text with magic was read as
  // text.
  EXPECT_NE(ReadFile("log.txt").find("FileType: MSH (Readable)\n"), std::string::npos);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// The kind of a file comes from its first four bytes; the name matters only
// for the older text without magic.
TEST_F(MeshFileTest, TellsTheKindByTheFirstBytesNotTheName)
{
  // The .bin name does not stop the binary bytes from being read as binary, as the log line
  // confirms.
  const MeshPointer binary = ReadWritten("quad.bin", QuadBinary());
  ASSERT_NE(binary, nullptr) << mErrors.AllMessages();
  ExpectSameVertices(binary->mVertices, QuadVertices());
  EXPECT_NE(ReadFile("log.txt").find("FileType: MSHB (Binary)\n"), std::string::npos);

  // Text under a binary-looking name is still read as text.
  const MeshPointer text = ReadWritten("quad.mshb", QuadText());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->mFlags, 15);

  const std::string older = "3 1\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 0 0\n0 1 0 0 0 1 0 0\n0 1 2\n";
  // The older text under an unaccepted name is no mesh at all, yet it gives no report either.
  EXPECT_EQ(ReadWritten("older.txt", older), nullptr);
  EXPECT_TRUE(mErrors.Messages().empty()) << "a file that is no mesh is not reported by the reader";
  std::filesystem::create_directory("data");
  // The same bytes under this path are accepted and read as the older text, with flags 7.
  const MeshPointer accepted = ReadWritten("data/older.msh.v1", older);
  ASSERT_NE(accepted, nullptr) << mErrors.AllMessages();
  EXPECT_EQ(accepted->mFlags, 7);
}

// Only "B" makes the fourth byte mean binary; the tokens start after it,
// whatever it is (a zero byte included).
TEST_F(MeshFileTest, ReadsTextWhateverTheFourthMagicByte)
{
  for (const char fourth : {' ', 'a', '\n', '\0', '\xFF'}) {
    // Replaces only the fourth byte of QuadText's magic and keeps the rest of the file.
    const std::string text = "MSH" + std::string(1, fourth) + QuadText().substr(4);
    const MeshPointer mesh = ReadWritten("fourth.msh", text);
    // int(fourth) prints the byte as a number, since '\0' and '\n' would not show in the message.
    ASSERT_NE(mesh, nullptr) << int(fourth) << ": " << mErrors.AllMessages();
    ExpectSameVertices(mesh->mVertices, QuadVertices());
    EXPECT_EQ(mesh->mIndices, QuadIndices()) << int(fourth);
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(MeshFileTest, OlderTextTurnsToTheEngineAxesWithTheDefaultColour)
{
  // The file holds three vertices of position, normal and uv, then one face; it has no colours.
  const MeshPointer mesh = ReadWritten("older.msh",
                                       "3 1\n"
                                       "1 2 3  0 0 1  0.25 0.25\n"
                                       "0 0 0  1 0 0  0 1\n"
                                       "0 1 0  0 2 0  1 0\n"
                                       "0 1 2");  // and no line break after the last digit
  ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
  ASSERT_EQ(mesh->mVertices.size(), 3u);
  // The z of each position is negated: (1, 2, 3) becomes (1, 2, -3).
  EXPECT_EQ(mesh->mVertices[0].position, Vector3(1, 2, -3));
  // Per these expectations, normals have x and y negated and come out unit length: (0, 0, 1) is
  // kept, (1, 0, 0) becomes (-1, 0, 0) and (0, 2, 0) becomes (0, -1, 0).
  EXPECT_EQ(mesh->mVertices[0].normal, Vector3(0, 0, 1));
  // v becomes 1 - v: (0.25, 0.25) gives (0.25, 0.75) and (1, 0) gives (1, 1).
  EXPECT_EQ(mesh->mVertices[0].uv, Vector2(0.25f, 0.75f));
  EXPECT_EQ(mesh->mVertices[1].normal, Vector3(-1, 0, 0));
  EXPECT_EQ(mesh->mVertices[2].normal, Vector3(0, -1, 0));
  EXPECT_EQ(mesh->mVertices[2].uv, Vector2(1, 1));
  // Without colours in the file every byte of the colour is 255.
  EXPECT_EQ(mesh->mVertices[1].color, 0xFFFFFFFFu);
  EXPECT_EQ(mesh->mIndices, (std::vector<VertexIndex>{0, 1, 2}));
}

// Alpha, red, green, blue in the file; red in the low byte in memory.
// Channels outside 0..1 are clamped before they are scaled.
TEST_F(MeshFileTest, TurnsColourChannelsIntoBytes)
{
  // After the magic, the counts read one section, three vertices and one face. Each vertex line
  // has position, normal, four colour channels and uv.
  const MeshPointer mesh = ReadWritten("colours.msh",
                                       "MSH1 1 3 1\n"
                                       "0 0 0  0 0 1  1 0.5 0 1  0 0\n"
                                       "1 0 0  0 0 1  2 -1 0.5 7  0 0\n"
                                       "0 1 0  0 0 1  0.999 0.004 1 0  0 0\n"
                                       "0 1 2\n");
  ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
  // Copies the 32-bit colour into bytes in memory order, so index 0 is the low byte, which is red.
  const auto bytes = [&mesh](int vertex) {
    std::uint8_t rgba[4];
    std::memcpy(rgba, &mesh->mVertices[vertex].color, 4);
    return std::vector<int>(rgba, rgba + 4);
  };
  // Channels 1 0.5 0 1 (alpha, red, green, blue): red 0.5 × 255 = 127.5 is truncated to 127, green
  // gives 0, blue and alpha give 255.
  EXPECT_EQ(bytes(0), (std::vector<int>{127, 0, 255, 255}));
  // Channels 2 -1 0.5 7: alpha 2 and blue 7 clamp to 1 and give 255, red -1 clamps to 0, green 0.5
  // gives 127.
  EXPECT_EQ(bytes(1), (std::vector<int>{0, 127, 255, 255}));
  // Channels 0.999 0.004 1 0: alpha 0.999 × 255 = 254.7 gives 254 and red 0.004 × 255 = 1.02 gives
  // 1, which shows scaling truncates.
  EXPECT_EQ(bytes(2), (std::vector<int>{1, 255, 0, 254}));
}

TEST_F(MeshFileTest, ReadsTheSectionTree)
{
  // Two sections: "body" on top (its parent is the section count) with
  // child 1, "wheel" below it; the second transform moves by (5, 6, 7)
  // with the translation in elements 3, 7 and 11.
  const MeshPointer mesh = ReadWritten(
      "sections.msh",
      SectionedQuadText({"body 0 3 2 1 1 " + IdentityTransform(), "wheel 3 1 0 0 1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1"}));
  ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
  ASSERT_EQ(mesh->mSections.size(), 2u);
  const MeshSection& body = mesh->mSections[0];
  const MeshSection& wheel = mesh->mSections[1];
  EXPECT_EQ(body.mName, "body");
  // The parent 2 in the file equals the section count, which the reader stores as -1.
  EXPECT_EQ(body.mParent, -1);
  EXPECT_EQ(body.mChildren, (std::vector<unsigned int>{1}));
  EXPECT_EQ(body.mStartIndex, 0u);
  EXPECT_EQ(body.mTotalIndices, 3u);
  EXPECT_EQ(wheel.mParent, 0);
  EXPECT_EQ(wheel.mStartIndex, 3u);
  // The file's transform is stored so that its transpose carries the translation from elements 3,
  // 7 and 11 as the position.
  EXPECT_EQ(wheel.mTransform.GetTransposed().GetPosition(), Vector3(5, 6, 7));
  EXPECT_EQ(mesh->GetSection("wheel"), &wheel);
  // GetSection matches on the name and gives null when no section has it.
  EXPECT_EQ(mesh->GetSection("tyre"), nullptr);
}

// Numbers are taken as stream extraction takes them; what is not finite
// is refused. Each case is the first position number of the quad.
TEST_F(MeshFileTest, ReadsNumbersAsStreamExtractionDoesButOnlyFiniteOnes)
{
  // Each token replaces the x of vertex 0; accepted tells whether a mesh must result, and value is
  // the float it must become.
  const struct
  {
    const char* token;
    bool accepted;
    float value;
  } cases[] = {
      {"+1", true, 1.0f},   {"-.5", true, -0.5f}, {"5.", true, 5.0f},     {"1.5e+2", true, 150.0f},
      {"1e-50", true, 0.0f}, {"inf", false, 0},    {"-nan", false, 0},     {"0x1p3", false, 0},
      {"1e39", false, 0},   {"+-1", false, 0},    {"1e", false, 0},       {".", false, 0},
  };
  for (const auto& test : cases) {
    std::string text = QuadText();
    // Replaces only the first character of the match, the x of vertex 0's position, keeping the
    // normal after it.
    text.replace(text.find("0 0 0  0 0 2"), 1, test.token);
    mErrors.Clear();
    const MeshPointer mesh = ReadWritten("number.msh", text);
    EXPECT_EQ(mesh != nullptr, test.accepted) << test.token << ": " << mErrors.AllMessages();
    if (mesh != nullptr) {
      EXPECT_EQ(mesh->mVertices[0].position.x, test.value) << test.token;
    }
    else {
      EXPECT_TRUE(mErrors.Contains("bwkDataError: Mesh file \"number.msh\": line 4, vertex 0: expected"))
          << test.token << ": " << mErrors.AllMessages();
    }
  }
}

TEST_F(MeshFileTest, WritesBinaryThatReadsBackTheSame)
{
  const MeshPointer text = ReadWritten("quad.msh", QuadText());
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->SaveBinaryMesh("quad.mshb"));
  // Written bytes must equal QuadBinary exactly, which fixes every padding and reserved byte.
  EXPECT_EQ(ReadFile("quad.mshb"), QuadBinary()) << "header padding and reserved bytes are zero";

  const MeshPointer binary = Read("quad.mshb");
  ASSERT_NE(binary, nullptr) << mErrors.AllMessages();
  ExpectSameVertices(binary->mVertices, text->mVertices);
  EXPECT_EQ(binary->mIndices, text->mIndices);
  EXPECT_EQ(binary->mFlags, text->mFlags);

  // The stream forms, and a second write, give the same bytes.
  std::ostringstream written;
  // Writing to a stream must give the same bytes as writing to a file.
  ASSERT_TRUE(binary->SaveBinaryMesh(written));
  EXPECT_EQ(written.str(), QuadBinary());
  // An empty mesh from CreateMesh, loaded straight from a stream rather than through
  // CreateMeshFromFile.
  MeshPointer loaded(bwkImplementation::CreateMesh());
  std::istringstream input(written.str());
  ASSERT_TRUE(loaded->LoadBinaryMesh(input));
  EXPECT_EQ(loaded->mIndices, text->mIndices);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

// A binary file has no sections: loading one into a mesh that had some
// leaves none, so no section reaches past the new vertices.
TEST_F(MeshFileTest, LoadingABinaryFileReplacesTheSections)
{
  // One section covering indices 0 to 4, at the top (parent 1 equals the count) with no children.
  const MeshPointer mesh = ReadWritten("sectioned.msh", SectionedQuadText({"all 0 4 1 0 " + IdentityTransform()}));
  ASSERT_NE(mesh, nullptr) << mErrors.AllMessages();
  ASSERT_EQ(mesh->mSections.size(), 1u);
  BinaryMeshHeader header(3, 3);
  header.mFlags = 15;
  std::vector<MeshVertex> triangle = QuadVertices();
  // Drops the fourth vertex, so the old section would reach past the three left.
  triangle.pop_back();
  WriteFile("triangle.mshb", BinaryBytes(header, {0, 1, 2}, triangle));

  ASSERT_TRUE(mesh->LoadBinaryMesh("triangle.mshb")) << mErrors.AllMessages();
  EXPECT_EQ(mesh->GetVertexCount(), 3u);
  EXPECT_TRUE(mesh->mSections.empty());
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(MeshFileTest, WritesAOneSectionMeshWithoutItAndRefusesMore)
{
  const MeshPointer one = ReadWritten("one.msh", SectionedQuadText({"all 0 4 1 0 " + IdentityTransform()}));
  ASSERT_NE(one, nullptr) << mErrors.AllMessages();
  ASSERT_TRUE(one->SaveBinaryMesh("one.mshb"));
  EXPECT_EQ(ReadFile("one.mshb"), QuadBinary());

  const MeshPointer two = ReadWritten(
      "two.msh", SectionedQuadText({"a 0 3 2 0 " + IdentityTransform(), "b 3 1 2 0 " + IdentityTransform()}));
  ASSERT_NE(two, nullptr) << mErrors.AllMessages();
  WriteFile("kept.mshb", "old");
  // The refusal comes before the file is opened, so "old" is still there afterwards, as checked
  // below.
  EXPECT_FALSE(two->SaveBinaryMesh("kept.mshb"));
  // The only report is this exact message, without the bwkError prefix the open and write failures
  // carry.
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"Multi-section meshes are not supported in bmsh format at this time."});
  EXPECT_EQ(ReadFile("kept.mshb"), "old");
}

TEST_F(MeshFileTest, ReportsAWriteThatCannotHappen)
{
  const MeshPointer mesh = ReadWritten("quad.msh", QuadText());
  ASSERT_NE(mesh, nullptr);
  // The folder does not exist, so opening the file for writing fails and is reported under the
  // path.
  EXPECT_FALSE(mesh->SaveBinaryMesh("no_such_folder/quad.mshb"));
  EXPECT_TRUE(mErrors.Contains("bwkError: Could not open \"no_such_folder/quad.mshb\" to write a binary mesh."))
      << mErrors.AllMessages();

  mErrors.Clear();
  std::ostringstream closed;
  // With badbit set every write to the stream fails; the report then names the stream as "an
  // output stream".
  closed.setstate(std::ios::badbit);
  EXPECT_FALSE(mesh->SaveBinaryMesh(closed));
  EXPECT_TRUE(mErrors.Contains("bwkError: Could not write the binary mesh to \"an output stream\"."))
      << mErrors.AllMessages();
}

// Each bad file, its content and the fault its report must name after the
// file.
struct BadFileCase
{
  std::string name;
  std::string content;
  std::string fault;
};

// Cases are built from QuadText and the binary helpers, so each bad file differs from a valid quad
// in one place.
std::vector<BadFileCase> BadFileCases()
{
  const std::string quad = QuadText();
  const auto replaced = [&quad](const std::string& from, const std::string& to) {
    std::string text = quad;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The header counts are passed apart from the arrays, so a header can announce more data than
  // follows it.
  const auto binary = [](std::uint32_t indexCount, std::uint32_t vertexCount, const std::vector<VertexIndex>& indices,
                         const std::vector<MeshVertex>& vertices) {
    BinaryMeshHeader header(indexCount, vertexCount);
    return BinaryBytes(header, indices, vertices);
  };
  const std::string section = " " + IdentityTransform();
  const auto repeated = [](const std::string& piece, int count) {
    std::string text;
    for (int index = 0; index < count; ++index) {
      text += piece;
    }
    return text;
  };
  // NaN and infinity cannot be spelled as text tokens the reader accepts, so the binary vertices
  // carry them directly.
  std::vector<MeshVertex> notANumber = QuadVertices();
  notANumber[2].normal.y = std::numeric_limits<float>::quiet_NaN();
  std::vector<MeshVertex> infinite = QuadVertices();
  infinite[3].uv.x = -std::numeric_limits<float>::infinity();
  BinaryMeshHeader version2(6, 4);
  version2.mVersion = 2;

  return {
      {"four billion vertices", replaced("4 2", "4000000000 2"),
       "line 3, the counts: the file announces 4000000000 vertices and 2 faces"},
      {"four billion faces", replaced("4 2", "4 4000000000"),
       "line 3, the counts: the file announces 4 vertices and 4000000000 faces"},
      {"four billion sections", "MSH 2 4000000000\n",
       "line 1, the section count: the file announces 4000000000 sections"},
      {"four billion children", SectionedQuadText({"a 0 4 1 4000000000 0" + section}),
       "line 2, section 0: the file announces 4000000000 children"},
      {"a count beyond 32 bits", replaced("4 2", "4 4294967296"),
       "line 3, the face count: expected an unsigned integer below 4294967296, found \"4294967296\""},
      {"two vertices", "MSH\n1 2 0\n0 0 0 0 0 1 1 1 1 1 0 0\n0 0 0 0 0 1 1 1 1 1 0 0\n",
       "line 2, the vertex count: a mesh needs at least 3 vertices, the file has 2"},
      {"an index out of range", replaced("0 2 3", "0 2 4"),
       "line 9, index 5: 4 is not below the vertex count 4"},
      {"a negative index", replaced("0 2 3", "0 -2 3"), "line 9, index 4: expected an unsigned integer, found \"-2\""},
      {"nan", replaced("1 1 0  0 0 1", "1 nan 0  0 0 1"), "line 6, vertex 2: expected a number, found \"nan\""},
      {"inf", replaced("0 0 1  0 1 1 1", "0 0 inf  0 1 1 1"), "line 7, vertex 3: expected a number, found \"inf\""},
      {"a section past the vertices", SectionedQuadText({"a 2 3 1 0" + section}),
       "section 0 (\"a\") covers vertices 2 to 5 (exclusive), but the mesh has 4 vertices"},
      {"a parent out of range", SectionedQuadText({"a 0 4 2 0" + section}),
       "line 2, section 0: parent 2, but there are 1 sections"},
      {"a child out of range", SectionedQuadText({"a 0 4 1 1 1" + section}),
       "section 0 (\"a\") names child 1, but there are 1 sections"},
      {"a child of two sections",
       SectionedQuadText({"a 0 4 3 1 2" + section, "b 0 4 3 1 2" + section, "c 0 4 0 0" + section}),
       "section 2 is a child of both section 0 and section 1"},
      {"a section cycle", SectionedQuadText({"a 0 4 2 1 1" + section, "b 0 4 0 1 0" + section}),
       "the child links of section 0 (\"a\") lead back to it"},
      {"a section its own child", SectionedQuadText({"top 0 4 2 0" + section, "self 0 4 2 1 1" + section}),
       "the child links of section 1 (\"self\") lead back to it"},
      {"an empty file", "", "the file is empty"},
      {"binary four billion", binary(3999999999u, 4000000000u, {}, {}),
       "the header announces 3999999999 indices and 4000000000 vertices (159999999996 bytes), but only 0 bytes "
       "follow it"},
      {"binary index count not whole triangles", binary(4, 4, {0, 1, 2, 3}, QuadVertices()),
       "index count 4 is not a multiple of 3"},
      {"binary index out of range", binary(6, 4, {0, 1, 2, 0, 2, 7}, QuadVertices()),
       "index 5 is 7, not below the vertex count 4"},
      {"binary version 2", BinaryBytes(version2, QuadIndices(), QuadVertices()), "version 2, expected 1"},
      {"binary nan", binary(6, 4, QuadIndices(), notANumber),
       "vertex 2 holds a number that is infinite or not a number"},
      {"binary infinity", binary(6, 4, QuadIndices(), infinite),
       "vertex 3 holds a number that is infinite or not a number"},
      {"binary header cut", QuadBinary().substr(0, 27), "the header ends after 27 of 28 bytes"},
      {"binary garbage after the magic", "MSHx" + std::string("\x01\x02\xFF") + std::string(30, '\x9C') + "\n",
       "line 1, the version: expected an unsigned integer, found \"\\x01\\x02\\xFF" + repeated("\\x9C", 21) +
           "...\""},
      {"a section name of control bytes", SectionedQuadText({"a\x01\x7F 2 3 1 0" + section}),
       "section 0 (\"a\\x01\\x7F\") covers vertices 2 to 5"},
  };
}

TEST_F(MeshFileTest, ReportsEveryBadFileAndMakesNoMesh)
{
  // Each case writes bad.msh afresh and clears the reports, so the checks below see this case
  // alone.
  for (const BadFileCase& test : BadFileCases()) {
    mErrors.Clear();
    WriteFile("bad.msh", test.content);
    // Reset before the probe starts, so the bound below holds for this case's read alone.
    sLargestAllocation = 0;
    sProbing = true;
    const MeshPointer mesh = Read("bad.msh");
    sProbing = false;
    EXPECT_EQ(mesh, nullptr) << test.name;
    // Exactly one report per bad file, none lost and none repeated.
    ASSERT_EQ(mErrors.Messages().size(), 1u) << test.name << ": " << mErrors.AllMessages();
    // rfind with position 0 checks only that the message starts with the prefix; anything may
    // follow the fault.
    EXPECT_EQ(mErrors.Messages()[0].rfind("bwkDataError: Mesh file \"bad.msh\": " + test.fault, 0), 0u)
        << test.name << ": " << mErrors.Messages()[0];
    // The file read whole, a stream buffer and the messages: nothing near
    // what the counts announce.
    EXPECT_LT(sLargestAllocation.load(), test.content.size() + 65536) << test.name;
  }
}

TEST_F(MeshFileTest, ReportsBinarySizesUnlikeTheEngines)
{
  BinaryMeshHeader header(6, 4);
  // 32 against the 36 bytes the reader expects per vertex.
  header.mVertexSize = 32;
  EXPECT_EQ(ReadWritten("narrow.msh", BinaryBytes(header, QuadIndices(), QuadVertices())), nullptr);
  // A size mismatch gives a report in its own wording, which also names the sizes found and
  // expected.
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{
                                    "bwkDataError: Size mismatch loading processed mesh. Mesh file \"narrow.msh\": "
                                    "index size 4 and vertex size 32, expected 4 and 36."});
  // IsValid also refuses the changed vertex size, while the unchanged header passes.
  EXPECT_FALSE(header.IsValid());
  EXPECT_TRUE(BinaryMeshHeader(6, 4).IsValid());
}

// Every cut gives a report and no mesh: text after each whole token, binary
// after each byte.
TEST_F(MeshFileTest, ReportsEveryCutOfAFile)
{
  const std::string text = SectionedQuadText({"a 0 4 1 0 " + IdentityTransform()});
  // Text cuts come from TokenPrefixes, binary cuts from every prefix length below the full size,
  // the empty file included.
  std::vector<std::string> cuts = TokenPrefixes(text);
  const std::string binary = QuadBinary();
  for (std::size_t size = 0; size < binary.size(); ++size) {
    cuts.push_back(binary.substr(0, size));
  }
  for (const std::string& cut : cuts) {
    mErrors.Clear();
    const MeshPointer mesh = ReadWritten("cut.msh", cut);
    EXPECT_EQ(mesh, nullptr) << cut.size() << " bytes";
    ASSERT_EQ(mErrors.Messages().size(), 1u) << cut.size() << " bytes: " << mErrors.AllMessages();
    // Every cut gives exactly one report naming cut.msh, whatever the fault.
    EXPECT_EQ(mErrors.Messages()[0].rfind("bwkDataError: Mesh file \"cut.msh\": ", 0), 0u) << mErrors.AllMessages();
  }
}

TEST_F(MeshFileTest, GivesNoMeshForWhatCannotBeOpenedWithoutAReport)
{
  // A directory with a mesh name, so opening it as a file fails.
  std::filesystem::create_directory("folder.msh");
  EXPECT_EQ(Read("folder.msh"), nullptr);
  EXPECT_EQ(Read("missing.msh"), nullptr);
  MeshPointer mesh(bwkImplementation::CreateMesh());
  EXPECT_FALSE(mesh->LoadBinaryMesh("folder.msh"));
  EXPECT_FALSE(mesh->LoadBinaryMesh("missing.msh"));
  // Neither CreateMeshFromFile nor LoadBinaryMesh reports a file it could not open, in contrast to
  // the bad files above.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

}  // namespace
