#pragma once
// The beauty features in a runtime: the skin-smoothing, face-beauty, face-reshape and face-lift
// drivers, and the features' modules in the feature catalogue.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::beauty {

// Installs the library into the runtime once, after the libraries it builds on (feature,
// detection_sources).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::beauty
