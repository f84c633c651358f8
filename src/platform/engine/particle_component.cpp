/*
 * Registers the type records of the particle and audio components, both derived from IComponent
 * and each with the factory of its own component type, on the first Type() call.
 */
#include "platform/engine/particle_component.h"

#include "platform/engine/component_factory.h"

namespace glimmora::engine {

const corelib::NativeTypeRecord& ParticleComponent::Type() {
  static const corelib::NativeTypeRecord& record = RegisterEngineType("ParticleComponent", &IComponent::Type(), ComponentFactory(CT_PARTICLE));
  return record;
}

const corelib::NativeTypeRecord& AudioComponent::Type() {
  static const corelib::NativeTypeRecord& record = RegisterEngineType("AudioComponent", &IComponent::Type(), ComponentFactory(CT_AUDIO));
  return record;
}

}  // namespace glimmora::engine
