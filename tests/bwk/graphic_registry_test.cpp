// The list of visible 3D graphics without a GL context: who is listed and
// in what order as graphics are built, hidden, shown and destroyed, and the
// mesh references graphics hold. The registry lives for the whole process;
// each test leaves it as empty as it found it.

#include "bwk/graphic.h"
#include "bwk/graphic_registry.h"
#include "bwk/implementation/mesh_implementation.h"
#include "bwk/mesh_test_files.h"

#include "support/recording_error_handler.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Brasswick::Graphic;
using Brasswick::InvalidMeshHandle;
using Brasswick::MeshHandle;
using Brasswick::TheGraphicRegistry;

std::vector<Graphic*> Listed()
{
  return TheGraphicRegistry().GetGraphics();
}

class GraphicRegistryTest : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_TRUE(Listed().empty()) << "a graphic outlived an earlier test"; }
  void TearDown() override { EXPECT_TRUE(Listed().empty()); }

  TestSupport::TemporaryDirectory mFolder;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(GraphicRegistryTest, AGraphicIsListedFromItsBuildingUntilItEnds)
{
  auto graphic = std::make_unique<Graphic>();
  EXPECT_EQ(Listed(), std::vector<Graphic*>{graphic.get()});
  EXPECT_TRUE(graphic->IsVisible());
  EXPECT_EQ(graphic->GetMesh(), InvalidMeshHandle());
  EXPECT_EQ(graphic->GetShader(), -1);
  EXPECT_EQ(graphic->GetTexture(), Brasswick::InvalidTextureHandle());
  EXPECT_EQ(graphic->GetColor().GetColorARGB(), 0xFFFFFFFFu);
  graphic.reset();
  EXPECT_TRUE(Listed().empty());
}

TEST_F(GraphicRegistryTest, RemovalMovesTheLastGraphicIntoTheFreedPlace)
{
  {
    Graphic a;
    auto b = std::make_unique<Graphic>();
    Graphic c;
    b.reset();
    EXPECT_EQ(Listed(), (std::vector<Graphic*>{&a, &c}));
  }
  {
    auto a = std::make_unique<Graphic>();
    Graphic b;
    Graphic c;
    a->SetVisible(false);
    EXPECT_EQ(Listed(), (std::vector<Graphic*>{&c, &b}));
    // Shown again, it joins at the end.
    a->SetVisible(true);
    EXPECT_EQ(Listed(), (std::vector<Graphic*>{&c, &b, a.get()}));
  }
}

TEST_F(GraphicRegistryTest, HidingOrShowingTwiceChangesTheListOnce)
{
  Graphic a;
  Graphic b;
  b.SetVisible(false);
  b.SetVisible(false);
  EXPECT_EQ(Listed(), std::vector<Graphic*>{&a});
  EXPECT_FALSE(b.IsVisible());
  b.SetVisible(true);
  b.SetVisible(true);
  EXPECT_EQ(Listed(), (std::vector<Graphic*>{&a, &b}));
  // A hidden graphic leaves nothing behind when it ends.
  {
    Graphic hidden;
    hidden.SetVisible(false);
  }
  EXPECT_EQ(Listed(), (std::vector<Graphic*>{&a, &b}));
}

TEST_F(GraphicRegistryTest, AGraphicListedTwiceLeavesEntirely)
{
  Graphic a;
  auto twice = std::make_unique<Graphic>();
  TheGraphicRegistry().AddGraphic(twice.get());
  EXPECT_EQ(Listed(), (std::vector<Graphic*>{&a, twice.get(), twice.get()}));
  twice.reset();
  EXPECT_EQ(Listed(), std::vector<Graphic*>{&a});
}

TEST_F(GraphicRegistryTest, GraphicsOfOneFileShareItsMeshUntilTheLastLetsGo)
{
  TestSupport::WriteFile("quad.msh", MeshTestFiles::QuadText());
  const std::string path = mFolder.Path() + "/quad.msh";
  auto first = std::make_unique<Graphic>();
  auto second = std::make_unique<Graphic>();
  first->SetMesh(path);
  second->SetMesh(path);
  const MeshHandle mesh = first->GetMesh();
  ASSERT_NE(mesh, InvalidMeshHandle()) << mErrors.AllMessages();
  EXPECT_EQ(second->GetMesh(), mesh);
  EXPECT_EQ(bwkImplementation::GetMesh(mesh)->mReferenceCount, 2);

  // The same handle again takes no further reference.
  second->SetMesh(mesh);
  EXPECT_EQ(bwkImplementation::GetMesh(mesh)->mReferenceCount, 2);
  Graphic third;
  third.SetMesh(mesh);
  EXPECT_EQ(bwkImplementation::GetMesh(mesh)->mReferenceCount, 3);
  third.ClearMesh();
  EXPECT_EQ(third.GetMesh(), InvalidMeshHandle());

  first.reset();
  EXPECT_EQ(bwkImplementation::GetMesh(mesh)->mReferenceCount, 1);
  second.reset();
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
  // The slot is free now: asking for it is reported.
  EXPECT_EQ(bwkImplementation::GetMesh(mesh), nullptr);
  EXPECT_FALSE(mErrors.Messages().empty());
}

}  // namespace
