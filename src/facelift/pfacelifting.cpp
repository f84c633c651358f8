/*
 * Picks the start values of the face-lift warp's slots and works out the rectangle its warp can
 * move. StartValue goes by slot name alone, while MovingArea reads the material's current values
 * at each call and unites the reach of up to three faces. With a face count of zero the rectangle
 * stays inverted, its minimum above its maximum, which stands for no movement.
 */
#include "facelift/pfacelifting.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "facelift/single_pass_driver.h"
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
  // Any slot not named above starts as an empty list of 2D points, so a slot of another type needs
  // its own case.
  return value::Value(maths::vector2array{});
}

std::optional<maths::vector4> pfacelifting::MovingArea() {
  // As the warp material reads them: a missing face entry is zero, a float slot absent is 0.
  const auto scalar = [this](std::string_view name) {
    const std::optional<gpu::UniformValue> value = MaterialValue(name);
    const float* f = value ? std::get_if<float>(&*value) : nullptr;
    return f ? *f : 0.0f;
  };
  const float faces = std::min(scalar("UNIFORM_FACESNUM"), 3.0f);
  const float given = scalar("UNIFORM_RATIOASPECT");
  const float aspect = given > 0.0f ? given : 1.0f;
  const std::optional<gpu::UniformValue> reach = MaterialValue(kLiftReachSlot);
  const gpu::VectorArrayPtr* array = reach ? std::get_if<gpu::VectorArrayPtr>(&*reach) : nullptr;
  const std::span<const float> floats = array && *array ? maths::FloatsOf(**array) : std::span<const float>{};
  // The loop below takes 8 floats per face, two vectors of four: min x, min y, max x, max y, then
  // the radius. Another component count would shift those offsets.
  if (array && *array && maths::ComponentsOf(**array) != 4) return std::nullopt;
  const auto at = [&floats](std::size_t i) { return i < floats.size() ? floats[i] : 0.0f; };
  maths::vector4 area{1.0f, 1.0f, -1.0f, -1.0f};  // nothing moves
  // The half makes the float count tolerant of rounding: 2 gives f = 0 and 1, 0 gives no pass.
  for (int f = 0; static_cast<float>(f) < faces - 0.5f; ++f) {
    const std::size_t box = static_cast<std::size_t>(f) * 8;
    const float radius = at(box + 4);
    // The radius is a horizontal length, so the vertical reach is divided by the aspect; both get
    // a slight margin. Radius 0.2 at aspect 0.5625 gives mx 0.2003 and my about 0.356.
    const float mx = radius * 1.001f + 0.0001f, my = radius / aspect * 1.001f + 0.0001f;
    area = {std::min(area.x, at(box) - mx), std::min(area.y, at(box + 1) - my),
            std::max(area.z, at(box + 2) + mx), std::max(area.w, at(box + 3) + my)};
  }
  for (float v : {area.x, area.y, area.z, area.w})
    if (!std::isfinite(v)) return std::nullopt;  // the warp's own box tests would not hold
  return area;
}

void RegisterPfacelifting(gpu_engine::PostEffectCatalogue& catalogue,
                          tamrixcore::IMaterialSystem& materials) {
  RegisterGridWarpEffect<pfacelifting>(catalogue, materials, kPfaceliftingScript);
}

}  // namespace glimmora::facelift
