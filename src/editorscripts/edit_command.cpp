// Registered from the editor's install with the editor's script modules: the commands are script
// objects, so they reach their runtime through the one they were made for (held by pointer; the
// runtime outlives its class table and the objects of its scripts).
#include "editorscripts/edit_command.h"

#include <utility>

#include "core/object_model.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::editorscripts {
namespace {

// Gives C++ commands the operations scripts expect of the command base, under the same `__name`.
// DoIt and Undo go through virtual calls, so one binding on the base serves each derived command.
value::ClassPtr MakeBase(value::ClassTable& classes) {
  value::ClassPtr base = core::Extend(core::ObjectClass(), std::nullopt);
  base->rawset("__name", value::Value("command"));
  value::ClassBuilder<EditCommand>(classes, *base)
      .Method("DoIt", [](EditCommand& self) { return self.DoIt(); })
      .Method("Undo", [](EditCommand& self) { self.Undo(); })
      .Method("SetSceneID", [](EditCommand& self, const value::Value& id) { self.SetSceneID(id); })
      .Method("GetContent",
              [](const EditCommand& self, const value::Value& at) { return self.GetContent(at); })
      .Method("BeginCmd", [](EditCommand& self) { self.BeginCmd(); })
      .Method("EndCmd", [](EditCommand& self) { self.EndCmd(); });
  return base;
}

}  // namespace

// A scene id that is not a string reaches SceneWithId as null, which matches the edit scene, or
// the game scene if there is no edit scene. A command that was never started has no scene.
tamrixcore::ScenePtr EditCommand::Scene() const {
  return scenes_ ? scenes_->SceneWithId(sceneId_.asString()) : nullptr;
}

// A null scene or a value that is not a string gives absent rather than an error, so the caller
// has to test the answer.
value::Value EditCommand::ContentIn(const tamrixcore::ScenePtr& scene, const value::Value& idOrPath) {
  const std::string* text = idOrPath.asString();
  return scene && text ? FindContent(*scene, *text) : value::Value();
}

value::Value EditCommand::GetContent(const value::Value& idOrPath) const {
  return ContentIn(Scene(), idOrPath);
}

void EditCommand::EndCmd() {
  EndCmdIn(Scene());
}

// Marks the scene changed at the end of each bracket, not just the outermost: with depth_ at 2,
// the first end lowers it to 1 and marks already. Work on the game scene leaves the mark alone,
// and depth_ never drops below 0 on an unmatched end.
void EditCommand::EndCmdIn(const tamrixcore::ScenePtr& scene) {
  if (depth_ > 0) --depth_;
  if (scenes_ && scene && scene == scenes_->EditScene()) scenes_->MarkChanged();
}

// Settles both answers in one lookup so that the bracket's end needs no second one. With no id,
// the edit scene is taken if there is one; otherwise the fallback may find the game scene, and
// isEdit stays false.
tamrixcore::ScenePtr EditCommand::Scene(bool& isEdit) const {
  isEdit = false;
  if (!scenes_) return nullptr;
  const std::string* id = sceneId_.asString();
  if (tamrixcore::ScenePtr edit = scenes_->EditScene(); edit && (!id || edit->GetStaticID() == *id)) {
    isEdit = true;
    return edit;
  }
  return scenes_->SceneWithId(id);
}

// Pass the flag that Scene(isEdit) gave for this same bracket; it is not checked again here.
void EditCommand::EndCmdIn(bool isEdit) {
  if (depth_ > 0) --depth_;
  if (scenes_ && isEdit) scenes_->MarkChanged();
}

void EditCommand::Start(runtime::Runtime& runtime) {
  Start(runtime.Get<EditScenes>());
}

// The id is taken once: if another scene becomes the edit scene later, the command goes on naming
// the earlier one until SetSceneID or another Start.
void EditCommand::Start(EditScenes& scenes) {
  scenes_ = &scenes;
  sceneId_ = scenes.EditSceneId();
}

const value::ClassPtr& EditCommandClass(runtime::Runtime& runtime) {
  return runtime.Get<value::ClassTable>().DescribeScriptClass<EditCommand>(
      [](value::ClassTable& classes) { return MakeBase(classes); });
}

// Splits construction in two: the factory makes the bare C++ object, then "new" binds and fills
// it. "new" receives the object as its first argument, so a command built from four arguments sees
// five here and hands the last four to init.
value::ClassPtr DefineEditCommandClass(runtime::Runtime& runtime, std::string_view name,
                                       std::function<std::shared_ptr<EditCommand>()> make,
                                       std::function<void(EditCommand&, value::Args)> init) {
  value::ClassPtr cls = core::Extend(EditCommandClass(runtime), std::nullopt);
  cls->rawset("__name", value::Value(std::string(name)));
  cls->setFactory([make = std::move(make)]() -> value::TablePtr { return make(); });
  runtime::Runtime* rt = &runtime;
  // The slot sits behind a shared_ptr because the lambda is not mutable and could not assign a
  // plain captured pointer; copies of the function also share the one lookup.
  auto scenes = std::make_shared<EditScenes*>(nullptr);  // the runtime's, found at the first command
  cls->defDirect("new", [rt, scenes, init = std::move(init)](value::Args args, value::Results&) {
    auto* self = args.empty()
                     ? nullptr
                     : dynamic_cast<EditCommand*>(const_cast<value::Table*>(args.front().tablePointer()));
    // Without an EditCommand in first place nothing is started and init does not run.
    if (!self) return;
    if (!*scenes) *scenes = &rt->Get<EditScenes>();
    // Start must come before init, so that init can already use the command's scene and
    // GetContent.
    self->Start(**scenes);
    init(*self, args.subspan(1));
  });
  return cls;
}

}  // namespace glimmora::editorscripts
