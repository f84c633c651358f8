#pragma once
// The feature-module contract in a runtime: the catalogue the feature libraries register their
// modules in, and the script collector the entries ask for when they let features go.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::feature {

// Installs the library into the runtime once, after the libraries it builds on (render).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::feature
