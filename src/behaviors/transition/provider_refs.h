#pragma once
// ProviderRefs: the two provider references of a trigger, an action or a mutex-group item (an engine
// content and a behaviour) and the tracker handle of the one in use, made at first use or when the
// user picks a reference in the inspector, and kept until it is released.
#include <string_view>

#include "behaviors/transition/categories.h"
#include "core/state/object_state_wrapper.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviors::transition {

struct ProviderRefs {
  value::Value content;
  value::Value behavior;

  // The reference that a leaf of this category reads: the content for "content", the behaviour for
  // "behavior", none for another category.
  const value::Value& ProviderOf(Category category) const;
  // For the property choices of triggers and actions: the content when one is set, else the
  // behaviour.
  const value::Value& ChoiceProvider() const { return content.isNil() ? behavior : content; }

  // The handle, made on the provider when there is none yet (with the class table of `owner`, the
  // trigger, action or item holding these references). Null when there is no provider, when it lacks
  // the property protocol or when the object the handle tracks has been released.
  core::ObjectStateWrapper* Handle(const value::Table& owner, const value::Value& provider);
  // The handle held now, whatever the category (null when there is none or its object is gone).
  core::ObjectStateWrapper* HeldHandle() const;
  // Releases the handle (if any) and makes one on the provider (none for no provider).
  void Rebind(const value::Table& owner, const value::Value& provider);
  void Release();

  core::ObjectStateWrapperPtr handle;
  value::Value handleProvider;
};

// What every leaf keeps (a trigger's, an action's, a mutex-group item's), read and written by name:
// category, content, behavior and property. False for another name.
bool GetLeafMember(std::string_view name, const CategoryChoice& category, const ProviderRefs& refs,
                   const value::Value& property, value::Value& out);
bool SetLeafMember(std::string_view name, CategoryChoice& category, ProviderRefs& refs,
                   value::Value& property, const value::Value& value);

// The property names a provider offers ("boolean"), in its order, as a choice list of records
// {key = name, value = name}; empty without a provider or the protocol.
value::TablePtr PropertyChoices(const value::Value& provider);

}  // namespace glimmora::behaviors::transition
