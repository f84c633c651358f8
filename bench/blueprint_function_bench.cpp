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
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

std::int64_t Uid(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

struct Function {
  runtime::OwnedRuntime rt;
  runtime::Runtime& installed = bench::Blueprints(rt);  // made with the runtime, before the members below
  corelib::LogCapture quiet;
  std::shared_ptr<BluePrint> bp = BluePrint::Make();
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();

  void Data(const value::TablePtr& from, std::int64_t out, const value::TablePtr& to, std::int64_t in) {
    function->LinkPinToPin(Uid(from, out), Uid(to, in));
  }

  explicit Function(bool reset) {
    for (bool input : {true, true, false}) function->AddBlueFunctionInfo(input);
    for (const value::TablePtr& list : {function->GetInputInfo(), function->GetOutputInfo()})
      for (std::int64_t i = 1; i <= list->length(); ++i) ParamAt(*list, i)->_SetCombo("FloatType");
    BlueNodePtr input = function->NodeOf(function->startNodeUid),
                output = function->NodeOf(function->endNodeUid);
    BlueNodePtr sum = function->AddBluePrintNode(value::Value("bluecore.math.add"), 0, 0);
    BlueNodePtr plusOne = function->AddBluePrintNode(value::Value("bluecore.math.add"), 0, 0);
    BlueNodePtr total = function->AddBluePrintNode(value::Value("bluecore.math.add"), 0, 0);
    function->LinkPinToPin(Uid(input->execOutputs, 1), Uid(output->execInputs, 1));
    Data(input->outputs, 1, sum->inputs, 1);
    Data(input->outputs, 2, sum->inputs, 2);
    Data(sum->outputs, 1, plusOne->inputs, 1);
    function->SetInputPinLiteral(Uid(plusOne->inputs, 2), value::Num(1.0));
    Data(plusOne->outputs, 1, total->inputs, 1);
    Data(sum->outputs, 1, total->inputs, 2);
    Data(total->outputs, 1, output->inputs, 1);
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

double PlainFunction(double a, double b) {
  const double sum = a + b;
  return (sum + 1.0) + sum;
}

void BM_FunctionCallPlainCpp(benchmark::State& state) {
  double a = 2.0, b = 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(PlainFunction(a, b));
  }
}
BENCHMARK(BM_FunctionCallPlainCpp);

void BM_FunctionCallLua(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaL_dostring(L, "function f(a, b) local sum = a + b return (sum + 1.0) + sum end");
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
