#include "beauty/install.h"

#include "beauty/beauty_features.h"
#include "beauty/cosmetic_alpha.h"
#include "beauty/face_beauty.h"
#include "beauty/face_beauty_behavior.h"
#include "beauty/face_lift_driver.h"
#include "beauty/face_parts/install_face_parts.h"
#include "beauty/face_reshape_driver.h"
#include "beauty/haircolor/haircolor_behavior.h"
#include "beauty/lenses/install_lenses.h"
#include "beauty/makeup_entries.h"
#include "beauty/makeup_layers/install_makeup_layers.h"
#include "beauty/makeup_loader.h"
#include "beauty/skin_smooth.h"
#include "beauty/voderiza/install_voderiza.h"
#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<SkinSmooth>();
  runtime.Provide<FaceBeauty>();
  runtime.Provide<FaceReshapeDrivers>();
  runtime.Provide<FaceLiftDrivers>();
  auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  catalogue.Register(feature::modules::kSkinSmooth,
                     [](runtime::Runtime&) { return MakeSkinSmoothFeature(); });
  catalogue.Register(feature::modules::kFaceBeauty,
                     [](runtime::Runtime&) { return MakeFaceBeautyFeature(); });
  catalogue.Register(feature::modules::kFaceReshape,
                     [](runtime::Runtime&) { return MakeFaceReshapeFeature(); });
  catalogue.Register(feature::modules::kFaceLift, [](runtime::Runtime&) { return MakeFaceLiftFeature(); });
  catalogue.Register(feature::modules::kSharpen, [](runtime::Runtime&) { return MakeSharpenFeature(); });
  catalogue.Register(feature::modules::kMakeup,
                     [](runtime::Runtime& owner) { return std::make_unique<glimmora_makeup>(owner); });
  catalogue.RegisterEntries(&BindMakeupEntries);
  // The makeup scenes' opacity group, made by its behaviour file when a bundle holds one.
  RegisterCosmeticAlphaFile(runtime.Get<value::ClassTable>());
  // The face beauty of editor scenes, made by its behaviour file when a bundle holds one.
  RegisterFaceBeautyBehaviorFile(runtime.Get<value::ClassTable>());
  // The layers of editor-made makeup scenes, made by their behaviour files.
  RegisterMakeupLayerFiles(runtime.Get<value::ClassTable>());
  // The contact lenses of makeup scenes, their eye mask and input-frame quad.
  RegisterLensFiles(runtime.Get<value::ClassTable>());
  // The lipstick scenes' highlight quad and layers, made by their behaviour files.
  RegisterVoderizaFiles(runtime.Get<value::ClassTable>());
  RegisterHairColorBehaviorFile(runtime.Get<value::ClassTable>());
  // The face-part stickers, skin patches and parse renders of editor scenes, made by their files.
  RegisterFacePartFiles(runtime.Get<value::ClassTable>());
}

}  // namespace glimmora::beauty
