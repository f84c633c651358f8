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

  // Calls `visit` with each element of positions 1..n in order, what a walk over at(1..length())
  // hands it: the length is read again after each call, and each element is a copy taken before it.
  template <class Visit>
  void ForEachListed(Visit&& visit) const {
    for (std::size_t i = 0; i < list_.size(); ++i) {
      const Value element = list_[i];
      visit(element);
    }
  }
  // The same over any node list: a load's own, or a table like any other.
  template <class Visit>
  static void ForEachListed(const TablePtr& nodes, Visit&& visit) {
    if (const auto* loaded = dynamic_cast<const LoadedNodes*>(nodes.get()))
      return loaded->ForEachListed(visit);
    for (std::int64_t i = 1; i <= nodes->length(); ++i) visit(nodes->at(i));
  }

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
