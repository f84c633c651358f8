// A call of a five-node blueprint function (input, three adds, output): (a, b) -> ((a + b) + 1) +
// (a + b), with the per-call reset of node states and locals set and cleared. The references compute
// the same as a plain C++ function and as a Lua 5.4 function called through the C API.
// Run them side by side, interleaved: --benchmark_repetitions=9 --benchmark_enable_random_interleaving.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lualib.h>

#include "bench_runtime.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "five_node_function.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

struct Function {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Blueprints(rt);  // made with the runtime, before the members below
  corelib::LogCapture quiet;
  std::shared_ptr<BluePrint> bp = BluePrint::Make();
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();

  explicit Function(bool reset) {
    bench::FillFiveNodeFunction(*function);
    function->isNeedReset = reset;
    bp->Awake();
    bp->CompileCode();
    bp->Run();
  }
};

void BM_FunctionCall(benchmark::State& state) {
  Function f(state.range(0) != 0);
  const value::Values args{value::Num(2.0), value::Num(3.0)};
  if (!f.function->_OnUpdate(args) || f.function->GetFunctionOutput().empty() ||
      f.function->GetFunctionOutput().front() != value::Num(11.0))
    state.SkipWithError("the function did not answer 11");
  for (auto _ : state) {
    f.function->_OnUpdate(args);
    benchmark::DoNotOptimize(f.function->GetFunctionOutput().front());
  }
}
BENCHMARK(BM_FunctionCall)->ArgName("reset")->Arg(1)->Arg(0);

void BM_FunctionCallPlainCpp(benchmark::State& state) {
  double a = 2.0, b = 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(bench::PlainFiveNodeFunction(a, b));
  }
}
BENCHMARK(BM_FunctionCallPlainCpp);

void BM_FunctionCallLua(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, bench::kLuaFiveNodeFunction);
  for (auto _ : state) {
    lua_getglobal(L, "f");
    lua_pushnumber(L, 2.0);
    lua_pushnumber(L, 3.0);
    lua_pcall(L, 2, 1, 0);
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
}
BENCHMARK(BM_FunctionCallLua);

}  // namespace
}  // namespace glimmora::blueprint
