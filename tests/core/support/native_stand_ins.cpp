#include "core/support/native_stand_ins.h"

#include "core/text_form.h"
#include "platform/corelib/log.h"
#include "platform/corelib/native_registry.h"
#include "testing/unique_name.h"

namespace glimmora::core::test {

const corelib::NativeTypeRecord& StandInActor::Type() {
  static const corelib::NativeTypeRecord& record = []() -> const corelib::NativeTypeRecord& {
    const auto& r = corelib::NativeRegistry::Instance().Register(
        std::make_shared<corelib::NativeTypeRecord>(testing::UniqueName("StandInActor"), nullptr));
    NativeMembers::Instance().Bind(r).member<StandInActor>("Layer", NativeType::DT_INT,
                                                           &StandInActor::GetLayer, &StandInActor::SetLayer);
    return r;
  }();
  return record;
}

const corelib::NativeTypeRecord& StandInNode::Type() {
  static const corelib::NativeTypeRecord& record = []() -> const corelib::NativeTypeRecord& {
    const auto& r = corelib::NativeRegistry::Instance().Register(std::make_shared<corelib::NativeTypeRecord>(
        testing::UniqueName("StandInNode"), &StandInActor::Type(),
        [](const NativePtr&, bool) { return std::make_shared<StandInNode>(); }));
    NativeMembers::Instance()
        .Bind(r)
        .member<StandInNode>("Name", NativeType::DT_STRING, &StandInNode::GetName, &StandInNode::SetName)
        .member<StandInNode>("Visible", NativeType::DT_BOOL, &StandInNode::GetVisible,
                             &StandInNode::SetVisible)
        .member<StandInNode>("Target", NativeType::DT_OBJECT, &StandInNode::GetTarget,
                             &StandInNode::SetTarget, MemberType::MT_REFRENCE);
    return r;
  }();
  return record;
}

std::shared_ptr<StandInNode> StandInNode::Make(std::string name, std::string staticId) {
  auto node = std::make_shared<StandInNode>();
  node->name = Value(std::move(name));
  if (!staticId.empty()) node->SetStaticID(std::move(staticId));
  return node;
}

std::shared_ptr<corelib::NativeObject> StandInNode::Duplicate() const {
  auto copy = std::make_shared<StandInNode>();
  copy->name = name;
  copy->visible = visible;
  copy->target = target;
  ++duplicates;
  return copy;
}

const corelib::NativeTypeRecord& StandInGauge::Type() {
  static const corelib::NativeTypeRecord& record = []() -> const corelib::NativeTypeRecord& {
    const auto& r = corelib::NativeRegistry::Instance().Register(
        std::make_shared<corelib::NativeTypeRecord>(testing::UniqueName("StandInGauge"), nullptr));
    NativeMembers::Instance()
        .Bind(r)
        .member<StandInGauge>("Level", NativeType::DT_INT, &StandInGauge::GetLevel, &StandInGauge::SetLevel)
        .member<StandInGauge>("Label", NativeType::DT_STRING, &StandInGauge::GetLabel,
                              &StandInGauge::SetLabel);
    return r;
  }();
  return record;
}

bool StandInGauge::SetLevel(const Value& v) {
  const std::optional<std::int64_t> n = v.asInteger();
  if (!n || *n < 0 || *n > 10) {
    corelib::ILogSystem::Instance().Error("StandInGauge.Level: the value " + ToText(v) + " is refused");
    return false;
  }
  level = v;
  return true;
}

Value TypeValue(const corelib::NativeTypeRecord& record) {
  return Value(corelib::NativeRegistry::Instance().GetRttiShared(record.name()));
}

const corelib::NativeTypeRecord& StandInTransformType() {
  static const corelib::NativeTypeRecord& record = corelib::NativeRegistry::Instance().Register(
      std::make_shared<corelib::NativeTypeRecord>(testing::UniqueName("StandInTransform"), nullptr));
  return record;
}

}  // namespace glimmora::core::test
