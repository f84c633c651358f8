#pragma once
// BaseSequenceBlend (module `base_sequence_blend` of `quillmere`): a slice of the photo template's
// video above the base. Its blend flag is set for a mode of the BlendMode table ("Overlay", "Screen",
// "SoftLight"): such a slice is captured (templates/blend_capture.h: a camera at
// quillmere_base_blend_camera_sequence, -2900, into a target of the framework's size) and laid over
// the composed picture by the mode's blend effect on the Output camera, whose "blendtex" is the
// capture. Without the flag the slice is drawn in the Output layer, blended by its material:
//
//   blend flag set     OPAQUE        blending off   the quad at -2900, drawn by the capture camera only
//   blend flag clear   OPAQUE + 10   "Add" for "Add", "Blend" otherwise
//
// The effect is made disabled and is enabled for good when the slice is first shown. The camera handed
// at construction is not used: the Output layer's camera (the main camera) serves.
//
// Decided where the template leaves it open: a mode that is neither "Add", "Blend" nor a row of the
// table (the reader says so) is blended by its material as "Blend"; every blend slice captures at
// -2900, so with several of them each capture holds all their quads.
#include <memory>
#include <optional>
#include <string>

#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "templates/quillmere/base_sequence.h"

namespace glimmora::templates::quillmere {

class BaseSequenceBlend : public BaseSequence {
 public:
  BaseSequenceBlend(runtime::Runtime& runtime, maths::vector2 split, maths::vector2 location,
                    std::optional<std::string> blendMode, const std::shared_ptr<render::CameraNode>& camera);

  // A blend slice stays at -2900.
  void SetSequence(int sequence) override;
  void SetShow(bool show) override;
  // A blend slice is not filed: its capture camera draws it.
  void After() override;
  // A blend slice logs "BaseSequenceBlend:Clear()", deletes its effect from the camera it was made on,
  // drops its target and texture, destroys its camera and collects garbage; then the quad goes.
  void Clear() override;

  bool isblend = false;
  std::shared_ptr<render::CameraNode> blend_camera;
  tamrixcore::RenderTargetPtr blend_rt;
  tamrixcore::TexturePtr blend_texture;
  std::shared_ptr<render::PostEffect> blend_posteffect;

 private:
  std::weak_ptr<render::CameraNode> effectCamera_;
};

// The blend flag of a mode: a row of the BlendMode table.
bool IsBlendFlag(const std::optional<std::string>& mode);

}  // namespace glimmora::templates::quillmere
