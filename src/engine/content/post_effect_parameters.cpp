#include "engine/content/post_effect_parameters.h"

#include "core/error.h"
#include "core/function.h"
#include "platform/engine/engine.h"

namespace glimmora::engine {
namespace {

PostEffectScriptAgent& Agent() { return Engine::Instance().GetPostEffectService().GetScriptAgent(); }

PostEffectEntity& Receiver(const core::Values& args, std::string_view operation) {
  auto effect = std::dynamic_pointer_cast<PostEffectEntity>(core::Arg(args, 0).asHandle());
  if (!effect || effect->isReleased())
    throw core::Error(std::string(operation) + ": the receiver is not a post effect");
  return *effect;
}

}  // namespace

void SetParameter(PostEffectEntity& effect, std::string_view name, const core::Value& value) {
  Agent().SetPostEffectParameter(effect.GetPostEffectHandle(), name, value);
}

void SetQueue(PostEffectEntity& effect, std::int64_t queue) {
  Agent().SetPostEffectParameter(effect.GetPostEffectHandle(), "Queue", core::Value::integer(queue));
  effect.SetQueue(queue);
}

core::Value GetPostEffectParameters(const PostEffectEntity& effect) {
  return Agent().GetPostEffectParameters(effect.GetPostEffectHandle());
}

void InstallPostEffectEntity(const ClassMemberInstaller& install) {
  if (!install) return;
  const corelib::NativeTypeRecord& type = PostEffectEntity::Type();
  install(type, "SetParameter", core::Value(core::MakeFunction("SetParameter", [](const core::Values& args) -> core::Values {
    const core::Value& name = core::Arg(args, 1);
    if (!name.isString()) throw core::Error("SetParameter: the parameter name must be a text");
    SetParameter(Receiver(args, "SetParameter"), *name.asString(), core::Arg(args, 2));
    return {};
  })));
  install(type, "SetQueue", core::Value(core::MakeFunction("SetQueue", [](const core::Values& args) -> core::Values {
    const core::Value& queue = core::Arg(args, 1);
    auto number = queue.asInteger();
    if (!number) {
      auto d = queue.asNumber();
      if (!d) throw core::Error("SetQueue: the queue must be a number");
      number = static_cast<std::int64_t>(*d);
    }
    SetQueue(Receiver(args, "SetQueue"), *number);
    return {};
  })));
  install(type, "GetPostEffectParameters",
          core::Value(core::MakeFunction("GetPostEffectParameters", [](const core::Values& args) -> core::Values {
            return {GetPostEffectParameters(Receiver(args, "GetPostEffectParameters"))};
          })));
}

}  // namespace glimmora::engine
