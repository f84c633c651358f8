#pragma once
// The comic post effect ("docs:filter/comic/comic", queue 320): the picture as a comic, in eleven
// draws of the older protocol form (each makes its target current, clears its colour and draws one
// drawable with the pipeline):
//
//   1      Lab colour of Scene through the pre-LUT (preImagePath) into B
//   2-4    the direction map of B: gradients into C, smoothed across into A, down and turned into
//          the edge tangent in C
//   5, 6   B smoothed along the tangent into A, then across edges (keeping them) into D
//   7      the first outline stage (a difference of Gaussians across the edges of B) into E
//   8, 9   D smoothed the same way again, through A into D
//   10     the outline along the tangent, thresholded, into F
//   11     D in `uLop` levels of lightness, through the LUT (imagePath), with `saturation` of its
//          colour and the ink of F, into Output
//
// Fields, read every frame: preImagePath ("ress:filter/resource/lut_pre.png"), imagePath
// ("ress:filter/resource/lut.png"), saturation (1.0), smooth (1.0, the outline's scale), uLop (8.0).
// Targets A-F (ST_SWAP_A .. ST_SWAP_F) keep the size given to Initialize; Resizeview only renews the
// texel size that draws 2-10 send as "UNIFORM_uOs". A missing image or material is the engine's
// to report: the draws go on without it.
#include <array>
#include <span>
#include <string_view>

#include "platform/corelib/file_system.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "posteffect/effect.h"
#include "posteffect/texture_field.h"

namespace glimmora::filter {

inline constexpr std::string_view kComicPath = "docs:filter/comic/comic";

// What a draw reads: the scene, one of the two tables, or a target's colour.
enum class ComicSource { kScene, kPreLut, kLut, kA, kB, kC, kD, kE, kF };
// Where a draw goes: a target, or Output.
enum class ComicTarget { kA, kB, kC, kD, kE, kF, kOutput };
enum class ComicMaterial { kLabColor, kDirMap, kDirBlur, kDirFinal, kDisGauss, kOutline1, kOutline2, kComic };

struct ComicTexture {
  std::string_view slot;
  ComicSource source;
};
struct ComicNumber {
  std::string_view slot;
  float value = 0.0f;
  std::string_view field;  // non-empty: the field's value, read this frame
};
struct ComicDraw {
  ComicTarget target;
  ComicMaterial material;
  std::array<ComicTexture, 3> textures;  // empty slots end the list
  std::array<ComicNumber, 5> numbers;
  bool texelSize = false;
};

// The eleven draws in order.
std::span<const ComicDraw> ComicDraws();
// The material paths, by ComicMaterial.
std::span<const std::string_view> ComicMaterialPaths();
// The uniform slots the effect registers, in order.
std::span<const std::string_view> ComicSlots();

class ComicEffect final : public posteffect::Effect {
 public:
  static constexpr int kQueue = 320;

  ComicEffect(const posteffect::EffectServices& services, const corelib::IFileSystem& files)
      : posteffect::Effect(services), files_(files) {}

  std::optional<int> Initialize(posteffect::EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { size_ = size; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return posteffect::kSceneOnly; }

 private:
  void SetDefault(std::string_view field, const value::Value& value);
  gpu::TextureHandle TextureOf(ComicSource source, gpu::RenderTargetHandle scene);
  float Number(const ComicNumber& number);
  void Draw(gpu::RenderContext& context, std::size_t index, gpu::RenderTargetHandle scene,
            gpu::RenderTargetHandle output);

  const corelib::IFileSystem& files_;
  maths::vector2 size_{1, 1};
  std::array<gpu::RenderObject, 8> drawables_{};
  std::array<gpu::RenderTargetHandle, 6> targets_{};
  posteffect::TextureField preLut_{posteffect::TextureLoad::Linear()};
  posteffect::TextureField lut_{posteffect::TextureLoad::Linear()};
  tamrixcore::TexturePtr preLutTexture_, lutTexture_;  // this frame's
  int texelSlot_ = -1;
  // The slots of each draw's textures and numbers, resolved at Initialize.
  std::array<std::array<int, 3>, 11> textureSlots_{};
  std::array<std::array<int, 5>, 11> numberSlots_{};
};

void RegisterComicEffect(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials,
                         const corelib::IFileSystem& files);

}  // namespace glimmora::filter
