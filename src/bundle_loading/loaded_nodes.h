#pragma once
// LoadedNodes: the node list of a load. Readers put every object they create at its front and
// fillers append actors at its end, so a load of n nodes would move its list n times over in a
// plain table. This list holds its elements 1..n in a double-ended queue instead, so putting one at
// the front takes the same time whatever the length. Seen from outside it is a table like any
// other: positions 1..n are the list, any other key lies in a plain table beside it; writing
// absent at a position k <= n moves k+1..n beside it, as in a plain table.
#include <deque>

#include "bundle_loading/loading_names.h"
#include "value/table.h"

namespace glimmora::bundle_loading {

class LoadedNodes : public Table {
 public:
  LoadedNodes();
  static std::shared_ptr<LoadedNodes> Make() { return std::make_shared<LoadedNodes>(); }

  // The object at position 1, the others one further.
  void PushFront(Value object);

 protected:
  Value OutsideGet(const Value& key) const override;
  void OutsideSet(const Value& key, Value value) override;
  std::int64_t OutsideLength() const override;
  std::vector<std::pair<Value, Value>> OutsideEntries() const override;

 private:
  // The position a key names in the list part, or 0.
  std::int64_t Position(const Value& key) const;
  void TakeFollowersIntoList();

  std::deque<Value> list_;
  TablePtr others_ = Table::Make();
};

}  // namespace glimmora::bundle_loading
