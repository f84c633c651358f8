// Registered from the library's install: the class's factory hands each object the runtime it was
// installed in (held by pointer; the runtime outlives its behaviours).
#include "editor/usrscript/userscript_host.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/script_files.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::editor::usrscript {
namespace {

using value::Value;
namespace tc = tamrixcore;

// The text after the last ':' or '/' up to the last '.'.
std::string Stem(const std::string& path) {
  const std::size_t cut = path.find_last_of(":/");
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name;
}

// The class a user-script path yields: the runtime's own first, then a package script the package
// rule admits; none (logged when refused) otherwise.
value::ClassPtr ScriptClass(runtime::Runtime& runtime, const std::string& path) {
  std::optional<Value> made = core::RunRegisteredFile(path);
  if (!made) {
    corelib::IFileSystem& fs = runtime.Get<corelib::IFileSystem>();
    if (!fs.ConfinePackageFile(path, "UserscriptHost")) return nullptr;  // refused, logged
    const auto& files = runtime.Get<core::ScriptFiles>();
    const std::optional<std::string> full = fs.PathAssembly(path);
    if (files.HasRunner()) made = files.CompileAndRun(full ? *full : path);
  }
  return made && made->isClass() ? made->asClass() : nullptr;
}

constexpr const char* kPathKey = "scriptPath";

// The script path of an entry of `scripts`: the entry itself when it is a text, else the text under
// "scriptPath" of a table entry; none (logged) for another entry.
std::optional<std::string> EntryPath(const Value& entry) {
  if (const std::string* path = entry.asString()) return *path;
  if (const value::Table* stored = entry.tablePointer())
    if (const std::string* path = stored->get(kPathKey).asString()) return *path;
  core::ERROR("UserscriptHost: a script entry without a script path (" + value::ToText(entry) +
              ") is passed over");
  return std::nullopt;
}

// The member values a table entry stores beside its path, given to the instance's registered members
// before it is initialised; a key the script does not register is logged and left out.
void ApplyStoredMembers(const Value& instance, const Value& entry, const std::string& path) {
  const value::Table* stored = entry.tablePointer();
  if (!stored) return;
  for (const auto& [key, member] : *stored) {
    const std::string* name = key.asString();
    if (name && (*name == kPathKey || name->starts_with("__"))) continue;
    if (!name || !core::SetScriptValue(instance, *name, member))
      core::WARNING("UserscriptHost: " + path + " has no member " + value::ToText(key) +
                    "; its stored value is left out");
  }
}

// The drawing camera of the scene with the highest sequence, the host's node's own left out; with a
// target, only among the cameras that draw into it.
tc::CameraPtr HighestCamera(const tc::Scene& scene, const tc::NodePtr& host,
                            const tc::RenderTargetPtr& into) {
  tc::CameraPtr best;
  for (const tc::NodePtr& node : scene.AllNodes()) {
    if (node == host) continue;
    if (auto camera = node->GetComponentAs<tc::CameraComponent>(tc::CT_CAMERA))
      if (camera->isDrawing() && (!into || camera->GetAttachedRenderTarget() == into) &&
          (!best || camera->GetSequence() > best->GetSequence()))
        best = camera;
  }
  return best;
}

// The camera that draws last onto the screen, as the user scripts of the host's node see it. With the
// render queue initialised: its last camera, unless cameras of the node's scene draw into the same
// target (a package scene linked into the queue, drawn after it); then the last of those. Without
// the queue: the drawing camera of the node's scene with the highest sequence.
tc::CameraPtr LastCamera(runtime::Runtime& runtime, const tc::NodePtr& host) {
  const tc::ScenePtr scene = host ? host->GetHostScene() : nullptr;
  if (runtime.Has<render::RenderQueue>() && runtime.Get<render::RenderQueue>().Initialized())
    if (auto last = runtime.Get<render::RenderQueue>().GetLastCamera(); last && last->camera) {
      const tc::RenderTargetPtr screen = last->camera->GetAttachedRenderTarget();
      const tc::CameraPtr after = scene && screen ? HighestCamera(*scene, host, screen) : nullptr;
      return after ? after : last->camera;
    }
  return scene ? HighestCamera(*scene, host, nullptr) : nullptr;
}

}  // namespace

Value UserscriptHost::SceneObject() const {
  runtime::Runtime* rt = runtime;
  const tc::NodePtr node = rawget("Node").asHandleOf<tc::Node>();
  const std::weak_ptr<tc::Node> weak = node;
  value::TablePtr scene = value::Table::Make();
  scene->rawset("GetLastCamera", Value(value::MakeFunction("GetLastCamera", [rt, weak](const value::Values&) {
                  const tc::CameraPtr camera = LastCamera(*rt, weak.lock());
                  return value::Values{camera ? Value(value::NativePtr(camera)) : Value()};
                })));
  return Value(scene);
}

void UserscriptHost::_OnStart() {
  if (!runtime) return;
  const tc::NodePtr node = rawget("Node").asHandleOf<tc::Node>();
  componentList_ = value::Table::Make();
  if (node)
    for (const tc::ComponentPtr& component : node->GetComponents())
      if (component && !component->isReleased())
        componentList_->rawset(component->GetTypeName(), Value(value::NativePtr(component)));
  instances_.clear();
  if (const value::Table* scripts = rawget("scripts").tablePointer())
    for (std::int64_t i = 1, n = scripts->length(); i <= n; ++i) {
      const Value entry = scripts->at(i);
      const std::optional<std::string> path = EntryPath(entry);
      if (!path) continue;
      const value::ClassPtr cls = ScriptClass(*runtime, *path);
      if (!cls) continue;
      const Value instance(core::Construct(cls, {Value(*path)}));
      ApplyStoredMembers(instance, entry, *path);
      componentList_->rawset("Userscript_" + Stem(*path), instance);
      instances_.push_back(instance);
    }
  value::TablePtr hostNode = value::Table::Make();
  hostNode->rawset("componentList", Value(componentList_));
  if (node) hostNode->rawset("node", Value(value::NativePtr(node)));
  const Value scene = SceneObject();
  for (const Value& instance : instances_)
    if (instance.asTable()->get("Initialize").isFunction())
      core::CallMethod(instance, "Initialize", {scene, Value(hostNode)});
}

void UserscriptHost::_OnUpdate(double frameTime) {
  for (const Value& instance : instances_)
    if (instance.asTable()->get("Update").isFunction())
      core::CallMethod(instance, "Update", {value::Num(frameTime)});
}

void UserscriptHost::_OnDestroy() {
  for (const Value& instance : instances_)
    if (instance.asTable()->get("ReleaseResource").isFunction())
      core::CallMethod(instance, "ReleaseResource");
  instances_.clear();
}

void RegisterUserscriptHost(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  value::ClassPtr cls =
      core::DefineBehavior<UserscriptHost>(runtime.Get<value::ClassTable>(), "UserscriptHost");
  cls->setFactory([rt] {
    auto host = std::make_shared<UserscriptHost>();
    host->runtime = rt;
    return host;
  });
  core::MemberRegister(cls, "scripts");
  core::RegisterBehaviorFile(kUserscriptHostPath,
                             [cls] { return Value(std::static_pointer_cast<value::Table>(cls)); });
}

}  // namespace glimmora::editor::usrscript
