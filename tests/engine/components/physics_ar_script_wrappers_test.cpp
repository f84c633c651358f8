/*
 * Drives component wrappers through state changes and checks the event records and log entries
 * that come out. In the rigid body tests the fixture replaces the contact list of one body, runs a
 * frame, and compares what the listener heard with the change since the last frame that was
 * listened to. The AR plane test follows the same pattern with a placed plane. The script test
 * runs no frame: it calls Destroy and reads a log that the behaviours write themselves. Listeners
 * are keyed by content path, so a component must exist before anything can listen to it.
 */
#include <gtest/gtest.h>

#include "blueprint_defined/bluedefined.h"
#include "core/behavior/orvel_behavior.h"
#include "engine/components/event_bookkeeping.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "listener.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/vision/arplane_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::engine::components {
namespace {
using testing::Field;
using testing::Listener;
using testing::World;
using value::Table;
using value::Value;
namespace CollisionEvent = blueprint_defined::Event::CollisionEvent;

const Value kBegin{CollisionEvent::BeginOverlay};
const Value kKeep{CollisionEvent::KeepOverlay};
const Value kEnd{CollisionEvent::EndOverlay};
const Value kEnter{CollisionEvent::Enter};

// One body under test on the world's own node and two partners, "ball" and "wall", each on a node
// of its own. The listener is declared after the world and is therefore destroyed first, which
// takes its callbacks off the bus before the scene is released.
class RigidBody : public ::testing::Test {
 protected:
  void SetUp() override {
    body = world.Make<RigidBodyComponent>(CT_RIGID_BODY);
    for (const char* name : {"ball", "wall"}) {
      NodePtr n = world.scene->CreateNode(CT_NODE);
      n->SetName(name);
      others.push_back(world.Make<RigidBodyComponent>(CT_RIGID_BODY, n));
    }
    path = body->GetContentPath();
  }
  // Replaces the whole contact list instead of adding to it, so a partner left out counts as gone
  // and an empty call means no contact. The list stays in force over later frames until the next
  // call.
  void Touch(std::vector<std::shared_ptr<RigidBodyComponent>> partners) {
    std::vector<std::shared_ptr<CollisionInfo>> contacts;
    for (const auto& p : partners) contacts.push_back(std::make_shared<CollisionInfo>(p, Value("points")));
    body->SetCollisionInfo(std::move(contacts));
  }
  World world;
  std::shared_ptr<RigidBodyComponent> body;
  std::vector<std::shared_ptr<RigidBodyComponent>> others;
  std::string path;
  Listener listener;
};

TEST_F(RigidBody, BeginKeepEndAndEnterAcrossFourUpdates) {
  for (const Value& t : {kBegin, kKeep, kEnd, kEnter}) listener.Listen(path, t);
  Touch({others[0]});
  world.Frame();
  // A new contact is reported as begun and as kept within the same frame, and Enter follows both.
  EXPECT_EQ(listener.Types(), (std::vector<Value>{kBegin, kKeep, kEnter}));
  const Value begin = listener.Of(kBegin)[0];
  EXPECT_EQ(begin.address(), listener.Of(kKeep)[0].address());  // the same params record
  EXPECT_EQ(Field(begin, "otherComp"), Value(others[0]));
  EXPECT_EQ(Field(begin, "otherNode"), Value(others[0]->GetHostNode()));
  EXPECT_EQ(Field(begin, "otherName"), Value("ball"));
  EXPECT_EQ(Field(begin, "collisionPointInfo"), Value("points"));
  // Enter is sent without a params record, so the listener stores an absent value for it.
  EXPECT_TRUE(listener.Of(kEnter)[0].isAbsent());
  for (int update = 2; update <= 3; ++update) {
    listener.heard.clear();
    world.Frame();
    EXPECT_EQ(listener.Types(), (std::vector<Value>{kKeep, kEnter})) << update;
  }
  listener.heard.clear();
  Touch({});
  world.Frame();
  // The frame that loses the contact sends the end alone, with neither a keep nor an Enter. The
  // check is fatal because the next line reads the first end record.
  ASSERT_EQ(listener.Types(), std::vector<Value>{kEnd});
  const Value end = listener.Of(kEnd)[0];
  EXPECT_EQ(Field(end, "otherComp"), Value(others[0]));
  EXPECT_EQ(Field(end, "otherName"), Value("ball"));
  // The end record still names the partner, but there is no contact left to take points from.
  EXPECT_TRUE(Field(end, "collisionPointInfo").isAbsent());
  listener.heard.clear();
  // The end is sent once: a further frame with an empty contact list is silent.
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
}

// Partners are tracked one by one. The contacts go from ball and wall, to wall, to none, so the
// ends arrive as ball and then wall, while the count of begins stays at the first two.
TEST_F(RigidBody, TwoPartnersBeginAndEndEach) {
  listener.Listen(path, kBegin);
  listener.Listen(path, kEnd);
  Touch({others[0], others[1]});
  world.Frame();
  EXPECT_EQ(listener.Of(kBegin).size(), 2u);
  Touch({others[1]});
  world.Frame();
  ASSERT_EQ(listener.Of(kEnd).size(), 1u);
  EXPECT_EQ(Field(listener.Of(kEnd)[0], "otherName"), Value("ball"));
  Touch({});
  world.Frame();
  ASSERT_EQ(listener.Of(kEnd).size(), 2u);
  EXPECT_EQ(Field(listener.Of(kEnd)[1], "otherName"), Value("wall"));
  EXPECT_EQ(listener.Of(kBegin).size(), 2u);
}

// The partner has to be remembered even though nobody listens for its begin; otherwise the last
// frame would have nothing to end.
TEST_F(RigidBody, OnlyEndOverlayListened) {
  listener.Listen(path, kEnd);
  Touch({others[0]});
  world.Frame();
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
  Touch({});
  world.Frame();
  EXPECT_EQ(listener.Of(kEnd).size(), 1u);
}

// The two contacts are separate CollisionInfo objects with the same partner, so the begin goes by
// partner and not by contact.
TEST_F(RigidBody, APartnerMetTwiceInOneUpdateBeginsOnce) {
  listener.Listen(path, kBegin);
  Touch({others[0], others[0]});
  world.Frame();
  EXPECT_EQ(listener.Of(kBegin).size(), 1u);
}

TEST_F(RigidBody, APartnerDestroyedInContactGetsNoEnd) {
  listener.Listen(path, kEnd);
  Touch({others[0]});
  world.Frame();
  // The ball's node goes away while the contact is still remembered, so the next frame finds a
  // partner that has left and is also destroyed.
  world.scene->DeleteNode(others[0]->GetHostNode());
  Touch({});
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
}

TEST_F(RigidBody, PartnersKeptThroughAGapWithoutListeners) {
  listener.Listen(path, kBegin);
  listener.Listen(path, kEnd);
  Touch({others[0], others[1]});
  world.Frame();
  listener.Forget();
  Touch({others[1]});
  // The remembered partners stay ball and wall although only the wall still touches. The next
  // frame with listeners compares against that older pair, which yields an end for the ball and
  // nothing new for the wall.
  world.Frame();  // nobody listens: nothing changes
  listener.heard.clear();
  listener.Listen(path, kBegin);
  listener.Listen(path, kEnd);
  world.Frame();
  EXPECT_TRUE(listener.Of(kBegin).empty());  // the wall does not begin again
  ASSERT_EQ(listener.Of(kEnd).size(), 1u);   // the ball left meanwhile
  EXPECT_EQ(Field(listener.Of(kEnd)[0], "otherName"), Value("ball"));
}

TEST_F(RigidBody, ResetCachedMakesContactsBeginAgain) {
  listener.Listen(path, kBegin);
  Touch({others[0]});
  world.Frame();
  // Dropping the remembered partners makes the unchanged contact look new, so the second frame
  // brings the begins from one to two.
  EXPECT_TRUE(ResetCached(runtime::Current(), *body));
  world.Frame();
  EXPECT_EQ(listener.Of(kBegin).size(), 2u);
}

TEST(ARPlane, HasPlaneWithItsTypeWhilePlaced) {
  World world;
  auto plane = world.Make<vision::ARPlaneComponent>(vision::CT_AR_PLANE);
  ASSERT_TRUE(plane);
  Listener listener;
  const Value hasPlane{blueprint_defined::Event::VirtualEvent::HasPlane};
  listener.Listen(plane->GetContentPath(), hasPlane);
  world.Frame();
  EXPECT_TRUE(listener.heard.empty());
  plane->SetPlane(true, vision::ARPlaneComponent::arHorizontalObject);
  // Unlike a begin, HasPlane repeats for as long as the plane is placed: two frames give two
  // records, each holding the plane type itself instead of a table.
  world.Frame();
  world.Frame();
  ASSERT_EQ(listener.Of(hasPlane).size(), 2u);
  EXPECT_EQ(listener.Of(hasPlane)[0], value::Int(vision::ARPlaneComponent::arHorizontalObject));
  EXPECT_FALSE(ResetCached(runtime::Current(), *plane));  // the AR plane keeps no bookkeeping
  EXPECT_FALSE(HasOperation(Value(plane), "ResetCached"));
}

// A behaviour that records its Destroy and whether its component was still whole then.
class Recorded : public core::OrvelBehavior {
 protected:
  // Appends the behaviour's name to the shared log, with ":before" if the component is still
  // undestroyed at that moment. A missing component is logged as ":after" too, so the test must
  // set the comp field for the result to mean anything.
  void _OnDestroy() override {
    auto log = rawget("log").asTable();
    auto comp = rawget("comp").asHandleOf<ScriptComponent>();
    if (log)
      log->push(Value(std::string(rawget("name").asString() ? *rawget("name").asString() : "") +
                      (comp && !comp->isDestroyed() ? ":before" : ":after")));
  }
};

TEST(ScriptComponentWrapper, DestroyDestroysTheBehavioursBeforeTheComponent) {
  World world;
  auto script = world.Make<ScriptComponent>(CT_SCRIPT);
  ASSERT_TRUE(script);
  // Its address is the key under which the runtime keeps the class; the value is irrelevant.
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(
      &clsKey, [] { return core::DefineBehavior<Recorded>(glimmora::testing::Classes(), "Recorded"); });
  auto log = Table::Make();
  for (const char* name : {"a", "b"}) {
    auto behaviour = core::Construct(cls);
    behaviour->rawset("log", Value(log));
    behaviour->rawset("name", Value(name));
    behaviour->rawset("comp", Value(script));
    // No frame runs in this test, so the started flag is set by hand.
    behaviour->rawset("hasStarted", value::Bool(true));
    script->AddInstance(std::string("comm:script/") + name + ".lua", Value(behaviour));
  }
  script->AddInstance("comm:script/plain.lua", Value(Table::Make()));  // no Destroy: skipped
  script->Destroy();
  EXPECT_TRUE(script->isDestroyed());
  // Two entries from three instances: the plain table added none. The entries follow the order in
  // which the instances were added.
  ASSERT_EQ(log->length(), 2);
  EXPECT_EQ(log->rawget(1), Value("a:before"));
  EXPECT_EQ(log->rawget(2), Value("b:before"));
  // Destroy called again, by the engine or by name, destroys no behaviour twice.
  script->Destroy();
  CallOperation(Value(script), "Destroy");
  EXPECT_EQ(log->length(), 2);
}

}  // namespace
}  // namespace glimmora::engine::components
