#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json/json_reader.h"
#include "core/json/json_value.h"
#include "core/json/orvel_json.h"
#include "core/value_names.h"
#include "platform/corelib/file_system.h"

namespace glimmora::core {
namespace {
namespace fs = std::filesystem;

// A package-sized config: a few hundred keys in nested objects and lists.
std::string ConfigText() {
  std::string text = "{\"version\":\"3.0\",\"items\":[";
  for (int i = 0; i < 50; ++i) {
    if (i) text += ",";
    text +=
        "{\"name\":\"sticker" + std::to_string(i) + "\",\"frames\":[1,2,3,4,5],\"scale\":0.5,\"loop\":true}";
  }
  return text + "]}";
}

struct Fixture {
  Fixture() : folder(fs::temp_directory_path() / "glimmora_json_bench"), files(folder.string()), json(files) {
    fs::create_directories(folder);
    std::ofstream(folder / "config.json") << ConfigText();
  }
  ~Fixture() { fs::remove_all(folder); }
  fs::path folder;
  corelib::IFileSystem files;
  OrvelJson json;
};

// A cache hit: one time-stamp query and the deep copy.
void BM_LaodJsonFileCached(benchmark::State& state) {
  Fixture f;
  f.json.LoadJsonFile("comm:config.json");
  for (auto _ : state) benchmark::DoNotOptimize(f.json.LoadJsonFile("comm:config.json"));
}
BENCHMARK(BM_LaodJsonFileCached);

// Decoding the same text every time, for comparison.
void BM_LoadJsonStringSameDocument(benchmark::State& state) {
  Fixture f;
  const Value text(ConfigText());
  for (auto _ : state) benchmark::DoNotOptimize(f.json.LoadJsonString(text));
}
BENCHMARK(BM_LoadJsonStringSameDocument);

// One flat object of state.range(0) keys: the time per key (the "per_key" rate, inverted) stays flat
// from 10^4 to 10^6 keys when reading is linear.
std::string FlatObjectText(std::int64_t keys) {
  std::string text = "{";
  for (std::int64_t i = 0; i < keys; ++i)
    text += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

void BM_ReadJsonObjectKeys(benchmark::State& state) {
  const std::string text = FlatObjectText(state.range(0));
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(ReadJsonText(text, error));
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadJsonObjectKeys)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The document type of the bundle commands and the tree loader, core::Json, beside nlohmann's
// ordered_json, parsing the same flat object of state.range(0) keys in one run: ordered_json finds
// each key by a scan, so its time per key grows with the object; core::Json's stays flat.
template <class Document>
void BM_ParseWideObject(benchmark::State& state) {
  const std::string text = FlatObjectText(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Document::parse(text));
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseWideObject<Json>)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseWideObject<nlohmann::ordered_json>)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::core
