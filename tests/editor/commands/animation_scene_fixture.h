#pragma once
// An editor-mode runtime of its own with the animation commands, over a scene file written into a
// fresh folder: a node "model" with a child "anim" that holds an animation component. Once the scene
// is open, the edit scene's component gets two clips and one machine:
//   states "sa" (A, idle, the default), "sb" (B, wave), "sc" (C, no motion);
//   transitions "tab" (A to B, 0.25 s; conditions "condition1" bound to "pgo", "c2" unbound with
//   ExitTime 0.5) and "tbc" (B to C; "condition1" bound to "pspeed");
//   parameters "pgo" (go, Boolean) and "pspeed" (speed, type 1, FloatValue 0.5).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editor/commands/install.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/script_modules.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::editor::commands {

inline constexpr const char* kAnimPath = "scene/model/anim";
inline constexpr const char* kFolder = "common.script.orvelcore.command.commands.animationcomponent.";

// A field of a command (a query's result).
inline value::Value CommandField(const value::Value& command, const char* name) {
  const value::Table* table = command.tablePointer();
  return table ? table->get(name) : value::Value();
}

class AnimationScene : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_->Install(core::kLibrary);
    core::HostFlags flags;
    flags.editor = true;
    core::SetFlags(flags);
    runtime_->Install(kLibrary);
    runtime_->Get<corelib::IFileSystem>().SetRoot("proj:", dir_.path().string());
    ASSERT_TRUE(scenes().Open(WriteScene("anim.scene")));
    BuildMachine();
  }

  std::string WriteScene(const std::string& name) {
    auto& manager = runtime_->Get<engine::SceneManagerExtension>();
    tamrixcore::ScenePtr scene = manager.CreateScene("anim");
    tamrixcore::NodePtr model = scene->CreateNode(tamrixcore::CT_NODE);
    model->SetName("model");
    model->CreateComponent(tamrixcore::CT_TRANSFORM);
    tamrixcore::NodePtr anim = scene->CreateNode(tamrixcore::CT_NODE);
    anim->SetName("anim");
    anim->CreateComponent(tamrixcore::CT_TRANSFORM);
    anim->CreateComponent(tamrixcore::CT_ANIMATION);
    model->AttachNode(anim);
    const value::Value bytes = runtime_->Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
    manager.DeleteEditScene();
    const std::string* text = bytes.asString();
    EXPECT_TRUE(text);
    return dir_.Write(name, text ? *text : std::string());
  }

  // The machine as the fixture makes it, and an empty command history.
  void Reset() {
    Anim()->SetStateMachines({});
    BuildMachine();
    Script(R"lua(require("window.editor.command.command_manager").Clear())lua");
  }

  void BuildMachine() {
    auto a = Anim();
    ASSERT_TRUE(a);
    a->AddAnimation("idle", 30, 30.0);
    a->AddAnimation("wave", 30, 30.0);
    a->CreateStateMachine()->SetStaticID("m1");
    auto state = [&](const char* id, const char* name, const char* motion) {
      auto s = a->CreateState(0);
      s->SetStaticID(id);
      s->SetName(name);
      s->SetMotion(motion);
      return s;
    };
    auto sa = state("sa", "A", "idle"), sb = state("sb", "B", "wave"), sc = state("sc", "C", "");
    a->SetDefaultState(0, sa);
    auto tab = a->CreateTransition(0, *sa, *sb);
    tab->SetStaticID("tab");
    tab->Duration = 0.25;
    auto c2 = std::make_shared<tamrixcore::MachineCondition>();
    c2->SetStaticID("c2");
    c2->ExitTime = 0.5;
    tab->AddCondition(c2);
    auto tbc = a->CreateTransition(0, *sb, *sc);
    tbc->SetStaticID("tbc");
    auto go = a->CreateParameter(0, tamrixcore::MachineParameter::kBoolean);
    go->SetStaticID("pgo");
    go->Name = "go";
    auto speed = a->CreateParameter(0, 1);
    speed->SetStaticID("pspeed");
    speed->Name = "speed";
    speed->FloatValue = 0.5;
    ASSERT_TRUE(a->SetParameterToCondition(0, "tab", "condition1", "pgo"));
    ASSERT_TRUE(a->SetParameterToCondition(0, "tbc", "condition1", "pspeed"));
  }

  editorscripts::EditScenes& scenes() { return runtime_->Get<editorscripts::EditScenes>(); }
  script::ScriptHost& host() { return runtime_->Get<script::ScriptHost>(); }

  std::shared_ptr<tamrixcore::AnimationComponent> Anim() {
    const tamrixcore::ScenePtr edit = scenes().EditScene();
    auto node = edit ? editorscripts::FindContent(*edit, kAnimPath).asHandleOf<tamrixcore::Node>() : nullptr;
    return node ? node->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION) : nullptr;
  }
  tamrixcore::AnimationStateMachine& Machine() { return *Anim()->StateMachines().at(0); }

  // Everything the commands may change, as text: two equal texts are equal machines.
  std::string Snapshot() {
    auto a = Anim();
    std::ostringstream out;
    out << "running " << a->IsStateMachinesRunning() << "\n";
    for (const auto& m : a->StateMachines()) {
      out << "machine " << m->GetStaticID() << " default " << m->DefaultStateId() << "\n";
      for (const auto& s : m->States)
        out << " state " << s->GetStaticID() << " " << s->Name() << " " << s->Motion() << "\n";
      for (const auto& t : m->Transitions) {
        out << " transition " << t->GetStaticID() << " " << t->SrcId() << ">" << t->DstId() << " "
            << t->Duration << (t->Source() && t->Destination() ? " linked" : " unlinked") << "\n";
        for (const auto& c : t->Conditions)
          out << "  condition " << c->GetStaticID() << " " << c->ParamIndex << " " << c->ExitTime << "\n";
      }
      for (const auto& p : m->Parameters)
        out << " parameter " << p->GetStaticID() << " " << p->Name << " " << p->ParamType << " "
            << p->BoolValue << " " << p->FloatValue << " " << p->IntValue << "\n";
    }
    return out.str();
  }

  // Builds the command of the module (its last name) from the arguments, runs it through the command
  // manager and answers the command.
  value::Value Do(const std::string& module, const value::Values& args) {
    const value::Value build = Script(R"lua(
      local manager = require("window.editor.command.command_manager")
      return function(module, ...)
        local c = require(module)(...)
        manager.DoIt(c)
        return c
      end)lua");
    value::Values call{value::Value(std::string(kFolder) + module)};
    call.insert(call.end(), args.begin(), args.end());
    const std::optional<value::Values> made = host().Invoke(build, call);
    return made && !made->empty() ? made->front() : value::Value();
  }
  bool Undo() { return editorscripts::StepHistory(*runtime_, false).answer == value::Bool(true); }
  bool Redo() { return editorscripts::StepHistory(*runtime_, true).answer == value::Bool(true); }

  // Runs a script and answers its first result (absent after an error).
  value::Value Script(const std::string& text) {
    const script::CompileResult compiled = host().CompileText("=test", text);
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    if (!compiled.ok()) return {};
    return host().Run(compiled.chunk).value_or(value::Value());
  }

  runtime::OwnedRuntime runtime_;
  testing::TempDir dir_;
};

}  // namespace glimmora::editor::commands
