#pragma once
// SkeletonNodeValue: a skeleton node as a value, the way the assembly's events carry it in their
// payloads ("OnCreateSkeletonFinished" {has scale, skeleton node, pose node}).
#include <memory>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "value/native_object.h"
#include "value/native_type_record.h"

namespace glimmora::avatar::halvine3d {

class SkeletonNodeValue : public value::NativeObject {
 public:
  explicit SkeletonNodeValue(std::shared_ptr<SkeletonNode> node) : node(std::move(node)) {}
  std::shared_ptr<SkeletonNode> node;

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

// The skeleton node a value carries; null for any other value.
std::shared_ptr<SkeletonNode> SkeletonNodeOf(const value::Value& v);

}  // namespace glimmora::avatar::halvine3d
