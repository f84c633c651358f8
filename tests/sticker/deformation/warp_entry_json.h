#pragma once
// Warp entries as a package's `deformations` list writes them, for the warp tests.
#include <string>

#include "core/json/orvel_json.h"
#include "value/value.h"

namespace glimmora::sticker::testing {

// A JSON list of 256 numbers, value(i) at position i; a falling ramp from `top` by default.
inline std::string ProfileJson(double top = 1.0) {
  std::string list = "[";
  for (int i = 0; i < 256; ++i) list += (i ? "," : "") + std::to_string(top * (1 - i / 255.0));
  return list + "]";
}

// A radial warp at the head origin, its box 100 template pixels wide.
inline std::string RadialJson(const std::string& name, const std::string& indices = "[0, 16, 32]",
                              const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "transfer": false, "deformSize": [100],
             "originRef": {"position": [335, 650], "indices": )" +
         indices + R"(}, "centerOffset": [0.5, 0.5], "radialTable": )" + ProfileJson() + extra + "}";
}

// A patch move at the head origin, its box 100 template pixels wide.
inline std::string PatchJson(const std::string& name, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "transfer": true, "deformSize": [100],
             "originRef": {"position": [335, 650]}, "centerOffset": [0.5, 0.5])" +
         extra + "}";
}

inline value::Value Json(const std::string& text) {
  return core::LoadJsonString(value::Value(text));
}

}  // namespace glimmora::sticker::testing
