#pragma once
// The effect conditions: the person's actions and face, the person's stage value and the volume.
#include <string_view>

#include "behaviortree/node_registry.h"
#include "detection_defined/effect_inputs.h"
#include "value/table.h"

namespace glimmora::behaviortree::effect {

// Registers TargetAction, TargetFace, TargetStageCheck, VolumeAction and VolumeActionCached, in that
// order. TargetAction files the action it watches for into `inputs`; the volume conditions read it.
void RegisterConditions(NodeRegistry& registry, detection_defined::EffectInputs& inputs);

// A number property given as a number or numeric text, or `fallback`.
double NumberOr(const value::TablePtr& properties, std::string_view key, double fallback);

}  // namespace glimmora::behaviortree::effect
