#pragma once
// StoredIds: the map of a load record from stored static ids to the objects read for them
// (load_record.h). Seen from outside it is a table like any other. A load writes one entry for every
// record that stores an id, thousands of them, and looks few of them up (for the references and
// prefab instances it meets, if any), so the writes are kept in the order they come and go into the
// table at its first read: from then on it holds exactly what it would have held had each write gone
// in at once, and every later write goes in straight away.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "bundle_loading/loading_names.h"
#include "value/table.h"

namespace glimmora::bundle_loading {

class StoredIds : public Table {
 public:
  StoredIds();
  static std::shared_ptr<StoredIds> Make() { return std::make_shared<StoredIds>(); }

  // Room for that many more writes before the first read.
  void Expect(std::size_t writes);
  // What rawset(id, object) does, with the id handed over instead of copied.
  void Take(Value id, Value object);

 protected:
  Value OutsideGet(const Value& key) const override;
  void OutsideSet(const Value& key, Value value) override;
  std::int64_t OutsideLength() const override;
  std::vector<std::pair<Value, Value>> OutsideEntries() const override;

 private:
  // The kept writes into the table, in the order they came.
  void Settle() const;

  mutable std::vector<std::pair<Value, Value>> pending_;
  mutable bool settled_ = false;  // read once: writes go straight in
  TablePtr entries_ = Table::Make();
};

}  // namespace glimmora::bundle_loading
