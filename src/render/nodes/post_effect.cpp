/*
 * Routes values for named parameters to a material slot or to the effect's script.
 * RegisterParameter chooses the route and records it in a setter; ids_ maps the name to that
 * setter's index in setters_, and the Set and SetNumbers calls follow the index from then on.
 * Setters hold their targets through weak pointers, so a registered parameter does not keep a
 * material or an effect alive.
 */
#include "render/nodes/post_effect.h"

#include "core/logging.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::render {

// Slot 0 means the name has no slot yet, so it matches no material. Values and textures already
// held are tested first, then declared properties, and the drawing device is asked last, by the
// slot's name.
bool MaterialHasParameter(const tamrixcore::MaterialEntity& material, int slot) {
  if (slot <= 0) return false;
  if (!material.GetParameter(slot).isAbsent() || material.GetTexture(slot) != nullptr) return true;
  if (material.HasDefProperty(slot)) return true;
  auto& engine = material.GetEngine();
  return engine.GetFramework().GetDevice().MaterialHasUniform(material,
                                                              engine.GetMaterialSystem().GetSlotName(slot));
}

// The constant false lets Alive end in this call, so a failed check logs and yields its result in
// one expression.
bool PostEffect::Gone(const char* operation) {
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
  post->GetEngine().GetPostEffectService().GetScriptAgent().SetPostEffectParameter(
      post->GetPostEffectHandle(), name, value);
}

// The id is the list's size before the append: with two setters present, a new name gets id 2.
// Setters are not removed or reordered, which keeps ids valid. The returned reference lasts only
// until another name is added, since the vector may then move its elements.
PostEffect::Setter& PostEffect::SetterNamed(const std::string& slotName) {
  auto it = ids_.find(slotName);
  if (it == ids_.end()) {
    it = ids_.emplace(slotName, setters_.size()).first;
    setters_.emplace_back(slotName);
  }
  return setters_[it->second];
}

void PostEffect::RegisterParameter(const std::string& slotName,
                                   const std::optional<std::string>& materialPath) {
  if (!Alive("RegisterParameter")) return;
  // Counted before the outcome is known, because a failed registration can also change a route by
  // unbinding it.
  ++routeGeneration_;
  auto& materials = post->GetEngine().GetMaterialSystem();
  int slot = materials.FindParameterSlot(slotName);
  std::weak_ptr<tamrixcore::MaterialEntity> target;
  if (materialPath) {
    tamrixcore::MaterialPtr material = post->GetMaterial(*materialPath);
    if (!material) {
      // No route to bind: a setter over nothing would fail at every frame.
      if (auto it = ids_.find(slotName); it != ids_.end())
        setters_[it->second].route = Setter::Route::Unbound;
      core::ERROR("PostEffect:RegisterParameter " + slotName + ": the effect has no material " +
                  *materialPath);
      return;
    }
    // A material named by the caller is taken without asking whether it has the parameter, so an
    // unknown name gets a slot made for it. Without a path, slot 0 fails every material test and
    // the name falls to the script.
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
  Setter& setter = SetterNamed(slotName);
  // A weak pointer that was never assigned counts as expired, so this also covers the search that
  // found no material.
  if (!target.expired()) {
    setter.route = Setter::Route::Material;
    setter.material = std::move(target);
    setter.slot = slot;
    return;
  }
  setter.route = Setter::Route::Script;
  // The effect and its number field are stored together: the field id was prepared on this effect
  // and is used only with it.
  setter.effect = post;
  setter.numbers = post->PrepareNumberField(slotName);
}

bool PostEffect::NoSetter(std::string_view slotName) {
  core::ERROR("PostEffect: no parameter " + std::string(slotName) + " has been registered");
  return false;
}

bool PostEffect::HasSetter(std::string_view slotName) const {
  auto it = ids_.find(slotName);
  return it != ids_.end() && setters_[it->second].route != Setter::Route::Unbound;
}

std::optional<PostEffect::SetterId> PostEffect::FindSetter(std::string_view slotName) const {
  auto it = ids_.find(slotName);
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

bool PostEffect::Set(std::string_view slotName, const value::Value& value) const {
  auto it = ids_.find(slotName);
  if (it == ids_.end() || setters_[it->second].route == Setter::Route::Unbound) return NoSetter(slotName);
  return Set(it->second, value);
}

bool PostEffect::Set(SetterId id, const value::Value& value) const {
  // An id out of range has no slot name to report, so the log shows the number, such as #7.
  if (id >= setters_.size()) return NoSetter("#" + std::to_string(id));
  Setter& setter = setters_[id];
  switch (setter.route) {
    case Setter::Route::Unbound:
      return NoSetter(*setter.field.key().asString());
    case Setter::Route::Material:
      // When the material is gone the value is dropped, yet the result is true: it tells that a
      // route exists, not that the value arrived.
      if (auto material = setter.material.lock()) material->SetParameter(setter.slot, value);
      return true;
    case Setter::Route::Script: {
      tamrixcore::PostEffectPtr keep;
      if (tamrixcore::PostEffectEntity* effect = ScriptEffect(setter, keep))
        tamrixcore::PostEffectScriptAgent::SetPostEffectParameter(*effect, setter.field, value);
      return true;
    }
  }
  return true;
}

// Only a script route with one to four numbers skips making a value. Material routes, unbound
// setters and bad ids go through Set, which also does their logging.
bool PostEffect::SetNumbers(SetterId id, const double* numbers, std::size_t count, bool plain) const {
  // A count no number write takes makes an absent value, which Set writes as it comes.
  if (id >= setters_.size() || setters_[id].route != Setter::Route::Script || count < 1 || count > 4)
    return Set(id, tamrixcore::NumbersValue(numbers, count, plain));
  const Setter& setter = setters_[id];
  tamrixcore::PostEffectPtr keep;
  if (tamrixcore::PostEffectEntity* effect = ScriptEffect(setter, keep))
    tamrixcore::PostEffectScriptAgent::SetPostEffectNumbers(*effect, setter.numbers, numbers, count, plain);
  return true;
}

// The number field may be asked only when the setter is bound to the current effect; otherwise the
// answer comes from reading the field by name.
bool PostEffect::HoldsPlainNumber(SetterId id) const {
  if (!post || id >= setters_.size()) return false;
  const Setter& setter = setters_[id];
  if (setter.route == Setter::Route::Script && OwnEffect(setter))
    return post->HoldsPlainNumber(setter.numbers);
  return GetField(id).isNumeric();
}

bool PostEffect::SetNumbersAsHeldElsewhere(SetterId id, const double* numbers, std::size_t count) const {
  // Only a single number can be plain; two to four numbers always pass false.
  return SetNumbers(id, numbers, count, count == 1 && HoldsPlainNumber(id));
}

bool PostEffect::WritesAnotherEffect() const {
  for (const Setter& setter : setters_)
    if (setter.route == Setter::Route::Script && !OwnEffect(setter)) return true;
  return false;
}

// Reads the current effect whatever the setter's route, not the material or the older effect it
// may write to.
value::Value PostEffect::GetField(SetterId id) const {
  if (!post || id >= setters_.size()) return {};
  return post->GetParameter(setters_[id].field);
}

void PostEffect::SetQueue(std::int64_t queue) {
  // Tested here as well as in SetScriptParameter, so that a deleted effect is logged under
  // SetQueue and post is not used below.
  if (!Alive("SetQueue")) return;
  SetScriptParameter("Queue", value::Int(queue));
  post->SetQueue(queue);
}

}  // namespace glimmora::render
