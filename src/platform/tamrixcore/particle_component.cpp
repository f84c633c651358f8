#include "platform/tamrixcore/particle_component.h"

#include <algorithm>

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::tamrixcore {

const core::NativeTypeRecord& ParticleComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("ParticleComponent", &IComponent::Type(), ComponentFactory(CT_PARTICLE));
  return record;
}

void ParticleComponent::AddEvolver(int kind) {
  if (std::find(evolvers_.begin(), evolvers_.end(), kind) == evolvers_.end()) evolvers_.push_back(kind);
}

const core::NativeTypeRecord& AudioComponent::Type() {
  static const core::NativeTypeRecord& record =
      RegisterEngineType("AudioComponent", &IComponent::Type(), ComponentFactory(CT_AUDIO));
  return record;
}

}  // namespace glimmora::tamrixcore
