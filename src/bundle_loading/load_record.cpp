/*
 * Makes the load record and works on its parts. References are queued by stored id while objects
 * are still being created; resolving later matches the queue against nodemap, calls the action of
 * each target it finds and puts the rest back. Both sides reach the parts through Part, so a
 * record that lacks them still works.
 */
#include "bundle_loading/load_record.h"

#include <vector>

#include "bundle_loading/loading_names.h"
#include "bundle_loading/stored_ids.h"
#include "core/logging.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::bundle_loading {
namespace {

// Whatever lies under name that is not a table is replaced by a fresh one, stored back so that
// later calls share it.
TablePtr Part(const Value& record, std::string_view name, TablePtr (*make)()) {
  TablePtr table = record.asTable();
  if (!table) return nullptr;
  TablePtr part = table->rawget(name).asTable();
  if (!part) {
    part = make();
    table->rawset(name, Value(part));
  }
  return part;
}

TablePtr MakeTable() {
  return Table::Make();
}
TablePtr MakeStoredIds() {
  return StoredIds::Make();
}

}  // namespace

TablePtr MakeLoadRecord() {
  TablePtr record = Table::Make();
  record->rawset("nodemap", Value(MakeStoredIds()));
  record->rawset("callbacks", Value(Table::Make()));
  return record;
}

TablePtr NodeMap(const Value& record) {
  return Part(record, "nodemap", MakeStoredIds);
}
TablePtr Callbacks(const Value& record) {
  return Part(record, "callbacks", MakeTable);
}

void AddPendingReference(const Value& record, const Value& key, Value func) {
  TablePtr callbacks = Callbacks(record);
  if (!callbacks) return;
  TablePtr entry = Table::Make();
  entry->rawset("key", key);
  entry->rawset("func", std::move(func));
  callbacks->push(Value(entry));
}

int ResolvePendingReferences(const Value& record) {
  TablePtr callbacks = Callbacks(record);
  TablePtr nodemap = NodeMap(record);
  if (!callbacks || !nodemap) return 0;
  // The actions may add references of their own; only those present now are tried.
  const std::int64_t n = callbacks->length();
  std::vector<Value> pending;
  int done = 0;
  for (std::int64_t i = 1; i <= n; ++i) {
    const Value entry = callbacks->at(i);
    TablePtr reference = entry.asTable();
    // An entry that is no table is neither tried nor kept, as the refill below leaves it out.
    if (!reference) continue;
    const Value key = reference->rawget("key");
    const Value target = key.isAbsent() ? Value() : nodemap->rawget(key);
    if (!target.isAbsent()) {
      Call(reference->rawget("func"), {target});
      ++done;
    } else {
      ERROR("unkown reference object id: " + ToText(key));
      pending.push_back(entry);
    }
  }
  // Keep what is still pending, and anything the actions appended meanwhile, in order.
  for (std::int64_t i = n + 1; i <= callbacks->length(); ++i) pending.push_back(callbacks->at(i));
  // The same table is refilled, so its holders see the result. With three references, of which the
  // second is found and its action adds one, it ends as first, third, new.
  callbacks->clear();
  for (Value& entry : pending) callbacks->push(std::move(entry));
  return done;
}

}  // namespace glimmora::bundle_loading
