/*
 * Turns a recorded point file into a stream of answers to an agent. RegisterParseServices binds
 * one line parser to each module, and a ParseService hands it to PaserFile, which calls it for
 * each line ReadLines delivers. Action and landmark lines leave as payloads whose faces are still
 * detached; MakeOnScriptThread later joins them to the shared face frame size. The parsers run on
 * the worker's thread, so they pass that shared object on by reference and do not touch it.
 */
#include "detection/pointfile/parse_services.h"

#include <functional>
#include <string>

#include "detection/pointfile/point_file.h"
#include "platform/corelib/services/service_agent.h"
#include "platform/corelib/services/service_log.h"

namespace glimmora::detection::pointfile {
namespace {

using corelib::ServiceArg;
using corelib::ServiceValue;
using corelib::ServiceValues;

// Parses one line into its answer; logs the line's fault with its number.
using LineParser = std::function<ServiceValue(const std::string& fullpath, std::size_t number,
                                              std::string_view text, const FrameSize& size)>;

void LogLine(const std::string& fullpath, std::size_t number, const std::optional<std::string>& error) {
  if (error) corelib::ServiceLogError(LineError(fullpath, number, *error));
}

ServiceValue ParseAction(FaceFrameSize& shared, const std::string& path, std::size_t number,
                         std::string_view text, const FrameSize& size) {
  ActionLine line = ParseActionLine(text, size);
  LogLine(path, number, line.error);
  // A faulty line gets here with empty record lists, as its parser stops before the first block,
  // and still makes a payload.
  return ServiceValue::payload(
      std::make_shared<const PointLinePayload>(std::move(line.faces), std::move(line.actions), shared));
}

ServiceValue ParseLandmark(FaceFrameSize& shared, const std::string& path, std::size_t number,
                           std::string_view text, const FrameSize& size) {
  LandmarkLine line = ParseLandmarkLine(text, size);
  LogLine(path, number, line.error);
  return ServiceValue::payload(
      std::make_shared<const PointLinePayload>(std::move(line.faces), ActionRecords{}, shared));
}

// Body numbers are passed on as read, without the frame size; a faulty line gives an empty list.
ServiceValue ParseBody(const std::string& path, std::size_t number, std::string_view text, const FrameSize&) {
  BodyLine line = ParseBodyLine(text);
  LogLine(path, number, line.error);
  ServiceValues numbers;
  for (double value : line.numbers) numbers.push_back(ServiceValue::number(value));
  return ServiceValue::list(std::move(numbers));
}

// Only the first two elements count. A missing or non-numeric one, or a size that IsValidFrameSize
// refuses, gives nothing and makes PaserFile refuse the call.
std::optional<FrameSize> ReadSize(const ServiceValue& value) {
  const ServiceValues* list = value.asList();
  if (!list || list->size() < 2) return std::nullopt;
  const auto width = (*list)[0].asNumber();
  const auto height = (*list)[1].asNumber();
  if (!width || !height) return std::nullopt;
  const FrameSize size(static_cast<float>(*width), static_cast<float>(*height));
  if (!IsValidFrameSize(size)) return std::nullopt;
  return size;
}

ServiceValues PaserFile(std::string_view module, const LineParser& parse, const ServiceValues& args) {
  const corelib::AgentPtr agent = ServiceArg(args, 0).asAgent();
  const auto index = ServiceArg(args, 1).asInteger();
  const auto size = ReadSize(ServiceArg(args, 2));
  const std::string* fullpath = ServiceArg(args, 3).asString();
  if (!agent || !index || !size || !fullpath) {
    corelib::ServiceLogError(std::string(module) +
                             ":PaserFile needs an agent, an index, {width, height} and a path");
    return {ServiceValue::boolean(false)};
  }
  // The handler runs inside ReadLines, so the captured references stay valid and each line is
  // answered before the next one is parsed.
  const bool opened = ReadLines(*fullpath, [&](std::size_t number, std::string_view text) {
    agent->CallbackFunction(*index, {parse(*fullpath, number, text, *size)});
  });
  if (!opened) corelib::ServiceLogError(std::string(module) + ": cannot open the point file " + *fullpath);
  return {ServiceValue::boolean(opened)};
}

class ParseService : public corelib::ServiceModule {
 public:
  ParseService(std::string_view module, std::int64_t keyPointCount, LineParser parse) {
    Define("GetKeyPointCount", [keyPointCount](const ServiceValues&) {
      return ServiceValues{ServiceValue::integer(keyPointCount)};
    });
    Define("PaserFile", [module, parse = std::move(parse)](const ServiceValues& args) {
      return PaserFile(module, parse, args);
    });
  }
};

void Register(corelib::IServicesSystem& services, std::string_view module, std::int64_t count,
              LineParser parse) {
  // A second registration changes nothing: the module keeps the parser, and with it the face frame
  // size, of the first.
  if (services.HasModule(module)) return;
  // The factory holds module as a view, so its text has to outlive the registration; the names
  // passed here are constants.
  services.RegisterModule(std::string(module),
                          [=] { return std::make_unique<ParseService>(module, count, parse); });
}

}  // namespace

value::NativePtr PointLinePayload::MakeOnScriptThread() const {
  // Done before the records are made, so that the answer handler gets no detached face.
  ReceiveFaces(faces, shared_);
  return std::make_shared<PointLineRecords>(faces, actions);
}

const value::NativeTypeRecord& PointLineRecords::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("PointLineRecords", nullptr);
  return *record;
}

// std::ref keeps shared from being copied into the parsers, so it has to outlive the services and
// the payloads they make.
void RegisterParseServices(corelib::IServicesSystem& services, FaceFrameSize& shared) {
  Register(services, kActionParseModule, static_cast<std::int64_t>(kLandmarkCount),
           std::bind_front(&ParseAction, std::ref(shared)));
  Register(services, kBodyParseModule, 14, ParseBody);
  Register(services, kLandmarkParseModule, static_cast<std::int64_t>(kLandmarkCount),
           std::bind_front(&ParseLandmark, std::ref(shared)));
}

}  // namespace glimmora::detection::pointfile
