/*
 * Implements the tree part common to triggers and actions: each node holds its own provider handle
 * and a list of sub-nodes of the same class. Picking a reference rebinds the handle at once,
 * LeafHandle makes it on demand from the category, and Release walks down the tree. The by-name
 * accessors try the leaf members first, then the tree's own.
 */
#include "behaviors/transition/provider_tree_desc.h"

#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_trigger_desc.h"
#include "behaviors/transition/tree_members.h"

namespace glimmora::behaviors::transition {

template <class Self>
void ProviderTreeDesc<Self>::PickContent(const value::Value& content) {
  refs_.content = content;
  refs_.Rebind(*this, content);
}

template <class Self>
void ProviderTreeDesc<Self>::PickBehavior(const value::Value& behavior) {
  refs_.behavior = behavior;
  refs_.Rebind(*this, behavior);
}

template <class Self>
void ProviderTreeDesc<Self>::Release() {
  refs_.Release();
  // Elements of another class come back from Sub as null and are skipped; the others release their
  // own sub-nodes in turn.
  for (std::int64_t i = 1, n = list_->length(); i <= n; ++i)
    if (Self* sub = Sub(i)) sub->Release();
}

template <class Self>
Self* ProviderTreeDesc<Self>::Sub(std::int64_t i) const {
  return ElementAs<Self>(*list_, i);
}

template <class Self>
core::ObjectStateWrapper* ProviderTreeDesc<Self>::LeafHandle() {
  return refs_.Handle(*this, refs_.ProviderOf(category_.kind));
}

template <class Self>
bool ProviderTreeDesc<Self>::GetTreeBound(std::string_view name, value::Value& out) const {
  if (GetLeafMember(name, category_, refs_, property_, out)) return true;
  if (name == "root") {
    out = OwnerValue(root_);
  } else if (name == "list") {
    out = value::Value(list_);
  } else if (name == "stateful") {
    // The raw handle is shown here, even one that HeldHandle would turn down because its object is
    // gone.
    out = refs_.handle ? value::Value(std::static_pointer_cast<value::Table>(refs_.handle)) : value::Value();
  } else {
    return false;
  }
  return true;
}

template <class Self>
bool ProviderTreeDesc<Self>::SetTreeBound(std::string_view name, const value::Value& value) {
  if (SetLeafMember(name, category_, refs_, property_, value)) return true;
  if (name == "root") {
    // Stored as a weak pointer, so a node does not keep its machine alive and root() gives null
    // once the machine is gone.
    root_ = OwnerOf(value);
  } else if (name == "list") {
    // Anything but a table becomes a new empty list, which keeps list_ non-null for the loops that
    // read its length unchecked.
    list_ = value.isTable() ? value.asTable() : value::Table::Make();
  } else if (name == "stateful") {
    // The handle is the node's own: nothing outside replaces it.
  } else {
    return false;
  }
  return true;
}

// The template's members are defined in this source file, so each class used as Self needs its
// instantiation here or its users fail to link.
template class ProviderTreeDesc<StickerActionDesc>;
template class ProviderTreeDesc<StickerTriggerDesc>;

value::Values OwnerArguments(const std::shared_ptr<StickerBehaviorDesc>& owner) {
  return {owner ? value::Value(std::static_pointer_cast<value::Table>(owner)) : value::Value()};
}

void OwnerAndCategoryMembers(const value::ClassPtr& cls, const value::ClassTable& classes,
                             value::Value categories) {
  ReferenceMember(cls, "root", value::Value(core::OrvelBehavior::Class(classes)));
  ComboMember(cls, "category", std::move(categories));
}

}  // namespace glimmora::behaviors::transition
