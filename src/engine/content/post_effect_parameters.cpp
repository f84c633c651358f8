#include "engine/content/post_effect_parameters.h"

#include "core/value/error.h"
#include "core/value/function.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::engine {
namespace {

PostEffectScriptAgent& Agent() {
  return Engine::Instance().GetPostEffectService().GetScriptAgent();
}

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

void InstallPostEffectEntity(ClassExtensions& extensions) {
  const core::NativeTypeRecord& type = PostEffectEntity::Type();
  // Replaces the engine's SetParameter, which is not called.
  extensions.Install(kPostEffectExtension, type, "SetParameter", [](const Operation&) {
    return core::MakeFunction("SetParameter", [](const core::Values& args) -> core::Values {
      const core::Value& name = core::Arg(args, 1);
      if (!name.isString()) throw core::Error("SetParameter: the parameter name must be a text");
      SetParameter(Receiver(args, "SetParameter"), *name.asString(), core::Arg(args, 2));
      return {};
    });
  });
  extensions.Install(kPostEffectExtension, type, "SetQueue", [](Operation kept) {
    return core::MakeFunction("SetQueue", [kept](const core::Values& args) -> core::Values {
      const core::Value& queue = core::Arg(args, 1);
      auto number = queue.asInteger();
      if (!number) {
        auto d = queue.asNumber();
        if (!d) throw core::Error("SetQueue: the queue must be a number");
        number = static_cast<std::int64_t>(*d);
      }
      PostEffectEntity& effect = Receiver(args, "SetQueue");
      Agent().SetPostEffectParameter(effect.GetPostEffectHandle(), "Queue", core::Value::integer(*number));
      if (kept)
        kept->body({core::Arg(args, 0), core::Value::integer(*number)});
      else
        effect.SetQueue(*number);
      return {};
    });
  });
  extensions.Install(kPostEffectExtension, type, "GetPostEffectParameters", [](const Operation&) {
    return core::MakeFunction("GetPostEffectParameters", [](const core::Values& args) -> core::Values {
      return {GetPostEffectParameters(Receiver(args, "GetPostEffectParameters"))};
    });
  });
}

}  // namespace glimmora::engine
