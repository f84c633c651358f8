// Scene bundles: encoding and decoding a tree of 10,000 objects, beside parsing the same tree
// written as JSON.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/bundle/attribute_map.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/json_form.h"

namespace glimmora::core::bundle {
namespace {

constexpr int kObjects = 10000;

std::string Uuid(int i) {
  std::string id = std::to_string(i);
  return std::string(32 - id.size(), '0') + id;
}

// A scene whose "ChildNodes" holds kObjects nodes of a handful of typical fields each.
std::string EncodeTree() {
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), 2);
  auto scene = std::static_pointer_cast<FEncoder>(root->GetChild());
  scene->SetTypename("Scene");
  scene->SetFieldString(Value("__reference_uuid"), Uuid(0));
  auto children = std::static_pointer_cast<FEncoder>(scene->GetChild());
  children->SetTypename("table");
  for (int i = 1; i <= kObjects; ++i) {
    auto node = std::static_pointer_cast<FEncoder>(children->GetChild());
    node->SetTypename("Node");
    node->SetFieldString(Value("__reference_uuid"), Uuid(i));
    const std::string name = "node" + std::to_string(i);
    node->SetFieldString(Value("Name"), name);
    node->SetFieldBool(Value("Active"), i % 3 != 0);
    node->SetFieldDouble(Value("x"), i * 0.5);
    node->SetFieldDouble(Value("y"), i * 0.25);
    node->SetFieldString(Value("Layer"), "1");
    node->SetFieldReference(Value("target"), Uuid(i - 1));
    children->SetFieldClass(Value(name), *node);
  }
  scene->SetFieldClass(Value("ChildNodes"), *children);
  root->SetFieldClass(Value("Data"), *scene);
  return *serializer->GetBuffer().asString();
}

void BM_BundleEncode10k(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string buffer = EncodeTree();
    bytes = buffer.size();
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BundleEncode10k)->Unit(benchmark::kMillisecond);

void BM_BundleDecode10k(benchmark::State& state) {
  const std::string buffer = EncodeTree();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMemoryTable(buffer));
}
BENCHMARK(BM_BundleDecode10k)->Unit(benchmark::kMillisecond);

void BM_JsonParse10k(benchmark::State& state) {
  const std::string text = BundleToJson(EncodeTree())->dump();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParse10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::core::bundle
