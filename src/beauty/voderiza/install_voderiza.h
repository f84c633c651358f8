#pragma once
// Registers the behaviour files of the lipstick scenes: the highlight quad, the three lipstick layers
// and the mesh test aid, so that scene bundles naming them make them when they are read.
namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value

namespace glimmora::beauty {

void RegisterVoderizaFiles(value::ClassTable& classes);

}  // namespace glimmora::beauty
