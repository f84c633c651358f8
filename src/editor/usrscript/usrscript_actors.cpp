// Registered from the library's install: the operations below are script bindings, made for the
// runtime they were installed in (held by pointer; the runtime outlives its classes).
#include "editor/usrscript/usrscript_actors.h"

#include <functional>
#include <optional>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::editor::usrscript {
namespace {

using value::Value;
namespace tc = tamrixcore;

// Marks the entries that are script instances. The filters below look for it anywhere in the key's
// text, so "Userscript_glow" is passed over and "RenderComponent" is kept.
constexpr std::string_view kUserscriptKey = "Userscript_";

// A key that is missing or holds no integer gives 0, and the callers use that as the sequence
// without a warning.
std::int64_t Default(const char* key) {
  return render::defiend()->rawget(key).asInteger().value_or(0);
}
std::string DefaultText(const char* key) {
  return value::ToText(render::defiend()->rawget(key));
}

// The node's component list (the host's `componentList`) as the actor keeps it: its components
// without the user scripts' entries, so that an actor never holds itself through the host's list.
value::TablePtr ComponentList(const Value& node) {
  // A node that is no table, or that offers no list, gives null, which ForEachComponent takes as
  // nothing to visit.
  const value::Table* table = node.tablePointer();
  const value::TablePtr list = table ? table->get("componentList").asTable() : nullptr;
  if (!list) return nullptr;
  // The kept list is a new table: the host's own list is left as it was, and entries the host
  // files later do not appear in this one. The components themselves are shared, not copied.
  value::TablePtr kept = value::Table::Make();
  for (const auto& [key, entry] : *list)
    if (value::ToText(key).find(kUserscriptKey) == std::string::npos) kept->rawset(key, entry);
  return kept;
}

// Each component of the list that is no user script, with its type name.
void ForEachComponent(const value::TablePtr& list,
                      const std::function<void(const std::string&, const value::NativePtr&)>& f) {
  if (!list) return;
  for (const auto& [key, entry] : *list) {
    if (value::ToText(key).find(kUserscriptKey) != std::string::npos) continue;
    // An entry that holds no native object, or one already released, is skipped, so `f` is only
    // handed live components.
    const value::NativePtr component = entry.asHandle();
    if (component && !component->isReleased()) f(component->GetTypeName(), component);
  }
}

// The node's cameras: each gets the resolution and `settle`; the last visited answers.
tc::CameraPtr SettleCameras(const value::TablePtr& list, const maths::vector2& resolution,
                            const std::function<void(tc::CameraComponent&)>& settle) {
  // Stays null when the list holds no camera. With several, the order in which the table is walked
  // decides which one is answered, though all of them are settled.
  tc::CameraPtr last;
  ForEachComponent(list, [&](const std::string& type, const value::NativePtr& component) {
    if (type != "CameraComponent") return;
    // The type name only selects the entry; the cast proves the C++ type, and an object that fails
    // it is left untouched.
    auto camera = std::dynamic_pointer_cast<tc::CameraComponent>(component);
    if (!camera) return;
    camera->ChangeResolution(resolution);
    settle(*camera);
    last = camera;
  });
  return last;
}

// The native node that carries the user script (the host's `node`).
tc::NodePtr CarryingNode(const Value& node) {
  // Null for a node that is no table; MakeQuad then leaves the quad on the layer it was made with.
  const value::Table* table = node.tablePointer();
  return table ? table->get("node").asHandleOf<tc::Node>() : nullptr;
}

// The off-screen target at the framework's viewport and resolution, with depth-stencil and colour
// attachments, created.
tc::RenderTargetPtr MakeTarget(const tc::Framework& framework) {
  // The metadata and both attachments are put in place before CreateResource, and callers fetch
  // the colour attachment only from the finished target. Viewport and resolution are read once
  // here, so a later change of the framework's does not reach this target.
  auto target = std::make_shared<tc::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tc::RenderTargetMetadata>(
      tc::RT_RENDER_TARGET_2D, tc::ST_SWAP_UNIQUE, framework.GetViewport(), framework.GetResolution()));
  target->MakeTextureAttachment(tc::TA_DEPTH_STENCIL);
  target->MakeTextureAttachment(tc::TA_COLOR_0);
  target->CreateResource();
  return target;
}

// The full-screen quad, on the layer of the node that carries the script: the cameras that see that
// node draw it, and a camera kept off its layer never draws the picture it feeds.
std::shared_ptr<render::QuadNode> MakeQuad(const std::string& material, int sequence,
                                           const tc::TexturePtr& texture, const tc::NodePtr& carrying) {
  auto quad = std::make_shared<render::QuadNode>();
  if (carrying) quad->SetLayer(carrying->Layer());
  quad->SetShow(true);
  quad->CreateResource(material, /*flip=*/true, /*flat=*/false);
  quad->SetSequence(sequence);
  quad->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), Value(texture));
  return quad;
}

tc::Framework& FrameworkOf(runtime::Runtime& runtime) {
  return runtime.Get<tc::Engine>().GetFramework();
}

// The host's last camera: GetLastCamera of the script object.
tc::CameraPtr LastCamera(const Value& script) {
  // Every way of having no camera ends in null: a script that is no table, one without the
  // function, an answer of another kind, or a camera already released. The caller needs only one
  // check.
  if (!script.isTable()) return nullptr;
  const value::Value answer = script.asTable()->get("GetLastCamera").isFunction()
                                  ? core::CallMethod(script, "GetLastCamera").front()
                                  : Value();
  auto camera = answer.asHandleOf<tc::CameraComponent>();
  return camera && !camera->isReleased() ? camera : nullptr;
}

}  // namespace

// Drops references only, so an object held elsewhere lives on. Calling it twice, or before
// Initialize, does no harm.
void UsrscriptActor::ReleaseResource() {
  componentList = nullptr;
  camera = lastCamera = nullptr;
  target = nullptr;
  texture = nullptr;
  quad = nullptr;
  particleRender = nullptr;
  emitter = nullptr;
}

void UsrscriptFilterCamera::Initialize(runtime::Runtime& runtime, const Value& script, const Value& node) {
  const tc::Framework& framework = FrameworkOf(runtime);
  // Read once, so changing the member after Initialize moves nothing. A value that is no integer
  // counts as 1; with 3, the node's cameras and the quad all stand at 3.
  const int queue = static_cast<int>(rawget("filterqueue").asInteger().value_or(1));
  componentList = ComponentList(node);
  // The node's camera is kept but not redirected: here the off-screen target goes to the host's
  // last camera.
  camera = SettleCameras(componentList, framework.GetResolution(),
                         [queue](tc::CameraComponent& c) { c.SetSequence(queue); });
  lastCamera = LastCamera(script);
  target = MakeTarget(framework);
  texture = target->GetAttachment(tc::TA_COLOR_0);
  if (lastCamera)
    lastCamera->AttachRenderTarget(target);
  else
    core::WARNING("UsrscriptFilterCamera: the host has no last camera; its target is drawn by none");
  // Made even when no last camera was found.
  quad = MakeQuad(DefaultText("blit_material_path"), queue, texture, CarryingNode(node));
}

void UsrscriptModule::Initialize(runtime::Runtime&, const Value&, const Value& node) {
  const int sequence = static_cast<int>(Default("editor_camera_default_sequence"));
  componentList = ComponentList(node);
  // Only renders and animations are changed; components of other types keep their state.
  ForEachComponent(componentList, [sequence](const std::string& type, const value::NativePtr& component) {
    if (type == "RenderComponent") {
      if (auto render = std::dynamic_pointer_cast<tc::RenderComponent>(component))
        render->SetSequence(sequence);
    } else if (type == "AnimationComponent") {
      auto animation = std::dynamic_pointer_cast<tc::AnimationComponent>(component);
      if (!animation) return;
      // All the component's animations are started, not one chosen among them; a component without
      // names is left as it is.
      for (const std::string& name : animation->GetAnimationNames()) {
        animation->Play(name);
        animation->Loop(name, true);
      }
    }
  });
}

void UsrscriptModuleCamera::Initialize(runtime::Runtime& runtime, const Value&, const Value& node) {
  const tc::Framework& framework = FrameworkOf(runtime);
  const int sequence = static_cast<int>(Default("editor_camera_default_sequence"));
  componentList = ComponentList(node);
  // All the node's cameras get the sequence and resolution, but only the one answered is given the
  // target below; any others keep the target they had.
  camera = SettleCameras(componentList, framework.GetResolution(),
                         [sequence](tc::CameraComponent& c) { c.SetSequence(sequence); });
  target = MakeTarget(framework);
  texture = target->GetAttachment(tc::TA_COLOR_0);
  if (camera)
    camera->AttachRenderTarget(target);
  else
    core::WARNING("UsrscriptModuleCamera: the node has no camera; its target is drawn by none");
  // The sequence is fixed at 0, whereas the filter camera's quad follows its `filterqueue`.
  quad = MakeQuad(DefaultText("blit_overlay_material_path"), 0, texture, CarryingNode(node));
}

// Unlike the other three, this reads its parts directly from the node and leaves `componentList`
// null.
void UsrscriptParticle::Initialize(runtime::Runtime&, const Value&, const Value& node) {
  const value::Table* actor = node.tablePointer();
  if (!actor) return;
  // The key must keep this spelling, which is the one the particle node offers.
  particleRender = actor->get("RenerComponent").asHandleOf<tc::RenderComponent>();
  if (particleRender && !particleRender->isReleased())
    particleRender->SetSequence(static_cast<int>(Default("editor_camera_default_sequence")));
  // GetNativeNode is reached as a C++ method, so a plain table that is no ActorNode leaves
  // `emitter` null.
  const auto* wrapper = dynamic_cast<const core::ActorNode*>(actor);
  emitter = wrapper ? wrapper->GetNativeNode() : nullptr;
  // Only a live CPU emitter is started; a native node of another kind is kept in `emitter` but not
  // touched.
  if (auto cpu = std::dynamic_pointer_cast<tc::CPUEmitter>(emitter); cpu && !cpu->isReleased()) cpu->Start();
}

namespace {

// Initialize is not virtual, so the template binds each class's own version at compile time.
template <class T>
value::ClassPtr MakeClass(runtime::Runtime& runtime, const char* name, bool withQueue) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  value::ClassPtr cls = core::DefineClass<T>(
      core::ActorNode::Class(classes), name, [withQueue](T& self, const value::Values& args) {
        // Set at construction, so a value the host stores afterwards replaces the default before
        // Initialize reads it.
        if (withQueue) self.rawset("filterqueue", value::Int(1));
        self.rawset("scriptPath", args.empty() ? Value() : args.front());
      });
  // Registering lets the host accept a stored value for the member; only the filter camera has
  // this one.
  if (withQueue) core::MemberRegister(cls, "filterqueue");
  core::MemberRegister(cls, "scriptPath");
  runtime::Runtime* rt = &runtime;
  // Read once when the class is made, so the mode must be settled before registration.
  // ReleaseResource is not held back by it, and in the editor finds nothing to drop.
  const bool editor = core::Flags().editor;
  value::ClassBuilder<T>(classes, cls)
      .Method("Initialize",
              [rt, editor](T& self, const Value& script, const Value& node) {
                // The editor lists and stores the actors; they act only outside it.
                if (!editor) self.Initialize(*rt, script, node);
              })
      .Method("Update", [](T&, std::optional<double>) {})
      .Method("ReleaseResource", [](T& self) { self.ReleaseResource(); });
  return cls;
}

}  // namespace

void RegisterUsrscriptActors(runtime::Runtime& runtime) {
  const struct {
    const char* path;
    value::ClassPtr cls;
  } actors[] = {
      {kFilterCameraPath, MakeClass<UsrscriptFilterCamera>(runtime, "UsrscriptFilterCamera", true)},
      {kModulePath, MakeClass<UsrscriptModule>(runtime, "UsrscriptModule", false)},
      {kModuleCameraPath, MakeClass<UsrscriptModuleCamera>(runtime, "UsrscriptModuleCamera", false)},
      {kParticlePath, MakeClass<UsrscriptParticle>(runtime, "UsrscriptParticle", false)},
  };
  for (const auto& actor : actors) {
    // Copied for the lambda to hold, because the array ends with this function while the loader
    // may ask later. Each request answers the same class object.
    value::ClassPtr cls = actor.cls;
    core::RegisterBehaviorFile(actor.path,
                               [cls] { return Value(std::static_pointer_cast<value::Table>(cls)); });
  }
}

}  // namespace glimmora::editor::usrscript
