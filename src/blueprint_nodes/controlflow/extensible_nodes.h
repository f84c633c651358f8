#pragma once
// The nodes of folder "controlflow" whose exec pins the editor adds and removes: "Go If All Trigger"
// (goes on when its exec inputs were reached as many times as it has inputs within one frame) and
// "MultiGate" (sends successive executions to its exec outputs one after another, in a fixed or
// shuffled order, once or in a loop).
#include <cstdint>
#include <memory>
#include <vector>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/node_class.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {

class GoIfAllTrigger : public BlueDynamicAnyTypePinsNode {
 public:
  // The class: pins appended as "Exec In [n]", a frame callback that closes the counting window.
  static BlueNodeClassPtr Define();

  Branch Update(std::optional<std::int64_t> execIdx) override;
  // The frame callback: a window whose count was not the total lowers the status; the count restarts.
  void OnFrameTick();
  void _OnReset() override {
    currentTrigger = 0;
    currentStatus = false;
  }
  void _OnOrderChange(PinInfo& info, std::int64_t oldArgId, std::int64_t newArgId) override;

  std::int64_t currentTrigger = 0;
  std::int64_t totalTrigger = 0;
  bool currentStatus = false;
  bool isEdge = false;
};

class MultiGate : public BlueDynamicAnyTypePinsNode {
 public:
  // The class: pins appended as "Out [n]"; the shuffle draws from `random`.
  static BlueNodeClassPtr Define(core::SharedRandom& random);

  Branch Update(std::optional<std::int64_t> execIdx) override;
  void _OnReset() override { execIdx = -1; }
  void _OnOrderChange(PinInfo& info, std::int64_t oldArgId, std::int64_t newArgId) override;

  std::vector<std::int64_t> execSeq;  // exec output numbers in the order of a pass
  std::int64_t execIdx = -1;          // the next step; -1 before the first pass, 0 after a pass
  std::int64_t currentIdx = 0;        // the exec output fired last

 private:
  void BuildOrder(std::int64_t outputCount, std::int64_t startIndex);
};

}  // namespace glimmora::blueprint
