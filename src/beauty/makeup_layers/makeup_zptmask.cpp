/*
 * Feeds a makeup layer's material from the segmentation component on the same node: the mask, its
 * rectangle and the detection size. Each update looks the component up again, writes the person
 * and feather radius to it, then reads its results into material parameters. The radius is also a
 * script member, with its own checks on what a script may assign.
 */
#include "beauty/makeup_layers/makeup_zptmask.h"

#include <cmath>

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

value::Value IntegerMember() {
  auto get = core::BindFunction("get", [](const value::Value& object) {
    // An object of another class reads as nil.
    auto self = std::dynamic_pointer_cast<MakeupZptMask>(object.asTable());
    return self ? value::Int(self->GetEdgeFeatherRadius()) : value::Value();
  });
  // A radius is a whole number (a fraction is cut); anything else, or a number beyond the integers,
  // is refused with false.
  auto set =
      core::BindFunction("set", [](const value::Value& object, const value::Value& given) -> value::Values {
        auto self = std::dynamic_pointer_cast<MakeupZptMask>(object.asTable());
        const std::optional<double> number = given.asNumber();
        // The largest 64-bit integer, 2^63 - 1, has no exact double, so the upper test refuses
        // 2^63 itself with >=, while -2^63 is a valid integer and passes the lower one. The check
        // must precede the cast, which is undefined outside the range. 2.7 is stored as 2 and -2.7
        // as -2.
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        if (!self || !number || !std::isfinite(*number) || std::trunc(*number) >= kLimit ||
            std::trunc(*number) < -kLimit)
          return {value::Bool(false)};
        self->SetEdgeFeatherRadius(static_cast<std::int64_t>(*number));
        // Success returns no values at all, unlike the single false of a refusal.
        return {};
      });
  return value::Value(
      core::Construct(core::types::ScriptTypes().IntType,
                      {value::Value(), value::Value(), value::Value(get), value::Value(set)}));
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls =
      core::DefineRuntimeBehavior<MakeupZptMask>(runtime, "makeup_zptmask", MakeupBase::Class(classes));
  core::MemberRegister(cls, "EdgeFeatherRadius", IntegerMember());
  return cls;
}

// A {x, y} list's two numbers, or absent.
std::optional<maths::vector2> Pair(const value::Value& data, std::string_view key) {
  // The list sits one level down, under the same name the data was asked for: {mlRectSize = {0.5,
  // 0.25}} gives (0.5, 0.25). If either number is missing, the whole pair is absent.
  const value::TablePtr table = data.asTable();
  const value::TablePtr list = table ? table->rawget(key).asTable() : nullptr;
  if (!list) return std::nullopt;
  const auto x = list->rawget(value::Int(1)).asNumber();
  const auto y = list->rawget(value::Int(2)).asNumber();
  if (!x || !y) return std::nullopt;
  return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
}

}  // namespace

void DescribeMakeupZptMaskClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeMakeupBaseClass(runtime, classes);  // the class it extends
  classes.DescribeScriptClass<MakeupZptMask>([&runtime, &classes] { return MakeClass(runtime, classes); });
}

void RegisterMakeupZptMaskFile(runtime::Runtime& runtime, value::ClassTable& classes) {
  DescribeMakeupZptMaskClass(runtime, classes);
  core::RegisterBehaviorClassFile<MakeupZptMask>(kMakeupZptMaskPath, classes);
}

std::shared_ptr<vision::SegmentComponent> MakeupZptMask::GetSegmentComponent() {
  const tamrixcore::NodePtr node = Node();
  auto segment = node ? node->GetComponentAs<vision::SegmentComponent>(vision::CT_SEGMENT) : nullptr;
  // A released component is treated as none, and the member then drops the one found earlier.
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
    // Both halves are needed: position (0.1, 0.2) and size (0.5, 0.4) become (0.1, 0.2, 0.5, 0.4).
    // With one absent, this update does not touch the parameter, though the mask below is still
    // set.
    if (position && size)
      SetFirstMaterialParameter("_MaskInfoZpt",
                                value::Value(maths::vector4(position->x, position->y, size->x, size->y)));
    SetFirstMaterialParameter("_UseZptMask", value::Value(maths::vector1{1.0f}));
    SetFirstMaterialParameter("_MaskMap", value::Value(segment->GetMask()));
  }
  // Kept outside the block above, so the detection size is passed on even without a segmentation
  // component.
  if (recognition_ && !recognition_->isReleased())
    if (const std::optional<maths::vector2> detect = recognition_->DetectSize())
      SetFirstMaterialParameter("_VideoSize", value::Value(*detect));
  // True even when the component or the render is missing, unlike MakeupMark's update, which
  // answers false without a render.
  return true;
}

}  // namespace glimmora::beauty
