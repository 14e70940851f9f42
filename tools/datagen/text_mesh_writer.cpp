/*
 * Serialises MeshData as text: the magic and version lines, a line with the vertex and face
 * counts, one line of twelve numbers per vertex, then one line per triangle. AppendNumbers writes
 * space-separated values and ends the line; ChannelFraction turns one colour byte into 0..1.
 */
#include "datagen/text_mesh_writer.h"

#include "datagen/vertex_color.h"

#include <cstdio>

namespace Datagen {

namespace {

void AppendNumber(std::string& text, float value)
{
  // 32 bytes is more than %.9g needs for any float.
  char digits[32];
  // Adding zero turns -0 into 0, so that no file says "-0".
  std::snprintf(digits, sizeof(digits), "%.9g", double(value + 0.0f));
  text += digits;
}

void AppendNumbers(std::string& text, std::initializer_list<float> values)
{
  const char* separator = "";
  for (const float value : values) {
    text += separator;
    AppendNumber(text, value);
    separator = " ";
  }
  text += '\n';
}

float ChannelFraction(std::uint32_t color, int channel)
{
  return float(ColorChannel(color, channel)) / 255.0f;
}

}  // namespace

std::string WriteTextMesh(const MeshData& mesh)
{
  // The face count is the index count divided by three, one triangle per face.
  std::string text = "MSHT\n1\n" + std::to_string(mesh.vertices.size()) + " " +
                     std::to_string(mesh.indices.size() / 3) + "\n";
  for (const MeshVertex& vertex : mesh.vertices) {
    const Vector3& p = vertex.position;
    const Vector3& n = vertex.normal;
    const std::uint32_t c = vertex.color;
    // The file orders colour as alpha, red, green, blue, so channel 3 comes first, then 0, 1 and
    // 2.
    AppendNumbers(text, {p.x, p.y, p.z, n.x, n.y, n.z, ChannelFraction(c, 3), ChannelFraction(c, 0),
                         ChannelFraction(c, 1), ChannelFraction(c, 2), vertex.uv.x, vertex.uv.y});
  }
  // Each triangle's indices are written in stored order, which keeps its winding.
  for (std::size_t index = 0; index < mesh.indices.size(); index += 3) {
    text += std::to_string(mesh.indices[index]) + " " + std::to_string(mesh.indices[index + 1]) + " " +
            std::to_string(mesh.indices[index + 2]) + "\n";
  }
  return text;
}

}  // namespace Datagen
