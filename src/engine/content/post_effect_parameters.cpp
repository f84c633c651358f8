#include "engine/content/post_effect_parameters.h"

#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

PostEffectScriptAgent& Agent() {
  return runtime::Current().Get<Engine>().GetPostEffectService().GetScriptAgent();
}

PostEffectEntity& Receiver(const value::Values& args, std::string_view operation) {
  auto effect = std::dynamic_pointer_cast<PostEffectEntity>(value::Arg(args, 0).asHandle());
  if (!effect || effect->isReleased())
    throw value::Error(std::string(operation) + ": the receiver is not a post effect");
  return *effect;
}

}  // namespace

void SetParameter(PostEffectEntity& effect, std::string_view name, const value::Value& value) {
  Agent().SetPostEffectParameter(effect.GetPostEffectHandle(), name, value);
}

void SetQueue(PostEffectEntity& effect, std::int64_t queue) {
  Agent().SetPostEffectParameter(effect.GetPostEffectHandle(), "Queue", value::Value::integer(queue));
  effect.SetQueue(queue);
}

value::Value GetPostEffectParameters(const PostEffectEntity& effect) {
  return Agent().GetPostEffectParameters(effect.GetPostEffectHandle());
}

void InstallPostEffectEntity(value::ClassTable& extensions) {
  const value::NativeTypeRecord& type = PostEffectEntity::Type();
  // Replaces the engine's SetParameter, which is not called.
  extensions.InstallOperation(kPostEffectExtension, type, "SetParameter", [](const Operation&) {
    return value::MakeFunction("SetParameter", [](const value::Values& args) -> value::Values {
      const value::Value& name = value::Arg(args, 1);
      if (!name.isString()) throw value::Error("SetParameter: the parameter name must be a text");
      SetParameter(Receiver(args, "SetParameter"), *name.asString(), value::Arg(args, 2));
      return {};
    });
  });
  extensions.InstallOperation(kPostEffectExtension, type, "SetQueue", [](Operation kept) {
    return value::MakeFunction("SetQueue", [kept](const value::Values& args) -> value::Values {
      const value::Value& queue = value::Arg(args, 1);
      auto number = queue.asInteger();
      if (!number) {
        auto d = queue.asNumber();
        if (!d) throw value::Error("SetQueue: the queue must be a number");
        number = static_cast<std::int64_t>(*d);
      }
      PostEffectEntity& effect = Receiver(args, "SetQueue");
      Agent().SetPostEffectParameter(effect.GetPostEffectHandle(), "Queue", value::Value::integer(*number));
      if (kept)
        kept->body({value::Arg(args, 0), value::Value::integer(*number)});
      else
        effect.SetQueue(*number);
      return {};
    });
  });
  extensions.InstallOperation(kPostEffectExtension, type, "GetPostEffectParameters", [](const Operation&) {
    return value::MakeFunction("GetPostEffectParameters", [](const value::Values& args) -> value::Values {
      return {GetPostEffectParameters(Receiver(args, "GetPostEffectParameters"))};
    });
  });
}

}  // namespace glimmora::engine
