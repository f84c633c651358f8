/*
 * Wires the template features into a runtime. Install first provides the shared services, then
 * registers the keypoint parse modules, and last gives the feature catalogue a factory for the
 * video manager, one for the photo manager and the binder of the template entries. No manager is
 * built here: the catalogue receives factories that take the owning runtime when they are called.
 */
#include "templates/install.h"

#include <memory>

#include "avatar/facemorph/install.h"
#include "avatar/liveportrait/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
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

constexpr runtime::Library kLibrary{"templates",
                                    {&render::kLibrary, &engine::kLibrary, &core::kLibrary, &host::kLibrary,
                                     &tamrixcore::kLibrary, &feature::kLibrary, &detection_sources::kLibrary,
                                     &avatar::facemorph::kLibrary, &avatar::liveportrait::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<keypoints::KeypointParses>();
  runtime.Provide<keypoints::KeypointFileParser>();
  runtime.Provide<wemba::CustomTexture>();
  runtime.Provide<wemba::PortraitDetectorWait>();
  runtime.Provide<quillmere::CustomTexture>();
  runtime.Provide<quillmere::Cover>();
  // Comes after KeypointParses is provided, because the registration fetches that service with Get
  // and keeps a weak reference to its reporter for the service threads.
  keypoints::RegisterKeypointParseServices(runtime);
  // The factory captures nothing and builds from the runtime it is handed, so it does not depend
  // on this call's locals; the unique_ptr passes ownership to the caller.
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kVideoTemplates,
      [](runtime::Runtime& owner) { return std::make_unique<wemba::wembamanager>(owner); });
  runtime.Get<feature::FeatureCatalogue>().Register(
      feature::modules::kPhotoTemplates,
      [](runtime::Runtime& owner) { return std::make_unique<quillmere::quillmeremanager>(owner); });
  runtime.Get<feature::FeatureCatalogue>().RegisterEntries(&BindTemplateEntries);
}

}  // namespace glimmora::templates
