/*
 * Composes a user picture into a texture of its own: a blurred, stretched copy as the backdrop and
 * the fitted picture on top. The constructor builds every target, camera and quad once, Update
 * only rebinds the pictures and the scale, and Clear takes it all down, after which Update and
 * SetShow do nothing. The two passes are joined by blurTexture, which the first renders and the
 * second samples, so the blur camera's sequence must stay below the clip camera's.
 */
#include "templates/quillmere/custom_texture_blit.h"

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "templates/quillmere/defined.h"

namespace glimmora::templates::quillmere {

// One side is shrunk and neither is enlarged, so the whole of a stays inside b: a = 2 in b = 1
// gives (1, 0.5), and a = 0.5 in b = 1 gives (0.5, 1).
maths::vector2 FitAspect(double a, double b) {
  if (a > b) return {1.0f, static_cast<float>(b / a)};
  if (a < b) return {static_cast<float>(a / b), 1.0f};
  return {1.0f, 1.0f};
}

maths::vector2 PictureFit(const std::optional<maths::vector2>& size, maths::vector2 canvas,
                          const std::optional<maths::vector2>& firstSize, bool fixedResolution) {
  // The heights are divisors below, so a zero or negative one answers the neutral scale instead.
  if (!size || fixedResolution || size->y <= 0.0f || canvas.y <= 0.0f) return {1.0f, 1.0f};
  const double r = static_cast<double>(canvas.x) / canvas.y;
  const double t = static_cast<double>(size->x) / size->y;
  // Picture 1 is fitted straight into the canvas, and so is any picture while picture 1's size is
  // unknown or has no height.
  if (!firstSize || firstSize->y <= 0.0f || *size == *firstSize) return FitAspect(t, r);
  const double f = static_cast<double>(firstSize->x) / firstSize->y;
  const maths::vector2 area = FitAspect(f, r);
  // Aspect in pixels of the area picture 1 takes. On a 1000 x 1000 canvas with picture 1 at 720 x
  // 960, the area is (0.75, 1) and c is 0.75; a square picture fits that as (1, 0.75), and
  // multiplying by the area gives (0.75, 0.75), which is square again on the canvas.
  const double c = (static_cast<double>(canvas.x) * area.x) / (static_cast<double>(canvas.y) * area.y);
  return FitAspect(t, c) * area;
}

custom_texture_blit_target::custom_texture_blit_target(runtime::Runtime& runtime,
                                                       const render::CameraNode& mainCamera, float width,
                                                       float height, int order)
    : runtime_(runtime), size_(width, height) {
  runtime::RuntimeScope scope(runtime);
  // BlurSequence counts rectangles from 1 and order from 0: order 0 gives -3000 and order 1 gives
  // -2998, leaving the odd number between them for the clip camera.
  const int blurSequence = static_cast<int>(defined::BlurSequence(order + 1));
  render::UniformSlot("VERTEX_SCALER");
  // The target comes before its camera, which attaches it, and before the background quad, which
  // needs the texture filled in here.
  blurTarget = MakeTarget(blurTexture);
  blurCamera = MakeCamera(mainCamera, blurSequence, blurTarget);
  blurEffect = blurCamera->CreatePostEffect();
  // When the script does not load, construction goes on and the effect is left without its
  // parameter and queue.
  if (blurEffect->CreateResource(std::string(kBlurScript))) {
    blurEffect->RegisterParameter("Blurriness");
    blurEffect->Set("Blurriness", value::Value::number(kPictureBlurriness));
    blurEffect->SetQueue(1);
  }
  clipTarget = MakeTarget(resultTexture);
  clipCamera = MakeCamera(mainCamera, blurSequence + 1, clipTarget);

  blurQuad = MakeQuad(kBlurQuadMaterial, blurSequence);
  backgroundQuad = MakeQuad(defined::mask_background_blit_material_path, blurSequence + 1);
  clipQuad = MakeQuad(defined::mask_clip_material_path, blurSequence + 1);
  // Bound once: Update changes the pictures of the other two quads but leaves this one on the blur
  // result.
  backgroundQuad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(blurTexture));
  backgroundQuad->SetParameter(render::UniformSlot("VERTEX_SCALER"), value::Value(maths::vector2(1.0f)));
  clipQuad->SetParameter(render::UniformSlot("VERTEX_SCALER"), value::Value(scaler));
}

// The target is returned even when its resource could not be made; the failure is logged and
// `texture` keeps its former value, which is null during construction.
tamrixcore::RenderTargetPtr custom_texture_blit_target::MakeTarget(tamrixcore::TexturePtr& texture) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
      maths::vector4(0.0f, 0.0f, size_.x, size_.y), size_));
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (target->CreateResource())
    texture = target->GetAttachment(tamrixcore::TA_COLOR_0);
  else
    core::ERROR("customtexture_blit: a target of " + std::to_string(size_.x) + " x " +
                std::to_string(size_.y) + " could not be made");
  return target;
}

std::shared_ptr<render::CameraNode> custom_texture_blit_target::MakeCamera(
    const render::CameraNode& mainCamera, int sequence, const tamrixcore::RenderTargetPtr& target) {
  auto camera = std::make_shared<render::CameraNode>(size_);
  camera->SetName("QuillMere Picture Camera " + std::to_string(sequence));
  camera->Activate();
  camera->CreateRealCameraProjection(mainCamera.GetNear(), mainCamera.GetFar());
  const maths::vector3 position = mainCamera.GetPosition();
  // LookAt takes a point rather than a direction, so the forward vector is added to the position.
  camera->LookAt(position, position + mainCamera.GetForward(), mainCamera.GetUp());
  camera->SetSequence(sequence);
  camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 0.0f});
  camera->AttachRenderTarget(target);
  return camera;
}

std::shared_ptr<render::QuadNode> custom_texture_blit_target::MakeQuad(std::string_view material,
                                                                       int sequence) {
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName("QuillMere Picture Quad " + std::to_string(sequence));
  quad->SetShow(false);
  if (!quad->CreateResource(std::string(material), /*flip=*/true))
    core::ERROR("customtexture_blit: the quad material " + std::string(material) + " could not be made");
  quad->SetCull(false);  // the blit materials place the quad in clip space
  // The same sequence as the camera of the quad's pass; the background and clip quads share one.
  quad->SetSequence(sequence);
  return quad;
}

void custom_texture_blit_target::Update(const tamrixcore::TexturePtr& blurPicture,
                                        const tamrixcore::TexturePtr& fitPicture,
                                        const std::optional<maths::vector2>& size, maths::vector2 canvas,
                                        const std::optional<maths::vector2>& firstSize, bool fixedResolution,
                                        std::int64_t /*number*/) {
  runtime::RuntimeScope scope(runtime_);
  // Clear resets the three quads together, so testing one of them stands for all.
  if (!blurQuad) return;
  const int diffuse = render::UniformSlot("TEXTURE_DIFFUSE");
  const int vertexScaler = render::UniformSlot("VERTEX_SCALER");
  blurQuad->SetParameter(diffuse, value::Value(blurPicture));
  clipQuad->SetParameter(diffuse, value::Value(fitPicture));
  // Kept in the member as well as on the quad, so the last fit can be read from outside.
  scaler = PictureFit(size, canvas, firstSize, fixedResolution);
  clipQuad->SetParameter(vertexScaler, value::Value(scaler));
  backgroundQuad->SetParameter(vertexScaler, value::Value(maths::vector2(1.0f)));
}

void custom_texture_blit_target::SetShow(bool show) {
  for (const std::shared_ptr<render::QuadNode>& quad : {blurQuad, backgroundQuad, clipQuad})
    if (quad) quad->SetShow(show);
}

void custom_texture_blit_target::Clear() {
  runtime::RuntimeScope scope(runtime_);
  // The effect is deleted through the camera that created it, so this has to come before the
  // cameras are destroyed.
  if (blurEffect && blurCamera && blurEffect->post) blurCamera->DeletePostEffect(*blurEffect);
  blurEffect.reset();
  // The lists hold the addresses of the members, so that reset empties the members themselves and
  // not copies of the pointers.
  for (std::shared_ptr<render::CameraNode>* camera : {&blurCamera, &clipCamera}) {
    if (*camera) (*camera)->Destroy();
    camera->reset();
  }
  for (std::shared_ptr<render::QuadNode>* quad : {&blurQuad, &backgroundQuad, &clipQuad}) {
    if (*quad) (*quad)->Destroy();
    quad->reset();
  }
  // Targets are released last, once the cameras that render into them are gone.
  for (tamrixcore::RenderTargetPtr* target : {&blurTarget, &clipTarget}) {
    if (*target) (*target)->Release();
    target->reset();
  }
  blurTexture.reset();
  resultTexture.reset();
}

}  // namespace glimmora::templates::quillmere
