/*
 * Turns the library's debug-draw calls into engine lines and log text. Colours become packed
 * words, lines go to mVisualization, warnings go to the log, and the debug mode is only stored for
 * the library to read back.
 */
#include "bullet_visualizer.h"

#include "bullet_conversions.h"

#include "moonquill/core/log.h"

namespace {

// Example: 0.5 at shift 8 gives int(127.5) = 127 = 0x7F, placed as 0x7F00.
std::uint32_t ChannelByte(float value, int shift)
{
  return (std::uint32_t(int(value * 255.0f)) & 0xFFu) << shift;
}

}  // namespace

std::uint32_t ToVisualizerColor(const btVector3& color, float alpha)
{
  return ChannelByte(alpha, 24) | ChannelByte(color.x(), 16) | ChannelByte(color.y(), 8) | ChannelByte(color.z(), 0);
}

BulletVisualizer::BulletVisualizer() : mDebugMode(0) {}

BulletVisualizer::~BulletVisualizer() = default;

void BulletVisualizer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color)
{
  mVisualization.TemporaryLine(ToFrameworkVector(from), ToFrameworkVector(to), ToVisualizerColor(color, 1.0f));
}

void BulletVisualizer::drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) {}

void BulletVisualizer::reportErrorWarning(const char* warningString)
{
  Moonquill::Core::Log("Bullet: %s\n", warningString);
}

void BulletVisualizer::draw3dText(const btVector3&, const char*) {}

void BulletVisualizer::setDebugMode(int debugMode)
{
  mDebugMode = debugMode;
}

int BulletVisualizer::getDebugMode() const
{
  return mDebugMode;
}

void BulletVisualizer::Render()
{
  mVisualization.Render();
}

void BulletVisualizer::Clear()
{
  mVisualization.Clear(true);
}

BulletVisualizer theBulletVisualizer;
