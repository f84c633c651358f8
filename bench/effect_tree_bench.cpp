// Ticking a 101-node effect tree whose nodes read and write the owner's board (conditions on
// "facescope", the time actions on "timespan" and "timemultiper", Wait and MaxTime on their
// "startTime", Limiter on its count), side by side with plain C++ that keeps the same values in
// fields. Every node is visited on every tick. The figures are per node tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/effect/tamrixbehavior.h"
#include "bench_runtime.h"
#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

// A Selector root over 20 subtrees of five nodes, the three shapes in turn:
//   face-then-time: Sequence [TargetFace, TimeSlowdown, TimeRecover, Wait 0 ms]
//   timed:          MaxTime (never over) -> Sequence [TargetFace, TimeRecover, TimeSlowdown]
//   counted:        Limiter (never reached) -> Priority [Inverter -> TargetFace, Wait (never over)]
constexpr int kSubtrees = 20;
// One root plus five nodes for each subtree, 101 in all. Every shape must keep five nodes, because
// SameWork checks both trees against this number and the per-node figures divide by it.
constexpr int kTreeSize = 1 + 5 * kSubtrees;
constexpr double kSlowdownSpeed = 0.5;
constexpr double kRecoverSpeed = 0.25;
constexpr double kFrameSeconds = 0.016;
// The plain nodes divide this by 1000 and compare it with clock readings. The limit is then 1e9
// steps away, and the plain tree takes about twenty readings a tick, so it is some 50 million
// ticks off.
constexpr double kForever = 1e12;  // milliseconds: MaxTime and the long Wait never end
constexpr double kLimit = 1e15;

// Writes the tree as one flat map of nodes keyed n0, n1 and so on, with parents naming their
// children by key. A child is added before its parent because the parent's text needs the child's
// key; the first Sequence is n4 over n0 to n3, and the root comes last as n100.
std::string EffectTreeJson() {
  std::string nodes;
  std::string rootChildren;
  int next = 0;
  // Takes a node's fields without the outer braces, appends them under the next free key and
  // returns that key. The comma goes in front of every entry but the first.
  auto add = [&](const std::string& body) {
    std::string key = "n";
    key += std::to_string(next++);
    nodes.append(nodes.empty() ? "\"" : ", \"").append(key).append("\": {").append(body).append("}");
    return key;
  };
  auto quoted = [](const std::string& key) { return "\"" + key + "\""; };
  // std::to_string keeps six decimals. 0.5 and 0.25 survive that exactly, but a speed with more
  // digits would be rounded here and not in the plain tree, and the exact comparison in SameWork
  // could then fail.
  const std::string slowdown =
      R"("name": "TimeSlowdown", "properties": {"speed": )" + std::to_string(kSlowdownSpeed) + "}";
  const std::string recover =
      R"("name": "TimeRecover", "properties": {"speed": )" + std::to_string(kRecoverSpeed) + "}";
  for (int i = 0; i < kSubtrees; ++i) {
    std::string top;
    if (i % 3 == 0) {
      const std::string a = add(R"("name": "TargetFace")");
      const std::string b = add(slowdown);
      const std::string c = add(recover);
      const std::string d = add(R"("name": "Wait", "properties": {"milliseconds": 0})");
      top = add(R"("name": "Sequence", "children": [)" + quoted(a) + ", " + quoted(b) + ", " + quoted(c) +
                ", " + quoted(d) + "]");
    } else if (i % 3 == 1) {
      // Recover comes before slowdown here, the reverse of the first shape. The order affects the
      // result, since each time node works on the values left by the one before, so
      // PlainEffectTree has to follow it.
      const std::string a = add(R"("name": "TargetFace")");
      const std::string b = add(recover);
      const std::string c = add(slowdown);
      const std::string sequence =
          add(R"("name": "Sequence", "children": [)" + quoted(a) + ", " + quoted(b) + ", " + quoted(c) + "]");
      top = add(R"("name": "MaxTime", "properties": {"maxTime": )" + std::to_string(kForever) +
                R"(}, "child": )" + quoted(sequence));
    } else {
      const std::string face = add(R"("name": "TargetFace")");
      const std::string inverter = add(R"("name": "Inverter", "child": )" + quoted(face));
      const std::string wait =
          add(R"("name": "Wait", "properties": {"milliseconds": )" + std::to_string(kForever) + "}");
      const std::string priority =
          add(R"("name": "Priority", "children": [)" + quoted(inverter) + ", " + quoted(wait) + "]");
      top = add(R"("name": "Limiter", "properties": {"maxLoop": )" + std::to_string(kLimit) +
                R"(}, "child": )" + quoted(priority));
    }
    rootChildren += (rootChildren.empty() ? "" : ", ") + quoted(top);
  }
  const std::string root = add(R"("name": "Selector", "children": [)" + rootChildren + "]");
  return "{\"root\": " + quoted(root) + ", \"nodes\": {" + nodes + "}}";
}

// A clock that steps one second at each reading, so the short waits end and nothing is cached.
struct SteppingClock {
  // The first reading is 1001, so a start time is never 0, the value PlainTimed takes to mean not
  // started.
  std::int64_t now = 1000;
  std::int64_t operator()() { return ++now; }
};

// --- Our runtime ---------------------------------------------------------------------------------

class GlimmoraEffectTree {
 public:
  explicit GlimmoraEffectTree(runtime::Runtime& runtime)
      : names_(behaviortree::effect::TamrixBehavior(runtime.Get<detection_defined::EffectInputs>())) {
    tree_.load(value::Value(EffectTreeJson()), &names_);
    // The clock sits behind a shared pointer so that copies of the callable advance one counter
    // instead of each counting on its own.
    tree_.setClock([clock = std::make_shared<SteppingClock>()] { return (*clock)(); });
    board_.set("facescope", value::Value("face"));
  }
  void Tick() {
    // Written anew before every tick, as the plain tree does, so that each tick starts from the
    // same frame time. The multiplier is not reset and carries over between ticks.
    board_.set("timespan", value::Num(kFrameSeconds));
    tree_.tick(target_, &board_);
  }
  int NodeCount() const { return static_cast<int>(tree_.nodes().size()); }
  // A missing or non-numeric entry reads as -1, which the plain tree's values cannot equal, so
  // SameWork reports it as a mismatch.
  double Timespan() { return board_.get("timespan").asNumber().value_or(-1); }
  double Multiplier() { return board_.get("timemultiper").asNumber().value_or(-1); }

 private:
  // Declared before tree_, so it exists when load takes its address and is destroyed after the
  // tree.
  behaviortree::NodeRegistry names_;
  behaviortree::BehaviorTree tree_;
  behaviortree::Blackboard board_;
  const value::Value target_;
};

// --- Plain C++ keeping the same values -----------------------------------------------------------

enum class Plain { Success = 1, Failure = 2, Running = 3 };

struct PlainBoard {
  bool face = false;
  double timespan = 0;
  double multiplier = 1;
  std::function<std::int64_t()> clock;
};

struct PlainNode {
  virtual ~PlainNode() = default;
  virtual Plain Tick(PlainBoard& board) = 0;
  // Plain pointers that own nothing; PlainEffectTree::nodes_ holds the nodes.
  std::vector<PlainNode*> children;
};
struct PlainSelector : PlainNode {
  Plain Tick(PlainBoard& board) override {
    // Results are ignored and no child ends the loop, so all twenty subtrees run on each tick.
    for (PlainNode* c : children) (void)c->Tick(board);
    return Plain::Success;
  }
};
struct PlainSequence : PlainNode {
  Plain Tick(PlainBoard& board) override {
    for (PlainNode* c : children)
      if (const Plain s = c->Tick(board); s != Plain::Success) return s;
    return Plain::Success;
  }
};
struct PlainPriority : PlainNode {
  Plain Tick(PlainBoard& board) override {
    for (PlainNode* c : children)
      if (const Plain s = c->Tick(board); s != Plain::Failure) return s;
    return Plain::Failure;
  }
};
struct PlainInverter : PlainNode {
  Plain Tick(PlainBoard& board) override {
    const Plain s = children[0]->Tick(board);
    return s == Plain::Success ? Plain::Failure : s == Plain::Failure ? Plain::Success : s;
  }
};
struct PlainFace : PlainNode {
  Plain Tick(PlainBoard& board) override { return board.face ? Plain::Success : Plain::Failure; }
};
struct PlainTime : PlainNode {
  explicit PlainTime(double s, bool slows) : speed(s), slowdown(slows) {}
  Plain Tick(PlainBoard& board) override {
    // With a frame of 0.016 and a multiplier of 1, slowdown at 0.5 gives a change of 0.008, a
    // multiplier of 0.992 and a timespan of 0.015872. The recover that follows starts from that
    // shortened timespan, so its change is 0.25 * 0.015872 = 0.003968.
    const double change = speed * board.timespan;
    const double m = board.multiplier;
    const double multiplier = slowdown ? std::max(m - change, 0.0) : std::min(m + change, 1.0);
    board.timespan *= multiplier;
    board.multiplier = multiplier;
    return Plain::Success;
  }
  double speed;
  bool slowdown;
};
// The start time of Wait and MaxTime, kept by the node.
struct PlainTimed : PlainNode {
  std::int64_t Start(PlainBoard& board) {
    // Read once at the first visit and never cleared, so the elapsed time keeps growing over the
    // whole run.
    if (start == 0) start = board.clock();
    return start;
  }
  std::int64_t start = 0;
};
struct PlainWait : PlainTimed {
  explicit PlainWait(double ms) : milliseconds(ms) {}
  Plain Tick(PlainBoard& board) override {
    // The start must be taken before the second reading. On the first visit they are 1001 and 1002
    // if no other node has read the clock, and 1 > 0 already ends a wait of 0 ms.
    const std::int64_t begun = Start(board);
    return static_cast<double>(board.clock() - begun) > milliseconds / 1000 ? Plain::Success : Plain::Running;
  }
  double milliseconds;
};
struct PlainMaxTime : PlainTimed {
  Plain Tick(PlainBoard& board) override {
    const std::int64_t begun = Start(board);
    if (static_cast<double>(board.clock() - begun) > kForever / 1000) return Plain::Failure;
    return children[0]->Tick(board);
  }
};
struct PlainLimiter : PlainNode {
  Plain Tick(PlainBoard& board) override {
    // The count is compared as a double, exact here because 1e15 lies below 2^53.
    if (!(static_cast<double>(count) < kLimit)) return Plain::Failure;
    const Plain s = children[0]->Tick(board);
    // Only finished runs count. In this tree the child ends on the long Wait and returns Running,
    // so the count stays 0.
    if (s == Plain::Success || s == Plain::Failure) ++count;
    return s;
  }
  std::int64_t count = 0;
};

class PlainEffectTree {
 public:
  PlainEffectTree() {
    board_.face = true;
    board_.clock = [clock = std::make_shared<SteppingClock>()] { return (*clock)(); };
    std::vector<PlainNode*> tops;
    // Repeats the shapes, child order and speeds of EffectTreeJson; a change to one has to be made
    // in the other.
    for (int i = 0; i < kSubtrees; ++i) {
      if (i % 3 == 0) {
        tops.push_back(
            Add<PlainSequence>({Add<PlainFace>(), Add<PlainTime>({}, kSlowdownSpeed, true),
                                Add<PlainTime>({}, kRecoverSpeed, false), Add<PlainWait>({}, 0.0)}));
      } else if (i % 3 == 1) {
        PlainNode* sequence = Add<PlainSequence>({Add<PlainFace>(), Add<PlainTime>({}, kRecoverSpeed, false),
                                                  Add<PlainTime>({}, kSlowdownSpeed, true)});
        tops.push_back(Add<PlainMaxTime>({sequence}));
      } else {
        PlainNode* priority =
            Add<PlainPriority>({Add<PlainInverter>({Add<PlainFace>()}), Add<PlainWait>({}, kForever)});
        tops.push_back(Add<PlainLimiter>({priority}));
      }
    }
    root_ = Add<PlainSelector>(tops);
  }
  void Tick() {
    board_.timespan = kFrameSeconds;
    benchmark::DoNotOptimize(root_->Tick(board_));
  }
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  double Timespan() const { return board_.timespan; }
  double Multiplier() const { return board_.multiplier; }

 private:
  template <class Node, class... Args>
  PlainNode* Add(std::vector<PlainNode*> children = {}, Args... args) {
    // Each node has its own heap allocation, so the pointers handed out stay valid when the vector
    // grows.
    nodes_.push_back(std::make_unique<Node>(args...));
    nodes_.back()->children = std::move(children);
    return nodes_.back().get();
  }

  PlainBoard board_;
  std::vector<std::unique_ptr<PlainNode>> nodes_;
  PlainNode* root_ = nullptr;
};

// --- The benchmarks ------------------------------------------------------------------------------

void ReportPerNode(benchmark::State& state) {
  // The flags turn the count into time divided by nodes times iterations: a tick of 1,010 ns is
  // reported as 10 ns per node.
  state.counters["s_per_node"] = benchmark::Counter(
      kTreeSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both trees must be whole and end a few ticks in the same state, or the figures compare nothing.
template <class A, class B>
bool SameWork(A& ours, B& plain) {
  for (int i = 0; i < 3; ++i) {
    ours.Tick();
    plain.Tick();
  }
  // Doubles are compared exactly, so both sides must do the same arithmetic in the same order.
  return ours.NodeCount() == kTreeSize && plain.NodeCount() == kTreeSize &&
         ours.Timespan() == plain.Timespan() && ours.Multiplier() == plain.Multiplier();
}

void BM_EffectTreeTick_Glimmora(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::BehaviourTrees(rt);
  GlimmoraEffectTree tree(*rt);
  for (auto _ : state) tree.Tick();
  ReportPerNode(state);
}
BENCHMARK(BM_EffectTreeTick_Glimmora);

void BM_EffectTreeTick_PlainCpp(benchmark::State& state) {
  PlainEffectTree tree;
  for (auto _ : state) tree.Tick();
  ReportPerNode(state);
}
BENCHMARK(BM_EffectTreeTick_PlainCpp);

// The two trees ticked in short turns within each iteration, so that the load of a shared machine
// falls on both alike; each turn begins with an untimed tick, so that both are measured warm.
class TurnClock {
 public:
  template <class Tree>
  void Time(Tree& tree, int ticks) {
    // Left out of both the time and ticks_, so PerNode divides only by the ticks measured.
    tree.Tick();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < ticks; ++i) tree.Tick();
    nanoseconds_ +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ticks_ += ticks;
  }
  double PerNode() const { return nanoseconds_ / static_cast<double>(ticks_) / kTreeSize; }

 private:
  double nanoseconds_ = 0;
  std::int64_t ticks_ = 0;
};

void BM_EffectTreeTick_SideBySide(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::BehaviourTrees(rt);
  GlimmoraEffectTree ours(*rt);
  PlainEffectTree plain;
  // Runs before the timed loop and leaves both trees three ticks in, so they enter it in equal
  // states.
  if (!SameWork(ours, plain)) {
    state.SkipWithError("the two trees do not do the same work");
    return;
  }
  TurnClock oursClock, plainClock;
  for (auto _ : state) {
    // A turn of 50 ticks covers 5,050 node visits between two clock readings, which spreads the
    // cost of reading the clock thinly.
    oursClock.Time(ours, 50);
    plainClock.Time(plain, 50);
  }
  // The benchmark's own time covers both trees and the warming ticks together, so these counters
  // carry the comparison; a ratio above 1 means the engine's tree is slower.
  state.counters["glimmora_ns_per_node"] = oursClock.PerNode();
  state.counters["plain_ns_per_node"] = plainClock.PerNode();
  state.counters["glimmora_over_plain"] = oursClock.PerNode() / plainClock.PerNode();
}
BENCHMARK(BM_EffectTreeTick_SideBySide);

}  // namespace
}  // namespace glimmora::bench
