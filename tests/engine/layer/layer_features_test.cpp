// What the engine layer's installation wires: the device-resource registry on the module, the
// segmentation wrappers in the scene update, and the object state wrapper on engine content.
#include <gtest/gtest.h>

#include "core/behavior/orvel_behavior.h"
#include "core/object_model.h"
#include "core/state/object_state_wrapper.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_extension.h"
#include "engine/segmentation/segmentation_components.h"
#include "platform/tamrixcore/engine_fixture.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::engine {
namespace {

using value::Bool;
using value::Value;

class LayerFeatures : public tamrixcore::EngineTest {
 protected:
  void SetUp() override {
    tamrixcore::EngineTest::SetUp();
    DeviceResource::Reset(runtime::Current());
    SharedPersonMask::Reset(runtime::Current());
    tamrixengine(runtime::Current());
  }
  void TearDown() override {
    SharedPersonMask::Reset(runtime::Current());
    DeviceResource::Reset(runtime::Current());
    tamrixcore::EngineTest::TearDown();
  }
  static TexturePtr Named(const std::string& name) {
    auto t = std::make_shared<TextureEntity>();
    t->PushMetadata(std::make_shared<TextureReferenceMetadata>(name));
    t->CreateResource();
    return t;
  }
};

TEST_F(LayerFeatures, TheModulesDeviceResourceBindsNames) {
  Value registry = tamrixengine(runtime::Current()).member("DeviceResource");
  ASSERT_TRUE(registry.isTable());
  TexturePtr before = Named("DEVICE_CAPTURE");  // made by name before anything is pushed
  auto frame = std::make_shared<TextureEntity>();
  frame->PushMetadata(
      std::make_shared<TextureBufferMetadata>(maths::vector2(1, 1), std::vector<std::uint8_t>(4, 9)));
  ASSERT_TRUE(frame->CreateResource());
  core::CallMethod(registry, "PushDeviceResource",
                   {registry.asTable()->rawget("DEVICE_CAPTURE"), Value(frame)});
  EXPECT_EQ(before->Resolve(), frame);
  Value listed =
      core::CallMethod(registry, "GetDeviceResources",
                       {Value(runtime::Current().Get<value::ClassTable>().GetRttiShared("TextureEntity"))})
          .at(0);
  ASSERT_TRUE(listed.isTable());
  EXPECT_EQ(listed.asTable()->rawget(1), Value("DEVICE_CAPTURE"));
  EXPECT_EQ(listed.asTable()->length(), 1);
}

// A behaviour that runs its task in its first update.
class Task : public core::OrvelBehavior {
 public:
  std::function<void()> task;

 protected:
  void _OnUpdate(double) override {
    if (task) std::exchange(task, nullptr)();
  }
};

// A segmentation component switched on by a behaviour in the scene's update wakes there; the
// layer's Awake of its class publishes its mask at once. The GPU face-part mask is published by
// the hook registry's pass of the scene update.
TEST_F(LayerFeatures, SegmentationMasksArePublishedDuringTheSceneUpdate) {
  ScenePtr scene = scenes.CreateScene("masks");
  NodePtr node = scene->CreateNode(CT_NODE);
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(
      &clsKey, [] { return core::DefineBehavior<Task>(glimmora::testing::Classes(), "SegmentationTask"); });
  auto script = std::static_pointer_cast<ScriptComponent>(node->CreateComponent(CT_SCRIPT));
  auto task = core::ConstructAs<Task>(cls);
  task->Awake();
  script->AddInstance("comm:script/segmentation_task.lua", Value(task));
  std::shared_ptr<vision::SegmentComponent> segment;
  std::shared_ptr<vision::GPUSegmentComponent> gpu;
  auto& resources = runtime::Current().Get<Engine>().GetResourceSystem();
  task->task = [&] {
    segment = std::dynamic_pointer_cast<vision::SegmentComponent>(node->CreateComponent(vision::CT_SEGMENT));
    EXPECT_EQ(resources.BoundTexture("DEVICE_SEGMENT"), segment->GetMask()) << "published on waking";
    NodePtr face = scene->CreateNode(CT_NODE, true);
    gpu =
        std::dynamic_pointer_cast<vision::GPUSegmentComponent>(face->CreateComponent(vision::CT_GPU_SEGMENT));
    gpu->SetKind(vision::GPUSegmentComponent::cvGPU_Mask_Head);
    gpu->FaceID = 1;
    gpu->SetMask(std::make_shared<TextureEntity>());
    face->SetActive(true);
  };
  EXPECT_EQ(resources.BoundTexture("DEVICE_SEGMENT"), nullptr);

  Update(scene, 0.1);
  ASSERT_TRUE(segment && segment->isAwake());
  EXPECT_EQ(resources.BoundTexture("DEVICE_SEGMENT"), segment->GetMask());
  EXPECT_EQ(resources.BoundTexture("DEVICE_FACEPARSE_HEAD"), segment->GetMask());
  EXPECT_EQ(resources.BoundTexture("DEVICE_FACEPARSE_FORHEAD_1"), nullptr)
      << "woken after this update's hook pass";
  Update(scene, 0.1);
  EXPECT_EQ(resources.BoundTexture("DEVICE_FACEPARSE_FORHEAD_1"), gpu->GetMask());
  EXPECT_EQ(resources.BoundTexture("DEVICE_FACEPARSE_HEAD"), segment->GetMask())
      << "the GPU head mask is the forehead";
}

// The state wrapper tracks an engine component through the layer's by-name calls: its identity and
// its boolean property paths.
TEST_F(LayerFeatures, TheObjectStateWrapperTracksEngineContent) {
  ScenePtr scene = scenes.CreateScene("state");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto frames = std::static_pointer_cast<FrameAnimationComponent>(node->CreateComponent(CT_FRAME_PLAYER));
  auto entity = frames->AddAnimationEntity(4, 30.0);
  entity->autoShowHideRenders = true;
  Value content(std::static_pointer_cast<value::NativeObject>(frames));

  auto wrapper = core::ObjectStateWrapper::Make(glimmora::testing::Classes(), content);
  ASSERT_TRUE(wrapper->id().isString());
  EXPECT_EQ(wrapper->id(), CallOperation(content, "GetObjectID").at(0));
  const Value flag("aniEntityArray=>1=>autoShowHideRenders");
  EXPECT_EQ(wrapper->GetCurrProp(flag), Bool(true));
  EXPECT_EQ(wrapper->GetCurrProp(Value("Active")), Bool(true));
  // A second wrapper of the same component shares the record.
  auto second = core::ObjectStateWrapper::Make(glimmora::testing::Classes(), content);
  EXPECT_EQ(second->id(), wrapper->id());

  wrapper->SetNextProp(flag, Bool(false));
  core::ObjectStateWrapper::Update();
  EXPECT_FALSE(entity->autoShowHideRenders) << "written into the component at the update";
  EXPECT_EQ(second->GetPrevProp(flag), Bool(true));
  EXPECT_EQ(second->GetCurrProp(flag), Bool(false));
  frames->SetActive(false);
  core::ObjectStateWrapper::Update();
  EXPECT_EQ(wrapper->GetPrevProp(Value("Active")), Bool(true));
  EXPECT_EQ(wrapper->GetCurrProp(Value("Active")), Bool(false));

  // A released component leaves its record as it stands; updates go on for the others.
  node->DeleteComponent(CT_FRAME_PLAYER);
  ASSERT_TRUE(frames->isReleased());
  EXPECT_NO_THROW(core::ObjectStateWrapper::Update());
  EXPECT_NO_THROW(core::ObjectStateWrapper::Reset());
  EXPECT_EQ(wrapper->GetNextProp(flag), Value());
  const std::string id = *wrapper->id().asString();
  wrapper->Unref();
  second->Unref();
  EXPECT_FALSE(core::ObjectStateWrapper::IsTracked(id));
}

// The animation wrappers add their play paths to the content's: the state wrapper plays and stops
// an entity of a frame-sequence component by its path, and other paths still reach the content.
TEST_F(LayerFeatures, PlayPathsComeWithTheContentPaths) {
  ScenePtr scene = scenes.CreateScene("play");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto frames = std::static_pointer_cast<FrameAnimationComponent>(node->CreateComponent(CT_FRAME_PLAYER));
  auto entity = frames->AddAnimationEntity(4, 30.0);
  Value content(std::static_pointer_cast<value::NativeObject>(frames));
  Value listed = CallOperation(content, "GetProperties", {Value("boolean")}).at(0);
  std::vector<std::string> paths;
  for (std::int64_t i = 1; i <= listed.asTable()->length(); ++i)
    paths.push_back(*listed.asTable()->rawget(i).asString());
  EXPECT_EQ(paths,
            (std::vector<std::string>{"aniEntityArray=>1=>autoShowHideRenders", "aniEntityArray=>1=>Loop",
                                      "aniEntityArray=>1=>AutoPlay", "Active", "aniEntityArray=>1=>Play"}));

  auto wrapper = core::ObjectStateWrapper::Make(glimmora::testing::Classes(), content);
  const Value play("aniEntityArray=>1=>Play");
  EXPECT_EQ(wrapper->GetCurrProp(play), Bool(false));
  wrapper->SetNextProp(play, Bool(true));
  core::ObjectStateWrapper::Update();
  EXPECT_EQ(entity->GetAnimationStatus(), AS_PLAYING);
  EXPECT_EQ(CallOperation(content, "GetScriptPropValue", {play}).at(0), Bool(true));
  CallOperation(content, "SetScriptPropValue", {Value("Active"), Bool(false)});
  EXPECT_FALSE(frames->Active());
  entity->Clock().Advance(0.2);
  CallOperation(content, "CutterActvieContent");
  EXPECT_EQ(entity->Clock().Time(), 0.0);
  wrapper->Unref();
}

}  // namespace
}  // namespace glimmora::engine
