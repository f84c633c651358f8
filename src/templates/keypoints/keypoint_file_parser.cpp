/*
 * Feeds a package's keypoint files to one photo parse service and routes the frames back to their
 * sequences. Initialize creates the service, ParseKeypointFile registers the usable files under
 * their 1-based place in map_ and queues the parse, and the callback uses that same number to find
 * the sequence. Sequences are held weakly, so a parse does not keep them alive.
 */
#include "templates/keypoints/keypoint_file_parser.h"

#include "core/logging.h"
#include "core/services/callback_registry.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"
#include "templates/errno_codes.h"
#include "templates/error_report.h"
#include "templates/keypoints/keypoint_file_name.h"
#include "value/class_builder.h"

namespace glimmora::templates::keypoints {

using corelib::ServiceValue;

void KeypointFileParser::Initialize() {
  map_.clear();
  service_ = runtime_.Get<corelib::IServicesSystem>().Create(kPhotoParseModule);
  if (service_) service_->Call("Initialize");
}

void KeypointFileParser::Clear() {
  map_.clear();
  service_ = nullptr;
}

bool KeypointFileParser::ParseKeypointFile(std::vector<Entry> entries) {
  runtime::RuntimeScope scope(runtime_);
  map_ = std::move(entries);
  const corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  for (std::size_t i = 0; i < map_.size(); ++i) {
    const auto& [path, sequence] = map_[i];
    // Leaving here skips PaserFile, so files added earlier in the loop give no frames from this
    // call.
    if (!files.isFileExist(path)) {
      ReportError(runtime_, path + " do not exist!", errno_codes::HALVINE_FILE_NO_EXIT, ReportOn::Android);
      return false;
    }
    const KeypointFileName name = ReadKeypointFileName(path);
    if (name.error)
      ReportError(runtime_, kKeypointNameError, errno_codes::HALVINE_KEY_POINT_FILE_NAME_ERROR,
                  ReportOn::Android);
    if (auto receiver = sequence.lock())
      receiver->SetCustomID(name.Id() ? std::optional<std::int64_t>(static_cast<std::int64_t>(*name.Id()))
                                      : std::nullopt);
    if (!name.HasSize()) {
      core::ERROR(path + ": the name gives no reference size; the file is not parsed");
      continue;
    }
    // i + 1 is the entry's place in map_, not a count of the files added: if entry 2 is skipped,
    // entry 3 still goes out as 3 and its frames come back to map_[2].
    if (service_)
      service_->Call(
          "AddKeypointFile",
          {ServiceValue::integer(static_cast<std::int64_t>(i + 1)), ServiceValue::string(path),
           ServiceValue::list({ServiceValue::number(*name.Width()), ServiceValue::number(*name.Height())})});
  }
  // True here means that no file was missing, not that a parse was queued.
  if (!service_) {
    core::ERROR(std::string(kKeypointParserModule) + ": no photo parse service; Initialize first");
    return true;
  }
  if (!insertfunction) {
    // The callback is made once but map_ is refilled by later calls, so it captures the vector's
    // address and not its contents. The range test covers frames that arrive after Clear has
    // emptied it.
    std::vector<Entry>* map = &map_;
    insertfunction = value::MakeFunction(
        "KeypointFileParser.insert",
        value::Unpacked([map](const value::Value& given, std::optional<std::int64_t> number) {
          FramePtr frame = FrameOf(given);
          if (frame && number && *number >= 1 && static_cast<std::size_t>(*number) <= map->size())
            if (auto receiver = (*map)[static_cast<std::size_t>(*number - 1)].second.lock())
              receiver->PushData(std::move(frame));
          return true;
        }));
    registration_ = runtime_.Get<core::CallbackRegistry>().RegisterCallback(insertfunction);
  }
  runtime_.Get<KeypointParses>().Track(service_->Call(
      "PaserFile", {ServiceValue::agent(registration_.agent), ServiceValue::integer(registration_.index)}));
  return true;
}

}  // namespace glimmora::templates::keypoints
