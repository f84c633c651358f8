#pragma once
// voderiza_highlight_quad_newmt: the highlight mask of lipstick scenes, a behaviour (base
// OrvelBehavior) on a quad whose first material samples the mask as _MainTex. Every frame with a face
// it hands the camera frame and the mouths of three faces to the image utility, which fills the mask
// with the brightest parts of the lips (platform/imageutility/image_utility.h); the mask is uploaded
// into one texture by replacing its buffer.
//
// Members, in this order: FaceDetection (true; desktops switch the Face detector by it every frame),
// HightLightPercent (0.015), Threashold (0, 1, 0), reducepara (0.3, 0.1, 0.1, 0.1), blurscale (2);
// the last four go to the utility unchanged. DownSampling (2) is changed only by SetDownSampling.
//
// Mouth points: 22 per face, counted from 1 within each face's block of the landmark array: desktops
// read the 106 landmarks, phones the 134 extra landmarks (voderiza_platform.h). The list handed over
// always holds three faces (132 numbers, x then y in pixels); a face the array does not hold is 44
// times -1, which the utility skips.
//
// Per frame (_OnUpdate): desktops switch Face by FaceDetection; without a render component nothing
// more happens. With more than one point in the array the quad is shown, the mask stream and texture
// are made if they do not exist yet (RGB8, the camera frame's size divided by DownSampling and rounded
// down; write usage, clamp to edge, linear filtering), BrightnessMap runs and the texture takes the
// mask (same texture object) as _MainTex of the first material. Otherwise the quad is hidden and the
// mask keeps its content. Without a camera frame nothing is computed. A shown quad belongs to the
// highlight pass (voderiza_highlight_pass.h): the computed-highlight layer's camera draws it into the
// scene's highlight target, the makeup cameras leave it out.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/behavior/described_behavior.h"
#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {

inline constexpr const char* kVoderizaHighlightQuadPath =
    "comm:script/behavior/cosmetic_voderiza/voderiza_highlight_quad_newmt.lua";

// Registered as "voderiza_highlight_quad_newmt" (base OrvelBehavior) with its five members.
class VoderizaHighlightQuad : public core::DescribedBehavior<VoderizaHighlightQuad> {
 public:
  explicit VoderizaHighlightQuad(runtime::Runtime& runtime);  // the runtime its class is described in

  int GetDownSampling() const { return downSampling_; }
  // Stores the factor and makes a new mask at once at the current frame's size. A factor below 1 is
  // refused with a logged error.
  bool SetDownSampling(std::int64_t value);
  bool _NeedFaceDetect() const { return true; }

  // What the last utility call was handed (empty before the first).
  struct Call {
    std::vector<double> points;
    int downSampling = 0;
    int groups = 0;
  };
  const Call& LastCall() const { return lastCall_; }
  std::shared_ptr<const tamrixcore::PixelStream> MaskStream() const { return mask_; }
  tamrixcore::TexturePtr MaskTexture() const { return maskTexture_; }

  // The 22 mouth points of a face, counted from 1 within its block.
  static const std::vector<int>& DesktopMouthPoints();
  static const std::vector<int>& PhoneMouthPoints();

 protected:
  void _OnUpdate(double frameTime) override;
  void _OnDisable() override;

 private:
  tamrixcore::RenderPtr Render() const;
  // A new mask stream and texture at the current frame's size; false without a frame.
  bool MakeMask();
  void SetMainTex(const tamrixcore::RenderPtr& render) const;
  std::vector<double> PointList(const std::vector<maths::vector2>& array, bool phone) const;

  runtime::Runtime& runtime_;
  // The Face detector's judge and the object it is registered with (the registry holds both weakly).
  value::TablePtr judgeOwner_ = value::Table::Make();
  value::FunctionPtr judge_;
  int downSampling_ = 2;
  std::shared_ptr<tamrixcore::PixelStream> mask_;
  tamrixcore::TexturePtr maskTexture_;
  Call lastCall_;
};

// Describes the script class of VoderizaHighlightQuad in the runtime's class table (when its library
// installs).
void DescribeVoderizaHighlightQuadClass(runtime::Runtime& runtime, value::ClassTable& classes);

// Registers the behaviour file (kVoderizaHighlightQuadPath).
void RegisterVoderizaHighlightQuadFile(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::beauty
