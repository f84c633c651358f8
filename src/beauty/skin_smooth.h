#pragma once
// SkinSmooth: the skin smoothing of the "SkinSmooth" layer (a service of the runtime:
// Get<SkinSmooth>()). It softens the skin of the faces in the layer's input with seven passes: six
// off-screen passes at a half and a quarter of the frame size on the sequences just below the
// layer's, then a full-size blend drawn by the layer's own camera.
//
//   S-6 "facemask"                  the face-mask mesh of the first face (quarter size)
//   S-5 "vertical_selective_blur"   the input blurred vertically among like colours (half size)
//   S-4 "horizontal_selective_blur" the same horizontally: the blurred picture
//   S-3 "highpass_skin"             per pixel: the skin test against the mean skin colour and the
//                                   variance of the input about the blurred picture (quarter size)
//   S-2 "vertical_box_blur"         that map box-blurred, vertically
//   S-1 "horizontal_box_blur"       and horizontally
//   S   "identity render"           the input mixed with the blurred picture by the strength, where
//                                   the map says skin of low variance inside the face mask
//
// The faces come from a recognition component of its own on the camera frame (DEVICE_CAPTURE),
// run by updating its node every frame outside the editor build (in the editor the host feeds it).
// The mean skin colour is read from it at most once a second (the clock is the core timer, which
// tests replace).
//
//   IsWorking ()          false with "[SkinSmooth] not initialized" before Create and after Destroy;
//                         false, logging "[SkinSmooth] don't show", while hidden or below a strength
//                         of 0.001; else true.
//   SetSkinSmoothStrength stores the strength (no range check); true.
//   SetMeanSkinRGBColor   false with "[SkinSmooth] not initialized" when not created; else the colour
//                         (0..1) until the next mean-colour refresh; true.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "beauty/passes/face_beauty_quad_render.h"
#include "maths/maths.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/virtual_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::beauty {

class SkinSmooth {
 public:
  static constexpr double kLeastStrength = 0.001;
  // The core timer, in seconds.
  using Clock = std::function<double()>;

  // Without a detector: its recognition answers what the host feeds.
  SkinSmooth();
  // Its recognition detects on the runtime's detection input (DetectionFeed).
  explicit SkinSmooth(runtime::Runtime& runtime);
  ~SkinSmooth();
  SkinSmooth(const SkinSmooth&) = delete;
  SkinSmooth& operator=(const SkinSmooth&) = delete;

  void SetClock(Clock clock) { clock_ = std::move(clock); }

  void Create(int layer_sequence, tamrixcore::ScenePtr scene);
  void Destroy();
  // The face count 0 and every pass hidden.
  void Disable();
  void SetShow(bool is_show) { this->is_show = is_show; }
  bool IsWorking() const;
  void Update(double def, int layer_sequence, const tamrixcore::TexturePtr& texture);
  bool SetSkinSmoothStrength(double strength);
  bool SetMeanSkinRGBColor(double mean_r, double mean_g, double mean_b);

  bool Created() const { return initialized; }
  bool Disabled() const { return disabled_; }
  double Strength() const { return skin_smooth_strength; }
  const maths::vector3& MeanSkinColor() const { return skin_meanRGB; }
  int SmoothedFrames() const { return frames_; }
  const tamrixcore::TexturePtr& LastInput() const { return lastInput_; }

  // The chain, for the host's inspection and the tests.
  struct Passes {
    std::unique_ptr<MeshRender> facemask;
    std::unique_ptr<FaceBeautyQuadRender> vertical_selective_blur, horizontal_selective_blur, highpass_skin,
        vertical_box_blur, horizontal_box_blur;
    std::shared_ptr<render::QuadNode> blend;
  };
  const Passes& passes() const { return passes_; }
  vision::RecognitionComponent* recognition() const { return recognition_.get(); }

  bool is_show = true;
  bool initialized = false;
  double begin_time = 0;
  std::string facemask_texture_path;
  double skin_smooth_strength = 0.0;
  int face_num = 0;
  double scaled_factor1 = 0.5, scaled_factor2 = 0.25;
  double max_distance = (3 * 60 + 0.5) / 255;
  double magnify_ratio = 50.0;
  maths::vector3 skin_meanRGB_default{0.6531f, 0.4900f, 0.4078f};
  maths::vector3 skin_meanRGB = skin_meanRGB_default;
  float skin_threshold[5] = {0.3824f, 0.3824f, 0.3824f, 0.0294f, 0.0f};
  double variance_tolerance = 0.15;

 private:
  // The six off-screen passes in drawing order (null before they are made).
  std::array<OffscreenPass*, 6> OffscreenPasses() const;
  void ResetFields();
  void CreatePasses(int layer_sequence);
  void SetCreateParameters();
  void CreateRecognition();
  void UpdateLandmarks(double def);
  void UpdateMeanColour();
  void PlaceAndResize(int layer_sequence, const maths::vector2& size);
  void SetFrameParameters(const tamrixcore::TexturePtr& texture);

  Clock clock_;
  vision::RecognitionComponent::Detector detector_;
  Passes passes_;
  tamrixcore::TexturePtr facemask_texture_, capture_texture_;
  std::unique_ptr<render::VirtualNode> recognition_node_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
  bool disabled_ = false;
  int frames_ = 0;
  tamrixcore::TexturePtr lastInput_;
};

}  // namespace glimmora::beauty
