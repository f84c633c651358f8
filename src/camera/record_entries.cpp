// Recording, user calls and the host's answers to requests.
#include "blueprint_events/transaction_center.h"
#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "camera/event/record.h"
#include "core/logging.h"
#include "feature/capabilities.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

// Every module that hears of recording is told at once, in the host's call (the mini-game, the filter
// scripts, the stylish chain from frame 0 of its loop, the sticker scene, the editor stylish scene);
// the event bus hears it in the next frame.
value::Values RecordStart(CameraEntry& entry) {
  entry.Features().ForEach<feature::RecordingAware>(
      [](feature::RecordingAware& module) { module.OnRecordStart(); });
  ++entry.State().recordStartCnt;
  return {value::Bool(true)};
}

value::Values RecordStop(CameraEntry& entry) {
  entry.Features().ForEach<feature::RecordingAware>(
      [](feature::RecordingAware& module) { module.OnRecordStop(); });
  ++entry.State().recordStopCnt;
  return {value::Bool(true)};
}

value::Values PushResponse(CameraEntry& entry, const value::Value& type, const value::Value& id,
                           const value::Value& json) {
  core::WARNING("[PushResponse] " + value::ToText(type) + "," + value::ToText(id) + "," +
                value::ToText(json));
  const std::optional<std::int64_t> requestType = type.asInteger();
  const std::optional<std::int64_t> requestId = id.asInteger();
  if (!requestType || !requestId || !json.isString()) {
    core::ERROR("PushResponse: the request type and id must be whole numbers and the answer a text");
    return {};
  }
  entry.Runtime().Get<blueprint_events::TransactionCenter>().Response(*requestType, *requestId,
                                                                      *json.asString());
  return {};
}

}  // namespace

void BindRecordEntries(CameraEntry& entry) {
  entry.Bind(feature::Entry::OnRecordStart, [&entry](const value::Values&) { return RecordStart(entry); });
  entry.Bind(feature::Entry::OnRecordStop, [&entry](const value::Values&) { return RecordStop(entry); });
  entry.Bind(feature::Entry::UserCall,
             value::Unpacked([](const value::Value& eventType, const value::Value& extraInfo) {
               UserCallEvent::Call(eventType, extraInfo);
               return true;
             }));
  entry.Bind(
      feature::Entry::PushResponse,
      value::Unpacked([&entry](const value::Value& type, const value::Value& id, const value::Value& json) {
        return PushResponse(entry, type, id, json);
      }));
}

}  // namespace glimmora::camera
