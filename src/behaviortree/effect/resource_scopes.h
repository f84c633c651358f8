#pragma once
// The scope decorators: TargetScope (target_scope.h) and the resource scopes, which load a person's
// resources in the init pass and lend them on the owner's board while their child runs.
#include <string_view>

#include "behaviortree/node_registry.h"
#include "detection_defined/effect_inputs.h"
#include "maths/maths.h"
#include "value/table.h"

namespace glimmora::behaviortree::effect {

// Registers isRunning, SoundScope, ModelScope, TargetScope and ParticleScope, in that order; SoundScope
// and TargetScope work on `inputs`.
void RegisterScopes(NodeRegistry& registry, detection_defined::EffectInputs& inputs);

// A comma-separated vector property ("1, 2, 3"), or `fallback` when absent or unreadable.
maths::vector3 VectorProperty(const value::TablePtr& properties, std::string_view key,
                              maths::vector3 fallback);

}  // namespace glimmora::behaviortree::effect
