// The contour settings and operations of SegmentComponent as scripts reach them: the members
// ColorNum, Density, DilateFactor, EnableInContour and EnableRandomColor, and InitContour() and
// GetContour(id); and its occlusion mode (OcclusionMode).
#include "platform/tamrixcore/value_convert.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/native_members.h"

namespace glimmora::vision {
namespace {

template <class Field>
value::NativeMember SettingMember(const char* name, Field SegmentComponent::*field) {
  value::NativeMember member;
  member.name = name;
  if constexpr (std::is_same_v<Field, bool>)
    member.kind = value::NativeType::DT_BOOL;
  else if constexpr (std::is_same_v<Field, double>)
    member.kind = value::NativeType::DT_FLOAT;
  else
    member.kind = value::NativeType::DT_INT;
  member.get = [field](const value::NativeObject& o) -> value::Value {
    const Field v = static_cast<const SegmentComponent&>(o).*field;
    if constexpr (std::is_same_v<Field, bool>)
      return value::Bool(v);
    else if constexpr (std::is_same_v<Field, double>)
      return value::Num(v);
    else
      return value::Int(v);
  };
  member.set = [field](value::NativeObject& o, const value::Value& v) {
    if constexpr (std::is_same_v<Field, bool>) {
      const std::optional<bool> b = tamrixcore::ToBoolean(v);
      if (b) static_cast<SegmentComponent&>(o).*field = *b;
      return b.has_value();
    } else {
      const std::optional<double> n = tamrixcore::ToNumber(v);
      if (n) static_cast<SegmentComponent&>(o).*field = static_cast<Field>(*n);
      return n.has_value();
    }
  };
  return member;
}

std::shared_ptr<SegmentComponent> Self(const value::Values& args) {
  return value::Arg(args, 0).asHandleOf<SegmentComponent>();
}

}  // namespace

void BindSegmentContourMembers() {
  auto& classes = runtime::Current().Get<value::ClassTable>();
  value::NativeClass& segment = classes.Install(SegmentComponent::Type());
  segment.add(SettingMember("ColorNum", &SegmentComponent::ColorNum));
  segment.add(SettingMember("Density", &SegmentComponent::Density));
  segment.add(SettingMember("DilateFactor", &SegmentComponent::DilateFactor));
  segment.add(SettingMember("EnableInContour", &SegmentComponent::EnableInContour));
  segment.add(SettingMember("EnableRandomColor", &SegmentComponent::EnableRandomColor));
  // The occlusion mode the component runs in (0 none, 1 landmarks, 2 segmentation): stored, so that a
  // layer of a bundle (makeup_face_seg) finds the mode its author chose.
  segment.add(SettingMember("OcclusionMode", &SegmentComponent::OcclusionMode));
  classes.EngineOperation(SegmentComponent::Type(), "InitContour",
                          value::MakeFunction("InitContour", [](const value::Values& args) -> value::Values {
                            auto self = Self(args);
                            if (!self) return {value::Value()};
                            return {value::Int(self->InitContour())};
                          }));
  classes.EngineOperation(SegmentComponent::Type(), "GetContour",
                          value::MakeFunction("GetContour", [](const value::Values& args) -> value::Values {
                            auto self = Self(args);
                            const std::optional<double> id = tamrixcore::ToNumber(value::Arg(args, 1));
                            if (!self || !id) return {value::Value(value::Table::Make())};
                            return {self->GetContour(static_cast<std::int64_t>(*id))};
                          }));
}

}  // namespace glimmora::vision
