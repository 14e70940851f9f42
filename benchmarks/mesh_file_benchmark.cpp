// How fast mesh files load, in MB/s: a binary file of 1,000,000 triangles
// (about 30 MB) and a text file of 100,000 triangles, both written here and
// loaded from the page cache with every check and the upload to a 3.2 core
// context (llvmpipe). Peers in the same run: a plain read of the same binary
// file, and the text's tokens parsed from memory with stream extraction and
// with std::from_chars; our own parser from memory too, for the like-for-like
// ratio. Needs an X display (DISPLAY).

#include "benchmark_window.h"

#include "bwk/implementation/mesh_file_reader.h"
#include "bwk/implementation/text_mesh_parser.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Brasswick::MeshVertex;
using Brasswick::VertexIndex;
using bwkImplementation::MeshImplementation;

// A rolling height field of columns x rows quads, two triangles each.
std::unique_ptr<MeshImplementation> GridMesh(std::uint32_t columns, std::uint32_t rows)
{
  std::unique_ptr<MeshImplementation> mesh(bwkImplementation::CreateMesh());
  mesh->mFlags = 15;
  for (std::uint32_t row = 0; row <= rows; ++row) {
    for (std::uint32_t column = 0; column <= columns; ++column) {
      MeshVertex vertex;
      const float x = float(column);
      const float z = float(row);
      vertex.position = Moonquill::Math::Vector3(x, std::sin(x * 0.1f) * std::cos(z * 0.1f) * 4.0f, z);
      vertex.normal = Moonquill::Math::Vector3(std::sin(x * 0.3f) * 0.2f, 1.0f, std::cos(z * 0.3f) * 0.2f);
      vertex.normal.Normalize();
      vertex.color = 0xFF000000u | (column & 0xFF) << 8 | (row & 0xFF);
      vertex.uv = Moonquill::Math::Vector2(x / float(columns), z / float(rows));
      mesh->mVertices.push_back(vertex);
    }
  }
  for (std::uint32_t row = 0; row < rows; ++row) {
    for (std::uint32_t column = 0; column < columns; ++column) {
      const VertexIndex corner = row * (columns + 1) + column;
      const VertexIndex below = corner + columns + 1;
      mesh->mIndices.insert(mesh->mIndices.end(), {corner, corner + 1, below + 1, corner, below + 1, below});
    }
  }
  return mesh;
}

// The text form with magic, as a mesh tool would write it.
std::string TextOf(const MeshImplementation& mesh)
{
  std::string text = "MSHt\n1\n" + std::to_string(mesh.mVertices.size()) + " " +
                     std::to_string(mesh.mIndices.size() / 3) + "\n";
  char line[256];
  for (const MeshVertex& vertex : mesh.mVertices) {
    const auto channel = [&vertex](int shift) { return float((vertex.color >> shift) & 0xFF) / 255.0f; };
    std::snprintf(line, sizeof(line), "%.4f %.4f %.4f %.4f %.4f %.4f %.3f %.3f %.3f %.3f %.4f %.4f\n",
                  vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x, vertex.normal.y,
                  vertex.normal.z, channel(24), channel(0), channel(8), channel(16), vertex.uv.x, vertex.uv.y);
    text += line;
  }
  for (std::size_t index = 0; index < mesh.mIndices.size(); index += 3) {
    text += std::to_string(mesh.mIndices[index]) + " " + std::to_string(mesh.mIndices[index + 1]) + " " +
            std::to_string(mesh.mIndices[index + 2]) + "\n";
  }
  return text;
}

std::string BenchmarkPath(const char* extension)
{
  return "/tmp/mesh_file_benchmark_" + std::to_string(::getpid()) + extension;
}

// The two files, written once; removed when the program ends.
struct MeshFiles
{
  MeshFiles() : binaryPath(BenchmarkPath(".mshb")), textPath(BenchmarkPath(".msh"))
  {
    GridMesh(500, 1000)->SaveBinaryMesh(binaryPath);
    text = TextOf(*GridMesh(250, 200));
    std::ofstream(textPath, std::ios::binary) << text;
  }
  ~MeshFiles()
  {
    std::remove(binaryPath.c_str());
    std::remove(textPath.c_str());
  }

  std::string binaryPath;
  std::string textPath;
  std::string text;
};

const MeshFiles& Files()
{
  static const MeshFiles files;
  return files;
}

std::int64_t FileSize(const std::string& path)
{
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  return std::int64_t(file.tellg());
}

// One context for the whole run: SDL starts only once per process.
const BenchmarkWindow& Window()
{
  static const BenchmarkWindow window("mesh file benchmark", 64, 64);
  return window;
}

// Loads path with every check and the upload, iteration after iteration.
void LoadMeshFile(benchmark::State& state, const std::string& path)
{
  if (!Window().IsReady()) {
    state.SkipWithError("no OpenGL 3.2 core context");
    return;
  }
  // The first large upload pays the driver's one-time setup (some 0.9 s on
  // llvmpipe); left in, it would be the only iteration measured.
  bwkImplementation::DestroyMesh(bwkImplementation::CreateMeshFromFile(path));
  for (auto _ : state) {
    MeshImplementation* mesh = bwkImplementation::CreateMeshFromFile(path);
    if (mesh == nullptr || !mesh->mIsUploaded) {
      state.SkipWithError("the mesh did not load");
      break;
    }
    state.PauseTiming();
    bwkImplementation::DestroyMesh(mesh);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void BM_LoadBinaryMesh(benchmark::State& state)
{
  LoadMeshFile(state, Files().binaryPath);
}
BENCHMARK(BM_LoadBinaryMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer: the same file read whole from the page cache into memory made
// for it, as the loader makes its arrays, without looking at the bytes.
void BM_ReadBinaryFile(benchmark::State& state)
{
  const std::string& path = Files().binaryPath;
  const std::size_t size = std::size_t(FileSize(path));
  for (auto _ : state) {
    std::vector<char> bytes(size);
    std::ifstream file(path, std::ios::binary);
    file.read(bytes.data(), std::streamsize(size));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(size));
}
BENCHMARK(BM_ReadBinaryFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadTextMesh(benchmark::State& state)
{
  LoadMeshFile(state, Files().textPath);
}
BENCHMARK(BM_LoadTextMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our parser alone, from memory, for the like-for-like comparison with the
// two peers below.
void BM_ParseTextMesh(benchmark::State& state)
{
  const std::string& text = Files().text;
  for (auto _ : state) {
    bwkImplementation::TextMeshContent content;
    std::string fault;
    const bool parsed = bwkImplementation::ParseTextMesh(text.data(), text.data() + text.size(),
                                                         bwkImplementation::TextMeshLayout::WithMagic, &content,
                                                         &fault);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTextMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tokens in the same order: version, counts, 12 floats a vertex,
// 3 indices a face, read with Read(unsigned&) and Read(float&).
template<typename Reader>
void ReadTokens(Reader& reader, std::vector<float>& floats, std::vector<std::uint32_t>& indices)
{
  std::uint32_t version = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t faceCount = 0;
  reader.Read(version);
  reader.Read(vertexCount);
  reader.Read(faceCount);
  floats.resize(std::size_t(vertexCount) * 12);
  indices.resize(std::size_t(faceCount) * 3);
  for (float& value : floats) {
    reader.Read(value);
  }
  for (std::uint32_t& value : indices) {
    reader.Read(value);
  }
}

struct StreamReader
{
  std::istringstream stream;
  template<typename Value>
  void Read(Value& value)
  {
    stream >> value;
  }
};

struct FromCharsReader
{
  const char* position;
  const char* end;
  template<typename Value>
  void Read(Value& value)
  {
    while (position != end && (*position == ' ' || *position == '\n')) {
      ++position;
    }
    position = std::from_chars(position, end, value).ptr;
  }
};

void BM_ParseTokensWithStreamExtraction(benchmark::State& state)
{
  const std::string& text = Files().text;
  std::vector<float> floats;
  std::vector<std::uint32_t> indices;
  for (auto _ : state) {
    StreamReader reader{std::istringstream(text.substr(4))};
    ReadTokens(reader, floats, indices);
    benchmark::DoNotOptimize(floats.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTokensWithStreamExtraction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseTokensWithFromChars(benchmark::State& state)
{
  const std::string& text = Files().text;
  std::vector<float> floats;
  std::vector<std::uint32_t> indices;
  for (auto _ : state) {
    FromCharsReader reader{text.data() + 4, text.data() + text.size()};
    ReadTokens(reader, floats, indices);
    benchmark::DoNotOptimize(floats.data());
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTokensWithFromChars)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
