#pragma once
// ItemNodeValue: an item parent node as a value, the way the assembly's events carry it in their
// payloads ("OnCreateMeshNode" {item type, exclusion, parent}).
#include <memory>

#include "avatar/halvine3d/model/skined_render_node.h"
#include "value/native_object.h"
#include "value/native_type_record.h"

namespace glimmora::avatar::halvine3d {

class ItemNodeValue : public value::NativeObject {
 public:
  explicit ItemNodeValue(std::shared_ptr<SkinedRenderNode> node) : node(std::move(node)) {}
  std::shared_ptr<SkinedRenderNode> node;

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// The item parent node a value carries; null for any other value.
std::shared_ptr<SkinedRenderNode> ItemNodeOf(const value::Value& v);

}  // namespace glimmora::avatar::halvine3d
