/*
 * Grows, searches, steps and tears down one tree of nodes. FrameLists compares the tree counter
 * with the version of the kept lists and walks the tree again only when they differ; the searches
 * and the start and update steps read these lists instead of the tree. A step holds its own
 * pointer to the lists, so nodes made or deleted while it walks cannot invalidate the walk.
 * Deleting a node and releasing the scene both drop the kept lists, which would otherwise hold the
 * dead nodes in memory.
 */
#include "platform/tamrixcore/scene.h"

#include "platform/corelib/log.h"
#include "platform/corelib/static_id.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& Scene::Type() {
  static const value::NativeTypePtr record = MakeEngineType("Scene", nullptr);
  return *record;
}

// The store is built on *versions_, which works because versions_ is declared before store_ and so
// exists first.
Scene::Scene(std::string name)
    : name_(std::move(name)),
      store_(std::make_unique<SceneStore>(*versions_)),
      transformBlocks_(std::make_shared<std::pmr::synchronized_pool_resource>()) {
  SetStaticID(corelib::GenerateStaticID());
  versions_->store = store_.get();
}

// Nodes that outlive the scene keep its counters, not its store.
Scene::~Scene() {
  versions_->store = nullptr;
}

std::shared_ptr<Scene> Scene::Make(std::string name) {
  std::shared_ptr<Scene> scene(new Scene(std::move(name)));
  // The root needs a shared pointer to its scene, which does not exist until the constructor has
  // returned, so it is made here.
  scene->root_ = std::make_shared<Node>(CT_NODE, scene);
  scene->root_->SetName("Root");
  return scene;
}

NodePtr Scene::CreateNode(ComponentType type, bool deactive, std::string_view staticId) {
  if (isReleased()) return nullptr;
  auto self = std::static_pointer_cast<Scene>(shared_from_this());
  NodePtr node;
  switch (type) {
    case CT_NODE:
      node = std::make_shared<Node>(type, self, staticId);
      break;
    case CT_TEXT_NODE:
      node = std::make_shared<TextNode>(type, self, staticId);
      break;
    case CT_SDF_TEXT_NODE:
      node = std::make_shared<SDFTextNode>(type, self, staticId);
      break;
    case CT_CPU_EMITTER:
      node = std::make_shared<CPUEmitter>(type, self, staticId);
      break;
    case CT_SPINE_NODE:
      node = std::make_shared<SpineNode>(type, self, staticId);
      break;
    default:
      corelib::LogError("CreateNode: " + std::to_string(type) + " is not a node type");
      return nullptr;
  }
  // Both flags are written before the node joins the tree and start out equal: deactive = true
  // gives false for both.
  node->active_ = node->activeInHierarchy_ = !deactive;
  if (root_->isReleased()) {
    root_->AttachNode(node);  // refused, with its message
  } else {
    root_->AdoptNew(node);
  }
  return node;
}

bool Scene::DeleteNode(const NodePtr& node) {
  if (!node || node->isReleased() || node == root_ || node->GetHostScene().get() != this) return false;
  // The node leaves its parent before it is released, so the parent does not list a released
  // child.
  if (NodePtr parent = node->GetParent()) parent->RemoveChild(node.get());
  node->Release();
  ForgetFrameLists();
  return true;
}

bool Scene::DeleteNode(std::string_view staticId) {
  return DeleteNode(GetNode(staticId));
}

// A linear search in tree order: the first node with the id wins, and an empty id matches nothing.
NodePtr Scene::GetNode(std::string_view staticId) const {
  if (staticId.empty()) return nullptr;
  const FrameListsPtr lists = FrameLists();
  for (const NodePtr& n : lists->nodes)
    if (n->GetStaticID() == staticId) return n;
  return nullptr;
}

std::vector<NodePtr> Scene::AllNodes() const {
  return FrameLists()->nodes;
}

FrameListsPtr Scene::FrameLists() const {
  // A rebuild replaces the pointer and leaves the old lists alone: a step still walking version 4
  // keeps them while the next caller gets version 5.
  if (!lists_ || lists_->version != versions_->tree) lists_ = BuildFrameLists(root_, versions_->tree);
  return lists_;
}

void Scene::ForgetFrameLists() const {
  lists_ = nullptr;
  store_->Forget();
}

std::shared_ptr<CameraComponent> Scene::GetMainCamera() const {
  auto camera = mainCamera_.lock();
  return camera && !camera->isReleased() ? camera : nullptr;
}

// Runs every frame: once a pass has left every component of the lists started (or gone), the lists
// of that tree have nothing more to start.
void Scene::OnStart() {
  // A component that is inactive when its turn comes and has not started yet keeps everyStarted
  // false, so the pass repeats next frame. If a Start moves the tree counter, say from 7 to 8,
  // startedAt_ is not set and the next call walks the lists of 8.
  const FrameListsPtr lists = FrameLists();
  if (startedAt_ == lists->version) return;
  bool everyStarted = true;
  for (const auto& c : lists->activeComponents) {
    if (c->isActiveHierarchy()) c->Start();
    everyStarted = everyStarted && (c->isStarted() || c->isDestroyed() || c->isReleased());
  }
  if (everyStarted && lists->version == versions_->tree) startedAt_ = lists->version;
}

void Scene::OnUpdate(double timespan) {
  // The time is added as given. TimeScale is applied by GetUpdateTime, not here: at scale 0.5 a
  // frame of 0.02 has to arrive as 0.01.
  runningTime_ += timespan;
  const FrameListsPtr lists = FrameLists();
  // Activity is asked again for each component, since one updated earlier in this walk may have
  // switched it off.
  for (const auto& c : lists->steppedComponents)
    if (c->isActiveHierarchy()) c->Update(timespan);
}

void Scene::OnAfterUpdate(double /*timespan*/) {}

void Scene::OnLateUpdate(double timespan) {
  const FrameListsPtr lists = FrameLists();
  for (const auto& c : lists->steppedComponents)
    if (c->isActiveHierarchy()) c->LateUpdate(timespan);
}

void Scene::OnPreRender(double /*timespan*/) {
  ++frames_;
}

void Scene::OnAfterRender(double /*timespan*/) {}

std::vector<std::shared_ptr<ScriptComponent>> Scene::GetActivedScriptComponents() const {
  return FrameLists()->scripts;
}

std::vector<std::shared_ptr<ScriptComponent>> Scene::GetActivedBlueprintComponents() const {
  return FrameLists()->blueprints;
}

std::shared_ptr<PhysicsWorld> Scene::GetPhysicWorld() {
  // Checked first, so that asking a released scene does not make a new world.
  if (isReleased()) return nullptr;
  if (!physics_) physics_ = std::make_shared<PhysicsWorld>();
  return physics_;
}

void Scene::Release() {
  if (isReleased()) return;
  if (root_) root_->Release();
  physics_.reset();
  ForgetFrameLists();
  if (defaultTarget_) defaultTarget_->Release();
  NativeObject::Release();
}

}  // namespace glimmora::tamrixcore
