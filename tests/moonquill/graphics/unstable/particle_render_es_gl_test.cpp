// Particles on an OpenGL ES 2.0 context draw the same pixels as one quad
// each, as on the desktop context.

#include "particle_fixture.h"

namespace {

using ParticleRenderESTest = TestSupport::ParticleFixture<TestSupport::ESContextFixture>;

TEST_F(ParticleRenderESTest, DrawsTheSamePixelsAsOneQuadPerParticleUnderTheCurrentTransform)
{
  ExpectTheSamePixelsAsOneQuadPerParticle();
}

}  // namespace
