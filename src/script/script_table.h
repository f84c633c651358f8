#pragma once
// ScriptTable: the runtime's view of a table that a script handed over. It is a core table whose
// entries stay in the script's table: reads, writes, the length and walks go to it (reads and writes
// honour the script table's metatable, so operations a script class inherits are found by name; a
// walk sees the script table's own entries as they stood at its start). Handed back to a script, it
// is the script's table itself.
//
// It lives while the script reaches the table or the runtime holds the view strongly. Once the host is
// gone, or the script table has been collected, reads answer absent and writes are dropped.
#include <memory>

#include "value/table.h"

namespace glimmora::script {

namespace lua {
class HostState;
}

class ScriptTable final : public value::Table {
 public:
  ScriptTable(std::weak_ptr<lua::HostState> host, int id);
  ~ScriptTable() override;

  int crossingId() const { return id_; }

 protected:
  value::Value OutsideGet(const value::Value& key) const override;
  void OutsideSet(const value::Value& key, value::Value value) override;
  std::int64_t OutsideLength() const override;
  std::vector<std::pair<value::Value, value::Value>> OutsideEntries() const override;

 private:
  std::weak_ptr<lua::HostState> host_;
  int id_;
};

}  // namespace glimmora::script
