#pragma once
// The cartoon avatar's vocabulary: the loader configuration read when Load names none.
#include <string_view>

namespace glimmora::avatar::cartoon::defined {

inline constexpr std::string_view kDefaultConfig = "docs:cartoon/resource/cartoon_load.json";

}  // namespace glimmora::avatar::cartoon::defined
