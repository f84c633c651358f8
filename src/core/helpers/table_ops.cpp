#include "core/helpers/table_ops.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "core/logging.h"
#include "value/function.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

// The table of an argument that must be one; logs and answers null otherwise.
TablePtr Required(const char* operation, const Value& v) {
  TablePtr t = v.asTable();
  if (!t) ERROR(std::string(operation) + ": a table is required, not " + std::string(KindName(v.kind())));
  return t;
}

std::int64_t Count(const Table& t) {
  return static_cast<std::int64_t>(t.count());
}

}  // namespace

std::int64_t TableSize(const Value& t) {
  TablePtr table = Required("TableSize", t);
  return table ? Count(*table) : 0;
}

std::int64_t getlength(const Value& target) {
  if (target.isAbsent()) return 0;
  TablePtr table = Required("getlength", target);
  return table ? Count(*table) : 0;
}

Value getkeybyvalue(const Value& target, const Value& value) {
  TablePtr table = Required("getkeybyvalue", target);
  if (!table) return Value();
  for (const auto& [k, v] : *table)
    if (v == value) return k;
  return Value();
}

void marge(const Value& first, const Value& second) {
  TablePtr into = Required("marge", first);
  TablePtr from = Required("marge", second);
  if (!into || !from) return;
  for (const auto& [k, v] : *from) into->rawset(k, v);
}

TablePtr append(const Values& maps) {
  TablePtr list = Table::Make();
  // Absent arguments count as none, so append of an absent value is append with no argument.
  const bool none = std::all_of(maps.begin(), maps.end(), [](const Value& v) { return v.isAbsent(); });
  if (none) {
    std::puts("empty var");
    std::fflush(stdout);
    return list;
  }
  for (const Value& map : maps) {
    TablePtr t = Required("append", map);
    if (!t) continue;
    // Iteration gives the list part in position order, then the other entries.
    for (const auto& [k, v] : *t) list->push(v);
  }
  return list;
}

TablePtr CreatEnumTable(const Value& tbl, const Value& index) {
  TablePtr result = Table::Make();
  TablePtr list = Required("CreatEnumTable", tbl);
  if (!list) return result;
  if (!index.isAbsent() && !index.isNumeric())
    ERROR("CreatEnumTable: the start must be a number, not " + ToText(index));
  const std::int64_t n = list->length();
  for (std::int64_t i = 1; i <= n; ++i) {
    Value position = index.isNumber() ? Num(*index.asNumber() + static_cast<double>(i))
                                      : Int((index.isInteger() ? *index.asInteger() : 0) + i);
    result->rawset(list->at(i), std::move(position));
  }
  return result;
}

TablePtr CreatCoefTable(const Value& tbl) {
  TablePtr result = Table::Make();
  TablePtr list = Required("CreatCoefTable", tbl);
  if (!list) return result;
  const std::int64_t n = list->length();
  for (std::int64_t i = 1; i <= n; ++i) result->push(Int(0));
  return result;
}

FunctionPtr saveSelf(Value target, Value method) {
  return MakeFunction("saveSelf",
                      [target = std::move(target), method = std::move(method)](const Values& args) {
                        Values call;
                        call.reserve(args.size() + 1);
                        call.push_back(target);
                        call.insert(call.end(), args.begin(), args.end());
                        return Call(method, call);
                      });
}

SortedPairs::SortedPairs(TablePtr table) : table_(std::move(table)) {
  if (!table_) return;
  std::vector<Value> numbers, texts, others;
  for (const auto& [k, v] : *table_) {
    if (k.isNumeric())
      numbers.push_back(k);
    else if (k.isString())
      texts.push_back(k);
    else
      others.push_back(k);
  }
  std::sort(numbers.begin(), numbers.end(),
            [](const Value& a, const Value& b) { return *a.asNumber() < *b.asNumber(); });
  std::sort(texts.begin(), texts.end(),
            [](const Value& a, const Value& b) { return *a.asString() < *b.asString(); });
  if (!others.empty())
    ERROR("myPairs: keys that are neither numbers nor texts are visited last, unsorted (" +
          std::string(KindName(others.front().kind())) + ")");
  keys_ = std::move(numbers);
  keys_.insert(keys_.end(), texts.begin(), texts.end());
  keys_.insert(keys_.end(), others.begin(), others.end());
}

std::pair<Value, Value> SortedPairs::Iterator::operator*() const {
  const Value& key = owner_->keys_[pos_];
  return {key, owner_->table_->rawget(key)};
}

SortedPairs myPairs(const Value& t) {
  return SortedPairs(Required("myPairs", t));
}

std::vector<TablePtr> ReachableTables(const TablePtr& root) {
  std::vector<TablePtr> out{root};
  std::unordered_set<const value::Table*> seen{root.get()};
  for (std::size_t i = 0; i < out.size(); ++i)
    for (const auto& [key, value] : *out[i])
      if (const TablePtr inner = value.asTable(); inner && seen.insert(inner.get()).second)
        out.push_back(inner);
  return out;
}

}  // namespace glimmora::core
