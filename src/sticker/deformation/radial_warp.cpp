/*
 * Builds a radial warp from its entry and, on each render, places it and refreshes what its
 * material needs. Reading fixes the profile texture and the radius once, while the screen
 * positions and the resolution are worked out anew per render because camera and head can move.
 */
#include "sticker/deformation/radial_warp.h"

#include "detection_sources/videodecet.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "sticker/deformation/defordefined.h"

namespace glimmora::sticker {
namespace {

// The point of the node's plane on screen, x and y divided by w.
maths::vector4 OnScreen(const maths::Matrix44& viewProjWorld, const maths::vector2& point) {
  // The point lies at depth 0 of the node's plane. A result of x 2, y 1, w 4 becomes x 0.5, y
  // 0.25, while z and w stay undivided. With w at 0 the division is skipped and x and y stay as
  // they are.
  maths::vector4 p = viewProjWorld * maths::vector4(point, 0.0f, 1.0f);
  if (p.w != 0.0f) {
    p.x /= p.w;
    p.y /= p.w;
  }
  return p;
}

// The profile as a 256 x 1 texture, clamped at its edges and filtered linearly: each texel holds the
// profile's luminance in red, green and blue, opaque.
tamrixcore::TexturePtr ProfileTexture(const RadialProfile& profile) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(profile.size() * 4);
  // Four bytes per texel, so 256 texels take 1024 bytes; a profile value of 128 becomes 128, 128,
  // 128, 255.
  for (const std::uint8_t texel : profile) pixels.insert(pixels.end(), {texel, texel, texel, 255});
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(static_cast<float>(profile.size()), 1.0f),
      std::move(pixels)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

}  // namespace

RadialWarp::RadialWarp(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera)
    : WarpNode(runtime, std::move(maincamera)) {
  Prepare();
}

void RadialWarp::Prepare() {
  SetName("deformation bezier");
  for (const char* name :
       {"TEXTURE_BEZIER", "UNIFORM_CENTERPOS", "UNIFORM_NEW_CENTERPOS", "UNIFORM_RATIOASPECT"})
    render::UniformSlot(name);
}

bool RadialWarp::ReadEntry(const value::Value& entry, const std::string& materialPath) {
  const std::optional<RadialEntry> read = ReadRadialEntry(entry);
  // Nothing is stored before this test, so a refused entry leaves the fields at their defaults.
  if (!read) return false;
  refIndex = read->refIndex;
  position = read->circle.position;
  contourAnchored = read->contourAnchored;
  profile = read->profile;
  BuildCircle(read->circle, materialPath);
  SetParameter(render::UniformSlot("TEXTURE_BEZIER"), value::Value(ProfileTexture(profile)));
  SetParameter(render::UniformSlot("UNIFORM_RADIUS"), value::Value::number(read->circle.radius));
  ResetPositionScale();
  return true;
}

// An anchored warp with a base x of 0.5 is placed at 0.4, a free one at 0.5. Depth is not scaled.
void RadialWarp::ResetPositionScale() {
  ratiox = contourAnchored ? defordefined::zoom.x : defordefined::zoom.normal;
  ratioy = contourAnchored ? defordefined::zoom.y : defordefined::zoom.normal;
}

void RadialWarp::Render() {
  // The placement comes before the early returns, so the node follows its scale even without a
  // picture, and before GetWorldTransform is read for the screen matrix.
  SetLocalPosition(static_cast<float>(position.x * ratiox), static_cast<float>(position.y * ratioy),
                   position.z);
  // The camera is tested first because the lines below dereference it. On a return here the
  // material keeps the parameters of the last full render.
  if (!maincamera() || !runtime().Get<detection_sources::videodecet>().Source().GetVideoTexture()) return;
  const maths::vector2 resolution = maincamera()->GetCameraResolution();
  if (resolution.x <= 0 || resolution.y <= 0) return;
  // Applied from right to left: the node's plane to the world, then through the camera's view and
  // projection.
  const maths::Matrix44 toScreen = maincamera()->GetViewProj() * GetWorldTransform();
  SetParameter(render::UniformSlot("UNIFORM_RATIOASPECT"), value::Value(resolution));
  SetParameter(render::UniformSlot("UNIFORM_CENTERPOS"),
               value::Value(OnScreen(toScreen, maths::vector2(0.0f))));
  // Both centres go through the same matrix, so they differ only by the circle's displacement; a
  // zero offset makes them equal.
  SetParameter(render::UniformSlot("UNIFORM_NEW_CENTERPOS"),
               value::Value(OnScreen(toScreen, circle().centerModelOffset)));
  BindLinkedPicture();
}

}  // namespace glimmora::sticker
