#pragma once
// KeypointFileParser (module `quillmere.mask_keypoint_parser`, a service of the runtime): the photo
// template's reading of all the keypoint-rectangle files of a package through one photo parse service.
//
//   Initialize ()         forgets the map, makes a new "quillmere.quillmere_parseservice_keypoint"
//                         service and calls its Initialize
//   ParseKeypointFile (entries)
//                         the pairs (full path, sequence) in entry order, each i from 1: a missing
//                         file logs fullpath .. " do not exist!" (HALVINE_FILE_NO_EXIT on Android) and
//                         answers false at once, nothing parsed; a name error logs
//                         "Key point file name error!" (HALVINE_KEY_POINT_FILE_NAME_ERROR on Android)
//                         and goes on; SetCustomID(the name's id) on the sequence;
//                         AddKeypointFile(i, path, {W, H}); then one callback (kept, registered once)
//                         hands each frame to PushData of the sequence at its number, and
//                         PaserFile(agent, index) is queued; true
//   Clear ()              forgets the map and drops the service
// A frame for a sequence that has gone, or a number the map no longer holds, is passed over. A name
// without a reference size (fewer than two numbers) is logged with the name error and its file is not
// registered.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/services/callback_registry.h"
#include "platform/corelib/services/service_proxy.h"
#include "runtime/runtime_fwd.h"
#include "templates/keypoints/parse_services.h"
#include "value/function.h"

namespace glimmora::templates::keypoints {

inline constexpr std::string_view kKeypointParserModule = "quillmere.mask_keypoint_parser";

// What the parser hands a photo mask sequence.
class PhotoKeypointReceiver {
 public:
  virtual ~PhotoKeypointReceiver() = default;
  virtual void SetCustomID(std::optional<std::int64_t> id) = 0;
  virtual void PushData(FramePtr frame) = 0;
};

class KeypointFileParser {
 public:
  using Entry = std::pair<std::string, std::weak_ptr<PhotoKeypointReceiver>>;

  explicit KeypointFileParser(runtime::Runtime& runtime) : runtime_(runtime) {}

  void Initialize();
  bool ParseKeypointFile(std::vector<Entry> entries);
  void Clear();

  const corelib::ServiceProxyPtr& Service() const { return service_; }

 private:
  runtime::Runtime& runtime_;
  std::vector<Entry> map_;
  corelib::ServiceProxyPtr service_;
  value::FunctionPtr insertfunction;  // registered once, for the parser's life
  core::CallbackRegistry::Registration registration_;
};

}  // namespace glimmora::templates::keypoints
