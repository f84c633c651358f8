#include "core/helpers/deep_copy.h"

#include <unordered_map>

#include "core/object_model.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

using Seen = std::unordered_map<const Table*, TablePtr>;

Value Copy(const Value& v, Seen& seen);

TablePtr CopyTable(const TablePtr& src, Seen& seen) {
  if (src->isClassRecord()) return src;
  if (auto it = seen.find(src.get()); it != seen.end()) return it->second;
  TablePtr copy;
  if (const ClassPtr& cls = src->classLink(); cls && cls->factory()) copy = cls->factory()();
  if (!copy) copy = Table::Make(src->weakMode());
  seen.emplace(src.get(), copy);
  copy->setClassLink(src->classLink());
  for (const auto& [k, v] : *src) copy->rawset(Copy(k, seen), Copy(v, seen));
  return copy;
}

Value Copy(const Value& v, Seen& seen) {
  if (!v.isTable()) return v;
  return Value(CopyTable(v.asTable(), seen));
}

}  // namespace

Value deepcopy(const Value& orig) {
  Seen seen;
  return Copy(orig, seen);
}

TablePtr deepcopy(const TablePtr& orig) {
  if (!orig) return nullptr;
  Seen seen;
  return CopyTable(orig, seen);
}

}  // namespace glimmora::core
