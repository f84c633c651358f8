// One frame's four avatar updates (UpdatePose, UpdateIK, UpdateExpression, Update) through the facade
// and the event observer, beside direct calls of the same four receivers with the same payload lists.
// The receivers read what a node manager reads of each list (the 14 points, the offset, the
// expression weights, the frame time), so both sides do the same work past the dispatch.
//
//   build/ci/bench/glimmora_halvine3d_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "avatar/emoji/emoji_data.h"
#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/install.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/utility.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

class FrameReceiver : public Receiver {
 public:
  void Register(EventObserver& observer) override {
    observer.Register(Event::ON_UPDATE_POSE, CreateInovation(this, &FrameReceiver::OnUpdatePose));
    observer.Register(Event::ON_UPDATE_IK, CreateInovation(this, &FrameReceiver::OnUpdateIK));
    observer.Register(Event::ON_UPDATE_EXPRESSION, CreateInovation(this, &FrameReceiver::OnUpdateExpression));
    observer.Register(Event::ON_UPDATE, CreateInovation(this, &FrameReceiver::OnUpdate));
  }
  void OnUpdatePose(const value::Values& payload) {
    const value::TablePtr list = payload[0].asTable();
    const value::TablePtr points = list->rawget(2).asTable();
    for (std::int64_t i = 1; i <= points->length(); ++i) {
      const value::Value point = points->rawget(i);
      if (const maths::vector3* p = point.as<maths::vector3>()) sum += p->x + p->y + p->z;
    }
    const value::Value offset = list->rawget(3);
    if (const maths::vector3* o = offset.as<maths::vector3>()) sum += o->y;
  }
  void OnUpdateIK(const value::Values& payload) {
    const value::TablePtr list = payload[0].asTable();
    const value::Value offset = list->rawget(1);
    if (const maths::vector3* o = offset.as<maths::vector3>()) sum += o->x;
  }
  void OnUpdateExpression(const value::Values& payload) {
    const value::TablePtr list = payload[0].asTable();
    const value::TablePtr data = list->rawget(3).asTable();
    if (const value::TablePtr weights = data->rawget("weights_dict").asTable())
      sum += weights->rawget("jawOpen").asNumber().value_or(0.0);
  }
  void OnUpdate(const value::Values& payload) {
    sum += payload[0].asTable()->rawget(1).asNumber().value_or(0.0);
  }

  double sum = 0;
};

struct Frame {
  value::Value dt = value::Num(1.0 / 30.0);
  value::Value points;
  value::Value offset = value::Value(maths::vector3{0.0f, 0.0f, 1500.0f});
  value::Value expression;

  Frame() {
    value::TablePtr list = value::Table::Make(14, 0);
    for (int i = 1; i <= 14; ++i) list->rawset(i, value::Value(maths::vector3{0.1f * i, 0.2f * i, 0.3f}));
    points = value::Value(list);
    emoji::EmojiData data;
    for (const char* name : {"jawOpen", "eyeBlinkLeft", "eyeBlinkRight", "mouthSmileLeft", "mouthSmileRight"})
      data.weights_dict[name] = 0.25f;
    expression = EmojiValue(data);
  }
};

void BM_FrameThroughTheFacade(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  owned->Install(kLibrary);
  // This receiver alone hears the frame (the library's node manager, which would step the physics
  // world on OnUpdate, is left out), so both sides do the same work past the dispatch.
  owned->Get<EventObserver>().Clear();
  auto& receiver =
      static_cast<FrameReceiver&>(owned->Get<Receivers>().Add(std::make_unique<FrameReceiver>()));
  halvine3D& facade = owned->Get<halvine3D>();
  const Frame frame;
  const value::Value none;
  for (auto _ : state) {
    facade.UpdatePose(frame.dt, frame.points, frame.offset, none);
    facade.UpdateIK(frame.offset, none, none);
    facade.UpdateExpression(frame.dt, none, frame.expression);
    facade.Update(frame.dt);
  }
  benchmark::DoNotOptimize(receiver.sum);
}
BENCHMARK(BM_FrameThroughTheFacade);

void BM_FrameByDirectCalls(benchmark::State& state) {
  FrameReceiver receiver;
  const Frame frame;
  const value::Value none;
  for (auto _ : state) {
    receiver.OnUpdatePose({PayloadList({frame.dt, frame.points, frame.offset, none})});
    receiver.OnUpdateIK({PayloadList({frame.offset, none, none})});
    receiver.OnUpdateExpression({PayloadList({frame.dt, none, frame.expression})});
    receiver.OnUpdate({PayloadList({frame.dt})});
  }
  benchmark::DoNotOptimize(receiver.sum);
}
BENCHMARK(BM_FrameByDirectCalls);

}  // namespace
}  // namespace glimmora::avatar::halvine3d
