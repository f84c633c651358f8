#pragma once
// The particle actor's operations that scripts call by name for its set-up, affectors, colour
// gradient, placement and user scripts (the class record's own operations are in
// particle_actor_class.cpp). Arguments of the wrong kind are refused with a logged error.
#include "value/class_table.h"
#include "value/value.h"

namespace glimmora::engine {

void DefineParticleSetUpOperations(value::ClassTable& classes, const value::ClassPtr& cls);
void DefineParticleAffectorOperations(value::ClassTable& classes, const value::ClassPtr& cls);
void DefineParticlePlacementOperations(value::ClassTable& classes, const value::ClassPtr& cls);

}  // namespace glimmora::engine
