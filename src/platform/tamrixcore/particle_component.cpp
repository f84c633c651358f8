#include "platform/tamrixcore/particle_component.h"

#include <algorithm>

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& ParticleComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("ParticleComponent", &IComponent::Type(), ComponentFactory(CT_PARTICLE));
  return *record;
}

void ParticleComponent::AddEvolver(int kind) {
  if (std::find(evolvers_.begin(), evolvers_.end(), kind) == evolvers_.end()) evolvers_.push_back(kind);
}

const value::NativeTypeRecord& AudioComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("AudioComponent", &IComponent::Type(), ComponentFactory(CT_AUDIO));
  return *record;
}

}  // namespace glimmora::tamrixcore
