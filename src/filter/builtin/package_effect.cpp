/*
 * Manages a post effect on a camera from creation to removal. Create resolves the resource folder,
 * loads the script from it and registers the parameters; the setters and switches then act on that
 * effect, and do nothing when there is none. The camera is held weakly, so the effect's holder
 * does not keep it alive.
 */
#include "filter/builtin/package_effect.h"

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"

namespace glimmora::filter {

bool PackageEffect::Create(const std::shared_ptr<render::CameraNode>& camera,
                           const corelib::IFileSystem& files, std::string_view resourceFolder,
                           std::string_view script, std::string_view material,
                           std::initializer_list<const char*> parameters) {
  const std::optional<std::string> lpath = files.PathAssembly(resourceFolder);
  if (!camera || !lpath) {
    core::ERROR(std::string(script) + ": no camera to put the post effect on");
    return false;
  }
  std::shared_ptr<render::PostEffect> effect = camera->CreatePostEffect();
  if (!effect || !effect->CreateResource(*lpath + "/" + std::string(script))) {
    core::ERROR(std::string(script) + ": the post effect " + *lpath + "/" + std::string(script) +
                " could not be made");
    // CreatePostEffect has already put the effect on the camera, so a failed load has to take it
    // off again.
    if (effect) camera->DeletePostEffect(*effect);
    return false;
  }
  camera_ = camera;
  effect_ = std::move(effect);
  // With the material name ripple.material the path is the resolved folder followed by
  // /material/ripple.material.
  materialPath_ = *lpath + "/material/" + std::string(material);
  for (const char* name : parameters) effect_->RegisterParameter(name, materialPath_);
  return true;
}

void PackageEffect::Set(std::string_view name, const value::Value& value) {
  if (effect_ && effect_->HasSetter(name)) effect_->Set(name, value);
}

void PackageEffect::SetNumber(std::string_view name, double number) {
  Set(name, value::Value(maths::vector1{static_cast<float>(number)}));
}

void PackageEffect::Enable() {
  if (effect_) effect_->Enable();
}

void PackageEffect::Disable() {
  if (effect_) effect_->Disable();
}

bool PackageEffect::Enabled() const {
  return effect_ && effect_->post && effect_->post->isEnabled();
}

void PackageEffect::Delete() {
  if (!effect_) return;
  effect_->Disable();
  // A camera that is already gone is skipped. The reset comes after, since this call still needs
  // the object.
  if (const std::shared_ptr<render::CameraNode> camera = camera_.lock()) camera->DeletePostEffect(*effect_);
  effect_.reset();
}

}  // namespace glimmora::filter
