#pragma once
// The maths module's uniform arrays: vector2array, vector3array and vector4array, lists of vectors
// that a material receives as a GLSL array of vec2, vec3 or vec4. PushBack appends, Size counts.
// Values of the dynamic layer and of the GPU device hold one of the three as an AnyVectorArray.
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "maths/maths.h"

namespace glimmora::maths {

template <class V>
class VectorArray {
 public:
  using value_type = V;
  static constexpr int kComponents = V::length();

  VectorArray() = default;
  VectorArray(std::initializer_list<V> items) : items_(items) {}

  void PushBack(const V& item) { items_.push_back(item); }
  int Size() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }

  // Elements from 0.
  const V& operator[](std::size_t index) const { return items_[index]; }
  V& operator[](std::size_t index) { return items_[index]; }
  std::span<const V> items() const { return items_; }
  // The components of every element in order, as a GLSL array takes them.
  std::span<const float> floats() const {
    return {items_.empty() ? nullptr : &items_.front()[0], items_.size() * kComponents};
  }

  friend bool operator==(const VectorArray&, const VectorArray&) = default;

 private:
  std::vector<V> items_;
};

using vector2array = VectorArray<vector2>;
using vector3array = VectorArray<vector3>;
using vector4array = VectorArray<vector4>;

using AnyVectorArray = std::variant<vector2array, vector3array, vector4array>;

// The components of one element (2, 3 or 4).
inline int ComponentsOf(const AnyVectorArray& array) {
  return std::visit([](const auto& held) { return held.kComponents; }, array);
}
inline int SizeOf(const AnyVectorArray& array) {
  return std::visit([](const auto& held) { return held.Size(); }, array);
}
inline std::span<const float> FloatsOf(const AnyVectorArray& array) {
  return std::visit([](const auto& held) { return held.floats(); }, array);
}
// "vector2array", "vector3array" or "vector4array".
inline std::string_view TypeNameOf(const AnyVectorArray& array) {
  static constexpr std::string_view kNames[] = {"vector2array", "vector3array", "vector4array"};
  return kNames[array.index()];
}

}  // namespace glimmora::maths
