// The editor's play of a 1,000-node scene (its game copy: the edit scene written to a bundle's bytes
// held in memory and read back in Scene mode) beside the bundle reader alone on the same bytes, in one
// run, in an editor-mode runtime with the editor's scripts; with the writing alone, and the play as it
// was made through the memory form's tables (the reader alone on those tables, the play through the
// scene's info entries, the tables' writing alone and a bare copy of the tables).
//
//   build/release/bench/glimmora_editor_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>
#include <type_traits>
#include <utility>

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
// written form (a bundle's bytes, or the memory form's tables) read into a fresh game scene, the copy
// given an id of its own and each scene its load record. With `state`, only the read is timed.
template <class Form>
void ReadGameCopy(EditorBench& bench, Form form, benchmark::State* state) {
  auto& manager = bench.runtime->Get<engine::SceneManagerExtension>();
  if (state) state->PauseTiming();
  manager.DeleteGameScene();
  if (state) state->ResumeTiming();
  const tamrixcore::ScenePtr game = manager.CreatePreviewScene("big");
  const std::string editId = bench.scene->GetStaticID();
  const value::Value editRecord = manager.GetReference(editId);
  auto& loader = bench.runtime->Get<bundle_loading::BundleLoader>();
  if constexpr (std::is_same_v<Form, std::string>) {
    benchmark::DoNotOptimize(
        loader
            .DeserializeFromBuffer(std::move(form), core::bundle::DeserializeMode::Scene, value::Value(game))
            .ok());
  } else {
    benchmark::DoNotOptimize(
        loader.DeserializeFromMemoryTable(form, core::bundle::DeserializeMode::Scene, value::Value(game))
            .ok());
  }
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

// The reference: the reader alone on the bytes the play writes, into a fresh scene each time (the
// bytes handed over as the play hands them, copied outside the timed part).
void BM_EditorReaderAloneOnTheSameBytes1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  const std::string bytes = bench.runtime->Get<core::bundle::BundleSystem>()
                                .SerializeToMemoryBuffer(value::Value(bench.scene))
                                .value();
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = bytes;
    state.ResumeTiming();
    ReadGameCopy(bench, std::move(copy), &state);
  }
}
BENCHMARK(BM_EditorReaderAloneOnTheSameBytes1000)->Unit(benchmark::kMillisecond);

// The play's write alone: the edit scene's bundle bytes.
void BM_EditorWriteMemoryBuffer1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  auto& bundles = bench.runtime->Get<core::bundle::BundleSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(bundles.SerializeToMemoryBuffer(value::Value(bench.scene)));
}
BENCHMARK(BM_EditorWriteMemoryBuffer1000)->Unit(benchmark::kMillisecond);

// The play as it was made through the memory form's tables: written straight from the scene, then read.
void BM_EditorPlayThroughTheTables1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  auto& bundles = bench.runtime->Get<core::bundle::BundleSystem>();
  for (auto _ : state)
    ReadGameCopy(bench, bundles.SerializeToMemoryTable(value::Value(bench.scene)), nullptr);
}
BENCHMARK(BM_EditorPlayThroughTheTables1000)->Unit(benchmark::kMillisecond);

// The reader alone on the memory form's tables, into a fresh scene each time.
void BM_EditorReaderAloneOnTheTables1000(benchmark::State& state) {
  EditorBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  const value::TablePtr form =
      bench.runtime->Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(bench.scene));
  for (auto _ : state) ReadGameCopy(bench, form, &state);
}
BENCHMARK(BM_EditorReaderAloneOnTheTables1000)->Unit(benchmark::kMillisecond);

// The play through the tables as it was made before they were written straight from the scene: the
// tables made from the scene's info entries, then read as the play reads them.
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

// The tables' writing alone: the edit scene written to the memory form.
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
