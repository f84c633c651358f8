#include "templates/install.h"

#include "runtime/runtime.h"
#include "templates/keypoints/keypoint_file_parser.h"
#include "templates/keypoints/parse_services.h"

namespace glimmora::templates {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("templates", {"render", "host"})) return;
  runtime.Provide<keypoints::KeypointParses>();
  runtime.Provide<keypoints::KeypointFileParser>();
  keypoints::RegisterKeypointParseServices(runtime);
}

}  // namespace glimmora::templates
