/*
 * Maps each swap tag to a fixed name, returned as a view of a string literal, so it stays valid
 * for the whole run.
 */
#include "platform/gpu/render_target_types.h"

namespace glimmora::gpu {

std::string_view SwapTagName(SwapTag tag) {
  switch (tag) {
    case SwapTag::Unique:
      return "ST_SWAP_UNIQUE";
    case SwapTag::A:
      return "ST_SWAP_A";
    case SwapTag::B:
      return "ST_SWAP_B";
    case SwapTag::C:
      return "ST_SWAP_C";
    case SwapTag::D:
      return "ST_SWAP_D";
    case SwapTag::E:
      return "ST_SWAP_E";
    case SwapTag::F:
      return "ST_SWAP_F";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "ST_SWAP_UNIQUE";
}

}  // namespace glimmora::gpu
