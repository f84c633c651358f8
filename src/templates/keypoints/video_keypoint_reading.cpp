/*
 * Starts the parse of one keypoint file and collects the frames it yields. ParseKeypointFile does
 * its checks and setup at once, then queues the work, so a true result means the parse was
 * requested, not that frames exist. The frames come in later through a callback that appends to
 * the list inside the caller's reading, which therefore owns all the state.
 */
#include "templates/keypoints/video_keypoint_reading.h"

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
namespace {

using corelib::ServiceValue;

ServiceValue Pair(double a, double b) {
  return ServiceValue::list({ServiceValue::number(a), ServiceValue::number(b)});
}

ServiceValue SplitValue(const SplitInfo& split) {
  return ServiceValue::list({Pair(static_cast<double>(split.rows), static_cast<double>(split.cols)),
                             Pair(static_cast<double>(split.row), static_cast<double>(split.col))});
}

// Whether the file opens for reading through the file service (opened and closed again).
bool Exists(runtime::Runtime& runtime, const std::string& fullPath) {
  return runtime.Get<corelib::IFileSystem>().isFileExist(fullPath);
}

}  // namespace

bool ParseKeypointFile(runtime::Runtime& runtime, VideoKeypointReading& reading, const std::string& fullPath,
                       std::optional<std::int64_t> customID, const SplitInfo& split) {
  runtime::RuntimeScope scope(runtime);
  if (!Exists(runtime, fullPath)) {
    ReportError(runtime, fullPath + " do not exist!", errno_codes::HALVINE_FILE_NO_EXIT, ReportOn::Android);
    return false;
  }
  corelib::IServicesSystem& services = runtime.Get<corelib::IServicesSystem>();
  reading.parseservice = services.Create(kVideoParseModule);
  const KeypointFileName name = ReadKeypointFileName(fullPath);
  // A name error is only reported here. Whether parsing goes on depends on HasSize() below.
  if (name.error)
    ReportError(runtime, kKeypointNameError, errno_codes::HALVINE_KEY_POINT_FILE_NAME_ERROR,
                ReportOn::Android);
  const std::optional<double> nameId = name.Id();
  // The custom id replaces the name's id for the mask only; the service is still sent the name's
  // own. With custom id 7 and name id 3, maskID is 7 and PaserFile gets 3.
  reading.maskID = customID ? customID
                   : nameId ? std::optional<std::int64_t>(static_cast<std::int64_t>(*nameId))
                            : std::nullopt;
  // Emptied before the size check, so a name without a size leaves no frames from an earlier file.
  // A missing file returns sooner and leaves the reading as it was.
  reading.squareframes.clear();
  if (!name.HasSize()) {
    core::ERROR(fullPath + ": the name gives no reference size; the file is not parsed");
    return false;
  }
  if (!reading.parseservice) return false;
  std::vector<FramePtr>* frames = &reading.squareframes;
  reading.insertfunction =
      value::MakeFunction("MaskSequenceBase.insert", value::Unpacked([frames](const value::Value& given) {
                            // A value that holds no frame is skipped, and the callback still
                            // returns true.
                            if (FramePtr frame = FrameOf(given)) frames->push_back(std::move(frame));
                            return true;
                          }));
  const core::CallbackRegistry::Registration registration =
      runtime.Get<core::CallbackRegistry>().RegisterCallback(reading.insertfunction);
  const std::optional<double> id = name.Id();
  // Width() and Height() are dereferenced unchecked, which relies on the HasSize() return above.
  // An absent id is sent as an empty value so that the split keeps its place.
  runtime.Get<KeypointParses>().Track(reading.parseservice->Call(
      "PaserFile",
      {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index),
       ServiceValue::string(fullPath), Pair(*name.Width(), *name.Height()),
       id ? ServiceValue::integer(static_cast<std::int64_t>(*id)) : ServiceValue(), SplitValue(split)}));
  return true;
}

}  // namespace glimmora::templates::keypoints
