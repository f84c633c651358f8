#pragma once
// The base-video slices of the video template: the host plays a template video whose frame packs
// several layers in a grid (BaseVideo's Split), and each listed cell is drawn as a slice over the whole
// view, from the detection source's camera texture (the template video's frame). The cell [0, 0] is
// the base (Normalbase), drawn opaque beneath everything; every other cell is a BlendBase, blended over
// it by the material ("Add", "Blend" or no mode) or through a blend post effect of the Output camera
// ("Overlay", "Screen", "SoftLight", "Normal": the BlendMode table of defined.h).
//
// Each slice is a QuadNode over the built-in quad (not flipped, hidden until its first Update, not
// culled: the base-video shader places it in clip space), whose material text is the base-video head
// with the render queue and the alpha mode filled in and the BaseVideo shader section:
//
//   Normalbase                        OPAQUE        blending off        filed in Output
//   BlendBase, post-effect blended    OPAQUE        blending off        sequence -2900: drawn by its
//                                                                       capture camera only
//   BlendBase, materially blended     OPAQUE + 20   the mode's AlphaMode row ("Blend" when absent)
//
// Uniform slots: "TEXTURE_LOCATION" (row, column), "TEXTURE_SPLIT_INFO" (rows, columns), "TEXTURE_SIZE"
// (the video texture's pixel size) and TEXTURE_DIFFUSE (the video texture).
//
// A BlendBase with post-effect blending also makes a capture camera (`historical_camera`: activated,
// the Output camera's near and far, placement and directions, sequence
// quillmere_base_blend_camera_sequence, cleared to (1, 0, 0, 0)) drawing into its capture target (`rt`:
// content kept between frames, the framework's viewport and resolution, one colour attachment `tex`)
// and, on the Output camera, the blend effect of its mode with "blendtex" set to `tex` (when the script
// loads). Every BlendBase puts an anti-aliasing effect ("fxaa", queue 311) and a pixel cut ("pixelcut",
// 313) on the Output camera. All its effects are made disabled and switched on at the first SetShow
// that changes the visibility (the first Update).
//
// Decided where the template leaves it open: a mode that is neither "Add", "Blend" nor a row of the
// blend-mode table is an error line naming it, and the slice is blended by the material with the
// "Blend" row. The effects are deleted from the camera they were made on (the Output camera of the
// time), whichever camera serves Output at the Clear.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::templates::wemba {

inline constexpr std::string_view kFxaaScript = "comm:script/tamrixengine/posteffect/fxaa";
inline constexpr std::string_view kPixelCutScript = "comm:script/tamrixengine/posteffect/pixelcut";
// The material blending of a slice above the base: the opaque queue plus this.
inline constexpr int kBlendedSliceQueueOffset = 20;

// What a slice is made with: the grid of BaseVideo's Split, the slice's Location and BlendMode.
struct SliceParameters {
  std::int64_t rows = 1, cols = 1;
  std::int64_t row = 0, col = 0;
  std::optional<std::string> alphamode;
};

class BaseVideoSlice {
 public:
  virtual ~BaseVideoSlice() = default;
  BaseVideoSlice(const BaseVideoSlice&) = delete;
  BaseVideoSlice& operator=(const BaseVideoSlice&) = delete;

  // Places the slice for drawing.
  virtual void After();
  // Nothing when the value is the last one set; otherwise stores it and shows or hides the quad.
  virtual void SetShow(bool show);
  // The detection source's video texture and the four values onto the quad, then SetShow(true). The
  // frame time is not used.
  void Update(double frameTime);
  // Releases what the slice made; a second call does nothing.
  virtual void Clear();

  std::int64_t rows = 1, cols = 1;
  maths::vector2 location{0.0f};
  std::optional<std::string> alphamode;
  std::optional<bool> isShow;
  std::shared_ptr<render::QuadNode> quadnode;

 protected:
  BaseVideoSlice(runtime::Runtime& runtime, const SliceParameters& parameters);
  // The hidden quad from the material text of the render queue and the alpha mode.
  void MakeQuad(const std::string& queue, std::string_view alphaMode);

  runtime::Runtime& runtime_;
};

class Normalbase : public BaseVideoSlice {
 public:
  Normalbase(runtime::Runtime& runtime, const SliceParameters& parameters);
};

class BlendBase : public BaseVideoSlice {
 public:
  BlendBase(runtime::Runtime& runtime, const SliceParameters& parameters);

  void After() override;
  void SetShow(bool show) override;
  void Clear() override;

  bool isblend = false;
  std::shared_ptr<render::PostEffect> blend, fxaa, pixelcut;
  std::shared_ptr<render::CameraNode> historical_camera;
  tamrixcore::RenderTargetPtr rt;
  tamrixcore::TexturePtr tex;

 private:
  void MakeCapture(render::CameraNode& output, std::string_view blendScript);
  std::shared_ptr<render::PostEffect> MakeEffect(render::CameraNode& output, std::string_view script);
  std::weak_ptr<render::CameraNode> effectsCamera_;  // the Output camera the effects were made on
};

// Whether a BlendMode blends through a post effect: a row of the blend-mode table other than "Add".
bool BlendsByPostEffect(const std::optional<std::string>& mode);

}  // namespace glimmora::templates::wemba
