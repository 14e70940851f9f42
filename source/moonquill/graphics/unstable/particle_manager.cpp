#include "moonquill/graphics/unstable/particle_manager.h"

#include "moonquill/core/error.h"
#include "moonquill/core/log.h"
#include "moonquill/graphics/unstable/implementation/particle_sheet_reader.h"
#include "moonquill/graphics/unstable/implementation/particle_time.h"

#include <utility>

namespace {

using Moonquill::Graphics::Unstable::ParticleManager;

// The name a changed file is loaded under before it replaces the sheet
// first loaded from it.
const char* const kHotLoadSheetName = "___moonquill_hotload_sheet___";

ParticleManager mqiParticleManager;

}  // namespace

namespace Moonquill::Graphics::Unstable {

ParticleManager& theParticleManager = mqiParticleManager;

ParticleManager::ParticleManager() : mReportErrors(true) {}

ParticleManager::~ParticleManager() = default;

bool ParticleManager::LoadParticleSheet(const std::string& sheetName, const std::string& filePath)
{
  if (mSheets.count(sheetName) != 0) {
    return mqImplementation::ReportParticleSheetError(
        mReportErrors, "mqError: Expected not to find a particle sheet with name \"" + sheetName + "\" already loaded.");
  }
  ParticleSheet sheet;
  mqImplementation::ParticleSheetReader reader(filePath, mReportErrors);
  if (!reader.Read(&sheet)) {
    return false;
  }
  WatchSheetFile(sheetName, filePath);
  mSheets.emplace(sheetName, std::move(sheet));
  return true;
}

void ParticleManager::WatchSheetFile(const std::string& sheetName, const std::string& filePath)
{
  const auto known = mSheetNamesByFile.find(filePath);
  if (known == mSheetNamesByFile.end()) {
    mSheetWatcher.WatchFile(filePath);
    mSheetNamesByFile.emplace(filePath, sheetName);
    return;
  }
  // Every hot reload passes here too, under its temporary name, and so
  // logs this line once per reloaded file.
  Core::LogIf(known->second != sheetName,
              "mqExternalWarning: Using multiple Particle Sheet names for a single file will break hot-loading "
              "support.\n");
}

const EmitterDefinition& ParticleManager::GetEmitterDefinition(const std::string& sheetName,
                                                               const std::string& emitterName) const
{
  static const EmitterDefinition defaultDefinition(kBlankTexture);
  const auto sheet = mSheets.find(sheetName);
  if (sheet == mSheets.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: Could not find particle sheet \"%s\", was it loaded?",
                              sheetName.c_str());
    return defaultDefinition;
  }
  const auto emitter = sheet->second.mEmitterDefinitions.find(emitterName);
  if (emitter == sheet->second.mEmitterDefinitions.end()) {
    Core::Error::TriggerError(__FILE__, __LINE__, "mqExternalError: Could not find emitter \"%s\" on particle sheet \"%s\"",
                              emitterName.c_str(), sheetName.c_str());
    return defaultDefinition;
  }
  return emitter->second;
}

void ParticleManager::AddParticle(const mqImplementation::Particle& particle)
{
  mLiveParticles[particle.mFrame.texture].push_back(particle);
}

void ParticleManager::Update(float deltaTime)
{
  mqImplementation::CheckParticleFrameTime(deltaTime);
  for (auto& group : mLiveParticles) {
    std::list<mqImplementation::Particle>& particles = group.second;
    for (auto particle = particles.begin(); particle != particles.end();) {
      particle = particle->Update(deltaTime) ? std::next(particle) : particles.erase(particle);
    }
  }
}

void ParticleManager::Render() const
{
  namespace Renderer = mqImplementation::Renderer;
  // Only the shader paths floor vertices; the fixed-function one draws a
  // quad about its position as it is.
  const bool wholeCorners = !Renderer::IsLegacyOpenGL();
  constexpr float kPixelsPerUnit = 1.0f / mqImplementation::kParticleVertexUnitsPerPixel;
  Renderer::PushMatrix();
  Renderer::Scale(kPixelsPerUnit, kPixelsPerUnit, 1.0f);
  for (const auto& group : mLiveParticles) {
    theTextureManager.BindTexture(group.first);
    mVertices.clear();
    for (const mqImplementation::Particle& particle : group.second) {
      particle.AppendVertices(&mVertices, wholeCorners);
    }
    // One call per texture: the renderer makes a buffer for every call,
    // which would cost more than the drawing itself one particle at a time.
    Renderer::Render2D(Renderer::PrimitiveType::Triangles, mVertices.data(), mVertices.size());
  }
  Renderer::PopMatrix();
}

int ParticleManager::GetParticleCount() const
{
  std::size_t count = 0;
  for (const auto& group : mLiveParticles) {
    count += group.second.size();
  }
  return static_cast<int>(count);
}

std::size_t ParticleManager::GetTextureGroupCount() const
{
  return mLiveParticles.size();
}

void ParticleManager::SetGlobalAcceleration(const Math::Vector2& acceleration)
{
  mqImplementation::SetGlobalParticleAcceleration(acceleration);
}

void ParticleManager::HotReloadSheets()
{
  mReportErrors = false;
  for (const std::string& filePath : mSheetWatcher.GetChangedFiles()) {
    if (!ReloadSheet(filePath)) {
      continue;
    }
    const auto reloaded = mSheets.find(kHotLoadSheetName);
    mSheets[mSheetNamesByFile.at(filePath)] = reloaded->second;
    mSheets.erase(reloaded);
  }
  mReportErrors = true;
}

bool ParticleManager::ReloadSheet(const std::string& filePath)
{
  // A report from below the loader (a file caught half-written, an image
  // that no longer decodes) must not end the program in the middle of a
  // frame either: it ends this reload instead, and the old sheet stays.
  const Core::Error::ThrowOnErrorScope throwing(true);
  try {
    return LoadParticleSheet(kHotLoadSheetName, filePath);
  }
  catch (const Core::Error::ErroredException& error) {
    Core::Log("%s\n", error.what());
    return false;
  }
}

}  // namespace Moonquill::Graphics::Unstable
