#ifndef DUNEHOWLER_BULLET_VISUALIZER_H
#define DUNEHOWLER_BULLET_VISUALIZER_H

// The physics library's debug picture (shapes, wheels) drawn with the
// engine's debug lines: every line the library asks for becomes a
// temporary line of one Visualization, which the gameplay scene renders
// and clears once a frame, so the lines last exactly one frame. The world
// installs theBulletVisualizer as its debug drawer, in wireframe mode, at
// every creation. Main thread only.

#include "bwk/visualization.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>

// A packed ARGB word from a colour of 0..1 components: each channel is
// truncated to an int of x 255 and masked to its byte, so a component
// above 1 wraps (1.2 gives 306, kept as 0x32).
std::uint32_t ToVisualizerColor(const btVector3& color, float alpha);

class BulletVisualizer : public btIDebugDraw
{
public:
  // Debug mode 0 (nothing), no lines.
  BulletVisualizer();
  ~BulletVisualizer() override;

  BulletVisualizer(const BulletVisualizer&) = delete;
  BulletVisualizer& operator=(const BulletVisualizer&) = delete;

  // One opaque temporary line.
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
  // Contact points and text are not shown.
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
                        const btVector3& color) override;
  // Logs "Bullet: " and the text.
  void reportErrorWarning(const char* warningString) override;
  void draw3dText(const btVector3& location, const char* textString) override;
  void setDebugMode(int debugMode) override;
  int getDebugMode() const override;

  // Draws the collected lines with the visualization program.
  void Render();

  // Forgets every line, temporary and persistent.
  void Clear();

  const Brasswick::Visualization& GetVisualization() const { return mVisualization; }

private:
  int mDebugMode;
  Brasswick::Visualization mVisualization;
};

extern BulletVisualizer theBulletVisualizer;

#endif
