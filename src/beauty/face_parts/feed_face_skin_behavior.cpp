/*
 * Drives the skin patch from the face part segmented on the behaviour's node and describes the
 * script class around it. Each update sets up the segmentation, takes over a CPU result if there
 * is one, reads back mask, image and rectangle, and writes them to the skin node's render. That
 * order matters, since the hand-over can change what is read back. The members' values are plain
 * fields that scripts change through converting accessors and the next update picks up.
 */
#include "beauty/face_parts/feed_face_skin_behavior.h"

#include <string>

#include "beauty/face_parts/face_part_members.h"
#include "beauty/face_parts/face_part_rect.h"
#include "beauty/face_parts/mask_to_image.h"
#include "beauty/face_parts/skin_anchors.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

using B = FeedFaceSkinBehavior;
namespace m = face_part_members;

// The registration order is the order in which members are stored and shown, so moving a line
// changes both. The class is defined with the runtime because the behaviour's constructor needs
// it.
value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<B>(runtime, classes, "FeedFaceSkinBehavior");
  core::MemberRegister(cls, "skin", m::ReferenceMember(tamrixcore::Node::Type()), value::Value("none"));
  core::MemberRegister(cls, "Render Order", m::WholeMember<B>(&B::GetRenderOrder, &B::SetRenderOrder));
  core::MemberRegister(cls, "FaceID", m::FaceChoiceMember<B>(&B::GetFaceID, &B::SetFaceID));
  // The shown name differs from the field: "Expand/Shrink" edits MaskContourVal, which reaches the
  // segmentation as its contour setting.
  core::MemberRegister(cls, "Expand/Shrink", m::RealMember<B>(&B::GetMaskContourVal, &B::SetMaskContourVal));
  core::MemberRegister(cls, "Feathering", m::RealMember<B>(&B::GetFeathering, &B::SetFeathering));
  m::DefGetter(cls, "GetRenderOrder", &B::GetRenderOrder);
  m::DefGetter(cls, "GetFaceID", &B::GetFaceID);
  m::DefGetter(cls, "GetFeathering", &B::GetFeathering);
  m::DefGetter(cls, "GetMaskContourVal", &B::GetMaskContourVal);
  // Called by name, these setters convert first: SetFaceID(2.7) stores 2, and a value that is no
  // number answers false and leaves the field alone.
  m::DefSetter(cls, "SetRenderOrder", &B::SetRenderOrder, m::Whole);
  m::DefSetter(cls, "SetFaceID", &B::SetFaceID, m::Whole);
  m::DefSetter(cls, "SetFeathering", &B::SetFeathering, m::Real);
  m::DefSetter(cls, "SetMaskContourVal", &B::SetMaskContourVal, m::Real);
  // Scripts get and set the raw "skin" field, whatever it holds; the C++ GetSkin answers only a
  // live node.
  core::Describe<B>(*cls)
      .Method("GetSkin", [](const B& self) { return self.rawget("skin"); })
      .Method("SetSkin", [](B& self, const value::Value& skin) { self.rawset("skin", skin); });
  return cls;
}

}  // namespace

// The builder keeps references to the runtime and the class table, so both must outlive its last
// call.
void DescribeFeedFaceSkinBehaviorClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<FeedFaceSkinBehavior>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterFeedFaceSkinBehaviorFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeFeedFaceSkinBehaviorClass(runtime, classes);
  core::RegisterBehaviorClassFile<FeedFaceSkinBehavior>(kFeedFaceSkinBehaviorPath, classes);
}

FeedFaceSkinBehavior::FeedFaceSkinBehavior(runtime::Runtime& runtime) : runtime_(runtime) {}

tamrixcore::NodePtr FeedFaceSkinBehavior::GetSkin() const {
  return NodeField(*this, "skin");
}

void FeedFaceSkinBehavior::SetSkin(const tamrixcore::NodePtr& skin) {
  SetNodeField(*this, "skin", skin);
}

// Each early return leaves the earlier steps in force: without a skin render, for example, the
// segmentation has still received its settings and the CPU rectangle.
void FeedFaceSkinBehavior::_OnUpdate(double /*frameTime*/) {
  const tamrixcore::NodePtr node = BehaviorNode(*this);
  // The settings are filled by position: face, feathering, contour. The last two are both doubles,
  // so swapping them would compile without complaint.
  const auto segment = FedSegment(runtime_, node, {FaceID, feathering, MaskContourVal});
  if (!segment) return;
  // Checked before the hand-over, so without a landmark list the CPU rectangle and mask are not
  // passed on in this update.
  const std::optional<std::vector<maths::vector2>> landmarks = LandmarkPoints(segment->Face106P());
  if (!landmarks) return;
  if (auto cpu = HandOverCpuRect(node, *segment)) cpu->FaceID = FaceID;

  const value::NativePtr mask = segment->GetMask();
  const tamrixcore::TexturePtr image = segment->GetTexture();
  const std::optional<maths::vector2> detect = segment->GetDetectSize();
  if (!mask || !image || !detect) return;
  const std::optional<FacePartRect> rect = ReadFacePartRect(*segment);
  if (!rect) return;
  const tamrixcore::NodePtr skin = GetSkin();
  // RenderOf accepts a null skin, so this one check covers both a missing node and a missing
  // render. Past it, skin is known to be set, and node is too because a segment was found on it;
  // the last line dereferences both.
  const tamrixcore::RenderPtr render = RenderOf(skin);
  if (!render) return;

  const maths::Matrix33 matrix = MaskToImageMatrix(*rect, *detect);
  render->SetParameter("_FgTex", value::Value(mask));
  render->SetParameter("_BgTex", value::Value(std::static_pointer_cast<value::NativeObject>(image)));
  // The 3 x 3 matrix travels as three row parameters; rows count from 0 here and from 1 in the
  // parameter names.
  render->SetParameter("_MatFgToBg1", value::Value(MatrixRow(matrix, 0)));
  render->SetParameter("_MatFgToBg2", value::Value(MatrixRow(matrix, 1)));
  render->SetParameter("_MatFgToBg3", value::Value(MatrixRow(matrix, 2)));
  // When no anchors come back, only the _BgAnchor parameters are left out; the rest of the update
  // goes on.
  if (const auto anchors = SkinAnchors(segment->GetKind(), *landmarks))
    for (std::size_t i = 0; i < anchors->size(); ++i)
      render->SetParameter("_BgAnchor" + std::to_string(i + 1), value::Value((*anchors)[i]));
  render->SetParameter("_BgSize", value::Value(*detect));
  render->SetParameter("_AlphaAdjust", value::Value(maths::vector1{4.0f}));
  render->SetRenderOrder(static_cast<int>(RenderOrder));
  // Repeated every update, so the skin follows when the node moves to another layer.
  ApplyLayerRule(*node, *skin);
}

}  // namespace glimmora::beauty
