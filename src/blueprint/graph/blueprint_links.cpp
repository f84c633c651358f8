// BluePrint: links, literals and lookups.
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Connects and disconnects the pins of a graph and keeps each link in three places: its record in
// bluePrintLinkList and one link end in the links table of each of its two pins. Nodes and pins
// are found by uid through one shared index, bluePrintAllList. LinkPinToPin asks TryPinToPin,
// records the new link, drops the one it replaces through DeleteBlueLink, writes the new ends and
// then tells both nodes. While an EditListening is alive, made and dropped links are also noted in
// its journal. Literals are tied to links, since linking or unlinking a data input flips its
// useLiteral flag.
value::TablePtr LinkEnd(std::int64_t nodeUid, std::int64_t pinUid, std::int64_t linkUid) {
  value::TablePtr end = value::Table::Make();
  end->rawset("nodeUid", value::Int(nodeUid));
  end->rawset("pinUid", value::Int(pinUid));
  end->rawset("linkUid", value::Int(linkUid));
  return end;
}

// The pin's own table comes back when it has one, so a push changes the pin directly. Otherwise
// the caller gets a fresh table that belongs to no pin, which is why LinkPinToPin stores the table
// back after pushing.
value::TablePtr LinksOf(const value::Table& pin) {
  value::TablePtr links = pin.rawget("links").asTable();
  return links ? links : value::Table::Make();
}

// Removes, last to first, the link ends of `pin` that name `otherPinUid`; whether any was found.
bool RemoveEndsNaming(const value::Table& pin, std::int64_t otherPinUid) {
  // Ends are matched by the other pin's uid, not by link uid, so each end that names that pin
  // goes. Entries that are not tables are kept, and the rest stay in order.
  value::TablePtr links = LinksOf(pin), kept = value::Table::Make();
  bool found = false;
  for (std::int64_t i = 1; i <= links->length(); ++i) {
    value::TablePtr end = links->rawget(i).asTable();
    if (end && IntField(*end, "pinUid") == otherPinUid)
      found = true;
    else
      kept->push(links->rawget(i));
  }
  // The kept ends go into a new table and the old one is left as it was. ReplaceLinksBetween
  // depends on this, as it is still walking the old table when DeleteBlueLink gets here.
  const_cast<value::Table&>(pin).rawset("links", value::Value(kept));
  return found;
}

// The place (from 1) of the end of link `linkUid` in the pin's links, 0 without one.
std::int64_t PlaceOf(const value::Value& pinValue, std::int64_t linkUid) {
  // For a pin whose ends carry the link uids 7 and 9, in that order, asking for 9 gives 2 and
  // asking for 8 gives 0.
  const value::Table* pin = pinValue.tablePointer();
  const value::Value ends = pin ? pin->rawget("links") : value::Value();
  const value::Table* links = ends.tablePointer();
  for (std::int64_t i = 1; links && i <= links->length(); ++i)
    if (const value::Value end = links->rawget(i);
        end.tablePointer() && IntField(*end.tablePointer(), "linkUid") == linkUid)
      return i;
  return 0;
}

// AnswerIsArray may give no answer; such a type counts as not an array.
bool IsArrayType(const value::Value& type) {
  return AnswerIsArray(type).value_or(false);
}

}  // namespace

// Nodes and pins share this map, so the result can be either, and a caller that wants one kind
// must check for it. An unknown uid gives an empty value and adds no entry.
value::Value BluePrint::_Get(std::int64_t uid) const {
  auto found = bluePrintAllList.find(uid);
  return found == bluePrintAllList.end() ? value::Value() : found->second;
}

// The cast tells nodes from pins, so a pin's uid gives null just as an unknown uid does.
BlueNodePtr BluePrint::NodeOf(std::int64_t uid) const {
  return std::dynamic_pointer_cast<BlueNode>(_Get(uid).asTable());
}

// Throws for an unknown uid and for a node's uid, so callers can use the result without a null
// test.
value::TablePtr BluePrint::GetPinById(std::int64_t pinUid) const {
  value::TablePtr pin = _Get(pinUid).asTable();
  if (!pin || std::dynamic_pointer_cast<BlueNode>(pin))
    throw value::Error("assertion failed! GetPinById " + std::to_string(pinUid) + " not found ");
  return pin;
}

// The pin stores only its node's uid. Null comes back when no node is registered under it.
BlueNodePtr BluePrint::GetNodeByPin(const value::Table& pin) const {
  return NodeOf(IntField(pin, "nodeUid"));
}

// Throws when the node is missing, where TypeOfPin logs an error and returns nothing.
const PinInfo& BluePrint::GetPinInfo(const value::Table& pin) const {
  BlueNodePtr node = GetNodeByPin(pin);
  if (!node) throw value::Error("GetPinInfo: the pin's node is not in the graph");
  return node->GetPinInfoByPin(pin);
}

std::optional<std::pair<std::int64_t, value::Value>> BluePrint::TypeOfPin(std::int64_t pinUid) const {
  value::TablePtr pin = _Get(pinUid).asTable();
  BlueNodePtr node = pin ? GetNodeByPin(*pin) : nullptr;
  // A node is a table in the same index, so the last test is what rejects a node's uid given in
  // place of a pin's.
  if (!pin || !node || std::dynamic_pointer_cast<BlueNode>(pin)) {
    core::ERROR("[TypeOfPin] pid uid is not valid " + std::to_string(pinUid));
    return std::nullopt;
  }
  const PinInfo& info = node->GetPinInfoByPin(*pin);
  core::LOG("pinInfo: " + info.name + "," + std::to_string(info.argId) + "(" + node->GetName() + ")");
  return std::pair{info.pinType, info.rtti};
}

// Changes nothing in the graph, and the pins may come in either order. Two exec pins pass once
// direction and flow are right; data pins must also agree on type.
bool BluePrint::TryPinToPin(std::int64_t a, std::int64_t b) const {
  const value::Value lookA = _Get(a), lookB = _Get(b);
  value::TablePtr pinA = lookA.asTable(), pinB = lookB.asTable();
  if (!pinA || !pinB || std::dynamic_pointer_cast<BlueNode>(pinA) ||
      std::dynamic_pointer_cast<BlueNode>(pinB)) {
    core::ERROR("[TryPinToPin] nil ? " + std::string(" PinA = ") + value::ToText(lookA) +
                " PinB = " + value::ToText(lookB));
    return false;
  }
  const value::Value valueA(pinA), valueB(pinB);
  if (BlueUtility::IsPinSameDirection(valueA, valueB)) {
    core::ERROR("[TryPinToPin] pin direction is equal ");
    return false;
  }
  if (!BlueUtility::IsPinSameFlow(valueA, valueB)) {
    core::ERROR("[TryPinToPin] pin Flow does not match ");
    return false;
  }
  if (BlueUtility::IsExecPin(valueA)) return true;
  // The directions are known to differ by now, so finding the output also settles which pin is the
  // input.
  const value::TablePtr& output = BlueUtility::IsOutputPin(valueA) ? pinA : pinB;
  const value::TablePtr& input = output == pinA ? pinB : pinA;
  BlueNodePtr inputNode = GetNodeByPin(*input);
  const PinInfo& inputInfo = inputNode->GetPinInfoByPin(*input);
  const value::Value o = GetPinInfo(*output).rtti, i = inputInfo.rtti;
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // Exactly one side is an array here. The one accepted case is an array output into a non-array
  // input whose node allows it, and then the element type is compared with the input type. A
  // single value into an array input is refused.
  if (IsArrayType(o) != IsArrayType(i)) {
    if (IsArrayType(o) && inputNode->IsInputArrayCompatible(inputInfo))
      return PinIsTypeOrDriverType(ElementTypeOf(o), i);
    core::ERROR("[TryPinToPin] array and variable mismatch ");
    return false;
  }
  // Past the mismatch check either both sides are arrays or neither is, so testing o alone is
  // enough here and in the next check. The wildcard type may be on either side.
  if (IsArrayType(o) && (o == value::Value(c.AnyArrayType) || i == value::Value(c.AnyArrayType))) {
    core::LOG("[TryPinToPin] AnyArrayType match ");
    return true;
  }
  if (!IsArrayType(o) && (o == value::Value(c.AnyType) || i == value::Value(c.AnyType))) {
    core::LOG("[TryPinToPin] AnyType match ");
    return true;
  }
  if (PinIsTypeOrDriverType(o, i)) {
    core::LOG("[TryPinToPin] isTypeOrDriverType match ");
    return true;
  }
  return false;
}

// Each match gets the full DeleteBlueLink treatment: record, both ends, useLiteral and the
// unLinked calls. Links from this pin to other pins stay.
void BluePrint::ReplaceLinksBetween(const value::TablePtr& from, std::int64_t otherPinUid) {
  value::TablePtr links = LinksOf(*from);
  for (std::int64_t i = links->length(); i >= 1; --i)
    if (value::TablePtr end = links->rawget(i).asTable(); end && IntField(*end, "pinUid") == otherPinUid)
      DeleteBlueLink(IntField(*end, "linkUid"));
}

// Returns the new link record, or null when the pair is refused. With input 5 and output 3, both
// (5, 3) and (3, 5) store 3 as LINK_START and 5 as LINK_END.
value::TablePtr BluePrint::LinkPinToPin(std::int64_t a, std::int64_t b) {
  MarkModifiedBy("LinkPinToPin");
  if (!TryPinToPin(a, b)) {
    core::ERROR("[LinkPinToPin] not match");
    return nullptr;
  }
  value::TablePtr pinA = GetPinById(a), pinB = GetPinById(b);
  // TryPinToPin has already shown that the directions differ, so one test sorts both pins.
  const bool aIsInput = BlueUtility::IsInputPin(value::Value(pinA));
  value::TablePtr input = aIsInput ? pinA : pinB, output = aIsInput ? pinB : pinA;
  BlueNodePtr inputNode = GetNodeByPin(*input), outputNode = GetNodeByPin(*output);
  const std::int64_t linkUid = _NextID(), inUid = IntField(*input, "uid"), outUid = IntField(*output, "uid");
  value::TablePtr link = value::Table::Make();
  link->rawset(blueprint_defined::LINK_UID, value::Int(linkUid));
  link->rawset(blueprint_defined::LINK_START, value::Int(outUid));
  link->rawset(blueprint_defined::LINK_END, value::Int(inUid));
  bluePrintLinkList->rawset(linkUid, value::Value(link));
  if (journal_) journal_->made.push_back(linkUid);
  const bool data = BlueUtility::IsDataPin(value::Value(input));
  // The end that keeps a single link: a data input, or an exec output.
  value::TablePtr single = data ? input : output, many = data ? output : input;
  BlueNodePtr singleNode = data ? inputNode : outputNode, manyNode = data ? outputNode : inputNode;
  // This pin keeps one link, so only place 1 is looked at. The old link must go before the new
  // ends are written: ends are removed by pin uid, so relinking the same two pins would otherwise
  // wipe the new ends too. The new record survives because it has its own link uid.
  if (value::TablePtr old = LinksOf(*single)->rawget(1).asTable())
    if (value::TablePtr oldOther = _Get(IntField(*old, "pinUid")).asTable())
      ReplaceLinksBetween(oldOther, IntField(*single, "uid"));
  // Has to follow the removal above, because DeleteBlueLink sets useLiteral back to true on the
  // data input it frees.
  if (data) input->rawset("useLiteral", value::Bool(false));
  single->rawset("links", value::Value(value::Table::List(
                              {value::Value(LinkEnd(manyNode->uid, IntField(*many, "uid"), linkUid))})));
  value::TablePtr manyLinks = LinksOf(*many);
  manyLinks->push(value::Value(LinkEnd(singleNode->uid, IntField(*single, "uid"), linkUid)));
  many->rawset("links", value::Value(manyLinks));
  BlueNodePtr nodeA = GetNodeByPin(*pinA), nodeB = GetNodeByPin(*pinB);
  // The nodes are told last, when both ends are stored, so that Linked sees the finished link.
  // Each node gets its own pin first.
  nodeA->Linked(pinA, nodeB, pinB);
  nodeB->Linked(pinB, nodeA, pinA);
  return link;
}

// An unknown uid is logged and otherwise ignored. If either pin is gone, the record is still
// removed, but the other pin's ends are not touched and no node is told.
void BluePrint::DeleteBlueLink(std::int64_t linkUid) {
  MarkModifiedBy("DeleteBlueLink");
  value::TablePtr link = bluePrintLinkList->rawget(linkUid).asTable();
  if (!link) {
    core::ERROR("[DeleteLink] link_uid not valid " + std::to_string(linkUid));
    return;
  }
  const std::int64_t startUid = IntField(*link, blueprint_defined::LINK_START),
                     endUid = IntField(*link, blueprint_defined::LINK_END);
  // Must run before the ends are removed, since NoteDropped reads their places from the pins'
  // links.
  if (journal_) NoteDropped(linkUid, startUid, endUid);
  bluePrintLinkList->rawset(linkUid, value::Value());
  value::TablePtr start = _Get(startUid).asTable(), end = _Get(endUid).asTable();
  if (!start || !end) {
    core::ERROR("[DeleteLink] pin is nil, " + value::ToText(_Get(startUid)) + value::ToText(_Get(endUid)));
    return;
  }
  const value::Value s(start), e(end);
  if (!BlueUtility::IsPinSameFlow(s, e)) core::ERROR("[DeleteLink] pin.isFlow is not match, ");
  if (BlueUtility::IsDataPin(s) && BlueUtility::IsDataPin(e)) {
    // The freed input falls back to its literal. Records made by LinkPinToPin have the input at
    // the end; the second branch covers a record stored the other way round.
    if (BlueUtility::IsInputPin(e))
      end->rawset("useLiteral", value::Bool(true));
    else if (BlueUtility::IsInputPin(s))
      start->rawset("useLiteral", value::Bool(true));
    else
      core::ERROR("[DeleteLink] two pin is data, but no one is input ");
  }
  if (!RemoveEndsNaming(*start, endUid)) core::ERROR("[DeleteLink] endPin not found in startPin links's");
  if (!RemoveEndsNaming(*end, startUid)) core::ERROR("[DeleteLink] startPin not found in endPin links's");
  // Both ends are gone before either node is told, and a node that is no longer found is skipped.
  if (BlueNodePtr node = GetNodeByPin(*start)) node->unLinked(start);
  if (BlueNodePtr node = GetNodeByPin(*end)) node->unLinked(end);
}

// Uses journal_ without a test, so the caller must check it first.
void BluePrint::NoteDropped(std::int64_t linkUid, std::int64_t start, std::int64_t end) {
  journal_->dropped.push_back(
      {linkUid, start, end, PlaceOf(_Get(start), linkUid), PlaceOf(_Get(end), linkUid)});
}

// The journal active so far is remembered, so listeners can nest; while an inner one is alive,
// edits are noted in its journal only. The graph and the journal must outlive this object.
EditListening::EditListening(BluePrint& graph, EditJournal& journal)
    : graph_(graph), before_(graph.journal_) {
  graph_.journal_ = &journal;
}

// Nested listeners must end in reverse order. Ending the outer one first would let the inner one
// put the outer journal back after its listener is gone.
EditListening::~EditListening() {
  graph_.journal_ = before_;
}

// Returns the literal stored before, or false when the uid does not belong to a data input pin.
value::Value BluePrint::SetInputPinLiteral(std::int64_t pinUid, const value::Value& literal) {
  MarkModifiedBy("SetInputPinLiteral");
  value::TablePtr pin = _Get(pinUid).asTable();
  if (!pin || std::dynamic_pointer_cast<BlueNode>(pin)) {
    core::ERROR("[SetInputPinConstant] pin is missing " + std::to_string(pinUid));
    return value::Bool(false);
  }
  if (!BlueUtility::IsDataPin(value::Value(pin))) {
    core::ERROR("[SetInputPinConstant] pin is not data ");
    return value::Bool(false);
  }
  if (!BlueUtility::IsInputPin(value::Value(pin))) {
    core::ERROR("[SetInputPinConstant] pin is not input ");
    return value::Bool(false);
  }
  const std::int64_t linkCount = LinksOf(*pin)->length();
  // In editor mode a single link is enough to throw. This comes before the writes, so the pin
  // keeps its old literal.
  if (IsEditorMode() && linkCount > 0)
    throw value::Error("data pin found more than 1 input: " + std::to_string(linkCount));
  value::Value previous = pin->rawget("literal");
  pin->rawset("useLiteral", value::Bool(true));
  pin->rawset("literal", literal);
  return previous;
}

}  // namespace glimmora::blueprint
