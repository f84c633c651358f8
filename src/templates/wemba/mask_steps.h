#pragma once
// The steps the template's mask sequences (the video template's and the photo template's) take alike:
// the phone's frame check, the host's mask read from its texture id and size, and the desktop's
// recorded mask frames and test picture, and the desktop variant's recorded mask.
#include <cstdint>
#include <optional>
#include <string_view>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/render_fwd.h"
#include "render/textures/async_texture.h"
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

// The desktop variant of a template's mask sequence: the test data's recorded mask frames
// (mask_imagereader) stand for the host's mask video, which the desktop does not use.
template <class Base>
class DesktopMaskSequence : public Base {
 public:
  using Base::Base;
  // The host's mask is not used on the desktop.
  void SetMaskTexture(const value::Value&, const value::Value&) override {}
  // The recorded mask advanced by the time: its picture as the mask while it plays, else the empty
  // mask; the number of the frame it shows.
  std::int64_t AdvanceMask(double frameTime) {
    const render::AsyncTexture::Frame frame = mask_imagereader.Update(frameTime);
    this->mask_texture = frame.color && frame.playing ? frame.color : this->empty_mask_texture;
    return frame.order;
  }

  render::AsyncTexture mask_imagereader;
};

}  // namespace glimmora::templates::wemba
