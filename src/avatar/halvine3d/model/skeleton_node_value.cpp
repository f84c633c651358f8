/*
 * Lets values carry skeleton nodes: one type record is made at the first call and shared
 * afterwards, and unwrapping a value that holds no such node gives null.
 */
#include "avatar/halvine3d/model/skeleton_node_value.h"

namespace glimmora::avatar::halvine3d {

const value::NativeTypeRecord& SkeletonNodeValue::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("halvine3d.SkeletonNode", nullptr);
  return *record;
}

std::shared_ptr<SkeletonNode> SkeletonNodeOf(const value::Value& v) {
  const auto held = v.asHandleOf<SkeletonNodeValue>();
  return held ? held->node : nullptr;
}

}  // namespace glimmora::avatar::halvine3d
