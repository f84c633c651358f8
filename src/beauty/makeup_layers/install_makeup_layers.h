#pragma once
// Registers the behaviour files of the makeup layers (makeup_base and its variants), so that scene
// bundles naming them make the layers when they are read.
namespace glimmora::value {
class ClassTable;
}  // namespace glimmora::value

namespace glimmora::beauty {

void RegisterMakeupLayerFiles(value::ClassTable& classes);

}  // namespace glimmora::beauty
