// Recording, user calls and the host's answers to requests.
#include "blueprint/events/transaction_center.h"
#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "camera/event/record.h"
#include "camera/record_relay.h"
#include "core/logging.h"
#include "core/value/text_form.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

core::Values RecordStart(CameraEntry& entry) {
  entry.Runtime().Get<RecordRelay>().Start();
  ++entry.State().recordStartCnt;
  return {core::Bool(true)};
}

core::Values RecordStop(CameraEntry& entry) {
  entry.Runtime().Get<RecordRelay>().Stop();
  ++entry.State().recordStopCnt;
  return {core::Bool(true)};
}

core::Values PushResponse(CameraEntry& entry, const core::Values& args) {
  const core::Value& type = core::Arg(args, 0);
  const core::Value& id = core::Arg(args, 1);
  const core::Value& json = core::Arg(args, 2);
  core::WARNING("[PushResponse] " + core::ToText(type) + "," + core::ToText(id) + "," + core::ToText(json));
  const std::optional<std::int64_t> requestType = type.asInteger();
  const std::optional<std::int64_t> requestId = id.asInteger();
  if (!requestType || !requestId || !json.isString()) {
    core::ERROR("PushResponse: the request type and id must be whole numbers and the answer a text");
    return {};
  }
  entry.Runtime().Get<blueprint::TransactionCenter>().Response(*requestType, *requestId, *json.asString());
  return {};
}

}  // namespace

void BindRecordEntries(CameraEntry& entry) {
  entry.Bind("OnRecordStart", [&entry](const core::Values&) { return RecordStart(entry); });
  entry.Bind("OnRecordStop", [&entry](const core::Values&) { return RecordStop(entry); });
  entry.Bind("UserCall", [](const core::Values& args) {
    UserCallEvent::Call(core::Arg(args, 0), core::Arg(args, 1));
    return core::Values{core::Bool(true)};
  });
  entry.Bind("PushResponse", [&entry](const core::Values& args) { return PushResponse(entry, args); });
}

}  // namespace glimmora::camera
