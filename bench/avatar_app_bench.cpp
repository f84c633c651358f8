// The avatar entry's GetBlendShapeWeights over a manager answering 52 named weights (the call to the
// manager, the walk of its map and the text "name weight " of each in "%.14g" form) beside a plain
// loop of snprintf with "%.14g" into one string over the same 52 names and weights. The goal is within
// 1.5x of the plain loop. Run both in one go and compare:
//   build/ci/bench/glimmora_avatar_app_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pages/vtuber/install.h"
#include "pages/vtuber/main_vtuber.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::bench {
namespace {

using Weights = std::vector<std::pair<std::string, double>>;

// The hub's 52 names, each with a weight of 14 significant digits.
const Weights& Named() {
  static const Weights weights = [] {
    Weights w;
    const avatarhub::vtuber_msg_hub hub;
    for (std::size_t i = 0; i < hub.BSMap().size(); ++i)
      w.emplace_back(std::string(hub.BSMap()[i]), static_cast<double>(i + 1) / 53.0);
    return w;
  }();
  return weights;
}

void BM_EntryBlendShapeWeights(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  rt->Install(pages::vtuber::kLibrary);
  pages::vtuber::main_vtuber entry(*rt);
  value::TablePtr map = value::Table::Make();
  for (const auto& [name, weight] : Named()) map->rawset(name, value::Num(weight));
  value::TablePtr manager = value::Table::Make();
  manager->rawset("GetBlendShapeWeights",
                  value::Value(value::MakeFunction("GetBlendShapeWeights", [map](const value::Values&) {
                    return value::Values{value::Value(map)};
                  })));
  entry.vtuberManager = value::Value(manager);
  for (auto _ : state) {
    std::string text = entry.GetBlendShapeWeights();
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_EntryBlendShapeWeights);

void BM_PlainSnprintf(benchmark::State& state) {
  const Weights& weights = Named();
  for (auto _ : state) {
    std::string text;
    char number[32];
    for (const auto& [name, weight] : weights) {
      text += name;
      text += ' ';
      const int written = std::snprintf(number, sizeof(number), "%.14g", weight);
      text.append(number, written > 0 ? static_cast<std::size_t>(written) : 0);
      text += ' ';
    }
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_PlainSnprintf);

}  // namespace
}  // namespace glimmora::bench
