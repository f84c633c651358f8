#pragma once
// The script parameters of a post effect go through the post-effect service's script agent, which
// finds the effect's script instance by the entity's handle. The queue number is one of them: the
// effect's script holds it as its parameter "Queue", and the engine orders the effects of a camera
// by the entity's own queue, so SetQueue sets both, the script first.
#include <cstdint>
#include <string_view>

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "value/class_table.h"
#include "value/value.h"

namespace glimmora::engine {

// Sets a parameter of the effect's script through the agent (the engine's own operation of that
// name is not used).
void SetParameter(PostEffectEntity& effect, std::string_view name, const value::Value& value);
// The agent receives "Queue" with the number, then the engine's own queue changes to it.
void SetQueue(PostEffectEntity& effect, std::int64_t queue);
// The parameters of the effect's script, as the agent answers them (absent for an unknown handle).
value::Value GetPostEffectParameters(const PostEffectEntity& effect);

// Installs the three operations on PostEffectEntity alone, receiver first, in the layer's class
// extensions (extension kPostEffectExtension, once). SetQueue calls the queue operation in force
// when it was installed (the engine's own) after the agent has the number.
inline constexpr std::string_view kPostEffectExtension = "post-effect entity";
void InstallPostEffectEntity(value::ClassTable& extensions);

}  // namespace glimmora::engine
