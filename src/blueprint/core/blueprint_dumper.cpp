/*
 * Writes a blueprint to the log in three levels: a header line, its nodes, and the pins of each
 * node. Dump asks the blueprint by method name, while DumpNode and DumpPins read record fields
 * directly, and an entry that is not a table is passed over without ending the dump.
 */
#include "blueprint/core/blueprint_dumper.h"

#include <array>
#include <string>

#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/object_model.h"
#include "core/types/type_tests.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

namespace {

void DumpPins(const value::Table& node, std::string_view list) {
  value::TablePtr pins = node.get(list).asTable();
  if (!pins) return;
  // Script lists count from 1, so the loop includes length() itself.
  for (std::int64_t i = 1; i <= pins->length(); ++i) {
    value::TablePtr pin = pins->at(i).asTable();
    if (!pin) continue;
    // A pin without a links table is reported as links=0, just like one with an empty list.
    value::TablePtr links = pin->get("links").asTable();
    core::LOG("    pin " + value::ToText(pin->get("uid")) + " " +
              BlueUtility::PinTypeToString(pin->get("pinType")) + " argId=" +
              value::ToText(pin->get("argId")) + " links=" + std::to_string(links ? links->length() : 0));
  }
}

void DumpNode(const value::Value& node) {
  const value::Table* t = node.tablePointer();
  if (!t) return;
  core::LOG("  node " + value::ToText(t->get("uid")) + " " + core::GetTypeNameText(node));
  for (std::string_view list :
       std::array<std::string_view, 4>{"inputs", "outputs", "execInputs", "execOutputs"})
    DumpPins(*t, list);
}

}  // namespace

void BlueprintDumper::Dump(const value::Value& blueprint) const {
  core::LOG("---- blueprint " + core::GetTypeNameText(blueprint) + " " +
            value::ToText(core::types::CallIfAnswers(blueprint, "GetClassId")) + " " +
            value::ToText(core::types::CallIfAnswers(blueprint, "GetClassName")) + " ----");
  value::TablePtr nodes = core::types::CallIfAnswers(blueprint, "GetBlueNodeList").asTable();
  if (!nodes) return;
  // Nodes appear in the table's own iteration order, and the printed uid comes from the node's
  // field, not from this key.
  for (const auto& [uid, node] : *nodes) DumpNode(node);
}

}  // namespace glimmora::blueprint
