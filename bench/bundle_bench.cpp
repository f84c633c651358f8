// Scene bundles: encoding and decoding a tree of 10,000 objects, beside parsing the same tree
// written as JSON.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "core/bundle/attribute_map.h"
#include "core/bundle/buffer_check.h"
#include "core/bundle/datatype.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/json_form.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "runtime/runtime.h"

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
  runtime::OwnedRuntime rt;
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
  runtime::OwnedRuntime rt;
  const std::string buffer = EncodeTree();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMemoryTable(buffer));
}
BENCHMARK(BM_BundleDecode10k)->Unit(benchmark::kMillisecond);

// The decoder alone: every member of the tree visited and read, without building attribute maps
// (which are the core's dynamic tables and cost most of a full decode).
std::size_t Walk(const FDecoder& decoder) {
  std::size_t seen = 0;
  for (std::int64_t i = 1; i <= decoder.GetLength(); ++i) {
    benchmark::DoNotOptimize(decoder.GetFieldName(i));
    const auto kind = decoder.GetFieldType(i);
    if (!kind) continue;
    ++seen;
    switch (*kind) {
      case FDatatype::DT_BOOL:
        benchmark::DoNotOptimize(decoder.AsBool(i));
        break;
      case FDatatype::DT_INT:
        benchmark::DoNotOptimize(decoder.AsInt(i));
        break;
      case FDatatype::DT_FLOAT:
        benchmark::DoNotOptimize(decoder.AsFloat(i));
        break;
      case FDatatype::DT_DOUBLE:
        benchmark::DoNotOptimize(decoder.AsDouble(i));
        break;
      case FDatatype::DT_STRING:
        benchmark::DoNotOptimize(decoder.AsString(i));
        break;
      case FDatatype::DT_REFERENCE:
        benchmark::DoNotOptimize(decoder.AsReference(i));
        break;
      case FDatatype::DT_CLASS:
        if (auto child = decoder.AsClass(i)) seen += Walk(*child);
        break;
    }
  }
  return seen;
}

void BM_BundleVerifyAndWalk10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  const std::string buffer = EncodeTree();
  for (auto _ : state) {
    auto serializer = FSerializer::Make();
    auto data = serializer->GetDecoderFromBuffer(buffer);
    benchmark::DoNotOptimize(data ? Walk(*data) : 0);
  }
}
BENCHMARK(BM_BundleVerifyAndWalk10k)->Unit(benchmark::kMillisecond);

// The reference: the verifier and the generated FlatBuffers accessors alone, every member read.
std::size_t PlainWalk(const ofbs::TClass* cls) {
  std::size_t seen = 0;
  if (cls == nullptr || cls->members() == nullptr) return 0;
  for (const ofbs::Member* m : *cls->members()) {
    if (const auto* key = m->key_as_TString()) benchmark::DoNotOptimize(key->value()->string_view());
    ++seen;
    switch (m->value_type()) {
      case ofbs::Type::TBool:
        benchmark::DoNotOptimize(m->value_as_TBool()->value());
        break;
      case ofbs::Type::TDouble:
        benchmark::DoNotOptimize(m->value_as_TDouble()->value());
        break;
      case ofbs::Type::TString:
        benchmark::DoNotOptimize(m->value_as_TString()->value()->string_view());
        break;
      case ofbs::Type::TRefrence:
        benchmark::DoNotOptimize(m->value_as_TRefrence()->value()->string_view());
        break;
      case ofbs::Type::TClass:
        seen += PlainWalk(m->value_as_TClass());
        break;
      default:
        break;
    }
  }
  return seen;
}

void BM_BundlePlainFlatBuffersWalk10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  const std::string buffer = EncodeTree();
  for (auto _ : state) {
    if (!VerifyBundle(buffer)) state.SkipWithError("not a bundle");
    benchmark::DoNotOptimize(PlainWalk(ofbs::GetTClass(buffer.data())));
  }
}
BENCHMARK(BM_BundlePlainFlatBuffersWalk10k)->Unit(benchmark::kMillisecond);

// The same walk through the light entry view that the decode builds on (checked reads, no objects).
std::size_t ViewWalk(const EntryView& entry) {
  std::size_t seen = 0;
  for (std::int64_t i = 1; i <= entry.size(); ++i) {
    benchmark::DoNotOptimize(entry.KeyText(i));
    const auto kind = entry.Kind(i);
    if (!kind) continue;
    ++seen;
    if (*kind == FDatatype::DT_CLASS) {
      if (auto child = entry.Class(i)) seen += ViewWalk(*child);
    } else if (*kind == FDatatype::DT_STRING) {
      benchmark::DoNotOptimize(entry.String(i));
    } else if (*kind == FDatatype::DT_REFERENCE) {
      benchmark::DoNotOptimize(entry.Reference(i));
    } else if (*kind == FDatatype::DT_BOOL) {
      benchmark::DoNotOptimize(entry.Bool(i));
    } else {
      benchmark::DoNotOptimize(entry.Double(i));
    }
  }
  return seen;
}

void BM_BundleVerifyAndViewWalk10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  const std::string buffer = EncodeTree();
  for (auto _ : state) {
    if (!VerifyBundle(buffer)) state.SkipWithError("not a bundle");
    benchmark::DoNotOptimize(ViewWalk(EntryView(buffer, ofbs::GetTClass(buffer.data()))));
  }
}
BENCHMARK(BM_BundleVerifyAndViewWalk10k)->Unit(benchmark::kMillisecond);

void BM_JsonParse10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  const std::string text = BundleToJson(EncodeTree())->dump();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParse10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::core::bundle
