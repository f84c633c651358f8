// Scene bundles: encoding and decoding a tree of 10,000 objects, beside parsing the same tree
// written as JSON; and loading an engine scene of 10,000 nodes from its bundle file, beside parsing
// the same scene written as JSON.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_runtime.h"
#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/install.h"
#include "bundle_loading/need_pause.h"
#include "core/bundle/attribute_map.h"
#include "core/bundle/buffer_check.h"
#include "core/bundle/datatype.h"
#include "core/bundle/entry_view.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/json_form.h"
#include "core/bundle/opened_bundle.h"
#include "core/bundle/schema/ofbs_generated.h"
#include "core/value_names.h"
#include "engine/bundle_hooks/native_type_hooks.h"
#include "engine/scene/layer_field_writers.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"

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
  bench::EngineLayer(rt);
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
  bench::EngineLayer(rt);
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
  bench::EngineLayer(rt);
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
  bench::EngineLayer(rt);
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
  bench::EngineLayer(rt);
  const std::string buffer = EncodeTree();
  for (auto _ : state) {
    if (!VerifyBundle(buffer)) state.SkipWithError("not a bundle");
    benchmark::DoNotOptimize(ViewWalk(EntryView(buffer, ofbs::GetTClass(buffer.data()))));
  }
}
BENCHMARK(BM_BundleVerifyAndViewWalk10k)->Unit(benchmark::kMillisecond);

void BM_JsonParse10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  const std::string text = BundleToJson(EncodeTree())->dump();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParse10k)->Unit(benchmark::kMillisecond);

// ---- Loading an engine scene of 10,000 nodes ----

constexpr int kGroups = 100;  // nodes under the root, each holding kGroupSize - 1 further nodes
constexpr int kGroupSize = kObjects / kGroups;

// The runtime as the engine layer sets it up for loads: the engine, bundle loading, the engine's
// member fillers and layer writers; pauses do nothing.
void InstallLoading() {
  engine::InstallNativeTypeHooks(runtime::Current());
  engine::RegisterLayerFieldWriters(runtime::Current());
  bundle_loading::SetNeedPause([] {});
}

tamrixcore::SceneManager& Scenes() {
  return runtime::Current().Get<tamrixcore::Engine>().GetSceneManager();
}

// A scene of kObjects nodes in kGroups groups built through the engine's own calls: names, layers,
// some inactive, a light on every tenth node.
tamrixcore::ScenePtr BuildEngineScene() {
  tamrixcore::ScenePtr scene = Scenes().CreateScene("bench");
  tamrixcore::NodePtr root = scene->GetRootNode();
  root->SetName("World");
  for (int g = 0; g < kGroups; ++g) {
    tamrixcore::NodePtr group = scene->CreateNode(tamrixcore::CT_NODE);
    group->SetName("group" + std::to_string(g));
    root->AttachNode(group);
    for (int i = 1; i < kGroupSize; ++i) {
      tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
      node->SetName("node" + std::to_string(g * kGroupSize + i));
      node->SetLayer(std::uint64_t{1} << (i % 60));  // no editor layer: every node is written
      node->SetActive(i % 3 != 0);
      if (i % 10 == 0) {
        node->CreateComponent(tamrixcore::CT_LIGHT);
        node->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT)->SetIntensity(0.5f * i);
      }
      group->AttachNode(node);
    }
  }
  return scene;
}

// That scene written by the bundle writer.
std::string WriteEngineScene() {
  tamrixcore::ScenePtr scene = BuildEngineScene();
  const Value bytes = runtime::Current().Get<BundleSystem>().Serialize(Value(scene), SerializeMode::Scene);
  Scenes().DeleteSceneById(scene->GetStaticID());
  return bytes.isString() ? *bytes.asString() : std::string();
}

// The bundle file of the scene, in the temporary folder while the benchmark runs.
class SceneFile {
 public:
  SceneFile()
      : bytes_(WriteEngineScene()),
        path_(std::filesystem::temp_directory_path() /
              ("glimmora_bench_" + std::to_string(getpid()) + ".bundle")) {
    std::ofstream(path_, std::ios::binary).write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  }
  ~SceneFile() { std::filesystem::remove(path_); }
  const std::string& bytes() const { return bytes_; }
  std::string path() const { return path_.string(); }

 private:
  std::string bytes_;
  std::filesystem::path path_;
};

// Takes the loaded scene away again, outside the timing, with everything that holds its nodes: the
// load's answer and the load record kept for the scene (the records of deleted scenes are let go at
// the next load otherwise, and the nodes with them, inside that load's timing).
void DropLoaded(benchmark::State& state, bundle_loading::LoadResult& loaded) {
  state.PauseTiming();
  {
    const bundle_loading::LoadResult result = std::move(loaded);
    if (auto scene = result.scene.asHandleOf<tamrixcore::Scene>()) {
      const std::string id = scene->GetStaticID();
      Scenes().DeleteSceneById(id);
      runtime::Current().Get<bundle_loading::BundleLoader>().Records().GetReference(id);
    }
  }
  state.ResumeTiming();
}

// The whole load of the file: read, verify, every object created and filled, references resolved,
// the finish notifications.
void BM_BundleLoad10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  const SceneFile file;
  auto& loader = runtime::Current().Get<bundle_loading::BundleLoader>();
  std::int64_t nodes = 0;
  for (auto _ : state) {
    bundle_loading::LoadResult result = loader.DeserializeFromPath(file.path(), DeserializeMode::Scene);
    if (!result.ok()) state.SkipWithError("the scene did not load");
    nodes = result.ok() ? result.nodes->length() : 0;
    DropLoaded(state, result);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["bytes"] = static_cast<double>(file.bytes().size());
}
BENCHMARK(BM_BundleLoad10k)->Unit(benchmark::kMillisecond);

// What the engine itself costs to make the same scene, with no bundle at all: every node, name,
// layer, flag and light set through the engine's C++ calls. The load cannot be cheaper than this
// plus the format's own floor below.
void BM_EngineBuildScene10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  for (auto _ : state) {
    tamrixcore::ScenePtr scene = BuildEngineScene();
    state.PauseTiming();
    Scenes().DeleteSceneById(scene->GetStaticID());
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EngineBuildScene10k)->Unit(benchmark::kMillisecond);

// The load as it was before records were read in place: the bytes decoded into the memory form,
// then loaded from that table.
void BM_BundleLoadThroughMemoryTable10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  const SceneFile file;
  auto& loader = runtime::Current().Get<bundle_loading::BundleLoader>();
  for (auto _ : state) {
    bundle_loading::LoadResult result =
        loader.DeserializeFromMemoryTable(ReadMemoryTable(file.bytes()), DeserializeMode::Scene);
    if (!result.ok()) state.SkipWithError("the scene did not load");
    DropLoaded(state, result);
  }
}
BENCHMARK(BM_BundleLoadThroughMemoryTable10k)->Unit(benchmark::kMillisecond);

// The reading pass alone, without the engine objects: the bytes opened (verified, measured against
// the budget) and every record read as the readers read it: its type name, version and id, each
// registered member of a node looked up by name and its value made, the children walked in order,
// and the other nested records (component maps) walked as the "table" records they are.
std::size_t ReadAsReaders(const RecordView& record, const std::vector<std::string_view>& members);

std::size_t ReadAsTable(const RecordView& record, const std::vector<std::string_view>& members) {
  std::size_t read = 0;
  record.ForEach([&](const Value& key, const RecordField& field) {
    if (key == Value("__typename")) return;
    ++read;
    if (field.isRecord()) {
      read += ReadAsReaders(field.record(), members);
    } else {
      benchmark::DoNotOptimize(field.plain());
    }
  });
  return read;
}

std::size_t ReadAsReaders(const RecordView& record, const std::vector<std::string_view>& members) {
  std::size_t read = 0;
  benchmark::DoNotOptimize(record.TypeNameText());
  benchmark::DoNotOptimize(record.Get("Version").plain());
  benchmark::DoNotOptimize(record.Get("__reference_uuid").value());
  for (std::string_view name : members) {
    const RecordField field = record.Get(name);
    if (field.isAbsent()) continue;
    ++read;
    if (!field.isRecord()) {
      benchmark::DoNotOptimize(field.plain());
    } else if (name == "ChildNodes") {
      field.record().ForEach([&](const Value& key, const RecordField& child) {
        if (child.isRecord() && key != Value("__typename")) read += ReadAsReaders(child.record(), members);
      });
    } else {
      read += ReadAsTable(field.record(), members);
    }
  }
  return read;
}

void BM_BundleReadPass10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  const SceneFile file;
  tamrixcore::ScenePtr scene = Scenes().CreateScene("members");
  std::vector<std::string_view> members;
  for (const NativeMember* member : runtime::Current().Get<value::ClassTable>().All(*scene->GetRootNode()))
    members.push_back(member->name);
  std::size_t read = 0;
  for (auto _ : state) {
    std::optional<OpenedBundle> opened = OpenBundle(file.bytes());
    if (!opened) {
      state.SkipWithError("not a bundle");
      break;
    }
    // The scene's own members, then its root node and everything below it.
    read =
        ReadAsReaders(opened->root, members) + ReadAsReaders(opened->root.Get("RootNode").record(), members);
  }
  state.counters["members"] = static_cast<double>(read);
}
BENCHMARK(BM_BundleReadPass10k)->Unit(benchmark::kMillisecond);

// The reference: the same scene written as JSON, parsed with nlohmann.
void BM_JsonParseScene10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  const std::string text = BundleToJson(WriteEngineScene())->dump();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_JsonParseScene10k)->Unit(benchmark::kMillisecond);

// The floor the format sets for the scene: the verifier and the generated accessors alone, every
// member of the same bytes read, nothing made.
void BM_ScenePlainFlatBuffersWalk10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  const std::string bytes = WriteEngineScene();
  std::size_t seen = 0;
  for (auto _ : state) {
    if (!VerifyBundle(bytes)) state.SkipWithError("not a bundle");
    seen = PlainWalk(ofbs::GetTClass(bytes.data()));
    benchmark::DoNotOptimize(seen);
  }
  state.counters["members"] = static_cast<double>(seen);
}
BENCHMARK(BM_ScenePlainFlatBuffersWalk10k)->Unit(benchmark::kMillisecond);

// The verifier alone over the same bytes: what any load of a bundle from outside must spend first.
void BM_SceneVerifyOnly10k(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineLayer(rt);
  InstallLoading();
  const std::string bytes = WriteEngineScene();
  for (auto _ : state) {
    if (!VerifyBundle(bytes)) state.SkipWithError("not a bundle");
  }
}
BENCHMARK(BM_SceneVerifyOnly10k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::core::bundle
