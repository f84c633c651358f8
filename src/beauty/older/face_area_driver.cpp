/*
 * Masks regions of up to three faces and lets a post effect on the main camera work through that
 * mask. Three constant kinds supply the landmarks, triangles, effect and strength scale; the
 * driver code is the same for all. Initialize makes the mask camera and its target, then the mask
 * image, the quads and last the effect, and hands any failure to Release. Update then moves the
 * quads to the frame's landmarks and passes the target's texture on, while SetStrength scales the
 * strength. effect_ doubles as the sign that the driver is built, so Update and SetStrength do
 * nothing without it.
 */
#include "beauty/older/face_area_driver.h"

#include "beauty/passes/pass_target.h"
#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/objects/mask_render.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kEffectFolder = "comm:script/tamrixengine/posteffect/";
// Two triangles, 1-0-2 and 2-0-3, that share the edge between vertices 0 and 2 and so fill a
// four-cornered quad.
const std::vector<int> kQuadIndices = {1, 0, 2, 2, 0, 3};

// Vertices 0 to 11 are landmarks 52 to 63, and 12 to 15 are landmarks 72, 73, 75 and 76. The index
// lists of BrightEyesKind count in this order, so index 5 means landmark 57 and index 13 means 73.
// The coordinates stay zero because this kind does not send them.
std::vector<MaskVertex> BrightEyeVertices() {
  std::vector<MaskVertex> vertices;
  for (int landmark = 52; landmark <= 63; ++landmark) vertices.push_back({landmark, {0.0f, 0.0f}});
  for (int landmark : {72, 73, 75, 76}) vertices.push_back({landmark, {0.0f, 0.0f}});
  return vertices;
}

// A texture of one pixel for kinds without a mask image. Null when it cannot be created, which
// Initialize treats as a failed build.
tamrixcore::TexturePtr WhitePixel() {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(1.0f, 1.0f), std::vector<std::uint8_t>{255, 255, 255, 255}));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  return texture->CreateResource() ? texture : nullptr;
}

}  // namespace

// Both quads end at landmark 46 with the same image coordinate (0.488, 0.597). The divisor of 100
// turns a strength of 50 into 0.5.
const FaceAreaDriverKind& BlackCirclesKind() {
  static const FaceAreaDriverKind kind{
      "beauty_blackcircles",
      "blackcircles",
      "eyesmask",
      -2000,
      true,
      100.0,
      true,
      {{1, {0.261f, 0.466f}}, {4, {0.261f, 0.597f}}, {46, {0.488f, 0.597f}}, {78, {0.488f, 0.466f}}},
      {{31, {0.714f, 0.466f}}, {28, {0.714f, 0.597f}}, {46, {0.488f, 0.597f}}, {79, {0.488f, 0.466f}}},
      kQuadIndices,
      kQuadIndices};
  return kind;
}

// The quads share landmarks 87 and 45 but read the image at x 0.48 on one side and 0.52 on the
// other, mirrored about 0.5. With a divisor of 1 the strength passes unchanged.
const FaceAreaDriverKind& NasolabialKind() {
  static const FaceAreaDriverKind kind{
      "beauty_nasolabial",
      "nasolabial",
      "mask",
      -2000,
      true,
      1.0,
      true,
      {{2, {0.2949f, 0.539f}}, {7, {0.2949f, 0.6933f}}, {87, {0.48f, 0.6933f}}, {45, {0.48f, 0.539f}}},
      {{29, {0.7051f, 0.539f}}, {25, {0.7051f, 0.6933f}}, {87, {0.52f, 0.6933f}}, {45, {0.52f, 0.539f}}},
      kQuadIndices,
      kQuadIndices};
  return kind;
}

// Both sides get the same 16 vertices, and the index lists choose among them: the left uses 0 to
// 5, 12 and 13, the right 6 to 11, 14 and 15, with six triangles each.
const FaceAreaDriverKind& BrightEyesKind() {
  static const FaceAreaDriverKind kind{"beauty_brighteyes",
                                       "brighteyes",
                                       "eyesmask",
                                       -3000,
                                       false,
                                       100.0,
                                       false,
                                       BrightEyeVertices(),
                                       BrightEyeVertices(),
                                       {0, 5, 1, 1, 5, 12, 12, 5, 13, 12, 13, 4, 12, 4, 2, 2, 4, 3},
                                       {6, 7, 11, 7, 11, 14, 14, 11, 15, 14, 15, 10, 14, 10, 8, 8, 10, 9}};
  return kind;
}

// The kind is held by reference and must outlive the driver, as the static ones returned by the
// three functions above do.
FaceAreaDriver::FaceAreaDriver(runtime::Runtime& runtime, const FaceAreaDriverKind& kind)
    : runtime_(runtime), kind_(kind) {}

FaceAreaDriver::~FaceAreaDriver() = default;

bool FaceAreaDriver::_CreatRenderTarget() {
  const tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  const maths::vector2 size = framework.GetResolution();
  maskCamera_ = std::make_shared<render::CameraNode>();
  maskCamera_->Activate();
  // Near, far, position and direction are copied from the main camera once, here; Update does not
  // follow later changes to them.
  maskCamera_->CreateRealCameraProjection(mainCamera_->GetNear(), mainCamera_->GetFar());
  const maths::vector3 position = mainCamera_->GetPosition();
  maskCamera_->LookAt(position, position + mainCamera_->GetForward(), mainCamera_->GetUp());
  maskCamera_->SetSequence(kind_.sequence);
  // Cleared to zero in all four channels, so the mask is empty wherever no quad is drawn.
  maskCamera_->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 0.0f});
  target_ = MakePassTarget(size.x, size.y);
  if (!target_) return false;
  maskCamera_->AttachRenderTarget(target_);
  maskTexture_ = target_->GetAttachment(tamrixcore::TA_COLOR_0);
  return static_cast<bool>(maskTexture_);
}

bool FaceAreaDriver::_CreateTexture() {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, std::string(kMaskImage)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!texture->CreateResource()) {
    core::ERROR(std::string(kind_.name) + ": the mask image " + std::string(kMaskImage) +
                " could not be loaded");
    return false;
  }
  maskImage_ = texture;
  return true;
}

bool FaceAreaDriver::Initialize(const std::shared_ptr<render::CameraNode>& maincamera) {
  if (!maincamera) {
    core::ERROR(std::string(kind_.name) + ".Initialize takes the main camera");
    return false;
  }
  if (Initialized()) Release();
  mainCamera_ = maincamera;
  // The target comes first, and if it fails no image is made. A failure can leave the mask camera
  // already active, which is why Release follows.
  const bool made =
      _CreatRenderTarget() && (kind_.maskImage ? _CreateTexture() : (maskImage_ = WhitePixel()) != nullptr);
  if (!made) {
    core::ERROR(std::string(kind_.name) + ": the mask pass could not be made; the driver stays off");
    Release();
    return false;
  }
  for (int face = 0; face < facemax; ++face) {
    // Left before right for each face, so face n owns quads 2n and 2n + 1; Update relies on this
    // order.
    for (const auto* indices : {&kind_.leftIndices, &kind_.rightIndices}) {
      auto stream = std::make_shared<tamrixcore::IndicesStream>();
      for (int index : *indices) stream->PushIndicesData(index);
      // Comparing addresses finds the vertex list that belongs to these indices: 4 vertices with 6
      // indices for black circles, 16 with 18 for bright eyes.
      const int vertices =
          static_cast<int>((indices == &kind_.leftIndices ? kind_.left : kind_.right).size());
      auto quad = std::make_shared<render::maskRender>(vertices, static_cast<int>(indices->size()), stream,
                                                       maths::Color{1.0f, 1.0f, 1.0f, 1.0f}, maskImage_);
      quad->SetSequence(kind_.sequence);
      // Hidden until Update has landmarks to place it on.
      quad->SetShow(false);
      quads_.push_back(std::move(quad));
    }
  }
  std::shared_ptr<render::PostEffect> effect = maincamera->CreatePostEffect();
  if (!effect || !effect->CreateResource(std::string(kEffectFolder) + std::string(kind_.effect))) {
    core::ERROR(std::string(kind_.name) + ": the effect " + std::string(kind_.effect) + " could not be made");
    // effect_ is not set yet, so Release would not find this effect; it has to be deleted from the
    // camera here.
    if (effect) maincamera->DeletePostEffect(*effect);
    Release();
    return false;
  }
  effect->RegisterParameter(std::string(kind_.maskField));
  effect->RegisterParameter("strengh");
  // Set last, since Initialized() tests it: the driver counts as built only once every part
  // exists.
  effect_ = std::move(effect);
  return true;
}

tamrixcore::VertexStreamPtr FaceAreaDriver::Stream(const std::vector<maths::vector2>& landmarks,
                                                   const std::vector<MaskVertex>& vertices) const {
  using namespace tamrixcore;
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 2);
  if (kind_.textureCoordinates) stream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  for (const MaskVertex& vertex : vertices) {
    // The index is not checked here, so the caller has to make sure the landmarks reach the
    // highest one used, 87 among the three kinds.
    const maths::vector2 at = landmarks[static_cast<std::size_t>(vertex.landmark)];
    stream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{at.x, at.y});
    if (kind_.textureCoordinates)
      stream->PushVertexData(ATTRIBUTE_COORDNATE0,
                             std::vector<float>{vertex.coordinate.x, vertex.coordinate.y});
  }
  return stream;
}

void FaceAreaDriver::Update(double) {
  if (!Initialized()) return;
  const auto& faces = runtime_.Get<detection_sources::videodecet>().Source().GetFaces();
  std::size_t served = 0;
  for (const auto& face : faces) {
    if (served == facemax) break;
    if (!face) continue;
    const std::vector<maths::vector2>& landmarks = face->Keypoint;
    // Null faces use no quads, but a face with too few landmarks still takes its pair. With a null
    // face followed by two others, these get quads 0 and 1, then 2 and 3.
    const std::size_t quad = 2 * served++;
    if (landmarks.size() < 106) continue;  // a face without its landmarks keeps its last masks
    quads_[quad]->Update(Stream(landmarks, kind_.left));
    quads_[quad + 1]->Update(Stream(landmarks, kind_.right));
    quads_[quad]->SetShow(true);
    quads_[quad + 1]->SetShow(true);
  }
  effect_->Set(kind_.maskField, value::Value(maskTexture_));
}

// The strength is not remembered: one given before Initialize is dropped, and a new Initialize
// needs it set again.
void FaceAreaDriver::SetStrength(double strength) {
  if (!Initialized()) return;
  effect_->Set("strengh", value::Num(strength / kind_.strengthDivisor));
}

// Works on a half-built driver and when called twice, since each part is tested or the list is
// empty. The effect is deleted while mainCamera_ is still held, because the camera is what removes
// it.
void FaceAreaDriver::Release() {
  if (maskCamera_) maskCamera_->Deactivate();
  if (effect_ && mainCamera_ && effect_->post) mainCamera_->DeletePostEffect(*effect_);
  for (const auto& quad : quads_) quad->Destroy();
  quads_.clear();
  effect_.reset();
  maskCamera_.reset();
  target_.reset();
  maskTexture_.reset();
  maskImage_.reset();
  mainCamera_.reset();
}

}  // namespace glimmora::beauty
