#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/json/orvel_json.h"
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
  f.json.LaodJsonFile("comm:config.json");
  for (auto _ : state) benchmark::DoNotOptimize(f.json.LaodJsonFile("comm:config.json"));
}
BENCHMARK(BM_LaodJsonFileCached);

// Decoding the same text every time, for comparison.
void BM_LoadJsonStringSameDocument(benchmark::State& state) {
  Fixture f;
  const Value text(ConfigText());
  for (auto _ : state) benchmark::DoNotOptimize(f.json.LoadJsonString(text));
}
BENCHMARK(BM_LoadJsonStringSameDocument);

}  // namespace
}  // namespace glimmora::core
