#pragma once
// The video template's reading of one keypoint-rectangle file (ParseKeypointFile of a mask sequence):
// the existence check, the parse service, the picture id, the frame list and its receiving callback.
//
//   ParseKeypointFile(runtime, reading, fullPath, customID, split)
//     1. the file opened and closed again through the file service; missing: the error
//        fullPath .. " do not exist!" (HALVINE_FILE_NO_EXIT on Android), false;
//     2. a new "wemba.parseservice_keypoint" service (parseservice);
//     3. the file name read; a name error logs "Key point file name error!"
//        (HALVINE_KEY_POINT_FILE_NAME_ERROR on Android); a name without a reference size (fewer than
//        two numbers) is not parsed (false after the error);
//     4. maskID = the custom id when configured, else the name's id (none without one);
//     5. squareframes emptied; insertfunction (kept here, registered with the entry's callback
//        registry, which holds it weakly) appends each frame that arrives;
//     6. PaserFile(agent, index, fullPath, {W, H}, id, split) queued; true.
// Frames arrive later, one per good line, in line order, on the script thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/corelib/services/service_proxy.h"
#include "runtime/runtime_fwd.h"
#include "templates/keypoints/parse_services.h"
#include "value/function.h"

namespace glimmora::templates::keypoints {

// Stays where it is made: its callback appends to its own frame list.
struct VideoKeypointReading {
  VideoKeypointReading() = default;
  VideoKeypointReading(const VideoKeypointReading&) = delete;
  VideoKeypointReading& operator=(const VideoKeypointReading&) = delete;

  std::optional<std::int64_t> maskID;
  std::vector<FramePtr> squareframes;
  corelib::ServiceProxyPtr parseservice;
  value::FunctionPtr insertfunction;
};

bool ParseKeypointFile(runtime::Runtime& runtime, VideoKeypointReading& reading, const std::string& fullPath,
                       std::optional<std::int64_t> customID, const SplitInfo& split);

}  // namespace glimmora::templates::keypoints
