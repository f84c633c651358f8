/*
 * Checks the route of a post effect parameter from the engine functions to the script host and to
 * the effect entity. A recording host takes the script side and notes, with each arrival, the
 * queue the entity holds at that moment, which turns the order of the two updates into something a
 * test can compare. The first test calls the functions directly, the second reaches them by name
 * through the class table once the layer is installed.
 */
#include "engine/content/post_effect_parameters.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine_fixture.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using value::Value;

// A script host that records each parameter with the queue the engine held when it arrived; its
// scripts publish "Strength" and "Radius" (the queue is a field of theirs, not published).
class RecordingHost : public IPostEffectScriptHost {
 public:
  struct Arrival {
    std::string name;
    Value value;
    std::int64_t engineQueue;
  };
  bool Initialize(PostEffectEntity& effect) override {
    effect.RegisterScriptParameter("Strength");
    effect.RegisterScriptParameter("Radius");
    return true;
  }
  // Runs in the middle of the update, so the queue read here is the entity's value before or after
  // its own change, depending on who is served first. The name is copied because a string_view
  // does not own its characters and the arrivals outlive the call.
  void SetParameter(PostEffectEntity& effect, std::string_view name, const Value& value) override {
    arrivals.push_back({std::string(name), value, effect.Queue()});
  }
  void Release(PostEffectEntity&) override {}
  std::vector<Arrival> arrivals;
};

class PostEffectParameters : public tamrixcore::EngineTest {
 protected:
  // The host must be in place before CreateResource, since it is the host's Initialize that
  // registers the script parameters.
  void SetUp() override {
    tamrixcore::EngineTest::SetUp();
    engine.GetPostEffectService().SetScriptHost(host);
    effect = std::make_shared<PostEffectEntity>();
    effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/blur.lua"));
    ASSERT_TRUE(effect->CreateResource());
  }
  // Undoes the setup in reverse: the effect is released while its host is still installed, and the
  // base fixture goes last.
  void TearDown() override {
    effect->Release();
    engine.GetPostEffectService().SetScriptHost(nullptr);
    tamrixcore::EngineTest::TearDown();
  }
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  PostEffectPtr effect;
};

TEST_F(PostEffectParameters, TheQueueReachesTheScriptBeforeTheEngine) {
  SetQueue(*effect, 7);
  ASSERT_EQ(host->arrivals.size(), 1u);
  EXPECT_EQ(host->arrivals[0].name, "Queue");
  EXPECT_EQ(host->arrivals[0].value, value::Int(7));
  // The script already receives 7 while the entity still holds 0; only after the call do both
  // agree.
  EXPECT_EQ(host->arrivals[0].engineQueue, 0);
  EXPECT_EQ(effect->Queue(), 7);

  SetParameter(*effect, "Strength", value::Num(0.5));
  ASSERT_EQ(host->arrivals.size(), 2u);
  EXPECT_EQ(host->arrivals[1].name, "Strength");
  // Setting another parameter leaves the queue alone.
  EXPECT_EQ(effect->Queue(), 7);

  // The result lists what the scripts registered. The queue is missing from it although
  // GetParameter still returns 7, so code that needs the queue cannot take it from this table.
  Value parameters = GetPostEffectParameters(*effect);
  ASSERT_TRUE(parameters.isTable());
  EXPECT_TRUE(parameters.asTable()->rawget("Queue").isAbsent()) << "a field, not published";
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(7));
  EXPECT_EQ(parameters.asTable()->rawget("Strength"), value::Num(0.5));
}

TEST_F(PostEffectParameters, TheLayerInstallsThemOnThePostEffectClassAlone) {
  tamrixengine(runtime::Current());
  auto& extensions = runtime::Current().Get<value::ClassTable>();
  for (const char* name : {"SetQueue", "SetParameter", "GetPostEffectParameters"}) {
    EXPECT_EQ(extensions.OwnerOf(PostEffectEntity::Type(), name),
              std::optional<std::string>(kPostEffectExtension))
        << name;
    // The base class must not own these names, or other resource entities would gain them too.
    EXPECT_FALSE(extensions.OwnerOf(IResourceEntity::Type(), name).has_value()) << name;
  }
  EXPECT_EQ(extensions.OwnerOf(PostEffectEntity::Type(), "GetProperties"), std::nullopt)
      << "inherited from IContent";
  Value self(std::static_pointer_cast<value::NativeObject>(effect));
  // The number arrives as a floating value and is stored as the integer queue 3.
  CallOperation(self, "SetQueue", {value::Num(3)});
  CallOperation(self, "SetParameter", {Value("Radius"), value::Int(4)});
  EXPECT_EQ(effect->Queue(), 3);
  ASSERT_EQ(host->arrivals.size(), 2u);
  EXPECT_EQ(host->arrivals[0].name, "Queue");
  EXPECT_EQ(host->arrivals[0].engineQueue, 0) << "the script has the queue before the engine";
  Value parameters = CallOperation(self, "GetPostEffectParameters").at(0);
  EXPECT_EQ(effect->GetParameter("Queue"), value::Int(3));
  EXPECT_EQ(parameters.asTable()->rawget("Radius"), value::Int(4));
  // The engine's own SetParameter is not used: the entity's own table stays as it was.
  EXPECT_THROW(CallOperation(self, "SetQueue", {Value("seven")}), value::Error);
  // Calling the body directly passes by the lookup on the receiver, so the body itself has to
  // refuse a table that is no post effect.
  EXPECT_THROW(extensions.FindOperation(PostEffectEntity::Type(), "SetQueue")
                   ->body({Value(value::Table::Make()), value::Int(1)}),
               value::Error);
}

}  // namespace
}  // namespace glimmora::engine
