/*
 * Files one graph's specialised node classes in a two-level map, by template path and then by a
 * text signature of the spec data, and answers lookups from it. Adding a duplicate or removing an
 * unknown class throws value::Error, while a plain lookup that misses answers null. A removed
 * class leaves a weak trace of its record, through which an older record can still lead to the
 * class filed later under the same key. The classes of stored nodes go through the same lookup and
 * are made and filed on a miss.
 */
#include "blueprint/graph/blue_context.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blueprint/core/blue_single.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

value::ClassPtr ContextClass() {
  return RegisteredOr("BlueContext",
                      [] { return core::DefineClass<BlueContext>(core::ObjectClass(), "BlueContext"); });
}

// ClassesOf searches with this one-entry spec, while the variable classes are filed under
// GetSpecData. The two must give the same signature, or the lookup misses.
value::TablePtr SpecOf(const BlueVariableInfo& variable) {
  value::TablePtr spec = value::Table::Make();
  spec->rawset(blueprint_defined::RefVarName, value::Value(variable.GetName()));
  return spec;
}

void Assert(bool holds, const std::string& message) {
  if (!holds) throw value::Error("assertion failed! " + message);
}

}  // namespace

std::shared_ptr<BlueContext> BlueContext::Make(const std::shared_ptr<BluePrint>& graph, BlueSingle& single) {
  auto context = core::ConstructAs<BlueContext>(ContextClass());
  context->graph_ = graph;
  if (IsEditorMode()) context->CopyCatalogue(single);
  return context;
}

void BlueContext::CopyCatalogue(BlueSingle& single) {
  if (!single.HasBlueManager()) return;  // an editor host without a node catalogue: empty menus
  const value::Value manager = single.GetBlueManager();
  if (!manager.isTable()) return;
  // Pairs each manager method with the menu it fills. The answer is cloned because this graph adds
  // its own entries to the menus; an answer that is empty or no table leaves the menu's empty
  // table in place.
  for (auto [operation, menu] :
       {std::pair{"GetAllNode", &myContextNodeAll}, std::pair{"GetClassifyNode", &myContextNodeClassify}}) {
    const value::Values answer = core::CallMethod(manager, operation);
    if (!answer.empty() && answer.front().isTable()) *menu = core::Clone(answer.front().asTable());
  }
}

// Sorting the text pairs makes the result independent of the table's iteration order, so equal
// spec data always meets under one key. The entries b = 2 and a = 1 give "a:1,b:2,".
std::string BlueContext::Signature(const value::Table& specData) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [key, value] : specData) entries.emplace_back(value::ToText(key), value::ToText(value));
  std::sort(entries.begin(), entries.end());
  std::string signature;
  for (const auto& [key, value] : entries) signature += key + ":" + value + ",";
  return signature;
}

// An unknown path and an unknown signature both answer null, and the warning marks the first case.
// The map's std::less<> lets the path be searched as a string_view without building a string.
BlueNodeClassPtr BlueContext::GetNodeClass(std::string_view templatePath,
                                           const value::Table& specData) const {
  auto classes = BluePrintSpecClass.find(templatePath);
  if (classes == BluePrintSpecClass.end()) {
    if (IsEditorMode()) core::WARNING("[GetNodeClass] cls_path not valid(des is ok)");
    return nullptr;
  }
  const std::string signature = Signature(specData);
  if (IsEditorMode())
    core::LOG("[GetNodeClass] template_path " + std::string(templatePath) + " cls_spec_data " + signature);
  auto found = classes->second.find(signature);
  return found == classes->second.end() ? nullptr : found->second;
}

void BlueContext::AddNodeClass(std::string_view templatePath, const value::Table& specData,
                               BlueNodeClassPtr cls) {
  auto& classes = BluePrintSpecClass[std::string(templatePath)];
  const std::string signature = Signature(specData);
  if (IsEditorMode())
    core::LOG("[AddNodeClass] template_path " + std::string(templatePath) + " cls_spec_data " + signature);
  // Checked before emplace, which would otherwise keep the old class and drop the new one without
  // a word.
  Assert(!classes.count(signature), "[AddNodeClass] duplicate node class");
  classes.emplace(signature, std::move(cls));
}

BlueNodeClassPtr BlueContext::RemoveNodeClass(std::string_view templatePath, const value::Table& specData) {
  auto classes = BluePrintSpecClass.find(templatePath);
  Assert(classes != BluePrintSpecClass.end(), "RemoveNodeClass template not found");
  auto found = classes->second.find(Signature(specData));
  Assert(found != classes->second.end(), "RemoveNodeClass class not found");
  BlueNodeClassPtr cls = std::move(found->second);
  // The record's address is the key, and the weak pointer beside it lets ClassOfRecord tell
  // whether that address still belongs to the same table. The signature is copied from found, so
  // this must come before the erase.
  if (cls) retired_[cls->record().get()] = {cls->record(), std::string(templatePath), found->first};
  classes->second.erase(found);
  return cls;
}

BlueNodeClassPtr BlueContext::ClassOfStoredNode(std::string_view templatePath, const value::Table& specData) {
  value::TablePtr spec = value::Table::Make();
  // Text keys that begin with "__" are left out: "__x" is dropped, while "x__" and the number 1
  // stay. The filtered spec serves the lookup, the making and the filing alike, so the next node
  // with the same remaining entries finds this class.
  for (const auto& [key, value] : specData)
    if (!key.asString() || key.asString()->rfind("__", 0) != 0) spec->rawset(key, value);
  if (BlueNodeClassPtr known = GetNodeClass(templatePath, *spec)) return known;
  BlueNodeClassPtr made = ExtendVariableTemplate(templatePath, graph_.lock(), spec);
  if (made) AddNodeClass(templatePath, *spec, made);
  return made;
}

// Compares table identity, not contents, and tries the filed classes before the removed ones. A
// value that is no table answers null.
BlueNodeClassPtr BlueContext::ClassOfRecord(const value::Value& record) const {
  const value::Table* wanted = record.tablePointer();
  if (!wanted) return nullptr;
  for (const auto& [path, classes] : BluePrintSpecClass)
    for (const auto& [signature, cls] : classes)
      if (cls && cls->record().get() == wanted) return cls;
  // A class removed since (its variable deleted, then made again by a redo): the one now under its
  // template path and spec data.
  if (auto retired = retired_.find(wanted);
      retired != retired_.end() && retired->second.record.lock().get() == wanted)
    if (auto classes = BluePrintSpecClass.find(retired->second.templatePath);
        classes != BluePrintSpecClass.end())
      if (auto found = classes->second.find(retired->second.signature); found != classes->second.end())
        return found->second;
  return nullptr;
}

// Either half may be null, when no class is filed or when the filed one is not a
// VariableNodeClass, so callers test them separately.
BlueContext::ClassPair BlueContext::ClassesOf(const BlueVariableInfo& variable) const {
  const value::TablePtr spec = SpecOf(variable);
  return {std::dynamic_pointer_cast<VariableNodeClass>(GetNodeClass(kSetVariableTemplate, *spec)),
          std::dynamic_pointer_cast<VariableNodeClass>(GetNodeClass(kGetVariableTemplate, *spec))};
}

}  // namespace glimmora::blueprint
