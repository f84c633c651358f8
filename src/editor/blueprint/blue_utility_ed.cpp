#include "editor/blueprint/blue_utility_ed.h"

#include <memory>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_ftn_lib.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/library_handover.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/node_catalogue.h"
#include "core/helpers/table_text.h"
#include "core/logging.h"
#include "editor/blueprint/blue_debug.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/script_modules.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bp = ::glimmora::blueprint;
namespace bd = ::glimmora::blueprint_defined;
using value::Value;

// The node's blueprint component, or none.
std::shared_ptr<tamrixcore::ScriptComponent> BlueprintComponentOf(const tamrixcore::NodePtr& node) {
  return node ? node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
}

// The scene blueprint the scene's root node holds, or none.
std::shared_ptr<bp::BlueScene> SceneBlueprintOfRoot(const tamrixcore::ScenePtr& scene) {
  const auto component = BlueprintComponentOf(scene ? scene->GetRootNode() : nullptr);
  if (!component) return nullptr;
  return std::dynamic_pointer_cast<bp::BlueScene>(bp::BlueUtility::GetIns(Value(component)).asTable());
}

void LeaveScene(const value::TablePtr& libraries) {
  if (!libraries) return;
  for (const auto& [uid, entry] : *libraries)
    if (auto library = std::dynamic_pointer_cast<bp::BlueFtnLib>(entry.asTable()))
      library->LeaveCurrentSceneEd();
}

// The libraries enter the scene with its root as host, and its scene blueprint takes the very map;
// false when the scene's root holds no scene blueprint.
bool EnterScene(const tamrixcore::ScenePtr& scene, const value::TablePtr& libraries) {
  const std::shared_ptr<bp::BlueScene> sceneBlueprint = SceneBlueprintOfRoot(scene);
  if (!sceneBlueprint || !libraries) return false;
  const Value root(scene->GetRootNode());
  for (const auto& [uid, entry] : *libraries)
    if (auto library = std::dynamic_pointer_cast<bp::BlueFtnLib>(entry.asTable()))
      library->EnterNextSceneEd(root);
  sceneBlueprint->SetLibsEd(libraries);
  return true;
}

}  // namespace

BlueUtilityEd::BlueUtilityEd(runtime::Runtime& runtime, BlueDebug& debug) : runtime_(runtime), debug_(debug) {
  OnlyOneNodeMap = value::Table::Make();
  for (const std::string& name : bp::OnlyOneNodeMap()) OnlyOneNodeMap->rawset(name, value::Bool(true));
}

void BlueUtilityEd::BlueDebugYield(bp::BlueNode& blueNode) {
  const std::shared_ptr<bp::BluePrint> graph = blueNode.GetGraph();
  if (!blueNode.debugStatus || !graph || !graph->IsRunning()) return;
  auto& scenes = runtime_.Get<editorscripts::EditScenes>();
  // The running scene is the edit scene's copy: the host's static id names the same node there.
  const auto host = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
  const tamrixcore::ScenePtr edit = scenes.EditScene();
  if (host && edit) {
    const Value found = editorscripts::FindContent(*edit, host->GetStaticID());
    scenes.Select(found.asHandleOf<tamrixcore::Node>());
  }
  if (debug_.GetAllowYield()) {
    changedata = value::Table::Make();
    changedata->push(Value(std::static_pointer_cast<value::Table>(graph)));
    changedata->push(value::Int(blueNode.uid));
    Changed();
  }
  debug_.DebugYield();
}

value::TablePtr BlueUtilityEd::PushChangeData() {
  value::TablePtr taken = changedata;
  changedata = value::Table::Make();
  Changed();
  return taken;
}

void BlueUtilityEd::PushBlueLibToPrefab() {
  auto& scenes = runtime_.Get<editorscripts::EditScenes>();
  const std::shared_ptr<bp::BlueScene> edit = SceneBlueprintOfRoot(scenes.EditScene());
  if (!edit) {
    blueFtnLibMapInEditor.reset();
    blueFtnLibMapInGame.reset();
    core::WARNING("big scene do NOT has blue scene");
    Changed();
    return;
  }
  blueFtnLibMapInEditor = edit->GetLibs();
  const std::shared_ptr<bp::BlueScene> game = SceneBlueprintOfRoot(scenes.GameScene());
  blueFtnLibMapInGame = game ? game->GetLibs() : nullptr;
  LeaveScene(blueFtnLibMapInEditor);
  LeaveScene(blueFtnLibMapInGame);
  Changed();
}

void BlueUtilityEd::PopBlueLibFromPrefab() {
  if (!blueFtnLibMapInEditor) return;
  auto& scenes = runtime_.Get<editorscripts::EditScenes>();
  const tamrixcore::ScenePtr edit = scenes.EditScene();
  const tamrixcore::NodePtr root = edit ? edit->GetRootNode() : nullptr;
  if (root && !BlueprintComponentOf(root)) {
    core::WARNING("-------------------------------------");
    core::WARNING("----create blueScene/level script!---");
    core::WARNING("-------------------------------------");
    const std::string rootPath = editorscripts::NodePath(*root);
    const editorscripts::CommandOutcome created =
        editorscripts::RunCommand(runtime_, editorscripts::CommandClass(runtime_, "create_component_command"),
                                  {Value(rootPath), Value("BlueprintComponent")});
    const editorscripts::CommandOutcome added = editorscripts::RunCommand(
        runtime_, editorscripts::CommandClass(runtime_, "add_blueprint_class_command"),
        {Value(rootPath + "/BlueprintComponent"), Value(std::string(bd::ScenePath))});
    for (const editorscripts::CommandOutcome* outcome : {&created, &added})
      if (outcome->raised) core::ERROR("PopBlueLibFromPrefab: " + value::ToText(outcome->answer));
    core::WARNING("-------------------------------------");
    core::WARNING("--blueScene/level script setup done--");
    core::WARNING("-------------------------------------");
  }
  // SetLibsEd raises onto a scene blueprint that holds libraries: the map then stays held.
  if (!EnterScene(edit, blueFtnLibMapInEditor)) {
    core::ERROR(
        "PopBlueLibFromPrefab: the edit scene's root holds no scene blueprint; the libraries stay held");
    return;
  }
  blueFtnLibMapInEditor.reset();
  Changed();
  // The game scene is the edit scene's running copy; one made before the scene blueprint was has none.
  if (blueFtnLibMapInGame && !EnterScene(scenes.GameScene(), blueFtnLibMapInGame))
    core::WARNING(
        "PopBlueLibFromPrefab: the game scene's root holds no scene blueprint; its libraries are dropped");
  blueFtnLibMapInGame.reset();
  Changed();
}

std::optional<Value> BlueUtilityEd::IndexContext(const Value& target, const Value& indexContext) {
  const value::Table* keys = indexContext.tablePointer();
  if (!keys) return target;
  Value reached = target;
  for (std::int64_t i = 1, n = keys->length(); i <= n; ++i) {
    const Value key = keys->at(i);
    const value::Table* table = reached.tablePointer();
    Value next = table ? table->get(key) : Value();
    if (next.isAbsent()) {
      core::ERROR("fail to find key :" + value::ToText(key));
      core::ERROR("fail to find full:" + core::TableToStr(indexContext));
      return std::nullopt;
    }
    reached = std::move(next);
  }
  return reached;
}

Value BlueUtilityEd::GetInsByNode(const Value& node) {
  const auto component = BlueprintComponentOf(node.asHandleOf<tamrixcore::Node>());
  const value::TablePtr instances = component ? component->Instances() : nullptr;
  if (!instances) return {};
  for (const auto& [key, instance] : *instances)
    if (!instance.isAbsent()) return instance;
  return {};
}

bool BlueUtilityEd::IsCallNode(const bp::BlueNode* node) {
  return bp::IsCallNode(node);
}

}  // namespace glimmora::editor::blueprint
