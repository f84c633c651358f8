/*
 * Gives triggers, actions and mutex-group items one way to reach a provider through a single
 * tracker handle, plus by-name access to their stored members. Handle makes the handle through
 * Rebind at first use, and HeldHandle decides whether callers may still use it. SetLeafMember
 * stores a reference without touching the handle, so an existing handle stays on its provider
 * until Rebind or Release runs.
 */
#include "behaviors/transition/provider_refs.h"

#include "behaviors/transition/categories.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {

const value::Value& ProviderRefs::ProviderOf(Category category) const {
  if (category == Category::Content) return content;
  if (category == Category::Behavior) return behavior;
  return value::Nil();
}

// A handle whose id is absent counts as gone, so callers get null although the member stays set.
// Handle then makes no replacement until Release has cleared it.
core::ObjectStateWrapper* ProviderRefs::HeldHandle() const {
  if (!handle || handle->id().isAbsent() || handleProvider.isNil()) return nullptr;
  return handle.get();
}

// The provider matters only while no handle is held; with one in place the argument is not
// compared with handleProvider.
core::ObjectStateWrapper* ProviderRefs::Handle(const value::Table& owner, const value::Value& provider) {
  if (!handle) Rebind(owner, provider);
  return HeldHandle();
}

void ProviderRefs::Rebind(const value::Table& owner, const value::Value& provider) {
  // Released before the protocol check, so a provider without the protocol leaves no handle rather
  // than the previous one.
  Release();
  if (!core::ObjectStateWrapper::Offers(provider)) return;
  handle = core::ObjectStateWrapper::Make(value::ClassTableOf(owner), provider);
  handleProvider = provider;
}

void ProviderRefs::Release() {
  // Unref must come while the pointer is still held; clearing it afterwards makes a second Release
  // do nothing.
  if (handle) handle->Unref();
  handle = nullptr;
  handleProvider = value::Value();
}

value::TablePtr PropertyChoices(const value::Value& provider) {
  value::TablePtr choices = value::Table::Make();
  if (!core::ObjectStateWrapper::Offers(provider)) return choices;
  const value::Values answer =
      core::ObjectStateWrapper::CallProvider(provider, "GetProperties", {value::Value("boolean")});
  // No result counts as no names, and the caller gets an empty list, never null.
  const value::TablePtr names = answer.empty() ? nullptr : answer.front().asTable();
  if (!names) return choices;
  for (std::int64_t i = 1, n = names->length(); i <= n; ++i) {
    value::TablePtr entry = value::Table::Make();
    entry->rawset("key", names->at(i));
    entry->rawset("value", names->at(i));
    choices->push(value::Value(entry));
  }
  return choices;
}

bool GetLeafMember(std::string_view name, const CategoryChoice& category, const ProviderRefs& refs,
                   const value::Value& property, value::Value& out) {
  if (name == "category") {
    out = category.text;
  } else if (name == "content") {
    out = refs.content;
  } else if (name == "behavior") {
    out = refs.behavior;
  } else if (name == "property") {
    out = property;
  } else {
    return false;
  }
  return true;
}

bool SetLeafMember(std::string_view name, CategoryChoice& category, ProviderRefs& refs,
                   value::Value& property, const value::Value& value) {
  if (name == "category") {
    category.Set(value);
  } else if (name == "content") {
    refs.content = value;
  } else if (name == "behavior") {
    refs.behavior = value;
  } else if (name == "property") {
    property = value;
  } else {
    return false;
  }
  return true;
}

}  // namespace glimmora::behaviors::transition
