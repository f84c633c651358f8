// One frame of sticker state machines: the object state tracker's update over 20 behaviour
// providers (5 boolean properties each, through the C++ property protocol) and one started machine
// of 50 transitions (trigger leaves testing "off-on" and "on", action leaves requesting on and off)
// and 5 mutex groups of 4 items. Beside it, the same look-ups and requests made by a plain C++ loop on
// hash maps of property names (a record of previous, current and requested values per provider).
// The goal is within 2x of the plain loop.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_mutex_group.h"
#include "behaviors/transition/sticker_mutex_group_item.h"
#include "behaviors/transition/sticker_transition_desc.h"
#include "behaviors/transition/sticker_trigger_desc.h"
#include "bench_runtime.h"
#include "core/behavior/orvel_behavior.h"
#include "core/state/boolean_properties.h"
#include "core/state/object_state_wrapper.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors {
namespace {

using namespace transition;

constexpr int kProviders = 20, kNames = 5, kTransitions = 50, kGroups = 5, kItems = 4;
const std::array<std::string, kNames> kPropertyNames{"Face", "MouthOpen", "EyeBlink", "HandOK", "HandPalm"};

// The shape of the frame: which provider and name each trigger, action and item names.
struct Shape {
  // As 5 divides 20, a provider is always tested on the same name: transitions 7, 27 and 47 all
  // test provider 7 on name 2. The 50 triggers therefore cover 20 distinct properties.
  static int TriggerProvider(int t) { return t % kProviders; }
  static int TriggerName(int t) { return t % kNames; }
  static bool OffOn(int t) { return t % 2 == 0; }
  // 7 and 20 share no factor, so any 20 transitions in a row act on 20 different providers.
  // Transitions 20 apart request the same property, perhaps with another value: 0, 20 and 40 all
  // name provider 3, name 2, and ask for off, on and on.
  static int ActionProvider(int t) { return (t * 7 + 3) % kProviders; }
  static int ActionName(int t) { return (t + 2) % kNames; }
  static bool ActionOn(int t) { return t % 3 != 0; }
  // The index g * 4 + i runs from 0 to 19, so each provider belongs to exactly one group and no
  // two groups compete for a property. Group 1, item 2 is provider 6, name 3. The 4 has to follow
  // kItems if that changes.
  static int ItemProvider(int g, int i) { return (g * 4 + i) % kProviders; }
  static int ItemName(int g, int i) { return (g + i) % kNames; }
};

class Provider : public core::OrvelBehavior, public core::BooleanProperties {
 public:
  static const value::ClassPtr& Class() {
    static const char key = 0;
    // The class is kept per runtime, under the address of key; the character's value plays no
    // part. A class made for one runtime is thus not carried over to the next one a benchmark
    // composes.
    return runtime::Current().Local<value::ClassPtr>(&key, [] {
      value::ClassPtr cls = core::DefineClass<Provider>(
          core::OrvelBehavior::Class(glimmora::runtime::Current().Get<glimmora::value::ClassTable>()),
          "BenchProvider");
      core::DefBooleanPropertyOperations(*cls);
      return cls;
    });
  }
  Provider() {
    for (const std::string& n : kPropertyNames) names_.push_back(value::Value(n));
  }
  const value::Values& PropertyNames() const override { return names_; }
  // A scan over five names; an unknown name yields a default-constructed value, not false.
  value::Value PropertyValue(const value::Value& name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return value::Bool(values_[i]);
    return {};
  }
  // An unknown name is ignored, and any value is reduced to its truthiness.
  void SetPropertyValue(const value::Value& name, const value::Value& v) override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) values_[i] = v.truthy();
  }

 private:
  value::Values names_;
  std::array<bool, kNames> values_{};
};

struct Machines {
  Machines() {
    // The constructor body can use the current runtime because the member initialisers,
    // Composed(rt) among them, have already run.
    for (int p = 0; p < kProviders; ++p) providers.push_back(core::ConstructAs<Provider>(Provider::Class()));
    machine = StickerBehaviorDesc::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    for (int t = 0; t < kTransitions; ++t) {
      auto transition = machine->AddTransition();
      auto trigger = transition->trigger();
      trigger->rawset("category", value::Value("behavior"));
      trigger->rawset("behavior", Of(Shape::TriggerProvider(t)));
      trigger->rawset("property", value::Value(kPropertyNames[Shape::TriggerName(t)]));
      trigger->rawset("condition", value::Value(Shape::OffOn(t) ? "off-on" : "on"));
      auto action = transition->action();
      action->rawset("category", value::Value("behavior"));
      action->rawset("behavior", Of(Shape::ActionProvider(t)));
      action->rawset("property", value::Value(kPropertyNames[Shape::ActionName(t)]));
      action->rawset("value", value::Bool(Shape::ActionOn(t)));
    }
    for (int g = 0; g < kGroups; ++g) {
      auto group = machine->AddMutexGroup();
      for (int i = 0; i < kItems; ++i) {
        auto item =
            StickerMutexGroupItem::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
        item->rawset("category", value::Value("behavior"));
        item->rawset("behavior", Of(Shape::ItemProvider(g, i)));
        item->rawset("property", value::Value(kPropertyNames[Shape::ItemName(g, i)]));
        group->Append(item);
      }
    }
    // The machine is started only once all its transitions and groups are in place.
    machine->SetState(value::Value("started"));
    Frame();  // the handles are made at first use
  }
  // Destroy runs while the providers and the runtime still exist, as members are released only
  // after this body.
  ~Machines() { machine->Destroy(); }
  // The pointer is shared, not copied into a new object, so every trigger, action and item naming
  // provider p refers to the same table.
  value::Value Of(int p) const { return value::Value(std::static_pointer_cast<value::Table>(providers[p])); }
  void Frame() {
    // The tracker goes first, then the machine tests its triggers; PlainFrame::Frame keeps the
    // same order.
    core::ObjectStateWrapper::Update();
    machine->Update(1.0 / 30);
  }

  runtime::OwnedRuntime rt;
  // Must stay below rt, which it composes, as members are initialised in order of declaration.
  // Being declared before the providers and the machine, the runtime also outlives them.
  runtime::Runtime& installed = bench::Composed(rt);
  std::vector<std::shared_ptr<Provider>> providers;
  std::shared_ptr<StickerBehaviorDesc> machine;
};

void BM_StickerMachineFrame(benchmark::State& state) {
  Machines machines;
  for (auto _ : state) machines.Frame();
}
BENCHMARK(BM_StickerMachineFrame);

// The same frame by hand: records of previous, current and requested values by name.
struct PlainFrame {
  struct Record {
    // The present map stands for the provider's own property. In next, an empty optional or a
    // missing entry means that nothing is requested, which differs from a request for off.
    std::unordered_map<std::string, bool> present;
    std::unordered_map<std::string, std::optional<bool>> prev, curr, next;
  };
  PlainFrame() : records(kProviders) {
    for (Record& r : records)
      for (const std::string& n : kPropertyNames) r.present[n] = false;
    for (Record& r : records)
      for (const std::string& n : kPropertyNames) r.curr[n] = r.present[n];
  }
  // Missing, empty and false all count as off. find is used because operator[] would insert and
  // does not work on a const map.
  static bool On(const std::unordered_map<std::string, std::optional<bool>>& map, const std::string& name) {
    auto it = map.find(name);
    return it != map.end() && it->second && *it->second;
  }
  void Frame() {
    for (Record& r : records)
      for (const std::string& n : names) {
        // The old current value has to be saved before it is overwritten; the other way round,
        // prev and curr would always agree unless a request was pending, and a change in the
        // property itself would be missed.
        r.prev[n] = r.curr[n];
        r.curr[n] = r.present[n];
        auto next = r.next.find(n);
        // The entry is missing until the first request for this name and merely empty after one
        // has been applied, so both are tested.
        if (next == r.next.end() || !next->second) continue;
        r.curr[n] = *next->second;
        r.present[n] = *next->second;
        // Clearing the optional applies a request once but keeps the map node, so a later request
        // for the name needs no new one.
        next->second.reset();
      }
    for (int t = 0; t < kTransitions; ++t) {
      const Record& r = records[Shape::TriggerProvider(t)];
      const std::string& n = kPropertyNames[Shape::TriggerName(t)];
      const bool p = On(r.prev, n), c = On(r.curr, n);
      // "off-on" holds only in the frame where the value turns on, "on" in every frame while it
      // stays on. The request goes into next and reaches curr and present in the following Frame;
      // if two transitions name the same property, the later one wins.
      if (Shape::OffOn(t) ? (!p && c) : c)
        records[Shape::ActionProvider(t)].next[kPropertyNames[Shape::ActionName(t)]] = Shape::ActionOn(t);
    }
    // Groups run after the transitions so that they see this frame's requests. The first item with
    // a request for on wins: with items 1 and 3 requested on, item 1 keeps its request and items
    // 0, 2 and 3 are requested off.
    for (int g = 0; g < kGroups; ++g) {
      int winner = -1;
      for (int i = 0; i < kItems && winner < 0; ++i)
        if (On(records[Shape::ItemProvider(g, i)].next, kPropertyNames[Shape::ItemName(g, i)])) winner = i;
      // Without a request for on, the group leaves its items as they are.
      if (winner < 0) continue;
      for (int i = 0; i < kItems; ++i)
        if (i != winner)
          records[Shape::ItemProvider(g, i)].next[kPropertyNames[Shape::ItemName(g, i)]] = false;
    }
  }
  std::vector<Record> records;
  std::vector<std::string> names{kPropertyNames.begin(), kPropertyNames.end()};
};

void BM_StickerMachineFramePlainLoop(benchmark::State& state) {
  PlainFrame plain;
  // One frame before timing, as the Machines constructor also runs one, so the prev entries are
  // already allocated.
  plain.Frame();
  for (auto _ : state) {
    plain.Frame();
    // Nothing reads the records afterwards; this makes the compiler treat the writes to memory as
    // seen.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StickerMachineFramePlainLoop);

}  // namespace
}  // namespace glimmora::behaviors
