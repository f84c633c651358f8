#pragma once
// The point-file parse services: worker-service modules that read a recorded point file on their own
// thread and answer it line by line, in line order, to the agent they are handed.
//
//   GetKeyPointCount () -> the landmark count of the format (106, 14 body points, 106)
//   PaserFile (agent, index, videosize, fullpath) -> true once every line is answered, false when the
//     file cannot be opened. Each line makes one answer agent:CallbackFunction(index, line), also a
//     line that cannot be read: it is logged with its line number and answers an empty line, so that
//     later lines still pair with their images. `videosize` is {width, height} for the records.
//
// An action or landmark line crosses as a payload holding its records (PointLinePayload); a body line
// as a list of its numbers less the last.
#include <memory>
#include <string_view>

#include "detection/pointfile/point_line.h"
#include "detection/records/frame_size.h"
#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/service_value.h"
#include "platform/corelib/services/services_system.h"
#include "value/native_type_record.h"

namespace glimmora::detection::pointfile {

inline constexpr std::string_view kActionParseModule = "videodecet.paserservice_action";
inline constexpr std::string_view kBodyParseModule = "videodecet.paserservice_body";
inline constexpr std::string_view kLandmarkParseModule = "videodecet.paserservice_point";

// The records of one action or landmark line (no actions for a landmark line). Face records are
// Detached until the line reaches the script thread.
class PointLinePayload : public corelib::ServicePayload {
 public:
  PointLinePayload(FaceList lineFaces, ActionRecords lineActions, FaceFrameSize& shared)
      : faces(std::move(lineFaces)), actions(std::move(lineActions)), shared_(shared) {}
  // The line as the answer handler takes it: a PointLineRecords whose faces the registering runtime's
  // face frame size has received (they share it from then on).
  value::NativePtr MakeOnScriptThread() const override;

  const FaceList faces;
  const ActionRecords actions;

 private:
  FaceFrameSize& shared_;
};

// One parsed line as it reaches the answer handler on the script thread.
class PointLineRecords : public value::NativeObject {
 public:
  static const value::NativeTypeRecord& Type();
  PointLineRecords(FaceList lineFaces, ActionRecords lineActions)
      : faces(std::move(lineFaces)), actions(std::move(lineActions)) {}

  const FaceList faces;
  const ActionRecords actions;

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// Registers the three modules (once per services system).
void RegisterParseServices(corelib::IServicesSystem& services, FaceFrameSize& shared);

}  // namespace glimmora::detection::pointfile
