/*
 * Shows a segmentation mask on a quad that follows the corners reported by the segment component.
 * BInitialParameters fetches the components and builds the quad; later updates hand the mask to
 * the first material and let PlaceQuad move the vertices. Both go past fetching components only in
 * occlusion mode 2. The vertex buffer made by BuildQuad is kept in vertices_ and rewritten in
 * place.
 */
#include "beauty/makeup_layers/makeup_face_seg.h"

#include <array>
#include <optional>
#include <utility>

#include "beauty/corner_quad.h"
#include "beauty/makeup_layers/makeup_choice_member.h"
#include "beauty/makeup_layers/makeup_common.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

constexpr std::int64_t kSegmentationMode = 2;
constexpr int kQuadRoom = 8;

template <class C>
bool Alive(const std::shared_ptr<C>& c) {
  return c && !c->isReleased();
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<MakeupFaceSeg>(classes, "makeup_face_seg");
  core::MemberRegister(cls, "FaceID",
                       MakeupChoiceMember<MakeupFaceSeg>(makeup_common::faceId(), &MakeupFaceSeg::BGetFaceID,
                                                         &MakeupFaceSeg::BSetFaceID));
  return cls;
}

// The eight corner numbers of mlFaceSegPosition, or absent.
std::optional<std::array<float, 8>> Corners(const value::Value& data) {
  // All eight numbers or none: a missing list or a single entry that is no number makes the result
  // absent, so the quad is never moved by some of its corners only.
  const value::TablePtr table = data.asTable();
  const value::TablePtr list = table ? table->rawget("mlFaceSegPosition").asTable() : nullptr;
  if (!list) return std::nullopt;
  std::array<float, 8> corners{};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto n = list->rawget(value::Int(static_cast<std::int64_t>(i) + 1)).asNumber();
    if (!n) return std::nullopt;
    corners[i] = static_cast<float>(*n);
  }
  return corners;
}

}  // namespace

void DescribeMakeupFaceSegClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<MakeupFaceSeg>(&MakeClass);
}

void RegisterMakeupFaceSegFile(value::ClassTable& classes) {
  DescribeMakeupFaceSegClass(classes);
  core::RegisterBehaviorClassFile<MakeupFaceSeg>(kMakeupFaceSegPath, classes);
}

tamrixcore::NodePtr MakeupFaceSeg::Node() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return Alive(node) ? node : nullptr;
}

void MakeupFaceSeg::BSetFaceID(std::int64_t person) {
  FaceID = person;
  if (Alive(segment_)) segment_->FaceID = person;
}

tamrixcore::RenderPtr MakeupFaceSeg::BGetRender() {
  if (Alive(render_)) return render_;
  const tamrixcore::NodePtr node = Node();
  auto render = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  render_ = Alive(render) ? render : nullptr;
  if (!render_) core::ERROR("[makeup_face_seg]: We Have No Render Component!");
  return render_;
}

std::shared_ptr<vision::RecognitionComponent> MakeupFaceSeg::BGetRecongnition() {
  const tamrixcore::NodePtr node = Node();
  auto recognition =
      node ? node->GetComponentAs<vision::RecognitionComponent>(vision::CT_CV_RECOGNITION) : nullptr;
  recognition_ = Alive(recognition) ? recognition : nullptr;
  if (!recognition_) core::ERROR("[makeup_base]: We Have No Recognition Component!");
  return recognition_;
}

// Fetched anew on each call, and IUpdateParameters calls it every time, so a replaced or released
// component is noticed at the next update.
std::shared_ptr<vision::SegmentComponent> MakeupFaceSeg::GetSegmentComponent() {
  const tamrixcore::NodePtr node = Node();
  auto segment = node ? node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT) : nullptr;
  segment_ = Alive(segment) ? segment : nullptr;
  if (!segment_) core::ERROR("[makeup_face_seg]: We Have No Segment Component!");
  return segment_;
}

std::int64_t MakeupFaceSeg::GetOcclusionMode() const {
  // Without a live component the answer is 0, which differs from kSegmentationMode, so callers
  // need no separate check before they stop.
  return Alive(segment_) ? segment_->GetOcclusionMode() : 0;
}

bool MakeupFaceSeg::BInitialParameters() {
  const bool result = IInitialParameters();
  hasInit_ = true;
  // The fetches come before the mode test because GetOcclusionMode reads segment_ and BuildQuad
  // uses render_. The recognition component is fetched for PlaceQuad, which needs its detection
  // size.
  BGetRender();
  BGetRecongnition();
  GetSegmentComponent();
  if (GetOcclusionMode() != kSegmentationMode) return result;
  if (render_) BuildQuad();
  return result;
}

// Needs render_, which the caller has checked. The corners span -1 to 1 on both axes, in the order
// left top, left bottom, right top, right bottom; PlaceQuad must write its positions in this same
// order.
void MakeupFaceSeg::BuildQuad() {
  CornerQuad quad = MakeCornerQuad({{{-1, 1}, {-1, -1}, {1, 1}, {1, -1}}}, kQuadRoom);
  vertices_ = std::move(quad.vertices);
  indices_ = std::move(quad.indices);
  render_->ChangeVertexBuffer(vertices_);
  render_->ChangeIndexBuffer(indices_);
}

bool MakeupFaceSeg::IUpdateParameters() {
  GetSegmentComponent();
  if (GetOcclusionMode() != kSegmentationMode) return true;
  const tamrixcore::RenderPtr render = BGetRender();
  if (render && segment_) {
    // Copied at every update, so a changed member reaches the component without a setter.
    segment_->EdgeFeatherRadius = EdgeFeatherRadius;
    if (!render->MaterialEntities().empty() && render->MaterialEntities().front())
      render->MaterialEntities().front()->SetParameter("_MaskMap", value::Value(segment_->GetMask()));
    PlaceQuad();
  }
  return true;
}

// Uses segment_ and render_ unchecked; IUpdateParameters calls it only when both are there.
void MakeupFaceSeg::PlaceQuad() {
  const std::optional<std::array<float, 8>> c = Corners(segment_->GetData("mlFaceSegPosition"));
  const std::optional<maths::vector2> size = Alive(recognition_) ? recognition_->DetectSize() : std::nullopt;
  // Without corners, a detection size or a built quad, the vertices stay where they were last put.
  // The size test also keeps the divisions below from dividing by zero.
  if (!c || !size || size->x <= 0 || size->y <= 0 || !vertices_) return;
  // Corners: left top (1, 2), right top (3, 4), left bottom (5, 6), right bottom (7, 8); vertices
  // left top, left bottom, right top, right bottom.
  const int order[4] = {0, 2, 1, 3};
  std::vector<float> positions;
  for (int corner : order) {
    const float x = (*c)[corner * 2], y = (*c)[corner * 2 + 1];
    // Maps detection coordinates to -1 to 1 and turns y over, as it counts downwards in the input.
    // In a size of 720 by 1280, the point (180, 320) becomes (-0.5, 0.5).
    positions.insert(positions.end(), {2.0f * x / size->x - 1.0f, 1.0f - 2.0f * y / size->y, 0.0f, 1.0f});
  }
  vertices_->ChangeVertexDataArray(tamrixcore::ATTRIBUTE_POSITION, 1, 4, positions);
  vertices_->SetReflushInterval(1, 4);
  render_->ChangeVertexBuffer(vertices_);
}

void MakeupFaceSeg::_OnLateUpdate(double /*frameTime*/) {
  // The update that initialises does nothing more; the mask and the corners follow from the next
  // one on.
  if (hasInit_)
    IUpdateParameters();
  else
    BInitialParameters();
}

}  // namespace glimmora::beauty
