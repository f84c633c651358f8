/*
 * Decides through which exec output a chain goes on: each _OnUpdate sets nextBranch to an output's
 * argId. IfElse tests a value, IfSELVOREDITOR the mode and platform, and the two switches compare
 * their input with case outputs that the editor adds and deletes. In both switches branch 1 is the
 * fallback and the cases begin at 2. SwitchOnInt calculates the branch from startVal and the
 * number of outputs, while SwitchOnString looks it up in repeatTbl, which _OnCompile has to fill
 * beforehand.
 */
#include "blueprint_nodes/controlflow/branch_nodes.h"

#include <string>

#include "blueprint/core/editor_mode.h"
#include "blueprint_nodes/controlflow/appended_pin.h"
#include "blueprint_nodes/controlflow/numeric_inputs.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "value/function.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

constexpr std::string_view kVersion = "version";
constexpr std::string_view kStartVal = "startVal";
constexpr std::string_view kDefaultOutput = "Default";

std::string CaseName(std::int64_t value) {
  return "Case   " + std::to_string(value);
}

// Whether the exec output of argId may be deleted, on its pin info and its pin record.
void SetDeletable(BlueDynamicAnyTypePinsNode& node, std::int64_t argId, bool deletable) {
  // The flag is held in two places, the pin info and the pin record, and both must change together
  // or they would disagree about whether the pin can go.
  if (std::shared_ptr<BluePinInfo> info = node.OwnInfo(bd::PIN_EXEC_OUTPUT, argId))
    info->Alias()->delAble = deletable;
  if (value::TablePtr pin = node.execOutputs->rawget(argId).asTable())
    pin->rawset("delAble", value::Bool(deletable));
}

// The exec outputs of a switch are added and deleted by the editor: "exec", with its add and delete.
ExtensiblePins CaseOutputs(std::function<value::TablePtr(BlueNode&)> add,
                           std::function<void(BlueNode&, const value::TablePtr&)> del) {
  return MorePins("exec", "an exec output", std::move(add), std::move(del));
}

// The `startVal` descriptor: an IntType whose writer renames the case outputs.
value::Value StartValDescriptor() {
  // The cast gives null for an object that is no SwitchOnInt; the reader then answers nil and the
  // writer false.
  auto self = [](const value::Value& object) {
    return std::dynamic_pointer_cast<SwitchOnInt>(object.asTable());
  };
  value::Value get(core::BindFunction("get", [self](const value::Value& object) {
    const auto node = self(object);
    return node ? value::Int(node->startVal) : value::Value();
  }));
  // The descriptor's protocol: a value it cannot take answers false.
  value::Value set(core::BindFunction(
      "set", [self](const value::Value& object, const value::Value& given) -> value::Values {
        const auto node = self(object);
        if (!node || !given.asNumber()) return {value::Bool(false)};
        node->SetStartVal(IntegerOrZero(given));
        return {};
      }));
  return value::Value(
      core::Construct(core::types::ScriptTypes().IntType, {value::Value(), value::Value(), get, set}));
}

}  // namespace

BlueNodeClassPtr IfElse::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<IfElse>();
  DeclareStoredMembers(cls->record(), {kVersion});
  return cls;
}

value::Values IfElse::_OnUpdate(const value::Values& args) {
  const value::Value& condition = InputAt(args, 1);
  nextBranch = condition.truthy() ? 1 : 2;
  // The condition is passed on unchanged as output 1, not turned into a boolean.
  return {condition};
}

void IfElse::_OnCreateWithEditor(const value::Values&) {
  version = 1;
}

void IfElse::_OnDeserialize() {
  // A node that already carries a version is left as it is. One without gets argId 1 written into
  // its first output's record and is then marked, so the repair is not repeated.
  if (version) return;
  if (value::TablePtr first = outputs ? outputs->rawget(1).asTable() : nullptr)
    first->rawset("argId", value::Int(1));
  version = 1;
}

bool IfElse::GetBound(std::string_view name, value::Value& out) const {
  if (name != kVersion) return BlueNode::GetBound(name, out);
  out = version ? value::Int(*version) : value::Value();
  return true;
}

bool IfElse::SetBound(std::string_view name, const value::Value& value) {
  if (name != kVersion) return BlueNode::SetBound(name, value);
  // A value that is no number clears the version, so a later _OnDeserialize treats the node as
  // unversioned.
  version = value.asNumber() ? std::optional<std::int64_t>(IntegerOrZero(value)) : std::nullopt;
  return true;
}

value::Values IfSELVOREDITOR::_OnUpdate(const value::Values&) {
  // The || binds tighter than the ?:, so either condition alone leads to branch 1.
  nextBranch = IsEditorMode() || core::Flags().On(core::Platform::Windows) ? 1 : 2;
  return {};
}

BlueNodeClassPtr SwitchOnInt::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<SwitchOnInt>(std::nullopt, BaseRecord());
  core::MemberRegister(cls->record(), kStartVal, StartValDescriptor());
  cls->RegisterMore(bd::MORE_EXEC_OUTPUT,
                    CaseOutputs(
                        [](BlueNode& node) -> value::TablePtr {
                          auto& self = static_cast<SwitchOnInt&>(node);
                          const std::int64_t n = NextArgId(self, bd::PIN_EXEC_OUTPUT);
                          // Output 1 is the default and output 2 stands for startVal, hence the 2
                          // taken off. With startVal 5 and n 3 the new output is case 6, the same
                          // count as in _OnUpdate.
                          const std::int64_t value = self.startVal + n - 2;
                          value::TablePtr pin = self.AppendExecOutput(
                              FreshPin(self, CaseName(value), "exec it case  " + std::to_string(value)));
                          // Output n - 1 was the last case until now. For n = 2 it would be the
                          // default output, whose flag is not touched.
                          if (n > 2) SetDeletable(self, n - 1, false);  // only the last case output may go
                          return pin;
                        },
                        [](BlueNode& node, const value::TablePtr& pin) {
                          auto& self = static_cast<SwitchOnInt&>(node);
                          // Counted before the removal: more than two outputs means that a case
                          // remains afterwards. With outputs 1 to 4, removing the last leaves 3 as
                          // the last case, and it becomes deletable in turn. When only the default
                          // is left, no flag changes.
                          const bool more = self.StoredInfos(bd::PIN_EXEC_OUTPUT)->count() > 2;
                          self.RemoveExecOutput(pin);
                          const std::int64_t last = NextArgId(self, bd::PIN_EXEC_OUTPUT) - 1;
                          if (more && last >= 2) SetDeletable(self, last, true);
                        }));
  cls->ReflectFilterFtn = [](const value::Value& object, std::string_view member, const value::Value&) {
    return member == kStartVal && std::dynamic_pointer_cast<SwitchOnInt>(object.asTable()) != nullptr;
  };
  return cls;
}

value::Values SwitchOnInt::_OnUpdate(const value::Values& args) {
  const std::int64_t selection = IntegerOrZero(InputAt(args, 1));
  const auto outputs = static_cast<std::int64_t>(PinInfos(bd::PIN_EXEC_OUTPUT).size());
  // With startVal 5 and four outputs the cases are 5, 6 and 7: selection 6 gives branch 3, and 8
  // gives branch 1. With the default output alone the upper bound is startVal - 1, so no selection
  // matches.
  nextBranch = selection >= startVal && selection <= startVal + outputs - 2 ? selection - startVal + 2 : 1;
  return {};
}

void SwitchOnInt::SetStartVal(std::int64_t value) {
  startVal = value;
  for (const auto& [argId, info] : PinInfos(bd::PIN_EXEC_OUTPUT)) {
    // The default output keeps its name. With startVal 10, output 2 becomes case 10 and output 3
    // case 11.
    if (argId < 2) continue;
    const std::int64_t stands = startVal + argId - 2;
    if (std::shared_ptr<BluePinInfo> own = OwnInfo(bd::PIN_EXEC_OUTPUT, argId))
      own->ChangeNameAndHint(CaseName(stands), "exec it case " + std::to_string(stands));
  }
}

bool SwitchOnInt::GetBound(std::string_view name, value::Value& out) const {
  if (name != kStartVal) return BlueDynamicAnyTypePinsNode::GetBound(name, out);
  out = value::Int(startVal);
  return true;
}

bool SwitchOnInt::SetBound(std::string_view name, const value::Value& value) {
  if (name != kStartVal) return BlueDynamicAnyTypePinsNode::SetBound(name, value);
  // This stores the number only; the outputs are renamed by SetStartVal, which the descriptor's
  // writer calls.
  startVal = IntegerOrZero(value);
  return true;
}

BlueNodeClassPtr SwitchOnString::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<SwitchOnString>(std::nullopt, BaseRecord());
  cls->RegisterMore(
      bd::MORE_EXEC_OUTPUT,
      CaseOutputs(
          [](BlueNode& node) -> value::TablePtr {
            auto& self = static_cast<SwitchOnString&>(node);
            // The number merely makes a first label, starting at 0 for the first case after the
            // default. What a case matches is the name its pin has when _OnCompile runs.
            const std::string number = std::to_string(NextArgId(self, bd::PIN_EXEC_OUTPUT) - 2);
            return self.AppendExecOutput(FreshPin(self, "Case   " + number, "exec it case  " + number));
          },
          [](BlueNode& node, const value::TablePtr& pin) {
            static_cast<SwitchOnString&>(node).RemoveExecOutput(pin);
          }));
  // Two kinds of object are asked about here: for the node itself the list of exec outputs passes,
  // for a pin info its name, except on the default output.
  cls->ReflectFilterFtn = [](const value::Value& object, std::string_view member, const value::Value&) {
    if (std::dynamic_pointer_cast<SwitchOnString>(object.asTable())) return member == bd::EXEC_OUTPUTS_INFO;
    if (auto info = std::dynamic_pointer_cast<BluePinInfo>(object.asTable()))
      return member == "name" && info->info().name != kDefaultOutput;
    return false;
  };
  return cls;
}

value::Values SwitchOnString::_OnUpdate(const value::Values& args) {
  const std::string* selection = InputAt(args, 1).asString();
  // A selection that is no string takes the same way as an unknown one, to branch 1.
  const auto found = selection ? repeatTbl.find(*selection) : repeatTbl.end();
  nextBranch = found == repeatTbl.end() ? 1 : found->second;
  return {};
}

bool SwitchOnString::_OnCompile() {
  repeatTbl.clear();
  for (const auto& [argId, info] : PinInfos(bd::PIN_EXEC_OUTPUT)) {
    // emplace does not overwrite, so a name that is already there fails the compile instead of
    // silently hiding one of the two outputs. The default output is entered as well, so a case
    // that bears its name counts as a repeat.
    if (!repeatTbl.emplace(info->name, argId).second) {
      errorWarning = "repeat string appeared!";
      return false;
    }
  }
  // Clears the message an earlier failed compile may have left.
  errorWarning.reset();
  return true;
}

}  // namespace glimmora::blueprint
