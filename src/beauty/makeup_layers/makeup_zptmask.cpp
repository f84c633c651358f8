#include "beauty/makeup_layers/makeup_zptmask.h"

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

value::Value IntegerMember() {
  auto get = value::MakeFunction("get", [](const value::Values& a) -> value::Values {
    auto self = std::dynamic_pointer_cast<MakeupZptMask>(value::Arg(a, 0).asTable());
    return {self ? value::Int(self->GetEdgeFeatherRadius()) : value::Value()};
  });
  auto set = value::MakeFunction("set", [](const value::Values& a) -> value::Values {
    auto self = std::dynamic_pointer_cast<MakeupZptMask>(value::Arg(a, 0).asTable());
    const auto number = value::Arg(a, 1).asNumber();
    if (!self || !number) return {value::Bool(false)};
    self->SetEdgeFeatherRadius(static_cast<std::int64_t>(*number));
    return {};
  });
  return value::Value(
      core::Construct(core::types::ScriptTypes().IntType,
                      {value::Value(), value::Value(), value::Value(get), value::Value(set)}));
}

value::ClassPtr MakeClass() {
  value::ClassPtr cls = core::DefineBehavior<MakeupZptMask>("makeup_zptmask", MakeupBase::Class());
  core::MemberRegister(cls, "EdgeFeatherRadius", IntegerMember());
  return cls;
}

// A {x, y} list's two numbers, or absent.
std::optional<maths::vector2> Pair(const value::Value& data, std::string_view key) {
  const value::TablePtr table = data.asTable();
  const value::TablePtr list = table ? table->rawget(key).asTable() : nullptr;
  if (!list) return std::nullopt;
  const auto x = list->rawget(value::Int(1)).asNumber();
  const auto y = list->rawget(value::Int(2)).asNumber();
  if (!x || !y) return std::nullopt;
  return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
}

}  // namespace

const value::ClassPtr& MakeupZptMask::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] { return MakeClass(); });
}

void RegisterMakeupZptMaskFile() {
  core::RegisterBehaviorFile(kMakeupZptMaskPath, [] {
    return value::Value(std::static_pointer_cast<value::Table>(MakeupZptMask::Class()));
  });
}

std::shared_ptr<vision::SegmentComponent> MakeupZptMask::GetSegmentComponent() {
  const tamrixcore::NodePtr node = Node();
  auto segment = node ? node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT) : nullptr;
  segment_ = segment && !segment->isReleased() ? segment : nullptr;
  if (!segment_) core::ERROR("[makeup_zptmask]" + MakeupName() + ": We Have No Segment Component!");
  return segment_;
}

bool MakeupZptMask::IUpdateParameters() {
  const std::shared_ptr<vision::SegmentComponent> segment = GetSegmentComponent();
  const tamrixcore::RenderPtr render = BGetRender();
  if (segment && render) {
    // The component masks the layer's person (as makeup_face_seg's FaceID setter hands it on).
    segment->FaceID = BGetFaceID();
    segment->EdgeFeatherRadius = EdgeFeatherRadius;
    const std::optional<maths::vector2> position = Pair(segment->GetData("mlRectPosition"), "mlRectPosition");
    const std::optional<maths::vector2> size = Pair(segment->GetData("mlRectSize"), "mlRectSize");
    if (position && size)
      SetFirstMaterialParameter("_MaskInfoZpt",
                                value::Value(maths::vector4(position->x, position->y, size->x, size->y)));
    SetFirstMaterialParameter("_UseZptMask", value::Value(maths::vector1(1.0f)));
    SetFirstMaterialParameter("_MaskMap", value::Value(segment->GetMask()));
  }
  if (recognition_ && !recognition_->isReleased())
    if (const std::optional<maths::vector2> detect = recognition_->DetectSize())
      SetFirstMaterialParameter("_VideoSize", value::Value(*detect));
  return true;
}

}  // namespace glimmora::beauty
