// BlueScene: the class record, the library map, compiling, running, class set-up and awake.
#include "blueprint/members/blue_scene.h"

#include "blueprint/graph/editor_hooks.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/graph/editor_hooks.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// `failure` may be null when the caller does not want the reason.
void Fail(std::string* failure, const char* text) {
  if (failure) *failure = text;
}

}  // namespace

value::ClassPtr BlueScene::Class() {
  return RegisteredOr("BlueScene", [](runtime::Runtime& runtime) {
    value::ClassPtr cls = core::DefineClass<BlueScene>(BluePrint::Class(), "BlueScene",
                                                       [](BlueScene& self, const value::Values&) {
                                                         self.Init();
                                                         core::WARNING("BlueScene created");
                                                       });
    cls->setFactory([&runtime] { return std::make_shared<BlueScene>(runtime); });
    core::MemberRegister(cls, "_libMap");
    // The load's compile pass and the component reach the scene blueprint by these names.
    core::Describe<BlueScene>(*cls)
        .Method("CompileCode",
                [](BlueScene& self, value::Truthy prefab) { return self.CompileCode(prefab.on); })
        .Method("Run", [](BlueScene& self) { self.Run(); })
        .Method("Stop", [](BlueScene& self) { self.Stop(); })
        .Method("_OnDeserialize", [](BlueScene& self) { self._OnDeserialize(); })
        .Method("GetLibs", [](BlueScene& self) { return value::Value(self.GetLibs()); });
    return cls;
  });
}

std::shared_ptr<BlueScene> BlueScene::Make() {
  return core::ConstructAs<BlueScene>(Class());
}

// Answers null for an unknown uid and for an entry that is not a library.
BlueFtnLibPtr BlueScene::GetLib(std::int64_t uid) const {
  return std::dynamic_pointer_cast<BlueFtnLib>(_libMap->rawget(uid).asTable());
}

// The map is keyed by uid, so a name already in use is only logged: libraries 3 and 7 can both be
// called "Util" and both stay. A library with a uid already present replaces the held one.
// `library` must not be null, as its uid is read at once.
bool BlueScene::AppendLib(const std::string& name, const BlueFtnLibPtr& library) {
  ForEachLib([&](const BlueFtnLib& held) {
    if (held.GetLibName() == name) core::ERROR("library name conflict, use last one");
  });
  _libMap->rawset(library->GetLibId(), value::Value(library));
  return true;
}

// Libraries compile before the scene's own graph, which is compiled only when all of them succeed.
// The loop goes on after a failure so that one pass gathers the messages of every failing library.
// The old message is dropped first, or it would be joined to the new ones.
bool BlueScene::CompileCode(bool prefabMode) {
  errorMessage.reset();
  bool compiled = true;
  ForEachLib([&](BlueFtnLib& library) {
    if (library.CompileCode(prefabMode)) return;
    compiled = false;
    const std::string text = library.GetErrorMessage().value_or("");
    // The first message stands alone and later ones follow a blank line and an indent, so A and B
    // become "A\n\n\t\t\t\t\tB".
    errorMessage = errorMessage ? *errorMessage + "\n\n\t\t\t\t\t" + text : text;
  });
  if (!compiled) {
    compileFlag = false;
    core::ERROR("[BlueScene] a function library does not compile: " + errorMessage.value_or(""));
    return false;
  }
  return BluePrint::CompileCode(prefabMode);
}

void BlueScene::Run() {
  BluePrint::Run();
  ForEachLib([](BlueFtnLib& library) { library.Run(); });
}

// Stopping a scene that does not run is only logged, which lets _OnDestroy call this without
// asking first.
void BlueScene::Stop() {
  if (!isrunning) {
    core::LOG("BlueScene stop yet");
    return;
  }
  BluePrint::Stop();
  ForEachLib([](BlueFtnLib& library) { library.Stop(); });
}

void BlueScene::SyncEd() {
  ForEachLib([](BlueFtnLib& library) { library.SyncEd(); });
  BluePrint::SyncEd();
}

// Shared by reading and by creation in the editor. The order matters: the conflict check has to
// come before the registration, and the type can be looked up and marked only after it.
void BlueScene::SetUpClass() {
  runtime::Runtime& rt = OwnRuntime();
  BlueRtti& registry = rt.Get<BlueRtti>();
  const value::Value self(shared_from_this());
  // A stale prefab holding this class id gives it up first (the editor's check).
  if (const auto& check = EditorHooks(rt).checkClassIdConflict; check && IsEditorMode() && !_clsId.isAbsent())
    check(std::static_pointer_cast<BluePrint>(shared_from_this()));
  registry.RegisterClassAddRef(self, rawget("Node"));
  const value::Value type = registry.GetRttiByClsId(_clsId);
  // Registration must have produced a type for the class id; throwing here keeps a scene without
  // one from going further.
  if (type.isAbsent()) throw value::Error("BlueScene _OnDeserialize Fail " + value::ToText(_clsId));
  // A scene class: the type lists offered for variables and parameters leave it out.
  if (value::ClassPtr cls = type.asClass()) cls->rawset("_isSceneClass", value::Bool(true));
}

void BlueScene::_OnDeserialize() {
  SetUpClass();
}

void BlueScene::EditorCreate() {
  SetUpClass();
}

// The base awakes first, and only then is the root read and passed on, since every library
// function takes it as its host node.
void BlueScene::_OnAwake() {
  BluePrint::_OnAwake();
  const value::Value root = rawget(blueprint_defined::THIS);
  ForEachLib([&](BlueFtnLib& library) { library._OnAwake(root); });
}

// Stop walks the libraries, so it must come before the map is replaced; the other way round they
// would never hear it. The map becomes a new empty table, not null, so later lookups still work
// and find nothing.
void BlueScene::_OnDestroy() {
  Stop();
  _libMap = value::Table::Make();
  core::WARNING("BlueScene _OnDestroy");
}

bool BlueScene::GetBound(std::string_view name, value::Value& out) const {
  if (name != "_libMap") return BluePrint::GetBound(name, out);
  out = value::Value(_libMap);
  return true;
}

// A value that is no table gives an empty library map, which keeps `_libMap` usable without null
// checks.
bool BlueScene::SetBound(std::string_view name, const value::Value& value) {
  if (name != "_libMap") return BluePrint::SetBound(name, value);
  _libMap = value.asTable() ? value.asTable() : value::Table::Make();
  return true;
}

// Walks from the node to its scene, the root node and that node's blueprint component. Each step
// allows for a null before it, so a missing node, scene, root or component all end in the same
// failure text.
std::shared_ptr<BlueScene> SceneBlueprintOf(const value::Value& hostNode, std::string* failure) {
  std::shared_ptr<tamrixcore::Node> node = hostNode.asHandleOf<tamrixcore::Node>();
  std::shared_ptr<tamrixcore::Scene> scene = node ? node->GetHostScene() : nullptr;
  tamrixcore::NodePtr root = scene ? scene->GetRootNode() : nullptr;
  auto component =
      root ? root->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
  if (!component) {
    Fail(failure, "prefab/blueprint is deleted");
    return nullptr;
  }
  // The keys are tried in this order and the first scene blueprint wins. An entry of another kind
  // under the first key counts as not found, and the second key is still tried.
  for (std::string_view key : {blueprint_defined::ScenePath, blueprint_defined::SceneInstanceKey})
    if (auto found = std::dynamic_pointer_cast<BlueScene>(component->Instances()->rawget(key).asTable()))
      return found;
  Fail(failure, "blueScene in rootNode NOT FOUND");
  return nullptr;
}

// Fills only makers that are still empty, so a repeated call changes nothing and a maker set
// earlier is kept.
void InstallSceneBlueprintMakers(runtime::Runtime& rt) {
  auto& makers = rt.Get<GraphMakers>();
  if (!makers.scene) makers.scene = [] { return value::Value(BlueScene::Make()); };
  if (!makers.library) makers.library = [] { return value::Value(BlueFtnLib::Make("", 0)); };
}

}  // namespace glimmora::blueprint
