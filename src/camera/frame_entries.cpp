// Start-up, exit and the frame callbacks in their least form: what the host contract needs before
// the frame loop's features exist. Initialize keeps the entry's state and routes the transaction
// centre's requests to the host; SyncUpdate measures the frame and runs the per-frame body, which
// folds the recording calls into one record event, advances the transaction centre's time-outs
// while a package is loaded, delivers the worker services' answers and counts the profiler frame.
#include "blueprint/events/transaction_center.h"
#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "camera/event/record.h"
#include "core/debug/orvel_debug.h"
#include "core/logging.h"
#include "engine/input/keyboard_delegate.h"
#include "platform/corelib/services/services_system.h"
#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

constexpr double kRateLogSeconds = 5;
constexpr double kLongStep = 0.1;
constexpr double kLongStepAnswer = 0.03;

core::OrvelDebug& Debug(const CameraEntry& entry) {
  const Platform platform = entry.Settings().platform;
  return core::OrvelDebug::Load({platform == Platform::Windows, platform == Platform::MacOS});
}

// The transaction centre's requests go to the host bridge's OnRequest when the bridge offers it.
void RouteRequestsToHost(runtime::Runtime& runtime) {
  runtime.Get<blueprint::TransactionCenter>().SetOnRequest(
      [&runtime](std::int64_t type, std::int64_t id, double timeoutMs, const std::string& json) {
        host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
        if (ai && ai->Offers(host::AIOperation::OnRequest)) ai->OnRequest({type, id, timeoutMs, json});
      });
}

core::Values Initialize(CameraEntry& entry) {
  EntryState& state = entry.State();
  state = EntryState{};
  state.begintime = entry.Now();
  core::LOG("initialize done");
  RouteRequestsToHost(entry.Runtime());
  Debug(entry).ProfilerStart();
  return {core::Bool(true)};
}

core::Values Timespan(CameraEntry& entry) {
  EntryState& state = entry.State();
  const double now = entry.Now();
  const double step = now - state.begintime;
  state.begintime = now;
  state.cumtime += step;
  ++state.fps;
  if (state.cumtime > kRateLogSeconds) {
    const double rate = static_cast<double>(state.fps) / state.cumtime;
    state.cumtime = 0;
    state.fps = 0;
    core::LOG("logic fps " + std::to_string(rate));
  }
  return {core::Num(step < kLongStep ? step : kLongStepAnswer)};
}

// Several start and stop calls between two frames give one event; equal counts give a stop.
void FoldRecording(CameraEntry& entry) {
  EntryState& state = entry.State();
  if (state.recordStartCnt == 0 && state.recordStopCnt == 0) return;
  if (state.recordStartCnt > state.recordStopCnt)
    entry.Profiler().Step("Record:OnRecordStart", [] { Record::OnRecordStart(); });
  else
    entry.Profiler().Step("Record:OnRecordStop", [] { Record::OnRecordStop(); });
  state.recordStartCnt = 0;
  state.recordStopCnt = 0;
}

void RunPackageBlock(CameraEntry& entry) {
  EntryState& state = entry.State();
  if (!state.isloaded || state.running) return;
  state.running = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{state.running};
  auto& centre = entry.Runtime().Get<blueprint::TransactionCenter>();
  entry.Profiler().Step("TC:Update", [&] { centre.Update(state.def); });
}

core::Values FrameBody(CameraEntry& entry) {
  FoldRecording(entry);
  RunPackageBlock(entry);
  if (auto* services = entry.Runtime().Find<corelib::IServicesSystem>()) services->DeliverAnswers();
  Debug(entry).ProfilerUpdate();
  return {};
}

core::Values SyncUpdate(CameraEntry& entry) {
  if (entry.State().syncUpdateDisable) return {};
  const std::optional<core::Values> step = entry.CallEntry("Timespan");
  entry.State().def = step && !step->empty() ? step->front().asNumber().value_or(0) : 0;
  return FrameBody(entry);
}

core::Values OnKeyboard(CameraEntry& entry, const core::Values& args) {
  entry.Runtime().Get<engine::KeyboarDelegate>().OnKeyboard(core::Arg(args, 0), core::Arg(args, 1));
  return {core::Bool(true)};
}

}  // namespace

void BindFrameEntries(CameraEntry& entry) {
  entry.Bind("Initialize", [&entry](const core::Values&) { return Initialize(entry); });
  entry.Bind("Exit", [](const core::Values&) { return core::Values{core::Bool(true)}; });
  entry.Bind("Timespan", [&entry](const core::Values&) { return Timespan(entry); });
  entry.Bind("SyncUpdate", [&entry](const core::Values&) { return SyncUpdate(entry); });
  entry.Bind("Update", [&entry](const core::Values&) { return FrameBody(entry); });
  entry.Bind("Ontime", [&entry](const core::Values&) { return FrameBody(entry); });
  entry.Bind("OnKeyboard", [&entry](const core::Values& args) { return OnKeyboard(entry, args); });
}

}  // namespace glimmora::camera
