/*
 * Turns a value into indented text by walking its tables depth first and appending to one string.
 * Each ToStr call uses a fresh Dumper, so the remembered table paths start again at "top" and hold
 * for that one value alone.
 */
#include "core/bundle/debug_dump.h"

#include <unordered_map>

#include "core/logging.h"
#include "core/object_model.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::core::bundle {
namespace {

class Dumper {
 public:
  explicit Dumper(bool withClassRecords) : withClasses_(withClassRecords) {}

  void Write(const Value& value, const std::string& path, int depth) {
    if (value.isString()) {
      out_ += "\"" + *value.asString() + "\"";
      return;
    }
    const Table* table = value.tablePointer();
    if (table == nullptr) {
      out_ += ToText(value);
      return;
    }
    if (auto seen = paths_.find(table); seen != paths_.end()) {
      out_ += seen->second;
      return;
    }
    // Recorded before the entries are written, so a table that contains itself finds its own path
    // and the recursion ends.
    paths_.emplace(table, path);
    out_ += "{\n";
    const std::string indent(static_cast<std::size_t>(depth + 1), '\t');
    for (const auto& [key, entry] : *table) {
      out_ += indent + "[" + ToText(key) + "] = ";
      Write(entry, path + "." + ToText(key), depth + 1);
      out_ += "\n";
    }
    if (withClasses_ && table->classLink()) {
      out_ += indent + "[__class] = ";
      // Goes through the same path map: a class record shared by several tables is spelled out
      // once, then named by its path, such as "top.__class".
      Write(Value(table->classLink()), path + ".__class", depth + 1);
      out_ += "\n";
    }
    out_ += std::string(static_cast<std::size_t>(depth), '\t') + "}";
  }

  std::string Take() { return std::move(out_); }

 private:
  bool withClasses_;
  std::string out_;
  std::unordered_map<const Table*, std::string> paths_;
};

}  // namespace

std::string ToStr(const Value& value, bool withClassRecords) {
  Dumper dumper(withClassRecords);
  dumper.Write(value, "top", 0);
  return dumper.Take();
}

void prtable(const Values& values) {
  for (const Value& value : values) {
    LOG(ToStr(value));
    LOG("");
  }
}

}  // namespace glimmora::core::bundle
