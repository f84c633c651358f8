// The stored members of the classifier (Enable, FaceExpression, HandClassify) and of the cat-face
// detector (Enable, Type, the bit set of what it detects), which scene bundles set.
#include "platform/tamrixcore/value_convert.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/field_members.h"
#include "platform/vision/recognition_component.h"
#include "value/bound_value.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::vision {
namespace {

value::NativeMember CatFaceTypes() {
  value::NativeMember member;
  member.name = "Type";
  member.kind = value::NativeType::DT_INT;
  member.get = [](const value::NativeObject& o) {
    return value::Int(static_cast<const CatFaceComponent&>(o).GetDetectTypes());
  };
  member.set = [](value::NativeObject& o, const value::Value& v) {
    const std::optional<std::int64_t> n = value::Bound<std::int64_t>::From(v);  // a whole number
    if (n) static_cast<CatFaceComponent&>(o).SetDetectTypes(*n);
    return n.has_value();
  };
  return member;
}

// GetResultById for scripts: a list of records {ActionName = name, Rect = {x, y, width, height}},
// or nil.
value::Value ResultsById(const ClassifyComponent& classify, std::int64_t person) {
  const auto results = classify.GetResultById(person);
  if (!results) return value::Value();
  value::TablePtr list = value::Table::Make();
  for (const ClassifyResult& result : *results) {
    value::TablePtr record = value::Table::Make();
    record->rawset("ActionName", value::Value(result.ActionName));
    value::TablePtr rect = value::Table::Make();
    for (double n : result.Rect) rect->push(value::Num(n));
    record->rawset("Rect", value::Value(rect));
    list->push(value::Value(record));
  }
  return value::Value(list);
}

}  // namespace

void BindDetectorMembers(value::ClassTable& classes) {
  auto& classify = classes.Install(ClassifyComponent::Type());
  classify.add(FieldMember("Enable", &ClassifyComponent::Enable));
  classify.add(FieldMember("FaceExpression", &ClassifyComponent::FaceExpression));
  classify.add(FieldMember("HandClassify", &ClassifyComponent::HandClassify));
  value::ClassBuilder<ClassifyComponent>(classes).Method("GetResultById", &ResultsById);
  auto& cat = classes.Install(CatFaceComponent::Type());
  cat.add(FieldMember("Enable", &CatFaceComponent::Enable));
  cat.add(CatFaceTypes());
}

}  // namespace glimmora::vision
