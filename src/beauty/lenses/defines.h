#pragma once
// The vocabulary the contact-lens behaviours share: the eye a lens sits on, the blend codes of the
// lens material and the triangle lists of the eye-opening mask, per face.
//
//   Eyes16Index  12 triangles over the 16 eye-outline points of one face (8 per eye), from the
//                106-landmark array.
//   Eyes44Index  40 triangles over the 44 eye points of one face (22 per eye in two rows of 11), from
//                the 134-landmark array: for each eye e and k = 0..9, (B(k), A(k), B(k + 1)) and
//                (B(k + 1), A(k), A(k + 1)) with A(k) = 22e + k, B(k) = 22e + 11 + k.
#include <array>
#include <cstdint>

namespace glimmora::beauty::defines {

enum LensesType : std::int64_t { LT_LEFT = 0, LT_RIGHT = 1 };

enum BlendMode : std::int64_t {
  Normal = 1,
  Add = 2,
  Lighten = 3,
  Multiply = 4,
  Overlay = 5,
  Screen = 6,
  Lighter = 7
};

using Triangle = std::array<std::uint16_t, 3>;

inline constexpr int kEyes16Points = 16;
inline constexpr int kEyes44Points = 44;

inline constexpr std::array<Triangle, 12> Eyes16Index = {{
    {0, 1, 7},
    {1, 2, 7},
    {2, 7, 6},
    {2, 3, 6},
    {3, 6, 5},
    {3, 5, 4},
    {8, 9, 15},
    {9, 14, 15},
    {9, 14, 10},
    {10, 11, 14},
    {11, 13, 14},
    {11, 12, 13},
}};

namespace detail {
constexpr std::array<Triangle, 40> MakeEyes44() {
  std::array<Triangle, 40> triangles{};
  std::size_t at = 0;
  for (std::uint16_t e = 0; e < 2; ++e) {
    const auto a = [e](std::uint16_t k) { return static_cast<std::uint16_t>(22 * e + k); };
    const auto b = [e](std::uint16_t k) { return static_cast<std::uint16_t>(22 * e + 11 + k); };
    for (std::uint16_t k = 0; k < 10; ++k) {
      triangles[at++] = {b(k), a(k), b(static_cast<std::uint16_t>(k + 1))};
      triangles[at++] = {b(static_cast<std::uint16_t>(k + 1)), a(k), a(static_cast<std::uint16_t>(k + 1))};
    }
  }
  return triangles;
}
}  // namespace detail

inline constexpr std::array<Triangle, 40> Eyes44Index = detail::MakeEyes44();

}  // namespace glimmora::beauty::defines
