/*
 * Brackets the subclass's 3D drawing: BeginPerspectiveRender saves the renderer's projection, view
 * and model matrices, then installs the camera view, a perspective projection and the lights;
 * EndPerspectiveRender puts the saved matrices back. mIsPerspectiveActive pairs the two calls so
 * that the saved matrices belong to a single bracket.
 */
#include "perspective_scene.h"

#include "bwk/mesh_manager.h"
#include "bwk/renderer.h"
#include "bwk/shader_manager.h"
#include "bwk/visualization.h"

#include "moonquill/core/error.h"
#include "moonquill/graphics/screen.h"
#include "moonquill/graphics/texture_manager.h"
#include "moonquill/math/mq_matrix_builders.h"

using Moonquill::Math::Vector3;

namespace {

// Anything nearer than 0.1 or farther than 15000 from the camera is clipped.
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 15000.0f;

}  // namespace

PerspectiveScene::PerspectiveScene() :
  mFieldOfView(Moonquill::Math::DegreesToRadians(90.0f)),
  mIsPerspectiveActive(false)
{
  mCamera.LookAt(Vector3(0, 0, 0), Vector3(10, 10, 10), Vector3(0, 1, 0));
}

PerspectiveScene::~PerspectiveScene() = default;

void PerspectiveScene::SetFieldOfView(float degrees)
{
  mFieldOfView = Moonquill::Math::DegreesToRadians(degrees);
}

void PerspectiveScene::OnSimulate()
{
  GameScene::OnSimulate();
  mEntityManager.Simulate();
}

void PerspectiveScene::OnUpdate(float deltaTime)
{
  GameScene::OnUpdate(deltaTime);
  mEntityManager.Update(deltaTime);
}

void PerspectiveScene::OnOpen()
{
  GameScene::OnOpen();
}

void PerspectiveScene::OnClose()
{
  GameScene::OnClose();
}

void PerspectiveScene::OnInterval()
{
  GameScene::OnInterval();
  // Shader and mesh files are checked only on the interval hook, not on every frame.
  Brasswick::theShaderManager.CheckForChangedShaders();
  Brasswick::theMeshManager.CheckForChangedMeshes();
}

void PerspectiveScene::OnRender()
{
  BeginPerspectiveRender();
  OnPerspectiveRender();
  EndPerspectiveRender();
  // The overlay runs after EndPerspectiveRender, so the 2D pass sees the matrices it had before
  // the 3D pass began.
  OnOverlayRender();
}

void PerspectiveScene::OnPerspectiveRender()
{
  mEntityManager.Render();
}

void PerspectiveScene::OnOverlayRender()
{
  GameScene::OnRender();
}

void PerspectiveScene::BeginPerspectiveRender()
{
  // If execution goes on past the report, a nested begin saves the 3D matrices as the ones End
  // restores.
  mq_error_if(mIsPerspectiveActive, "Attempting to BeginPerspectiveRender, already setup!");
  Brasswick::theShaderManager.BindShader(Brasswick::Visualization::GetShader());
  Moonquill::Graphics::theTextureManager.BindTexture(Moonquill::Graphics::kBlankTexture);
  // These are saved before ApplyView and SetProjectionMatrix below replace them.
  mSavedProjection = Brasswick::Renderer::GetProjectionMatrix();
  mSavedView = Brasswick::Renderer::GetViewMatrix();
  mSavedModel = Brasswick::Renderer::GetModelMatrix();

  const float aspectRatio = Moonquill::Graphics::ScreenAspectRatio();
  mCamera.ApplyView();
  // The angle is divided by the aspect ratio, so a wide window sees less
  // vertically than a square one, not more horizontally.
  Moonquill::Math::Matrix4 projection;
  // With the default 90 degrees and a 16:9 window (aspect 1.78), the angle passed is about 50.6
  // degrees.
  Moonquill::Math::MatrixCreatePerspectiveRH(&projection, mFieldOfView / aspectRatio, aspectRatio, kNearPlane,
                                             kFarPlane);
  Brasswick::Renderer::SetProjectionMatrix(projection);
  mLighting.Apply();
  mIsPerspectiveActive = true;
}

void PerspectiveScene::EndPerspectiveRender()
{
  // An end without a begin would restore matrices that no bracket saved.
  mq_error_if(!mIsPerspectiveActive, "Attempting to EndPerspectiveRender, not currently setup!");
  Brasswick::theShaderManager.BindShader(-1);
  Brasswick::Renderer::SetProjectionMatrix(mSavedProjection);
  Brasswick::Renderer::SetViewMatrix(mSavedView);
  Brasswick::Renderer::SetModelMatrix(mSavedModel);
  mIsPerspectiveActive = false;
}
