#pragma once
// PostEffect: the wrapper through which features drive a camera's native post effect (made by
// CameraNode::CreatePostEffect). Its one decision is where a named parameter goes, fixed when the
// parameter is registered: into the uniform slot of one of the effect's materials, or, when no
// material of the effect has the slot, to the effect's script as a parameter of that name.
//
// Setters are reached by their slot name: Set("UNIFORM_NAME", value). After the camera deleted the
// effect (`post` is then null) every operation logs an error and does nothing.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tamrixcore/post_effect_entity.h"
#include "value/value.h"

namespace glimmora::render {

class PostEffect {
 public:
  explicit PostEffect(tamrixcore::PostEffectPtr effect) : post(std::move(effect)) {}
  PostEffect(const PostEffect&) = delete;
  PostEffect& operator=(const PostEffect&) = delete;

  tamrixcore::PostEffectPtr post;

  tamrixcore::PostEffectPtr GetPostEffect() const { return post; }
  // Pushes the script path and creates the effect; the engine's success flag.
  bool CreateResource(const std::string& scriptPath);
  // The effect script's parameter, through the post-effect service's script agent.
  void SetScriptParameter(std::string_view name, const value::Value& value);
  // Installs (or replaces) the setter named after the slot. With a material path the setter writes
  // the slot of that material of the effect; without, of the first material (in the effect's order)
  // that has the slot (MaterialHasParameter); when none has it, the script parameter of the slot's
  // name.
  void RegisterParameter(const std::string& slotName,
                         const std::optional<std::string>& materialPath = std::nullopt);
  // Calls the setter registered under the slot name; false (logged) when there is none.
  bool Set(std::string_view slotName, const value::Value& value) const;
  bool HasSetter(std::string_view slotName) const { return setters_.find(slotName) != setters_.end(); }
  void Enable();
  void Disable();
  // The script parameter "Queue" first, then the effect's queue.
  void SetQueue(std::int64_t queue);

 private:
  bool Alive(const char* operation) const;
  std::map<std::string, std::function<void(const value::Value&)>, std::less<>> setters_;
};

// Whether the material has the parameter slot: its shaders declare the uniform (asked of the
// engine's drawing device, which answers for the materials it compiles), its text declares the
// parameter, or a value or a texture is held in that slot.
bool MaterialHasParameter(const tamrixcore::MaterialEntity& material, int slot);

}  // namespace glimmora::render
