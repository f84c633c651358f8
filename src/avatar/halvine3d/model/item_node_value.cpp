/*
 * Builds the wrapper's type record on the first call to Type, shares it from then on, and unwraps
 * values by their handle type.
 */
#include "avatar/halvine3d/model/item_node_value.h"

namespace glimmora::avatar::halvine3d {

const value::NativeTypeRecord& ItemNodeValue::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("halvine3d.SkinedRenderNode", nullptr);
  return *record;
}

std::shared_ptr<SkinedRenderNode> ItemNodeOf(const value::Value& v) {
  const auto held = v.asHandleOf<ItemNodeValue>();
  return held ? held->node : nullptr;
}

}  // namespace glimmora::avatar::halvine3d
