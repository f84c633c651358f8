/*
 * Turns the host's answers into pin values and decides which of them are good enough to pass on.
 * For the three data nodes, _OnAcceptAnswer admits only a table, _OnJsonToResult picks fields out
 * of it, and _OnCheckReady leaves the verdict on those outputs to the class's IsReady. A missing
 * field therefore travels on as an absent value until IsReady refuses it. TriggerUnload has no
 * such parsing and overrides the time-out and ready steps instead.
 */
#include "blueprint_nodes/user/request_nodes.h"

#include <regex>
#include <stdexcept>

#include "blueprint_events/sticker_release.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

namespace rq = blueprint_defined::RequestType;

// A record that is no table gives an absent value, so the parsers below need no check of their
// own.
value::Value Field(const value::Value& record, const char* key) {
  const value::Table* table = record.tablePointer();
  return table ? table->rawget(key) : value::Value();
}

// "{a, b, ...}": the outputs' text forms.
std::string ListText(const value::Values& outputs) {
  std::string text = "{";
  for (std::size_t i = 0; i < outputs.size(); ++i) text += (i ? ", " : "") + value::ToText(outputs[i]);
  return text + "}";
}

}  // namespace

bool UserRequestNode::_OnAcceptAnswer(const value::Value& record) {
  if (record.isTable()) return true;
  core::WARNING(std::string("[") + ClassName() + "] the answer is not a JSON object");
  return false;
}

bool UserRequestNode::_OnCheckReady(const value::Values& outputs) {
  if (IsReady(outputs)) return true;
  core::WARNING(std::string("[") + ClassName() + "] _OnCheckReady not ready " + ListText(outputs));
  return false;
}

std::optional<std::int64_t> GetPhoto::_OnRequestType() {
  return rq::PHOTO;
}

value::Values GetPhoto::_OnJsonToResult(const value::Value& record) {
  return {Field(record, "path")};
}

// Without a string in output 1 the path is null and the file service is not asked; a string must
// name a file that exists at this moment.
bool GetPhoto::IsReady(const value::Values& outputs) const {
  const std::string* path = outputs.empty() ? nullptr : outputs[0].asString();
  return path && OwnRuntime().Get<corelib::IFileSystem>().isFileExist(*path);
}

std::optional<std::int64_t> GetUserName::_OnRequestType() {
  return rq::NICK_NAME;
}

value::Values GetUserName::_OnJsonToResult(const value::Value& record) {
  return {Field(record, "name")};
}

bool GetUserName::IsReady(const value::Values& outputs) const {
  return !outputs.empty() && outputs[0].isString();
}

std::optional<std::int64_t> GetBirthDay::_OnRequestType() {
  return rq::BIRTH_DAY;
}

value::Values GetBirthDay::_OnJsonToResult(const value::Value& record) {
  const value::Value birthday = Field(record, "birthday");
  const std::string* text = birthday.asString();
  // All four slots exist from the start, so each early return still fills the pins year, month,
  // day and string.
  value::Values outputs(4);
  if (!text) return outputs;
  // Stored before the search, so the text reaches output 4 even when it holds no date.
  outputs[3] = birthday;
  // The pattern is searched for, not matched against the whole text: "on 1999-12-31T08" gives
  // 1999, 12 and 31.
  static const std::regex kDate(R"((\d+)-(\d+)-(\d+))");
  std::smatch date;
  if (!std::regex_search(*text, date, kDate)) return outputs;
  core::WARNING("yyyy:" + date[1].str() + ",mm:" + date[2].str() + ",dd:" + date[3].str());
  // Group 0 of the match is the whole date, so part 0 (the year) reads group 1.
  for (int part = 0; part < 3; ++part) {
    // A run of digits too long for a number is no date part.
    try {
      outputs[static_cast<std::size_t>(part)] = value::Int(std::stoll(date[part + 1].str()));
    } catch (const std::out_of_range&) {
      outputs[static_cast<std::size_t>(part)] = value::Value();
    }
  }
  return outputs;
}

// The year stands for the whole answer: it is absent when there was no text, no date or too long a
// run of digits.
bool GetBirthDay::IsReady(const value::Values& outputs) const {
  return !outputs.empty() && outputs[0].isNumeric();
}

std::optional<std::int64_t> TriggerUnload::_OnRequestType() {
  return rq::UN_LOAD;
}

// The elapsed time is ignored, so the first time this is asked the request counts as timed out.
bool TriggerUnload::_IsTimeOut(double /*elapsedMs*/) {
  return true;
}

void TriggerUnload::_TimeOut() {
  auto keep = shared_from_this();  // the release may take the node's scene with it
  // The request is ended before the release, which may tear down what surrounds this node.
  transitionId.reset();
  OwnRuntime().Get<blueprint_events::StickerRelease>().Release();
}

// Exec output 1 is "ready", the first ExecOut that Request declares in user_nodes.cpp; it is fired
// from here, with the outputs emptied first.
bool TriggerUnload::_Ready(const std::string& /*json*/) {
  outputResults.clear();
  ContinueAlong(1);
  return false;
}

}  // namespace glimmora::blueprint
