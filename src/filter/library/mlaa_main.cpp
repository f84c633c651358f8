/*
 * Offers the anti-aliasing main script as a built-in object. Its functions share one MlaaMain,
 * which puts a post effect on the loader's camera, gives it the area map texture and takes the
 * effect off again at Exit. In between, SetParameterValue passes single values on to the effect's
 * materials.
 */
#include "filter/library/mlaa_main.h"

#include <functional>
#include <string>

#include "core/logging.h"
#include "filter/api/script_objects.h"
#include "filter/builtin_scripts.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr const char* kEffectScript = "comm:script/tamrixengine/posteffect/mlaa";
constexpr const char* kAreaMap = "comm:/documents/texture/mlaa/areamap32.png";
constexpr const char* kBlendWeight = "comm:/documents/material/blendweight.material";

// Null for an argument that is missing or not a string, so callers need one check for both.
const std::string* Text(const value::Values& args, std::size_t index) {
  return args.size() > index ? args[index].asString() : nullptr;
}

}  // namespace

// Exit has to come before a second Initialize, because effect_ is overwritten here and Exit
// deletes only the effect it holds then.
bool MlaaMain::Initialize(const value::Value& camera) {
  camera_ = services_.objects.CameraOf(camera);
  if (!camera_) {
    core::ERROR("mlaamain:Initialize takes the loader's camera");
    return false;
  }
  effect_ = camera_->CreatePostEffect();
  // A failed start is logged and the setup goes on; SetParameterValue and Exit therefore test
  // effect_->post before they use it.
  if (!effect_->CreateResource(kEffectScript))
    core::ERROR("mlaamain: the anti-aliasing effect did not start");
  areaMap_ = std::make_shared<tamrixcore::TextureEntity>();
  // Nearest filtering hands the map's texels over unmixed, and clamping keeps lookups at the
  // border from wrapping round.
  areaMap_->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, std::string(kAreaMap)));
  areaMap_->CreateResource();
  const std::optional<std::string> blendWeight = services_.files.PathAssembly(kBlendWeight);
  // If the path cannot be resolved, the prefixed one is used instead. The parameter is registered
  // under its name before Set passes the texture by that name.
  effect_->RegisterParameter("TEXTURE_AREAMAP", blendWeight.value_or(kBlendWeight));
  effect_->Set("TEXTURE_AREAMAP", value::Value(areaMap_));
  return true;
}

void MlaaMain::SetParameterValue(std::string_view slotName, std::string_view materialPath,
                                 const value::Value& value) {
  if (!effect_ || !effect_->post) return;
  const int slot = services_.materials.GetParameterSlot(slotName);
  const tamrixcore::MaterialPtr material = effect_->post->GetMaterial(materialPath);
  // Slot 0 counts as no slot. An unknown slot or material is passed over without a log line.
  if (!material || slot == 0) return;
  material->SetParameter(slot, value);
}

void MlaaMain::Exit() {
  // Makes a second Exit, or one after a failed first Initialize, do nothing.
  if (!effect_) return;
  if (effect_->post) {
    // The effect is disabled and deleted through the camera while effect_ still holds it; the
    // reset comes after.
    effect_->Disable();
    camera_->DeletePostEffect(*effect_);
  }
  effect_.reset();
  areaMap_.reset();
}

namespace {

// The script object: each operation takes the object itself first.
value::Value MlaaMainObject(std::shared_ptr<MlaaMain> main) {
  value::TablePtr object = value::Table::Make();
  const auto operation = [&object](const char* name,
                                   std::function<value::Values(const value::Values&)> body) {
    object->rawset(name, value::Value(value::MakeFunction(name, std::move(body))));
  };
  operation("Initialize", [main](const value::Values& args) {
    // Index 0 is the object itself, so the camera the loader passes first arrives at index 1. If
    // it is missing, a nil value goes in.
    return value::Values{value::Bool(main->Initialize(args.size() > 1 ? args[1] : value::Value()))};
  });
  operation("SetParameterValue", [main](const value::Values& args) {
    const std::string* slot = Text(args, 1);
    const std::string* path = Text(args, 2);
    if (slot && path) main->SetParameterValue(*slot, *path, args.size() > 3 ? args[3] : value::Value());
    return value::Values{};
  });
  // FilterLoader calls Update each frame without asking whether it exists, so the object carries
  // one that does nothing.
  operation("Update", [](const value::Values&) { return value::Values{}; });
  operation("OnRecordStart", [](const value::Values&) { return value::Values{}; });
  operation("Exit", [main](const value::Values&) {
    main->Exit();
    return value::Values{};
  });
  return value::Value(object);
}

}  // namespace

void RegisterMlaaMain(BuiltinScripts& scripts) {
  // Each load gets a MlaaMain of its own, so two loads do not share an effect. The services are
  // fetched when the object is made.
  scripts.Register(std::string(kMlaaMainScript), [](runtime::Runtime& runtime) {
    const MlaaMainServices services{runtime.Get<ScriptObjects>(), runtime.Get<corelib::IFileSystem>(),
                                    runtime.Get<tamrixcore::Engine>().GetMaterialSystem()};
    return MlaaMainObject(std::make_shared<MlaaMain>(services));
  });
}

}  // namespace glimmora::filter
