#pragma once
// A small off-screen target whose colour attachment the CPU reads back every frame: its own storage
// (ST_SWAP_UNIQUE), the whole of it as viewport, colour attachment 0 described as size, TT_TEXTURE2D,
// TU_READ, PF_R8G8B8A8, 1, false, TW_CLAMP_TO_EDGE twice, TF_LINEAR twice. The sparkle patch pass and
// the line motion pass draw into one.
#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::filter {

// The target, created; null (logged) when it cannot be made.
tamrixcore::RenderTargetPtr MakeReadableTarget(const maths::vector2& size);

}  // namespace glimmora::filter
