#include "core/support/native_stand_ins.h"

#include "core/value/native_registry.h"
#include "core/value/text_form.h"
#include "platform/corelib/log.h"
#include "testing/unique_name.h"

namespace glimmora::core::test {

const core::NativeTypeRecord& StandInActor::Type() {
  static const core::NativeTypeRecord& record = []() -> const core::NativeTypeRecord& {
    const auto& r = core::NativeRegistry::Instance().Register(
        std::make_shared<core::NativeTypeRecord>(testing::UniqueName("StandInActor"), nullptr));
    NativeMembers::Instance().Bind(r).member<StandInActor>("Layer", NativeType::DT_INT,
                                                           &StandInActor::GetLayer, &StandInActor::SetLayer);
    return r;
  }();
  return record;
}

const core::NativeTypeRecord& StandInNode::Type() {
  static const core::NativeTypeRecord& record = []() -> const core::NativeTypeRecord& {
    const auto& r = core::NativeRegistry::Instance().Register(std::make_shared<core::NativeTypeRecord>(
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

std::shared_ptr<core::NativeObject> StandInNode::Duplicate() const {
  auto copy = std::make_shared<StandInNode>();
  copy->name = name;
  copy->visible = visible;
  copy->target = target;
  ++duplicates;
  return copy;
}

const core::NativeTypeRecord& StandInGauge::Type() {
  static const core::NativeTypeRecord& record = []() -> const core::NativeTypeRecord& {
    const auto& r = core::NativeRegistry::Instance().Register(
        std::make_shared<core::NativeTypeRecord>(testing::UniqueName("StandInGauge"), nullptr));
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

Value TypeValue(const core::NativeTypeRecord& record) {
  return Value(core::NativeRegistry::Instance().GetRttiShared(record.name()));
}

const core::NativeTypeRecord& StandInTransformType() {
  static const core::NativeTypeRecord& record = core::NativeRegistry::Instance().Register(
      std::make_shared<core::NativeTypeRecord>(testing::UniqueName("StandInTransform"), nullptr));
  return record;
}

}  // namespace glimmora::core::test
