#include "facelift/pfacelifting.h"

#include "maths/vector_arrays.h"

namespace glimmora::facelift {
namespace {

value::Value Scalar(float v) {
  return value::Value(maths::vector1{v});
}

}  // namespace

gpu::MeshData PfaceliftingGrid() {
  return WarpGrid(pfacelifting::kColumns, pfacelifting::kRows);
}

std::optional<value::Value> pfacelifting::StartValue(std::string_view slot, float aspect) const {
  if (slot == "UNIFORM_RATIOASPECT") return Scalar(aspect);
  if (slot == "UNIFORM_FACECOEF" || slot == "UNIFORM_CHINCOEF" || slot == "UNIFORM_FACESNUM")
    return Scalar(0.0f);
  if (slot == "UNIFORM_SCALERATIO") return Scalar(0.5f);
  if (slot == "UNIFORM_FACES_BOX") return value::Value(maths::vector4array{});
  return value::Value(maths::vector2array{});
}

void RegisterPfacelifting(gpu_engine::PostEffectCatalogue& catalogue,
                          tamrixcore::IMaterialSystem& materials) {
  RegisterGridWarpEffect<pfacelifting>(catalogue, materials, kPfaceliftingScript);
}

}  // namespace glimmora::facelift
