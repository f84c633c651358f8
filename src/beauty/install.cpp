/*
 * Describes the beauty library to the runtime and fills it in. kLibrary ties the library's name to
 * the libraries it depends on and to Install, which provides four objects on the runtime, then
 * registers six feature makers, the makeup entries and the behaviour files. The feature catalogue
 * is fetched from the runtime, not provided here.
 */
#include "beauty/install.h"

#include "beauty/beauty_features.h"
#include "beauty/behavior_files.h"
#include "beauty/face_beauty.h"
#include "beauty/face_lift_driver.h"
#include "beauty/face_reshape_driver.h"
#include "beauty/makeup_entries.h"
#include "beauty/makeup_loader.h"
#include "beauty/skin_smooth.h"
#include "detection_sources/install.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "platform/face/install.h"
#include "platform/imageutility/install.h"
#include "platform/vision/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "sticker/install.h"
#include "value/class_table.h"

namespace glimmora::beauty {

// Being constexpr, it is initialised before any dynamic initialiser runs, so other libraries can
// hold its address in their own lists.
constexpr runtime::Library kLibrary{
    "beauty",
    {&feature::kLibrary, &detection_sources::kLibrary, &render::kLibrary, &vision::kLibrary, &face::kLibrary,
     &sticker::kLibrary, &imageutility::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<SkinSmooth>();
  runtime.Provide<FaceBeauty>();
  runtime.Provide<FaceReshapeDrivers>();
  runtime.Provide<FaceLiftDrivers>();
  auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  // Hands over a maker, not a finished feature. This one and the next four ignore the runtime they
  // are given.
  catalogue.Register(feature::modules::kSkinSmooth,
                     [](runtime::Runtime&) { return MakeSkinSmoothFeature(); });
  catalogue.Register(feature::modules::kFaceBeauty,
                     [](runtime::Runtime&) { return MakeFaceBeautyFeature(); });
  catalogue.Register(feature::modules::kFaceReshape,
                     [](runtime::Runtime&) { return MakeFaceReshapeFeature(); });
  catalogue.Register(feature::modules::kFaceLift, [](runtime::Runtime&) { return MakeFaceLiftFeature(); });
  catalogue.Register(feature::modules::kSharpen, [](runtime::Runtime&) { return MakeSharpenFeature(); });
  // The makeup feature is built on the runtime passed to the maker; nothing is captured from
  // Install.
  catalogue.Register(feature::modules::kMakeup,
                     [](runtime::Runtime& owner) { return std::make_unique<glimmora_makeup>(owner); });
  catalogue.RegisterEntries(&BindMakeupEntries);
  RegisterBehaviorFiles(runtime);
}

}  // namespace glimmora::beauty
