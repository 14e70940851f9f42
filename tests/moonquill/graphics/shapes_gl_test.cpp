// Boxes, circles, outlines and lines drawn on an OpenGL 3.2 core context
// and read back at pixels worked out by hand.

#include "graphics_fixture.h"

#include "moonquill/graphics/camera.h"
#include "moonquill/graphics/line_container.h"
#include "moonquill/graphics/outlined_polygon_shape.h"

#include <string>
#include <vector>

namespace {

using namespace Moonquill::Graphics;
using namespace TestSupport;
using Moonquill::Math::Vector2;

// Opaque colours for the shapes; when read back they are compared with kRed, kGreen and kBlue.
const Color kRedColor(0xFFFF0000u);
const Color kGreenColor(0xFF00FF00u);
const Color kBlueColor(0xFF0000FFu);

// Each case draws a single graphic in a frame of its own and then checks pixels worked out by
// hand.
class ShapesTest : public GraphicsFixture<GLContextFixture>
{
protected:
  void TearDown() override
  {
    // Cases set cameras that are locals; clearing the active one keeps a camera from outliving its
    // case or affecting the next.
    SetActiveCamera(nullptr);
    GraphicsFixture<GLContextFixture>::TearDown();
  }

  void Draw(Graphic& graphic)
  {
    // Draws one frame that holds only this graphic, after which Pixel reads the result.
    DrawFrame([&] { graphic.Render(); });
  }

  // How many pixels of row y from x0 to x1 have the colour.
  int CountInRow(int y, int x0, int x1, const Rgba& color)
  {
    // The range is inclusive, so x0 = 20 and x1 = 29 check 10 pixels.
    int count = 0;
    for (int x = x0; x <= x1; ++x) {
      count += Pixel(x, y) == color ? 1 : 0;
    }
    return count;
  }
};

TEST_F(ShapesTest, DrawsABoxOverItsRectangle)
{
  // Position is the top-left corner with y growing downward: 20 × 10 at (10, 20) covers pixels
  // 10–29 across and 20–29 down.
  BoxShape box(20.0f, 10.0f, kRedColor, Vector2(10.0f, 20.0f));
  EXPECT_EQ(box.GetPixelWidth(), 20);
  EXPECT_EQ(box.GetPixelHeight(), 10);
  Draw(box);
  for (const auto& [x, y] : {std::pair{10, 20}, {29, 20}, {10, 29}, {29, 29}}) {
    EXPECT_EQ(Pixel(x, y), kRed) << x << ", " << y;
  }
  // One pixel past each edge is black, so the box adds no extra row or column.
  for (const auto& [x, y] : {std::pair{9, 20}, {30, 20}, {10, 19}, {10, 30}}) {
    EXPECT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
  }
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ShapesTest, FillsACircleWithinItsBoundingBox)
{
  // Radius 8, 30 segments: the rim runs through (16, 8) and (0, 8); its
  // highest and lowest points are at 84 and 96 degrees, 8 x sin 84 = 7.96
  // from the centre, so the height truncates to 15.
  CircleShape circle(8.0f, kGreenColor, Vector2(20.0f, 20.0f), 30);
  // The rim reaches 0 and 180 degrees, so the width is the full 2 × 8 = 16.
  EXPECT_EQ(circle.GetPixelWidth(), 16);
  EXPECT_EQ(circle.GetPixelHeight(), 15);
  Draw(circle);
  // Position is the top-left of the bounding box, so the centre is 20 + 8 = 28 on both axes; 21
  // and 34 lie inside the rim on row 28, while 37 lies beyond it.
  EXPECT_EQ(Pixel(28, 28), kGreen);
  EXPECT_EQ(Pixel(21, 28), kGreen);
  EXPECT_EQ(Pixel(34, 28), kGreen);
  // (21, 21) is about 9.9 from the centre, outside the radius of 8 but inside the box.
  EXPECT_EQ(Pixel(21, 21), kBlack);  // outside the rim, inside the box
  EXPECT_EQ(Pixel(37, 28), kBlack);
}

TEST_F(ShapesTest, DrawsACircleOutlineOverAnInvisibleFill)
{
  // The half pixel puts rim vertices on pixel centres; the fill is fully
  // transparent and therefore discarded.
  OutlinedCircleShape circle(10.0f, Color(0x00000000u), kRedColor, Vector2(20.5f, 20.5f), 30);
  Draw(circle);
  // The centre is 20.5 + 10 = 30.5; the rightmost rim point at 40.5 falls on the centre of pixel
  // 40.
  EXPECT_EQ(Pixel(40, 30), kRed);                   // the rightmost rim point
  EXPECT_EQ(Pixel(30, 30), kBlack);                 // the centre
  // The leftmost rim at 20.5 may rasterize on a neighbouring column, so a three-pixel window is
  // counted.
  EXPECT_GE(CountInRow(30, 19, 21, kRed), 1);       // the leftmost rim
  EXPECT_EQ(CountInRow(30, 22, 38, kRed), 0);       // nothing in between
  EXPECT_GE(CountInRow(20, 28, 32, kRed), 1);       // the top of the rim
  // Row 18 lies above the rim's top at row 20, so no red may appear there.
  EXPECT_EQ(CountInRow(18, 0, 63, kRed), 0);        // nothing above it
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ShapesTest, DrawsAnOutlineAroundTheFillAndMovesBothWithTheCamera)
{
  // At half-pixel positions the outline runs through pixel centres: rows
  // and columns 10 and 30 around a fill of pixels 10 to 29.
  OutlinedBoxShape box(20.0f, 20.0f, kBlueColor, kRedColor, Vector2(10.5f, 10.5f));
  EXPECT_EQ(box.GetPixelWidth(), 20);
  // Drawn once with the camera at the origin and once moved 5 to the right; every pixel then
  // appears 5 further left.
  for (const float cameraX : {0.0f, 5.0f}) {
    Camera camera;
    camera.SetPosition(Vector2(cameraX, 0.0f));
    SetActiveCamera(camera);
    Draw(box);
    // Camera offsets are whole numbers, so the shift is exact.
    const int shift = static_cast<int>(cameraX);
    for (const auto& [x, y] : {std::pair{20, 30}, {30, 20}, {20, 10}, {10, 20}}) {
      EXPECT_EQ(Pixel(x - shift, y), kRed) << "outline " << x - shift << ", " << y;
    }
    EXPECT_EQ(Pixel(20 - shift, 20), kBlue);
    // Column 31 and row 31 lie just past the outline at 30.
    EXPECT_EQ(Pixel(31 - shift, 20), kBlack);
    EXPECT_EQ(Pixel(20 - shift, 31), kBlack);
    // The camera is a loop local, so it is cleared before it goes out of scope.
    SetActiveCamera(nullptr);
  }

  // The fill's colour changes alone.
  box.SetColor(kGreenColor);
  Draw(box);
  EXPECT_EQ(Pixel(20, 20), kGreen);
  EXPECT_EQ(Pixel(20, 30), kRed);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ShapesTest, DrawsALineInItsLocalSpaceAndSoDoesItsCopy)
{
  Line line(Vector2(0.0f, 0.0f), Vector2(10.0f, 0.0f), kGreenColor);
  // The half-pixel position puts the line on the pixel centres of row 30, from 20.5 to 30.5.
  line.SetPosition(20.5f, 30.5f);
  // The copy is made after positioning, so it keeps both the position and the colour.
  const Line copy(line);
  // const_cast is only needed because Draw takes a non-const Graphic.
  for (Line* drawn : {&line, const_cast<Line*>(&copy)}) {
    Draw(*drawn);
    // Exactly pixels 20 to 29 are lit; the end at x 30 is not drawn.
    EXPECT_EQ(CountInRow(30, 20, 29, kGreen), 10);
    EXPECT_EQ(Pixel(19, 30), kBlack);
    EXPECT_EQ(Pixel(30, 30), kBlack);
    EXPECT_EQ(Pixel(25, 31), kBlack);
  }

  // The new end makes the line vertical, running down column 20 from row 30 toward row 35.
  line.SetEnd(Vector2(0.0f, 5.0f));
  line.SetColor(kRedColor);
  Draw(line);
  EXPECT_EQ(Pixel(20, 32), kRed);
  // (25, 30) turning black shows that the old horizontal segment is gone.
  EXPECT_EQ(Pixel(25, 30), kBlack);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ShapesTest, DrawsLineStripsAndNothingForASingleVertex)
{
  LineContainer lines;
  lines.SetColor(kBlueColor);
  lines.AddVertex(Vector2(0.0f, 0.0f));
  // A single vertex draws nothing, even after positioning.
  lines.SetPosition(10.5f, 10.5f);
  Draw(lines);
  EXPECT_EQ(Pixel(10, 10), kBlack);

  lines.AddVertex(Vector2(5.0f, 0.0f));
  lines.AddVertex(Vector2(5.0f, 5.0f));
  // As a strip the three vertices draw two segments, (10, 10) to (15, 10) and (15, 10) to (15,
  // 15), which are hit at (12, 10) and (15, 12).
  lines.SetAsLineStrip();
  Draw(lines);
  EXPECT_EQ(Pixel(12, 10), kBlue);
  EXPECT_EQ(Pixel(15, 12), kBlue);
  EXPECT_TRUE(mErrors.Messages().empty());
}

TEST_F(ShapesTest, RecoloursItsVerticesAndTheOnesAddedLater)
{
  PolygonShape shape;
  shape.SetColor(kRedColor);
  for (const Vector2& corner : {Vector2(0, 0), Vector2(8, 0), Vector2(0, 8)}) {
    shape.AddVertex(corner);
  }
  // The second SetColor recolours the three vertices already added as well as the three added
  // later, so the first triangle is blue too.
  shape.SetColor(kBlueColor);
  for (const Vector2& corner : {Vector2(8, 0), Vector2(8, 8), Vector2(0, 8)}) {
    shape.AddVertex(corner);
  }
  Draw(shape);
  // (1, 1) lies in the first triangle and (6, 6) in the second.
  EXPECT_EQ(Pixel(1, 1), kBlue);
  EXPECT_EQ(Pixel(6, 6), kBlue);
  EXPECT_TRUE(mErrors.Messages().empty());
}

// One row of the table: a name, a vertex count, a member pointer choosing the primitive type
// (nullptr keeps the default Triangles), and the expected message or nullptr for none.
struct VertexCountCase
{
  const char* name;
  int vertices;
  void (PolygonShape::*setType)();
  const char* reported;
};

TEST_F(ShapesTest, ReportsVertexCountsItsPrimitiveTypeCannotDraw)
{
  // Four vertices are not a multiple of 3 for triangles; two are fewer than 3 for each type; zero
  // report nothing.
  const VertexCountCase cases[] = {
      {"four triangle vertices", 4, nullptr,
       "mqExternalError: Expected at least vertices to contain a multiple of 3 for a PolygonContainer with type "
       "Triangles"},
      {"two triangle vertices", 2, nullptr,
       "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type Triangles"},
      {"two strip vertices", 2, &PolygonShape::SetAsTriangleStrip,
       "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type TriangleStrip"},
      {"two fan vertices", 2, &PolygonShape::SetAsTriangleFan,
       "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type TriangleFan"},
      {"two loop vertices", 2, &PolygonShape::SetAsLineLoop,
       "mqExternalError: Expected at least 3 vertices to be added to a PolygonContainer with type LineLoop"},
      {"no vertices", 0, nullptr, nullptr},
  };
  for (const VertexCountCase& test : cases) {
    // Cleared per case so each case compares only its own messages.
    mErrors.Clear();
    PolygonShape shape;
    shape.SetColor(kRedColor);
    if (test.setType != nullptr) {
      (shape.*test.setType)();
    }
    for (int vertex = 0; vertex < test.vertices; ++vertex) {
      // Vertex k goes to (30 × (k mod 2), 30 × (k / 2)): 0 → (0, 0), 1 → (30, 0), 2 → (0, 30), 3 →
      // (30, 30). A triangle of the first three would cover row 5, so zero red pixels there means
      // nothing was drawn.
      shape.AddVertex(Vector2(static_cast<float>(vertex % 2) * 30.0f, static_cast<float>(vertex / 2) * 30.0f));
    }
    Draw(shape);
    EXPECT_EQ(CountInRow(5, 0, 63, kRed), 0) << test.name;
    if (test.reported != nullptr) {
      EXPECT_EQ(mErrors.Messages(), std::vector<std::string>{test.reported}) << test.name;
    }
    else {
      EXPECT_TRUE(mErrors.Messages().empty()) << test.name;
      // An empty shape has a pixel width of 0.
      EXPECT_EQ(shape.GetPixelWidth(), 0);
    }
  }
}

TEST_F(ShapesTest, CoversTheScreenWithAFullScreenQuad)
{
  FullScreenQuad quad(kGreenColor);
  // The quad's width is the screen's width, and its fill reaches both corner pixels.
  EXPECT_EQ(quad.GetPixelWidth(), kWidth);
  Draw(quad);
  EXPECT_EQ(Pixel(0, 0), kGreen);
  EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kGreen);
}

TEST_F(ShapesTest, ReportsACircleWithoutSegmentsAndDrawsNothing)
{
  // Zero segments are reported once, at construction; the width is 0, and drawing afterwards adds
  // no further message.
  CircleShape circle(8.0f, kRedColor, Vector2(0.0f, 0.0f), 0);
  EXPECT_EQ(mErrors.Messages(),
            std::vector<std::string>{"mqExternalError: Expected a circle to have at least 1 segment, got 0."});
  EXPECT_EQ(circle.GetPixelWidth(), 0);
  mErrors.Clear();
  Draw(circle);
  EXPECT_TRUE(mErrors.Messages().empty());
}

}  // namespace
