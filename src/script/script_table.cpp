#include "script/script_table.h"

#include "script/lua/host_state.h"

namespace glimmora::script {

ScriptTable::ScriptTable(std::weak_ptr<lua::HostState> host, int id) : host_(std::move(host)), id_(id) {
  KeepEntriesOutside();
}

ScriptTable::~ScriptTable() {
  if (auto host = host_.lock()) host->Forget(id_, static_cast<const core::Table*>(this));
}

core::Value ScriptTable::OutsideGet(const core::Value& key) const {
  auto host = host_.lock();
  return host ? host->TableGet(id_, key) : core::Value();
}

void ScriptTable::OutsideSet(const core::Value& key, core::Value value) {
  if (auto host = host_.lock()) host->TableSet(id_, key, value);
}

std::int64_t ScriptTable::OutsideLength() const {
  auto host = host_.lock();
  return host ? host->TableLength(id_) : 0;
}

std::vector<std::pair<core::Value, core::Value>> ScriptTable::OutsideEntries() const {
  auto host = host_.lock();
  return host ? host->TableEntries(id_) : std::vector<std::pair<core::Value, core::Value>>{};
}

}  // namespace glimmora::script
