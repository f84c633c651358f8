#include "engine/content/post_effect_parameters.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/engine.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

// The script agent of the engine that made the effect.
PostEffectScriptAgent& Agent(const PostEffectEntity& effect) {
  return effect.GetEngine().GetPostEffectService().GetScriptAgent();
}

PostEffectEntity& Receiver(const value::Value& self, std::string_view operation) {
  auto effect = std::dynamic_pointer_cast<PostEffectEntity>(self.asHandle());
  if (!effect || effect->isReleased())
    throw value::Error(std::string(operation) + ": the receiver is not a post effect");
  return *effect;
}

// A queue given as an integer or a number (a fraction goes towards zero); a number beyond the
// integers is refused as no number is.
std::optional<std::int64_t> QueueOf(const value::Value& queue) {
  if (std::optional<std::int64_t> whole = queue.asInteger()) return whole;
  const std::optional<double> d = queue.asNumber();
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!d || !std::isfinite(*d) || std::trunc(*d) >= kLimit || std::trunc(*d) < -kLimit) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

}  // namespace

void SetParameter(PostEffectEntity& effect, std::string_view name, const value::Value& value) {
  Agent(effect).SetPostEffectParameter(effect.GetPostEffectHandle(), name, value);
}

void SetQueue(PostEffectEntity& effect, std::int64_t queue) {
  Agent(effect).SetPostEffectParameter(effect.GetPostEffectHandle(), "Queue", value::Value::integer(queue));
  effect.SetQueue(queue);
}

value::Value GetPostEffectParameters(const PostEffectEntity& effect) {
  return Agent(effect).GetPostEffectParameters(effect.GetPostEffectHandle());
}

void InstallPostEffectEntity(value::ClassTable& extensions) {
  const value::NativeTypeRecord& type = PostEffectEntity::Type();
  // Replaces the engine's SetParameter, which is not called.
  extensions.InstallOperation(kPostEffectExtension, type, "SetParameter", [&](const Operation&) {
    return value::BindFunction(
        extensions, "PostEffectEntity.SetParameter", "SetParameter",
        [](const value::Value& self, const value::Value& name, const value::Value& value) {
          if (!name.isString()) throw value::Error("SetParameter: the parameter name must be a text");
          SetParameter(Receiver(self, "SetParameter"), *name.asString(), value);
        });
  });
  extensions.InstallOperation(kPostEffectExtension, type, "SetQueue", [&](Operation kept) {
    return value::BindFunction(extensions, "PostEffectEntity.SetQueue", "SetQueue",
                               [kept](const value::Value& self, const value::Value& queue) {
                                 const std::optional<std::int64_t> number = QueueOf(queue);
                                 if (!number) throw value::Error("SetQueue: the queue must be a number");
                                 PostEffectEntity& effect = Receiver(self, "SetQueue");
                                 Agent(effect).SetPostEffectParameter(effect.GetPostEffectHandle(), "Queue",
                                                                      value::Value::integer(*number));
                                 if (kept)
                                   kept->body({self, value::Value::integer(*number)});
                                 else
                                   effect.SetQueue(*number);
                               });
  });
  extensions.InstallOperation(kPostEffectExtension, type, "GetPostEffectParameters", [&](const Operation&) {
    return value::BindFunction(extensions, "PostEffectEntity.GetPostEffectParameters",
                               "GetPostEffectParameters", [](const value::Value& self) {
                                 return GetPostEffectParameters(Receiver(self, "GetPostEffectParameters"));
                               });
  });
}

}  // namespace glimmora::engine
