#pragma once
// PostEffectService: finds post effects by handle and reaches their scripts through its script
// agent. The scripts themselves run in the post-effect library; it plugs in as the script host.
// Without one, the agent keeps the parameters on the effect, which is what a script would see.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/tamrixcore/post_effect_entity.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

// What runs post-effect scripts: the post-effect library implements it.
class IPostEffectScriptHost {
 public:
  virtual ~IPostEffectScriptHost() = default;
  // Loads and initialises the effect's script; false when it cannot.
  virtual bool Initialize(PostEffectEntity& effect) = 0;
  virtual void SetParameter(PostEffectEntity& effect, std::string_view name, const value::Value& value) = 0;
  virtual void Release(PostEffectEntity& effect) = 0;
  // Whether SetParameter does anything with what it hears. A host whose effects read their fields
  // from the entity says no, and then hears no write at all. Asked once, when the host is installed.
  virtual bool HearsParameters() const { return true; }
};

class PostEffectService;

// The agent of one service: handles are found among that service's effects.
class PostEffectScriptAgent {
 public:
  explicit PostEffectScriptAgent(PostEffectService& service) : service_(service) {}
  PostEffectScriptAgent(const PostEffectScriptAgent&) = delete;
  PostEffectScriptAgent& operator=(const PostEffectScriptAgent&) = delete;

  // False with a message for an unknown handle.
  bool SetPostEffectParameter(std::int64_t handle, std::string_view name, const value::Value& value);
  // The same for an effect in hand, its field named by a prepared text key: nothing to find, the
  // effect tells whether the service holds it (the same message when not).
  static bool SetPostEffectParameter(PostEffectEntity& effect, value::Table::FieldSlot& field,
                                     const value::Value& value);
  // The same as a number write (PostEffectEntity::SetNumbers) of a prepared number field.
  static bool SetPostEffectNumbers(PostEffectEntity& effect, PostEffectEntity::NumberFieldId field,
                                   const double* numbers, std::size_t count, bool plain) {
    if (!effect.isHeldByService()) return NotHeld(effect);
    effect.SetNumbers(field, numbers, count, plain);
    return true;
  }
  // The same, one number kept in the kind the field holds (PostEffectEntity::SetNumbersAsHeld).
  static bool SetPostEffectNumbersAsHeld(PostEffectEntity& effect, PostEffectEntity::NumberFieldId field,
                                         const double* numbers, std::size_t count) {
    if (!effect.isHeldByService()) return NotHeld(effect);
    effect.SetNumbersAsHeld(field, numbers, count);
    return true;
  }
  // The effect's parameters, or absent for an unknown handle.
  value::Value GetPostEffectParameters(std::int64_t handle) const;

 private:
  // Logs that the service holds no such effect; false.
  static bool NotHeld(const PostEffectEntity& effect);

  PostEffectService& service_;
};

class PostEffectService {
 public:
  PostEffectService() : agent_(*this) {}
  PostEffectService(const PostEffectService&) = delete;
  PostEffectService& operator=(const PostEffectService&) = delete;
  ~PostEffectService();
  PostEffectScriptAgent& GetScriptAgent() { return agent_; }
  // Installs the host (or none); the effects held hear of it at once.
  void SetScriptHost(std::shared_ptr<IPostEffectScriptHost> host);
  IPostEffectScriptHost* GetScriptHost() const { return host_.get(); }
  // The script host when it hears parameter writes (HearsParameters), else null: whom a write tells.
  IPostEffectScriptHost* GetParameterListener() const { return hostHears_ ? host_.get() : nullptr; }

  // At most kMostLiveEffects post effects are initialised at a time in a runtime (docs/formats.md):
  // each holds materials and targets of the view's size.
  static constexpr std::size_t kMostLiveEffects = 256;
  // Whether one more effect may be initialised (expired ones are forgotten first).
  bool HasRoom();
  std::int64_t Register(const std::shared_ptr<PostEffectEntity>& effect);
  void Unregister(std::int64_t handle);
  std::shared_ptr<PostEffectEntity> Find(std::int64_t handle) const;

 private:
  PostEffectScriptAgent agent_;
  std::shared_ptr<IPostEffectScriptHost> host_;
  bool hostHears_ = false;
  std::map<std::int64_t, std::weak_ptr<PostEffectEntity>> effects_;
};

}  // namespace glimmora::tamrixcore
