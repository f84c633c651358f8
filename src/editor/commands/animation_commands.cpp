// Registered from the library's install: the native helpers below are script bindings, made for
// the runtime whose class table binds them.
#include "editor/commands/animation_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "core/logging.h"
#include "editor/commands/command_scripts.h"
#include "editorscripts/script_modules.h"
#include "engine/content/generate_uuid.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::editor::commands {
namespace {

using value::Value;

constexpr const char* kWhere = "animation commands";

// The component a content answers: an animation component, or the one of a node.
std::shared_ptr<tamrixcore::AnimationComponent> AnimationComponentOf(const Value& content) {
  const value::NativePtr handle = content.asHandle();
  // A value without a handle and a handle whose object was already released are treated alike: the
  // answer is null, and no cast is tried.
  if (!handle || handle->isReleased()) return nullptr;
  if (auto component = std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(handle)) return component;
  if (auto node = std::dynamic_pointer_cast<tamrixcore::Node>(handle))
    return node->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION);
  return nullptr;
}

// Builds the table that the support chunk receives as its argument. Each helper is stored under
// its bare name, while the binding also gets a qualified one, such as `animation
// commands.GenerateUUID`.
value::TablePtr Natives(const value::ClassTable& classes) {
  value::TablePtr natives = value::Table::Make();
  auto add = [&](const char* name, auto f) {
    natives->rawset(name, Value(value::BindFunction(classes, std::string(kWhere) + "." + name, name, f)));
  };
  add("AnimationComponentOf", [](const Value& content) { return AnimationComponentOf(content); });
  add("GenerateUUID", [] { return engine::GenerateUUID(); });
  add("Condition", [] { return std::make_shared<tamrixcore::MachineCondition>(); });
  return natives;
}

// Runs a chunk of the folder with its argument and answers its first result.
std::optional<Value> RunChunk(script::ScriptHost& host, std::string_view name, std::string_view text,
                              const Value& argument) {
  const std::string wrapped = "return function(...)\n" + std::string(text) + "\nend\n";
  // A leading `=` tells Lua to show the chunk name as it stands in messages, instead of quoting it
  // as source text.
  const script::CompileResult compiled = host.CompileText("=" + std::string(name), wrapped);
  if (!compiled.ok()) {
    core::ERROR("animation commands: " + std::string(name) + " does not compile: " + compiled.error);
    return std::nullopt;
  }
  const std::optional<Value> maker = host.Run(compiled.chunk);
  // Run only yields the wrapped function; Invoke executes the chunk's body. If Run fails, Invoke
  // is skipped, and the test below covers that case together with an empty result and a first
  // result that is not a table.
  const std::optional<value::Values> made = maker ? host.Invoke(*maker, {argument}) : std::nullopt;
  if (!made || made->empty() || !made->front().isTable()) {
    core::ERROR("animation commands: " + std::string(name) + " answers nothing");
    return std::nullopt;
  }
  return made->front();
}

}  // namespace

// The support chunk runs once and its table is shared by all the command chunks, so a failure
// there ends the registration at once. A command that fails later is logged and turns the answer
// to false, but the remaining commands are still registered.
bool RegisterAnimationCommands(runtime::Runtime& runtime) {
  script::ScriptHost& host = runtime.Get<script::ScriptHost>();
  const std::optional<Value> support = RunChunk(host, "animation command support", kSupportScript,
                                                Value(Natives(runtime.Get<value::ClassTable>())));
  if (!support) return false;
  bool all = true;
  for (const auto& group : {MachineAndStateScripts(), TransitionAndConditionScripts(), ParameterScripts()})
    for (const CommandScript& script : group) {
      const std::string module = std::string(kModuleFolder) + std::string(script.module);
      const std::optional<Value> commandClass = RunChunk(host, module, script.text, *support);
      if (!commandClass || !editorscripts::RegisterCommandModule(runtime, module, *commandClass)) {
        core::ERROR("animation commands: " + module + " is not registered");
        all = false;
      }
    }
  return all;
}

}  // namespace glimmora::editor::commands
