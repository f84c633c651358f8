/*
 * Builds the contents of an editor scene by hand and counts what is left of them afterwards. The
 * constructor starts the render queue and takes the default scene, which the node helpers need
 * before they can create anything. Camera and Render both start from Node and add one component,
 * while AddCounter puts a behaviour on a node that exists already. A test gathers the results with
 * Objects and hands the list to a scene from MakeScene.
 */
#include "editor_fixture.h"

#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/script_component.h"
#include "render/nodes/default_scene.h"
#include "testing/test_class.h"

namespace glimmora::scenefx::testing {

const value::ClassPtr& Counter::Class() {
  // Only the address of this static is used, as the key of the runtime's slot; its value does not
  // matter. The class is kept per runtime and not in a static of its own, so it cannot outlive the
  // class table it was defined in.
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(
      &key, [] { return core::DefineBehavior<Counter>(glimmora::testing::Classes(), "EditorSceneCounter"); });
}

EditorSceneTest::EditorSceneTest() {
  StartQueue();
  defaultScene = render::GetDefaultScene();
}

tamrixcore::NodePtr EditorSceneTest::Node(const std::string& name, const tamrixcore::NodePtr& parent) {
  tamrixcore::NodePtr node = defaultScene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  // Without a parent the node stays where CreateNode put it.
  if (parent) parent->AttachNode(node);
  return node;
}

tamrixcore::CameraPtr EditorSceneTest::Camera(const std::string& name, int sequence,
                                              const tamrixcore::NodePtr& parent) {
  tamrixcore::NodePtr node = Node(name, parent);
  auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  camera->SetSequence(sequence);
  camera->SetSequenceCulling(false);
  camera->Activate();
  return camera;
}

std::shared_ptr<tamrixcore::RenderComponent> EditorSceneTest::Render(const std::string& name,
                                                                     const tamrixcore::NodePtr& parent) {
  tamrixcore::NodePtr node = Node(name, parent);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  // The material and the mesh are both pushed before CreateResource, which builds the render from
  // them.
  render->PushMetadata(
      std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad(false, false));
  render->CreateResource();
  return render;
}

std::shared_ptr<Counter> EditorSceneTest::AddCounter(const tamrixcore::NodePtr& node,
                                                     const std::string& key) {
  auto counter = core::ConstructAs<Counter>(Counter::Class());
  // The node is set before the instance is added, so the behaviour knows its node from the start.
  counter->rawset("Node", value::Value(node));
  std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance(key, value::Value(counter));
  return counter;
}

value::TablePtr EditorSceneTest::Objects(std::initializer_list<value::Value> objects) {
  return value::Table::List(value::Values(objects));
}

value::TablePtr EditorSceneTest::Objects(std::initializer_list<tamrixcore::NodePtr> nodes) {
  value::TablePtr list = value::Table::Make();
  // Order and duplicates are kept as given.
  for (const tamrixcore::NodePtr& node : nodes) list->push(value::Value(node));
  return list;
}

EditorScenePtr EditorSceneTest::MakeScene(const std::string& layer, int resourceType) {
  return EditorScene::Make(rt, layer, resourceType);
}

// Released nodes are skipped, so a count of 0 means that nothing living has the prefix. The prefix
// must match from the first character: "mesh1 " counts "mesh1 camera" and "mesh1 shape". An empty
// prefix counts every living node.
int EditorSceneTest::NodesNamed(const std::string& prefix) const {
  int count = 0;
  for (const tamrixcore::NodePtr& node : defaultScene->AllNodes())
    if (!node->isReleased() && node->GetName().rfind(prefix, 0) == 0) ++count;
  return count;
}

}  // namespace glimmora::scenefx::testing
