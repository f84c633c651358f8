/*
 * Reads and writes script objects through the descriptors they register, without knowing their
 * types. Descriptor finds a member's entry in the object's __typeinfos table, and CallOn invokes
 * the operations on it, such as GetValue and SetValue. A missing table, descriptor or operation
 * travels through these helpers as an empty result, so the listing code needs few checks of its
 * own. The methods that change something write to the journal before they call into the object.
 */
#include "platform/editor/inspector.h"

#include "value/function.h"
#include "value/table.h"

namespace glimmora::editor {
namespace {

// An operation found on the receiver by field lookup, called with the receiver first.
value::Values CallOn(const value::Value& self, std::string_view name, value::Values args) {
  // An operation that does not exist and one that answers nothing look alike to the caller: both
  // give an empty list, which First turns into a default Value. With the receiver put in front,
  // CallOn(descriptor, "SetValue", {object, picked}) calls the function with descriptor, object,
  // picked.
  const value::Table* table = self.tablePointer();
  const value::Value operation = table ? table->get(name) : value::Value();
  if (!operation.isFunction()) return {};
  args.insert(args.begin(), self);
  return value::Call(operation, args);
}

value::Value First(const value::Values& answer) {
  return answer.empty() ? value::Value() : answer.front();
}

// The rule a holder's tag carries for the object shown under it.
value::Value RuleOf(const value::Value& holderTag) {
  const value::Table* tag = holderTag.tablePointer();
  if (!tag) return {};
  // The holder's own rule wins over the one in itemTag. The itemTag entry is returned unchecked,
  // so the caller must test that it is a function.
  if (value::Value rule = tag->rawget("shallShowItem"); rule.isFunction()) return rule;
  if (const value::Table* item = tag->rawget("itemTag").tablePointer()) return item->rawget("shallShowItem");
  return {};
}

}  // namespace

value::Value Inspector::Descriptor(const value::Value& object, std::string_view member) const {
  const value::Table* table = object.tablePointer();
  const value::Table* infos = table ? table->get("__typeinfos").tablePointer() : nullptr;
  return infos ? infos->rawget(member) : value::Value();
}

std::vector<InspectedMember> Inspector::Inspect(const value::Value& object,
                                                const value::Value& holderTag) const {
  std::vector<InspectedMember> members;
  const value::Table* table = object.tablePointer();
  const value::Table* names = table ? table->get("__members").tablePointer() : nullptr;
  if (!names) return members;
  // Lists are read from 1, and entries that are not text are skipped, so the result can be shorter
  // than the list.
  for (std::int64_t i = 1, n = names->length(); i <= n; ++i) {
    const std::string* name = names->at(i).asString();
    if (!name) continue;
    InspectedMember member;
    member.name = *name;
    member.descriptor = Descriptor(object, *name);
    if (const value::Table* d = member.descriptor.tablePointer()) member.tag = d->rawget("tag");
    member.value = First(CallOn(member.descriptor, "GetValue", {object}));
    // With a rule in force, Shows calls GetValue again, so the getter runs twice for this member;
    // it should not depend on being called once.
    member.shown = Shows(holderTag, object, *name);
    members.push_back(std::move(member));
  }
  return members;
}

value::Value Inspector::Tag(const value::Value& object, std::string_view member) const {
  const value::Table* d = Descriptor(object, member).tablePointer();
  return d ? d->rawget("tag") : value::Value();
}

bool Inspector::Shows(const value::Value& holderTag, const value::Value& object,
                      std::string_view member) const {
  const value::Value rule = RuleOf(holderTag);
  if (!rule.isFunction()) return true;
  const value::Value name{std::string(member)};
  const value::Value current = First(CallOn(Descriptor(object, member), "GetValue", {object}));
  return First(value::Call(rule, {object, name, current})).truthy();
}

value::Value Inspector::Choices(const value::Value& object, std::string_view member) const {
  return First(CallOn(Descriptor(object, member), "GetComboData", {object}));
}

bool Inspector::Pick(const value::Value& object, std::string_view member, const value::Value& picked) {
  const value::Value descriptor = Descriptor(object, member);
  if (descriptor.isAbsent()) return false;
  // Journaled before the setter answers, so a refused pick is recorded too. A setter that answers
  // nothing counts as a refusal.
  journal.push_back("pick " + std::string(member));
  const value::Values answer = CallOn(descriptor, "SetValue", {object, picked});
  return !answer.empty() && answer.front().truthy();
}

// The button is the member's current value, not its descriptor. The journal gets an entry only
// once OnBtn is known to exist, and what OnBtn answers is ignored.
bool Inspector::Press(const value::Value& object, std::string_view member) {
  const value::Table* tag = Tag(object, member).tablePointer();
  if (!tag || !tag->rawget("type").isText("button")) return false;
  const value::Value button = First(CallOn(Descriptor(object, member), "GetValue", {object}));
  const value::Table* table = button.tablePointer();
  if (!table || !table->get("OnBtn").isFunction()) return false;
  journal.push_back("press " + std::string(member));
  CallOn(button, "OnBtn", {});
  return true;
}

bool Inspector::PressImageButton(const value::Value& object, std::string_view member) {
  const value::Value descriptor = Descriptor(object, member);
  const value::Table* table = descriptor.tablePointer();
  // GetImageButtonInfo only marks the descriptor as an image button here; it is not called.
  if (!table || !table->get("GetImageButtonInfo").isFunction()) return false;
  const value::Value current = First(CallOn(descriptor, "GetValue", {object}));
  journal.push_back("press " + std::string(member));
  CallOn(descriptor, "SetValue", {object, value::Bool(!current.truthy())});
  return true;
}

value::Value Inspector::AddElement(const value::Value& object, std::string_view member) {
  const value::Value descriptor = Descriptor(object, member);
  const value::Value element = First(CallOn(descriptor, "GetDefaultItem", {object}));
  const value::Value list = First(CallOn(descriptor, "GetValue", {object}));
  value::Table* table = const_cast<value::Table*>(list.tablePointer());
  if (element.isAbsent() || !table) return {};
  journal.push_back("add " + std::string(member));
  // The element goes straight into the table the getter answered. The same table is then handed to
  // SetValue so that the registered setter runs for the addition.
  table->push(element);
  CallOn(descriptor, "SetValue", {object, list});
  return element;
}

}  // namespace glimmora::editor
