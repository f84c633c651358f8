/*
 * Renders a picture-shaped cover into a texture and shows that texture on a quad. Initialize
 * builds the target, a camera that draws into it and three hidden quads: the background and clip
 * shape share the camera's sequence, while the cover quad displays the result. Update must run
 * before the clip shape has a fitted scale, and SetSequence places the cover quad. Clear undoes it
 * all, and Initialize may then be called again.
 */
#include "templates/quillmere/cover.h"

#include <string>
#include <string_view>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "templates/quillmere/custom_texture_blit.h"
#include "templates/quillmere/defined.h"

namespace glimmora::templates::quillmere {
namespace {

std::shared_ptr<render::QuadNode> MakeCoverQuad(std::string_view material) {
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName("QuillMere Cover Quad");
  quad->SetShow(false);
  // A failed material is logged and the quad is returned all the same, so callers get a non-null
  // pointer.
  if (!quad->CreateResource(std::string(material), /*flip=*/true))
    core::ERROR("cover: the quad material " + std::string(material) + " could not be made");
  quad->SetCull(false);  // the cover materials place the quad in clip space
  return quad;
}

}  // namespace

maths::vector2 CoverFit(const std::optional<maths::vector2>& picture, maths::vector2 canvas) {
  // Without a size, or with a height of zero or less, the scale is neutral, which also keeps both
  // divisions below from dividing by zero. A 200 x 100 picture on a 100 x 100 canvas passes 2 and
  // 1, giving (1, 0.5).
  if (!picture || picture->y <= 0.0f || canvas.y <= 0.0f) return {1.0f, 1.0f};
  return FitAspect(static_cast<double>(picture->x) / picture->y, static_cast<double>(canvas.x) / canvas.y);
}

void Cover::Initialize(const render::CameraNode& mainCamera, float width, float height) {
  runtime::RuntimeScope scope(runtime_);
  Clear();
  canvas_width = width;
  canvas_height = height;
  // Clear returns early when nothing was built, so a flag stored by SetShow before the first
  // Initialize would survive it. Were it kept, the same flag would later be ignored and the new
  // quads would stay hidden.
  isShow.reset();
  const maths::vector2 size(width, height);
  const int sequence = static_cast<int>(defined::CoverSequence());
  render::UniformSlot("VERTEX_SCALER");

  cover_rt = std::make_shared<tamrixcore::RenderTargetEntity>();
  cover_rt->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, width, height),
      size));
  cover_rt->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  cover_rt->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // On failure cover_texture stays null, and the camera and quads are still made.
  if (cover_rt->CreateResource())
    cover_texture = cover_rt->GetAttachment(tamrixcore::TA_COLOR_0);
  else
    core::ERROR("cover: the cover target of " + std::to_string(width) + " x " + std::to_string(height) +
                " could not be made");

  cover_camera = std::make_shared<render::CameraNode>(size);
  cover_camera->SetName("QuillMere Cover Camera");
  cover_camera->Activate();
  cover_camera->CreateRealCameraProjection(mainCamera.GetNear(), mainCamera.GetFar());
  const maths::vector3 position = mainCamera.GetPosition();
  // The main camera's pose is copied once; later moves are not followed. LookAt takes a target
  // point, hence position plus forward.
  cover_camera->LookAt(position, position + mainCamera.GetForward(), mainCamera.GetUp());
  cover_camera->SetSequence(sequence);
  cover_camera->SetClearColor(maths::Color{1.0f, 1.0f, 1.0f, 1.0f});
  cover_camera->AttachRenderTarget(cover_rt);

  const int scaler = render::UniformSlot("VERTEX_SCALER");
  background_quad = MakeCoverQuad(defined::cover_background_material_path);
  background_quad->SetSequence(sequence);
  background_quad->SetParameter(scaler, value::Value(maths::vector2(1.0f)));
  // Gets no scaler here; Update sets it from the picture.
  clip_quad = MakeCoverQuad(defined::cover_before_material_path);
  clip_quad->SetSequence(sequence);
  cover_quad = MakeCoverQuad(defined::cover_material_path);
  cover_quad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(cover_texture));
}

void Cover::SetSequence(int sequence) {
  // Only the cover quad moves. The other two must stay at the camera's sequence to be drawn into
  // the target.
  if (cover_quad) cover_quad->SetSequence(sequence);
}

void Cover::SetShow(bool show) {
  if (isShow == show) return;
  isShow = show;
  for (const std::shared_ptr<render::QuadNode>& quad : {clip_quad, background_quad, cover_quad})
    if (quad) quad->SetShow(show);
}

void Cover::Update(const std::optional<maths::vector2>& pictureSize) {
  runtime::RuntimeScope scope(runtime_);
  const int scaler = render::UniformSlot("VERTEX_SCALER");
  if (clip_quad)
    clip_quad->SetParameter(scaler, value::Value(CoverFit(pictureSize, {canvas_width, canvas_height})));
  if (background_quad) background_quad->SetParameter(scaler, value::Value(maths::vector2(1.0f)));
}

void Cover::Clear() {
  // The camera marks whether anything is built, as Initialize always makes one. A second Clear
  // therefore does nothing.
  if (!cover_camera) return;
  runtime::RuntimeScope scope(runtime_);
  // The camera stops drawing before its quads are destroyed, and the target is released last
  // because the camera is attached to it.
  cover_camera->Deactivate();
  for (std::shared_ptr<render::QuadNode>* quad : {&clip_quad, &background_quad, &cover_quad}) {
    if (!*quad) continue;
    (*quad)->SetShow(false);
    (*quad)->Destroy();
    quad->reset();
  }
  cover_camera->Destroy();
  cover_camera.reset();
  if (cover_rt) cover_rt->Release();
  cover_rt.reset();
  cover_texture.reset();
  isShow.reset();
}

}  // namespace glimmora::templates::quillmere
