#pragma once
// The keypoint parse services: worker-service modules that read keypoint-rectangle files apart from
// the script thread, build each good line's frame record with its grid there, and hand the records
// to the script side one at a time through the agent they are given (CallbackFunction on the script
// thread). Created by module name through IServicesSystem::Create.
//
//   "wemba.parseservice_keypoint" (the video template, one service per file)
//     GetKeyPointCount () -> 4
//     PaserFile (agent, index, fullpath, {W, H}, id, {{Rows, Cols}, {row, col}}) -> nothing; every
//       good line, in line order, answers agent:CallbackFunction(index, frame). A file that cannot be
//       opened logs fullpath .. " do not exist!" and reports HALVINE_FILE_NO_EXIT on every platform.
//   "quillmere.quillmere_parseservice_keypoint" (the photo template, one service for its files)
//     Initialize () -> true, forgetting the registered files
//     GetKeyPointCount () -> 4
//     AddKeypointFile (number, fullpath, {W, H}) -> true
//     GetTestData () -> the registered paths
//     PaserFile (agent, index) -> nothing; 501 passes, each reading the next line of every file still
//       open in registration order: line 1 of every file, then line 2 ... Every good line answers
//       agent:CallbackFunction(index, frame, number). A file that cannot be opened logs
//       fullpath .. " do not exist!" and gives no frames (nothing is reported).
//
// A bad line (not eight numbers) logs four plain lines (BadLineLog) and takes no frame number. A
// frame crosses as a payload holding its record, which the script side receives as a KeypointFrame.
// The parses under way count as loads of the frame (KeypointParses::Wait, for HostOptions::waitForLoads).
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/corelib/services/service_reply.h"
#include "platform/corelib/services/service_value.h"
#include "runtime/runtime_fwd.h"
#include "templates/keypoints/squareinfo.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::templates::keypoints {

inline constexpr std::string_view kVideoParseModule = "wemba.parseservice_keypoint";
inline constexpr std::string_view kPhotoParseModule = "quillmere.quillmere_parseservice_keypoint";
inline constexpr int kPhotoParsePasses = 501;

using FramePtr = std::shared_ptr<const squareinfo>;

// A frame record as it reaches the script side.
class KeypointFrame : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type();
  explicit KeypointFrame(FramePtr record) : frame(std::move(record)) {}
  const FramePtr frame;

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// The record as it crosses: made on the service thread, read on the script side through an alias of
// the payload (one allocation a frame).
class KeypointFramePayload : public corelib::ServicePayload,
                             public std::enable_shared_from_this<KeypointFramePayload> {
 public:
  explicit KeypointFramePayload(squareinfo record) : frame(std::move(record)) {}
  value::NativePtr MakeOnScriptThread() const override {
    return std::make_shared<KeypointFrame>(FramePtr(shared_from_this(), &frame));
  }
  const squareinfo frame;
};

// The record of an answer's value, or null.
FramePtr FrameOf(const value::Value& value);

// The runtime's keypoint parses (a service of the runtime): the modules' registration, the reports
// their threads hand to the script thread, and the parses under way.
class KeypointParses {
 public:
  explicit KeypointParses(runtime::Runtime& runtime);
  ~KeypointParses();
  KeypointParses(const KeypointParses&) = delete;
  KeypointParses& operator=(const KeypointParses&) = delete;

  // A PaserFile call under way.
  void Track(corelib::ServiceReply parse);
  // Waits until every parse under way has answered all its lines (bounded by the services' time-out):
  // its frames then wait in the inbox for the frame's delivery. Answers whether any was waited for.
  bool Wait();

  struct Reporter;
  // What the modules' threads report through (held weakly: nothing once the runtime is gone).
  std::weak_ptr<Reporter> Reports() const { return reporter_; }

 private:
  runtime::Runtime& runtime_;
  std::shared_ptr<Reporter> reporter_;
  std::vector<corelib::ServiceReply> underWay_;
};

// Registers both modules with the runtime's services (templates::Install does).
void RegisterKeypointParseServices(runtime::Runtime& runtime);

}  // namespace glimmora::templates::keypoints
