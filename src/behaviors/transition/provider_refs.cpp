#include "behaviors/transition/provider_refs.h"

#include "behaviors/transition/categories.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {

const value::Value& ProviderRefs::ProviderOf(Category category) const {
  if (category == Category::Content) return content;
  if (category == Category::Behavior) return behavior;
  return value::Nil();
}

core::ObjectStateWrapper* ProviderRefs::HeldHandle() const {
  if (!handle || handle->id().isAbsent() || handleProvider.isNil()) return nullptr;
  return handle.get();
}

core::ObjectStateWrapper* ProviderRefs::Handle(const value::Table& owner, const value::Value& provider) {
  if (!handle) Rebind(owner, provider);
  return HeldHandle();
}

void ProviderRefs::Rebind(const value::Table& owner, const value::Value& provider) {
  Release();
  if (!core::ObjectStateWrapper::Offers(provider)) return;
  handle = core::ObjectStateWrapper::Make(value::ClassTableOf(owner), provider);
  handleProvider = provider;
}

void ProviderRefs::Release() {
  if (handle) handle->Unref();
  handle = nullptr;
  handleProvider = value::Value();
}

value::TablePtr PropertyChoices(const value::Value& provider) {
  value::TablePtr choices = value::Table::Make();
  if (!core::ObjectStateWrapper::Offers(provider)) return choices;
  const value::Values answer =
      core::ObjectStateWrapper::CallProvider(provider, "GetProperties", {value::Value("boolean")});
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

}  // namespace glimmora::behaviors::transition
