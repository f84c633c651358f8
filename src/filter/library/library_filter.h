#pragma once
// The library's small full-screen filters, one row each: "comm:script/filter/<name>" draws the image
// produced so far once, through one material, with uniforms the row sets at Initialize (and some
// again at Resizeview). None publishes a field; Process begins a pass on Output that clears colour,
// binds colour attachment 0 of Scene to TEXTURE_DIFFUSE, draws the quad and ends the pass.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/gpu_engine/post_effect_catalogue.h"
#include "platform/tamrixcore/material_system.h"
#include "posteffect/effect.h"

namespace glimmora::filter {

inline constexpr std::string_view kLibraryFilterFolder = "comm:script/filter/";

// Where a uniform's value comes from: a constant of `count` components, or the target size.
enum class UniformSource { kConstant, kWidthOverHeight, kHeightOverWidth, kTexelSize };

struct UniformRow {
  std::string_view name;
  UniformSource source = UniformSource::kConstant;
  std::array<float, 4> constant{};
  int count = 1;  // components of a constant: 1, 2 or 4
  bool againAtResize = false;
};

struct LibraryFilterRow {
  std::string_view name;
  int queue = 100;
  std::string_view material;  // empty: kLibraryMaterialFolder + name + ".material"
  std::span<const UniformRow> uniforms;
  std::string_view mixTexture;    // an image bound to "MIX_TEXTURE" (clamped to the border)
  bool squareCoordinate = false;  // registers "SQUARE_COORDINATE" (internal, never set)
};

inline constexpr std::string_view kLibraryMaterialFolder = "comm:documents/filter/material/";

// The twenty rows, in the order of their names.
std::span<const LibraryFilterRow> LibraryFilterRows();
// The script path of a row's module.
std::string LibraryFilterPath(std::string_view name);

class LibraryFilter final : public posteffect::SceneEffect {
 public:
  LibraryFilter(const posteffect::EffectServices& services, const LibraryFilterRow& row)
      : posteffect::SceneEffect(services), row_(row) {}

  std::optional<int> Initialize(posteffect::EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  void SetUniforms(maths::vector2 size, bool resizing);

  const LibraryFilterRow& row_;
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
  int diffuseSlot_ = -1;
  tamrixcore::TexturePtr mixTexture_;
};

// Registers every row under its script path.
void RegisterLibraryFilters(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::filter
