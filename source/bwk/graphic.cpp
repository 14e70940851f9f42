/*
 * Each Graphic joins the shared registry on construction, and SetVisible adds it to or removes it
 * from the registry. It also keeps exactly one mesh-manager reference to its mesh.
 */
#include "bwk/graphic.h"

#include "bwk/graphic_registry.h"

namespace Brasswick {

TextureHandle InvalidTextureHandle()
{
  return Moonquill::Graphics::InvalidTextureHandle();
}

Graphic::Graphic() :
  mColor(Moonquill::Graphics::ColorPalette::White),
  mRegistry(&TheGraphicRegistry()),
  mMesh(InvalidMeshHandle()),
  mShader(-1),
  mTexture(InvalidTextureHandle()),
  mVisible(true)
{
  // mVisible starts true, so a new graphic is listed right away.
  mRegistry->AddGraphic(this);
}

Graphic::~Graphic()
{
  ClearMesh();
  // A hidden graphic already left the registry in SetVisible.
  if (mVisible) {
    mRegistry->RemoveGraphic(this);
  }
}

void Graphic::SetMesh(const std::string& filepath)
{
  ClearMesh();
  mMesh = theMeshManager.CreateMeshFromFile(filepath);
}

void Graphic::SetMesh(const MeshHandle& meshHandle)
{
  // ClearMesh turns mMesh invalid. Without this check, a call passing GetMesh()'s own reference
  // would then read that invalid handle.
  if (meshHandle == mMesh) {
    return;
  }
  ClearMesh();
  mMesh = theMeshManager.CreateMeshFromHandle(meshHandle);
}

void Graphic::ClearMesh()
{
  // The guard lets ClearMesh run twice, as after an explicit clear and then the destructor.
  if (mMesh != InvalidMeshHandle()) {
    theMeshManager.DestroyMesh(mMesh);
    mMesh = InvalidMeshHandle();
  }
}

void Graphic::SetVisible(bool visible)
{
  // AddGraphic does not look for duplicates, so showing a graphic that is already shown would list
  // it twice.
  if (visible == mVisible) {
    return;
  }
  mVisible = visible;
  if (visible) {
    mRegistry->AddGraphic(this);
  }
  else {
    mRegistry->RemoveGraphic(this);
  }
}

}  // namespace Brasswick
