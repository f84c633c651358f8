#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

using TransformsAndCameras = EngineTest;

void ExpectNear(const maths::vector3& a, const maths::vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

std::shared_ptr<TransformComponent> Transform(const NodePtr& n) {
  return std::static_pointer_cast<TransformComponent>(n->CreateComponent(CT_TRANSFORM));
}

TEST_F(TransformsAndCameras, WorldTransformsComposeParentAndChild) {
  ScenePtr scene = scenes.CreateScene("transforms");
  NodePtr parent = scene->CreateNode(CT_NODE), middle = scene->CreateNode(CT_NODE),
          child = scene->CreateNode(CT_NODE);
  parent->AttachNode(middle);  // middle has no transform: it passes its parent's through
  middle->AttachNode(child);
  auto pt = Transform(parent), ct = Transform(child);
  pt->SetLocalPosition({10, 0, 0});
  pt->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), maths::vector3(0, 0, 1)));
  pt->SetLocalScale({2, 2, 2});
  ct->SetLocalPosition({1, 0, 0});

  ExpectNear(ct->GetWorldPosition(), {10, 2, 0});  // (1,0,0) scaled by 2, turned to +y, moved by 10 on x
  const maths::Matrix44 expected = pt->GetLocalTransform() * ct->GetLocalTransform();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(ct->GetWorldTransform()[c][r], expected[c][r], 1e-5f);
  ExpectNear(ct->GetWorldScale(), {2, 2, 2});
  ExpectNear(ct->GetWorldRotation() * maths::vector3(1, 0, 0), {0, 1, 0});

  // Moving the parent moves the child at once; setting a world position solves for the local one.
  pt->SetLocalPosition({0, 0, 0});
  ExpectNear(ct->GetWorldPosition(), {0, 2, 0});
  ct->SetWorldPosition({0, 0, 4});
  ExpectNear(ct->GetWorldPosition(), {0, 0, 4});
  ExpectNear(ct->GetLocalPosition(), {0, 0, 2});
  ct->SetWorldRotation(maths::Quaternion(1, 0, 0, 0));
  ExpectNear(ct->GetWorldRotation() * maths::vector3(1, 0, 0), {1, 0, 0});
}

TEST_F(TransformsAndCameras, WorldScaleAndEulerAnglesAreSolvedAndKept) {
  ScenePtr scene = scenes.CreateScene("scales");
  NodePtr parent = scene->CreateNode(CT_NODE), child = scene->CreateNode(CT_NODE);
  parent->AttachNode(child);
  auto pt = Transform(parent), ct = Transform(child);
  pt->SetLocalScale({2, 4, 0});  // the parent flattens z
  ct->SetWorldScale({1, 1, 3});
  ExpectNear(ct->GetLocalScale(), {0.5f, 0.25f, 3});
  ExpectNear(ct->GetWorldScale(), {1, 1, 0});

  // Angles set read back as set, and turn the node as their quaternion does.
  const maths::vector3 angles(glm::half_pi<float>(), 0, glm::pi<float>());
  ct->SetLocalEularAngle(angles);
  ExpectNear(ct->GetLocalEularAngle(), angles);
  ExpectNear(ct->GetLocalRotation() * maths::vector3(0, 1, 0),
             maths::Quaternion(angles) * maths::vector3(0, 1, 0));
  // A rotation set otherwise reads as its own angles.
  ct->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), maths::vector3(0, 1, 0)));
  ExpectNear(ct->GetLocalEularAngle(), {0, glm::radians(30.0f), 0});
}

// The world values from the local ones, walked up the tree at each question and composed from the top.
std::vector<const TransformComponent*> TransformsAbove(const Node& node) {
  std::vector<const TransformComponent*> chain;
  for (NodePtr n = node.GetParent(); n; n = n->GetParent())
    if (const TransformComponent* t = n->GetTransform()) chain.insert(chain.begin(), t);
  chain.push_back(node.GetTransform());
  return chain;
}

maths::Matrix44 WalkedWorld(const Node& node) {
  maths::Matrix44 world(1.0f);
  for (const TransformComponent* t : TransformsAbove(node)) world = world * t->GetLocalTransform();
  return world;
}

maths::Quaternion WalkedRotation(const Node& node) {
  maths::Quaternion q(1, 0, 0, 0);
  for (const TransformComponent* t : TransformsAbove(node)) q = glm::normalize(q * t->GetLocalRotation());
  return q;
}

// Transforms keep their world values between changes and drop them below a change only. A tree
// deeper than a short chain, with a node without a transform and side branches, takes changes of
// every kind at random places, between reads at random places (so that some caches hold and some
// do not when the next change comes); every read answers what walking the tree answers.
TEST_F(TransformsAndCameras, WorldValuesFollowEveryChangeAbove) {
  ScenePtr scene = scenes.CreateScene("deep tree");
  std::vector<NodePtr> nodes{scene->CreateNode(CT_NODE)};
  for (int i = 1; i < 40; ++i) {  // a chain, with a short branch off every fifth node
    NodePtr n = scene->CreateNode(CT_NODE);
    nodes[i - 1]->AttachNode(n);
    nodes.push_back(n);
  }
  for (int i = 0; i < 40; i += 5) {
    NodePtr side = scene->CreateNode(CT_NODE);
    nodes[i]->AttachNode(side);
    nodes.push_back(side);
  }
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (i != 17) nodes[i]->CreateComponent(CT_TRANSFORM);  // node 17 passes its parent's through

  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<std::size_t> pick(0, nodes.size() - 1);
  const auto vec = [&] { return maths::vector3(unit(random), unit(random), unit(random)); };
  const auto turn = [&] { return glm::angleAxis(unit(random) * 3.0f, glm::normalize(vec() + 1.5f)); };
  const auto expectAsWalked = [](const NodePtr& n, const std::string& when) {
    const TransformComponent* t = n->GetTransform();
    if (!t) return;
    EXPECT_EQ(t->GetWorldTransform(), WalkedWorld(*n)) << when;
    EXPECT_EQ(t->GetWorldRotation(), WalkedRotation(*n)) << when;
  };
  for (int step = 0; step < 400; ++step) {
    const NodePtr& n = nodes[pick(random)];
    TransformComponent* t = n->GetTransform();
    const int kind = step % 7;
    if (t && kind == 0) t->SetLocalPosition(vec());
    if (t && kind == 1) t->SetLocalRotation(turn());
    if (t && kind == 2) t->SetLocalScale(vec() * 0.4f + 1.0f);
    if (t && kind == 3) t->SetWorldRotation(turn());
    if (t && kind == 4) t->SetWorldPosition(vec());
    if (kind == 5) {  // a branch moved elsewhere, where that keeps a tree
      const NodePtr& to = nodes[pick(random)];
      if (to != n && !n->isAncestorOf(*to)) to->AttachNode(n);
    }
    const std::string when = "step " + std::to_string(step);
    for (int r = 0; r < 3; ++r) expectAsWalked(nodes[pick(random)], when);
  }
  for (const NodePtr& n : nodes) expectAsWalked(n, "at the end");
}

// A world rotation set is composed from the parent's world rotation at once. Wherever the node lies,
// and whether or not its parent's world rotation is held when it is set, it reads back as set, and it
// and the node below it read as walking the tree composes them; a later change above still reaches them.
TEST_F(TransformsAndCameras, AWorldRotationSetReadsBackAsSetAndAsTheWalkComposesIt) {
  struct Case {
    const char* name;
    bool parentTransform;  // the node's parent has a transform (else it passes the top's through)
    maths::vector3 topScale;
    bool readAboveFirst;  // the parent's world rotation is held when the rotation is set
  };
  const Case cases[] = {
      {"below a turned parent, read", true, {1, 1, 1}, true},
      {"below a turned parent, not read", true, {1, 1, 1}, false},
      {"below a scaled top", true, {2, 0.5f, 3}, false},
      {"below a node without a transform", false, {1, 1, 1}, true},
  };
  const maths::Quaternion wanted = glm::angleAxis(2.0f, glm::normalize(maths::vector3(1, -2, 0.5f)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenePtr scene = scenes.CreateScene(c.name);
    NodePtr top = scene->CreateNode(CT_NODE), parent = scene->CreateNode(CT_NODE),
            node = scene->CreateNode(CT_NODE), below = scene->CreateNode(CT_NODE);
    top->AttachNode(parent);
    parent->AttachNode(node);
    node->AttachNode(below);
    auto tt = Transform(top), nt = Transform(node), bt = Transform(below);
    tt->SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(maths::vector3(0.3f, 1, 0))));
    tt->SetLocalScale(c.topScale);
    if (c.parentTransform)
      Transform(parent)->SetLocalRotation(glm::angleAxis(-1.1f, maths::vector3(0, 0, 1)));
    nt->SetLocalRotation(glm::angleAxis(0.4f, maths::vector3(1, 0, 0)));
    bt->SetLocalRotation(glm::angleAxis(0.9f, maths::vector3(0, 1, 0)));
    bt->SetLocalPosition({0, 1, 0});
    if (c.readAboveFirst) (void)bt->GetWorldRotation();

    nt->SetWorldRotation(wanted);
    const maths::Quaternion got = nt->GetWorldRotation();
    EXPECT_NEAR(std::abs(glm::dot(got, wanted)), 1.0f, 1e-6f);
    EXPECT_EQ(got, WalkedRotation(*node));
    EXPECT_EQ(bt->GetWorldRotation(), WalkedRotation(*below));
    EXPECT_EQ(bt->GetWorldTransform(), WalkedWorld(*below));

    tt->SetLocalRotation(glm::angleAxis(-0.3f, maths::vector3(0, 1, 0)));
    EXPECT_EQ(nt->GetWorldRotation(), WalkedRotation(*node));
    EXPECT_EQ(bt->GetWorldRotation(), WalkedRotation(*below));
    EXPECT_EQ(bt->GetWorldTransform(), WalkedWorld(*below));
  }
}

// A scene makes its transforms in memory of its own; transforms still held must outlive the scene,
// its nodes and every other transform made there, and the memory must go with the last of them.
TEST_F(TransformsAndCameras, TransformsOutliveTheSceneTheyWereMadeIn) {
  std::weak_ptr<Scene> gone;
  std::shared_ptr<TransformComponent> kept;
  {
    ScenePtr scene = scenes.CreateScene("short lived");
    gone = scene;
    for (int i = 0; i < 50; ++i) {
      auto t = Transform(scene->CreateNode(CT_NODE));
      t->SetLocalPosition({static_cast<float>(i), 0, 0});
      if (i == 25) kept = t;
    }
    scenes.DeleteSceneById(scene->GetStaticID());
  }
  ASSERT_TRUE(gone.expired());
  kept->SetLocalPosition({1, 2, 3});
  ExpectNear(kept->GetWorldPosition(), {1, 2, 3});
  auto loose = Transform(std::make_shared<Node>(CT_NODE, nullptr));  // no scene: made on its own
  loose->SetLocalScale({2, 2, 2});
  ExpectNear(loose->GetWorldScale(), {2, 2, 2});
}

TEST_F(TransformsAndCameras, ACameraViewProjectionAndItsInverseRoundTripAPoint) {
  ScenePtr scene = scenes.CreateScene("camera");
  NodePtr node = scene->CreateNode(CT_NODE);
  Transform(node);
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  camera->FixedResolution({720, 1280});

  struct Case {
    const char* name;
    std::function<void()> project;
  };
  const Case cases[] = {
      {"perspective", [&] { camera->CreatePerspectiveProjection(45.0f, 0.5625f, 0.1f, 100.0f); }},
      {"perspective near far", [&] { camera->CreatePerspectiveProjection(0.1f, 50.0f); }},
      {"orthographic", [&] { camera->CreateOrthographiProjection(0.1f, 100.0f); }},
      {"real camera", [&] { camera->CreateRealCameraProjection(0.01f, 20.0f); }},
  };
  camera->LookAt({1, 2, 5}, {0, 0, 0}, {0, 1, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.project();
    const maths::Matrix44 vp = camera->GetViewProj();
    const maths::vector4 p(0.3f, -0.2f, 0.5f, 1.0f);
    maths::vector4 clip = vp * p;
    maths::vector4 back = glm::inverse(vp) * clip;
    back /= back.w;
    ExpectNear(maths::vector3(back), maths::vector3(p));
    EXPECT_TRUE(std::abs(clip.z / clip.w) <= 1.0f);  // the point lies between near and far
  }
  ExpectNear(camera->GetPosition(), {1, 2, 5});
  ExpectNear(camera->GetForward(), glm::normalize(maths::vector3(-1, -2, -5)));
}

// The real camera is the pinhole camera the head-pose solvers assume for the view: focal length the
// larger side in pixels, principal point the centre, so a point (X, Y, Z) in front of it is drawn at
// pixel (w/2 + f X / -Z, h/2 - f Y / -Z).
TEST_F(TransformsAndCameras, TheRealCameraIsThePinholeOfItsResolution) {
  ScenePtr scene = scenes.CreateScene("camera");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  for (const maths::vector2& view :
       {maths::vector2(1280, 720), maths::vector2(720, 1280), maths::vector2(360, 640)}) {
    SCOPED_TRACE(std::to_string(view.x) + " x " + std::to_string(view.y));
    camera->FixedResolution(view);
    const float focal = std::max(view.x, view.y);
    for (const maths::vector3& point :
         {maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.03f, -0.05f, -0.4f),
          maths::vector3(-0.2f, 0.1f, -2.5f)}) {
      const maths::vector4 clip = camera->GetViewProj() * maths::vector4(point, 1.0f);
      const float u = (clip.x / clip.w + 1.0f) / 2.0f * view.x, v = (1.0f - clip.y / clip.w) / 2.0f * view.y;
      EXPECT_NEAR(u, view.x / 2 + focal * point.x / -point.z, 1e-3f);
      EXPECT_NEAR(v, view.y / 2 - focal * point.y / -point.z, 1e-3f);
    }
    EXPECT_NEAR(camera->GetFov(), 2.0 * std::atan(view.y / 2 / focal) * 180 / 3.14159265358979, 1e-3);
  }
  // The pick ray through the centre runs down the negative z axis from the origin.
  Ray ray = camera->PickRay({0, 0});
  ExpectNear(ray.direction, {0, 0, -1});
  EXPECT_NEAR(ray.origin.z, -0.01f, 1e-4f);
}

TEST_F(TransformsAndCameras, VisibilityAndResolution) {
  ScenePtr scene = scenes.CreateScene("camera");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  camera->CreatePerspectiveProjection(0.1f, 10.0f);
  BoundingBox ahead, behind, far;
  ahead.Add({-1, -1, -5});
  ahead.Add({1, 1, -4});
  behind.Add({-1, -1, 2});
  behind.Add({1, 1, 3});
  far.Add({0, 0, -50});
  EXPECT_TRUE(camera->isVisible(ahead));
  EXPECT_FALSE(camera->isVisible(behind));
  EXPECT_FALSE(camera->isVisible(far));
  EXPECT_TRUE(camera->isVisible(BoundingBox{}));

  engine.GetFramework().SetResolution({640, 480});
  EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(640, 480));
  auto target = std::make_shared<RenderTargetEntity>();
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0, 0, 64, 32), maths::vector2(64, 32)));
  ASSERT_TRUE(target->CreateResource());
  camera->AttachRenderTarget(target);
  EXPECT_EQ(camera->GetAttachedRenderTarget(), target);
  EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(64, 32));
  camera->FixedResolution({10, 10});
  EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(10, 10));
  camera->DetachRenderTarget();
  EXPECT_EQ(camera->GetAttachedRenderTarget(), nullptr);
}

TEST_F(TransformsAndCameras, LayerMasksClearStateAndTheMainCamera) {
  ScenePtr scene = scenes.CreateScene("camera");
  auto camera =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  EXPECT_TRUE(camera->SetLayerMaskNothing());
  EXPECT_EQ(camera->GetLayerMask(), 0u);
  camera->AddLayerMask(MC_MASK_DEFAULT_LAYER | MC_MASK_EDITOR_UI_LAYER);
  camera->EraseLayerMask(MC_MASK_EDITOR_UI_LAYER);
  EXPECT_EQ(camera->GetLayerMask(), MC_MASK_DEFAULT_LAYER);
  camera->SetLayerMaskEverything();
  EXPECT_EQ(camera->GetLayerMask(), ~0ull);
  camera->SetClearColor({0.2f, 0.25f, 0.25f, 1.0f});
  EXPECT_EQ(camera->GetClearColor(), (maths::Color{0.2f, 0.25f, 0.25f, 1.0f}));
  camera->SetClearFlag(CF_COLOR);
  EXPECT_EQ(camera->GetClearFlag(), CF_COLOR);

  EXPECT_EQ(scene->GetMainCamera(), nullptr);
  scene->SetMainCamera(camera);
  EXPECT_EQ(scene->GetMainCamera(), camera);
  scene->DeleteNode(camera->GetHostNode());
  EXPECT_EQ(scene->GetMainCamera(), nullptr);
}

TEST_F(TransformsAndCameras, ALightsShadowCamerasAreMadeOnceAndReleasedWithIt) {
  ScenePtr scene = scenes.CreateScene("light");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto light = std::static_pointer_cast<LightComponent>(node->CreateComponent(CT_LIGHT));
  light->SetLightType(LT_DIRECTIONAL);
  light->EnableShadowCaster(ST_SHADOW_OPAQUE);
  CameraPtr shadow = light->GetShadowCamera();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(light->GetShadowCamera(), shadow);
  EXPECT_NE(light->GetTransparentShadowCamera(), shadow);
  EXPECT_EQ(shadow->GetHostNode(), node);
  scene->DeleteNode(node);
  EXPECT_TRUE(value::Value(shadow).isNil());
}

}  // namespace
}  // namespace glimmora::tamrixcore
