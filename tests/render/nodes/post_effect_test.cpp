#include <gtest/gtest.h>

#include "node_fixture.h"
#include "platform/corelib/log.h"
#include "render/nodes/camera_node.h"

namespace glimmora::render {
namespace {

class PostEffectTest : public NodeTest {
 protected:
  // An effect made through its camera wrapper, created from a script, with two materials as its
  // script would make them: both set the slot "UNIFORM_STRENGTH", only the second "UNIFORM_TINT".
  void SetUp() override {
    NodeTest::SetUp();
    effect = camera.CreatePostEffect();
    ASSERT_NE(effect->post, nullptr);
    EXPECT_EQ(effect->GetPostEffect(), effect->post);
    ASSERT_TRUE(effect->CreateResource("comm:script/posteffect/blur.lua"));
    strength = Slot("UNIFORM_STRENGTH");
    tint = Slot("UNIFORM_TINT");
    first = MakeMaterial("comm:documents/material/gaussianblur.material");
    second = MakeMaterial("comm:documents/material/flatcolor.material");
    first->SetParameter(strength, value::Num(0));
    second->SetParameter(strength, value::Num(0));
    second->SetParameter(tint, value::Num(0));
  }

  tamrixcore::MaterialPtr MakeMaterial(const std::string& path) {
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    material->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
    EXPECT_TRUE(material->CreateResource());
    effect->post->AddMaterial(material);
    return material;
  }

  value::Value ScriptParameter(const char* name) const { return effect->post->Parameters()->rawget(name); }

  CameraNode camera;
  std::shared_ptr<PostEffect> effect;
  int strength = 0, tint = 0;
  tamrixcore::MaterialPtr first, second;
};

TEST_F(PostEffectTest, ASetterBindsToTheFirstMaterialThatHasTheSlot) {
  effect->RegisterParameter("UNIFORM_STRENGTH");
  effect->RegisterParameter("UNIFORM_TINT");
  EXPECT_TRUE(effect->Set("UNIFORM_STRENGTH", value::Num(0.75)));
  EXPECT_TRUE(effect->Set("UNIFORM_TINT", value::Num(0.25)));
  EXPECT_EQ(first->GetParameter(strength), value::Num(0.75));
  EXPECT_EQ(second->GetParameter(strength), value::Num(0));
  EXPECT_EQ(second->GetParameter(tint), value::Num(0.25));
  EXPECT_TRUE(ScriptParameter("UNIFORM_STRENGTH").isAbsent());
}

TEST_F(PostEffectTest, AMaterialPathPicksThatMaterial) {
  effect->RegisterParameter("UNIFORM_STRENGTH",
                            std::string("documents/material/flatcolor.material"));  // prefix optional
  effect->Set("UNIFORM_STRENGTH", value::Num(2));
  EXPECT_EQ(second->GetParameter(strength), value::Num(2));
  EXPECT_EQ(first->GetParameter(strength), value::Num(0));
  // Registering again replaces the setter.
  effect->RegisterParameter("UNIFORM_STRENGTH", std::string("comm:documents/material/gaussianblur.material"));
  effect->Set("UNIFORM_STRENGTH", value::Num(3));
  EXPECT_EQ(first->GetParameter(strength), value::Num(3));
  EXPECT_EQ(second->GetParameter(strength), value::Num(2));

  corelib::LogCapture log;
  effect->RegisterParameter("UNIFORM_STRENGTH", std::string("comm:documents/material/none.material"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "none.material"));
  EXPECT_FALSE(effect->HasSetter("UNIFORM_STRENGTH"));
}

TEST_F(PostEffectTest, ASlotNoMaterialHasGoesToTheScript) {
  Slot("UNIFORM_RADIUS");
  effect->RegisterParameter("UNIFORM_RADIUS");
  effect->RegisterParameter("ScriptOnly");  // not even a registered slot
  EXPECT_TRUE(effect->Set("UNIFORM_RADIUS", value::Num(4)));
  EXPECT_TRUE(effect->Set("ScriptOnly", value::Value("on")));
  EXPECT_EQ(ScriptParameter("UNIFORM_RADIUS"), value::Num(4));
  EXPECT_EQ(ScriptParameter("ScriptOnly"), value::Value("on"));
  EXPECT_TRUE(first->GetParameter(Slot("UNIFORM_RADIUS")).isAbsent());

  effect->SetScriptParameter("Direct", value::Int(1));
  EXPECT_EQ(ScriptParameter("Direct"), value::Int(1));

  corelib::LogCapture log;
  EXPECT_FALSE(effect->Set("NeverRegistered", value::Int(1)));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "NeverRegistered"));
}

// A setter found once by its name keeps doing what setting by name does as the registrations change:
// it follows a re-registration to another route, fails with the name's message while unbound, and
// after the camera deleted the effect writes nothing, with the script agent's message.
TEST_F(PostEffectTest, ASetterFoundOnceFollowsTheNamesRegistration) {
  EXPECT_FALSE(effect->FindSetter("UNIFORM_STRENGTH"));
  effect->RegisterParameter("ScriptOnly");
  effect->RegisterParameter("UNIFORM_STRENGTH");
  const std::optional<PostEffect::SetterId> strengthId = effect->FindSetter("UNIFORM_STRENGTH");
  const std::optional<PostEffect::SetterId> scriptId = effect->FindSetter("ScriptOnly");
  ASSERT_TRUE(strengthId && scriptId);
  EXPECT_NE(*strengthId, *scriptId);

  EXPECT_TRUE(effect->Set(*strengthId, value::Num(0.5)));
  EXPECT_TRUE(effect->Set(*scriptId, value::Num(1)));
  EXPECT_EQ(first->GetParameter(strength), value::Num(0.5));
  for (double v : {2.0, 3.0}) EXPECT_TRUE(effect->Set(*scriptId, value::Num(v)));
  EXPECT_EQ(ScriptParameter("ScriptOnly"), value::Num(3));
  EXPECT_EQ(effect->GetField(*scriptId), value::Num(3));
  effect->post->SetParameter("ScriptOnly", value::Value("by name"));  // the field changed elsewhere
  EXPECT_EQ(effect->GetField(*scriptId), value::Value("by name"));
  EXPECT_TRUE(effect->GetField(*strengthId).isAbsent());  // a material's slot is no field

  effect->RegisterParameter("UNIFORM_STRENGTH", std::string("comm:documents/material/flatcolor.material"));
  EXPECT_EQ(effect->FindSetter("UNIFORM_STRENGTH"), strengthId);
  effect->Set(*strengthId, value::Num(4));
  EXPECT_EQ(second->GetParameter(strength), value::Num(4));
  EXPECT_EQ(first->GetParameter(strength), value::Num(0.5));
  {
    corelib::LogCapture log;
    effect->RegisterParameter("UNIFORM_STRENGTH", std::string("comm:documents/material/none.material"));
    EXPECT_FALSE(effect->Set(*strengthId, value::Num(5)));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no parameter UNIFORM_STRENGTH has been registered"));
    EXPECT_EQ(second->GetParameter(strength), value::Num(4));
  }

  const tamrixcore::PostEffectPtr native = effect->post;
  camera.DeletePostEffect(*effect);
  corelib::LogCapture log;
  effect->Set(*scriptId, value::Num(6));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no post effect of handle"));
  EXPECT_EQ(native->GetParameter("ScriptOnly"), value::Value("by name"));
  EXPECT_TRUE(effect->GetField(*scriptId).isAbsent());
}

// Numbers handed to a setter go where Set(id) sends their value: a material's slot, the script's
// field, or nowhere with the same messages; one number "as held" keeps the kind the field holds.
TEST_F(PostEffectTest, NumberWritesTakeTheSettersRoutes) {
  effect->RegisterParameter("UNIFORM_STRENGTH");
  effect->RegisterParameter("ScriptOnly");
  const PostEffect::SetterId strengthId = *effect->FindSetter("UNIFORM_STRENGTH");
  const PostEffect::SetterId scriptId = *effect->FindSetter("ScriptOnly");
  const double numbers[4] = {1, 2, 3, 4};

  EXPECT_TRUE(effect->SetNumbers(strengthId, numbers, 1, true));
  EXPECT_EQ(first->GetParameter(strength), value::Num(1));
  EXPECT_FALSE(effect->HoldsPlainNumber(strengthId)) << "a material's slot is no field";
  EXPECT_TRUE(effect->SetNumbersAsHeld(strengthId, numbers + 1, 1));
  EXPECT_EQ(first->GetParameter(strength), value::Value(maths::vector1(2.0f)));
  EXPECT_TRUE(ScriptParameter("UNIFORM_STRENGTH").isAbsent());

  const struct {
    bool plainFirst;  // a plain number written by name first
    bool holdsPlain;
    std::size_t count;
    value::Value expected;
  } cases[] = {
      {false, false, 3, maths::vector3(1.0f, 2.0f, 3.0f)},
      {false, false, 1, maths::vector1(1.0f)},  // over a vector3
      {true, true, 1, value::Num(1)},
      {false, true, 4, maths::vector4(1.0f, 2.0f, 3.0f, 4.0f)},
      {false, false, 2, maths::vector2(1.0f, 2.0f)},
      {true, true, 0, value::Value()},  // a count no write takes: the absent value, as Set writes it
  };
  for (const auto& c : cases) {
    if (c.plainFirst) effect->post->SetParameter("ScriptOnly", value::Num(0));
    EXPECT_EQ(effect->HoldsPlainNumber(scriptId), c.holdsPlain) << c.count << " numbers";
    EXPECT_TRUE(effect->SetNumbersAsHeld(scriptId, numbers, c.count));
    EXPECT_EQ(ScriptParameter("ScriptOnly"), c.expected) << c.count << " numbers";
    EXPECT_EQ(effect->GetField(scriptId), c.expected);
  }

  {
    corelib::LogCapture log;
    effect->RegisterParameter("UNIFORM_STRENGTH", std::string("comm:documents/material/none.material"));
    EXPECT_FALSE(effect->SetNumbers(strengthId, numbers, 1, true));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no parameter UNIFORM_STRENGTH has been registered"));
    EXPECT_EQ(first->GetParameter(strength), value::Value(maths::vector1(2.0f)));
  }
  effect->SetNumbers(scriptId, numbers, 1, true);
  const tamrixcore::PostEffectPtr native = effect->post;
  camera.DeletePostEffect(*effect);
  corelib::LogCapture log;
  effect->SetNumbersAsHeld(scriptId, numbers + 3, 1);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no post effect of handle"));
  EXPECT_FALSE(effect->HoldsPlainNumber(scriptId));
  EXPECT_EQ(native->GetParameter("ScriptOnly"), value::Num(1));
}

// A wrapper writes another effect exactly while a script setter stays bound to an effect other than
// its own: after its effect was replaced, until every such setter is registered again (or bound to a
// material, or left unbound).
TEST_F(PostEffectTest, ASetterBoundBeforeTheEffectWasReplacedWritesAnotherEffect) {
  effect->RegisterParameter("UNIFORM_STRENGTH");
  effect->RegisterParameter("ScriptOnly");
  effect->RegisterParameter("Second");
  EXPECT_FALSE(effect->WritesAnotherEffect()) << "materials and the effect's own script";
  const tamrixcore::PostEffectPtr native = effect->post;
  auto other = std::make_shared<tamrixcore::PostEffectEntity>();
  other->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("comm:script/posteffect/blur.lua"));
  ASSERT_TRUE(other->CreateResource());
  effect->post = other;
  EXPECT_TRUE(effect->WritesAnotherEffect());
  effect->RegisterParameter("ScriptOnly");
  EXPECT_TRUE(effect->WritesAnotherEffect()) << "Second still writes the first effect";
  {
    corelib::LogCapture log;
    effect->RegisterParameter("Second", std::string("comm:documents/material/none.material"));
  }
  EXPECT_FALSE(effect->WritesAnotherEffect()) << "Second is unbound now";
  effect->post = native;
  EXPECT_TRUE(effect->WritesAnotherEffect()) << "ScriptOnly was bound to the replacement";
}

TEST_F(PostEffectTest, QueueEnableAndDeletion) {
  effect->SetQueue(5);
  EXPECT_EQ(effect->post->Queue(), 5);
  EXPECT_EQ(ScriptParameter("Queue"), value::Int(5));
  effect->Disable();
  EXPECT_FALSE(effect->post->isEnabled());
  effect->Enable();
  EXPECT_TRUE(effect->post->Active());
  EXPECT_EQ(camera.camera->QueuedPostEffects(), (std::vector<tamrixcore::PostEffectPtr>{effect->post}));

  effect->RegisterParameter("UNIFORM_STRENGTH");
  const tamrixcore::PostEffectPtr native = effect->post;
  {
    // Another camera cannot delete it, and the wrapper keeps its effect.
    corelib::LogCapture log;
    CameraNode other;
    other.DeletePostEffect(*effect);
    EXPECT_EQ(effect->post, native);
    EXPECT_FALSE(native->isReleased());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not this camera's"));
  }
  camera.DeletePostEffect(*effect);
  EXPECT_EQ(effect->post, nullptr);
  EXPECT_TRUE(native->isReleased());
  EXPECT_TRUE(camera.camera->PostEffects().empty());

  // The wrapper refers to no effect any more: its operations log and do nothing.
  corelib::LogCapture log;
  effect->Enable();
  effect->SetQueue(1);
  EXPECT_FALSE(effect->CreateResource("comm:script/posteffect/blur.lua"));
  effect->Set("UNIFORM_STRENGTH", value::Num(1));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "deleted"));
}

}  // namespace
}  // namespace glimmora::render
