#pragma once
// Reads bytes as a behaviour-tree file the way owners do, and runs what loads: init, ticks on a
// clock that moves, a reset, a dump. Refusals are the runtime's errors; anything else escaping, a
// crash or a pass that does not end is a fault. Used by the libFuzzer target and by the test that
// replays the seed corpus.
#include <cstddef>
#include <cstdint>
#include <string>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/install.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::fuzz {

// Answers whether the bytes loaded as a tree.
inline bool LoadAndRunTree(const std::uint8_t* data, std::size_t size) {
  runtime::OwnedRuntime rt;
  rt->Install(behaviortree::kLibrary);
  corelib::LogCapture quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  behaviortree::BehaviorTree tree;
  try {
    tree.load(value::Value(text));
  } catch (const value::Error&) {
    return false;
  }
  std::int64_t now = 100;
  tree.setClock([&now] { return now; });
  behaviortree::Blackboard board;
  tree.init({}, &board);
  for (int frame = 0; frame < 4; ++frame, ++now) tree.tick({}, &board);
  tree.reset({}, nullptr);
  tree.tick({}, &board);
  (void)tree.dump();
  return true;
}

}  // namespace glimmora::fuzz
