// The mesh manager without a GL context: shared handles and their counts,
// slots given again, hot reload of changed files, and the handles and files
// that must be reported. The manager's table lives for the whole process,
// so each test names its files by their full path in a folder of its own
// and gives back every handle it takes.

#include "bwk/implementation/mesh_implementation.h"
#include "bwk/mesh_manager.h"
#include "bwk/mesh_test_files.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

using namespace MeshTestFiles;
using Brasswick::InvalidMeshHandle;
using Brasswick::MeshHandle;
using Brasswick::theMeshManager;
using bwkImplementation::GetMesh;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace fs = std::filesystem;

// A triangle of the older text layout, whose first corner lies at x.
std::string TriangleText(int x)
{
  return "3 1\n" + std::to_string(x) + " 0 0 0 0 1 0 0\n1 0 0 0 0 1 0 0\n0 1 0 0 0 1 0 0\n0 1 2\n";
}

class MeshManagerTest : public ::testing::Test
{
protected:
  void SetUp() override { Moonquill::Core::OpenLog("log.txt", false); }
  void TearDown() override { Moonquill::Core::CloseLog(); }

  // The full path of a file in the test's folder.
  std::string PathOf(const std::string& name) const { return mFolder.Path() + "/" + name; }

  // Rewrites a file and moves its time forward, as an editor's save would.
  static void Rewrite(const std::string& path, const std::string& content)
  {
    const fs::file_time_type before = fs::last_write_time(path);
    WriteFile(path, content);
    fs::last_write_time(path, before + std::chrono::seconds(1));
  }

  static int CountOf(MeshHandle handle) { return GetMesh(handle)->mReferenceCount; }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(MeshManagerTest, SharesOneMeshPerFileAndGivesAFreedSlotToTheNextMesh)
{
  const std::string cube = PathOf("cube.msh");
  const std::string other = PathOf("other.msh");
  WriteFile(cube, QuadText());
  WriteFile(other, TriangleText(0));

  const MeshHandle first = theMeshManager.CreateMeshFromFile(cube);
  const MeshHandle second = theMeshManager.CreateMeshFromFile(cube);
  ASSERT_NE(first, InvalidMeshHandle()) << mErrors.AllMessages();
  EXPECT_EQ(first, second);
  EXPECT_EQ(CountOf(first), 2);
  EXPECT_EQ(GetMesh(first)->mName, cube);
  EXPECT_NE(ReadFile("log.txt").find("Now watching file: " + cube), std::string::npos);
  EXPECT_EQ(theMeshManager.CreateMeshFromHandle(first), first);
  EXPECT_EQ(CountOf(first), 3);

  theMeshManager.DestroyMesh(first);
  theMeshManager.DestroyMesh(first);
  EXPECT_EQ(CountOf(first), 1);
  EXPECT_EQ(GetMesh(first)->GetVertexCount(), 4u);
  theMeshManager.DestroyMesh(first);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();

  // The slot is empty now, and the next mesh takes it; the cache forgot
  // the file, so loading it again makes a new mesh elsewhere.
  EXPECT_EQ(GetMesh(first), nullptr);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"bwkError: Should never have a nullptr mesh, was a mesh deleted more than once?"});
  const MeshHandle reused = theMeshManager.CreateMeshFromFile(other);
  EXPECT_EQ(reused, first);
  const MeshHandle reloaded = theMeshManager.CreateMeshFromFile(cube);
  EXPECT_NE(reloaded, first);
  EXPECT_EQ(CountOf(reloaded), 1);
  theMeshManager.DestroyMesh(reused);
  theMeshManager.DestroyMesh(reloaded);
}

TEST_F(MeshManagerTest, MeshesFromDataAreNeitherCachedNorWatched)
{
  const MeshHandle first = theMeshManager.CreateMeshFromData(QuadVertices(), QuadIndices(), 15);
  const MeshHandle second = theMeshManager.CreateMeshFromData(QuadVertices(), QuadIndices(), 15);
  ASSERT_NE(first, InvalidMeshHandle());
  EXPECT_NE(first, second);
  EXPECT_EQ(GetMesh(first)->mName, "");
  EXPECT_EQ(CountOf(first), 1);

  EXPECT_EQ(theMeshManager.CreateMeshFromData(QuadVertices(), {0, 1, 9}, 15), InvalidMeshHandle());
  EXPECT_TRUE(mErrors.Contains("bwkError: Could not create mesh from data.")) << mErrors.AllMessages();
  const std::vector<Moonquill::Math::Vector3> positions(3);
  const std::vector<std::uint32_t> oneColor = {0};
  const std::vector<VertexIndex> triangle = {0, 1, 2};
  mErrors.Clear();
  EXPECT_EQ(theMeshManager.CreateMeshFromData(&positions, nullptr, nullptr, &oneColor, &triangle),
            InvalidMeshHandle());
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"bwkError: Could not create mesh from data."});
  theMeshManager.DestroyMesh(first);
  theMeshManager.DestroyMesh(second);
}

TEST_F(MeshManagerTest, ReloadsARewrittenFileUnderTheSameHandleAndCount)
{
  const std::string path = PathOf("changing.msh");
  WriteFile(path, TriangleText(0));
  const MeshHandle handle = theMeshManager.CreateMeshFromFile(path);
  theMeshManager.CreateMeshFromFile(path);
  ASSERT_NE(handle, InvalidMeshHandle());

  Rewrite(path, QuadText());
  theMeshManager.CheckForChangedMeshes();
  EXPECT_EQ(GetMesh(handle)->GetVertexCount(), 4u);
  EXPECT_EQ(CountOf(handle), 2);
  EXPECT_EQ(GetMesh(handle)->mName, path);
  EXPECT_EQ(theMeshManager.CreateMeshFromFile(path), handle) << "still cached under its path";
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  for (int count = 0; count < 3; ++count) {
    theMeshManager.DestroyMesh(handle);
  }
}

// A file caught broken (or half-written) by the poll is logged, not
// reported; the old mesh stays, and the next good save is taken.
TEST_F(MeshManagerTest, KeepsTheOldMeshWhenTheRewrittenFileIsBroken)
{
  const std::string path = PathOf("edited.msh");
  WriteFile(path, TriangleText(0));
  const MeshHandle handle = theMeshManager.CreateMeshFromFile(path);
  const bwkImplementation::MeshImplementation* old = GetMesh(handle);

  Rewrite(path, TriangleText(0).substr(0, 20));
  theMeshManager.CheckForChangedMeshes();
  EXPECT_EQ(GetMesh(handle), old);
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  const std::string logged = "Mesh \"" + path + "\" was not reloaded, the one loaded before stays: " +
                             "bwkDataError: Mesh file \"" + path + "\": line 1, the counts: ";
  EXPECT_NE(ReadFile("log.txt").find(logged), std::string::npos) << ReadFile("log.txt");

  // Reports outside the reload reach the handlers again.
  Moonquill::Core::Error::TriggerError("after the reload");
  EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{"after the reload"});

  Rewrite(path, TriangleText(7));
  theMeshManager.CheckForChangedMeshes();
  EXPECT_EQ(GetMesh(handle)->mVertices[0].position.x, 7.0f);
  theMeshManager.DestroyMesh(handle);
}

// The reader reports a bad file itself and then the manager; a file that
// cannot be opened, or is no mesh file at all, only the manager, which says
// why (that report is the one the player sees). A relative path that names
// no file is shown with the working folder it was looked for in.
TEST_F(MeshManagerTest, ReportsAFileThatGivesNoMeshWithTheReason)
{
  fs::create_directory(PathOf("folder.msh"));
  WriteFile(PathOf("empty.msh"), "");
  WriteFile(PathOf("notes.txt"), TriangleText(0));
  const std::string workingFolder = fs::current_path().string();
  const struct
  {
    std::string path;
    std::string reason;  // "" when the reader's own report says it
  } cases[] = {
      {PathOf("missing.msh"), "No such file or directory"},
      {"missing.msh", "No such file or directory; looked for in the working folder \"" + workingFolder + "\""},
      {PathOf("folder.msh"), "it is a directory"},
      {PathOf("notes.txt"), "it does not start with \"MSH\" and its name does not contain \".msh\""},
      {PathOf("empty.msh"), ""},
  };
  for (const auto& test : cases) {
    mErrors.Clear();
    EXPECT_EQ(theMeshManager.CreateMeshFromFile(test.path), InvalidMeshHandle()) << test.path;
    ASSERT_EQ(mErrors.Messages().size(), test.reason.empty() ? 2u : 1u) << test.path << ": " << mErrors.AllMessages();
    const std::string because = test.reason.empty() ? "" : ": " + test.reason;
    EXPECT_EQ(mErrors.Messages().back(), "bwkError: Could not create mesh from file \"" + test.path + "\"" + because + ".");
  }
  EXPECT_EQ(mErrors.Messages().front(), "bwkDataError: Mesh file \"" + PathOf("empty.msh") + "\": the file is empty.");
}

TEST_F(MeshManagerTest, ReportsHandlesThatNameNoMeshAndTouchesNothing)
{
  const MeshHandle handle = theMeshManager.CreateMeshFromData(QuadVertices(), QuadIndices(), 15);
  const struct
  {
    const char* name;
    std::function<void()> call;
    const char* report;
  } cases[] = {
      {"destroy the invalid handle", [] { theMeshManager.DestroyMesh(InvalidMeshHandle()); },
       "bwkError: Attempting to get a mesh that does not exist! Invalid Handle."},
      {"destroy beyond the table", [&] { theMeshManager.DestroyMesh(handle + 1000); },
       "bwkError: Attempting to get a mesh that does not exist! Invalid Handle."},
      {"draw the invalid handle", [] { theMeshManager.RenderMesh(InvalidMeshHandle()); },
       "bwkError: Attempting to get a mesh that does not exist! Invalid Handle."},
      {"share the invalid handle", [] { theMeshManager.CreateMeshFromHandle(InvalidMeshHandle()); },
       "bwkExternalError: The meshHandle must be a valid mesh handle."},
      {"share beyond the table", [&] { theMeshManager.CreateMeshFromHandle(handle + 1000); },
       "bwkError: Attempting to get a mesh that does not exist! Invalid Handle."},
  };
  for (const auto& test : cases) {
    mErrors.Clear();
    test.call();
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.report}) << test.name;
  }
  EXPECT_EQ(CountOf(handle), 1);
  theMeshManager.DestroyMesh(handle);
  mErrors.Clear();
  theMeshManager.DestroyMesh(handle);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"bwkError: Should never have a nullptr mesh, was a mesh deleted more than once?"});
}

}  // namespace
