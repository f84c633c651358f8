/*
 * Builds scene packages on disk for tests and records what happens to their scripts once loaded. A
 * scene is authored in memory, filled with cameras and probes, then written as a bundle and
 * deleted, so its nodes exist again only after something reads the package. Probes report awake,
 * update, spawn and destroy to a journal kept on the current runtime and emptied by the fixture's
 * constructor. A probe can also give its camera a render target at awake. StartQueue sets up the
 * layer queue with a main camera and a host target, and small lookups find nodes, probes and
 * sampled textures afterwards.
 */
#include "package_fixture.h"

#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "testing/test_class.h"

namespace glimmora::scenefx::testing {

tamrixcore::RenderTargetPtr TargetOfTheView() {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  const maths::vector2 size = runtime::Current().Get<tamrixcore::Engine>().GetFramework().GetResolution();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  EXPECT_TRUE(target->CreateResource());
  return target;
}

std::vector<std::string>& Journal() {
  static const char key = 0;
  return runtime::Current().Local<std::vector<std::string>>(&key, [] { return std::vector<std::string>{}; });
}

const value::ClassPtr& Probe::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] {
    value::ClassPtr cls = core::DefineBehavior<Probe>(glimmora::testing::Classes(), "ScenePackageProbe");
    // Registering ownTarget as a boolean member lets AddCamera set it on one probe and _OnAwake
    // read it again after the bundle has been written and loaded.
    core::MemberRegister(cls, "ownTarget",
                         value::Value(core::Construct(core::types::ScriptTypes().BoolType)));
    return cls;
  });
}

// A camera given a target of its own when its package is read (targets are not stored in bundles).
std::string Probe::Seen(const std::string& what) const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return (node ? node->GetName() : std::string("?")) + ": " + what;
}

void Probe::_OnAwake() {
  Journal().push_back(Seen("awake"));
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  auto camera = node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  if (camera && core::GetScriptValue(value::Value(shared_from_this()), "ownTarget").truthy())
    camera->AttachRenderTarget(TargetOfTheView());
}

void Probe::_OnUpdate(double) {
  Journal().push_back(Seen("update"));
  // Only the first update spawns; later ones stop after their journal entry.
  if (spawned) return;
  auto& scenes = runtime::Current().Get<engine::SceneManagerExtension>();
  spawned = scenes.GetOrCreateScene(render::DefaultSceneName())->CreateNode(tamrixcore::CT_NODE);
  spawned->SetName("spawned");
  quad = std::make_shared<render::QuadNode>();
  quad->SetName("spawned quad");
  Journal().push_back(Seen("spawn"));
}

void Probe::_OnDestroy() {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  // A node can still point to its scene after the scene manager has let go of it, so the scene is
  // looked up by id to tell the two orders of teardown apart.
  const bool there = scene && runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(
                                  scene->GetStaticID()) != nullptr;
  Journal().push_back(Seen(there ? "destroy in scene" : "destroy after scene"));
}

PackageTest::PackageTest() {
  // Defines the probe class up front, before a bundle containing probes is read.
  Probe::Class();
  Journal().clear();
}

tamrixcore::ScenePtr PackageTest::NewScene() {
  return engine.GetSceneManager().CreateScene("authored");
}

tamrixcore::CameraPtr PackageTest::AddCamera(const tamrixcore::ScenePtr& scene, const std::string& name,
                                             bool ownTarget, const tamrixcore::NodePtr& parent) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  if (parent) parent->AttachNode(node);
  auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
  camera->SetSequenceCulling(true);
  camera->Activate();
  if (ownTarget) {
    auto probe = core::Construct(Probe::Class());
    core::SetScriptValue(value::Value(probe), "ownTarget", value::Bool(true));
    // ProbeOn looks the instance up under this same path, so the two strings have to match.
    std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT))
        ->AddInstance("comm:scripts/probe.lua", value::Value(probe));
  }
  return camera;
}

tamrixcore::NodePtr PackageTest::AddProbe(const tamrixcore::ScenePtr& scene, const std::string& name) {
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->SetName(name);
  std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance("comm:scripts/probe.lua", value::Value(core::Construct(Probe::Class())));
  return node;
}

// Takes the scene over: once written it is deleted from the scene manager, and the caller must not
// build on it any further. The method returns void because ASSERT_TRUE needs that; a failed
// assertion leaves only this method, not the test.
void PackageTest::WriteBundle(const tamrixcore::ScenePtr& scene, const std::string& file) {
  const value::Value bytes = rt.Get<core::bundle::BundleSystem>().Serialize(value::Value(scene));
  ASSERT_TRUE(bytes.isString());
  dir.Write(file, *bytes.asString());
  engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
}

std::string PackageTest::WriteConfig(const std::string& json, const std::string& folder) {
  return dir.Write(folder + "/config.json", json);
}

// extraKeys is pasted in before the closing brace, so it has to start with a comma, as in , "key":
// 1 or be empty. The package has an output camera under a group node, a camera with its own target
// and a probe.
std::string PackageTest::WriteCameraPackage(const std::string& extraKeys) {
  tamrixcore::ScenePtr scene = NewScene();
  tamrixcore::NodePtr group = scene->CreateNode(tamrixcore::CT_NODE);
  group->SetName("group");
  AddCamera(scene, "output", false, group);
  AddCamera(scene, "own", true);
  AddProbe(scene, "probe");
  WriteBundle(scene, "package/scene.bundle");
  return WriteConfig(R"({"scene": "ress:scene.bundle")" + extraKeys + "}");
}

// The queue gets a finished camera, then its Output layer, then the target. hostTarget is a
// member, so it outlives this call and tests can compare against it.
void PackageTest::StartQueue() {
  mainCamera = std::make_shared<render::CameraNode>();
  mainCamera->SetName("MainCamera");
  mainCamera->CreateRealCameraProjection(0.01f, 20.0f);
  mainCamera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  queue.Initialize(mainCamera);
  queue.Activate("Output");
  hostTarget = TargetOfTheView();
  queue.SetOutputRenderTarget(hostTarget, hostTarget->GetAttachment(tamrixcore::TA_COLOR_0));
}

// Answers the first node of that name in the subtree, so names should be unique within a scene;
// null for no scene or no match.
tamrixcore::NodePtr PackageTest::Named(const tamrixcore::ScenePtr& scene, const std::string& name) {
  if (!scene || !scene->GetRootNode()) return nullptr;
  for (const tamrixcore::NodePtr& node : scene->GetRootNode()->Subtree())
    if (node->GetName() == name) return node;
  return nullptr;
}

std::shared_ptr<Probe> PackageTest::ProbeOn(const tamrixcore::NodePtr& node) {
  auto scripts = node ? node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT) : nullptr;
  if (!scripts) return nullptr;
  return std::dynamic_pointer_cast<Probe>(scripts->Instances()->rawget("comm:scripts/probe.lua").asTable());
}

tamrixcore::TexturePtr PackageTest::Sampled(const tamrixcore::NodePtr& node) const {
  auto render = node ? node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER) : nullptr;
  if (!render) return nullptr;
  const int slot = engine.GetMaterialSystem().FindParameterSlot("TEXTURE_DIFFUSE");
  // A parameter that holds something other than a texture entity gives null through the cast.
  return std::dynamic_pointer_cast<tamrixcore::TextureEntity>(render->GetParameter(slot).asHandle());
}

}  // namespace glimmora::scenefx::testing
