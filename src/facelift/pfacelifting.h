#pragma once
// The single-pass face lift's post effect `pfacelifting`: each frame it redraws the camera's picture
// through a full-screen grid of 128 x 88 cells with the warp material, which the face-lift driver
// feeds through the parameters it registers on the effect (single_pass_driver.h). The effect only
// creates the uniform slots, the grid and the drawable, sets the slots' start values, keeps the
// aspect ratio current and draws.
//
// Its values and the driver's are one set: every value this effect writes after its start goes
// through the engine's material of the effect, where the driver's registered parameters write too,
// so the later write wins.
#include <array>
#include <optional>
#include <string_view>

#include "platform/gpu/mesh_data.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "posteffect/effect.h"

namespace glimmora::facelift {

inline constexpr std::string_view kPfaceliftingScript = "scrs:tamrixutility/posteffect/facelift/pfacelifting";
inline constexpr std::string_view kBiggerEyesMaterial = "docs:material/biggereyes.material";

// The 17 uniform slots of the warp material, in the order the effect creates them.
inline constexpr std::array<std::string_view, 17> kPfaceliftingSlots{
    "UNIFORM_LEFT_EYE",  "UNIFORM_RIGHT_EYE", "UNIFORM_RADIUS",    "UNIFORM_RATIOASPECT", "UNIFORM_LEFT_PTS",
    "UNIFORM_RIGHT_PTS", "UNIFORM_FACECOEF",  "UNIFORM_CHINCOEF",  "UNIFORM_NOSE",        "UNIFORM_MOUSE",
    "UNIFORM_FACESNUM",  "UNIFORM_CHIN",      "UNIFORM_FACES_BOX", "UNIFORM_SCALERATIO",  "FACEONEPARA",
    "FACETWOPARA",       "MOUSEPARA"};

// The grid: Tesslate's 128 x 88 cells over [-1, 1], not flat, flipped (v = 0 at y = -1).
gpu::MeshData PfaceliftingGrid();

class pfacelifting final : public posteffect::Effect {
 public:
  static constexpr int Queue = 200;
  static constexpr int kColumns = 128, kRows = 88;

  using Effect::Effect;

  std::optional<int> Initialize(posteffect::EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  float aspect_ratio() const { return aspect_ratio_; }
  tamrixcore::TextureWrap WrapS = tamrixcore::TW_CLAMP_TO_EDGE;
  tamrixcore::TextureWrap WrapT = tamrixcore::TW_CLAMP_TO_EDGE;

 private:
  // Writes a slot through the engine's material once the effect runs, else on its GPU material.
  void Write(std::size_t slot, const value::Value& value);

  gpu::MaterialHandle material_{};
  gpu::RenderObject BigEye{};
  std::array<int, kPfaceliftingSlots.size()> slots_{};
  int diffuseSlot_ = 0;
  float aspect_ratio_ = 1.0f;
};

// Registers the effect under its script path.
void RegisterPfacelifting(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::facelift
