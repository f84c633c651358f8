#pragma once
// errno_codes: the template faults the host is told of, as bare numbers (the module `errno` of the
// template features; `errno` itself is a macro of the C library). The host's vocabulary is
// TemplateError of glimmora/host_bridge.h; these are the same numbers under the names the template
// code reads. Code 5 is reserved and reported by nothing.
#include <cstdint>

#include "glimmora/host_bridge.h"

namespace glimmora::templates::errno_codes {

inline constexpr std::int64_t HALVINE_FILE_NO_EXIT = host::HALVINE_FILE_NO_EXIT;
inline constexpr std::int64_t HALVINE_FRAME_IDX_NIL = host::HALVINE_FRAME_IDX_NIL;
inline constexpr std::int64_t HALVINE_KEY_POINT_FILE_NAME_ERROR = host::HALVINE_KEY_POINT_FILE_NAME_ERROR;
inline constexpr std::int64_t HALVINE_MASK_ID_NIL = host::HALVINE_MASK_ID_NIL;
inline constexpr std::int64_t JUST_FOR_DEBUG_TEST = host::JUST_FOR_DEBUG_TEST;

}  // namespace glimmora::templates::errno_codes
