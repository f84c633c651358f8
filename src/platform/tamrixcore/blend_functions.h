#pragma once
// The blend factors a material's render may ask for by number (the values of its _BlendSrc and
// _BlendDst parameters), and the fixed-function factor each stands for.
#include <optional>

#include "platform/material_text/render_state.h"

namespace glimmora::tamrixcore {

enum BlendFunction : int {
  BL_ZERO = 0,
  BL_ONE,
  BL_SRC_COLOR,
  BL_ONE_MINUS_SRC_COLOR,
  BL_SRC_ALPHA,
  BL_ONE_MINUS_SRC_ALPHA,
  BL_DST_ALPHA,
  BL_ONE_MINUS_DST_ALPHA,
  BL_DST_COLOR,
  BL_ONE_MINUS_DST_COLOR,
};

// The factor of a blend number; absent for a number that is none of the above.
inline std::optional<material_text::BlendFactor> BlendFactorOf(double number) {
  using F = material_text::BlendFactor;
  constexpr F factors[] = {F::Zero,     F::One,
                           F::SrcColor, F::OneMinusSrcColor,
                           F::SrcAlpha, F::OneMinusSrcAlpha,
                           F::DstAlpha, F::OneMinusDstAlpha,
                           F::DstColor, F::OneMinusDstColor};
  // Checked before the cast: a number beyond int (or not a number at all) has no int to cast to.
  if (!(number >= 0 && number <= static_cast<double>(BL_ONE_MINUS_DST_COLOR))) return std::nullopt;
  const int index = static_cast<int>(number);
  if (static_cast<double>(index) != number) return std::nullopt;
  return factors[index];
}

}  // namespace glimmora::tamrixcore
