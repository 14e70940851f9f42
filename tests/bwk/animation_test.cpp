// Keyframe animation: the "ANMa" file reader and its faults, the data's
// accessors, the section mesh wrapper, and the player writing key frames
// into a two-section mesh file written by the test.

#include "bwk/animation_data.h"
#include "bwk/animation_player.h"
#include "bwk/mesh.h"
#include "bwk/terrain_field.h"

#include "mesh_test_files.h"
#include "moonquill/core/json_file.h"
#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Brasswick::AnimationData;
using Brasswick::AnimationPlayer;
using Brasswick::Mesh;
using Moonquill::Math::Matrix4;

// Lets a unique_ptr free the data through the library's own destroy function.
struct DataDeleter
{
  void operator()(AnimationData* data) const { Brasswick::DestroyAnimationData(data); }
};
using DataPointer = std::unique_ptr<AnimationData, DataDeleter>;

// A matrix record told apart from every other by its mark: element 0 is
// the mark, the translation (12, 13, 14) is 10, 20, 30 times it.
std::string Record(int mark)
{
  const std::string m = std::to_string(mark);
  // Builds sixteen whitespace-separated tokens in row order. For example, mark 2 gives "2 0 0 0  0
  // 1 0 0  0 0 1 0  20 40 60 1".
  return m + " 0 0 0  0 1 0 0  0 0 1 0  " + std::to_string(10 * mark) + " " + std::to_string(20 * mark) + " " +
         std::to_string(30 * mark) + " 1\n";
}

Matrix4 RecordMatrix(int mark)
{
  const float m = static_cast<float>(mark);
  // Holds the same sixteen values in the same order, so RecordMatrix(n) equals what the reader
  // makes of Record(n).
  return Matrix4(m, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10 * m, 20 * m, 30 * m, 1);
}

// Two sections, body and wheel, two frames at times 0 and 1, records 1 to 4.
std::string TwoSectionAnimation()
{
  // Version 1, then section count 2 with the names, then frame count 2 with times 0 and 1. The
  // records follow frame by frame: frame 0 holds body 1 and wheel 2, and frame 1 holds body 3 and
  // wheel 4.
  return "ANMa\n1\n2 body wheel\n2 0 1\n" + Record(1) + Record(2) + Record(3) + Record(4);
}

class Animation : public ::testing::Test
{
protected:
  DataPointer Load(const std::string& text)
  {
    TestSupport::WriteFile("anim.anm", text);
    // Writes under a fixed name, so each call replaces the previous file.
    return DataPointer(Brasswick::LoadAnimationFromFile("anim.anm"));
  }

  // A quad mesh of two top-level sections, body (vertices 0-2) and wheel
  // (vertex 3), both with the identity transform.
  void WriteTwoSectionMesh()
  {
    TestSupport::WriteFile("two.msh", MeshTestFiles::SectionedQuadText({"body 0 3 2 0 " +
        MeshTestFiles::IdentityTransform(), "wheel 3 1 2 0 " + MeshTestFiles::IdentityTransform()}));
  }

  TestSupport::TemporaryDirectory mDirectory;
  // Collects the library's reports so each test can compare them exactly; Clear empties it between
  // steps.
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(Animation, ReadsSectionsFramesAndMatricesFrameByFrame)
{
  const DataPointer data = Load(TwoSectionAnimation());
  ASSERT_NE(data, nullptr) << mErrors.AllMessages();
  EXPECT_EQ(data->GetSectionCount(), 2u);
  EXPECT_EQ(data->GetSectionName(0), "body");
  EXPECT_EQ(data->GetSectionName(1), "wheel");
  EXPECT_EQ(data->GetFrameCount(), 2u);
  EXPECT_EQ(data->GetFrameTime(1), 1.0f);
  // The arguments are frame, then section. So (0, 1) is frame 0's wheel, record 2, and (1, 0) is
  // frame 1's body, record 3.
  EXPECT_EQ(data->GetSectionMatrix(0, 1), RecordMatrix(2));
  EXPECT_EQ(data->GetSectionMatrix(1, 0), RecordMatrix(3));
  EXPECT_EQ(data->GetSectionMatrix(1, 1), RecordMatrix(4));
  // A well-formed file loads with no report at all.
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(Animation, FilesThatAreNoAnimationGiveNullQuietly)
{
  EXPECT_EQ(Brasswick::LoadAnimationFromFile("missing.anm"), nullptr);
  EXPECT_EQ(Brasswick::LoadAnimationFromFile("."), nullptr);
  // An empty file, a blank file, a wrong magic word and version 0 all count as not an animation,
  // which is refused without a report.
  for (const std::string text : {"", "   \n", "ANMb 1 0 0", "MSHa 1 0 0", "ANMa 0 0 0", "ANMa\n0\n2 body wheel"}) {
    EXPECT_EQ(Load(text), nullptr) << text;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(Animation, BrokenFilesAreReportedWithTheFileAndThePlaceAndGiveNull)
{
  struct Case
  {
    std::string text;
    std::string fault;
  };
  const std::string header = "ANMa 1 2 body wheel 2 0 1\n";
  const Case cases[] = {
      {"ANMa", "line 1, version: expected an unsigned integer, but the file ends"},
      {"ANMa one", "line 1, version: expected an unsigned integer, found \"one\""},
      {"ANMa 1", "section count: expected an unsigned integer, but the file ends"},
      {"ANMa 1 -2 body wheel", "section count: expected an unsigned integer, found \"-2\""},
      {"ANMa 1 2 body", "section name: expected a name, but the file ends"},
      {"ANMa 1 2 body wheel", "frame count: expected an unsigned integer, but the file ends"},
      {"ANMa 1 2 body wheel two", "frame count: expected an unsigned integer, found \"two\""},
      {"ANMa 1 0 2 0", "frame time: expected a number, but the file ends"},
      {"ANMa 1 1 body 1 later " + Record(1), "frame time: expected a number, found \"later\""},
      {header + Record(1) + Record(2) + Record(3), "matrix element: expected a number, but the file ends"},
      {header + Record(1) + "x" + Record(2), "line 3, matrix element: expected a number, found \"x2\""},
      {header + Record(1) + Record(2) + Record(3) + "1 0 0 0 nan", "matrix element: expected a number"},
      {"ANMa 1 4000000000 body wheel", "section count: 4000000000 is more than the rest of the file can hold"},
      {"ANMa 1 2 body wheel 4000000000 0 1", "frame count: 4000000000 is more than the rest of the file can hold"},
      // Two frames of two sections need 66 more tokens; these few bytes
      // cannot hold them, whatever they are.
      {"ANMa 1 2 body wheel 2 0 1 1 2 3", "frame count: 2 is more than the rest of the file can hold"},
  };
  for (const Case& item : cases) {
    mErrors.Clear();
    EXPECT_EQ(Load(item.text), nullptr) << item.text;
    // Each broken file gives exactly one report: only the first fault is reported.
    ASSERT_EQ(mErrors.Messages().size(), 1u) << item.text << "\n" << mErrors.AllMessages();
    const std::string message = mErrors.Messages()[0];
    // rfind from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(message.rfind("bwkDataError: Animation file \"anim.anm\": ", 0), 0u) << message;
    EXPECT_NE(message.find(item.fault), std::string::npos) << item.text << "\n" << message;
  }
}

TEST_F(Animation, IndexesPastTheEndAreReportedAndGiveNeutralValues)
{
  const DataPointer data = Load(TwoSectionAnimation());
  ASSERT_NE(data, nullptr);
  // Out-of-range reads give neutral values: a time of 0, an empty name and a default Matrix4.
  EXPECT_EQ(data->GetFrameTime(2), 0.0f);
  EXPECT_EQ(data->GetSectionName(2), "");
  EXPECT_EQ(data->GetSectionMatrix(2, 0), Matrix4());
  EXPECT_EQ(data->GetSectionMatrix(0, 2), Matrix4());
  // Each bad call gives one report, in call order. A matrix lookup names whichever index is out:
  // the frame for (2, 0), the section for (0, 2).
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
      "bwkError: Frame index 2 is out of range: the animation has 2 frames.",
      "bwkError: Section index 2 is out of range: the animation has 2 sections.",
      "bwkError: Frame index 2 is out of range: the animation has 2 frames.",
      "bwkError: Section index 2 is out of range: the animation has 2 sections."}));

  mErrors.Clear();
  // One frame times two sections needs two matrices, so a single matrix is refused with null.
  EXPECT_EQ(Brasswick::CreateAnimationData({0.0f}, {"body", "wheel"}, {Matrix4()}), nullptr);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{
      "bwkError: Animation data needs 2 matrices (1 frames x 2 sections), got 1."});
}

// Sections are addressed both by index and by name, and a write through one is read back through
// the other.
TEST_F(Animation, MeshGivesItsSectionsByIndexAndByName)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  ASSERT_EQ(mesh.GetSectionCount(), 2u) << mErrors.AllMessages();
  EXPECT_EQ(mesh.GetSectionName(1), "wheel");
  mesh.SetSectionTransform(RecordMatrix(7), "wheel");
  EXPECT_EQ(mesh.GetSectionTransform(1), RecordMatrix(7));
  mesh.SetSectionTransform(RecordMatrix(8), 0);
  EXPECT_EQ(mesh.GetSectionTransform("body"), RecordMatrix(8));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // An unknown name or index is reported. A read gives a default Matrix4 and a write changes
  // nothing, as the last two checks show.
  EXPECT_EQ(mesh.GetSectionTransform("tyre"), Matrix4());
  mesh.SetSectionTransform(RecordMatrix(9), "tyre");
  EXPECT_EQ(mesh.GetSectionName(2), "");
  mesh.SetSectionTransform(RecordMatrix(9), 2);
  EXPECT_EQ(mesh.GetSectionTransform(2), Matrix4());
  EXPECT_EQ(mesh.GetSectionTransform(0), RecordMatrix(8));
  EXPECT_EQ(mesh.GetSectionTransform(1), RecordMatrix(7));
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
      "bwkError: The mesh did not have a section with name \"tyre\".",
      "bwkError: The mesh did not have a section with name \"tyre\".",
      "bwkError: Section index 2 is out of range: the mesh \"two.msh\" has 2 sections.",
      "bwkError: Section index 2 is out of range: the mesh \"two.msh\" has 2 sections.",
      "bwkError: Section index 2 is out of range: the mesh \"two.msh\" has 2 sections."}));
}

TEST_F(Animation, MeshWhoseFileFailedHoldsNothingAndStaysSafe)
{
  // A file the mesh reader refuses, tested alongside one that does not exist.
  TestSupport::WriteFile("broken.msh", "MSHa 2 1\nall 0 4 1 0 1 0 0 0");
  for (const std::string path : {"missing.msh", "broken.msh"}) {
    mErrors.Clear();
    Mesh mesh(path);
    EXPECT_TRUE(mErrors.Contains("bwkError: Unable to load mesh from file: \"" + path + "\".")) << mErrors.AllMessages();
    EXPECT_EQ(mesh.GetSectionCount(), 0u);
    mErrors.Clear();
    EXPECT_EQ(mesh.GetSectionName(0), "");
    mesh.SetSectionTransform(RecordMatrix(1), 0);
    mesh.SetSectionTransform(RecordMatrix(1), "all");
    EXPECT_EQ(mesh.GetSectionTransform("all"), Matrix4());
    mesh.Render();
    // Five calls follow the cleared load report but give only four reports, so one of them is
    // quiet on an empty mesh.
    EXPECT_EQ(mErrors.Messages().size(), 4u) << mErrors.AllMessages();
  }
}

TEST_F(Animation, PlayerWritesAKeyFramesMatricesIntoTheSectionsByPosition)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  const DataPointer data = Load(TwoSectionAnimation());
  ASSERT_NE(data, nullptr);
  AnimationPlayer player(data.get(), &mesh);
  EXPECT_EQ(player.GetFrameCount(), 2u);
  // Building the player writes nothing into the mesh.
  EXPECT_EQ(mesh.GetSectionTransform(0), Matrix4());

  // SetFrame(1) copies frame 1's two matrices into the sections in order: body gets record 3 and
  // wheel gets record 4.
  player.SetFrame(1);
  EXPECT_EQ(mesh.GetSectionTransform("body"), RecordMatrix(3));
  EXPECT_EQ(mesh.GetSectionTransform("wheel"), RecordMatrix(4));

  // Out-of-range frames through either call are reported and leave frame 1's matrices in place.
  player.SetFrame(2);
  player.ApplyFrame(5);
  EXPECT_EQ(mesh.GetSectionTransform("body"), RecordMatrix(3));
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
      "bwkError: Frame index 2 is out of range: the animation has 2 frames.",
      "bwkError: Frame index 5 is out of range: the animation has 2 frames."}));
}

TEST_F(Animation, OneFrameAnimationIsAppliedOnEveryUpdate)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  // Version 3 is accepted here. Its single frame, at time 0.5, is written on each of the three
  // updates, even after the test resets both sections to a default Matrix4.
  const DataPointer data = Load("ANMa 3 2 body wheel 1 0.5\n" + Record(5) + Record(6));
  ASSERT_NE(data, nullptr) << mErrors.AllMessages();
  AnimationPlayer player(data.get(), &mesh);
  for (int update = 0; update < 3; ++update) {
    mesh.SetSectionTransform(Matrix4(), 0);
    mesh.SetSectionTransform(Matrix4(), 1);
    player.Update(0.25f);
    EXPECT_EQ(mesh.GetSectionTransform(0), RecordMatrix(5)) << "update " << update;
    EXPECT_EQ(mesh.GetSectionTransform(1), RecordMatrix(6)) << "update " << update;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(Animation, UpdateBetweenKeyFramesReportsThatBlendingIsNotAvailable)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  const DataPointer data = Load(TwoSectionAnimation());
  ASSERT_NE(data, nullptr);
  AnimationPlayer player(data.get(), &mesh);

  // 0.5 lies between the key times 0 and 1, where no frame is exact, so the player reports and
  // writes nothing.
  player.Update(0.5f);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"bwkError: The change to Mesh handling broke this."});
  EXPECT_EQ(mesh.GetSectionTransform(0), Matrix4());

  // Past the last key frame's time: that frame, exactly, then the start.
  mErrors.Clear();
  // The total of 0.5 + 0.6 = 1.1 runs past the last key time of 1.
  player.Update(0.6f);
  EXPECT_EQ(mesh.GetSectionTransform(0), RecordMatrix(3));
  // Another 0.1 lands back on frame 0: body record 1, wheel record 2.
  player.Update(0.1f);
  EXPECT_EQ(mesh.GetSectionTransform(0), RecordMatrix(1));
  EXPECT_EQ(mesh.GetSectionTransform(1), RecordMatrix(2));
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(Animation, AnimationSectionsTheMeshDoesNotHaveAreReportedAndNotWritten)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  // Three animation sections meet a mesh of two. Sections are matched by index, so "flag" at index
  // 2 is the only one reported.
  const DataPointer data = Load("ANMa 1 3 body wheel flag 1 0\n" + Record(1) + Record(2) + Record(3));
  ASSERT_NE(data, nullptr) << mErrors.AllMessages();
  AnimationPlayer player(data.get(), &mesh);
  player.SetFrame(0);
  EXPECT_EQ(mesh.GetSectionTransform(0), RecordMatrix(1));
  EXPECT_EQ(mesh.GetSectionTransform(1), RecordMatrix(2));
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{
      "bwkError: Section index 2 is out of range: the mesh \"two.msh\" has 2 sections."});
}

TEST_F(Animation, AnimationWithoutFramesPlaysNothing)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  // A frame count of 0 with nothing after it is a valid file.
  const DataPointer data = Load("ANMa 1 2 body wheel 0");
  ASSERT_NE(data, nullptr) << mErrors.AllMessages();
  AnimationPlayer player(data.get(), &mesh);
  // With no frames, Update is quiet; only the explicit SetFrame(0) is reported.
  player.Update(1.0f);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  player.SetFrame(0);
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{
      "bwkError: Frame index 0 is out of range: the animation has 0 frames."});
  EXPECT_EQ(mesh.GetSectionTransform(0), Matrix4());
}

TEST_F(Animation, PlayerWithoutDataOrMeshIsReportedAndDoesNothing)
{
  WriteTwoSectionMesh();
  Mesh mesh("two.msh");
  const DataPointer data = Load(TwoSectionAnimation());
  ASSERT_NE(data, nullptr);
  AnimationPlayer withoutData(nullptr, &mesh);
  AnimationPlayer withoutMesh(data.get(), nullptr);
  // Each player is reported once, when it is built; the later calls on either player add no
  // report.
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{
      "bwkError: An animation player needs animation data and a target mesh.",
      "bwkError: An animation player needs animation data and a target mesh."}));
  // A player without data reports no frames.
  EXPECT_EQ(withoutData.GetFrameCount(), 0u);
  withoutData.Update(2.0f);
  withoutMesh.Update(2.0f);
  withoutMesh.SetFrame(1);
  EXPECT_EQ(mErrors.Messages().size(), 2u) << mErrors.AllMessages();
  EXPECT_EQ(mesh.GetSectionTransform(0), Matrix4());
}

TEST_F(Animation, TerrainFieldOperationsReportThatTheyAreUnavailable)
{
  // Each of the three calls gives this same report. Creation gives null, and saving writes no
  // file.
  const std::string unavailable = "bwkError: Unimplemented at this time due to Mesh changes";
  EXPECT_EQ(Brasswick::CreateTerrainFieldFromFile("terrain.msh"), nullptr);
  Brasswick::TerrainField terrain;
  terrain.Render();
  Brasswick::SaveTerrainFieldToFile(terrain, "terrain.msh");
  EXPECT_EQ(mErrors.Messages(), (std::vector<std::string>{unavailable, unavailable, unavailable}));
  EXPECT_FALSE(Moonquill::Core::FileExists("terrain.msh"));
}

}  // namespace
