#include "datagen/starting_stand_mesh.h"

#include "datagen/vertex_color.h"

namespace Datagen {

namespace {

constexpr std::uint32_t kSteel = VertexColor(150, 154, 160);
constexpr std::uint32_t kPanelBlack = VertexColor(24, 24, 26);
constexpr std::uint32_t kChequerWhite = VertexColor(240, 240, 240);

// Where the lamps' centres are: across, up and in front.
constexpr float kLampX[] = {3.67588f, 4.42941f, 5.17f};
constexpr float kLampY = 5.32658f;
constexpr float kLampZ = 0.21f;

// A box from x = inner to outer and its mirror image on the other side.
void AddMirroredBoxes(MeshBuilder& builder, float inner, float outer, const Vector2& heights, const Vector2& depths,
                      std::uint32_t color)
{
  builder.AddBox(Vector3(inner, heights.x, depths.x), Vector3(outer, heights.y, depths.y), color);
  builder.AddBox(Vector3(-outer, heights.x, depths.x), Vector3(-inner, heights.y, depths.y), color);
}

void AddPostsAndBeam(MeshBuilder& builder)
{
  AddMirroredBoxes(builder, 5.7f, 6.1f, Vector2(0.0f, 6.3f), Vector2(-0.2f, 0.2f), kSteel);
  AddMirroredBoxes(builder, 5.62f, 6.3f, Vector2(0.0f, 0.1f), Vector2(-0.5f, 0.5f), kSteel);
  builder.AddBox(Vector3(-6.1f, 5.85f, -0.2f), Vector3(6.1f, 6.3f, 0.1f), kSteel);
}

// The panels behind the lamps, and a visor over each lamp.
void AddLampPanels(MeshBuilder& builder)
{
  // The panels' fronts meet the backs of the lamps (0.12 m deep).
  AddMirroredBoxes(builder, 3.3f, 5.55f, Vector2(4.95f, 5.85f), Vector2(-0.12f, kLampZ - 0.12f), kPanelBlack);
  for (const float lampX : kLampX) {
    AddMirroredBoxes(builder, lampX - 0.3f, lampX + 0.3f, Vector2(kLampY + 0.3f, kLampY + 0.34f),
                     Vector2(kLampZ - 0.12f, kLampZ + 0.24f), kPanelBlack);
  }
}

// Two rows of squares across the middle, black and white by turns.
void AddBanner(MeshBuilder& builder)
{
  constexpr int kColumns = 16;
  constexpr float kLeft = -3.2f;
  constexpr float kSquare = 6.4f / kColumns;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const float x = kLeft + column * kSquare;
      const float y = 5.85f - (row + 1) * kSquare;
      const std::uint32_t color = ((row + column) % 2 == 0) ? kChequerWhite : kPanelBlack;
      builder.AddFlatPolygon({Vector3(x, y, -0.05f), Vector3(x + kSquare, y, -0.05f),
                              Vector3(x + kSquare, y + kSquare, -0.05f), Vector3(x, y + kSquare, -0.05f)},
                             color, Vector3(0, 0, 1));
    }
  }
}

}  // namespace

MeshData StartingStandMesh()
{
  MeshBuilder builder;
  AddPostsAndBeam(builder);
  AddLampPanels(builder);
  AddBanner(builder);
  return builder.Build();
}

}  // namespace Datagen
