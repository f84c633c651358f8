#pragma once
// The steps the template's mask sequences (the video template's and the photo template's) take alike:
// the phone's frame check, the host's mask read from its texture id and size, and the desktop's
// recorded mask frames and test picture.
#include <cstdint>
#include <optional>
#include <string_view>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::templates::wemba {

// The host's frame index for a phone's mask sequence; none, reported to the host, without a mask id
// ("Mask id is nil! Maybe the rect file load failed!") or without a frame index ("The frame index is
// null").
std::optional<std::int64_t> PhoneMaskFrame(runtime::Runtime& runtime,
                                           const std::optional<std::int64_t>& maskID);

// A host mask: its texture id and size {width, height}; none, logged ("empty size or texid"), when
// either is missing.
struct HostMask {
  std::int64_t id;
  maths::vector2 size;
};
std::optional<HostMask> ReadHostMask(const value::Value& textureId, const value::Value& size);

// The desktop's recorded mask frames: `count` numbered files of the folder, looped, loaded ahead.
void LoadDesktopMaskFrames(render::AsyncTexture& reader, int count, std::string_view folder,
                           std::string_view pattern);

// The desktop's test picture into `texture` and its size into `size`; both kept (logged) when the
// picture cannot be read.
void LoadDesktopPicture(std::string_view folder, std::string_view name, tamrixcore::TexturePtr& texture,
                        std::optional<maths::vector2>& size);

}  // namespace glimmora::templates::wemba
