/*
 * Fills a NodeRegistry with the effect node classes: the action nodes from the list in this unit,
 * then the conditions and the scopes through their own registration functions. Names() reports
 * them in that order. `inputs` travels by reference the whole way, so it must outlive the registry
 * and the nodes built from it.
 */
#include "behaviortree/effect/tamrixbehavior.h"

#include "behaviortree/effect/conditions.h"
#include "behaviortree/effect/model_actions.h"
#include "behaviortree/effect/other_actions.h"
#include "behaviortree/effect/particle_actions.h"
#include "behaviortree/effect/resource_scopes.h"

namespace glimmora::behaviortree::effect {

namespace {

void InstallActions(NodeRegistry& registry, const detection_defined::EffectInputs& inputs) {
  registry.Register<ModelSetHide>("ModelSetHide");
  registry.Register<ModelPlay>("ModelPlay");
  registry.Register<ModelReset>("ModelReset");
  registry.Register<ModelSetShow>("ModelSetShow");
  registry.Register<ModelStop>("ModelStop");
  registry.Register<ModelUpdate>("ModelUpdate");
  registry.Register<SoundPlay>("SoundPlay");
  registry.Register<SoundStop>("SoundStop");
  registry.Register<SoundUpdate>("SoundUpdate");
  registry.Register<ParticlePositionManipulate>("ParticlePositionManipulate");
  registry.Register<ParticleUpdate>("ParticleUpdate");
  registry.Register<ParticleHide>("ParticleHide");
  registry.Register<ParticleShow>("ParticleShow");
  // This constructor takes the inputs besides the NodeArgs, which the Register<T> form cannot
  // pass, so a builder supplies them. The lambda captures a reference, and copies of the registry
  // share the same `inputs`.
  registry.Register("ParticleParamMusic", [&inputs](const NodeArgs& args) {
    return std::make_unique<ParticleParamMusic>(args, &inputs);
  });
  registry.Register<ParticleParamReset>("ParticleParamReset");
  registry.Register<ParticleReset>("ParticleReset");
  registry.Register<DisablePhysics>("DisablePhysics");
  registry.Register<EnablePhysics>("EnablePhysics");
  registry.Register<TimeRecover>("TimeRecover");
  registry.Register<TimeSlowdown>("TimeSlowdown");
  registry.Register<TargetSetStage>("TargetSetStage");
  registry.Register<SystemLoger>("SystemLoger");
}

}  // namespace

// A name that the registry holds already keeps its earlier class and logs an error, so install
// this set into a table without these names.
void InstallEffectNodes(NodeRegistry& registry, detection_defined::EffectInputs& inputs) {
  InstallActions(registry, inputs);
  RegisterConditions(registry, inputs);
  RegisterScopes(registry, inputs);
}

NodeRegistry TamrixBehavior(detection_defined::EffectInputs& inputs) {
  NodeRegistry registry;
  InstallEffectNodes(registry, inputs);
  return registry;
}

}  // namespace glimmora::behaviortree::effect
