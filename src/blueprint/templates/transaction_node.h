#pragma once
// TransactionNode ("transaction_node"): the base of the nodes that ask the host for something through
// the transaction centre. Its exec input sends the request; the chain goes on, outside the pass that
// fired it, along "ready" (1) when an acceptable answer arrives, "timeout" (2) when the time-out
// (data input 1, milliseconds; 0 or less never expires) passes, or "reject" (3) for an empty, invalid
// or refused answer. The node waits for one transaction at a time; firing it again meanwhile sends
// nothing.
//
// A derived node declares the template's pins first (DeclareTemplate: copies of the base's records)
// and its data outputs from index 1, and replaces the override points it needs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint_events/transaction_center.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {

class TransactionNode : public BlueNode, public blueprint_events::TransactionWaiter {
 public:
  static void DeclareTemplate(BlueNodeClass& cls);
  // The id tried at an attempt (0 to 10): the shared generator re-seeded with the calendar seconds
  // plus attempt × 314159, then the ceiling of a draw in [0, 1) × 1000000.
  static std::int64_t IdCandidate(core::SharedRandom& random, std::int64_t seconds, int attempt);

  // Override points.
  virtual std::optional<std::int64_t> _OnRequestType() { return std::nullopt; }
  virtual std::string _OnRequestJson() { return {}; }
  virtual value::Values _OnJsonToResult(const value::Value& /*record*/) { return {}; }
  virtual bool _OnCheckReady(const value::Values& /*outputs*/) { return true; }
  // Whether a parsed answer is one at all (anything the JSON reader made); one that is not goes
  // along "reject" with the outputs empty.
  virtual bool _OnAcceptAnswer(const value::Value& record) { return !record.isAbsent(); }

  value::Values _OnUpdate(const value::Values& args) override;
  Branch _OnNextBranch() override { return 0; }
  void _OnStop() override;
  void _OnReset() override {}

  bool _IsTimeOut(double elapsedMs) override;
  void _TimeOut() override;
  bool _Ready(const std::string& json) override;

  double timeout = -1;
  double accTime = 0;
  std::optional<std::int64_t> transitionId;
  // The calendar time in whole seconds (the clock of the id candidates); the system clock when unset.
  std::function<std::int64_t()> calendarSeconds;

 protected:
  // Clears the pending id, then runs the chain from exec output `output`.
  void ContinueAlong(std::int64_t output);

 private:
  std::optional<std::int64_t> PickId();
};

}  // namespace glimmora::blueprint
