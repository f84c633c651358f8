/*
 * Turns face-part segmentations into named parameters of a post effect. The rows of kParts tie
 * each part to its parameter names; _OnUpdate clears the flag of every row, and _ProcessByGPUSeg
 * switches one back on once all inputs of that part are at hand. The rectangle functions are pure
 * calculations on landmarks and sizes. Between frames the behaviour itself keeps only its camera
 * field, while the written values live on in the effect.
 */
#include "beauty/face_parts/skin_stuff_behavior.h"

#include <cmath>
#include <string>

#include "beauty/face_parts/face_part_members.h"
#include "beauty/face_parts/mask_to_image.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

using B = SkinStuffBehavior;
using G = vision::GPUSegmentComponent;
namespace m = face_part_members;

// paramTable addresses these rows by fixed index, so moving or inserting a row means changing the
// indices there as well.
constexpr std::array<SkinStuffParams, 7> kParts = {{
    {"LE", "stuffLE", "maskLE", "maskMatLE", {"refRect1LE", "refRect2LE", "refRect3LE", "refRect4LE"}},
    {"RE", "stuffRE", "maskRE", "maskMatRE", {"refRect1RE", "refRect2RE", "refRect3RE", "refRect4RE"}},
    {"LB", "stuffLB", "maskLB", "maskMatLB", {"refRect1LB", "refRect2LB", "refRect3LB", "refRect4LB"}},
    {"RB", "stuffRB", "maskRB", "maskMatRB", {"refRect1RB", "refRect2RB", "refRect3RB", "refRect4RB"}},
    {"NS", "stuffNS", "maskNS", "maskMatNS", {"refRect1NS", "refRect2NS", "refRect3NS", "refRect4NS"}},
    {"MH", "stuffMH", "maskMH", "maskMatMH", {"refRect1MH", "refRect2MH", "refRect3MH", "refRect4MH"}},
    {"FC", "stuffFC", "maskFC", "maskMatFC", {"refRect1FC", "refRect2FC", "refRect3FC", "refRect4FC"}},
}};

struct Anchor {
  int a;
  int b;
  float t;
};
// Entry i fills the i-th reference rectangle of a part, so the order matters. The first has t =
// 3.5 and thus weights -2.5 and 3.5, which puts it well beyond landmark 43; the third blends
// landmark 46 with itself, so its t has no effect.
constexpr std::array<Anchor, 4> kAnchors = {{{44, 43, 3.5f}, {82, 5, 0.5f}, {46, 46, 0.5f}, {83, 27, 0.5f}}};

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<B>(runtime, classes, "SkinStuffBehavior");
  // The member refers to the general content type; GetCamera narrows the value to a camera
  // component at each read.
  core::MemberRegister(cls, "camera", m::ReferenceMember(tamrixcore::IContent::Type()));
  return cls;
}

}  // namespace

// The returned pointer leads into the constant table, so it stays valid for the whole run and the
// caller must not free it.
const SkinStuffParams* paramTable(int part) {
  switch (part) {
    case G::cvGPU_Mask_Left_Eye:
      return &kParts[0];
    case G::cvGPU_Mask_Right_Eye:
      return &kParts[1];
    case G::cvGPU_Mask_Left_Brow:
      return &kParts[2];
    case G::cvGPU_Mask_Right_Brow:
      return &kParts[3];
    case G::cvGPU_Mask_Nose:
      return &kParts[4];
    case G::cvGPU_Mask_Mouth:
      return &kParts[5];
    case G::cvGPU_Mask_FullFace:
      return &kParts[6];
    default:
      return nullptr;
  }
}

const std::array<SkinStuffParams, 7>& SkinStuffParts() {
  return kParts;
}

// Solves for a box with the part's aspect whose corner lies at half the distance from its centre.
// A 40 x 30 part and distance 10 give radius 5 and half-size (4, 3), a diagonal of 10. Both sides
// of the part must be non-zero, since the aspect is used as a divisor too.
maths::vector2 ReferenceHalfSize(maths::vector2 partSize, float distance) {
  const float radius = distance / 2.0f;
  const float aspect = partSize.x / partSize.y;
  const float halfWidth = std::sqrt(aspect * aspect / (aspect * aspect + 1.0f)) * radius;
  return {halfWidth, halfWidth / aspect};
}

std::optional<std::array<maths::vector4, 4>> ReferenceRects(const std::vector<maths::vector2>& landmarks,
                                                            maths::vector2 partSize,
                                                            maths::vector2 detectSize) {
  if (landmarks.size() < 106) return std::nullopt;
  const maths::vector2 half = ReferenceHalfSize(partSize, glm::distance(landmarks[44], landmarks[45]));
  std::array<maths::vector4, 4> rects{};
  for (std::size_t i = 0; i < kAnchors.size(); ++i) {
    const Anchor& anchor = kAnchors[i];
    const maths::vector2 p = landmarks[anchor.a] * (1.0f - anchor.t) + landmarks[anchor.b] * anchor.t;
    // Goes from centre and half-size to corner and full size, as fractions: centre (500, 400) and
    // half-size (40, 30) in a 1000 x 1000 image give (0.46, 0.37, 0.08, 0.06). Nothing is clamped,
    // so an anchor near the border can give values below 0 or a rectangle reaching past 1.
    rects[i] = {(p.x - half.x) / detectSize.x, (p.y - half.y) / detectSize.y, 2.0f * half.x / detectSize.x,
                2.0f * half.y / detectSize.y};
  }
  return rects;
}

void DescribeSkinStuffBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<SkinStuffBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterSkinStuffBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeSkinStuffBehaviorClass(runtime, classes);
  core::RegisterBehaviorClassFile<SkinStuffBehavior>(kSkinStuffBehaviorPath, classes);
}

SkinStuffBehavior::SkinStuffBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

tamrixcore::CameraPtr SkinStuffBehavior::GetCamera() const {
  auto camera = rawget("camera").asHandleOf<tamrixcore::CameraComponent>();
  // The field can still hold a camera that has been released; that counts as having none.
  return camera && !camera->isReleased() ? camera : nullptr;
}

void SkinStuffBehavior::SetCamera(const tamrixcore::CameraPtr& camera) {
  // A null camera stores an empty value, which clears the field.
  rawset("camera",
         camera ? value::Value(std::static_pointer_cast<value::NativeObject>(camera)) : value::Value());
}

std::vector<std::shared_ptr<vision::GPUSegmentComponent>> SkinStuffBehavior::_CollectGPUSeg() const {
  std::vector<std::shared_ptr<G>> segments;
  const tamrixcore::NodePtr node = BehaviorNode(*this);
  if (!node) return segments;
  // Segmentations are gathered in child order, and that order decides which one has the last word
  // when two children show the same part.
  for (const tamrixcore::NodePtr& child : node->GetChildrens())
    if (auto segment = LiveComponent<G>(child, CT_CV_GPUSEGMENT)) segments.push_back(segment);
  return segments;
}

// Gathers and checks every input before the first SetParameter, so a part that lacks something
// writes nothing and its flag stays off from the clearing in _OnUpdate.
void SkinStuffBehavior::_ProcessByGPUSeg(tamrixcore::PostEffectEntity& effect, const G& segment) const {
  const SkinStuffParams* params = paramTable(segment.GetKind());
  if (!params) return;
  const std::optional<std::vector<maths::vector2>> landmarks = LandmarkPoints(segment.Face106P());
  if (!landmarks || landmarks->size() < 106) return;
  const std::optional<maths::vector2> detect = segment.GetDetectSize();
  const value::NativePtr mask = segment.GetMask();
  if (!detect || !mask) return;
  const std::optional<FacePartRect> rect = ReadFacePartRect(segment);
  // An empty side is turned away here because both ReferenceRects and ImageToMaskMatrix divide by
  // the rectangle's sides.
  if (!rect || rect->size.x == 0.0f || rect->size.y == 0.0f) return;
  const auto rects = ReferenceRects(*landmarks, rect->size, *detect);
  if (!rects) return;

  effect.SetParameter(params->flag, value::Bool(true));
  effect.SetParameter(params->mask, value::Value(mask));
  effect.SetParameter(params->matrix, value::Value(ImageToMaskMatrix(*rect, *detect)));
  for (std::size_t i = 0; i < rects->size(); ++i)
    effect.SetParameter(params->rects[i], value::Value((*rects)[i]));
  // One field shared by all parts: after several segmentations it holds the detection size of the
  // last one processed.
  effect.SetParameter("bgSize", value::Value(*detect));
}

void SkinStuffBehavior::_OnUpdate(double /*frameTime*/) {
  const tamrixcore::CameraPtr camera = GetCamera();
  if (!camera) {
    corelib::LogWarning("SkinStuffBehavior: no camera");
    return;
  }
  const tamrixcore::PostEffectPtr effect = camera->FindPostEffect("skin_stuff");
  if (!effect) {
    corelib::LogWarning("SkinStuffBehavior: no skin_stuff post effect");
    return;
  }
  const auto segments = _CollectGPUSeg();
  if (segments.empty()) {
    corelib::LogWarning("SkinStuffBehavior: no gpuSegs");
    return;
  }
  // Has to come before the loop: a part whose segmentation has gone or become inactive would
  // otherwise keep its flag and go on being drawn with old data. Only the flags are reset; masks,
  // matrices and rectangles stay in the effect.
  for (const SkinStuffParams& part : kParts) effect->SetParameter(part.flag, value::Bool(false));
  for (const auto& segment : segments) {
    const tamrixcore::NodePtr host = segment->GetHostNode();
    if (!segment->isActiveHierarchy() || !host || !host->isActiveHierarchy()) continue;
    // Done before the segmentation is read, since _ProcessByGPUSeg takes its landmarks and
    // detection size from it.
    AttachDetection(runtime_, host);
    _ProcessByGPUSeg(*effect, *segment);
  }
}

}  // namespace glimmora::beauty
