#pragma once
// The inspector's members the sticker transition's trees describe alike: the owner and category a
// trigger and an action start with, the provider references they share with a mutex-group item, and
// their list of sub-nodes.
#include <memory>

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
#include "core/behavior/orvel_behavior.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {

// `root` (the owning machine, never shown) and `category` over its choices.
void OwnerAndCategoryMembers(const value::ClassPtr& cls, const value::ClassTable& classes,
                             value::Value categories);

// `content` (an engine content) and `behavior` (a behaviour), picked through T's PickContent and
// PickBehavior.
template <class T>
void ProviderMembers(const value::ClassPtr& cls, const value::ClassTable& classes) {
  ReferenceMember(cls, "content", NativeTypeNamed(classes, "IContent"),
                  Setter<T>([](T& self, const value::Value& v) { self.PickContent(v); }));
  ReferenceMember(cls, "behavior", value::Value(core::OrvelBehavior::Class(classes)),
                  Setter<T>([](T& self, const value::Value& v) { self.PickBehavior(v); }));
}

// `list`: the inspector adds a T made with the same owner, shown by the category rule.
template <class T>
void SubNodeListMember(const value::ClassPtr& cls, value::ClassTable& classes) {
  ArrayMember(
      cls, "list",
      [&classes](const value::Value& owner) {
        auto node = std::dynamic_pointer_cast<T>(owner.asTable());
        return value::Value(T::Make(classes, node ? node->root() : nullptr));
      },
      {}, ItemTag(ShallShowByCategoryRule()));
}

}  // namespace glimmora::behaviors::transition
