#include "core/bundle/memory_form.h"

#include "core/bundle/form_map.h"

namespace glimmora::core::bundle {

TablePtr WriteMemoryForm(const TablePtr& entries, std::int64_t version) {
  FormWriting writing;
  const Table* entry = entries ? entries->at(1).tablePointer() : nullptr;
  if (!entry) return MemoryFormOf(nullptr, Value(), version);
  return MemoryFormOf(ClassOfEntry(*entry, Value(), writing), entry->rawget(writing.typeName), version);
}

}  // namespace glimmora::core::bundle
