#ifndef BWK_TERRAIN_FIELD_H
#define BWK_TERRAIN_FIELD_H

// A terrain object built on section meshes. Its operations are not
// available in this version: each one only reports "bwkError: Unimplemented
// at this time due to Mesh changes". The game's terrain does not use it.

#include "moonquill/core/noncopyable.h"

#include <string>

namespace bwkImplementation {
class MeshImplementation;
}

namespace Brasswick {

class TerrainField : public Moonquill::Core::Noncopyable
{
public:
  TerrainField();
  ~TerrainField();

  // Reports that terrain drawing is not available; draws nothing.
  void Render() const;

private:
  bwkImplementation::MeshImplementation* mMesh;  // null: no terrain is ever built
};

// Reports that terrain loading is not available; gives null.
TerrainField* CreateTerrainFieldFromFile(const std::string& filepath);

// Reports that terrain saving is not available; writes nothing.
void SaveTerrainFieldToFile(const TerrainField& terrain, const std::string& filepath);

}  // namespace Brasswick

#endif
