// Particles on the legacy fixed-function context, which does not floor
// vertices to whole pixels, draw the same pixels as one quad each too.

#include "particle_fixture.h"

namespace {

using ParticleRenderLegacyTest = TestSupport::ParticleFixture<TestSupport::LegacyContextFixture>;

TEST_F(ParticleRenderLegacyTest, DrawsTheSamePixelsAsOneQuadPerParticleUnderTheCurrentTransform)
{
  ExpectTheSamePixelsAsOneQuadPerParticle();
}

}  // namespace
