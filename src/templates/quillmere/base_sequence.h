#pragma once
// BaseSequence (module `base_sequence` of `quillmere`): one slice of the photo template's video, drawn
// over the whole view from the detection source's camera texture (the frame of the host's template
// video, several layers packed in a grid of BaseVideo's Split). The manager makes one for the slice at
// Location (0, 0), the base, and the blend slices above it are BaseSequenceBlend (base_sequence_blend.h).
//
// The quad (templates/base_video_quad.h) takes the base-video head of `defined` with:
//
//   location (0, 0)      OPAQUE        blending off
//   any other location   OPAQUE + 10   the mode's AlphaMode row ("Blend" without one)
//
// A slice is made hidden, shown (undecided until then) by its first Update and shown from then on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "maths/maths.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates::quillmere {

// The opaque queue plus this for the slices blended by their material.
inline constexpr int kBlendedSliceQueueOffset = 10;

class BaseSequence {
 public:
  // (rows, columns) of Split; the slice's Location (row, column) and BlendMode.
  BaseSequence(runtime::Runtime& runtime, maths::vector2 split, maths::vector2 location,
               std::optional<std::string> blendMode);
  virtual ~BaseSequence() = default;
  BaseSequence(const BaseSequence&) = delete;
  BaseSequence& operator=(const BaseSequence&) = delete;

  virtual void SetSequence(int sequence);
  // Nothing when the flag is the last one handed over.
  virtual void SetShow(bool show);
  // The camera texture, "TEXTURE_LOCATION" and "TEXTURE_SPLIT_INFO" onto the quad, then SetShow(true).
  void Update();
  // Files the quad into the render queue's Output layer.
  virtual void After();
  virtual void Clear();

  float rows = 1.0f, cols = 1.0f;
  maths::vector2 location{0.0f};
  std::optional<std::string> blendmode;
  std::optional<bool> isShow;
  std::shared_ptr<render::QuadNode> quadnode;

 protected:
  // A slice made by a subclass makes its own quad.
  struct Unmade {};
  BaseSequence(runtime::Runtime& runtime, maths::vector2 split, maths::vector2 location,
               std::optional<std::string> blendMode, Unmade);
  void MakeQuad(std::string_view queue, std::string_view alphaMode);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::quillmere
