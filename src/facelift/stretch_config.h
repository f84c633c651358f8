#pragma once
// The stretch types of the face reshape: type numbers from the reshaper's STRETCH_DEFORM_INDEX on,
// one per stretch name of kStretchNames in order ("FengChun" first); every other type number is the
// reshaper's own.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmora::facelift {

inline constexpr std::array<std::string_view, 1> kStretchNames = {"FengChun"};

// The stretch name of a type number, or nothing for the reshaper's own types.
std::optional<std::string_view> StretchName(std::int64_t type);

}  // namespace glimmora::facelift
