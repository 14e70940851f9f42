#ifndef BWK_GRAPHIC_H
#define BWK_GRAPHIC_H

// The engine's drawable 3D object: a model transform, a colour (sent to the
// program as "materialColor"), and a mesh, a shader and a texture by
// handle. A graphic is listed in the engine-wide registry while it is
// visible, from its construction on, and the registry draws every listed
// graphic that has a mesh once a frame. Main thread only.
//
// The registry keeps the graphic's address, so a graphic stays where it was
// built: it can be neither copied nor moved. It holds one reference to its
// mesh, given back when the mesh changes or the graphic ends.

#include "bwk/mesh_manager.h"
#include "bwk/shader_manager.h"

#include "moonquill/graphics/color.h"
#include "moonquill/graphics/texture_manager.h"
#include "moonquill/math/mq_matrix.h"

#include <string>

namespace Brasswick {

class GraphicRegistry;

using TextureHandle = Moonquill::Graphics::TextureHandle;

// The framework's handle of no texture.
TextureHandle InvalidTextureHandle();

class Graphic
{
public:
  // Identity transform, opaque white, no mesh, shader -1 (draws with the
  // program bound before it), no texture; listed in TheGraphicRegistry.
  Graphic();

  // Gives the mesh back and leaves the registry.
  ~Graphic();

  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;

  // Gives the held mesh back, then takes the file's mesh from the mesh
  // manager (loaded, or shared with its other users). A file that gives no
  // mesh is reported there and leaves the graphic without one.
  void SetMesh(const std::string& filepath);

  // Nothing when it is the held handle; otherwise gives the held mesh back
  // and takes one more reference to this one.
  void SetMesh(const MeshHandle& meshHandle);

  // Gives the held mesh back, if any.
  void ClearMesh();

  // -1 draws with whatever program is bound when the graphic's turn comes.
  void SetShader(const ShaderHandle& shaderHandle) { mShader = shaderHandle; }

  // The invalid handle leaves the texture binding as it is.
  void SetTexture(const TextureHandle& textureHandle) { mTexture = textureHandle; }

  void SetColor(const Moonquill::Graphics::Color& color) { mColor = color; }
  void SetTransform(const Moonquill::Math::Matrix4& transform) { mTransform = transform; }

  // Shown graphics are listed in their registry, hidden ones are not;
  // setting the state it has changes nothing.
  void SetVisible(bool visible);
  bool IsVisible() const { return mVisible; }

  const Moonquill::Math::Matrix4& GetTransform() const { return mTransform; }
  const Moonquill::Graphics::Color& GetColor() const { return mColor; }
  const MeshHandle& GetMesh() const { return mMesh; }
  const ShaderHandle& GetShader() const { return mShader; }
  const TextureHandle& GetTexture() const { return mTexture; }

private:
  Moonquill::Math::Matrix4 mTransform;
  Moonquill::Graphics::Color mColor;
  GraphicRegistry* mRegistry;
  MeshHandle mMesh;
  ShaderHandle mShader;
  TextureHandle mTexture;
  bool mVisible;
};

}  // namespace Brasswick

#endif
