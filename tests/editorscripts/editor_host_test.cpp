/*
 * Drives the editor host's queue of invocations slot by slot: AsyncInvoker queues a function,
 * RunSlot runs what waits in that slot inside suspendable contexts, and Pending counts what is
 * left. An invocation that pauses is either resumed within the same RunSlot or held for the next
 * one, and AsyncEnd and AsyncBegin switch between the two from inside it. The last tests make the
 * same calls from Lua through g_callbackhandle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_scene_fixture.h"
#include "editorscripts/editor_host.h"
#include "platform/corelib/log.h"
#include "platform/corelib/suspendable_context.h"
#include "script/script_host.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::editorscripts {
namespace {

using CallbackHandle = EditorScene;

// A native function doing `body` each time it is called.
value::Value Native(std::function<void()> body) {
  // The closure keeps its own copy of body, so the function can wait in a queue after Native has
  // returned. Test locals that body captures by reference must still outlive the RunSlot that runs
  // it.
  return value::Value(value::MakeFunction("invoked", [body](const value::Values&) {
    body();
    return value::Values{};
  }));
}

TEST_F(CallbackHandle, AsyncInvokerRunsTheFunctionInASuspendableContextOfItsSlot) {
  EditorHost& host = runtime_->Get<EditorHost>();
  std::vector<std::pair<bool, int>> runs;  // in a context, the slot running
  ASSERT_TRUE(host.AsyncInvoker(Native([&] {
                                  // Both values are taken inside the call, so the one pair
                                  // expected later shows that a context was current and which slot
                                  // the host reported while running.
                                  runs.emplace_back(corelib::SuspendableContext::Current() != nullptr,
                                                    host.RunningSlot());
                                }),
                                EditorHost::kAfterRender));
  EXPECT_TRUE(runs.empty()) << "queued, not run";
  host.RunSlot(EditorHost::kSceneUpdate);
  EXPECT_TRUE(runs.empty()) << "another slot";
  EXPECT_EQ(host.Pending(EditorHost::kAfterRender), 1u);
  host.RunSlot(EditorHost::kAfterRender);
  EXPECT_EQ(runs, (std::vector<std::pair<bool, int>>{{true, EditorHost::kAfterRender}}));
  EXPECT_EQ(host.Pending(EditorHost::kAfterRender), 0u) << "an invocation that ended is dropped";
  host.RunSlot(EditorHost::kAfterRender);
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(CallbackHandle, AsyncEndAndAsyncBeginSwitchTheHostsWaiting) {
  EditorHost& host = runtime_->Get<EditorHost>();
  // The lambda loops on this very variable, so the test can read how far the invocation got; a
  // finished loop leaves 7, not 6.
  int steps = 0;
  // Pauses after each step (as a breakpoint would); stops the host's waiting at step 2 and starts it
  // again at step 4.
  ASSERT_TRUE(host.AsyncInvoker(Native([&] {
                                  for (steps = 1; steps <= 6; ++steps) {
                                    if (steps == 2) {
                                      EXPECT_TRUE(host.AsyncEnd());
                                    }
                                    if (steps == 4) {
                                      EXPECT_TRUE(host.AsyncBegin());
                                    }
                                    corelib::SuspendableContext::Pause();
                                  }
                                }),
                                EditorHost::kSceneUpdate));
  // First run: the pause at step 1 is resumed at once, step 2 calls AsyncEnd and its pause returns
  // to the test, giving 2. Second run: one step, 3, still held. Third run: step 4 calls
  // AsyncBegin, so the pauses at 4, 5 and 6 are resumed and the loop ends at 7 with nothing
  // pending.
  const struct {
    int stepsAfter;
    std::size_t pending;
  } runs[] = {{2, 1}, {3, 1}, {7, 0}};
  for (const auto& run : runs) {
    host.RunSlot(EditorHost::kSceneUpdate);
    EXPECT_EQ(steps, run.stepsAfter) << "waited: resumed until AsyncEnd or the end; not waited: once a run";
    EXPECT_EQ(host.Pending(EditorHost::kSceneUpdate), run.pending);
  }
  EXPECT_FALSE(host.AsyncEnd()) << "outside any invocation";
}

// Invocations that end hand their context on; one held in the middle keeps its own while the next
// runs in another, and one that raises is logged and ended without taking the others with it.
TEST_F(CallbackHandle, AnEndedInvocationsContextServesTheNextAndAHeldOneKeepsItsOwn) {
  EditorHost& host = runtime_->Get<EditorHost>();
  std::vector<const corelib::SuspendableContext*> seen;
  auto note = [&] { seen.push_back(corelib::SuspendableContext::Current()); };
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(host.AsyncInvoker(Native(note), EditorHost::kSceneUpdate));
    host.RunSlot(EditorHost::kSceneUpdate);
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], seen[1]);

  bool resumed = false;
  ASSERT_TRUE(host.AsyncInvoker(Native([&] {
                                  note();
                                  // Without this call the pause below would be resumed within the
                                  // same RunSlot, and the invocation would end before the next
                                  // ones start, leaving no held context to compare.
                                  host.AsyncEnd();
                                  corelib::SuspendableContext::Pause();
                                  resumed = true;
                                }),
                                EditorHost::kSceneUpdate));
  // Queued between the held invocation and the noting one, so the entry seen[3] proves that the
  // slot went on after the error.
  ASSERT_TRUE(host.AsyncInvoker(Native([] { throw value::Error("boom"); }), EditorHost::kSceneUpdate));
  ASSERT_TRUE(host.AsyncInvoker(Native(note), EditorHost::kSceneUpdate));
  corelib::LogCapture log;
  host.RunSlot(EditorHost::kSceneUpdate);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_NE(seen[2], seen[3]) << "the held invocation keeps its context";
  EXPECT_TRUE(log.Contains("g_callbackhandle: an invocation raised: boom"));
  EXPECT_EQ(host.Pending(EditorHost::kSceneUpdate), 1u) << "only the held one is left";
  // Finishes the held lambda while resumed, which it captures by reference, is still alive.
  host.RunSlot(EditorHost::kSceneUpdate);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(host.Pending(EditorHost::kSceneUpdate), 0u);
}

TEST_F(CallbackHandle, BadSlotsAndValuesAreRefused) {
  EditorHost& host = runtime_->Get<EditorHost>();
  // The slots tried lie just outside the accepted 1 and 2, and below zero. A refusal answers false
  // and leaves both queues empty.
  for (int slot : {0, 3, -1}) EXPECT_FALSE(host.AsyncInvoker(Native([] {}), slot)) << slot;
  EXPECT_FALSE(host.AsyncInvoker(value::Value("not a function"), EditorHost::kSceneUpdate));
  EXPECT_EQ(host.Pending(EditorHost::kSceneUpdate) + host.Pending(EditorHost::kAfterRender), 0u);
}

TEST_F(CallbackHandle, ScriptsReachItAsTheGlobalGCallbackhandle) {
  // The table is a global so that the callbacks, which run later from RunSlot, and the second
  // script below share it; refused is set at once from the call's own answer.
  Run(R"lua(
    invoked = {}
    g_callbackhandle:AsyncInvoker(function() invoked.update = g_callbackhandle.AsyncEnd() end, 1)
    g_callbackhandle.AsyncInvoker(function() invoked.render = true end, 2)
    invoked.refused = g_callbackhandle:AsyncInvoker(function() end, 5))lua");
  EditorHost& host = runtime_->Get<EditorHost>();
  host.RunSlot(EditorHost::kSceneUpdate);
  host.RunSlot(EditorHost::kAfterRender);
  const value::Value invoked = Run("return invoked");
  const value::Table* t = invoked.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("update"), value::Bool(true)) << "AsyncEnd inside its invocation";
  EXPECT_EQ(t->get("render"), value::Bool(true));
  EXPECT_EQ(t->get("refused"), value::Bool(false));
}

// Scripts reach the host through g_callbackhandle with a dot or a colon; a slot that is no whole
// number of the int range is refused like any other slot (it was cast, so 2^32 + 1 became slot 1).
TEST_F(CallbackHandle, TheScriptHandleRefusesASlotOutsideTheIntRange) {
  script::ScriptHost& host = runtime_->Get<script::ScriptHost>();
  corelib::LogCapture log;
  const script::CompileResult compiled = host.CompileText("test:invoke.lua", R"(
      local f = function() end
      return tostring(g_callbackhandle:AsyncInvoker(f, 2^32 + 1)) .. "," ..
             tostring(g_callbackhandle.AsyncInvoker(f, 1.5)) .. "," ..
             tostring(g_callbackhandle:AsyncInvoker(f, 1)))");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<value::Value> answer = host.Run(compiled.chunk);
  ASSERT_TRUE(answer && answer->isString());
  EXPECT_EQ(*answer->asString(), "false,false,true");
  EXPECT_EQ(runtime_->Get<EditorHost>().Pending(EditorHost::kSceneUpdate), 1u);
  // 2^32 + 1 and 1.5 are both reported as slot 0, hence two equal messages.
  EXPECT_EQ(log.Count("slot 0 is neither 1 nor 2"), 2u);
}

}  // namespace
}  // namespace glimmora::editorscripts
