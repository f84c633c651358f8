/*
 * Forwards each table operation to the host state under the table's crossing id. The host is
 * locked anew for each call, so a view that outlives it answers absent, 0 or an empty list.
 */
#include "script/script_table.h"

#include "script/lua/host_state.h"

namespace glimmora::script {

ScriptTable::ScriptTable(std::weak_ptr<lua::HostState> host, int id) : host_(std::move(host)), id_(id) {
  KeepEntriesOutside();
}

ScriptTable::~ScriptTable() {
  // The host gets the address as a value::Table pointer, beside the id, to identify the view being
  // destroyed.
  if (auto host = host_.lock()) host->Forget(id_, static_cast<const value::Table*>(this));
}

value::Value ScriptTable::OutsideGet(const value::Value& key) const {
  auto host = host_.lock();
  return host ? host->TableGet(id_, key) : value::Value();
}

void ScriptTable::OutsideSet(const value::Value& key, value::Value value) {
  if (auto host = host_.lock()) host->TableSet(id_, key, value);
}

std::int64_t ScriptTable::OutsideLength() const {
  auto host = host_.lock();
  return host ? host->TableLength(id_) : 0;
}

std::vector<std::pair<value::Value, value::Value>> ScriptTable::OutsideEntries() const {
  auto host = host_.lock();
  return host ? host->TableEntries(id_) : std::vector<std::pair<value::Value, value::Value>>{};
}

}  // namespace glimmora::script
