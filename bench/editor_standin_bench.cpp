// The editor's play of a 1,000-node scene (its game copy: the edit scene written to the memory form of
// a bundle and read back in Scene mode) beside the bundle reader alone on the same memory form, in one
// run, in an editor-mode runtime with the editor's scripts; with the play through the scene's info
// entries, the writing alone, and a bare copy of the form's tables (what any writer of the form pays).
//
//   build/release/bench/glimmora_editor_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/install.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/log.h"
#include "platform/corelib/static_id.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora {
namespace {

constexpr int kNodes = 1000;

// An editor-mode runtime whose edit scene holds kNodes nodes (a transform each), ten levels deep.
struct EditorBench {
  EditorBench() {
    runtime->Install(core::kLibrary);
    core::HostFlags flags;
    flags.editor = true;
    core::SetFlags(flags);
    runtime->Install(editorscripts::kLibrary);
    runtime->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    auto& manager = runtime->Get<engine::SceneManagerExtension>();
    scene = manager.CreateScene("big");
    tamrixcore::NodePtr parent;
    for (int i = 0; i < kNodes; ++i) {
      tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
      node->SetName("node" + std::to_string(i));
      node->CreateComponent(tamrixcore::CT_TRANSFORM);
      if (parent && i % 10 != 0) parent->AttachNode(node);
      parent = node;
    }
  }
  runtime::OwnedRuntime runtime;
  tamrixcore::ScenePtr scene;
};

EditorBench& Bench() {
  static EditorBench bench;  // one runtime for the run's benchmarks
  return bench;
}

// The play's steps after its write, as EditScenes::MakeGameCopy takes them: the last copy deleted, the
// form read into a fresh game scene, the copy given an id of its own and each scene its load record.
// With `state`, only the read is timed.
void ReadGameCopy(EditorBench& bench, const value::TablePtr& form, benchmark::State* state) {
  auto& manager = bench.runtime->Get<engine::SceneManagerExtension>();
  if (state) state->PauseTiming();
  manager.DeleteGameScene();
  if (state) state->ResumeTiming();
  const tamrixcore::ScenePtr game = manager.CreatePreviewScene("big");
  const std::string editId = bench.scene->GetStaticID();
  const value::Value editRecord = manager.GetReference(editId);
  benchmark::DoNotOptimize(
      bench.runtime->Get<bundle_loading::BundleLoader>()
          .DeserializeFromMemoryTable(form, core::bundle::DeserializeMode::Scene, value::Value(game))
          .ok());
  if (state) state->PauseTiming();
  const value::Value gameRecord = manager.GetReference(editId);
  manager.SetReference(editId, editRecord);
  if (game->GetStaticID() == editId) game->SetStaticID(corelib::GenerateStaticID());
  manager.SetReference(game->GetStaticID(), gameRecord);
  manager.SetPreviewScene(game);
  if (state) state->ResumeTiming();
}

void BM_EditorPlayGameCopy1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  auto& scenes = bench.runtime->Get<editorscripts::EditScenes>();
  for (auto _ : state) benchmark::DoNotOptimize(scenes.MakeGameCopy());
}
BENCHMARK(BM_EditorPlayGameCopy1000)->Unit(benchmark::kMillisecond);

// The reference: the reader alone on the memory form the play writes, into a fresh scene each time.
void BM_EditorReaderAloneOnTheSameForm1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  const value::TablePtr form =
      bench.runtime->Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(bench.scene));
  for (auto _ : state) ReadGameCopy(bench, form, &state);
}
BENCHMARK(BM_EditorReaderAloneOnTheSameForm1000)->Unit(benchmark::kMillisecond);

// The play as it was made before the form was written straight from the scene: the form made from the
// scene's info entries, then read as the play reads it.
void BM_EditorPlayThroughInfoEntries1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  auto& bundles = bench.runtime->Get<core::bundle::BundleSystem>();
  for (auto _ : state)
    ReadGameCopy(bench, bundles.SerializeToMemoryTableThroughEntries(value::Value(bench.scene)), nullptr);
}
BENCHMARK(BM_EditorPlayThroughInfoEntries1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora

namespace glimmora {
namespace {

// The play's other half: the edit scene written to the memory form.
void BM_EditorWriteMemoryForm1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  auto& bundles = bench.runtime->Get<core::bundle::BundleSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(bundles.SerializeToMemoryTable(value::Value(bench.scene)));
}
BENCHMARK(BM_EditorWriteMemoryForm1000)->Unit(benchmark::kMillisecond);

// What any writer of the memory form pays at the least: the form's own tables made, filled and freed
// (a copy of the written form, key by key, each table sized for its keys).
value::TablePtr CopyOf(const value::Table& table) {
  value::TablePtr copy = value::Table::Make(0, table.count());
  for (const auto& [key, v] : table)
    copy->rawset(key, v.isTable() ? value::Value(CopyOf(*v.tablePointer())) : v);
  return copy;
}

void BM_EditorCopyOfTheForm1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  const value::TablePtr form =
      bench.runtime->Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(bench.scene));
  for (auto _ : state) benchmark::DoNotOptimize(CopyOf(*form));
}
BENCHMARK(BM_EditorCopyOfTheForm1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora
