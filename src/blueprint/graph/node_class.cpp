/*
 * Holds the pins a node class declares and makes the nodes of that class. The pin registrations
 * each pack their arguments into one record for Declare, which picks the map by pin type and, in
 * the editor mode, checks the numbering first. That check sees only what is already declared, so
 * pins have to be registered in rising argId order. The extensible-pin declarations live in a
 * separate table that exists only once one is registered.
 */
#include "blueprint/graph/node_class.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/graph/blue_node.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

// The map of a pin type: PIN_DATA_INPUT (1) ... PIN_EXEC_OUTPUT (4).
std::optional<size_t> SlotOf(std::int64_t pinType) {
  if (pinType < blueprint_defined::PIN_DATA_INPUT || pinType > blueprint_defined::PIN_EXEC_OUTPUT)
    return std::nullopt;
  // Pin type 1 gives index 0 and pin type 4 gives index 3, matching the four maps of infoTable_.
  return static_cast<size_t>(pinType - blueprint_defined::PIN_DATA_INPUT);
}

void CheckDeclaration(const PinInfoMap& pins, const PinInfo& info) {
  const std::string head = "pin " + std::to_string(info.argId) + ", type " + std::to_string(info.pinType);
  if (auto taken = pins.find(info.argId); taken != pins.end()) {
    core::ERROR(head + " has been occupied, last:" + taken->second->name + " current:" + info.name);
    throw value::Error("pin ArgId has been occupied");
  }
  // With 1 and 2 declared, 4 is refused because 3 is absent, while 3 passes. An argId of 1 or less
  // has no predecessor to look for.
  if (info.argId > 1 && !pins.count(info.argId - 1)) {
    core::ERROR(head + " skip " + std::to_string(info.argId - 1));
    throw value::Error("pin ArgId skip");
  }
}

}  // namespace

void DeclareStoredMembers(const value::ClassPtr& record, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    // Looked up again for each name, so a declaration made earlier in this loop counts too. A
    // record with no such table gets the name registered.
    const value::TablePtr declared = record->rawget("__typeinfos").asTable();
    if (!declared || declared->rawget(name).isAbsent()) core::MemberRegister(record, name);
  }
}

value::ClassPtr BlueNodeClass::BaseRecord() {
  return RegisteredOr("BlueNode", [] {
    value::ClassPtr record = core::DefineClass<BlueNode>(core::ObjectClass(), "BlueNode");
    DeclareStoredMembers(record, {"uid", blueprint_defined::CLASS_PATH_KEY, "pos", "inputs", "outputs",
                                  "execInputs", "execOutputs", "debugStatus"});
    return record;
  });
}

BlueNodePtr BlueNodeClass::New(const std::shared_ptr<BluePrint>& graph) const {
  BlueNodePtr node = core::ConstructAs<BlueNode>(record_);
  if (!node) throw value::Error("node class record makes no node");
  // Attach comes before the hook, so _OnNodeMade receives a node that already has its class and
  // graph. shared_from_this needs this class to be owned by a shared_ptr, as Define arranges;
  // otherwise it throws.
  node->Attach(shared_from_this(), graph);
  _OnNodeMade(node);
  return node;
}

void BlueNodeClass::Declare(PinInfo info) {
  std::optional<size_t> slot = SlotOf(info.pinType);
  // A pin type outside the four is dropped without a message.
  if (!slot) return;
  if (IsEditorMode()) CheckDeclaration(infoTable_[*slot], info);
  const std::int64_t argId = info.argId;
  // Outside the editor mode nothing is checked, so a second declaration of an argId replaces the
  // first. In the editor mode the check above has thrown before this point.
  infoTable_[*slot][argId] = std::make_shared<PinInfo>(std::move(info));
}

void BlueNodeClass::RegisterInput(std::int64_t argId, value::Value rtti, std::string name, std::string tips,
                                  value::Value defaultValue, std::optional<bool> delAble,
                                  std::optional<std::string> groupName) {
  Declare({blueprint_defined::PIN_DATA_INPUT, argId, std::move(rtti), std::move(name), std::move(tips),
           std::move(defaultValue), false, delAble, std::move(groupName)});
}

void BlueNodeClass::RegisterOutput(std::int64_t argId, value::Value rtti, std::string name, std::string tips,
                                   std::optional<bool> delAble, std::optional<std::string> groupName) {
  Declare({blueprint_defined::PIN_DATA_OUTPUT,
           argId,
           std::move(rtti),
           std::move(name),
           std::move(tips),
           {},
           false,
           delAble,
           std::move(groupName)});
}

// The abort flag takes the position in the record where the other three registrations pass false.
// Exec pins have no type argument: both kinds carry ExecPinType.
void BlueNodeClass::RegisterExecInput(std::int64_t argId, std::string name, std::string tips, bool abort,
                                      bool delAble) {
  Declare({blueprint_defined::PIN_EXEC_INPUT,
           argId,
           value::Value(core::types::ScriptTypes().ExecPinType),
           std::move(name),
           std::move(tips),
           {},
           abort,
           delAble,
           std::nullopt});
}

void BlueNodeClass::RegisterExecOutput(std::int64_t argId, std::string name, std::string tips, bool delAble) {
  Declare({blueprint_defined::PIN_EXEC_OUTPUT,
           argId,
           value::Value(core::types::ScriptTypes().ExecPinType),
           std::move(name),
           std::move(tips),
           {},
           false,
           delAble,
           std::nullopt});
}

void BlueNodeClass::CopyPinsFrom(const BlueNodeClass& other) {
  // Each record is copied through Declare, so the two classes share no PinInfo. The map yields
  // argIds in rising order, which suits the numbering check. In the editor mode an argId this
  // class already has throws midway, and the pins copied until then stay.
  for (size_t slot = 0; slot < infoTable_.size(); ++slot)
    for (const auto& [argId, info] : other.infoTable_[slot]) Declare(*info);
}

void BlueNodeClass::RegisterMore(std::string_view direction, ExtensiblePins declaration) {
  // Made on first use; a later declaration for the same direction replaces the earlier one.
  if (!adjustTable_) adjustTable_.emplace();
  (*adjustTable_)[std::string(direction)] = std::move(declaration);
}

bool BlueNodeClass::CanCreateMore(std::string_view direction) const {
  return adjustTable_ && adjustTable_->count(direction);
}

const ExtensiblePins* BlueNodeClass::GetMoreMethod(std::string_view direction) const {
  if (!adjustTable_) return nullptr;
  auto found = adjustTable_->find(direction);
  // The pointer leads into this class's own map, so it is valid only as long as the class lives.
  return found == adjustTable_->end() ? nullptr : &found->second;
}

const PinInfoMap& BlueNodeClass::Pins(std::int64_t pinType) const {
  // Static, so that the reference returned for an unknown pin type outlives the call.
  static const PinInfoMap kNone;  // immutable
  std::optional<size_t> slot = SlotOf(pinType);
  return slot ? infoTable_[*slot] : kNone;
}

}  // namespace glimmora::blueprint
