// How fast a data file is read: a generated JSON text of about 5 MB, shaped
// like the system's data (objects of named numbers, strings and arrays),
// parsed from memory and loaded from a file. The reader alone, building
// nothing, shows how much of the time goes to allocating the values.

#include "moonquill/core/implementation/json_parser.h"
#include "moonquill/core/json_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr std::size_t kTargetSize = 5 * 1024 * 1024;

std::string GenerateJsonText()
{
  std::string text = "{\"entities\":[";
  char buffer[512];
  for (int index = 0; text.size() < kTargetSize; ++index) {
    std::snprintf(buffer, sizeof(buffer),
                  "%s\n  {\"name\":\"entity_%d\",\"kind\":\"prop \\\"crate\\\"\",\"id\":%d,\"health\":%d,"
                  "\"position\":[%.4f,%.4f,%.4f],\"scale\":%.6f,\"visible\":%s,\"tags\":[\"static\",\"layer_%d\"],"
                  "\"physics\":{\"mass\":%.3f,\"friction\":0.5,\"restitution\":0.25,\"sleeping\":false}}",
                  index == 0 ? "" : ",", index, index, 100 + index % 50, index * 0.25, -index * 1.5, index * 0.125,
                  1.0 + index % 7 * 0.1, index % 2 ? "true" : "false", index % 10, 10.0 + index % 13);
    text += buffer;
  }
  text += "\n]}\n";
  return text;
}

const std::string& JsonText()
{
  static const std::string text = GenerateJsonText();
  return text;
}

void BM_ParseJson(benchmark::State& state)
{
  const std::string& text = JsonText();
  for (auto _ : state) {
    Moonquill::Core::DynamicStructure data = Moonquill::Core::ParseJson(text);
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_LoadJsonFile(benchmark::State& state)
{
  const std::string& text = JsonText();
  const std::string path = "/tmp/json_parse_benchmark_" + std::to_string(::getpid()) + ".json";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  for (auto _ : state) {
    Moonquill::Core::DynamicStructure data = Moonquill::Core::LoadJsonFile(path);
    benchmark::DoNotOptimize(data);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadJsonFile)->Unit(benchmark::kMillisecond);

// Reads every token and keeps nothing.
struct DiscardingBuilder
{
  struct ValueType
  {
  };
  static ValueType Null() { return {}; }
  static ValueType Boolean(bool) { return {}; }
  static ValueType Integer(std::int64_t) { return {}; }
  static ValueType Real(double) { return {}; }
  static ValueType String(std::string&&) { return {}; }
  static ValueType Object() { return {}; }
  static ValueType Array(std::vector<ValueType>& elements)
  {
    elements.clear();
    return {};
  }
  static bool IsNull(const ValueType&) { return false; }
  static void SetMember(ValueType&, const std::string&, ValueType&&) {}
};

void BM_ReadWithoutBuilding(benchmark::State& state)
{
  const std::string& text = JsonText();
  for (auto _ : state) {
    mqImplementation::JsonParser<DiscardingBuilder> parser(text.data(), text.data() + text.size());
    DiscardingBuilder::ValueType value;
    benchmark::DoNotOptimize(parser.Parse(&value));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadWithoutBuilding)->Unit(benchmark::kMillisecond);

void BM_Deserialize(benchmark::State& state)
{
  const std::string& text = JsonText();
  for (auto _ : state) {
    json::Value value = json::Deserialize(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Deserialize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
