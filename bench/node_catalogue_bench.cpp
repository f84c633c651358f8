// The editor's node catalogue scan over the node library's files (resources/script/bluecore/bluenodes:
// each folder listed, each node file's class loaded by its module path and filed in both trees)
// beside listing the same folders and looking every node file's path up in the registry directly, in
// one run, in an editor-mode runtime whose log goes nowhere. The scan is timed from its first listing
// to its last filing; making the manager and dropping its trees afterwards are not (the editor keeps
// its catalogue for the whole run).
//
//   build/release/bench/glimmora_node_catalogue_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blueprint/graph/node_classes.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/fs/lfs_utility.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editor/blueprint/blue_print_manager.h"
#include "editor/blueprint/bluemanager_module.h"
#include "editor/blueprint/install.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora {
namespace {

struct CatalogueBench {
  CatalogueBench() {
    runtime->Install(core::kLibrary);
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    runtime->Install(editor::blueprint::kLibrary);
    runtime->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    runtime->Get<blueprint::BlueNodeClasses>().InstallLibrary(*runtime);
    std::string comm = runtime->Get<corelib::IFileSystem>().PathAssembly("comm:").value_or("");
    while (!comm.empty() && comm.back() == '/') comm.pop_back();
    folder = comm + std::string(editor::blueprint::kNodeLibraryFolder);
  }
  runtime::OwnedRuntime runtime;
  std::string folder;
};

CatalogueBench& Bench() {
  static CatalogueBench bench;  // one runtime for the run's benchmarks
  return bench;
}

void BM_NodeCatalogueScan(benchmark::State& state) {
  CatalogueBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  for (auto _ : state) {
    // The previous scan's trees go outside the timing: the editor keeps its catalogue for the run.
    state.PauseTiming();
    auto manager = std::make_unique<editor::blueprint::BluePrintManager>(
        editor::blueprint::LoadFromRegistry(*bench.runtime));
    state.ResumeTiming();
    manager->WalkThrough(bench.folder, std::string(blueprint::kNodeLibraryRoot), manager->allNode,
                         manager->rttiToNodeNew);
    benchmark::DoNotOptimize(manager->allNode->length());
    state.PauseTiming();
    manager.reset();
    state.ResumeTiming();
  }
}

// The reference: each folder listed, each name's status read as the scan reads it, each node file's
// path looked up.
std::size_t ListAndLookUp(const blueprint::BlueNodeClasses& classes, const std::string& folder,
                          const std::string& modulePath) {
  std::size_t found = 0;
  const std::optional<std::vector<std::string>> names = core::lfs::dir(folder);
  if (!names) return 0;
  for (const std::string& name : *names) {
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    const editor::blueprint::ModuleName split = editor::blueprint::SplitModuleName(name);
    const std::optional<core::lfs::Status> status = core::lfs::status(path);
    if (status && status->mode == "directory")
      found += ListAndLookUp(classes, path, modulePath + "." + split.base);
    else if (split.extension == "lua" && classes.Lookup(modulePath + "." + split.base))
      ++found;
  }
  return found;
}

void BM_NodeCatalogueReferenceListAndLookUp(benchmark::State& state) {
  CatalogueBench& bench = Bench();
  runtime::RuntimeScope scope(*bench.runtime);
  const blueprint::BlueNodeClasses& classes = bench.runtime->Get<blueprint::BlueNodeClasses>();
  for (auto _ : state)
    benchmark::DoNotOptimize(ListAndLookUp(classes, bench.folder, std::string(blueprint::kNodeLibraryRoot)));
}

BENCHMARK(BM_NodeCatalogueScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NodeCatalogueReferenceListAndLookUp)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora
