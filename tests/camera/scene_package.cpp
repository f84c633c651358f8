/*
 * Builds a small scene with the engine of the current runtime, stores it as a package folder and
 * answers the path of its config. The public overloads differ only in which makers they fill in
 * and all end in WriteScene. There the mesh file and the resource path come first, then the nodes,
 * then the callers' makers (scene blueprint, node blueprints, content), and last the serialising.
 * The live scene is deleted and the old resource path restored before returning. A failed step is
 * reported through a test expectation and the writing goes on, so a returned path alone does not
 * prove a complete package.
 */
#include "scene_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "blueprint/graph/blueprint.h"
#include "blueprint/reading/blueprint_reading.h"
#include "blueprint_defined/bluedefined.h"
#include "core/bundle/bundle_system.h"
#include "platform/corelib/file_system.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::camera::scene_testing {
namespace {

// The square spans 0.5 of the 2 units in view, a quarter each way: 8 of 32 pixels, columns 12 to
// 19.
constexpr float kMarkerHalfSize = 0.25f;

// Two triangles of the marker square, red.
meshfile::Mesh MarkerMesh() {
  meshfile::Mesh mesh;
  const float h = kMarkerHalfSize;
  // Three floats per vertex: top left, bottom left, top right, bottom right. The colour stream
  // must keep the same four-vertex order and count.
  mesh.streams.push_back({meshfile::kPosition, 3, {-h, h, 0, -h, -h, 0, h, h, 0, h, -h, 0}});
  mesh.streams.push_back({meshfile::kColor0, 4, {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}});
  // The triangles share the edge between vertices 1 and 2, and both run counter-clockwise as seen
  // from the camera on the +z side.
  mesh.indices = {0, 1, 2, 2, 1, 3};
  return mesh;
}

tamrixcore::NodePtr AddNode(const tamrixcore::ScenePtr& scene, const char* name, const maths::vector3& at) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  // The cast is not checked at run time, so the component constant and the type cast to must be
  // changed together.
  std::static_pointer_cast<tamrixcore::TransformComponent>(node->CreateComponent(tamrixcore::CT_TRANSFORM))
      ->SetLocalPosition(at);
  return node;
}

void AddBlueprint(const tamrixcore::NodePtr& host, const BlueprintMaker& blueprint) {
  auto graph = blueprint::BluePrint::Make();
  // Set before the maker runs, so the maker can read its host from the graph.
  graph->rawset("Node", value::Value(host));
  blueprint(graph);
  std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_BLUEPRINT))
      ->AddInstance(blueprint_defined::BlueprintInstanceKey, value::Value(graph));
}

// Declared ahead because the overloads below call it. The later unnamed namespace is the same one,
// so its definition matches this declaration.
std::string WriteScene(const std::string& folder, const SceneBlueprintMaker& sceneBlueprint,
                       const std::vector<BlueprintMaker>& blueprints, const SceneContentMaker& content);

}  // namespace

std::string WriteScenePackage(const std::string& folder, const BlueprintMaker& blueprint) {
  std::vector<BlueprintMaker> blueprints;
  // An empty maker means no blueprint. It must not enter the list, since WriteScene calls each
  // entry unchecked and calling an empty std::function throws.
  if (blueprint) blueprints.push_back(blueprint);
  return WriteScenePackage(folder, blueprints);
}

std::string WriteScenePackage(const std::string& folder, const std::vector<BlueprintMaker>& blueprints) {
  return WriteScenePackage(folder, SceneBlueprintMaker(), blueprints);
}

std::string WriteScenePackage(const std::string& folder, const SceneBlueprintMaker& sceneBlueprint,
                              const std::vector<BlueprintMaker>& blueprints) {
  return WriteScene(folder, sceneBlueprint, blueprints, SceneContentMaker());
}

std::string WriteScenePackageWith(const std::string& folder, const SceneContentMaker& content,
                                  const std::vector<BlueprintMaker>& blueprints) {
  return WriteScene(folder, SceneBlueprintMaker(), blueprints, content);
}

namespace {

std::string WriteScene(const std::string& folder, const SceneBlueprintMaker& sceneBlueprint,
                       const std::vector<BlueprintMaker>& blueprints, const SceneContentMaker& content) {
  runtime::Runtime& rt = runtime::Current();
  std::filesystem::create_directories(folder);
  std::string error;
  const std::vector<std::uint8_t> mesh = meshfile::EncodeMesh(MarkerMesh());
  EXPECT_TRUE(meshfile::WriteFileBytes(folder + "/marker.mesh", mesh, error)) << error;
  // The marker's mesh is named as the package names it: the authoring runtime reads it from there.
  auto& files = rt.Get<corelib::IFileSystem>();
  // Remembered because the path belongs to the runtime the test goes on using.
  const std::string before = files.GetResourcePath();
  files.SetResourcePath(folder + "/");

  tamrixcore::ScenePtr scene = rt.Get<tamrixcore::Engine>().GetSceneManager().CreateScene("package");
  const tamrixcore::NodePtr cameraNode = AddNode(scene, "camera", {0, 0, 1});
  auto camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
      cameraNode->CreateComponent(tamrixcore::CT_CAMERA));
  // The depth range 0.1 to 10 holds the marker, which lies 1 unit in front of the camera.
  camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera->SetClearColor({0, 0, 0, 1});
  camera->Activate();
  tamrixcore::NodePtr marker = AddNode(scene, "marker", {0, 0, 0});
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(marker->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(
      std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
  render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>("ress:marker.mesh"));
  // Reads marker.mesh through the "ress:" path, so the file, the resource path and both metadata
  // entries must be in place by now.
  EXPECT_TRUE(render->CreateResource());
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  render->SetRenderOrder(1);
  if (sceneBlueprint) {
    const value::Value made = runtime::Current().Get<blueprint::GraphMakers>().scene();
    // Gives null when the made value is not a blueprint graph; the scene then goes on without a
    // scene blueprint after the failed expectation.
    auto graph = std::dynamic_pointer_cast<blueprint::BluePrint>(made.asTable());
    EXPECT_TRUE(graph) << "no scene blueprint kind";
    if (graph) {
      const value::Value root(scene->GetRootNode());
      graph->rawset("Node", root);
      graph->rawset(blueprint_defined::THIS, root);
      // Unlike the node blueprints, this graph is attached to its component before its maker fills
      // it.
      std::static_pointer_cast<tamrixcore::ScriptComponent>(
          scene->GetRootNode()->CreateComponent(tamrixcore::CT_BLUEPRINT))
          ->AddInstance(blueprint_defined::SceneInstanceKey, made);
      sceneBlueprint(graph);
    }
  }
  for (size_t i = 0; i < blueprints.size(); ++i) {
    const std::string name = "blueprint " + std::to_string(i + 1);
    // With two makers, the first goes on the marker and the second on a new node "blueprint 2".
    AddBlueprint(i == 0 ? marker : AddNode(scene, name.c_str(), {0, 0, 0}), blueprints[i]);
  }
  if (content) content({scene, cameraNode, marker, folder});
  const value::Value bytes = rt.Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
  EXPECT_TRUE(bytes.isString());
  // If serialising failed, an empty bundle is written. The temporary stream closes at the end of
  // the statement, so the file is complete before the path is returned.
  std::ofstream(folder + "/scene.bundle", std::ios::binary) << (bytes.isString() ? *bytes.asString() : "");
  std::ofstream(folder + "/config.json") << R"({"scene": "ress:scene.bundle"})";
  // Only after serialising, which needs the live scene; the test then loads the package without
  // this copy in the scene manager.
  rt.Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  files.SetResourcePath(before);
  return folder + "/config.json";
}

}  // namespace
}  // namespace glimmora::camera::scene_testing
