// Registered from the editor's install with the editor's script modules.
#include "editorscripts/blue_commands.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "editorscripts/blue_edits.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_command.h"
#include "editorscripts/script_modules.h"
#include "platform/tamrixcore/scene.h"
#include "value/error.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::editorscripts {
namespace {

using value::Value;
using value::Values;

// What one command class does.
struct BlueEdit {
  std::string name;                    // the class name, which its errors start with
  std::string operation;               // the edit's name in the table of edits
  Value function;                      // the edit
  bool onBlueprint;                    // the edit takes the blueprint under the path, else the content itself
  bool labelled;                       // a wrap label follows the content path
  std::shared_ptr<BlueUndoSlot> slot;  // where the graph edits leave their undo
  std::shared_ptr<ContentCache> contents;      // the runtime's blueprint commands' last content
  std::shared_ptr<BlueprintCache> blueprints;  // and its blueprint
};

// Points the slot at a command's record for one edit; the slot's earlier record after.
class SlotPointing {
 public:
  SlotPointing(BlueUndoSlot& slot, std::optional<BlueEditUndo>& into) : slot_(slot), before_(slot.into) {
    slot_.into = &into;
  }
  ~SlotPointing() { slot_.into = before_; }
  SlotPointing(const SlotPointing&) = delete;
  SlotPointing& operator=(const SlotPointing&) = delete;

 private:
  BlueUndoSlot& slot_;
  std::optional<BlueEditUndo>* before_;
};

class BlueCommand final : public EditCommand {
 public:
  void Set(std::shared_ptr<const BlueEdit> edit, value::Args args) {
    edit_ = std::move(edit);
    path_ = value::Arg(args, 0);
    std::size_t first = 1;
    if (edit_->labelled) label_ = value::Arg(args, first++);
    count_ = args.size() > first ? args.size() - first : 0;
    if (count_ > kInline)
      many_.assign(args.begin() + static_cast<std::ptrdiff_t>(first), args.end());
    else
      std::copy(args.begin() + static_cast<std::ptrdiff_t>(first), args.end(), few_.begin());
  }

  Value DoIt() override {
    bool isEdit = false;
    const tamrixcore::ScenePtr scene = Scene(isEdit);
    BeginCmd();
    Value answer;
    try {
      answer = Apply(scene);
    } catch (...) {
      EndCmdIn(isEdit);
      throw;
    }
    EndCmdIn(isEdit);
    return answer;
  }

  void Undo() override {
    BeginCmd();
    const Value inverse = std::move(undo_);
    undo_ = Value();
    std::optional<BlueEditUndo> graphUndo = std::move(graphUndo_);
    graphUndo_.reset();
    try {
      if (graphUndo) graphUndo->Undo();
      if (inverse.isFunction()) value::Call(inverse, Values{});
    } catch (...) {
      EndCmd();
      throw;
    }
    EndCmd();
  }

 private:
  std::string PathText() const { return path_.isString() ? *path_.asString() : value::ToText(path_); }

  // What the edit applies to: the content under the path, or its blueprint.
  Value Target(const tamrixcore::ScenePtr& scene) const {
    const std::string* text = path_.asString();
    const Value content = scene && text ? edit_->contents->Find(scene, *text) : Value();
    if (content.isAbsent()) throw value::Error(edit_->name + ": nothing under '" + PathText() + "'");
    if (!edit_->onBlueprint) return content;
    Value why;
    Value found = edit_->blueprints->Find(content, why);
    if (found.isAbsent()) throw value::Error(edit_->name + ": " + Why(why) + " ('" + PathText() + "')");
    return found;
  }

  static std::string Why(const Value& why) { return why.isString() ? *why.asString() : value::ToText(why); }

  Value Apply(const tamrixcore::ScenePtr& scene) {
    value::Results results;
    graphUndo_.reset();
    SlotPointing pointing(*edit_->slot, graphUndo_);
    const value::Args args = Arguments();
    constexpr std::size_t kFew = 8;  // the usual edit: its arguments beside the target, no heap list
    if (args.size() < kFew) {
      std::array<Value, kFew> call;
      call[0] = Target(scene);
      std::copy(args.begin(), args.end(), call.begin() + 1);
      value::Call(edit_->function, value::Args(call.data(), args.size() + 1), results);
    } else {
      Values call{Target(scene)};
      call.insert(call.end(), args.begin(), args.end());
      value::Call(edit_->function, call, results);
    }
    return Settle(results.first(), results[1]);
  }

  // The caller's arguments after the path and the label.
  value::Args Arguments() const {
    return count_ > kInline ? value::Args(many_) : value::Args(few_.data(), count_);
  }

  // The edit's answer, recorded with its undo; false when it refused; raises when it could not run.
  Value Settle(const Value& answer, const Value& undo) {
    if (graphUndo_) return answer;
    if (undo.isFunction()) {
      undo_ = undo;
      return answer;
    }
    const std::string why = undo.isAbsent() ? std::string() : ": " + Why(undo);
    if (answer == value::Bool(false)) {
      core::ERROR(edit_->name + ": " + edit_->operation + " refused" + why);
      return value::Bool(false);
    }
    throw value::Error(edit_->name + ": " + edit_->operation + " could not run" + why);
  }

  std::shared_ptr<const BlueEdit> edit_;
  Value path_, label_, undo_;
  std::optional<BlueEditUndo> graphUndo_;
  // The caller's arguments: a few beside the command, more in a list of their own.
  static constexpr std::size_t kInline = 4;
  std::array<Value, kInline> few_;
  Values many_;
  std::size_t count_ = 0;
};

struct Maker {
  runtime::Runtime& runtime;
  value::TablePtr edits;
  value::Table& classes;
  std::shared_ptr<BlueUndoSlot> slot;
  std::shared_ptr<ContentCache> contents = std::make_shared<ContentCache>();
  std::shared_ptr<BlueprintCache> blueprints = std::make_shared<BlueprintCache>();

  value::ClassPtr Make(std::string name, std::string operation, bool onBlueprint, bool labelled) {
    auto edit = std::make_shared<const BlueEdit>(BlueEdit{name, operation, edits->rawget(operation),
                                                          onBlueprint, labelled, slot, contents, blueprints});
    value::ClassPtr cls = DefineEditCommand<BlueCommand>(
        runtime, name, [edit](BlueCommand& self, value::Args args) { self.Set(edit, args); });
    classes.rawset(name, Value(cls));
    return cls;
  }
};

}  // namespace

void AddBlueCommands(runtime::Runtime& runtime, value::Table& modules, value::Table& classes) {
  const std::string prefix = std::string(kCommandModules) + "blueprintcomponent.";
  auto slot = std::make_shared<BlueUndoSlot>();
  Maker make{runtime, BlueEditOperations(runtime, slot), classes, slot};
  value::TablePtr blueCommand = value::Table::Make();
  for (std::string_view name : blueprint_defined::BluePrintExportFtnArray) {
    const std::string operation(name);
    blueCommand->rawset(operation, Value(make.Make("blue_command." + operation, operation, true, true)));
  }
  modules.rawset(prefix + "blue_command", Value(blueCommand));
  const std::pair<const char*, const char*> nodeCommands[] = {
      {"add_blue_print_node", "AddBluePrintNode"},
      {"add_blue_print_node_ed", "AddBluePrintNodeEd"},
      {"create_comp_ref_node", "CreateCompRefNode"},
      {"create_scriptcomp_ins_ref_node", "CreateScriptCompInsRefNode"},
      {"create_camera_posteffect_ref_node", "CreateCameraPostEffectRefNode"},
      {"create_blueprint_ref", "CreateBlueprintRefNodeEd"},
      {"create_variable_ref_node", "CreateVarRefNode"},
  };
  for (const auto& [name, operation] : nodeCommands)
    modules.rawset(prefix + name, Value(make.Make(name, operation, true, true)));
  const std::pair<const char*, const char*> contentCommands[] = {
      {"append_source", "AppendSource"},
      {"remove_source", "RemoveSource"},
      {"add_blueprint_class_command", "AddClass"},
  };
  for (const auto& [name, operation] : contentCommands)
    modules.rawset(prefix + name, Value(make.Make(name, operation, false, false)));
}

}  // namespace glimmora::editorscripts
