#pragma once
// ProviderTreeDesc<Self>: what the trigger and the action of a sticker transition share. Each is a
// tree whose inner nodes combine their sub-nodes (`list`, of the same class) and whose leaves
// ("content", "behavior") reach one boolean property of their provider through the object state
// tracker. Both keep the owning machine (`root`), the category, the provider references, the
// property and the sub-nodes, read and write them by name, and release the handle with the tree.
#include <memory>
#include <string>
#include <string_view>

#include "behaviors/transition/categories.h"
#include "behaviors/transition/provider_refs.h"
#include "core/behavior/orvel_behavior.h"
#include "value/table.h"

namespace glimmora::behaviors::transition {

class StickerBehaviorDesc;

template <class Self>
class ProviderTreeDesc : public core::OrvelBehavior {
 public:
  // A machine starting or stopping: nothing for a tree node to do.
  void OnStart() {}
  void OnStop() {}

  Category category() const { return category_.kind; }
  const value::Value& property() const { return property_; }
  ProviderRefs& refs() { return refs_; }
  const value::TablePtr& list() const { return list_; }
  std::shared_ptr<StickerBehaviorDesc> root() const { return root_.lock(); }

  // The inspector's reference setters: the reference stored, the handle made on it anew.
  void PickContent(const value::Value& content);
  void PickBehavior(const value::Value& behavior);
  // The handle, then every sub-node.
  void Release();

 protected:
  // The members every tree node keeps: root, category, content, behavior, property, list and the
  // handle (`stateful`, the node's own: writing it changes nothing). False for another name.
  bool GetTreeBound(std::string_view name, value::Value& out) const;
  bool SetTreeBound(std::string_view name, const value::Value& value);
  // The leaf's handle on the provider its category names (null without one).
  core::ObjectStateWrapper* LeafHandle();
  // The sub-node at a position of the list (from 1) when it is one of this class.
  Self* Sub(std::int64_t i) const;

  std::weak_ptr<StickerBehaviorDesc> root_;
  CategoryChoice category_ = InitialCategory("all");
  ProviderRefs refs_;
  value::Value property_;
  value::TablePtr list_ = value::Table::Make();
};

// The owning machine as a constructor's argument list (absent for none).
value::Values OwnerArguments(const std::shared_ptr<StickerBehaviorDesc>& owner);

}  // namespace glimmora::behaviors::transition
