#pragma once
// "glare" (queue 500, field `Queue`): glare sprites (stars, a cross or a shape of the author's) over
// the bright spots of the picture. The spots are found on a quarter-size copy of the frame: shrunk to
// grey, a separable median (across, then down), averaged with the last frame (kept in a target of its
// own), turned into a binary map at a threshold (`Threshold`, or Otsu's over the frame with
// `AutoThreshold`), read back and handed to the glare detector (blingeffect::GlareEffect), whose
// billboards are drawn over the background (the picture, the binary map, or nothing) with the shape,
// the colour mode and the row of the blend table (glare_blend_table.h) that `BlendMode` names.
//
// The detector is made again at every Resizeview and whenever MaxSize, MinSize, Min_detection_area
// or GlareNum changed; the colour and mask values go to the glare blend every frame, the blend row
// only when BlendMode changed. A BlendMode with no row (not a whole number from 1 to 28) keeps the row
// applied last, with one warning per value. A change of BlingShape among 1 to 5 loads nothing: shape
// 3 is loaded into PreDefinedTex once, in Initialize, and PreDefinedTex can be set from outside.
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/blingeffect/glare_effect.h"
#include "platform/blingeffect/glare_effect_config.h"
#include "platform/tamrixcore/sub_mesh.h"
#include "posteffect/effect.h"
#include "posteffect/glow/glare_blend_table.h"
#include "posteffect/kept_fields.h"
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {

class Glare final : public SceneEffect {
 public:
  explicit Glare(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // For tests: the quarter size, the configuration, how many detectors were made, the read-backs, the
  // glare mesh's reservation and the draw range of its sub-mesh 0, the row applied last.
  maths::vector2 QuarterSize() const { return quarter_; }
  const blingeffect::GlareEffectConfig& Configuration() const { return blingconfig1_; }
  int DetectorsMade() const { return detectors_made_; }
  int ReadBacks() const { return stream1_.Reads() + stream2_.Reads(); }
  std::size_t ReservedVertices() const { return mesh_stream_ ? mesh_stream_->ReservedVertices() : 0; }
  tamrixcore::SubMesh::DrawRange DrawRange() const { return sub_mesh_.GetDrawRange(); }
  float AppliedBlendMode() const { return applied_blend_mode_; }
  const blingeffect::GlareEffect* Detector() const { return bling_creator1_.get(); }

  // The five predefined shapes, "Bling1.png" to "Bling5.png" below eddc:internal_fodder/glare.
  static const std::array<const char*, 5>& ShapePaths();

 private:
  enum Material { kMedianX, kMedianY, kTemporal, kDownsample, kBinary, kCopy, kGlareBlend, kMaterials };
  // The fields the detector is made from.
  struct DetectorValues {
    float max_size = 200, min_size = 100, min_area = 3, glare_num = 80;
    bool operator==(const DetectorValues&) const = default;
  };
  struct Pair {
    gpu::RenderTargetHandle write, read;
    void Swap() { std::swap(read, write); }
  };

  void SetDefaults(EffectHost& host);
  tamrixcore::TexturePtr Load(EffectHost& host, std::string_view path);
  DetectorValues ReadDetectorValues();
  void Configure(maths::vector2 quarter);
  void CreateMaterials(EffectHost& host, maths::vector2 size);
  void CreateMesh(EffectHost& host);
  gpu::RenderTargetHandle MakeTarget(EffectHost& host, tamrixcore::SwapTag tag);
  void RegisterFields(EffectHost& host);
  void Refresh();
  void ApplyBlendRow(float blendMode);
  void SetSizes(maths::vector2 size);

  void Scalar(Material material, std::string_view name, float value);
  void Vector(Material material, std::string_view name, const value::Value& value);
  void Colour(Material material, int slot, gpu::RenderTargetHandle colourOf);
  void Image(Material material, int slot, const tamrixcore::TexturePtr& texture);
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, Material material, SetValues set);
  void Detect(gpu::RenderTargetHandle binary);
  void DrawBackground(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                      gpu::RenderTargetHandle binary, gpu::RenderTargetHandle output);
  void DrawGlares(gpu::RenderContext& context, gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output);

  std::array<gpu::MaterialHandle, kMaterials> materials_{};
  std::array<gpu::RenderObject, kMaterials> quads_{};
  bool ready_ = false;
  maths::vector2 size_{1, 1}, quarter_{1, 1};
  Pair scratch_;
  gpu::RenderTargetHandle last_frame_;
  bool last_frame_valid_ = false;
  TextureStream stream1_, stream2_;
  blingeffect::GlareEffectConfig blingconfig1_;
  std::unique_ptr<blingeffect::GlareEffect> bling_creator1_;
  int detectors_made_ = 0;
  DetectorValues configured_, read_;
  float applied_blend_mode_ = 1;
  glare::BlendRow row_{tamrixcore::BL_SRC_ALPHA, tamrixcore::BL_ONE_MINUS_SRC_ALPHA, glare::BLEND_NORMAL};
  std::set<std::string> warned_blend_modes_;  // as shown in the warning (a NaN too)
  tamrixcore::VertexStreamPtr mesh_stream_;
  gpu::RenderObject mesh_;
  tamrixcore::SubMesh sub_mesh_;
  tamrixcore::TexturePtr lut_, empty_mask_;
  TextureField mask_tex_{TextureLoad::Linear()}, bling_texture_{TextureLoad::Linear()},
      predefined_tex_{TextureLoad::Linear()};
  tamrixcore::TexturePtr shape_bound_;  // the shape drawn last (kept when a new one cannot be read)
  tamrixcore::TexturePtr mask_bound_;
  // The values read each frame, kept when a field holds another kind.
  float target_area_ = 0, color_mode_ = 0, bling_shape_ = 3, blend_mode_ = 1, threshold_ = 130;
  bool background_ = true, auto_threshold_ = false, binary_output_ = false;
  maths::vector4 color_a_{1, 1, 1, 1}, color_b_{1, 1, 1, 1};
  int slot_main_tex_ = 0, slot_frame_ii_ = 0, slot_frame_iii_ = 0, slot_diffuse_ = 0, slot_glossiness_ = 0,
      slot_mask_ = 0, slot_lut_ = 0;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
