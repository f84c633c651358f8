/*
 * Draws the library's one-pass filters from their table rows. Initialize registers the parameter
 * slots, creates the material and sets the uniforms; Process then draws the scene through that
 * material, and Resizeview sets again the uniforms marked for it. Without a material the filter
 * stays idle, as both later steps check for it.
 */
#include "filter/library/library_filter.h"

#include <string>

#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::filter {
namespace {

value::Value ValueOf(const UniformRow& row, maths::vector2 size) {
  const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
  switch (row.source) {
    case UniformSource::kWidthOverHeight:
      return value::Value(maths::vector1{width / height});
    case UniformSource::kHeightOverWidth:
      return value::Value(maths::vector1{height / width});
    case UniformSource::kTexelSize:
      return value::Value(maths::vector2(1.0f / width, 1.0f / height));
    case UniformSource::kConstant:
      break;
  }
  const std::array<float, 4>& c = row.constant;
  if (row.count == 2) return value::Value(maths::vector2(c[0], c[1]));
  if (row.count == 4) return value::Value(maths::vector4(c[0], c[1], c[2], c[3]));
  return value::Value(maths::vector1{c[0]});
}

}  // namespace

std::string LibraryFilterPath(std::string_view name) {
  return std::string(kLibraryFilterFolder) + std::string(name);
}

std::optional<int> LibraryFilter::Initialize(posteffect::EffectHost& host, maths::vector2 size) {
  for (const UniformRow& uniform : row_.uniforms) host.NewParameterSlot(tamrixcore::UNIFORM, uniform.name);
  if (!row_.mixTexture.empty()) host.NewParameterSlot(tamrixcore::UNIFORM, "MIX_TEXTURE");
  if (row_.squareCoordinate) host.NewParameterSlot(tamrixcore::INTERNAL, "SQUARE_COORDINATE");
  const std::string material =
      row_.material.empty() ? std::string(kLibraryMaterialFolder) + std::string(row_.name) + ".material"
                            : std::string(row_.material);
  material_ = host.CreateMaterial(material);
  // Answering nothing reports the failed start.
  if (!material_) return std::nullopt;
  quad_ = host.CreateRenderObject();
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  if (!row_.mixTexture.empty()) {
    posteffect::TextureLoad border = posteffect::TextureLoad::Linear();
    border.wrapS = border.wrapT = tamrixcore::TW_CLAMP_TO_BORDER;
    mixTexture_ = host.LoadTexture(row_.mixTexture, border);
    // A missing mix image does not stop the filter: the parameter is just left unset.
    if (mixTexture_) host.SetParameter(material_, "MIX_TEXTURE", value::Value(mixTexture_));
  }
  SetUniforms(size, false);
  return row_.queue;
}

void LibraryFilter::Resizeview(maths::vector2 size) {
  if (material_) SetUniforms(size, true);
}

// On a resize the unmarked uniforms are skipped, so a value changed since Initialize survives it.
// A marked constant goes back to the row's value.
void LibraryFilter::SetUniforms(maths::vector2 size, bool resizing) {
  for (const UniformRow& uniform : row_.uniforms)
    if (!resizing || uniform.againAtResize)
      Host().SetParameter(material_, uniform.name, ValueOf(uniform, size));
}

void LibraryFilter::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                            gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!material_) return;
  posteffect::DrawOnePass(context, Host(), material_, quad_, diffuseSlot_, scene, output);
}

void RegisterLibraryFilters(gpu_engine::PostEffectCatalogue& catalogue,
                            tamrixcore::IMaterialSystem& materials) {
  posteffect::EffectRegistrar filters(catalogue, materials);
  // A LibraryFilter keeps its row by reference, so rows must outlive the filters; these lie in a
  // static array.
  for (const LibraryFilterRow& row : LibraryFilterRows())
    filters.AddAt<LibraryFilter>(LibraryFilterPath(row.name), row);
}

}  // namespace glimmora::filter
