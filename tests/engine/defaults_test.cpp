/*
 * Checks two parts of the engine layer through the current runtime: the table of preset values,
 * read key by key, and the keyboard delegate, whose callbacks must run in the order they were
 * added and drop out once their owner lets go of them.
 */
#include <gtest/gtest.h>

#include "engine/defaults/defined.h"
#include "engine/input/keyboard_delegate.h"
#include "runtime/runtime.h"

namespace glimmora::engine {
namespace {
using value::Value;
using value::Values;

TEST(Defined, HoldsTheEngineLayerValues) {
  const auto& d = defined(runtime::Current());
  EXPECT_EQ(d->rawget("queue_camera_count"), value::Int(34));
  EXPECT_EQ(d->rawget("camera_zero"), value::Int(4));
  EXPECT_EQ(d->rawget("SceneSequence").asTable()->rawget("MID"), value::Int(10));
  EXPECT_EQ(d->rawget("screenImageBehavior"), Value("comm:script/tressel3/ScreenImageBehavior.lua"));
  EXPECT_EQ(d->rawget("package_compression"), value::Bool(false));
  EXPECT_EQ(d->rawget("skybox_back"), Value("comm:documents/skybox/back.jpg"));
}

TEST(KeyboardDelegate, CallsLiveListenersInOrder) {
  auto& delegate = runtime::Current().Get<KeyboardDelegate>();
  delegate.OnKeyboard(value::Int(1), value::Int(0));  // before any listener: nothing happens
  std::vector<std::string> calls;
  auto listener = [&](std::string name) {
    return value::MakeFunction(name, [&calls, name](const Values& args) -> Values {
      calls.push_back(name + ":" + std::to_string(*args[0].asInteger()) + "/" +
                      std::to_string(*args[1].asInteger()));
      return {};
    });
  };
  auto first = listener("first");
  auto gone = listener("gone");
  auto last = listener("last");
  delegate.AddCallback(first);
  delegate.AddCallback(gone);
  delegate.AddCallback(last);
  // Drops the test's pointer to the second callback without telling the delegate. If the delegate
  // kept its listeners alive, "gone:65/1" would appear between the other two; first and last still
  // run because their variables hold them until the end.
  gone.reset();
  delegate.OnKeyboard(value::Int(65), value::Int(1));
  EXPECT_EQ(calls, (std::vector<std::string>{"first:65/1", "last:65/1"}));
}

}  // namespace
}  // namespace glimmora::engine
