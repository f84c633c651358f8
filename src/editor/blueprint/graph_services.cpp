// BlueUtilityEd: the graph panels' services over pin types and pin records: the icon colour of a pin
// type, and the loop check of the execution flow with the clean-up of its marks.
#include <string>
#include <vector>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "editor/blueprint/blue_utility_ed.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bp = ::glimmora::blueprint;
using value::Value;

// On the pins of the path being followed; a path that meets such an input pin again has closed a
// ring.
constexpr const char* kScanLabel = "scanLabel";
// On pins already followed without finding a ring. It outlives the check, so a changed graph needs
// ClearPinExtraLabel before the next one; a head whose output still has it is answered false at
// once.
constexpr const char* kNoRingLabel = "noRingLabel";

// The rows that compare the very type, in order.
struct ExactRow {
  std::vector<Value> types;
  maths::vector4 colour;
};

// Made for each question: the types are the running runtime's.
std::vector<ExactRow> ExactRows() {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  auto maths = [](std::initializer_list<const char*> names) {
    std::vector<Value> types;
    for (const char* name : names) types.push_back(bp::MathsType(name));
    return types;
  };
  // The first matching row wins. AnyArrayType has its place in a row, so it is matched before the
  // array step of GetIconColor.
  return std::vector<ExactRow>{
      {{Value(c.ExecPinType)}, {1, 1, 1, 1}},
      {{Value(c.BoolType)}, {1, 0, 0, 1}},
      {{Value(c.FloatType)}, {0.38f, 1.0f, 0.7f, 1}},
      {{Value(c.IntType)}, {0, 0.5f, 0.3f, 1}},
      {{Value(c.StringType)}, {1.0f, 0.5f, 1.0f, 1}},
      {maths({"Quaternion"}), {1.0f, 0.64f, 0.28f, 1}},
      {{Value(c.FilePathType)}, {0, 0.886f, 1, 1}},
      {maths({"vector1", "vector2", "vector3", "vector4"}), {1, 1, 0, 1}},
      {maths({"Matrix22", "Matrix33", "Matrix44"}), {1, 0.65f, 0, 1}},
      {{Value(c.AnyType), Value(c.AnyArrayType)}, {0.4f, 0.4f, 0.4f, 1}},
  };
}

// A type the query raises on counts as not derived, so the colour question goes on to the next
// case.
bool DerivesFrom(const Value& type, const value::ClassPtr& base) {
  if (!type.isTable() || !base) return false;
  try {
    return bp::PinIsTypeOrDriverType(type, Value(base));
  } catch (const std::exception&) {
    return false;
  }
}

bool Labelled(const value::Table& pin, const char* label) {
  return pin.rawget(label).truthy();
}

// Takes the scan mark off the pins of a path; with `noRing`, marks them as followed to their end.
void Unmark(const std::vector<value::TablePtr>& pins, bool noRing) {
  for (const value::TablePtr& pin : pins) {
    pin->rawset(kScanLabel, Value());
    if (noRing) pin->rawset(kNoRingLabel, value::Bool(true));
  }
}

std::vector<value::TablePtr> ExecOutputs(const bp::BlueNode& node) {
  std::vector<value::TablePtr> pins;
  // A node without the list gives no pins, and items that are not tables are passed over.
  for (std::int64_t i = 1; node.execOutputs && i <= node.execOutputs->length(); ++i)
    if (value::TablePtr pin = node.execOutputs->rawget(i).asTable()) pins.push_back(pin);
  return pins;
}

std::string UidText(const value::Table& record) {
  return value::ToText(record.rawget("uid"));
}

}  // namespace

maths::vector4 BlueUtilityEd::GetIconColor(const Value& pinInfoRtti) {
  // Absent catalogue types are skipped, or an absent pin type would equal them and take their
  // colour.
  for (const ExactRow& row : ExactRows())
    for (const Value& type : row.types)
      if (!type.isAbsent() && type == pinInfoRtti) return row.colour;
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // An array takes its element's colour: an array of FloatType goes round again with FloatType and
  // answers {0.38, 1.0, 0.7, 1}. Nested arrays unwrap one level per call.
  if (!pinInfoRtti.isAbsent() && bp::AnswerIsArray(pinInfoRtti).value_or(false))
    return GetIconColor(bp::ElementTypeOf(pinInfoRtti));
  if (bp::IsNativeType(pinInfoRtti)) return {0.5f, 1.0f, 1.0f, 1.0f};
  if (DerivesFrom(pinInfoRtti, c.EventDelegateType)) return {1, 0, 0, 1};
  if (DerivesFrom(pinInfoRtti, c.BlueprintType)) return {0.5f, 0.5f, 1, 1};
  return {0.75f, 0.75f, 0.75f, 1};
}

// Follows the flow depth first, marking pins on the way down and unmarking them on the way back.
// With A linked to B, B to C and C back to B, the input of B is already marked when C's link
// reaches it, so the answer is true with B.
std::pair<bool, Value> BlueUtilityEd::CheckExecRing(const bp::BlueNode& headNode,
                                                    const RecordLookup& pinList) {
  const std::vector<value::TablePtr> outputs = ExecOutputs(headNode);
  // One marked output is enough to answer false for the whole node, before its links are followed;
  // this also keeps a node reached by two branches from being walked twice.
  for (const value::TablePtr& output : outputs) {
    if (Labelled(*output, kScanLabel)) {
      core::WARNING("[skip] execOut.." + UidText(*output));
      return {false, Value()};
    }
    if (Labelled(*output, kNoRingLabel)) {
      core::WARNING("[noRingLabel] execOut.." + UidText(*output));
      return {false, Value()};
    }
  }
  for (const value::TablePtr& output : outputs) {
    const value::TablePtr links = output->rawget("links").asTable();
    // Of each output's links, the first is the one followed.
    const value::TablePtr link = links ? links->rawget(1).asTable() : nullptr;
    if (!link) continue;
    std::vector<value::TablePtr> marked{output};
    output->rawset(kScanLabel, value::Bool(true));
    core::WARNING("execOut.." + UidText(*output));
    const value::TablePtr input = pinList(link->rawget("pinUid").asInteger().value_or(0)).asTable();
    const Value next = pinList(link->rawget("nodeUid").asInteger().value_or(0));
    // This test must come before the input is marked below, or each first visit would look like a
    // ring.
    if (input && Labelled(*input, kScanLabel)) {
      core::WARNING("Ring!!  execInput.." + UidText(*input));
      Unmark(marked, false);
      return {true, next};
    }
    if (input) {
      input->rawset(kScanLabel, value::Bool(true));
      marked.push_back(input);
      core::WARNING("execInput.." + UidText(*input));
    }
    if (auto nextNode = std::dynamic_pointer_cast<bp::BlueNode>(next.asTable())) {
      std::pair<bool, Value> found = CheckExecRing(*nextNode, pinList);
      if (found.first) {
        // Each level takes off the scan marks it set itself, so none of them remain once the whole
        // chain has returned.
        Unmark(marked, false);
        return found;
      }
    }
    Unmark(marked, true);
  }
  return {false, Value()};
}

// Takes off noRingLabel alone, since CheckExecRing removes its own scan marks before it returns.
void BlueUtilityEd::ClearPinExtraLabel(const value::Table& pinList) {
  for (const auto& [uid, record] : pinList)
    if (value::TablePtr table = record.asTable()) table->rawset(kNoRingLabel, Value());
}

void BlueUtilityEd::ClearPinExtraLabel(const bp::BluePrint& graph) {
  for (const auto& [uid, record] : graph.bluePrintAllList)
    if (value::TablePtr table = record.asTable()) table->rawset(kNoRingLabel, Value());
}

}  // namespace glimmora::editor::blueprint
