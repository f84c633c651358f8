#pragma once
// The particle actor's operations that scripts call by name for its set-up, affectors, colour
// gradient, placement and user scripts (the class record's own operations are in
// particle_actor_class.cpp). Arguments of the wrong kind are refused with a logged error.
#include "value/value.h"

namespace glimmora::engine {

void DefineParticleSetUpOperations(const value::ClassPtr& cls);
void DefineParticleAffectorOperations(const value::ClassPtr& cls);
void DefineParticlePlacementOperations(const value::ClassPtr& cls);

}  // namespace glimmora::engine
