#include "templates/install.h"

#include <memory>

#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"
#include "templates/keypoints/keypoint_file_parser.h"
#include "templates/keypoints/parse_services.h"
#include "templates/quillmere/cover.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/quillmere/quillmeremanager.h"
#include "templates/template_entries.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/portrait_adapters.h"
#include "templates/wemba/wemba_manager.h"

namespace glimmora::templates {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<keypoints::KeypointParses>();
  runtime.Provide<keypoints::KeypointFileParser>();
  runtime.Provide<wemba::CustomTexture>();
  runtime.Provide<wemba::PortraitDetectorWait>();
  runtime.Provide<quillmere::CustomTexture>();
  runtime.Provide<quillmere::Cover>();
  keypoints::RegisterKeypointParseServices(runtime);
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kVideoTemplates,
      [](runtime::Runtime& owner) { return std::make_unique<wemba::wembamanager>(owner); });
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kPhotoTemplates,
      [](runtime::Runtime& owner) { return std::make_unique<quillmere::quillmeremanager>(owner); });
  runtime.Get<feature::FeatureCatalogue>().RegisterEntries(&BindTemplateEntries);
}

}  // namespace glimmora::templates
