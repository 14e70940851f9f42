/*
 * Stubs for terrain drawing, loading and saving: each one only raises the same unimplemented error
 * through ReportUnimplemented, and the loader gives null, so no terrain ever holds a mesh.
 */
#include "bwk/terrain_field.h"

#include "moonquill/core/error.h"

namespace Brasswick {

namespace {

void ReportUnimplemented()
{
  Moonquill::Core::Error::TriggerError(__FILE__, __LINE__, "bwkError: Unimplemented at this time due to Mesh changes");
}

}  // namespace

TerrainField::TerrainField() :
  mMesh(nullptr)
{
}

TerrainField::~TerrainField() = default;

void TerrainField::Render() const
{
  ReportUnimplemented();
}

TerrainField* CreateTerrainFieldFromFile(const std::string&)
{
  ReportUnimplemented();
  return nullptr;
}

void SaveTerrainFieldToFile(const TerrainField&, const std::string&)
{
  ReportUnimplemented();
}

}  // namespace Brasswick
