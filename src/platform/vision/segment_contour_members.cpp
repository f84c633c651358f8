// The contour settings and operations of SegmentComponent as scripts reach them: the members
// ColorNum, Density, DilateFactor, EnableInContour and EnableRandomColor, and InitContour() and
// GetContour(id); and its occlusion mode (OcclusionMode).
#include <cmath>

#include "platform/tamrixcore/value_convert.h"
#include "platform/vision/segment_components.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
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
  value::ClassBuilder<SegmentComponent>(classes)
      .Method("InitContour", [](SegmentComponent& self) { return value::Int(self.InitContour()); })
      // A contour id is a number (a fraction is cut); another value, or one beyond the integers,
      // answers the empty list.
      .Method("GetContour", [](SegmentComponent& self, const value::Value& given) {
        const std::optional<double> id = tamrixcore::ToNumber(given);
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        if (!id || !std::isfinite(*id) || std::trunc(*id) >= kLimit || std::trunc(*id) < -kLimit)
          return value::Value(value::Table::Make());
        return self.GetContour(static_cast<std::int64_t>(*id));
      });
}

}  // namespace glimmora::vision
