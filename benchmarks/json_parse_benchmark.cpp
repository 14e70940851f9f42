// How fast a data file is read, against two widely used readers in the same
// run. Four generated texts: the system's data shape (objects of named
// numbers, strings and arrays, about 5 MB), a number-heavy file (arrays of
// coordinates, like a mesh or a path), an object-heavy file (a catalogue of
// named entries with messages holding \u escapes) and a mixed one. Each is
// parsed from memory by ParseJson, json::Deserialize and both peers, and
// loaded from a file by LoadJsonFile. The reader alone, building nothing,
// shows how much of the time goes to making the values.
//
// Compare the MB/s of a case with its peer on the same line's file, e.g.
// BM_ParseJson/numbers against BM_RapidJson/numbers.

#include "moonquill/core/implementation/json_parser.h"
#include "moonquill/core/json_file.h"
#include "peer_ratio.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// [SECTION] Generated texts

constexpr std::size_t kDataShapeSize = 5 * 1024 * 1024;
// Each of the other three texts grows to about 2 MB, against about 5 MB for the data shape.
constexpr std::size_t kKindSize = 2 * 1024 * 1024;

// Starts with head, then appends entries from appendEntry joined by a comma and a new line until
// the text reaches size. The last entry can carry it past size, so each text ends slightly over
// its target. appendEntry gets the buffer, its capacity and the entry's index, counting from 0.
template<typename AppendEntry>
std::string GenerateArray(const char* head, std::size_t size, AppendEntry appendEntry)
{
  std::string text = head;
  // snprintf stops at the buffer's 1024 bytes, so an entry must keep to 1023 characters or it is
  // cut short.
  char buffer[1024];
  for (int index = 0; text.size() < size; ++index) {
    if (index > 0) {
      text += ",\n  ";
    }
    appendEntry(buffer, sizeof(buffer), index);
    text += buffer;
  }
  // Closes the array and then the object that every head opens.
  text += "\n]}\n";
  return text;
}

std::string GenerateDataShape()
{
  // Each entity nests a position array, a tags array and a physics object, and its kind string
  // carries escaped quotes, so one entry mixes every kind of value.
  return GenerateArray("{\"entities\":[", kDataShapeSize, [](char* buffer, std::size_t size, int index) {
    std::snprintf(buffer, size,
                  "{\"name\":\"entity_%d\",\"kind\":\"prop \\\"crate\\\"\",\"id\":%d,\"health\":%d,"
                  "\"position\":[%.4f,%.4f,%.4f],\"scale\":%.6f,\"visible\":%s,\"tags\":[\"static\",\"layer_%d\"],"
                  "\"physics\":{\"mass\":%.3f,\"friction\":0.5,\"restitution\":0.25,\"sleeping\":false}}",
                  index, index, 100 + index % 50, index * 0.25, -index * 1.5, index * 0.125, 1.0 + index % 7 * 0.1,
                  index % 2 ? "true" : "false", index % 10, 10.0 + index % 13);
  });
}

std::string GenerateNumbers()
{
  return GenerateArray("{\"vertices\":[", kKindSize, [](char* buffer, std::size_t size, int index) {
    // t steps by 0.0137 per entry, and the fourth and fifth numbers are its fraction and one minus
    // that fraction. For example, entry 100 gives t = 1.37, then 0.37000 and 0.63000.
    const double t = index * 0.0137;
    std::snprintf(buffer, size, "[%.6f,%.6f,%.6f,%.5f,%.5f,%d]", 120.5 * t - 3000.0, -45.25 * t, 0.5 + t * 0.001,
                  t - static_cast<int>(t), 1.0 - (t - static_cast<int>(t)), index % 4096);
  });
}

std::string GenerateObjects()
{
  return GenerateArray("{\"catalogue\":[", kKindSize, [](char* buffer, std::size_t size, int index) {
    std::snprintf(buffer, size,
                  "{\"title\":\"Item %d\",\"category\":\"category_%d\",\"author\":\"author \\u00e9\\u00e8 %d\","
                  "\"message\":\"Caf\\u00e9 \\u2014 na\\u00efve r\\u00e9sum\\u00e9 \\ud83d\\ude00 number %d\","
                  "\"summary\":\"A longer line of plain text that describes the entry in words, %d\","
                  "\"language\":\"fr\",\"available\":%s,\"note\":\"\\u65e5\\u672c\\u8a9e\"}",
                  index, index % 17, index % 101, index, index, index % 3 ? "true" : "false");
  });
}

std::string GenerateMixed()
{
  return GenerateArray("{\"tracks\":[", kKindSize, [](char* buffer, std::size_t size, int index) {
    // Mixes strings with escapes, integers, reals, an array of coordinate pairs, a nested object
    // and a boolean.
    std::snprintf(buffer, size,
                  "{\"name\":\"track \\u00ab%d\\u00bb\",\"laps\":%d,\"length\":%.3f,\"surface\":\"sand\","
                  "\"checkpoints\":[[%.2f,%.2f],[%.2f,%.2f],[%.2f,%.2f]],\"records\":{\"best\":%.3f,\"holder\":"
                  "\"driver_%d\"},\"night\":%s}",
                  index, 3 + index % 5, 1000.0 + index * 0.75, index * 1.5, index * -2.25, index * 0.5, 7.75,
                  -index * 0.125, index * 3.0, 61.0 + index % 97 * 0.01, index % 31, index % 2 ? "true" : "false");
  });
}

// Each value is both a benchmark argument and the index of its text in JsonText, so the order here
// must match the order there.
enum FileKind { kDataShape, kNumbers, kObjects, kMixed };

const std::string& JsonText(int kind)
{
  // All four texts are generated on the first call, about 11 MB in all, before any timed round.
  // Later calls share them, and the order follows FileKind.
  static const std::string texts[] = {GenerateDataShape(), GenerateNumbers(), GenerateObjects(), GenerateMixed()};
  return texts[kind];
}

void Files(benchmark::internal::Benchmark* benchmark)
{
  // Runs each case once per FileKind; with ArgName, the case names read file:0 to file:3.
  benchmark->ArgName("file")->Arg(kDataShape)->Arg(kNumbers)->Arg(kObjects)->Arg(kMixed);
  benchmark->Unit(benchmark::kMillisecond);
}

template<typename ParseOnce>
void MeasureParse(benchmark::State& state, ParseOnce parseOnce)
{
  // The text is fetched outside the loop, so generating it is never timed.
  const std::string& text = JsonText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    parseOnce(text);
  }
  // Counts the text's size once per round, which the library turns into a byte rate. For example,
  // 50 rounds over a 2 MB text count 100 MB over the measured time.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// [SECTION] Ours

void BM_ParseJson(benchmark::State& state)
{
  MeasureParse(state, [](const std::string& text) {
    // The result is destroyed at the end of each round, so freeing the values is timed along with
    // building them.
    Moonquill::Core::DynamicStructure data = Moonquill::Core::ParseJson(text);
    benchmark::DoNotOptimize(data);
  });
}
BENCHMARK(BM_ParseJson)->Apply(Files);

void BM_LoadJsonFile(benchmark::State& state)
{
  const std::string& text = JsonText(static_cast<int>(state.range(0)));
  // The path carries the process id, so two runs at once do not share a file.
  const std::string path = "/tmp/json_parse_benchmark_" + std::to_string(::getpid()) + ".json";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // The file is written once before timing; each round then reads the whole file through
  // LoadJsonFile.
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  for (auto _ : state) {
    Moonquill::Core::DynamicStructure data = Moonquill::Core::LoadJsonFile(path);
    benchmark::DoNotOptimize(data);
  }
  std::remove(path.c_str());
  // Counts the text's size per round, as MeasureParse does, so this rate compares directly with
  // the in-memory cases.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadJsonFile)->Apply(Files);

void BM_Deserialize(benchmark::State& state)
{
  MeasureParse(state, [](const std::string& text) {
    json::Value value = json::Deserialize(text);
    benchmark::DoNotOptimize(value);
  });
}
BENCHMARK(BM_Deserialize)->Apply(Files);

// Reads every token and keeps nothing.
struct DiscardingBuilder
{
  // Empty, so every value costs nothing to make, move or drop.
  struct ValueType
  {
  };
  static ValueType Null() { return {}; }
  static ValueType Boolean(bool) { return {}; }
  static ValueType Integer(std::int64_t) { return {}; }
  static ValueType Real(double) { return {}; }
  static ValueType String(std::string_view) { return {}; }
  static ValueType Object() { return {}; }
  // Drops the elements handed in and returns an empty value.
  static ValueType Array(std::vector<ValueType>& elements)
  {
    elements.clear();
    return {};
  }
  // Every value answers false.
  static bool IsNull(const ValueType&) { return false; }
  static void SetMember(ValueType&, std::string_view, ValueType&&) {}
};

void BM_ReadWithoutBuilding(benchmark::State& state)
{
  MeasureParse(state, [](const std::string& text) {
    // The parser reads the half-open range from the text's first character to one past its last.
    mqImplementation::JsonParser<DiscardingBuilder> parser(text.data(), text.data() + text.size());
    DiscardingBuilder::ValueType value;
    // Parse's result is kept so the call cannot be dropped; value itself stays empty.
    benchmark::DoNotOptimize(parser.Parse(&value));
  });
}
BENCHMARK(BM_ReadWithoutBuilding)->Apply(Files);

// [SECTION] Peers: a DOM each, built and freed per round like ours

void BM_RapidJson(benchmark::State& state)
{
  MeasureParse(state, [](const std::string& text) {
    rapidjson::Document document;
    // Parses with the length given, building a full DOM that is freed when document goes out of
    // scope each round.
    document.Parse(text.data(), text.size());
    benchmark::DoNotOptimize(document);
  });
}
BENCHMARK(BM_RapidJson)->Apply(Files);

void BM_NlohmannJson(benchmark::State& state)
{
  MeasureParse(state, [](const std::string& text) {
    nlohmann::json document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  });
}
BENCHMARK(BM_NlohmannJson)->Apply(Files);

}  // namespace

int main(int argc, char** argv)
{
  // Each pair sets one of our cases against a peer: BM_RapidJson is the peer of three cases, and
  // BM_NlohmannJson is the peer of one.
  return DuneHowlerBenchmarks::RunWithPeerRatios(argc, argv,
                                                 {{"BM_ParseJson", "BM_RapidJson"},
                                                  {"BM_LoadJsonFile", "BM_RapidJson"},
                                                  {"BM_Deserialize", "BM_RapidJson"},
                                                  {"BM_ParseJson", "BM_NlohmannJson"}});
}
