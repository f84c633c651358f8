/*
 * Turns tables into text in two ways: a one-line form, and a tree of lines that are returned or
 * logged. Both recurse into nested tables and must come to an end on tables that contain
 * themselves, but they remember different things. The one-line form tracks the tables open on the
 * current path, while the tree remembers each table it has shown, with its path.
 */
#include "core/helpers/table_text.h"

#include <unordered_map>
#include <unordered_set>

#include "core/logging.h"
#include "platform/corelib/log.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

// A table stays in `open` while its own entries are being written. One held under two sibling keys
// is therefore expanded twice, and only a table inside itself falls back to ToText.
void AppendTable(const TablePtr& t, std::unordered_set<const Table*>& open, std::string& out) {
  open.insert(t.get());
  out += '{';
  for (const auto& [k, v] : *t) {
    out += ToText(k);
    out += ':';
    if (const Table* nested = v.tablePointer(); nested && !open.count(nested))
      AppendTable(v.asTable(), open, out);
    else
      out += ToText(v);
    out += ',';
  }
  out += '}';
  open.erase(t.get());
}

class TreeWriter {
 public:
  std::string Write(const TablePtr& root) {
    shown_.emplace(root.get(), ".");
    return WriteTable(*root, "", "");
  }

 private:
  std::string WriteTable(const Table& m, const std::string& indent, const std::string& path) {
    std::vector<std::pair<Value, Value>> entries;
    for (auto entry : m) entries.push_back(std::move(entry));
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
      const auto& [k, v] = entries[i];
      if (i) text += "\n" + indent;
      const std::string key = ToText(k);
      text += "+" + key;
      if (const Table* nested = v.tablePointer()) {
        if (auto it = shown_.find(nested); it != shown_.end()) {
          text += " {" + it->second + "}";
          continue;
        }
        const std::string nestedPath = path + "." + key;
        // Recorded before the descent, so a table that leads back to this one prints the path
        // instead of recursing without end.
        shown_.emplace(nested, nestedPath);
        const bool more = i + 1 < entries.size();
        // The bar stands under the "+" and the blanks under the key: below "+sub" the indent grows
        // by "|" and three blanks.
        text += WriteTable(*nested, indent + (more ? "|" : " ") + std::string(key.size(), ' '), nestedPath);
      } else {
        text += " [" + ToText(v) + "]";
      }
    }
    return text;
  }

  std::unordered_map<const Table*, std::string> shown_;
};

}  // namespace

std::string TableToStr(const Value& t) {
  if (t.isAbsent()) return "nil";
  TablePtr table = t.asTable();
  if (!table) return ToText(t);
  std::unordered_set<const Table*> open;
  std::string out;
  AppendTable(table, open, out);
  return out;
}

std::string TableKeysToStr(const Value& t) {
  if (t.isAbsent()) return "nil";
  TablePtr table = t.asTable();
  if (!table) return ToText(t);
  std::string out = "{";
  for (const auto& [k, v] : *table) out += ToText(k) + ",";
  return out + "}";
}

std::vector<std::string> TableTreeLines(const Value& root) {
  TablePtr table = root.asTable();
  if (!table) {
    ERROR("Print_Table: a table is required, not " + ToText(root));
    return {};
  }
  std::string text = TreeWriter().Write(table);
  // The loop below takes only text that ends in a line break, so the last line needs one too.
  if (text.empty() || text.back() != '\n') text += '\n';
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void Print_Table(const Value& root) {
  for (const std::string& line : TableTreeLines(root)) LOG(line);
}

void parint(const Value& root) {
  for (const std::string& line : TableTreeLines(root)) corelib::LogInfo(line);
}

}  // namespace glimmora::core
