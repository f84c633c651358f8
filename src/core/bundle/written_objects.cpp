/*
 * Probes values for identity, class and operations without failing on the wrong kind: a value that
 * is neither a handle nor a table gets an empty text or false.
 */
#include "core/bundle/written_objects.h"

#include "core/object_model.h"
#include "value/table.h"

namespace glimmora::core::bundle {

std::string StaticIdOf(const Value& value) {
  if (NativePtr native = value.asHandle()) return native->GetStaticID();
  if (TablePtr table = value.asTable()) {
    const Value id = GetStaticID(*table);
    if (const std::string* s = id.asString()) return *s;
  }
  return {};
}

bool IsScriptObject(const Value& value) {
  // The class link is tested first, so a plain table is refused before its type name is looked up.
  if (!value.isTable() || !value.tablePointer()->classLink()) return false;
  const Value name = GetTypeName(value);
  return name.isString() && !name.asString()->empty();
}

bool Offers(const Value& value, std::string_view name) {
  const Table* table = value.tablePointer();
  return table != nullptr && table->get(name).isFunction();
}

}  // namespace glimmora::core::bundle
