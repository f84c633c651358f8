#pragma once
// The script text of the animation state-machine commands: one module each, under kModuleFolder,
// that answers its class. Each chunk takes the folder's support table (support.lua in
// command_scripts.cpp: the command base's `extend` with the component lookup, GenerateUUID, the
// engine's Condition constructor) and answers its command class.
#include <string_view>
#include <vector>

namespace glimmora::editor::commands {

inline constexpr std::string_view kModuleFolder =
    "common.script.orvelcore.command.commands.animationcomponent.";

struct CommandScript {
  std::string_view module;  // the module's last name
  std::string_view text;
};

// The support chunk: takes the native helpers, answers the support table.
extern const std::string_view kSupportScript;

// The 26 command modules, by group.
std::vector<CommandScript> MachineAndStateScripts();
std::vector<CommandScript> TransitionAndConditionScripts();
std::vector<CommandScript> ParameterScripts();

}  // namespace glimmora::editor::commands
