#pragma once
// Class names are registered once per process; tests that define classes take fresh names.
#include <string>
#include <string_view>

namespace glimmora::testing {

std::string UniqueName(std::string_view stem);

}  // namespace glimmora::testing
