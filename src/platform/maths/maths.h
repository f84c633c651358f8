#pragma once
// The maths module's value types (mathfunction): vector1 to vector4, Quaternion, Color, Matrix33 and
// Matrix44, on glm. Each is a distinct type so that values of the dynamic layer keep their kind.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace glimmora::maths {

struct vector1 {
  float x = 0.0f;
  friend bool operator==(const vector1&, const vector1&) = default;
};
using vector2 = glm::vec2;
using vector3 = glm::vec3;
using vector4 = glm::vec4;
using Quaternion = glm::quat;

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

using Matrix33 = glm::mat3;
using Matrix44 = glm::mat4;

}  // namespace glimmora::maths
