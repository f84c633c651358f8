// Registered from the library's install: the class's factory hands each object the runtime it was
// installed in (held by pointer; the runtime outlives its behaviours).
#include "editor/usrscript/userscript_host.h"

#include <algorithm>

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

tc::CameraPtr HighestCamera(const tc::Scene& scene) {
  tc::CameraPtr best;
  for (const tc::NodePtr& node : scene.AllNodes())
    if (auto camera = node->GetComponentAs<tc::CameraComponent>(tc::CT_CAMERA))
      if (camera->isDrawing() && (!best || camera->GetSequence() > best->GetSequence())) best = camera;
  return best;
}

}  // namespace

Value UserscriptHost::SceneObject() const {
  runtime::Runtime* rt = runtime;
  const tc::NodePtr node = rawget("Node").asHandleOf<tc::Node>();
  const std::weak_ptr<tc::Node> weak = node;
  value::TablePtr scene = value::Table::Make();
  scene->rawset("GetLastCamera", Value(value::MakeFunction("GetLastCamera", [rt, weak](const value::Values&) {
                  if (rt->Has<render::RenderQueue>() && rt->Get<render::RenderQueue>().Initialized())
                    if (auto last = rt->Get<render::RenderQueue>().GetLastCamera(); last && last->camera)
                      return value::Values{Value(value::NativePtr(last->camera))};
                  const tc::NodePtr host = weak.lock();
                  const tc::ScenePtr of = host ? host->GetHostScene() : nullptr;
                  const tc::CameraPtr camera = of ? HighestCamera(*of) : nullptr;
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
      const std::string* path = entry.asString();
      if (!path) continue;
      const value::ClassPtr cls = ScriptClass(*runtime, *path);
      if (!cls) continue;
      const Value instance(core::Construct(cls, {entry}));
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
