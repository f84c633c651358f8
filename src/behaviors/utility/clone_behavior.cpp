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

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "CloneBehavior");
  ArrayMember(cls, "trackPersonIDList", [](const value::Value&) { return value::Int(1); });
  PlainMember(cls, "applyMale");
  PlainMember(cls, "applyFemale");
  return cls;
}

}  // namespace

void RegisterCloneBehavior(value::ClassTable& classes) {
  classes.DescribeScriptClass<CloneBehavior>(&MakeClass);
  core::RegisterBehaviorClassFile<CloneBehavior>(kCloneBehaviorPath, classes);
}

bool CloneBehavior::GetBound(std::string_view name, value::Value& out) const {
  if (name == "trackPersonIDList") {
    out = trackPersonIDList_;
  } else if (name == "applyMale") {
    out = value::Bool(applyMale_);
  } else if (name == "applyFemale") {
    out = value::Bool(applyFemale_);
  } else {
    return false;
  }
  return true;
}

bool CloneBehavior::SetBound(std::string_view name, const value::Value& v) {
  if (name == "trackPersonIDList") {
    trackPersonIDList_ = v.isTable() ? v : value::Value();
  } else if (name == "applyMale") {
    applyMale_ = NumberOr(v, applyMale_ ? 1 : 0) != 0;
  } else if (name == "applyFemale") {
    applyFemale_ = NumberOr(v, applyFemale_ ? 1 : 0) != 0;
  } else {
    return false;
  }
  return true;
}

void CloneBehavior::_OnStart() {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  if (!node) return;
  // The pass tells the subtree that serialisation starts and finishes; its result is not needed.
  runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(node));
  ++passes_;
}

}  // namespace glimmora::behaviors::utility
