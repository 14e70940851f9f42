#ifndef TESTS_DUNEHOWLER_GAME_DRAWING_FIXTURE_H
#define TESTS_DUNEHOWLER_GAME_DRAWING_FIXTURE_H

// The game's four programs built from its own data folder on a 3.2 core
// context, with the 2D pass set up (a 64 x 64 screen, a white texture
// bound) and helpers for a perspective pass through the engine's camera.
// The source folder is the working folder while a test runs, as the
// repository root is for the game.

#include "moonquill/graphics/pass_2d_fixture.h"

#include "bwk/camera.h"
#include "bwk/mesh_manager.h"
#include "bwk/renderer.h"
#include "bwk/shader_manager.h"
#include "game_shaders.h"

#include <filesystem>
#include <vector>

namespace TestSupport {

using Moonquill::Math::Vector3;

class GameDrawingFixture : public Pass2DFixture<GLContextFixture>
{
protected:
  void SetUp() override
  {
    mPreviousFolder = std::filesystem::current_path();
    std::filesystem::current_path(DUNEHOWLER_SOURCE_DIR);
    Pass2DFixture<GLContextFixture>::SetUp();
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
    CreateGameShaders();
  }

  void TearDown() override
  {
    if (mqiRendererInitialized) {
      Brasswick::theShaderManager.BindShader(-1);
      DestroyGameShaders();
    }
    Pass2DFixture<GLContextFixture>::TearDown();
    std::filesystem::current_path(mPreviousFolder);
  }

  // The four corners of a square of side 2 x half around center, spanned by
  // the unit vectors a and b, in clockwise order seen from the side a x b
  // points to, as two triangles.
  static void AddFace(const Vector3& center, const Vector3& a, const Vector3& b, float half,
                      std::vector<Vector3>* positions, std::vector<Brasswick::VertexIndex>* indices)
  {
    const auto first = static_cast<Brasswick::VertexIndex>(positions->size());
    for (const auto& [alongA, alongB] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
      positions->push_back(center + a * (alongA * half) + b * (alongB * half));
    }
    indices->insert(indices->end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }

  // A mesh of one square (see AddFace) in one ARGB colour; the caller holds
  // the reference.
  static Brasswick::MeshHandle SquareMesh(const Vector3& center, const Vector3& a, const Vector3& b, float half,
                                          std::uint32_t colorARGB)
  {
    std::vector<Vector3> positions;
    std::vector<Brasswick::VertexIndex> indices;
    AddFace(center, a, b, half, &positions, &indices);
    const std::vector<std::uint32_t> colors(positions.size(), colorARGB);
    return Brasswick::theMeshManager.CreateMeshFromData(&positions, nullptr, nullptr, &colors, &indices);
  }

  // A white unit cube around the origin, every face clockwise seen from
  // outside, its normals made flat by the mesh creator.
  static Brasswick::MeshHandle CubeMesh()
  {
    const Vector3 x(1, 0, 0);
    const Vector3 y(0, 1, 0);
    const Vector3 z(0, 0, 1);
    std::vector<Vector3> positions;
    std::vector<Brasswick::VertexIndex> indices;
    // a x b is the outward normal of each face.
    for (const auto& [a, b] : {std::pair{z, x}, {x, z}, {y, z}, {z, y}, {x, y}, {y, x}}) {
      AddFace((a ^ b) * 0.5f, a, b, 0.5f, &positions, &indices);
    }
    return Brasswick::theMeshManager.CreateMeshFromData(&positions, nullptr, nullptr, nullptr, &indices);
  }

  // Clears, begins the 2D pass (whose state the 3D pass keeps), then sets a
  // 60-degree square perspective (near 0.1, far 100) and the camera's view.
  static void BeginPerspective(Brasswick::bwkCamera& camera)
  {
    Clear();
    Begin2D();
    Moonquill::Math::Matrix4 projection;
    Moonquill::Math::MatrixCreatePerspectiveRH(&projection, Moonquill::Math::DegreesToRadians(60.0f), 1.0f, 0.1f,
                                               100.0f);
    Brasswick::Renderer::SetProjectionMatrix(projection);
    camera.ApplyView();
  }

  // Within one step of each channel: the GPU rounds, the hand rounds too.
  static void ExpectColorNear(const Rgba& actual, const Rgba& expected, const std::string& what)
  {
    for (std::size_t channel = 0; channel < 4; ++channel) {
      EXPECT_NEAR(actual[channel], expected[channel], 1) << what << ", channel " << channel;
    }
  }

  std::filesystem::path mPreviousFolder;
};

}  // namespace TestSupport

#endif
