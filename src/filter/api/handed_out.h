#pragma once
// HandedOut: the runtime objects of one kind that scripts were handed, each as a script table of its
// own, found again when a script hands the table back. The tables are held weakly: an object whose
// table the scripts dropped can no longer come back, and its entry goes at the next Add.
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::filter {

template <class Object>
class HandedOut {
 public:
  // A new script table standing for `object`.
  value::TablePtr Add(Object object) {
    for (auto it = items_.begin(); it != items_.end();)
      it = it->second.first.expired() ? items_.erase(it) : std::next(it);
    value::TablePtr table = value::Table::Make();
    items_[table.get()] = {table, std::move(object)};
    return table;
  }
  // The object a script value stands for; absent when it stands for none.
  std::optional<Object> Of(const value::Value& value) const {
    const value::Table* table = value.tablePointer();
    auto found = table ? items_.find(table) : items_.end();
    if (found == items_.end() || found->second.first.expired()) return std::nullopt;
    return found->second.second;
  }

 private:
  std::map<const value::Table*, std::pair<std::weak_ptr<value::Table>, Object>> items_;
};

}  // namespace glimmora::filter
