#include "avatar/cartoon/resloader.h"

#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::avatar::cartoon {
namespace {

using value::Value;

// The member of a table value, absent for any other value.
Value Member(const Value& holder, const std::string& key) {
  const value::Table* table = holder.tablePointer();
  return table == nullptr ? Value() : table->rawget(std::string_view(key));
}

// The table's gender level when it has one, else the table itself.
Value GenderLevel(const Value& table, const std::string& gender) {
  const Value level = Member(table, gender);
  return level.isTable() ? level : table;
}

}  // namespace

std::string LabelText(const Value& label) {
  if (const std::string* text = label.asString()) return *text;
  if (label.isNumeric()) {
    if (const std::optional<std::int64_t> whole = label.asInteger()) return std::to_string(*whole);
  }
  return value::ToText(label);
}

ResLoader::ResLoader(runtime::Runtime& runtime)
    : ResLoader(runtime.Get<corelib::IFileSystem>(), runtime.Get<core::OrvelJson>()) {}

Value ResLoader::Read(const std::string& path) {
  const std::optional<std::string> resolved = files_.PathAssembly(path);
  if (!resolved) return {};
  return json_.LaodJsonFile(*resolved);
}

bool ResLoader::LoadLabels(const std::string& path) {
  labels_config = Read(path);
  return labels_config.isTable();
}

bool ResLoader::LoadResources(const std::string& path) {
  default_config = Read(path);
  return default_config.isTable();
}

std::optional<std::string> ResLoader::GetTemplate(const std::string& gender) const {
  const Value path = Member(Member(default_config, "template"), gender);
  if (!path.isString()) return std::nullopt;
  return *path.asString();
}

FoundResource ResLoader::GetResource(const std::string& attribute, const Value& label,
                                     const std::string& gender) const {
  FoundResource found;
  const Value entry = Member(labels_config, attribute);
  const Value labels = Member(entry, "label");
  if (!labels.isTable()) return found;
  const Value model = Member(entry, "model");
  if (!model.isString()) return found;
  found.model = *model.asString();
  const Value modelLabel = Member(GenderLevel(labels, gender), LabelText(label));
  if (modelLabel.isAbsent()) return found;

  const Value models = Member(default_config, "models");
  const Value forModel = Member(models, *found.model);
  if (!forModel.isTable()) return found;
  found.resource = Member(GenderLevel(forModel, gender), LabelText(modelLabel));
  return found;
}

}  // namespace glimmora::avatar::cartoon
