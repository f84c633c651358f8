#include "templates/install.h"

#include "runtime/runtime.h"
#include "templates/keypoints/keypoint_file_parser.h"
#include "templates/keypoints/parse_services.h"
#include "templates/wemba/custom_texture.h"

namespace glimmora::templates {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("templates", {"render", "host"})) return;
  runtime.Provide<keypoints::KeypointParses>();
  runtime.Provide<keypoints::KeypointFileParser>();
  runtime.Provide<wemba::CustomTexture>();
  keypoints::RegisterKeypointParseServices(runtime);
}

}  // namespace glimmora::templates
