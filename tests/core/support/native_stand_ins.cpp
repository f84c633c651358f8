#include "core/support/native_stand_ins.h"

#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::core::test {

const value::NativeTypeRecord& StandInActor::Type() {
  static const NativeTypePtr record = MakeNativeType("StandInActor", nullptr);
  return testing::InstalledClass(record, [](NativeClass& c) {
    c.member<StandInActor>("Layer", NativeType::DT_INT, &StandInActor::GetLayer, &StandInActor::SetLayer);
  });
}

const value::NativeTypeRecord& StandInNode::Type() {
  static const NativeTypePtr record =
      MakeNativeType("StandInNode", &StandInActor::Type(),
                     [](const NativePtr&, bool) { return std::make_shared<StandInNode>(); });
  return testing::InstalledClass(
      record,
      [](NativeClass& c) {
        c.member<StandInNode>("Name", NativeType::DT_STRING, &StandInNode::GetName, &StandInNode::SetName)
            .member<StandInNode>("Visible", NativeType::DT_BOOL, &StandInNode::GetVisible,
                                 &StandInNode::SetVisible)
            .member<StandInNode>("Target", NativeType::DT_OBJECT, &StandInNode::GetTarget,
                                 &StandInNode::SetTarget, MemberType::MT_REFRENCE);
      },
      &StandInActor::Type);
}

std::shared_ptr<StandInNode> StandInNode::Make(std::string name, std::string staticId) {
  auto node = std::make_shared<StandInNode>();
  node->name = Value(std::move(name));
  if (!staticId.empty()) node->SetStaticID(std::move(staticId));
  return node;
}

std::shared_ptr<value::NativeObject> StandInNode::Duplicate() const {
  auto copy = std::make_shared<StandInNode>();
  copy->name = name;
  copy->visible = visible;
  copy->target = target;
  ++duplicates;
  return copy;
}

const value::NativeTypeRecord& StandInGauge::Type() {
  static const NativeTypePtr record = MakeNativeType("StandInGauge", nullptr);
  return testing::InstalledClass(record, [](NativeClass& c) {
    c.member<StandInGauge>("Level", NativeType::DT_INT, &StandInGauge::GetLevel, &StandInGauge::SetLevel)
        .member<StandInGauge>("Label", NativeType::DT_STRING, &StandInGauge::GetLabel,
                              &StandInGauge::SetLabel);
  });
}

bool StandInGauge::SetLevel(const Value& v) {
  const std::optional<std::int64_t> n = v.asInteger();
  if (!n || *n < 0 || *n > 10) {
    corelib::LogError("StandInGauge.Level: the value " + ToText(v) + " is refused");
    return false;
  }
  level = v;
  return true;
}

Value TypeValue(const value::NativeTypeRecord& record) {
  return Value(runtime::Current().Get<value::ClassTable>().GetRttiShared(record.name()));
}

const value::NativeTypeRecord& StandInTransformType() {
  static const NativeTypePtr record = MakeNativeType("StandInTransform", nullptr);
  return testing::InstalledClass(record);
}

}  // namespace glimmora::core::test
