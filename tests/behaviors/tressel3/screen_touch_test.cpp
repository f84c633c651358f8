// ScreenTouchBehavior on a sticker node of a scene of its own, driven by touch and gesture records
// pushed on the event bus as the camera entry pushes them, with the transaction centre's requests
// caught in place of a host: drags (flat and through a camera, each pointer from its own last
// point), pinches, the twist's snapping and vibrations, and the per-sticker cache across reloads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "behaviors/tressel3/screen_touch_behavior.h"
#include "blueprint_events/event_dispatcher.h"
#include "blueprint_events/transaction_center.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "maths/rotations.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using tamrixcore::NodePtr;
using tamrixcore::TransformComponent;
using Sensors = tamrixcore::SensorsTrackingComponent;

constexpr double kPi = 3.14159265358979323846;
constexpr float kClose = 1e-5f;

// RotateSum is held in radians, while the cases and gestures here are written in degrees.
double Degrees(double radians) {
  return radians * 180.0 / kPi;
}

// Dispatcher, transaction centre, file root and sticker cache belong to the shared runtime.
// Touches are pushed without naming a receiver, so any behaviour still awake reacts to them. Tests
// that make several in a loop therefore destroy each one before the next pass.
class ScreenTouch : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("screen touch");
    // The folder behind "proj:" is what the cache is keyed by, so a temporary folder gives the
    // test a key of its own.
    Files().SetRoot("proj:", folderA.path().string());
    Centre().SetOnRequest([this](std::int64_t type, std::int64_t id, double, const std::string& json) {
      requests.push_back({type, id, json});
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to be taken off before the fixture is
    // destroyed.
    Centre().SetOnRequest(nullptr);
    core::SetFlag(core::kEditorFlag, value::Value());
    Engine().GetSceneManager().DeleteScene(scene);
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }
  static corelib::IFileSystem& Files() { return runtime::Current().Get<corelib::IFileSystem>(); }
  static blueprint_events::TransactionCenter& Centre() {
    return runtime::Current().Get<blueprint_events::TransactionCenter>();
  }
  static tamrixcore::OrvelCache& Cache() { return runtime::Current().Get<tamrixcore::OrvelCache>(); }
  // The key is the folder's path with a closing slash. It must match the behaviour's own key
  // exactly, or the lookups below would find nothing.
  std::string KeyA() const { return folderA.path().string() + "/"; }
  // Destroys the behaviour and forgets what it cached, so that the next one starts as authored.
  void Unload(ScreenTouchBehavior& touch) const {
    // Destroy itself pushes position, scale and rotation into the cache, so the clearing has to
    // come after it.
    touch.Destroy();
    Cache().ClearStickerPositionCachee(KeyA());
    Cache().ClearStickerScaleCache(KeyA());
    Cache().ClearStickerRotationache(KeyA());
  }

  // The script component holds no instance here. It is needed because the sensor clients are
  // registered against it.
  NodePtr Sticker(const std::string& name = "sticker") {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    scene->GetRootNode()->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    node->CreateComponent(tamrixcore::CT_SCRIPT);
    return node;
  }
  static std::shared_ptr<TransformComponent> Transform(const NodePtr& node) {
    return node->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM);
  }
  // A behaviour on the node with the members given (before awake), awoken.
  static std::shared_ptr<ScreenTouchBehavior> Touch(const NodePtr& node,
                                                    std::vector<std::pair<const char*, bool>> members = {}) {
    auto touch = ScreenTouchBehavior::Make(glimmora::testing::Classes());
    touch->rawset("Node", value::Value(node));
    // Set before Awake, since Awake already goes by these members when it restores cached values
    // and takes a transaction id.
    for (const auto& [name, on] : members) touch->rawset(name, value::Bool(on));
    touch->Awake();
    return touch;
  }
  std::shared_ptr<tamrixcore::CameraComponent> Camera(bool orthographic) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName("camera");
    scene->GetRootNode()->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution(maths::vector2(720, 1280));
    if (orthographic)
      camera->CreateOrthographiProjection(2.0f, 3.0f, 0.1f, 50.0f);
    else
      camera->CreatePerspectiveProjection(60.0f, 720.0f / 1280.0f, 0.1f, 50.0f);
    // The eye stands off the origin, at x 0.2 and y -0.1, so the centre of the screen is not the
    // world's centre and a mix-up of the two would show. The nodes used with it, at z -2 and -3,
    // lie 2.5 and 3.5 in front of it.
    camera->LookAt(maths::vector3(0.2f, -0.1f, 0.5f), maths::vector3(0.2f, -0.1f, -1.0f),
                   maths::vector3(0, 1, 0));
    return camera;
  }

  // An event is a record of source, type and parameters, in that order. The tests read the node
  // straight after a push, so they count on the handlers having run by the time PushEvent returns.
  static void Push(std::string_view source, std::string_view type, value::TablePtr params) {
    runtime::Current().Get<blueprint_events::EventDispatcher>().PushEvent(
        {value::Value(std::string(source)), value::Value(std::string(type)), value::Value(params)});
  }
  // Points are in projected screen units, 0 at the centre and -1 to 1 across, as the unprojection
  // test confirms. `index` tells the fingers apart.
  static void Touched(const char* type, std::int64_t index, float x, float y) {
    value::TablePtr params = value::Table::Make();
    params->rawset("index", value::Int(index));
    params->rawset("point", value::Value(maths::vector2(x, y)));
    Push("Event.TouchGlobal", type, params);
  }
  static void Press(std::int64_t index, float x, float y) { Touched("TouchPress", index, x, y); }
  static void Move(std::int64_t index, float x, float y) { Touched("TouchMove", index, x, y); }
  // The behaviour takes its amount from z: a factor for a pinch, degrees for a twist. The other
  // fields are filled with 0.
  static void Gesture(const char* source, const char* type, double z) {
    value::TablePtr params = value::Table::Make();
    params->rawset("value", value::Num(0));
    params->rawset("z", value::Num(z));
    params->rawset("x", value::Num(0));
    params->rawset("y", value::Num(0));
    Push(source, type, params);
  }
  // One twist through the given turns of rotateSum, in degrees (each step from where the last left it).
  static void Twist(const ScreenTouchBehavior& touch, std::initializer_list<double> turns) {
    Gesture("Event.GestureRotate", "GestureBegin", 0);
    // RotateSum is read again before each step because a snap may have changed it. From 0 the
    // turns 15 and 20 send -15 and -5. The sign is reversed because a positive gesture lowers the
    // sum.
    for (double turn : turns)
      Gesture("Event.GestureRotate", "GestureKeep", -(turn - Degrees(touch.RotateSum())));
    Gesture("Event.GestureRotate", "GestureEnd", 0);
  }
  // A vibration is a request of type 1 with an empty JSON object. Other requests caught by the
  // handler are not counted.
  int Vibrations() const {
    int n = 0;
    for (const auto& r : requests) n += r.type == 1 && r.json == "{}";
    return n;
  }

  struct Request {
    std::int64_t type, id;
    std::string json;
  };
  // Two folders give two cache keys, so that one test can look for A's entry from B.
  glimmora::testing::TempDir folderA, folderB;
  tamrixcore::ScenePtr scene;
  std::vector<Request> requests;
};

// ---------------------------------------------------------------- drags

TEST_F(ScreenTouch, EachPointerMovesTheNodeByItsOwnDifference) {
  NodePtr node = Sticker();
  auto touch = Touch(node);
  const auto at = [&] { return Transform(node)->GetWorldPosition(); };
  Press(0, 0.0f, 0.0f);
  // Without a camera the node moves by half the finger's difference: (0.2, 0.1) gives (0.1, 0.05).
  Move(0, 0.2f, 0.1f);
  EXPECT_NEAR(at().x, 0.1f, kClose);
  EXPECT_NEAR(at().y, 0.05f, kClose);
  // A second finger presses far away: nothing moves, and its moves count from its own point.
  Press(1, 0.8f, -0.6f);
  EXPECT_NEAR(at().x, 0.1f, kClose);
  // The second finger moved 0.2 up from its own press, which adds 0.1 to y. Measured from the
  // first finger's point, the node would have jumped.
  Move(1, 0.8f, -0.4f);
  EXPECT_NEAR(at().x, 0.1f, kClose);
  EXPECT_NEAR(at().y, 0.15f, kClose);
  Move(0, 0.3f, 0.1f);  // the first finger again, from (0.2, 0.1)
  EXPECT_NEAR(at().x, 0.15f, kClose);
  EXPECT_NEAR(at().y, 0.15f, kClose);
  // A pinch of both fingers apart by the same amount leaves the sticker where it is.
  Move(0, 0.2f, 0.1f);
  // The first finger's step back takes 0.05 off x and the second finger's step outward adds 0.05,
  // so x returns to 0.15.
  Move(1, 0.9f, -0.4f);
  EXPECT_NEAR(at().x, 0.15f, kClose);
  // A pointer never pressed takes its difference from the last origin set: (0.9, -0.4).
  Move(5, 1.0f, -0.4f);
  // 1.0 - 0.9 = 0.1, halved to 0.05 and added to 0.15.
  EXPECT_NEAR(at().x, 0.2f, kClose);
  // A flat drag leaves z alone.
  EXPECT_EQ(at().z, 0.0f);
}

TEST_F(ScreenTouch, ReversePosXMirrorsOnlyTheFlatDrag) {
  const struct {
    bool reverse, camera;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  // Filled in the order of `cases`; the checks after the loop go by that index.
  std::vector<maths::vector3> moved;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reversePosX " << c.reverse << ", camera " << c.camera);
    NodePtr node = Sticker();
    // The node has to lie in front of the camera for the perspective cases. The flat cases use the
    // same place so that the four moves can be compared.
    Transform(node)->SetWorldPosition(maths::vector3(0.0f, 0.0f, -2.0f));
    auto touch = Touch(node, {{"reversePosX", c.reverse}});
    if (c.camera) touch->SetCamera(Camera(false));
    Press(0, 0.1f, 0.1f);
    Move(0, 0.3f, 0.1f);
    // The move is taken relative to the start, which leaves x and y differences of the drag alone.
    moved.push_back(Transform(node)->GetWorldPosition() - maths::vector3(0.0f, 0.0f, -2.0f));
    // Without this, the next sticker would be put where this one was left, and this behaviour
    // would go on reacting to the next pass's touches.
    Unload(*touch);
  }
  EXPECT_NEAR(moved[0].x, 0.1f, kClose) << "half the screen difference";
  EXPECT_NEAR(moved[1].x, -0.1f, kClose) << "mirrored: a rightward drag moves left";
  // The size of this move depends on the projection and the depth, so just its direction is
  // checked.
  EXPECT_GT(moved[2].x, 0.0f);
  EXPECT_NEAR(moved[3].x, moved[2].x, kClose) << "through a camera reversePosX changes nothing";
  EXPECT_NEAR(moved[3].y, moved[2].y, kClose);
}

TEST_F(ScreenTouch, TouchPointsUnprojectAtTheNodesDepthThroughBothProjections) {
  for (const bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    NodePtr node = Sticker();
    const maths::vector3 start(0.4f, 0.3f, -3.0f);
    Transform(node)->SetWorldPosition(start);
    auto touch = Touch(node);
    auto camera = Camera(orthographic);
    touch->SetCamera(camera);
    const maths::Matrix44 viewProj = camera->GetViewProj();
    // Dividing by w turns clip coordinates into screen coordinates. With the orthographic
    // projection w is 1 and the division changes nothing.
    const auto project = [&](const maths::vector3& p) {
      const maths::vector4 c = viewProj * maths::vector4(p, 1.0f);
      return maths::vector3(c) / c.w;
    };
    // The node stays at `start` until the drag below, so this one depth serves all the points in
    // the loop.
    const maths::vector3 depth = project(start);
    for (const maths::vector2 point :
         {maths::vector2(0.0f, 0.0f), maths::vector2(-0.7f, 0.5f), maths::vector2(0.9f, -0.9f)}) {
      // Projecting the result back must give the same point again. The depth is compared too,
      // because a point on the screen alone fixes a line in the world and not a place.
      const maths::vector3 world = touch->_PositionFromScreenToWorld(point);
      const maths::vector3 back = project(world);
      EXPECT_NEAR(back.x, point.x, 1e-4f);
      EXPECT_NEAR(back.y, point.y, 1e-4f);
      EXPECT_NEAR(back.z, depth.z, 1e-4f) << "at the node's depth";
    }
    // A drag keeps the node under the finger: its projection moves by the finger's difference.
    Press(0, -0.2f, 0.1f);
    // The press need not hit the sticker, as only differences count: 0.3 - (-0.2) = 0.5 across and
    // -0.2 - 0.1 = -0.3 up.
    Move(0, 0.3f, -0.2f);
    const maths::vector3 after = project(Transform(node)->GetWorldPosition());
    EXPECT_NEAR(after.x - depth.x, 0.5f, 1e-4f);
    EXPECT_NEAR(after.y - depth.y, -0.3f, 1e-4f);
    Unload(*touch);
  }
}

TEST_F(ScreenTouch, AReleasedCameraCountsAsNone) {
  NodePtr node = Sticker();
  auto touch = Touch(node);
  auto camera = Camera(false);
  touch->SetCamera(camera);
  // `camera` still holds the object here, so the behaviour has to recognise the released component
  // by itself.
  camera->GetHostNode()->DeleteComponent(tamrixcore::CT_CAMERA);
  EXPECT_EQ(touch->GetCamera(), nullptr);
  Press(0, 0.0f, 0.0f);
  Move(0, 0.4f, 0.0f);
  EXPECT_NEAR(Transform(node)->GetWorldPosition().x, 0.2f, kClose) << "the flat path";
}

// ---------------------------------------------------------------- pinch and twist

TEST_F(ScreenTouch, APinchScalesXAndY) {
  NodePtr node = Sticker();
  Transform(node)->SetLocalScale(maths::vector3(2.0f));
  auto touch = Touch(node);
  Gesture("Event.GestureScale", "GestureKeep", 1.5);
  // 2 x 1.5 = 3 on x and y, while z keeps its 2.
  EXPECT_EQ(Transform(node)->GetLocalScale(), maths::vector3(3.0f, 3.0f, 2.0f));
  Gesture("Event.GestureScale", "GestureBegin", 4.0);  // only the keep phase scales
  EXPECT_EQ(Transform(node)->GetLocalScale(), maths::vector3(3.0f, 3.0f, 2.0f));
}

TEST_F(ScreenTouch, TwistsSnapToQuarterTurnsWithOneVibrationPerSnap) {
  // A turn within 10 degrees of a quarter turn snaps to it once the sticker has left its starting
  // zone, and the limits themselves do not count. A vibration is due only for a return after a
  // counted exit, so the turn out to 15 needs the further 20 before the 8 sends one.
  const struct {
    const char* what;
    std::vector<std::vector<double>> twists;  // each twist's turns, in degrees
    double end;                               // the turn after the last, in degrees
    int vibrations;
  } cases[] = {
      {"a small turn stays", {{5}}, 5, 0},
      {"out and back in snaps with a vibration", {{5, 15, 20, 8}}, 0, 1},
      {"the first event out of the start does not count", {{15, 8}}, 0, 0},
      {"from a leaning start a first snap sends none", {{30}, {85}}, 90, 0},
      {"a later exit and return sends one", {{30}, {85, 102, 95}}, 90, 1},
      {"3 degree steps are absorbed while snapped", {{30}, {85, 93, 93, 93}}, 90, 0},
      {"a 12 degree step frees the turn", {{30}, {85, 93, 102}}, 102, 0},
      {"exactly 10 neither snaps nor leaves", {{10, 5}}, 5, 0},
      {"exactly 80 neither snaps nor leaves", {{80, 85}}, 85, 0},
      {"turning the other way snaps at -90", {{-30}, {-85, -102, -95}}, -90, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture collects requests over the whole test, so each case starts its count again.
    requests.clear();
    NodePtr node = Sticker();
    auto touch = Touch(node);
    // An id of -1 means that none was free and no vibration could be sent. The cases that expect 0
    // would then prove nothing.
    ASSERT_NE(touch->TransactionId(), -1);
    for (const auto& turns : c.twists) {
      Gesture("Event.GestureRotate", "GestureBegin", 0);
      // Each step is worked out from the sum as it stands. In {85, 93, 93, 93} the 85 snaps to 90,
      // and each 93 then sends 3 degrees that leave the sum at 90, so the same step repeats. The
      // 102 that follows a snap sends 12 and gets away.
      for (double turn : turns)
        Gesture("Event.GestureRotate", "GestureKeep", -(turn - Degrees(touch->RotateSum())));
      Gesture("Event.GestureRotate", "GestureEnd", 0);
      // A request stays open until the centre's update, and another one under the same id would be
      // refused before that.
      Centre().Update(0.03);  // the vibration's transaction ends
    }
    EXPECT_NEAR(Degrees(touch->RotateSum()), c.end, 1e-6);
    EXPECT_EQ(Vibrations(), c.vibrations);
    for (const auto& r : requests) EXPECT_EQ(r.id, touch->TransactionId());
    // The node turned about z by the same amount, clockwise for a positive gesture.
    const maths::Quaternion expected =
        maths::RotateAxis(maths::vector3(0, 0, 1), static_cast<float>(c.end * kPi / 180));
    // A quaternion and its negative stand for the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(Transform(node)->GetWorldRotation(), expected)), 1.0f, 1e-5f);
    Unload(*touch);
  }
}

TEST_F(ScreenTouch, ASecondSnapBeforeTheCentresUpdateIsRefused) {
  NodePtr node = Sticker();
  auto touch = Touch(node);
  corelib::LogCapture log;
  // Both returns to 8 snap, but no update of the centre comes between them, so the second request
  // meets the first one still open under the same id.
  Twist(*touch, {15, 20, 8, 20, 8});
  EXPECT_EQ(Vibrations(), 1);
  EXPECT_TRUE(log.Contains("it's not allowed to request twice until response"));
  EXPECT_NEAR(Degrees(touch->RotateSum()), 0.0, 1e-6) << "the turn snaps all the same";
  Centre().Update(0.03);
  // The turn starts from the 0 it snapped to, so the same way out and back works again. The count
  // is 2 because the earlier request is still in the list.
  Twist(*touch, {15, 20, 8});
  EXPECT_EQ(Vibrations(), 2) << "after the update the id is free again";
}

TEST_F(ScreenTouch, WithoutAFreeIdTurnsSnapSilently) {
  const std::uint64_t seed = 99;
  // A second generator with the same seed foretells the ids the behaviour will draw.
  core::SharedRandom draws;
  draws.Seed(seed);
  struct Holder : blueprint_events::TransactionWaiter {
    // Never timing out keeps the ten requests open, so that their ids stay taken.
    bool _IsTimeOut(double) override { return false; }
    void _TimeOut() override {}
    bool _Ready(const std::string&) override { return true; }
  };
  auto holder = std::make_shared<Holder>();
  // Takes the first ten ids of the sequence, each a draw scaled to a whole number up to 1000000.
  for (int i = 0; i < 10; ++i)
    Centre().Request(holder, static_cast<std::int64_t>(std::ceil(draws.Uniform() * 1000000.0)), 2, 0, "{}");
  // The handler caught the ten requests made above as well, and the last check wants an empty
  // list.
  requests.clear();
  // Seeded right before the behaviour is made. A draw from the shared generator in between would
  // shift the sequence, and the behaviour would find a free id.
  runtime::Current().Get<core::SharedRandom>().Seed(seed);
  NodePtr node = Sticker();
  auto touch = Touch(node);
  EXPECT_EQ(touch->TransactionId(), -1);
  Twist(*touch, {15, 20, 8});
  EXPECT_NEAR(Degrees(touch->RotateSum()), 0.0, 1e-6);
  EXPECT_TRUE(requests.empty());
}

// ---------------------------------------------------------------- across reloads

TEST_F(ScreenTouch, AnUnloadStoresTheArrangementAndTheNextLoadOfTheFolderRestoresIt) {
  NodePtr node = Sticker();
  auto touch = Touch(node);
  Press(0, 0.0f, 0.0f);
  Move(0, 0.4f, -0.2f);
  Gesture("Event.GestureScale", "GestureKeep", 2.0);
  // Ends at 25, outside the snapping zones, so the turn is stored as it is and not as a quarter
  // turn.
  Twist(*touch, {5, 15, 25});
  touch->Destroy();
  ASSERT_TRUE(Cache().GetStickerPositionCache(KeyA()));
  // The drag of (0.4, -0.2) moved the node by half of that, to (0.2, -0.1).
  EXPECT_NEAR(Cache().GetStickerPositionCache(KeyA())->x, 0.2f, kClose);
  EXPECT_EQ(Cache().GetStickerScaleCache(KeyA()), maths::vector3(2.0f, 2.0f, 1.0f));
  ASSERT_TRUE(Cache().GetStickerRotationache(KeyA()));

  NodePtr again = Sticker("sticker again");
  auto restored = Touch(again);
  EXPECT_NEAR(Transform(again)->GetLocalPosition().x, 0.2f, kClose);
  EXPECT_NEAR(Transform(again)->GetLocalPosition().y, -0.1f, kClose);
  EXPECT_EQ(Transform(again)->GetLocalScale(), maths::vector3(2.0f, 2.0f, 1.0f));
  // The sum is taken back from the stored rotation, which has passed through floats, so the
  // tolerance is wider than the 1e-6 used elsewhere.
  EXPECT_NEAR(Degrees(restored->RotateSum()), 25.0, 1e-4);
  EXPECT_NEAR(Degrees(maths::ToEulerAngle(Transform(again)->GetWorldRotation()).z), 25.0, 1e-3);
  EXPECT_FALSE(Cache().GetStickerPositionCache(KeyA())) << "cleared once restored";
  EXPECT_FALSE(Cache().GetStickerScaleCache(KeyA()));
  EXPECT_FALSE(Cache().GetStickerRotationache(KeyA()));
  // Pushes an entry for folder A once more. The cache is therefore not empty for the next sticker,
  // and it is the different key that keeps the entry away from it.
  restored->Destroy();

  // A package of another folder finds nothing.
  Files().SetRoot("proj:", folderB.path().string());
  NodePtr elsewhere = Sticker("elsewhere");
  auto other = Touch(elsewhere);
  EXPECT_EQ(Transform(elsewhere)->GetLocalPosition(), maths::vector3(0.0f));
  EXPECT_EQ(other->RotateSum(), 0.0);
}

TEST_F(ScreenTouch, TwoBehavioursShareTheFoldersKey) {
  NodePtr first = Sticker("first"), second = Sticker("second");
  Transform(first)->SetLocalPosition(maths::vector3(0.1f, 0, 0));
  Transform(second)->SetLocalPosition(maths::vector3(0.7f, 0, 0));
  // Both wake with an empty cache, so they keep the places set above.
  auto a = Touch(first), b = Touch(second);
  a->Destroy();
  // The second push replaces the first under the shared key, so 0.7 remains and 0.1 is lost.
  b->Destroy();  // destroyed last: it decides
  EXPECT_NEAR(Cache().GetStickerPositionCache(KeyA())->x, 0.7f, kClose);
  NodePtr third = Sticker("third"), fourth = Sticker("fourth");
  Transform(fourth)->SetLocalPosition(maths::vector3(-0.3f, 0, 0));
  // Waking restores the entry and clears it, so nothing is left for the next one. What Awake does
  // to the nodes is all that is checked here, so the returned behaviours are not kept.
  Touch(third);
  Touch(fourth);
  EXPECT_NEAR(Transform(third)->GetLocalPosition().x, 0.7f, kClose) << "awoken first: restores";
  EXPECT_NEAR(Transform(fourth)->GetLocalPosition().x, -0.3f, kClose) << "keeps its authored place";
}

TEST_F(ScreenTouch, AMemberSwitchedOffNeitherActsNorCaches) {
  const char* const members[] = {"position", "scale", "rotate"};
  for (const char* off : members) {
    SCOPED_TRACE(std::string(off) + " off");
    // Entries for all three kinds, though one kind is switched off: the behaviour has to take two
    // of them and leave the third.
    Cache().PushStickerPositionCache(KeyA(), maths::vector3(0.5f, 0, 0));
    Cache().PushStickerScaleCache(KeyA(), maths::vector3(3.0f));
    Cache().PushStickerRotationache(KeyA(), maths::RotateAxis(maths::vector3(0, 0, 1), 0.5f));
    NodePtr node = Sticker();
    auto touch = Touch(node, {{off, false}});
    const std::string name(off);
    // Comparing two truth values covers both directions in one check: restored when the member is
    // on, left as authored when it is off.
    EXPECT_EQ(Transform(node)->GetLocalPosition().x == 0.5f, name != "position");
    EXPECT_EQ(Transform(node)->GetLocalScale().x == 3.0f, name != "scale");
    EXPECT_EQ(touch->RotateSum() != 0.0, name != "rotate");
    // The id serves the vibrations of the twist alone, so without `rotate` none is taken.
    EXPECT_EQ(touch->TransactionId() != -1, name != "rotate");
    EXPECT_EQ(Cache().GetStickerPositionCache(KeyA()).has_value(), name == "position") << "left for others";
    // Events of the switched-off kind change nothing.
    const maths::vector3 position = Transform(node)->GetLocalPosition(),
                         scale = Transform(node)->GetLocalScale();
    Press(0, 0, 0);
    // With `position` on this adds 0.1 to x; with it off the place must stay exactly the same.
    Move(0, 0.2f, 0);
    Gesture("Event.GestureScale", "GestureKeep", 2.0);
    EXPECT_EQ(Transform(node)->GetLocalPosition() == position, name == "position");
    EXPECT_EQ(Transform(node)->GetLocalScale() == scale, name == "scale");
    // Clears the entry that was left for others, so that whatever is found after Destroy was
    // pushed by Destroy.
    Cache().ClearStickerPositionCachee(KeyA());
    Cache().ClearStickerScaleCache(KeyA());
    Cache().ClearStickerRotationache(KeyA());
    touch->Destroy();
    EXPECT_EQ(Cache().GetStickerPositionCache(KeyA()).has_value(), name != "position");
    EXPECT_EQ(Cache().GetStickerScaleCache(KeyA()).has_value(), name != "scale");
    EXPECT_EQ(Cache().GetStickerRotationache(KeyA()).has_value(), name != "rotate");
    // Emptied again, or the next pass would begin with this pass's arrangement.
    Cache().ClearStickerPositionCachee(KeyA());
    Cache().ClearStickerScaleCache(KeyA());
    Cache().ClearStickerRotationache(KeyA());
  }
}

TEST_F(ScreenTouch, SensorClientsComeAndGoAlsoInTheEditorWhereTouchesDoNothing) {
  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "editor" : "camera page");
    // Set before the behaviour wakes, because Awake already depends on it: in the editor it reads
    // no cache and takes no id.
    core::SetFlag(core::kEditorFlag, editor ? value::Bool(true) : value::Value());
    Cache().PushStickerPositionCache(KeyA(), maths::vector3(0.5f, 0, 0));
    NodePtr node = Sticker();
    // Clients are counted per component, and the pointer is used only as that identity.
    const tamrixcore::IComponent* script = node->GetComponent(tamrixcore::CT_SCRIPT).get();
    const tamrixcore::IActionSystem& actions = Engine().GetActionSystem();
    auto touch = Touch(node);
    // The phase constants are passed as sensor kinds as they stand: begin (0) is also the scale
    // gesture's kind and end (2) the touch's, so those two kinds hold two clients.
    static_assert(static_cast<int>(Sensors::VALUE_GESTURE_BEGIN) == Sensors::ORVEL_SENSOR_GESTURE_SCALE);
    static_assert(static_cast<int>(Sensors::VALUE_GESTURE_END) == Sensors::ORVEL_SENSOR_TOUCH);
    EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_GESTURE_SCALE, script), 2);
    EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_GESTURE_ROTATE, script), 1);
    EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_TOUCH, script), 2);
    EXPECT_EQ(actions.ClientFrequency(Sensors::ORVEL_SENSOR_TOUCH, script), 0);
    EXPECT_EQ(Transform(node)->GetLocalPosition().x == 0.5f, !editor) << "the editor reads no cache";
    EXPECT_EQ(touch->TransactionId() == -1, editor);
    const maths::vector3 before = Transform(node)->GetLocalPosition();
    Press(0, 0, 0);
    Move(0, 0.2f, 0);
    EXPECT_EQ(Transform(node)->GetLocalPosition() == before, editor) << "the editor offers no touch control";
    // In the editor the entry is still there, since nothing restored it. It has to go so that the
    // one found after Destroy is known to be new.
    Cache().ClearStickerPositionCachee(KeyA());
    // 0.25 differs from the cached 0.5 and from where the drag ended, so finding it in the cache
    // shows that the place at the time of Destroy was pushed.
    Transform(node)->SetLocalPosition(maths::vector3(0.25f, 0, 0));
    touch->Destroy();
    for (int kind : {Sensors::ORVEL_SENSOR_TOUCH, Sensors::ORVEL_SENSOR_GESTURE_SCALE,
                     Sensors::ORVEL_SENSOR_GESTURE_ROTATE})
      EXPECT_EQ(actions.ClientCount(kind, script), 0) << kind;
    ASSERT_TRUE(Cache().GetStickerPositionCache(KeyA())) << "pushed in the editor too";
    EXPECT_EQ(Cache().GetStickerPositionCache(KeyA())->x, 0.25f);
    Cache().ClearStickerPositionCachee(KeyA());
    Cache().ClearStickerScaleCache(KeyA());
    Cache().ClearStickerRotationache(KeyA());
    // Gone from the bus: a touch after destroy moves nothing.
    Press(0, 0, 0);
    // A behaviour still listening would move the node to 0.35 here. That is telling on the camera
    // page; in the editor touches do nothing in any case.
    Move(0, 0.2f, 0);
    EXPECT_EQ(Transform(node)->GetLocalPosition().x, 0.25f);
  }
}

TEST_F(ScreenTouch, TheBehaviourComesFromItsFileWithItsMembersInOrder) {
  EXPECT_TRUE(core::LoadBehavior(kScreenTouchPath));
  auto touch = ScreenTouchBehavior::Make(glimmora::testing::Classes());
  for (const char* on : {"position", "scale", "rotate"}) EXPECT_TRUE(touch->rawget(on).truthy()) << on;
  // Checked against false itself, so an absent member would not pass as switched off.
  EXPECT_EQ(touch->rawget("reversePosX").asBoolean(), false);
  std::vector<std::string> members;
  const value::Value list = ScreenTouchBehavior::Class(glimmora::testing::Classes())->rawget("__members");
  ASSERT_TRUE(list.tablePointer());
  // The list is a table counted from 1. Entries that are not strings are passed over.
  for (std::int64_t i = 1; i <= static_cast<std::int64_t>(list.tablePointer()->length()); ++i)
    if (const value::Value entry = list.tablePointer()->rawget(i); const std::string* name = entry.asString())
      members.push_back(*name);
  // The comparison covers the order as well as the names.
  EXPECT_EQ(members, (std::vector<std::string>{"position", "scale", "rotate", "reversePosX", "camera"}));
}

}  // namespace
}  // namespace glimmora::behaviors::tressel3
