#pragma once
// BlingBehavior: the sparkle effect as a behaviour of an editor-made scene, on a node with a camera
// ("BlingBehavior", made from "comm:script/behavior/bling_behavior.lua"). Every update it reduces the
// camera frame (the device's DEVICE_CAPTURE) to a patch image at sequence -4000, hands it to the
// sparkle detector and draws the billboards with two sparkle textures through the render node
// "bling stream node" on the layer of the camera's layer mask (at the camera's sequence in the
// editor, with the camera's resource type otherwise), "docs:blingbling/material/render_bling_v2.material".
//
// Fifteen registered members, each with its accessor pair (the editor's ranges and choices are not
// enforced): texture_path, second_texture_path, patch_size, max_bling_size, max_bling_num,
// intensity_threshold, intensity_delta_threshold, neighbor_count_threshold, second_texture_ratio,
// bling_size_curve_order (a value below 0 is ignored), bling_size_min_scale (ignored above the
// maximum), bling_size_max_scale (ignored below the minimum), bling_duration, instant_bling_ratio,
// blend_mode ("Normal" 1 ... "Lighter" 7). Every accepted setter rebuilds at once once the effect is
// built; before the start they only store. The frame size is 400 x 720 until the start, then the
// camera's resolution (a change rebuilds).
//
// Mends: a stored minimum scale above the default maximum survives a scene read in either order (a
// scale the guard refuses is kept and taken as soon as the other bound lets it in); two behaviours
// alive at once draw their patch passes on layers of their own (five such layers, then shared).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/behavior/orvel_behavior.h"
#include "filter/sparkle/patch_image_creator.h"
#include "filter/sparkle/sparkle_draw.h"
#include "platform/blingeffect/bling_effect.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

inline constexpr const char* kBlingBehaviorPath = "comm:script/behavior/bling_behavior.lua";

class BlingBehavior : public core::OrvelBehavior {
 public:
  static constexpr const char* kMaterial = "docs:blingbling/material/render_bling_v2.material";
  static constexpr int kPatchSequence = -4000;
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  // Reads its files and draws through the services of the runtime its class was described in.
  explicit BlingBehavior(runtime::Runtime& runtime);
  ~BlingBehavior() override;

  std::string GetTexturePath() const { return texture_path_; }
  void SetTexturePath(const std::string& path);
  std::string GetSecondTexturePath() const { return second_texture_path_; }
  void SetSecondTexturePath(const std::string& path);
  std::int64_t GetPatchSize() const { return patch_size_; }
  void SetPatchSize(std::int64_t value) { Store(patch_size_, value); }
  std::int64_t GetMaxBlingSize() const { return max_bling_size_; }
  void SetMaxBlingSize(std::int64_t value) { Store(max_bling_size_, value); }
  std::int64_t GetMaxBlingNum() const { return max_bling_num_; }
  void SetMaxBlingNum(std::int64_t value) { Store(max_bling_num_, value); }
  std::int64_t GetIntensityThreshold() const { return intensity_threshold_; }
  void SetIntensityThreshold(std::int64_t value) { Store(intensity_threshold_, value); }
  std::int64_t GetIntensityDeltaThreshold() const { return intensity_delta_threshold_; }
  void SetIntensityDeltaThreshold(std::int64_t value) { Store(intensity_delta_threshold_, value); }
  double GetNeighborCountThreshold() const { return neighbor_count_threshold_; }
  void SetNeighborCountThreshold(double value) { Store(neighbor_count_threshold_, value); }
  double GetSecondTextureRatio() const { return second_texture_ratio_; }
  void SetSecondTextureRatio(double value) { Store(second_texture_ratio_, value); }
  double GetBlingSizeCurveOrder() const { return bling_size_curve_order_; }
  void SetBlingSizeCurveOrder(double value);
  double GetBlingSizeMinScale() const { return bling_size_min_scale_; }
  void SetBlingSizeMinScale(double value);
  double GetBlingSizeMaxScale() const { return bling_size_max_scale_; }
  void SetBlingSizeMaxScale(double value);
  std::int64_t GetBlingDuration() const { return bling_duration_; }
  void SetBlingDuration(std::int64_t value) { Store(bling_duration_, value); }
  double GetInstantBlingRatio() const { return instant_bling_ratio_; }
  void SetInstantBlingRatio(double value) { Store(instant_bling_ratio_, value); }
  std::int64_t GetBlendMode() const { return blend_mode_; }
  void SetBlendMode(std::int64_t value) { Store(blend_mode_, value); }
  std::int64_t GetFrameWidth() const { return frame_width_; }
  void SetFrameWidth(std::int64_t value) { Store(frame_width_, value); }
  std::int64_t GetFrameHeight() const { return frame_height_; }
  void SetFrameHeight(std::int64_t value) { Store(frame_height_, value); }
  std::int64_t GetBlingTextureNum() const { return bling_texture_num_; }
  void SetBlingTextureNum(std::int64_t value) { Store(bling_texture_num_, value); }

  bool Built() const { return initialized_; }
  int Builds() const { return builds_; }
  const PatchImageCreator* PatchCreator() const { return sparkles_.patch_creator.get(); }
  const blingeffect::BlingEffect* Detector() const { return sparkles_.bling_creator.get(); }
  const std::shared_ptr<render::RenderNode>& Node() const { return sparkles_.rendernode; }
  const std::string& TexturePathAbs() const { return texturePathAbs_; }

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  template <class V>
  void Store(V& field, V value) {
    field = value;
    if (initialized_) Build();
  }
  std::shared_ptr<tamrixcore::CameraComponent> Camera() const;
  std::string Absolute(const std::string& path) const;
  blingeffect::BlingEffectConfig Config() const;
  void Build();
  void TearDown();

  std::string texture_path_ = "proj:assets/resource/blingbling/resource/bling.png";
  std::string second_texture_path_ = "proj:assets/resource/blingbling/resource/bling.png";
  std::int64_t patch_size_ = 5, max_bling_size_ = 110, max_bling_num_ = 120;
  std::int64_t intensity_threshold_ = 80, intensity_delta_threshold_ = 30;
  double neighbor_count_threshold_ = 0.8, second_texture_ratio_ = 0.0, bling_size_curve_order_ = 3.0;
  double bling_size_min_scale_ = 1.0, bling_size_max_scale_ = 1.0;
  std::int64_t bling_duration_ = 1;
  double instant_bling_ratio_ = 1.0;
  std::int64_t blend_mode_ = 1;
  std::int64_t frame_width_ = 400, frame_height_ = 720, bling_texture_num_ = 2;
  static constexpr int manual_blend = 1;

  runtime::Runtime& runtime_;
  const corelib::IFileSystem& files_;
  tamrixcore::Engine& engine_;
  std::string texturePathAbs_, secondTexturePathAbs_;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  bool initialized_ = false;
  SparkleParts sparkles_;
  tamrixcore::TexturePtr CameraInput;
  tamrixcore::LayerMask passLayer_ = 0;
  // A scale the guard refused, kept until the other bound lets it in (a scene read sets the two in
  // no fixed order).
  std::optional<double> refusedMinScale_, refusedMaxScale_;
  int builds_ = 0;
};

// Describes the script class of BlingBehavior in the runtime's class table (when its library installs).
void DescribeBlingBehaviorClass(runtime::Runtime& runtime);

void RegisterBlingBehaviorFile(runtime::Runtime& runtime);

}  // namespace glimmora::filter
