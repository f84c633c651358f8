// The scene keeps what a frame reads of its tree (active flags, active components, draw lists, world
// matrices, render order) between changes. Each case below changes a tree in the middle of a frame
// (after the update has read it, before the late update and the drawing) and compares everything the
// frame sees with a reference computed by walking the tree from scratch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// --- The reference: the tree walked from scratch at each question ---

bool WalkActive(const Node& node) {
  // The released check covers the asked node alone. Ancestors are judged by their own flags, and
  // the first inactive one settles the answer.
  if (node.isReleased()) return false;
  for (NodePtr n = node.GetParent(); n; n = n->GetParent())
    if (!n->Active()) return false;
  return node.Active();
}

// Needs four things at once: the component's own flag, not being released, a host that still
// exists, and an active path from that host to the root. The host is tested before it is
// dereferenced, so a component without a node counts as inactive.
bool WalkComponentActive(const IComponent& c) {
  auto host = c.GetHostNode();
  return c.Active() && !c.isReleased() && host && WalkActive(*host);
}

std::shared_ptr<TransformComponent> TransformOf(const Node& node) {
  return node.GetComponentAs<TransformComponent>(CT_TRANSFORM);
}

// Nodes without a transform are skipped rather than ending the search: for e the parent d has
// none, so the answer is a. Null means that no ancestor has a transform, and the callers then
// start from the identity.
NodePtr ParentWithTransform(const Node& node) {
  for (NodePtr n = node.GetParent(); n; n = n->GetParent())
    if (TransformOf(*n)) return n;
  return nullptr;
}

// Recurses to the topmost transform and multiplies downwards, so c gets (a * b) * c and e gets a *
// e, with d adding nothing. A node without a transform answers with the matrix above it.
// ExpectAsTheWalk compares without a tolerance, so the grouping of the products matters as well as
// their order.
maths::Matrix44 WalkWorld(const Node& node) {
  NodePtr parent = ParentWithTransform(node);
  const maths::Matrix44 above = parent ? WalkWorld(*parent) : maths::Matrix44(1.0f);
  auto transform = TransformOf(node);
  return transform ? above * transform->GetLocalTransform() : above;
}

// Dereferences the node's transform without a test, so it may be asked only for nodes that have
// one. The recursion keeps to this through ParentWithTransform. The product is normalized at each
// level, not once at the end, which can change the last bits of the result.
maths::Quaternion WalkRotation(const Node& node) {
  NodePtr parent = ParentWithTransform(node);
  const maths::Quaternion above = parent ? WalkRotation(*parent) : maths::Quaternion(1, 0, 0, 0);
  return glm::normalize(above * TransformOf(node)->GetLocalRotation());
}

// Lists a node before its children and the children in the order GetChildrens gives. That order is
// part of what is checked: it must equal AllNodes, and it decides ties when WalkFrame sorts.
std::vector<NodePtr> WalkNodes(const NodePtr& root) {
  std::vector<NodePtr> out;
  // Declared as std::function because the lambda calls itself by name through the reference
  // capture, which a variable declared with auto would not allow.
  std::function<void(const NodePtr&)> visit = [&](const NodePtr& n) {
    out.push_back(n);
    for (const NodePtr& c : n->GetChildrens()) visit(c);
  };
  visit(root);
  return out;
}

// Keeps tree order, then the order of components on the node. Unlike WalkComponentActive it does
// not ask whether the component is released, so a released one that is still on an active node is
// listed while its own flag is set.
std::vector<const IComponent*> WalkActiveComponents(const Scene& scene) {
  std::vector<const IComponent*> out;
  for (const NodePtr& n : WalkNodes(scene.GetRootNode()))
    for (const ComponentPtr& c : n->GetComponents())
      if (WalkActive(*n) && c->Active()) out.push_back(c.get());
  return out;
}

// Builds the camera's placement from world rotation and world position alone and inverts it, so
// scale inherited from a parent does not enter the view. The camera's node must have a transform,
// since WalkRotation is asked for it.
maths::Matrix44 WalkViewProj(const CameraComponent& camera) {
  NodePtr node = camera.GetHostNode();
  maths::Matrix44 eye = glm::mat4_cast(WalkRotation(*node));
  // Column 3 of the matrix holds the translation, so only the position is taken from the world
  // matrix.
  eye[3] = maths::vector4(maths::vector3(WalkWorld(*node)[3]), 1.0f);
  return camera.GetProject() * glm::inverse(eye);
}

// The box of the render's mesh positions as they stand now.
BoundingBox WalkBox(const RenderComponent& render) {
  BoundingBox box;
  const VertexStreamPtr stream = render.GetVertexStream();
  const auto* position = stream ? stream->Find(ATTRIBUTE_POSITION) : nullptr;
  // A render without a stream, or a stream without positions, gives the empty box.
  if (!position) return box;
  const int n = position->components;
  // Steps by whole positions and reads a missing y or z as 0. With 3 components and 8 numbers, i
  // takes 0 and 3 and stops at 6, as 6 + 3 > 8, so the incomplete third position is left out.
  for (std::size_t i = 0; i + n <= position->data.size(); i += n)
    box.Add({position->data[i], n > 1 ? position->data[i + 1] : 0.0f, n > 2 ? position->data[i + 2] : 0.0f});
  return box;
}

// A quad's positions moved by `offset`.
VertexStreamPtr MovedQuad(maths::vector3 offset) {
  auto stream = std::make_shared<VertexStream>();
  stream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  // Gives four corners, with x changing slowest. For an offset of (40, 0, 0) x is 39.5 or 40.5, y
  // is -0.5 or 0.5 and z is 0.
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      stream->PushVertexData(ATTRIBUTE_POSITION, {x + offset.x, y + offset.y, offset.z});
  return stream;
}

// Answers whether one camera draws one render. The cheap conditions come first, and the node is
// dereferenced only after WalkComponentActive has shown that the render has a host.
bool WalkDraws(const CameraComponent& camera, const RenderComponent& render) {
  NodePtr node = render.GetHostNode();
  if (!render.isReady() || !render.IsRenderProperty(RP_SHOW) || !WalkComponentActive(render)) return false;
  if (!node->isLayer(camera.GetLayerMask())) return false;
  // With sequence culling on, the two sequences must be equal. The side camera has sequence 1, so
  // e passes this test because SetUp gives it sequence 1 too.
  if (camera.GetSequenceCulling() && render.GetSequence() != camera.GetSequence()) return false;
  // A render whose own node has no transform is drawn with the identity, not with the matrix of
  // the nodes above. WalkWorld of d would be a's matrix, yet d's render is expected at the origin.
  // WalkFrame makes the same choice for the matrix it records.
  const maths::Matrix44 world = TransformOf(*node) ? WalkWorld(*node) : maths::Matrix44(1.0f);
  // Without RP_CULL the box is not looked at, so a render far out of view still counts as drawn.
  return !render.IsRenderProperty(RP_CULL) ||
         camera.isVisible(WalkBox(render).Transformed(world), WalkViewProj(camera));
}

// One expected or recorded draw. Equality takes the identity of camera and render and the exact
// matrix. The raw pointers own nothing, so a record must not be dereferenced after its components
// are gone.
struct Drawn {
  const CameraComponent* camera;
  const RenderComponent* render;
  maths::Matrix44 world;
  bool operator==(const Drawn&) const = default;
};

// One scene's frame as the drawer is to draw it: drawing cameras by sequence, renders by order.
std::vector<Drawn> WalkFrame(const Scene& scene) {
  std::vector<CameraPtr> cameras;
  std::vector<RenderPtr> renders;
  for (const NodePtr& n : WalkNodes(scene.GetRootNode())) {
    auto camera = n->GetComponentAs<CameraComponent>(CT_CAMERA);
    // A camera must have been switched on with Activate and must also be active in the tree.
    // Either one alone does not make it draw.
    if (camera && camera->isActivated() && WalkComponentActive(*camera)) cameras.push_back(camera);
    if (auto render = n->GetComponentAs<RenderComponent>(CT_RENDER)) renders.push_back(render);
  }
  // Both sorts are stable, so cameras or renders with equal keys stay in tree order. A plain sort
  // could swap them and make the comparison with the recorded frame fail by chance.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const auto& a, const auto& b) { return a->GetSequence() < b->GetSequence(); });
  std::stable_sort(renders.begin(), renders.end(),
                   [](const auto& a, const auto& b) { return a->GetRenderOrder() < b->GetRenderOrder(); });
  std::vector<Drawn> out;
  // Cameras form the outer loop: all draws of one camera come before the first draw of the next,
  // and a render seen by two cameras appears twice.
  for (const auto& camera : cameras)
    for (const auto& render : renders) {
      if (!WalkDraws(*camera, *render)) continue;
      NodePtr node = render->GetHostNode();
      out.push_back(
          {camera.get(), render.get(), TransformOf(*node) ? WalkWorld(*node) : maths::Matrix44(1.0f)});
    }
  return out;
}

// Reduces the device's log to its draw entries, in the order they were recorded, so that it
// compares directly with WalkFrame.
std::vector<Drawn> Recorded(const RecordingRenderDevice& device) {
  std::vector<Drawn> out;
  for (const auto& e : device.Entries())
    if (e.kind == RecordingRenderDevice::Kind::Draw) out.push_back({e.camera, e.render, e.world});
  return out;
}

// --- The tree every case starts from ---
//
// root ─ a(T,R) ─ b(T,R) ─ c(T,R)
//      │        └ d(R, no transform) ─ e(T,R)
//      ├ f(T,R, made inactive) ─ g(T,R)
//      ├ h(T) ─ i(T,R)
//      └ eye(T, camera) and side(T, camera of the default layer, with sequence culling)
// i lies on the editor's layer, e has the side camera's sequence.

class SceneCaches : public EngineTest {
 protected:
  // Also called by StartAgain, so it must be able to run several times within one test. It
  // installs a fresh recording device each time, which replaces a device that the test has set
  // itself.
  void SetUp() override {
    EngineTest::SetUp();
    device = std::make_shared<RecordingRenderDevice>();
    engine.GetFramework().SetDevice(device);
    scene = scenes.CreateScene("caches");
    Make("a", nullptr, {0.2f, 0, -3}, 10);
    Make("b", node["a"], {0.1f, 0.3f, 0}, 20);
    Make("c", node["b"], {0, -0.2f, 0.5f}, 30);
    Make("d", node["a"], {}, 40, false);
    Make("e", node["d"], {-0.4f, 0, 0}, 50);
    Make("f", nullptr, {0, 0.5f, -2}, 60);
    Make("g", node["f"], {0.3f, 0, 0}, 70);
    Make("h", nullptr, {1, 0, -4}, 0);
    // Make gives each node a render, so h loses its render again here. The map entry goes too, or
    // the map would still name a deleted component.
    node["h"]->DeleteComponent(CT_RENDER);
    render.erase("h");
    Make("i", node["h"], {-1, 0.2f, 0}, 80);
    // Done after g has been attached below f: g keeps its own flag set but is inactive through its
    // parent.
    node["f"]->SetActive(false);
    render["c"]->SetRenderOrder(-1);
    render["i"]->SetRenderOrder(5);
    // The eye camera, whose mask takes everything, can see i, while the side camera with the
    // default layer's mask cannot.
    node["i"]->SetLayer(MC_MASK_EDITOR_SCENE_LAYER);
    eye = MakeCamera("eye", 0, MC_MASK_EVERYTHING, false);
    side = MakeCamera("side", 1, MC_MASK_DEFAULT_LAYER, true);
    render["e"]->SetSequence(1);
  }

  // Makes a node with a render and, if asked, a transform, and enters both in the maps, replacing
  // an earlier entry of that name. The node is attached before its components are created, so
  // under an inactive parent they come into being inactive.
  std::shared_ptr<RenderComponent> Make(const std::string& name, const NodePtr& parent, maths::vector3 at,
                                        int degrees, bool transform = true) {
    NodePtr n = scene->CreateNode(CT_NODE);
    n->SetName(name);
    if (parent) parent->AttachNode(n);
    if (transform) {
      auto t = std::static_pointer_cast<TransformComponent>(n->CreateComponent(CT_TRANSFORM));
      t->SetLocalPosition(at);
      t->SetLocalRotation(glm::angleAxis(glm::radians(static_cast<float>(degrees)), maths::vector3(0, 0, 1)));
      // Scales x alone, by 1.1 for 10 degrees and 1.3 for 30. Together with the rotation this
      // makes the matrix product depend on its order, so a swapped or skipped ancestor shows in
      // the result.
      t->SetLocalScale({1.0f + degrees / 100.0f, 1, 1});
    }
    auto r = std::static_pointer_cast<RenderComponent>(n->CreateComponent(CT_RENDER));
    r->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/imageblit.material"));
    r->PushMetadata(RenderObjectMeshMetadata::Quad());
    EXPECT_TRUE(r->CreateResource());
    node[name] = n;
    render[name] = r;
    return r;
  }

  // The metadata-free counterpart of Make: the node is entered in the node map under its name, but
  // nothing is added to the render map. The transform is needed because WalkViewProj reads the
  // camera node's rotation.
  CameraPtr MakeCamera(const std::string& name, int sequence, LayerMask mask, bool culling) {
    NodePtr n = scene->CreateNode(CT_NODE);
    n->CreateComponent(CT_TRANSFORM);
    auto camera = std::static_pointer_cast<CameraComponent>(n->CreateComponent(CT_CAMERA));
    camera->CreatePerspectiveProjection(0.1f, 100.0f);
    camera->SetSequence(sequence);
    camera->SetLayerMask(mask);
    camera->SetSequenceCulling(culling);
    camera->Activate();
    node[name] = n;
    return camera;
  }

  // The starting tree again, in an engine without the previous one.
  void StartAgain() {
    // The maps must be emptied as well as the engine, because SetUp only overwrites the names it
    // uses. A j made by the previous change would otherwise stay in them.
    engine.Reset();
    node.clear();
    render.clear();
    SetUp();
  }

  // The frame, with the change between the update and the rest.
  void FrameWith(const std::function<void()>& change) {
    scene->OnUpdate(0.016);
    change();
    scene->OnLateUpdate(0.016);
    // Cleared after the change and just before drawing, because a change may itself draw, as the
    // one that lets a node's slot be taken again does. The log then holds this frame alone.
    device->Clear();
    engine.GetFramework().Draw();
  }

  // Compares the scene's answers with the walk for activity, matrices, rotations, the component
  // list, the node list and the draws. Call it after FrameWith and before further changes, since
  // the walk reads the tree as it is now while the device holds the last frame.
  void ExpectAsTheWalk(const std::string& what) {
    SCOPED_TRACE(what);
    for (const NodePtr& n : WalkNodes(scene->GetRootNode())) {
      EXPECT_EQ(n->isActiveHierarchy(), WalkActive(*n)) << n->GetName();
      for (const ComponentPtr& c : n->GetComponents())
        EXPECT_EQ(c->isActiveHierarchy(), WalkComponentActive(*c)) << n->GetName();
      // Nodes without a transform are left out, as WalkRotation cannot be asked for them.
      if (auto t = TransformOf(*n)) {
        EXPECT_EQ(t->GetWorldTransform(), WalkWorld(*n)) << n->GetName();
        EXPECT_EQ(t->GetWorldRotation(), WalkRotation(*n)) << n->GetName();
      }
    }
    // The kept list holds shared pointers and the walk returns raw ones, so they are brought to
    // one form before the order and the contents are compared.
    std::vector<const IComponent*> listed;
    for (const ComponentPtr& c : scene->FrameLists()->activeComponents) listed.push_back(c.get());
    EXPECT_EQ(listed, WalkActiveComponents(*scene));
    EXPECT_EQ(scene->AllNodes(), WalkNodes(scene->GetRootNode()));
    EXPECT_EQ(Recorded(*device), WalkFrame(*scene));
  }

  std::shared_ptr<RecordingRenderDevice> device;
  ScenePtr scene;
  std::map<std::string, NodePtr> node;
  std::map<std::string, std::shared_ptr<RenderComponent>> render;
  CameraPtr eye, side;
};

TEST_F(SceneCaches, TheStartingTreeIsSeenAsTheWalkSeesIt) {
  FrameWith([] {});
  ExpectAsTheWalk("start");
  // Two empty lists would compare equal, so this makes sure that the starting tree draws something
  // at all.
  EXPECT_FALSE(Recorded(*device).empty());
  EXPECT_FALSE(node["g"]->isActiveHierarchy());
}

TEST_F(SceneCaches, ChangesMadeMidFrameAreUpdatedAndDrawnAsTheWalkSays) {
  // Looks the node up when the change runs. StartAgain fills the map with new objects, so a
  // transform fetched here once would belong to a tree that is gone.
  auto transform = [this](const std::string& name) { return TransformOf(*node[name]); };
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"deactivate a parent", [&] { node["b"]->SetActive(false); }},
      {"activate a node under an inactive one", [&] { node["g"]->SetActive(true); }},
      {"activate the inactive branch", [&] { node["f"]->SetActive(true); }},
      {"deactivate and reactivate", [&] { node["a"]->SetActive(false), node["a"]->SetActive(true); }},
      {"deactivate the root", [&] { scene->GetRootNode()->SetActive(false); }},
      {"re-parent under a moved branch", [&] { node["i"]->AttachNode(node["b"]); }},
      {"re-parent from an inactive branch", [&] { node["a"]->AttachNode(node["g"]); }},
      {"re-parent into an inactive branch", [&] { node["f"]->AttachNode(node["d"]); }},
      {"detach to the root", [&] { node["d"]->DetachNode(node["e"]); }},
      {"delete a subtree", [&] { scene->DeleteNode(node["b"]); }},
      {"delete the camera's node", [&] { scene->DeleteNode(node["side"]); }},
      {"move a parent",
       [&] {
         // Reaches b and c, and also e, whose nearest transform above is a because d has none.
         transform("a")->SetLocalPosition({0.5f, -0.5f, -5});
       }},
      {"turn a parent",
       [&] { transform("h")->SetWorldRotation(glm::angleAxis(1.0f, maths::vector3(0, 1, 0))); }},
      {"place in world space",
       [&] {
         transform("c")->SetWorldPosition({0, 0, -2});
       }},
      {"take a transform off a middle node", [&] { node["b"]->DeleteComponent(CT_TRANSFORM); }},
      {"give a node a transform", [&] { node["d"]->CreateComponent(CT_TRANSFORM); }},
      {"deactivate a render", [&] { render["e"]->SetActive(false); }},
      {"delete a render", [&] { node["c"]->DeleteComponent(CT_RENDER); }},
      {"reorder renders", [&] { render["a"]->SetRenderOrder(9), render["i"]->SetRenderOrder(-9); }},
      {"move the camera",
       [&] {
         eye->SetPosition({0, 0, 3});
       }},
      {"deactivate the camera's node", [&] { node["eye"]->SetActive(false); }},
      {"make a node",
       [&] {
         Make("j", node["c"], {0.1f, 0.1f, 0}, 15);
       }},
      {"make a deactivated node and activate it", [&] { scene->CreateNode(CT_NODE, true)->SetActive(true); }},
      {"give a render a mesh out of view",
       [&] {
         render["a"]->ChangeVertexBuffer(MovedQuad({40, 0, 0}));
       }},
      {"move a render's mesh out of view after its box was read",
       [&] {
         // The stream is altered in place after the render has worked out its box. The render
         // still holds the same stream pointer, so a kept box is right only if the change of the
         // data itself is noticed.
         auto stream = MovedQuad({0, 0, 0});
         render["c"]->ChangeVertexBuffer(stream);
         render["c"]->GetBindBox();
         stream->SetAttributeData(ATTRIBUTE_POSITION, MovedQuad({0, 40, 0})->Find(ATTRIBUTE_POSITION)->data);
       }},
      // What the scene's store keeps per slot.
      {"delete a node, let a new one take its slot, then change the deleted one",
       [&] {
         // These pointers keep the deleted components alive, so that they can still be changed
         // below. None of those changes may reach j, which was made after the deletion.
         auto gone = render["c"];
         auto goneTransform = TransformOf(*node["c"]);
         scene->DeleteNode(node["c"]);
         Make("j", node["b"], {0.1f, -0.1f, 0}, 25);
         engine.GetFramework().Draw();  // the store is built again without c
         gone->SetRenderOrder(-20);
         gone->EraseRenderProperty(RP_CULL);
         gone->SetSequence(1);
         goneTransform->SetLocalPosition({0, 0, -50});
         node["c"]->SetLayer(MC_MASK_NOTHING);
       }},
      {"delete a render and make another on the same node",
       [&] {
         // The render map still names the deleted render afterwards. The new one is reached
         // through the node, and with order -3 it sorts before c, which has -1.
         node["b"]->DeleteComponent(CT_RENDER);
         auto again = std::static_pointer_cast<RenderComponent>(node["b"]->CreateComponent(CT_RENDER));
         again->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/imageblit.material"));
         again->PushMetadata(RenderObjectMeshMetadata::Quad());
         again->CreateResource();
         again->SetRenderOrder(-3);
       }},
      {"re-parent a branch under a node without a transform", [&] { node["d"]->AttachNode(node["b"]); }},
      {"re-parent into an inactive parent, then activate it",
       [&] { node["g"]->AttachNode(node["a"]), node["f"]->SetActive(true); }},
      {"re-parent the camera's node into an inactive parent", [&] { node["g"]->AttachNode(node["eye"]); }},
      {"move a render to another layer", [&] { node["c"]->SetLayer(MC_MASK_EDITOR_SCENE_LAYER); }},
      {"move renders onto the default layer and onto none",
       [&] { node["i"]->SetLayer(MC_MASK_DEFAULT_LAYER), node["a"]->SetLayer(MC_MASK_NOTHING); }},
      {"change a camera's mask", [&] { side->SetLayerMask(MC_MASK_EDITOR_SCENE_LAYER); }},
      {"add to and take from cameras' masks",
       [&] { side->AddLayerMask(MC_MASK_EDITOR_SCENE_LAYER), eye->EraseLayerMask(MC_MASK_DEFAULT_LAYER); }},
      {"change a render's sequence and a camera's culling",
       [&] { render["e"]->SetSequence(0), render["b"]->SetSequence(1), side->SetSequenceCulling(false); }},
      {"hide a render and stop culling another out of view",
       [&] {
         // The two renders should end up opposite: b is in the tree but hidden, while a lies out
         // of view and is still drawn because its culling is off.
         render["b"]->EraseRenderProperty(RP_SHOW);
         render["a"]->ChangeVertexBuffer(MovedQuad({40, 0, 0}));
         render["a"]->EraseRenderProperty(RP_CULL);
       }},
      {"release a render without deleting it", [&] { render["b"]->Release(); }},
  };
  // Runs each change twice from a fresh tree: first within the very first frame, when little has
  // been read yet, then after a full frame, when kept results already exist and have to be brought
  // up to date.
  for (const auto& [what, change] : changes) {
    StartAgain();
    FrameWith(change);
    ExpectAsTheWalk(what);
    FrameWith([] {});  // the next frame, nothing changed: the kept results still hold
    ExpectAsTheWalk(what + ", next frame");
    // The same change once a frame has been drawn, so that what the scene keeps is built before it.
    StartAgain();
    FrameWith([] {});
    FrameWith(change);
    ExpectAsTheWalk(what + ", after a drawn frame");
  }
}

// Here the tree is not rebuilt between the steps, so each frame starts from what the earlier
// changes left behind.
TEST_F(SceneCaches, ChangesInSequenceAccumulateAsTheWalkSays) {
  FrameWith([&] { node["i"]->AttachNode(node["f"]); });
  ExpectAsTheWalk("f under i");
  // The scale of h now reaches i, f and g, since f was moved under i in the step before.
  FrameWith([&] { node["f"]->SetActive(true), TransformOf(*node["h"])->SetLocalScale({2, 2, 2}); });
  ExpectAsTheWalk("f active, h scaled");
  FrameWith([&] { scene->DeleteNode(node["h"]); });
  ExpectAsTheWalk("h deleted with f below it");
  // The map still holds g, so its state can be asked after the deletion. It went with h because
  // the path is h, i, f, g.
  EXPECT_TRUE(node["g"]->isReleased());
}

TEST_F(SceneCaches, ActivatingAHiddenSubtreeWakesTheComponentsBelow) {
  // The second argument makes the node inactive from the start, so the render that Make creates
  // below it has not been awake before.
  NodePtr hidden = scene->CreateNode(CT_NODE, true);
  auto below = Make("below", hidden, {}, 0);
  EXPECT_FALSE(below->isAwake());
  EXPECT_FALSE(below->isActiveHierarchy());
  hidden->SetActive(true);
  EXPECT_TRUE(below->isAwake());
  EXPECT_TRUE(below->isActiveHierarchy());
}

// Loose nodes (made without a scene) form trees of their own; attaching one under another joins them.
TEST_F(SceneCaches, LooseTreesJoinedKeepTheirWorldMatricesRight) {
  auto top = std::make_shared<Node>(CT_NODE, nullptr), child = std::make_shared<Node>(CT_NODE, nullptr);
  auto topT = std::static_pointer_cast<TransformComponent>(top->CreateComponent(CT_TRANSFORM));
  auto childT = std::static_pointer_cast<TransformComponent>(child->CreateComponent(CT_TRANSFORM));
  topT->SetLocalPosition({1, 2, 3});
  childT->SetLocalPosition({1, 0, 0});
  // Reading the position before the join matters: a result kept from this call would be wrong once
  // the child has a parent.
  EXPECT_EQ(childT->GetWorldPosition(), maths::vector3(1, 0, 0));
  ASSERT_TRUE(top->AttachNode(child));
  // The parent's (1, 2, 3) and the child's (1, 0, 0) add up to (2, 2, 3).
  EXPECT_EQ(childT->GetWorldPosition(), maths::vector3(2, 2, 3));
  topT->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(childT->GetWorldPosition(), maths::vector3(1, 0, 0));
  top->SetActive(false);
  EXPECT_FALSE(childT->isActiveHierarchy());
}

// A node held after its tree is gone is the top of its own tree, as the parent walk found it.
TEST_F(SceneCaches, ANodeOutlivingItsParentStandsAlone) {
  NodePtr kept;
  std::shared_ptr<TransformComponent> keptT;
  {
    // This block holds the only named pointer to top, so the parent goes at the closing brace
    // while kept lives on outside.
    auto top = std::make_shared<Node>(CT_NODE, nullptr);
    top->CreateComponent(CT_TRANSFORM);
    std::static_pointer_cast<TransformComponent>(top->GetComponent(CT_TRANSFORM))
        ->SetLocalPosition({5, 0, 0});
    top->SetActive(false);
    kept = std::make_shared<Node>(CT_NODE, nullptr);
    keptT = std::static_pointer_cast<TransformComponent>(kept->CreateComponent(CT_TRANSFORM));
    top->AttachNode(kept);
    // Both answers are read while the parent exists. After the block they have to change to active
    // and (0, 0, 0), although nothing was called on kept itself.
    EXPECT_FALSE(kept->isActiveHierarchy());
    EXPECT_EQ(keptT->GetWorldPosition(), maths::vector3(5, 0, 0));
  }
  EXPECT_TRUE(kept->isActiveHierarchy());
  EXPECT_EQ(keptT->GetWorldPosition(), maths::vector3(0, 0, 0));
}

// A box given to a render replaces the box of its mesh from the next draw on, kept or not.
TEST_F(SceneCaches, BindBoxesGivenAfterAFrameCullFromTheNextDraw) {
  const auto count = [this](const RenderPtr& r) {
    const auto drawn = device->DrawnBy(*eye);
    return std::count(drawn.begin(), drawn.end(), r.get());
  };
  FrameWith([] {});
  // The number of draws by the eye camera before any box is given, used as the baseline for the
  // counts below.
  const std::size_t all = device->DrawnBy(*eye).size();
  ASSERT_EQ(count(render["a"]), 1);
  ASSERT_EQ(count(render["b"]), 1);
  BoundingBox away, near;
  away.Add({30, 30, 0});
  away.Add({31, 31, 0});
  near.Add({-0.1f, -0.1f, 0});
  near.Add({0.1f, 0.1f, 0});
  FrameWith([&] { render["a"]->SetBindBox(away), render["b"]->SetOriginalBindBox(away); });
  EXPECT_EQ(count(render["a"]), 0);
  EXPECT_EQ(count(render["b"]), 0);
  // Exactly two fewer draws: a and b are culled and the other renders are untouched.
  EXPECT_EQ(device->DrawnBy(*eye).size(), all - 2);
  // The far box of b came through SetOriginalBindBox, yet a near one given through SetBindBox is
  // enough to bring it back.
  FrameWith([&] { render["a"]->SetBindBox(near), render["b"]->SetBindBox(near); });
  EXPECT_EQ(device->DrawnBy(*eye).size(), all);
}

// Each scene keeps its own store: a node of one scene is refused by the other, and changes in one
// scene draw nothing differently in the other.
TEST_F(SceneCaches, ScenesKeepTheirOwnSlots) {
  ScenePtr first = scene;
  auto firstNodes = node;
  // Make, MakeCamera and FrameWith work on this member, so from here on they act on the second
  // scene. The copied map keeps the first scene's nodes within reach.
  scene = scenes.CreateScene("second");
  scene->SetSequence(1);  // drawn after every camera of the first
  auto other = Make("other", nullptr, {0.1f, 0, -2}, 5);
  CameraPtr otherEye = MakeCamera("other eye", 0, MC_MASK_EVERYTHING, false);
  // Simply appends the second scene's draws to the first's. This is the right order only because
  // the second scene has the higher sequence.
  const auto both = [&] {
    std::vector<Drawn> out = WalkFrame(*first);
    for (const Drawn& d : WalkFrame(*scene)) out.push_back(d);
    return out;
  };
  FrameWith([] {});
  EXPECT_EQ(Recorded(*device), both());
  // The updates in FrameWith go to the second scene alone, while the draw covers both. The layer
  // change in the first scene must therefore show without an update of that scene.
  FrameWith([&] {
    EXPECT_FALSE(firstNodes["a"]->AttachNode(node["other"]));
    EXPECT_FALSE(node["other"]->AttachNode(firstNodes["b"]));
    firstNodes["b"]->SetLayer(MC_MASK_NOTHING);
    TransformOf(*node["other"])->SetLocalPosition({0, 0, -60});
  });
  EXPECT_EQ(Recorded(*device), both());
  EXPECT_EQ(node["other"]->GetParent(), scene->GetRootNode());
  FrameWith([&] { first->DeleteNode(firstNodes["a"]), other->SetRenderOrder(-1); });
  EXPECT_EQ(Recorded(*device), both());
  scene = first;
}

// A device that changes the tree once, when the first camera has drawn: the next camera sees the
// change as a walk of the changed tree does.
class ChangingDevice : public RecordingRenderDevice {
 public:
  std::function<void()> change;
  void EndCamera(const CameraComponent& camera) override {
    RecordingRenderDevice::EndCamera(camera);
    // The exchange empties the member before the change runs, so it happens after one camera only,
    // even if the change should lead to further drawing.
    if (auto once = std::exchange(change, nullptr)) once();
  }
};

TEST_F(SceneCaches, ChangesBetweenTwoCamerasAreSeenByTheSecond) {
  auto changing = std::make_shared<ChangingDevice>();
  engine.GetFramework().SetDevice(changing);
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"move a parent",
       [&] {
         TransformOf(*node["a"])->SetLocalPosition({0.4f, 0.3f, -3});
       }},
      {"delete a subtree", [&] { scene->DeleteNode(node["b"]); }},
      {"deactivate a node", [&] { node["d"]->SetActive(false); }},
      {"move a render to another layer", [&] { node["c"]->SetLayer(MC_MASK_EDITOR_SCENE_LAYER); }},
      {"move a mesh out of view",
       [&] {
         render["e"]->ChangeVertexBuffer(MovedQuad({0, 40, 0}));
       }},
      {"hide a render", [&] { render["a"]->EraseRenderProperty(RP_SHOW); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    StartAgain();
    // SetUp, run by StartAgain, has just installed a recorder of its own, so the changing device
    // must be put back for each case.
    engine.GetFramework().SetDevice(changing);
    scene->OnUpdate(0.016);
    scene->OnLateUpdate(0.016);
    engine.GetFramework().Draw();  // a frame first, so that the store holds the tree
    changing->Clear();
    std::vector<Drawn> expected;
    // The eye camera has the lower sequence and draws first, so its part of the reference is taken
    // before the change and the side camera's part after it.
    for (const Drawn& d : WalkFrame(*scene))
      if (d.camera == eye.get()) expected.push_back(d);
    // Armed only after the warming frame, which would otherwise have used the change up.
    changing->change = change;
    engine.GetFramework().Draw();
    for (const Drawn& d : WalkFrame(*scene))
      if (d.camera == side.get()) expected.push_back(d);
    EXPECT_EQ(Recorded(*changing), expected);
  }
}

// A deleted node's components are not held by the scene's kept lists.
TEST_F(SceneCaches, DeletedNodesAndComponentsAreLetGo) {
  FrameWith([] {});
  // Weak pointers watch the objects without keeping them alive. The maps' own entries must be
  // erased below before expiry says anything about the scene.
  std::weak_ptr<Node> gone = node["c"];
  std::weak_ptr<RenderComponent> goneRender = render["e"];
  scene->DeleteNode(node["c"]);
  node["e"]->DeleteComponent(CT_RENDER);
  node.erase("c");
  render.erase("c");
  render.erase("e");
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(goneRender.expired());
}

}  // namespace
}  // namespace glimmora::tamrixcore
