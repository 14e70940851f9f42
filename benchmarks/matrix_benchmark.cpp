// Matrix4 multiply, inverse and point transform against GLM in the same
// run. Both libraries hold the same 16 floats for a transform, so each pair
// of benchmarks works on identical data.

#include "moonquill/math/mq_matrix.h"

#include <glm/glm.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>

namespace {

using Moonquill::Math::Matrix4;
using Moonquill::Math::Vector3;

// The benchmarks cycle through 256 matrices and points, so the rounds do not all reuse one value.
constexpr std::size_t kInputCount = 256;

// Well-conditioned random matrices, the same for both libraries.
struct Inputs
{
  Inputs()
  {
    // A fixed seed, so every run and both libraries see the same numbers.
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    for (std::size_t index = 0; index < kInputCount; ++index) {
      for (int element = 0; element < 16; ++element) {
        // Elements 0, 5, 10 and 15 form the diagonal. Adding 4 puts each diagonal value between 3
        // and 5, against off-diagonal values of at most 1 in size, which keeps the matrices far
        // from singular so their inverses exist.
        matrices[index][element] = value(engine) + ((element % 5 == 0) ? 4.0f : 0.0f);
      }
      // Copies the 16 floats in the order Matrix4 stores them, so glmMatrices[i] holds the same
      // numbers as matrices[i].
      std::memcpy(&glmMatrices[index][0][0], static_cast<const float*>(matrices[index]), sizeof(float) * 16);
      points[index] = Vector3(value(engine), value(engine), value(engine));
      // w is 1, so GLM's product with the matrix includes the translation, as it does for a point.
      glmPoints[index] = glm::vec4(points[index].x, points[index].y, points[index].z, 1.0f);
    }
  }

  std::array<Matrix4, kInputCount> matrices;
  std::array<glm::mat4, kInputCount> glmMatrices;
  std::array<Vector3, kInputCount> points;
  std::array<glm::vec4, kInputCount> glmPoints;
};

const Inputs& TheInputs()
{
  // Built on first use, before any timed loop starts.
  static const Inputs inputs;
  return inputs;
}

// Runs operation on input index 0, 1, 2, ... in turn, keeping its result.
template<typename Operation>
void RunOverInputs(benchmark::State& state, Operation operation)
{
  const Inputs& inputs = TheInputs();
  std::size_t index = 0;
  for (auto _ : state) {
    // Passes the current index and the next one, wrapping around, so index 255 pairs with 0.
    auto result = operation(inputs, index, (index + 1) % kInputCount);
    // Keeps the result so the operation cannot be optimised away.
    benchmark::DoNotOptimize(result);
    index = (index + 1) % kInputCount;
  }
}

// The product applies the first matrix, then the second: GLM writes that
// second * first.
void Matrix4Multiply(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t first, std::size_t second) {
    return inputs.matrices[first] * inputs.matrices[second];
  });
}
BENCHMARK(Matrix4Multiply);

void MatrixMultiplyFunction(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t first, std::size_t second) {
    // product is filled by MatrixMultiply through its pointer, with the operands in the same order
    // as in Matrix4Multiply.
    Matrix4 product{Moonquill::Math::NoInitialization()};
    Moonquill::Math::MatrixMultiply(&product, &inputs.matrices[first], &inputs.matrices[second]);
    return product;
  });
}
BENCHMARK(MatrixMultiplyFunction);

void GlmMultiply(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t first, std::size_t second) {
    // The operands are reversed, as the note above explains, so this computes the same product as
    // Matrix4Multiply.
    return inputs.glmMatrices[second] * inputs.glmMatrices[first];
  });
}
BENCHMARK(GlmMultiply);

void Matrix4Inverse(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t index, std::size_t) {
    return inputs.matrices[index].ComputeInverse();
  });
}
BENCHMARK(Matrix4Inverse);

void GlmInverse(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t index, std::size_t) {
    return glm::inverse(inputs.glmMatrices[index]);
  });
}
BENCHMARK(GlmInverse);

void Matrix4TransformCoordinate(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t index, std::size_t) {
    return inputs.matrices[index].TransformCoordinate(inputs.points[index]);
  });
}
BENCHMARK(Matrix4TransformCoordinate);

void GlmTransformPoint(benchmark::State& state)
{
  RunOverInputs(state, [](const Inputs& inputs, std::size_t index, std::size_t) {
    // Keeps x, y and z of the four-component product and drops w, with no divide.
    return glm::vec3(inputs.glmMatrices[index] * inputs.glmPoints[index]);
  });
}
BENCHMARK(GlmTransformPoint);

}  // namespace

BENCHMARK_MAIN();
