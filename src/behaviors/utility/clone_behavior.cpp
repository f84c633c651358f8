#include "behaviors/utility/clone_behavior.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::utility {
namespace {

using T = CloneBehavior;

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<T>(runtime, classes, "CloneBehavior");
  ArrayMember(cls, "trackPersonIDList", [](const value::Value&) { return value::Int(1); });
  PlainMember(cls, "applyMale");
  PlainMember(cls, "applyFemale");
  return cls;
}

}  // namespace

void RegisterCloneBehavior(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<CloneBehavior>([&runtime, &classes] { return MakeClass(runtime, classes); });
  core::RegisterBehaviorClassFile<CloneBehavior>(kCloneBehaviorPath, classes);
}

std::span<const BoundField<T>> CloneBehavior::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"trackPersonIDList", bound::Read<&T::trackPersonIDList_>,
       [](T& self, const value::Value& v) { self.trackPersonIDList_ = v.isTable() ? v : value::Value(); }},
      bound::Switch<&T::applyMale_>("applyMale"),
      bound::Switch<&T::applyFemale_>("applyFemale")};
  return kFields;
}

void CloneBehavior::_OnStart() {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  if (!node) return;
  // The pass tells the subtree that serialisation starts and finishes; its result is not needed.
  runtime_.Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(node));
  ++passes_;
}

}  // namespace glimmora::behaviors::utility
