#pragma once
// PostEffect: the wrapper through which features drive a camera's native post effect (made by
// CameraNode::CreatePostEffect). Its one decision is where a named parameter goes, fixed when the
// parameter is registered: into the uniform slot of one of the effect's materials, or, when no
// material of the effect has the slot, to the effect's script as a parameter of that name.
//
// Setters are reached by their slot name: Set("UNIFORM_NAME", value), or, for a caller that sets a
// parameter frame after frame, by the id FindSetter gave once for the name: Set(id, value) does what
// Set(name) does without looking the name up. After the camera deleted the effect (`post` is then
// null) every operation logs an error and does nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/post_effect_service.h"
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
  bool HasSetter(std::string_view slotName) const;

  // The setter of a slot name, found once: an id that stays the name's for the wrapper's life (a
  // later RegisterParameter of the name changes what it writes, a failed one leaves it unbound, and
  // Set(id) then logs as Set(name) does). Absent for a name never registered.
  using SetterId = std::size_t;
  std::optional<SetterId> FindSetter(std::string_view slotName) const;
  bool Set(SetterId id, const value::Value& value) const;
  // What the effect's own field of the setter's name holds (post->GetParameter(name)); absent
  // without an effect.
  value::Value GetField(SetterId id) const;
  // Typed writes for a caller whose values are numbers: Set(id, tamrixcore::NumbersValue(numbers,
  // count, plain)) with the same routes and messages, the script route writing the numbers into the
  // effect's number field of the name (PostEffectEntity::SetNumbers) without making a value.
  bool SetNumbers(SetterId id, const double* numbers, std::size_t count, bool plain) const;
  // GetField(id).isNumeric(), answered by the effect's number field while that holds the last write.
  bool HoldsPlainNumber(SetterId id) const;
  // SetNumbers with one number plain exactly when HoldsPlainNumber(id) (a vector1 otherwise): a value
  // that keeps the kind the effect publishes.
  bool SetNumbersAsHeld(SetterId id, const double* numbers, std::size_t count) const {
    if (id < setters_.size() && count >= 1 && count <= 4) {
      const Setter& setter = setters_[id];
      if (setter.route == Setter::Route::Script && OwnEffect(setter)) {
        // As Set(id): true once routed, whether or not the service still holds the effect.
        tamrixcore::PostEffectScriptAgent::SetPostEffectNumbersAsHeld(*post, setter.numbers, numbers, count);
        return true;
      }
    }
    return SetNumbersAsHeldElsewhere(id, numbers, count);
  }
  // Where the setters write, for a caller that resolves it once: the count moves on at every
  // RegisterParameter, and ScriptNumberField(id) answers the same while neither the count nor `post`
  // changed.
  std::uint64_t RouteGeneration() const { return routeGeneration_; }
  std::size_t SetterCount() const { return setters_.size(); }
  // The number field the setter writes when its route is the script of the wrapper's own effect
  // (what SetNumbers writes there while the service holds the effect); absent on any other route.
  std::optional<tamrixcore::PostEffectEntity::NumberFieldId> ScriptNumberField(SetterId id) const {
    if (id >= setters_.size() || setters_[id].route != Setter::Route::Script || !OwnEffect(setters_[id]))
      return std::nullopt;
    return setters_[id].numbers;
  }
  // Whether a setter writes the script of an effect other than `post` (one bound before `post` was
  // replaced): a write through the wrapper may then reach that effect's script host. Answers the same
  // while neither RouteGeneration nor `post` changed.
  bool WritesAnotherEffect() const;
  void Enable() {
    if (Alive("Enable")) post->Enable();
  }
  void Disable() {
    if (Alive("Disable")) post->Disable();
  }
  // The script parameter "Queue" first, then the effect's queue.
  void SetQueue(std::int64_t queue);

 private:
  // Where a registered name's values go: a uniform slot of one material, or the script's parameter
  // of that name (the effect's field, reached through a prepared key).
  struct Setter {
    explicit Setter(const std::string& name) : field(value::Value(name)) {}
    enum class Route { Unbound, Material, Script } route = Route::Unbound;
    std::weak_ptr<tamrixcore::MaterialEntity> material;
    int slot = 0;
    std::weak_ptr<tamrixcore::PostEffectEntity> effect;       // the script route's, when `post` is gone
    value::Table::FieldSlot field;                            // the effect's field of the name
    tamrixcore::PostEffectEntity::NumberFieldId numbers = 0;  // the same field on `effect`, for numbers
  };
  // SetNumbersAsHeld on a route other than the wrapper's own effect's script.
  bool SetNumbersAsHeldElsewhere(SetterId id, const double* numbers, std::size_t count) const;
  // Whether the wrapper's effect is the one the setter was bound to.
  bool OwnEffect(const Setter& setter) const {
    return post && !setter.effect.owner_before(post) && !post.owner_before(setter.effect);
  }
  // The script route's effect: the wrapper's own while it is still the setter's (no count taken),
  // else the setter's while someone keeps it alive (held in `keep`); null when gone.
  tamrixcore::PostEffectEntity* ScriptEffect(const Setter& setter, tamrixcore::PostEffectPtr& keep) const {
    if (OwnEffect(setter)) return post.get();
    keep = setter.effect.lock();
    return keep.get();
  }
  bool Alive(const char* operation) const { return (post && !post->isReleased()) || Gone(operation); }
  static bool Gone(const char* operation);
  Setter& SetterNamed(const std::string& slotName);
  static bool NoSetter(std::string_view slotName);
  // Setters in order of first registration; ids index this list.
  mutable std::vector<Setter> setters_;
  std::map<std::string, SetterId, std::less<>> ids_;
  std::uint64_t routeGeneration_ = 0;
};

// Whether the material has the parameter slot: its shaders declare the uniform (asked of the
// engine's drawing device, which answers for the materials it compiles), its text declares the
// parameter, or a value or a texture is held in that slot.
bool MaterialHasParameter(const tamrixcore::MaterialEntity& material, int slot);

}  // namespace glimmora::render
