// A page's touch dispatch: a ten-point record with listeners on all three touch types, pushed through
// the event bus (pages/shell/input_dispatch.h), against the same listeners called directly in one
// loop over the points with the same records. Compare BM_PageTouchDispatch with
// BM_PageTouchDirect of the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "pages/shell/input_dispatch.h"
#include "platform/tamrixcore/touch_info.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora {
namespace {

namespace Event = blueprint_defined::Event;
using tamrixcore::TouchInfo;

// The indices 0 to 9 add up to 45, the figure both benchmarks check for each iteration, so a
// change here needs a new sum there as well.
constexpr int kPoints = 10;

void AddTenPoints(TouchInfo& touch) {
  // Taking the types in turn by i % 3 gives every type some points: indices 0, 3, 6 and 9 are
  // presses, 1, 4 and 7 moves, 2, 5 and 8 releases.
  const std::array<TouchInfo::TouchType, 3> types{TouchInfo::TT_PRESS, TouchInfo::TT_MOVE,
                                                  TouchInfo::TT_RELEASE};
  for (int i = 0; i < kPoints; ++i)
    touch.AddPoint(types[static_cast<std::size_t>(i % 3)], i, {0.1f * static_cast<float>(i), 0.5f});
}

// A listener that adds up the indices it hears.
value::FunctionPtr Summing(std::int64_t& sum) {
  // The sum is captured by reference, so it must outlive the function. The parameters are the
  // second argument, after the owner; a call without them, or with no integer index, adds nothing.
  return value::MakeFunction("listener", [&sum](const value::Values& args) {
    if (args.size() > 1)
      if (const value::TablePtr params = args[1].asTable())
        sum += params->rawget("index").asInteger().value_or(0);
    return value::Values{};
  });
}

const std::array<std::string_view, 3> kTypes{Event::TouchGlobalEvent::TOUCH_PRESS,
                                             Event::TouchGlobalEvent::TOUCH_MOVE,
                                             Event::TouchGlobalEvent::TOUCH_RELEASE};

void BM_PageTouchDispatch(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = bench::Blueprints(owned);
  std::int64_t sum = 0;
  const value::TablePtr owner = value::Table::Make();
  std::vector<value::FunctionPtr> listeners;
  for (const std::string_view type : kTypes) {
    listeners.push_back(Summing(sum));
    rt.Get<blueprint_events::EventDispatcher>().RegisterCallback(
        value::Value(std::string(Event::TouchGlobalPath)), value::Value(std::string(type)), listeners.back(),
        value::Value(owner));
  }
  TouchInfo touch;
  AddTenPoints(touch);
  for (auto _ : state) pages::shell::PushTouches(rt, touch);
  benchmark::DoNotOptimize(sum);
  // Each iteration must add 0 + 1 + ... + 9 = 45. If the point with index 7 went unheard in one
  // iteration, the total would fall short by 7 and the run would be reported as an error.
  if (sum != static_cast<std::int64_t>(state.iterations()) * 45) state.SkipWithError("a point was not heard");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PageTouchDispatch);

void BM_PageTouchDirect(benchmark::State& state) {
  std::int64_t sum = 0;
  const value::TablePtr owner = value::Table::Make();
  // The loop picks a listener by the numeric value of the point's touch type, so that value must
  // be 0, 1 or 2. All three add to the same sum.
  std::array<value::FunctionPtr, 3> listeners{Summing(sum), Summing(sum), Summing(sum)};
  TouchInfo touch;
  AddTenPoints(touch);
  for (auto _ : state) {
    // Points are counted from 1 here, while the indices given to AddPoint start at 0.
    for (std::int64_t i = 1; i <= touch.GetPointCount(); ++i) {
      // A new table for each point keeps the cost of building the record inside the timed loop.
      value::TablePtr params = value::Table::Make();
      params->rawset("index", value::Int(touch.GetTouchID(i).value_or(0)));
      params->rawset("point", value::Value(touch.GetTouchPoint(i).value_or(maths::vector2(0.0f))));
      listeners[static_cast<std::size_t>(*touch.GetTouchType(i))]->body(
          {value::Value(owner), value::Value(params)});
    }
  }
  benchmark::DoNotOptimize(sum);
  if (sum != static_cast<std::int64_t>(state.iterations()) * 45) state.SkipWithError("a point was not heard");
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PageTouchDirect);

}  // namespace
}  // namespace glimmora
