// Debug shapes as the visualization stores them, without a GL context:
// vertex counts, where the points lie, the colour word, the two layers and
// the checks that stop.

#include "bwk/visualization.h"

#include "support/recording_error_handler.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Brasswick::MeshVertex;
using Brasswick::Visualization;
using Moonquill::Math::Vector2;
using Moonquill::Math::Vector3;

void ExpectAt(const MeshVertex& vertex, const Vector3& expected, const std::string& what)
{
  EXPECT_NEAR(vertex.position.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(vertex.position.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(vertex.position.z, expected.z, 1e-3f) << what;
}

// Each test gets a fresh Visualization and error recorder; Lines and Triangles read only the
// temporary layer, so persistent shapes are checked through GetPersistentShapes.
class VisualizationTest : public ::testing::Test
{
protected:
  const std::vector<MeshVertex>& Lines() const { return mShapes.GetTemporaryShapes().mLines; }
  const std::vector<MeshVertex>& Triangles() const { return mShapes.GetTemporaryShapes().mTriangles; }

  Visualization mShapes;
  TestSupport::RecordingErrorHandler mErrors;
};

TEST_F(VisualizationTest, ShapesAddTheirVertexCounts)
{
  struct ShapeCase
  {
    const char* name;
    std::function<void(Visualization&)> add;
    std::size_t lineVertices;
    std::size_t triangleVertices;
  };
  const std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
  const std::vector<Vector3> two = {{0, 0, 0}, {0, 0, -4}};
  const Vector3 up(0, 1, 0);
  // Lines are stored as vertex pairs, so three points give 2 segments (4 vertices) open or 3
  // segments (6) closed, and a circle's 25 segments give 50. A strip uses 6 vertices per segment:
  // two points give 6, closing adds a segment back for 12, and three closed points give 3 × 6 =
  // 18.
  const ShapeCase cases[] = {
      {"line", [](Visualization& v) { v.TemporaryLine({0, 0, 0}, {1, 1, 1}, 0xFFFFFFFF); }, 2, 0},
      {"open polyline of 3", [&](Visualization& v) { v.TemporaryLines(three, 0xFFFFFFFF, false); }, 4, 0},
      {"closed polyline of 3", [&](Visualization& v) { v.TemporaryLines(three, 0xFFFFFFFF, true); }, 6, 0},
      {"arrow", [](Visualization& v) { v.TemporaryArrow({0, 0, 0}, {0, 0, -2}, 0xFFFFFFFF, 0.5f); }, 6, 0},
      {"circle", [](Visualization& v) { v.TemporaryCircle({0, 0, 0}, 1, 0xFFFFFFFF, true); }, 50, 0},
      {"two circles", [&](Visualization& v) { v.TemporaryCircles(two, 1, 0xFFFFFFFF, false); }, 100, 0},
      {"triangle", [](Visualization& v) { v.TemporaryTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0xFFFFFFFF); }, 0, 3},
      {"box", [](Visualization& v) { v.TemporaryBox({1, 2}, 3, 4, 0xFFFFFFFF); }, 0, 12},
      {"strip of 2", [&](Visualization& v) { v.TemporaryStrip(two, 0xFFFFFFFF, 1, false, up); }, 0, 6},
      {"closed strip of 2", [&](Visualization& v) { v.TemporaryStrip(two, 0xFFFFFFFF, 1, true, up); }, 0, 12},
      {"closed strip of 3", [&](Visualization& v) { v.TemporaryStrip(three, 0xFFFFFFFF, 1, true, up); }, 0, 18},
  };
  for (const ShapeCase& shape : cases) {
    // Clearing both layers before each case makes the counts that case's alone.
    mShapes.Clear(true);
    shape.add(mShapes);
    EXPECT_EQ(Lines().size(), shape.lineVertices) << shape.name;
    EXPECT_EQ(Triangles().size(), shape.triangleVertices) << shape.name;
  }
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(VisualizationTest, ShapesLieWhereTheirDefinitionsPutThem)
{
  // sin and cos of 6 / 25 of a turn: 0.998 and 0.063.
  mShapes.TemporaryCircle({0, 0, 0}, 1, 0xFFFFFFFF, true);
  ExpectAt(Lines()[0], {0, 0, 1}, "the circle's first point");
  // Each line has its own two vertices, so point k sits at indices 2k - 1 and 2k: the seventh
  // point (k = 6) is at 11 and 12.
  ExpectAt(Lines()[11], {0.998f, 0, 0.063f}, "the circle's seventh point ends the sixth line");
  ExpectAt(Lines()[12], {0.998f, 0, 0.063f}, "and begins the seventh");
  ExpectAt(Lines()[49], {0, 0, 1}, "the last line closes the circle");
  mShapes.Clear(false);
  // Passing false gives an upright circle: with radius 2 it starts at the centre plus (0, 2, 0),
  // that is (1, 4, 3).
  mShapes.TemporaryCircle({1, 2, 3}, 2, 0xFFFFFFFF, false);
  ExpectAt(Lines()[0], {1, 4, 3}, "an upright circle starts above its centre");

  // Along -z with a head of 1: right is (-z) x y = (1, 0, 0).
  mShapes.Clear(false);
  mShapes.TemporaryArrow({0, 0, 0}, {0, 0, -10}, 0xFFFFFFFF, 1);
  // The shaft takes vertices 0 and 1 and the head lines take 2-3 and 4-5. Each head line ends 1
  // back from (0, 0, -10), at z -9, and 1 to either side in x.
  ExpectAt(Lines()[3], {1, 0, -9}, "the arrow's right head line");
  ExpectAt(Lines()[5], {-1, 0, -9}, "the arrow's left head line");

  mShapes.Clear(false);
  // The Vector2 corner gives x and y with z 0; width 3 and height 4 from (1, 2) put the far corner
  // at (4, 6).
  mShapes.TemporaryBox({1, 2}, 3, 4, 0xFFFFFFFF);
  for (const MeshVertex& vertex : Triangles()) {
    EXPECT_EQ(vertex.position.z, 0.0f);
  }
  ExpectAt(Triangles()[1], {4, 2, 0}, "the box's lower right corner");
  ExpectAt(Triangles()[2], {4, 6, 0}, "the box's far corner");

  // Along -z across up: the side is up x (p0 - p1) = (0, 1, 0) x (0, 0, 4)
  // = (4, 0, 0), unit (1, 0, 0); half the width of 2 either way.
  mShapes.Clear(false);
  mShapes.TemporaryStrip({{0, 0, 0}, {0, 0, -4}}, 0xFFFFFFFF, 2, false, {0, 1, 0});
  // The first triangle runs first left, current left, current right; index 3 starts the second
  // with first right.
  ExpectAt(Triangles()[0], {-1, 0, 0}, "first left");
  ExpectAt(Triangles()[1], {-1, 0, -4}, "current left");
  ExpectAt(Triangles()[2], {1, 0, -4}, "current right");
  ExpectAt(Triangles()[3], {1, 0, 0}, "first right");
  EXPECT_TRUE(mErrors.Messages().empty()) << mErrors.AllMessages();
}

TEST_F(VisualizationTest, ColoursBecomeVertexWordsWithRedInTheLowByte)
{
  mShapes.TemporaryLine({0, 0, 0}, {1, 0, 0}, 0xFF00FF00);
  mShapes.TemporaryTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0x80112233);
  // 0xFF00FF00 comes back unchanged because its red and blue bytes are both zero; 0x80112233 shows
  // the swap, with alpha and green kept in place.
  EXPECT_EQ(Lines()[0].color, 0xFF00FF00u);
  EXPECT_EQ(Triangles()[2].color, 0x80332211u);
  // Debug vertices carry a zero normal and zero uv.
  EXPECT_EQ(Lines()[1].normal, Vector3(0, 0, 0));
  EXPECT_EQ(Lines()[1].uv, Vector2(0, 0));
}

TEST_F(VisualizationTest, ClearingKeepsThePersistentLayerUnlessAsked)
{
  mShapes.TemporaryLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFF);
  mShapes.PersistentLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFF);
  mShapes.PersistentBox({0, 0}, 1, 1, 0xFFFFFFFF);
  mShapes.PersistentStrip({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, 0xFFFFFFFF, 1, false);
  mShapes.Clear(false);
  EXPECT_TRUE(Lines().empty());
  // The temporary layer is empty, while the persistent line keeps its 2 vertices and the triangles
  // hold the box's 12 plus the open three-point strip's 2 × 6.
  EXPECT_EQ(mShapes.GetPersistentShapes().mLines.size(), 2u);
  EXPECT_EQ(mShapes.GetPersistentShapes().mTriangles.size(), 12u + 12u);
  mShapes.Clear(true);
  EXPECT_TRUE(mShapes.GetPersistentShapes().mLines.empty());
  EXPECT_TRUE(mShapes.GetPersistentShapes().mTriangles.empty());
}

TEST_F(VisualizationTest, TooFewPointsAreReportedAndAddNothing)
{
  const std::vector<Vector3> one = {{1, 2, 3}};
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Expected pointList to contain at least 2 points to render a line.",
       [&] { mShapes.TemporaryLines(one, 0xFFFFFFFF, true); }},
      {"Expected pointList to contain at least 2 points to render a line.",
       [&] { mShapes.PersistentLines({}, 0xFFFFFFFF, false); }},
      {"Expected a strip to contain at least two points to render.",
       [&] { mShapes.TemporaryStrip(one, 0xFFFFFFFF, 1, true, {0, 1, 0}); }},
      {"Expected a strip to contain at least two points to render.",
       [&] { mShapes.PersistentStrip(one, 0xFFFFFFFF, 1, true); }},
  };
  for (const auto& [message, add] : cases) {
    // The recorder is emptied per case, so each call must report exactly one message.
    mErrors.Clear();
    add();
    EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{message});
    // A refused shape adds nothing to either layer.
    EXPECT_TRUE(Lines().empty() && Triangles().empty());
    EXPECT_TRUE(mShapes.GetPersistentShapes().mLines.empty() && mShapes.GetPersistentShapes().mTriangles.empty());
  }
}

TEST_F(VisualizationTest, DrawingWithoutAProgramIsReportedAndDrawsNothing)
{
  // A handle of -1 leaves no program, so both Render and DrawAxes report, giving two identical
  // messages.
  Visualization::SetShader(-1);
  mShapes.TemporaryLine({0, 0, 0}, {1, 0, 0}, 0xFFFFFFFF);
  mShapes.Render();
  Visualization::DrawAxes(1, true);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>(2, "Expected visualization shader handle to have been set before Render call."));
  // Hidden, there is nothing to draw and nothing to report.
  mErrors.Clear();
  mShapes.SetVisible(false);
  mShapes.Render();
  EXPECT_TRUE(mErrors.Messages().empty());
  // Render leaves the temporary shapes stored; only Clear removes them.
  EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace
