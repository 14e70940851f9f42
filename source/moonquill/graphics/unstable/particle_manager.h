#ifndef MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_MANAGER_H
#define MOONQUILL_GRAPHICS_UNSTABLE_PARTICLE_MANAGER_H

// The particle manager owns what emitters share: the particle sheets read
// from JSON files (named particle kinds and emitters), every live particle
// of every emitter grouped by texture, and the hot reloading of sheet files.
// A scene that shows particles calls Update and Render once a frame and
// HotReloadSheets now and then. The one instance, theParticleManager, lives
// from before main until exit. Main thread only (the GL thread).
//
// Sheets are never unloaded: a sheet name stays taken for the life of the
// program, its file stays watched, and its texture stays loaded, as does the
// texture of a load that failed after loading it.

#include "moonquill/core/directory_watcher.h"
#include "moonquill/core/noncopyable.h"
#include "moonquill/graphics/renderer.h"
#include "moonquill/graphics/texture_manager.h"
#include "moonquill/graphics/unstable/emitter_definition.h"
#include "moonquill/graphics/unstable/particle.h"
#include "moonquill/graphics/unstable/particle_definition.h"
#include "moonquill/math/mq_vector.h"

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Moonquill::Graphics::Unstable {

class ParticleManager : public Core::Noncopyable
{
public:
  // The kinds and emitters of one sheet file, by name.
  struct ParticleSheet
  {
    std::map<std::string, ParticleDefinition> mParticleDefinitions;
    std::map<std::string, EmitterDefinition> mEmitterDefinitions;
  };

  ParticleManager();
  ~ParticleManager();

  // Reads the sheet file at filePath (as given, from the working folder)
  // and keeps it under sheetName; the first name a file is loaded under is
  // the one hot reloading updates. A taken name, an unreadable or malformed
  // file, a texture that does not load and any bad entry fail the load with
  // a data error that names the file (and the entry and key), leaving the
  // stored sheets as they were. Errors are reported, or only logged while
  // HotReloadSheets runs. Warnings (missing life times, a launch angle out
  // of 0..180, one file under several names) are logged and do not fail it.
  bool LoadParticleSheet(const std::string& sheetName, const std::string& filePath);

  // The stored emitter; for a sheet or emitter that is not loaded, a report
  // and a definition without particle kinds that never emits.
  const EmitterDefinition& GetEmitterDefinition(const std::string& sheetName, const std::string& emitterName) const;

  // Appends a copy to the group of the particle's frame texture.
  void AddParticle(const mqImplementation::Particle& particle);

  // Moves and ages every particle (groups in ascending texture handle,
  // particles in the order added) and removes those whose life is over.
  // A negative deltaTime is reported once and ages nothing.
  void Update(float deltaTime);

  // Draws every group with its texture bound, one draw call per group: each
  // particle a quad of its frame times its scale, centred on its position,
  // never rotated, in the transform current when it is called.
  void Render() const;

  // Live particles over all groups.
  int GetParticleCount() const;

  // Texture groups made so far; a group stays when its last particle dies.
  std::size_t GetTextureGroupCount() const;

  // Added to the acceleration of every particle whose switch is on.
  void SetGlobalAcceleration(const Math::Vector2& acceleration);

  // Loads again every sheet file whose time changed and puts the result in
  // place of the sheet first loaded from it. A file that no longer loads
  // (malformed, emptied, gone) keeps its old sheet; its errors are only
  // logged. Emitters see the new data after their next ResetEmitter; live
  // particles stay as they are.
  void HotReloadSheets();

private:
  bool ReloadSheet(const std::string& filePath);
  void WatchSheetFile(const std::string& sheetName, const std::string& filePath);

  std::map<TextureHandle, std::list<mqImplementation::Particle>> mLiveParticles;
  std::map<std::string, ParticleSheet> mSheets;
  // The name each sheet file was first loaded under.
  std::map<std::string, std::string> mSheetNamesByFile;
  mqImplementation::DirectoryWatcher mSheetWatcher;
  // False while HotReloadSheets runs: load errors are then logged only.
  bool mReportErrors;
  // Render's vertices, kept so a frame does not allocate them again.
  mutable std::vector<mqImplementation::Renderer::Vertex2D> mVertices;
};

// The single particle manager.
extern ParticleManager& theParticleManager;

}  // namespace Moonquill::Graphics::Unstable

#endif
