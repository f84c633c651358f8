#pragma once
// The one table that turns the names of particle descriptions and of the particle node's
// operations into engine constants: modifier parameters, tangent modes, spawn types and life
// types. Names are case-sensitive; a name outside the table has no constant.
#include <optional>
#include <string_view>

namespace glimmora::render {

std::optional<int> ParticleConstant(std::string_view name);

}  // namespace glimmora::render
