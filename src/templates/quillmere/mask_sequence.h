#pragma once
// The photo-to-video template's mask sequences: one picture rectangle each, holding the frame records
// of one keypoint-rectangle file (handed in by the keypoint parser), a photo MaskRender, the picture
// blit that fits and blurs the user's photo onto a canvas-sized target and, when the entry has both
// `Materials` and `Tracks`, the keyframed post-effect render its photo runs through.
//
//   MaskSequenceBase (module quillmere.mask_sequence_base)   what both variants share
//   MobileMaskSequence (quillmere.mask_sequence_mobile)      the phones': frame index, photos and mask
//                                                            from the host
//   WindowsMaskSequence (quillmere.mask_sequence_windows)    the desktop's: test data of
//                                                            comm:documents/
//   MakeMaskSequence (quillmere.mask_sequence)               the selector: the desktop class on
//                                                            Windows, the phones' on Android and iOS,
//                                                            none elsewhere (wemba/sequence_variant.h)
//
// UpdateFrame (the base's Update, frame f from 1, rebuild flag): nothing before the first record; f
// below 1 uses 1 with the error "Frame index error! TheFrameIndex is: " f, beyond the records the last
// one silently; the record's grid to the render with the UV scaler (1, 1), the mask and channel; the
// blit with the photo twice, its size, the canvas, the first photo's size, the flag and maskID; its
// result, or when there is a post-effect render that result through the render's chain (its output),
// becomes the render's picture; the post-effect render is updated with the frame in use.
//
// Phone Update: no maskID reports HALVINE_MASK_ID_NIL, no host index HALVINE_FRAME_IDX_NIL; the photo
// is maskID modulo the host's photo count (the count when that is 0), so the photos are used in turn.
// Decided where the template leaves it open: a photo count of 0 or none gives no photo: the rectangle
// is hidden for the frame with the error "No photo for the rectangle: the host holds " and the count.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "templates/keypoints/keypoint_file_parser.h"
#include "templates/mask_rectangle.h"
#include "templates/quillmere/custom_texture_blit.h"
#include "templates/quillmere/mask_render.h"
#include "templates/quillmere/post_effect_render.h"
#include "templates/wemba/mask_steps.h"
#include "value/value.h"

namespace glimmora::templates::quillmere {

inline constexpr maths::vector2 kFirstTextureSize{960.0f, 720.0f};

// What a sequence is made with, from its entry of KeyPointFiles and the section.
struct MaskSequenceParameters {
  std::optional<std::int64_t> customID{};
  std::optional<std::string> channel{};
  std::string materialName = "Simple";
  value::Value materials{}, tracks{};
  std::shared_ptr<render::CameraNode> mainCamera{};
  float videoWidth = 720.0f, videoHeight = 1280.0f;
  int renderOrder = 1;
  bool fixedResolution = false;
};

// The material text of a rectangle: "OPAQUE + " and the order, the "Blend" row, the shader row;
// none for a shader name no table holds.
std::optional<std::string> PhotoMaterial(const std::string& materialName, int renderOrder);

class MaskSequenceBase : public keypoints::PhotoKeypointReceiver, public MaskRectangle<MaskRender> {
 public:
  MaskSequenceBase(runtime::Runtime& runtime, MaskSequenceParameters parameters);
  ~MaskSequenceBase() override;
  MaskSequenceBase(const MaskSequenceBase&) = delete;
  MaskSequenceBase& operator=(const MaskSequenceBase&) = delete;

  // Handed to the render and the blit only when it differs from isShow.
  void SetShow(bool show);
  void SetCustomID(std::optional<std::int64_t> id) override;
  void PushData(keypoints::FramePtr frame) override;
  // The variants' update (the phones' ignore the time).
  virtual void Update(double frameTime) = 0;
  // The host's mask-video frame (texture id, [width, height]).
  virtual void SetMaskTexture(const value::Value& textureId, const value::Value& size) = 0;
  void UpdateFrame(std::int64_t f, bool rebuild);
  void Clear();

  std::optional<std::int64_t> customID;
  std::optional<std::string> maskChannel;
  std::string material_name;
  float video_width, video_height;
  int renderOrder;
  bool fixedresolution;
  std::optional<std::int64_t> maskID;
  tamrixcore::TexturePtr mask_texture;
  std::vector<keypoints::FramePtr> squareframes;
  std::unique_ptr<PostEffectRender> posteffector_render;
  std::unique_ptr<custom_texture_blit_target> custom_blit;
  tamrixcore::TexturePtr empty_mask_texture;
  tamrixcore::TexturePtr custom_texture;
  std::optional<maths::vector2> custom_texture_size;
  std::optional<maths::vector2> first_texture_size = kFirstTextureSize;

 protected:
  runtime::Runtime& runtime_;
};

class MobileMaskSequence : public MaskSequenceBase {
 public:
  using MaskSequenceBase::MaskSequenceBase;
  void Update(double frameTime) override;
  void SetMaskTexture(const value::Value& textureId, const value::Value& size) override;
  std::optional<std::int64_t> GetFrameIndex() const;

 private:
  void TakePhoto(std::int64_t pictureId);
};

class WindowsMaskSequence : public wemba::DesktopMaskSequence<MaskSequenceBase> {
 public:
  WindowsMaskSequence(runtime::Runtime& runtime, MaskSequenceParameters parameters);
  void Update(double frameTime) override;
};

// The selector: the class of the platform, or null (logged) on another.
std::shared_ptr<MaskSequenceBase> MakeMaskSequence(runtime::Runtime& runtime,
                                                   MaskSequenceParameters parameters);

}  // namespace glimmora::templates::quillmere
