#pragma once
// The detection trigger codes by name, as the effect conditions name them in tree files.
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace glimmora::behaviortree::effect {

inline constexpr std::array<std::pair<std::string_view, long long>, 17> kTriggerCodes{{
    {"NULL", 0},
    {"Face", 1},
    {"Blink", 2},
    {"OpenMouth", 4},
    {"ShakeHead", 8},
    {"NodeHead", 16},
    {"BrowJump", 32},
    {"OK", 512},
    {"Scissor", 1024},
    {"ThumbUp", 2048},
    {"Palm", 4096},
    {"Pistol", 8192},
    {"Love", 16384},
    {"Holdup", 32768},
    {"Congratulate", 131072},
    {"FingerHeart", 262144},
    {"IndexFinger", 1048576},
}};

constexpr std::optional<long long> TriggerCode(std::string_view name) {
  for (const auto& [key, code] : kTriggerCodes)
    if (key == name) return code;
  return std::nullopt;
}

}  // namespace glimmora::behaviortree::effect
