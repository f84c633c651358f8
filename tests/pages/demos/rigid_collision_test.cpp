// The physics demo as a desktop test host drives it: made by module name with its agent, Initialize,
// the framework's frames on a core timer driven by hand, Abort; the bodies' fall as Bullet integrates
// gravity, and the debug view's lines on the GPU device where the camera projects them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "feature/page_entry.h"
#include "pages/demos/rigid_collision.h"
#include "platform/corelib/application.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"
#include "value/value.h"

namespace glimmora::pages::demos {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;

class RigidCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    entry = runtime.Get<feature::PageEntries>().Make(kRigidCollision, runtime);
    ASSERT_TRUE(entry);
    entry->SetAgent(value::Value(entry->Object()));
  }
  RigidCollision& Demo() { return static_cast<RigidCollision&>(*entry); }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  tamrixcore::PhysicsWorld& World() { return *Demo().physics->World(); }
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    return answer && answer->size() == 1 && answer->front().truthy();
  }
  // One host frame `seconds` after the last on the core timer.
  void Frame(double seconds) {
    now += seconds;
    Framework().Frame(0);
  }
  tamrixcore::RigidBodyComponent& Body(std::size_t i) { return *Demo().bodies.at(i); }

  runtime::Runtime& runtime = runtime::Current();
  double now = 1000;
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(RigidCollisionTest, InitializeBuildsTheSceneAndStepsThePhysicsOnce) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "initialize done"));
  EXPECT_EQ(World().UpdateCount(), 1u) << "one step before any frame";
  EXPECT_EQ(World().LastStep().maxSubSteps, 10);
  EXPECT_DOUBLE_EQ(World().LastStep().fixedStep, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(World().GetGlobalScale(), 1.0);
  EXPECT_EQ(World().GetGravity(), maths::vector3(0, -10, 0));
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);

  ASSERT_TRUE(Demo().camera);
  const tamrixcore::CameraPtr camera = Demo().camera->GetNode();
  EXPECT_TRUE(camera->isActivated());
  EXPECT_FLOAT_EQ(camera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetFar(), 1000.0f);
  EXPECT_EQ(Demo().camera->GetPosition(), maths::vector3(0, 5, 10));
  ASSERT_TRUE(Demo().light);
}

// The six bodies in their order: each node's components made render, transform, rigid body; the shape
// each stands with; only the fixed box kinematic; every one drawn by the debug view; no render drawn.
TEST_F(RigidCollisionTest, TheBodiesStandAsTheTableGivesThem) {
  struct Case {
    tamrixcore::CollisionShapeType kind;
    maths::vector3 position;
    maths::vector3 halfExtent;
    float radius, height;
    bool kinematic;
  };
  using namespace tamrixcore;
  const Case cases[] = {
      {CST_CAPSULE, {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 0.1f, 0.3f, false},
      {CST_BOX, {0, -5, 0}, {2, 2, 2}, 0.5f, 1, true},
      {CST_SPHERE, {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 0.3f, 1, false},
      {CST_CYLINDER, {0.5f, 2, 0}, {0.2f, 0.2f, 0.2f}, 0.5f, 1, false},
      {CST_CONE, {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 0.1f, 0.3f, false},
      {CST_BOX, {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 0.5f, 1, false},
  };
  ASSERT_TRUE(Initialize());
  ASSERT_EQ(Demo().bodies.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const NodePtr& node = Demo().nodes[i];
    const auto& components = node->GetComponents();
    ASSERT_GE(components.size(), 3u);
    EXPECT_EQ(components[0]->GetComponentType(), CT_RENDER);
    EXPECT_EQ(components[1]->GetComponentType(), CT_TRANSFORM);
    EXPECT_EQ(components[2]->GetComponentType(), CT_RIGID_BODY);
    const CollisionShape shape = Body(i).GetCollisionShape();
    EXPECT_EQ(shape.type, c.kind);
    EXPECT_EQ(shape.halfExtent, c.halfExtent);
    EXPECT_FLOAT_EQ(shape.radius, c.radius);
    EXPECT_FLOAT_EQ(shape.height, c.height);
    EXPECT_EQ(shape.axis, 2);
    EXPECT_EQ(Body(i).IsKinematic, c.kinematic);
    EXPECT_TRUE(Body(i).IsDebugEnabled());
    EXPECT_EQ(Demo().transforms[i]->GetLocalPosition(), c.position) << "the first step moved nothing yet";
    EXPECT_TRUE(Demo().renders[i]->MaterialEntities().empty());
  }
  EXPECT_EQ(World().SimulatedBodyCount(), 6);
}

// Until its first contact the capsule, highest at the start, falls as y = 4 - 5 t^2, within what
// Bullet's sub-steps of 1/60 s lose against the exact curve (5 t / 60) and 1e-2; the fixed box stays.
TEST_F(RigidCollisionTest, TheCapsuleFallsUnderGravityAndTheFixedBoxStays) {
  ASSERT_TRUE(Initialize());
  constexpr double kFrame = 0.05;
  for (int f = 1; f <= 12; ++f) {
    Frame(kFrame);
    const double t = f * kFrame;
    ASSERT_TRUE(Body(0).GetCollisionInfo().empty()) << "no contact yet at " << t;
    const float y = Demo().transforms[0]->GetWorldPosition().y;
    EXPECT_NEAR(y, 4 - 5 * t * t, 5 * t / 60 + 1e-2) << t;
    EXPECT_EQ(Demo().transforms[1]->GetWorldPosition(), maths::vector3(0, -5, 0));
  }
}

// The lowest point of one body's outline as the debug view draws it.
float LowestPoint(tamrixcore::PhysicsWorld& world,
                  const std::vector<std::shared_ptr<tamrixcore::RigidBodyComponent>>& bodies,
                  std::size_t which, maths::vector3* at = nullptr) {
  for (std::size_t i = 0; i < bodies.size(); ++i)
    i == which ? bodies[i]->EnableDebug() : bodies[i]->DisableDebug();
  const std::vector<maths::vector3> lines = world.DebugLines();
  for (const auto& body : bodies) body->EnableDebug();
  if (lines.empty()) return -1e9f;
  const auto lowest =
      std::min_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
  if (at) *at = *lowest;
  return lowest->y;
}

// After 4 s of frames the free bodies lie still on the fixed box, no point of their outlines below its
// top face (y = -3, within 0.01); the sphere, which the capsule knocks off the stack as it lands on it,
// has passed beside the box, not through it. Bullet lets a resting body sink by up to its contact
// tolerance (about 0.012 here): the outlines are held to within 0.015. At rest: moved less than 0.01
// over the last second.
TEST_F(RigidCollisionTest, AfterFourSecondsTheFreeBodiesRestOnTheFixedBox) {
  ASSERT_TRUE(Initialize());
  for (int f = 0; f < 180; ++f) Frame(1.0 / 60);
  std::vector<maths::vector3> atThree;
  for (const auto& body : Demo().bodies) atThree.push_back(body->GetWorldPosition());
  for (int f = 0; f < 60; ++f) Frame(1.0 / 60);
  for (std::size_t i : {0u, 3u, 4u, 5u}) {
    SCOPED_TRACE(i);
    EXPECT_LT(glm::length(Body(i).GetWorldPosition() - atThree[i]), 0.01f)
        << atThree[i].x << " " << atThree[i].y << " " << atThree[i].z << " -> "
        << Body(i).GetWorldPosition().x << " " << Body(i).GetWorldPosition().y << " "
        << Body(i).GetWorldPosition().z;
    const float lowest = LowestPoint(World(), Demo().bodies, i);
    EXPECT_GE(lowest, -3.015f);
    EXPECT_LT(lowest, -2.5f) << "on the box, not in the air";
  }
  maths::vector3 sphere;
  if (LowestPoint(World(), Demo().bodies, 2, &sphere) < -3.01f)
    EXPECT_GT(std::max(std::abs(sphere.x), std::abs(sphere.z)), 2.0f) << "beside the box";
  else
    EXPECT_LT(glm::length(Body(2).GetWorldPosition() - atThree[2]), 0.01f);
  EXPECT_EQ(Demo().transforms[1]->GetWorldPosition(), maths::vector3(0, -5, 0));
}

// The demo clock: unclamped steps summed; "FPS " with count / sum once the sum passes 5 s.
TEST_F(RigidCollisionTest, TheClockPassesLongStepsWholeAndLogsTheRate) {
  ASSERT_TRUE(Initialize());
  corelib::LogCapture log;
  Frame(2);
  EXPECT_DOUBLE_EQ(World().LastStep().timespan, 2.0) << "a step of 2 s passes whole";
  Frame(2);
  EXPECT_FALSE(log.Contains("FPS "));
  Frame(2);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "FPS 0.666"))
      << "4 steps (the first at Initialize) in 6 s";
  EXPECT_DOUBLE_EQ(Demo().clock.cumtime, 0);
}

TEST_F(RigidCollisionTest, AbortRemovesTheUpdateThenEndsTheApplication) {
  ASSERT_TRUE(Initialize());
  corelib::IApplication& application = runtime.Get<corelib::IApplication>();
  std::size_t callbacksAtEnd = 99;
  application.SetAbortHandler([&] { callbacksAtEnd = Framework().CallbackCount(Kind::SyncUpdate); });
  EXPECT_TRUE(entry->CallEntry("Abort"));
  EXPECT_TRUE(application.Aborted());
  EXPECT_EQ(callbacksAtEnd, 0u);
  const std::uint64_t steps = World().UpdateCount();
  Frame(1);
  EXPECT_EQ(World().UpdateCount(), steps) << "no more steps";
}

// The host's target names are GL names: 32-bit integers above 0. Anything else is refused, logged,
// and the demo keeps no target.
TEST_F(RigidCollisionTest, AttachRenderTargetRefusesWhatIsNoGlName) {
  ASSERT_TRUE(Initialize());
  const std::vector<value::Values> refused = {
      {},
      {value::Int(0), value::Int(5)},
      {value::Num(1.5), value::Int(5)},
      {value::Value("1"), value::Int(5)},
      {value::Int(-1), value::Int(2)},
      {value::Int(std::int64_t{1} << 33), value::Int(1)},
      {value::Int(3)},
  };
  for (const value::Values& args : refused) {
    SCOPED_TRACE(args.size());
    corelib::LogCapture log;
    const std::optional<value::Values> answer = entry->CallEntry("AttachRenderTarget", args);
    ASSERT_TRUE(answer && answer->size() == 1);
    EXPECT_FALSE(answer->front().truthy());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                             "RigidCollision: AttachRenderTarget needs a frame buffer and a texture name"));
    EXPECT_FALSE(Demo().screen.Target());
  }
}

// The debug view on the GPU device: the fixed box's top face outline (corners (+-2, -3, +-2)) where
// the camera at (0, 5, 10) looking at the origin with a vertical field of 60 degrees projects it.
class RigidCollisionPixels : public RigidCollisionTest {
 protected:
  static constexpr int kWidth = 200, kHeight = 160;
  void SetUp() override {
    RigidCollisionTest::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the debug view's pixels");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(Framework().SetResolution({kWidth, kHeight}));
  }
  void TearDown() override {
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
  }
  // Pixel (column, row from the top) of a world point.
  static glm::vec2 Pixel(const glm::vec3& p) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 5, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    const glm::mat4 projection =
        glm::perspective(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 1.0f, 1000.0f);
    const glm::vec4 clip = projection * view * glm::vec4(p, 1);
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x + 1) * kWidth / 2, (1 - ndc.y) * kHeight / 2};
  }
  gpu::Image Draw() {
    target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, kWidth, kHeight),
        maths::vector2(kWidth, kHeight)));
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    EXPECT_TRUE(target->CreateResource());
    Demo().camera->AttachRenderTarget(target);
    Framework().Draw();
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }
  // Whether a pixel of the debug colour lies within `radius` pixels of `at`.
  static bool LineNear(const gpu::Image& image, glm::vec2 at, int radius) {
    for (int y = static_cast<int>(at.y) - radius; y <= static_cast<int>(at.y) + radius; ++y)
      for (int x = static_cast<int>(at.x) - radius; x <= static_cast<int>(at.x) + radius; ++x) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        const std::uint8_t* p = image.at(x, y);
        if (p[1] > 128 && p[0] < 100 && p[2] < 100) return true;
      }
    return false;
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::RenderTargetPtr target;
};

TEST_F(RigidCollisionPixels, TheFixedBoxsTopEdgesAreDrawnWhereTheCameraProjectsThem) {
  ASSERT_TRUE(Initialize());
  const gpu::Image image = Draw();
  ASSERT_EQ(image.width, kWidth);
  const glm::vec3 corners[] = {{-2, -3, 2}, {2, -3, 2}, {2, -3, -2}, {-2, -3, -2}};
  for (int e = 0; e < 4; ++e) {
    const glm::vec3 a = corners[e], b = corners[(e + 1) % 4];
    for (float s : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
      const glm::vec2 at = Pixel(a + s * (b - a));
      EXPECT_TRUE(LineNear(image, at, 2))
          << "edge " << e << " at " << s << ": (" << at.x << ", " << at.y << ")";
    }
  }
  // Between the box's front edge and the bottom of the picture nothing is drawn.
  const glm::vec2 front = Pixel({0, -3, 2});
  EXPECT_FALSE(LineNear(image, {front.x, (front.y + kHeight) / 2}, 2));
}

}  // namespace
}  // namespace glimmora::pages::demos
