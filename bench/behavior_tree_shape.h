#pragma once
// The tree that the behaviour-tree benchmarks tick, described once and built three ways (our
// runtime from JSON, plain C++ classes, Lua tables). Every node is visited on every tick: a
// Selector root over random subtrees, each built to answer a chosen status with every child ticked
// (a Sequence's children succeed but the last, a Priority's fail but the last), from Sequences,
// Priorities, Inverters and Limiters (whose limit is never reached, so they count every tick) over
// Succeeder and Runner leaves.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace glimmora::bench {

enum class ShapeKind { Selector, Sequence, Priority, Inverter, Limiter, Succeeder, Runner };
enum class Want { Success, Failure, Running };

struct ShapeNode {
  ShapeKind kind;
  std::vector<int> children;
};

struct TreeShape {
  std::vector<ShapeNode> nodes;  // children come before their parents
  int root = -1;
  static constexpr double kLimit = 1e15;  // the Limiters' maxLoop
};

class ShapeBuilder {
 public:
  explicit ShapeBuilder(std::uint32_t seed) : random_(seed) {}

  // A tree of exactly `size` nodes (at least 2).
  TreeShape Build(int size) {
    std::vector<int> subtrees;
    int remaining = size - 1;
    while (remaining > 0) {
      const int budget = std::min(remaining, Between(8, 60));
      const int before = Count();
      subtrees.push_back(Subtree(remaining < 2 ? Want::Success : PickWant(), budget));
      remaining -= Count() - before;
    }
    shape_.root = Add(ShapeKind::Selector, subtrees);
    return std::move(shape_);
  }

 private:
  int Count() const { return static_cast<int>(shape_.nodes.size()); }
  int Between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
  Want PickWant() {
    const int roll = Between(0, 9);
    return roll < 4 ? Want::Success : roll < 7 ? Want::Failure : Want::Running;
  }
  int Add(ShapeKind kind, std::vector<int> children = {}) {
    shape_.nodes.push_back({kind, std::move(children)});
    return Count() - 1;
  }

  // A subtree of at most `budget` nodes answering `want`.
  int Subtree(Want want, int budget) {
    if (budget < 4) return Leaf(want, budget);
    switch (Between(0, 3)) {
      case 0:
        return Composite(ShapeKind::Sequence, want, budget);
      case 1:
        return Composite(ShapeKind::Priority, want, budget);
      case 2:
        return Add(ShapeKind::Inverter, {Subtree(Inverted(want), budget - 1)});
      default:
        return Add(ShapeKind::Limiter, {Subtree(want, budget - 1)});
    }
  }
  static Want Inverted(Want want) {
    return want == Want::Success ? Want::Failure : want == Want::Failure ? Want::Success : Want::Running;
  }
  // At most two nodes, which every caller's budget allows for a failing leaf.
  int Leaf(Want want, int /*budget*/) {
    if (want == Want::Running) return Add(ShapeKind::Runner);
    if (want == Want::Success) return Add(ShapeKind::Succeeder);
    return Add(ShapeKind::Inverter, {Add(ShapeKind::Succeeder)});
  }
  // Every child but the last answers what lets the composite go on; the last answers `want`.
  int Composite(ShapeKind kind, Want want, int budget) {
    const Want goesOn = kind == ShapeKind::Sequence ? Want::Success : Want::Failure;
    const int count = std::max(1, std::min(Between(2, 5), (budget - 1) / 2));
    const int share = (budget - 1) / count;
    std::vector<int> children;
    for (int i = 0; i + 1 < count; ++i) children.push_back(Subtree(goesOn, share));
    children.push_back(Subtree(want, share));
    return Add(kind, children);
  }

  std::mt19937 random_;
  TreeShape shape_;
};

// The shape as a tree file of our runtime.
std::string ShapeToJson(const TreeShape& shape);
// The shape as Lua statements that fill the table N (N[i + 1] is node i) and set ROOT.
std::string ShapeToLua(const TreeShape& shape);

}  // namespace glimmora::bench
