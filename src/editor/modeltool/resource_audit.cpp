/*
 * Compares what the JSON files of a models folder mention with what its data folder holds. The
 * first loop reports bad references and gathers the used names, and the second reports files
 * missing from that set, so it must run after all JSON files are read. Findings go only to the
 * log.
 */
#include "editor/modeltool/resource_audit.h"

#include <set>
#include <vector>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "editor/modeltool/folders.h"
#include "editor/modeltool/names.h"
#include "editor/modeltool/obj_file.h"
#include "value/table.h"

namespace glimmora::editor::modeltool {
namespace {

// Appends to the caller's list in table iteration order; a value of another type, such as null,
// adds nothing.
void CollectLeaves(const value::Value& v, std::vector<std::string>& out, int depth = 0) {
  if (const value::TablePtr table = v.asTable()) {
    if (depth > 256) return;  // a document nested deeper than any model description
    for (const auto& [key, item] : *table) CollectLeaves(item, out, depth + 1);
  } else if (const std::string* text = v.asString()) {
    out.push_back(*text);
  } else if (const std::optional<bool> b = v.isBoolean() ? v.asBoolean() : std::nullopt) {
    out.push_back(*b ? "true" : "false");
  } else if (const std::optional<double> n = v.asNumber()) {
    out.push_back(NumberForm(*n));
  }
}

// Whether R + v names a file of R: a value that climbs with ".." names none (the audit looks at R's
// own files only).
bool FileOfRoot(const std::string& root, const std::string& v) {
  // An empty value is ruled out first, since root + "" is the folder itself.
  return !v.empty() && v.find("..") == std::string::npos && IsFile(root + v);
}

}  // namespace

void AuditResources(core::OrvelJson& json, const std::string& root) {
  std::set<std::string> used;
  for (const std::string& entry : ListFolder(root)) {
    if (Extension(entry) != ".json") continue;
    std::vector<std::string> values;
    CollectLeaves(json.LaodJsonFile(root + entry), values);
    for (const std::string& v : values) {
      if (v.find("data/") != std::string::npos) {
        if (!FileOfRoot(root, v)) core::LOG("data file doesn't exist: " + v + " configured in " + entry);
        // Only the bare name is kept, so "data/a/skin.png" also marks "data/b/skin.png" as used.
        used.insert(FileNameOf(v, {}));
      } else if (FileOfRoot(root, v)) {
        core::LOG("file path format is wrong: " + v + " configured in " + entry);
      }
    }
  }
  for (const std::string& name : FileNamesBelow(root + "data"))
    if (!used.contains(name)) core::LOG("data resource is not in use: " + name);
}

}  // namespace glimmora::editor::modeltool
