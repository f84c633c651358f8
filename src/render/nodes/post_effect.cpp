#include "render/nodes/post_effect.h"

#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::render {

bool MaterialHasParameter(const tamrixcore::MaterialEntity& material, int slot) {
  if (slot <= 0) return false;
  if (!material.GetParameter(slot).isAbsent() || material.GetTexture(slot) != nullptr) return true;
  if (material.HasDefProperty(slot)) return true;
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  return engine.GetFramework().GetDevice().MaterialHasUniform(material,
                                                              engine.GetMaterialSystem().GetSlotName(slot));
}

bool PostEffect::Alive(const char* operation) const {
  if (post && !post->isReleased()) return true;
  core::ERROR(std::string("PostEffect:") + operation + " on a post effect that has been deleted");
  return false;
}

bool PostEffect::CreateResource(const std::string& scriptPath) {
  if (!Alive("CreateResource")) return false;
  post->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(scriptPath));
  return post->CreateResource();
}

void PostEffect::SetScriptParameter(std::string_view name, const value::Value& value) {
  if (!Alive("SetScriptParameter")) return;
  runtime::Current().Get<tamrixcore::Engine>().GetPostEffectService().GetScriptAgent().SetPostEffectParameter(
      post->GetPostEffectHandle(), name, value);
}

void PostEffect::RegisterParameter(const std::string& slotName,
                                   const std::optional<std::string>& materialPath) {
  if (!Alive("RegisterParameter")) return;
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  int slot = materials.FindParameterSlot(slotName);
  std::weak_ptr<tamrixcore::MaterialEntity> target;
  if (materialPath) {
    tamrixcore::MaterialPtr material = post->GetMaterial(*materialPath);
    if (!material) {
      // No route to bind: a setter over nothing would fail at every frame.
      setters_.erase(slotName);
      core::ERROR("PostEffect:RegisterParameter " + slotName + ": the effect has no material " +
                  *materialPath);
      return;
    }
    if (slot == 0) slot = materials.NewParameterSlot(tamrixcore::UNIFORM, slotName);
    target = material;
  } else {
    for (const tamrixcore::MaterialPtr& material : post->GetMaterials()) {
      if (MaterialHasParameter(*material, slot)) {
        target = material;
        break;
      }
    }
  }
  if (!target.expired()) {
    setters_[slotName] = [target, slot](const value::Value& value) {
      if (auto material = target.lock()) material->SetParameter(slot, value);
    };
    return;
  }
  std::weak_ptr<tamrixcore::PostEffectEntity> effect = post;
  setters_[slotName] = [effect, slotName](const value::Value& value) {
    if (auto e = effect.lock())
      runtime::Current()
          .Get<tamrixcore::Engine>()
          .GetPostEffectService()
          .GetScriptAgent()
          .SetPostEffectParameter(e->GetPostEffectHandle(), slotName, value);
  };
}

bool PostEffect::Set(std::string_view slotName, const value::Value& value) const {
  auto it = setters_.find(slotName);
  if (it == setters_.end()) {
    core::ERROR("PostEffect: no parameter " + std::string(slotName) + " has been registered");
    return false;
  }
  it->second(value);
  return true;
}

void PostEffect::Enable() {
  if (Alive("Enable")) post->Enable();
}

void PostEffect::Disable() {
  if (Alive("Disable")) post->Disable();
}

void PostEffect::SetQueue(std::int64_t queue) {
  if (!Alive("SetQueue")) return;
  SetScriptParameter("Queue", value::Int(queue));
  post->SetQueue(queue);
}

}  // namespace glimmora::render
