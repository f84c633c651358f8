/*
 * Feeds a segmented face part to the shader parameters of a render that a script or scene names in
 * the "render" member. Both behaviours look up the render and the node's GPU segmentation afresh
 * each update, gather the required inputs, and only then write parameters. The skin version passes
 * pixel values and leaves most scaling to the shader; the parse version first takes over a CPU
 * segmentation's result and passes ratios. The rest describes the two script classes and ties them
 * to their script paths.
 */
#include "beauty/face_parts/feed_face_part_renders.h"

#include <string>

#include "beauty/face_parts/face_part_members.h"
#include "beauty/face_parts/face_part_rect.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

// Both classes get the same "render" member here, under the field name that GetRenderComponent
// reads and SetRenderComponent writes, so the three must agree on it.
template <class T>
value::ClassPtr MakeClass(value::ClassTable& classes, std::string_view name) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, name);
  core::MemberRegister(cls, "render",
                       face_part_members::ReferenceMember(tamrixcore::RenderComponent::Type()));
  return cls;
}

// Reads one {a, b, c, d} entry; script index i + 1 fills component i. One value that is no number
// refuses the whole square.
std::optional<maths::vector4> Square(const value::Value& entry) {
  const value::TablePtr list = entry.asTable();
  if (!list) return std::nullopt;
  maths::vector4 square;
  for (int i = 0; i < 4; ++i) {
    const auto n = list->at(i + 1).asNumber();
    if (!n) return std::nullopt;
    square[i] = static_cast<float>(*n);
  }
  return square;
}

}  // namespace

// A render released after it was stored reads as null, which makes the update end early instead of
// writing to a dead component.
tamrixcore::RenderPtr FeedFacePartRender::GetRenderComponent() const {
  auto render = rawget("render").asHandleOf<tamrixcore::RenderComponent>();
  return render && !render->isReleased() ? render : nullptr;
}

void FeedFacePartRender::SetRenderComponent(const tamrixcore::RenderPtr& render) {
  rawset("render",
         render ? value::Value(std::static_pointer_cast<value::NativeObject>(render)) : value::Value());
}

namespace {

value::ClassPtr MakeFeedFaceSkinRenderRecord(value::ClassTable& classes) {
  return MakeClass<FeedFaceSkinRender>(classes, "FeedFaceSkinRender");
}

}  // namespace

// Hands the class table a builder function, not a finished class.
void DescribeFeedFaceSkinRenderClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FeedFaceSkinRender>(&MakeFeedFaceSkinRenderRecord);
}

namespace {

value::ClassPtr MakeFeedFaceParseRenderRecord(value::ClassTable& classes) {
  return MakeClass<FeedFaceParseRender>(classes, "FeedFaceParseRender");
}

}  // namespace

void DescribeFeedFaceParseRenderClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<FeedFaceParseRender>(&MakeFeedFaceParseRenderRecord);
}

void RegisterFeedFacePartRenderFiles(value::ClassTable& classes) {
  DescribeFeedFaceSkinRenderClass(classes);
  DescribeFeedFaceParseRenderClass(classes);
  core::RegisterBehaviorClassFile<FeedFaceSkinRender>(kFeedFaceSkinRenderPath, classes);
  core::RegisterBehaviorClassFile<FeedFaceParseRender>(kFeedFaceParseRenderPath, classes);
}

// The required inputs are checked before the first SetParameter, so a missing mask, image, size,
// skin list or rectangle leaves the render's parameters as they were instead of half replaced.
void FeedFaceSkinRender::_OnUpdate(double /*frameTime*/) {
  const tamrixcore::RenderPtr render = GetRenderComponent();
  auto segment = LiveComponent<vision::GPUSegmentComponent>(BehaviorNode(*this), CT_CV_GPUSEGMENT);
  if (!render || !segment) return;
  const value::NativePtr mask = segment->GetMask();
  const tamrixcore::TexturePtr image = segment->GetTexture();
  const std::optional<maths::vector2> detect = segment->GetDetectSize();
  const value::TablePtr skins = segment->GetFaceSkins().asTable();
  if (!mask || !image || !detect || !skins) return;
  const std::optional<FacePartRect> rect = ReadFacePartRect(*segment);
  if (!rect) return;
  render->SetParameter("_FgTex", value::Value(mask));
  render->SetParameter("_BgTex", value::Value(std::static_pointer_cast<value::NativeObject>(image)));
  render->SetParameter("_FgRect", value::Value(maths::vector4(rect->position, rect->size)));
  // With fewer than four squares no _SkinRect is written in this update; squares after the fourth
  // are ignored.
  if (skins->length() >= 4) {
    for (std::int64_t i = 1; i <= 4; ++i) {
      const std::optional<maths::vector4> square = Square(skins->at(i));
      // An unreadable square is skipped alone; the others keep their own numbers, so square 3
      // still goes to _SkinRect3.
      if (!square) continue;
      // The detection size is doubled up to (W, H, W, H) to divide both pairs at once: at 640 x
      // 480 the square (64, 48, 128, 96) becomes (0.1, 0.1, 0.2, 0.2).
      const maths::vector4 size(*detect, *detect);
      render->SetParameter("_SkinRect" + std::to_string(i), value::Value(*square / size));
    }
  }
  render->SetParameter("_FgPivot", value::Value(rect->pivot));
  render->SetParameter("_VideoSize", value::Value(*detect));
  render->SetParameter("_Roll", value::Value(maths::vector1{rect->roll}));
}

// The hand-over comes before the mask, size and pivot are read, because it may replace them on the
// GPU segmentation. Its answer is not needed: without a CPU component the GPU segmentation's own
// values are used.
void FeedFaceParseRender::_OnUpdate(double /*frameTime*/) {
  const tamrixcore::NodePtr node = BehaviorNode(*this);
  const tamrixcore::RenderPtr render = GetRenderComponent();
  auto segment = LiveComponent<vision::GPUSegmentComponent>(node, CT_CV_GPUSEGMENT);
  if (!render || !segment) return;
  HandOverCpuRect(node, *segment);
  const value::NativePtr mask = segment->GetMask();
  const std::optional<maths::vector2> detect = segment->GetDetectSize();
  // Only size and pivot are asked for. ReadFacePartRect would also insist on a position and a
  // roll, which this render is not given.
  const std::optional<maths::vector2> size = DataPair(segment->GetData("mlRectSize"), "mlRectSize");
  const std::optional<maths::vector2> pivot = DataPair(segment->GetData("mlRectPivot"), "mlRectPivot");
  if (!mask || !detect || !size || !pivot) return;
  render->SetParameter("_FgTex", value::Value(mask));
  // Dividing both sides by the width keeps the part's proportions: 160 x 120 at a detection width
  // of 640 gives (0.25, 0.1875), still 4 to 3.
  render->SetParameter("_FgRatio", value::Value(*size / detect->x));
  // A part of no size (a CPU segmentation without a rectangle) keeps its pivot at the corner.
  const maths::vector2 relative(size->x != 0.0f ? pivot->x / size->x : 0.0f,
                                size->y != 0.0f ? pivot->y / size->y : 0.0f);
  // The pivot is now a fraction of the part: (80, 30) in a part of 160 x 120 gives (0.5, 0.25).
  render->SetParameter("_FgPivot", value::Value(relative));
}

}  // namespace glimmora::beauty
