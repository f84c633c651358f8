// The contour settings and operations of SegmentComponent as scripts reach them: the members
// ColorNum, Density, DilateFactor, EnableInContour and EnableRandomColor, and InitContour() and
// GetContour(id); and its occlusion mode (OcclusionMode).
#include <cmath>

#include "platform/tamrixcore/value_convert.h"
#include "platform/vision/field_members.h"
#include "platform/vision/segment_components.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/native_members.h"

namespace glimmora::vision {

void BindSegmentContourMembers(value::ClassTable& classes) {
  value::NativeClass& segment = classes.Install(SegmentComponent::Type());
  segment.add(FieldMember("ColorNum", &SegmentComponent::ColorNum));
  segment.add(FieldMember("Density", &SegmentComponent::Density));
  segment.add(FieldMember("DilateFactor", &SegmentComponent::DilateFactor));
  segment.add(FieldMember("EnableInContour", &SegmentComponent::EnableInContour));
  segment.add(FieldMember("EnableRandomColor", &SegmentComponent::EnableRandomColor));
  // The occlusion mode the component runs in (0 none, 1 landmarks, 2 segmentation): stored, so that a
  // layer of a bundle (makeup_face_seg) finds the mode its author chose.
  segment.add(FieldMember("OcclusionMode", &SegmentComponent::OcclusionMode));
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
