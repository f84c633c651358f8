/*
 * Walks both tables in step and returns at the first mismatch, with the path of keys that leads to
 * it.
 */
#include "testing/table_difference.h"

#include "value/text_form.h"

namespace glimmora::testing {

std::string TableDifference(const value::Table& a, const value::Table& b, const std::string& at) {
  auto i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j) {
    const auto [ka, va] = *i;
    const auto [kb, vb] = *j;
    const std::string where = at + "/" + value::ToText(ka);
    // Order counts: the same keys in another sequence differ here.
    if (!(ka == kb)) return where + ": key " + value::ToText(kb) + " in its place";
    if (va.isTable() && vb.isTable()) {
      const std::string inner = TableDifference(*va.tablePointer(), *vb.tablePointer(), where);
      if (!inner.empty()) return inner;
    } else if (!(va == vb) || va.kind() != vb.kind()) {
      return where + ": " + value::ToText(va) + " against " + value::ToText(vb);
    }
  }
  // The loop stops at the shorter table's end, so 2 entries against 3 leave j short of its end.
  if (i != a.end() || j != b.end()) return at + ": of another length";
  return {};
}

}  // namespace glimmora::testing
