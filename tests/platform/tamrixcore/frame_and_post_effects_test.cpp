/*
 * Runs engine frames over cameras, quads, post effects and callbacks and checks what reaches a
 * recording device. The fixture resets the engine, installs the device and a method caller in the
 * framework and makes an empty scene, which its helpers then fill. Draw, or Frame with the
 * callbacks around it, passes cameras, renders and effects to the device, and the tests read them
 * back in the order they arrived. A test that compares a second drawing clears the device first.
 * The remaining tests use the same set-up for script hosts and agents, touch and sensor data, and
 * the framework's settings.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

// What the script side hands the framework: the agent's method found by field lookup, called with the
// agent first.
void CallTableMethod(const value::Value& agent, const std::string& method, const value::Values& args) {
  // The agent takes index 0, so the arguments of the framework start at index 1, where the
  // callbacks below read them. The agent has to hold a table, as the method is looked up in it.
  value::Values call{agent};
  call.insert(call.end(), args.begin(), args.end());
  value::Call(agent.asTable()->get(method), call);
}

// Keeps the device as a shared pointer of its own, so a test can still read the entries it
// collected while the framework uses it. Tests that need another device or method caller replace
// them through the framework.
class FrameDrawing : public EngineTest {
 protected:
  void SetUp() override {
    // The base has to run first: its Reset leaves an engine without scenes and would take away the
    // one made below.
    EngineTest::SetUp();
    device = std::make_shared<RecordingRenderDevice>();
    engine.GetFramework().SetDevice(device);
    engine.GetFramework().SetMethodCaller(CallTableMethod);
    scene = scenes.CreateScene("frame");
  }

  // Puts a camera with a transform on a node of its own and activates it. With culling on it takes
  // only renders of its own sequence; with culling off the sequence of a render does not matter.
  // The projection reaches from 0.1 to 100, so a quad at the default z of -1 is in view.
  CameraPtr NewCamera(int sequence, bool culling = true) {
    NodePtr node = scene->CreateNode(CT_NODE);
    node->CreateComponent(CT_TRANSFORM);
    auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
    camera->SetSequence(sequence);
    camera->SetSequenceCulling(culling);
    camera->CreateOrthographiProjection(0.1f, 100.0f);
    camera->Activate();
    return camera;
  }

  // Puts a quad with a material on a node of its own, one unit in front of the cameras unless z
  // says otherwise. A positive z lies behind them. Material and mesh metadata must both be pushed
  // before CreateResource, which the helper expects to succeed.
  RenderPtr NewQuad(int sequence, float z = -1.0f) {
    NodePtr node = scene->CreateNode(CT_NODE);
    std::static_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM))
        ->SetLocalPosition({0, 0, z});
    auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
    render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/imageblit.material"));
    render->PushMetadata(RenderObjectMeshMetadata::Quad());
    EXPECT_TRUE(render->CreateResource());
    render->SetSequence(sequence);
    return render;
  }

  std::shared_ptr<RecordingRenderDevice> device;
  ScenePtr scene;
};

TEST_F(FrameDrawing, CamerasDrawInRisingSequenceOnlyTheRendersTheyTake) {
  // The cameras are made in the order 20, 10, 15, so the expected order 10, 15, 20 cannot come
  // from creation order.
  CameraPtr late = NewCamera(20), early = NewCamera(10), all = NewCamera(15, /*culling=*/false);
  // The quads hidden and unmade share sequence 10 with a, so the sequence alone would let the
  // early camera draw them too.
  RenderPtr a = NewQuad(10), b = NewQuad(20), hidden = NewQuad(10), unmade = NewQuad(10);
  hidden->EraseRenderProperty(RP_SHOW);
  unmade->PushMetadata(std::make_shared<PathMetadata>("x.mat"));
  unmade->PushMetadata(std::make_shared<MeshFileMetadata>(""));
  unmade->GetHostNode()->SetActive(false);

  engine.GetFramework().Draw();
  EXPECT_EQ(device->Cameras(), (std::vector<const CameraComponent*>{early.get(), all.get(), late.get()}));
  EXPECT_EQ(device->DrawnBy(*early), (std::vector<const RenderComponent*>{a.get()}));
  // With culling off, the camera at 15 takes the quads of sequence 10 and 20 alike, though neither
  // matches its own.
  EXPECT_EQ(device->DrawnBy(*all), (std::vector<const RenderComponent*>{a.get(), b.get()}));
  EXPECT_EQ(device->DrawnBy(*late), (std::vector<const RenderComponent*>{b.get()}));

  // The world transform goes with each draw.
  for (const auto& e : device->Entries()) {
    if (e.kind == RecordingRenderDevice::Kind::Draw) {
      // Row 3 of the matrix holds the translation, and -1 is the z that NewQuad gives by default.
      EXPECT_FLOAT_EQ(e.world[3].z, -1.0f);
    }
  }

  // A deactivated camera leaves no entry at all, so two of the three remain.
  late->Deactivate();
  device->Clear();
  engine.GetFramework().Draw();
  EXPECT_EQ(device->Cameras().size(), 2u);
}

// Sequence culling is off here, so only layer, render order and position decide. The second quad
// has order 1 and comes before the first with order 2, although it was made later.
TEST_F(FrameDrawing, LayerMasksRenderOrderAndViewCulling) {
  CameraPtr camera = NewCamera(0, false);
  RenderPtr first = NewQuad(0), second = NewQuad(0), editorOnly = NewQuad(0), behind = NewQuad(0, 5.0f);
  first->SetRenderOrder(2);
  second->SetRenderOrder(1);
  // The node's layer is outside the mask set on the camera below, which keeps this quad out of
  // both drawings.
  editorOnly->GetHostNode()->SetLayer(MC_MASK_EDITOR_SCENE_LAYER);
  camera->SetLayerMask(MC_MASK_DEFAULT_LAYER);
  engine.GetFramework().Draw();
  EXPECT_EQ(device->DrawnBy(*camera), (std::vector<const RenderComponent*>{second.get(), first.get()}));

  // The count goes from two to three, because the quad on the editor layer is still masked out.
  behind->EraseRenderProperty(RP_CULL);  // not culled: drawn even though it lies behind the camera
  device->Clear();
  engine.GetFramework().Draw();
  EXPECT_EQ(device->DrawnBy(*camera).size(), 3u);
}

TEST_F(FrameDrawing, ACameraDrawsOnlyTheRendersOfItsResourceType) {
  CameraPtr plain = NewCamera(0, false), feature = NewCamera(1, false);
  // Type 3 is matched exactly in both directions: the plain camera leaves out quads of type 3, and
  // this one leaves out quads without it. Neither camera culls by sequence, so the type alone
  // splits the quads.
  feature->SetResourceType(3);
  RenderPtr queueQuad = NewQuad(0), featureQuad = NewQuad(0), later = NewQuad(0);
  featureQuad->SetResourceType(3);
  engine.GetFramework().Draw();
  EXPECT_EQ(device->DrawnBy(*plain), (std::vector<const RenderComponent*>{queueQuad.get(), later.get()}));
  EXPECT_EQ(device->DrawnBy(*feature), (std::vector<const RenderComponent*>{featureQuad.get()}));
  // Marked after the scene's store took the render: the next frame sees the new type.
  later->SetResourceType(3);
  device->Clear();
  engine.GetFramework().Draw();
  EXPECT_EQ(device->DrawnBy(*plain), (std::vector<const RenderComponent*>{queueQuad.get()}));
  EXPECT_EQ(device->DrawnBy(*feature), (std::vector<const RenderComponent*>{featureQuad.get(), later.get()}));
}

TEST_F(FrameDrawing, PostEffectsRunAfterTheirCameraInQueueOrder) {
  CameraPtr camera = NewCamera(0);
  PostEffectPtr blur = camera->CreatePostEffect(), lut = camera->CreatePostEffect(),
                off = camera->CreatePostEffect();
  blur->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/blur.lua"));
  lut->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  off->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/glow.lua"));
  // All three effects are initialised, so the one that does not run is missing because of Disable
  // and not because its script failed.
  ASSERT_TRUE(blur->CreateResource() && lut->CreateResource() && off->CreateResource());
  // The queue values run against the order of creation: lut with 1 has to run before blur with 5,
  // though blur was made first.
  blur->SetQueue(5);
  lut->SetQueue(1);
  off->Disable();
  EXPECT_FALSE(off->Active());

  engine.GetFramework().Draw();
  std::vector<const PostEffectEntity*> ran;
  for (const auto& e : device->Entries())
    if (e.kind == RecordingRenderDevice::Kind::PostEffect) ran.push_back(e.effect);
  EXPECT_EQ(ran, (std::vector<const PostEffectEntity*>{lut.get(), blur.get()}));
  // The last entry is an effect and not a camera, so the effects follow the camera they belong to.
  EXPECT_EQ(device->Entries().back().kind, RecordingRenderDevice::Kind::PostEffect);

  // An effect answers to its bare script name, without folder and extension, and to its path
  // without the "comm:" prefix.
  EXPECT_EQ(camera->FindPostEffect("blur"), blur);
  EXPECT_EQ(camera->FindPostEffect("script/posteffect/lut.lua"), lut);
  EXPECT_EQ(camera->FindPostEffect("none"), nullptr);
  EXPECT_TRUE(camera->DeletePostEffect(blur));
  // The test's pointer still holds the object, but a value made from a deleted effect reads as nil
  // to scripts. Deleting it a second time is refused.
  EXPECT_TRUE(value::Value(blur).isNil());
  EXPECT_FALSE(camera->DeletePostEffect(blur));
  EXPECT_EQ(camera->FindPostEffect("blur"), nullptr);
}

// A camera takes 64 post effects and a runtime initialises 256 at once: one past either is refused
// with its bound logged, and an effect let go makes room again.
TEST_F(FrameDrawing, PostEffectsAreBoundedPerCameraAndPerRuntime) {
  corelib::LogCapture log;
  CameraPtr camera = NewCamera(0);
  // These effects get no metadata and are never initialised. They count towards the camera's bound
  // of 64 but not towards the runtime's bound of 256.
  std::vector<PostEffectPtr> effects;
  for (std::size_t i = 0; i < CameraComponent::kMostPostEffects; ++i)
    effects.push_back(camera->CreatePostEffect());
  EXPECT_EQ(std::count(effects.begin(), effects.end(), nullptr), 0);
  EXPECT_EQ(camera->CreatePostEffect(), nullptr);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "a camera takes at most 64 post effects"));
  auto stray = std::make_shared<PostEffectEntity>();
  // Attaching an effect made elsewhere falls under the same bound as CreatePostEffect. The camera
  // has 64 at this point, and deleting one makes the same call succeed.
  EXPECT_FALSE(camera->AttachPostEffect(stray));
  EXPECT_TRUE(camera->DeletePostEffect(effects.back()));
  EXPECT_TRUE(camera->AttachPostEffect(stray)) << "a deleted effect makes room";

  // Initialised effects of the runtime, on cameras of their own.
  std::vector<CameraPtr> cameras;
  std::vector<PostEffectPtr> live;
  for (std::size_t i = 0; i < PostEffectService::kMostLiveEffects; ++i) {
    // A new camera is made at 0, 64, 128 and 192, so four cameras carry the 256 effects and none
    // of them goes past its own bound.
    if (i % CameraComponent::kMostPostEffects == 0) cameras.push_back(NewCamera(0));
    PostEffectPtr effect = cameras.back()->CreatePostEffect();
    effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
    ASSERT_TRUE(effect->CreateResource()) << i;
    live.push_back(effect);
  }
  log.Clear();
  // The effect hangs on a fresh camera with plenty of room, so only the bound of the runtime can
  // refuse it, and it does so in CreateResource and not when the effect is made.
  PostEffectPtr past = NewCamera(0)->CreatePostEffect();
  past->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  EXPECT_FALSE(past->CreateResource());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "256 post effects are live, the most a runtime holds"));
  // Release alone gives back the place in the runtime; the effect is not deleted from its camera.
  live.front()->Release();
  PostEffectPtr again = NewCamera(0)->CreatePostEffect();
  again->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  EXPECT_TRUE(again->CreateResource()) << "a released effect makes room";
}

TEST_F(FrameDrawing, TheScriptAgentReachesAnEffectByItsHandle) {
  CameraPtr camera = NewCamera(0);
  PostEffectPtr effect = camera->CreatePostEffect();
  effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  ASSERT_TRUE(effect->CreateResource());
  // The agent knows effects by number only. What it sets by handle comes back in the parameter
  // table it returns for the same handle.
  PostEffectScriptAgent& agent = engine.GetPostEffectService().GetScriptAgent();
  EXPECT_TRUE(agent.SetPostEffectParameter(effect->GetPostEffectHandle(), "Intensity", value::Num(0.7)));
  value::TablePtr parameters = agent.GetPostEffectParameters(effect->GetPostEffectHandle()).asTable();
  ASSERT_NE(parameters, nullptr);
  EXPECT_DOUBLE_EQ(*parameters->rawget("Intensity").asNumber(), 0.7);

  auto material = std::make_shared<MaterialEntity>();
  material->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/gaussianblur.material"));
  material->CreateResource();
  effect->AddMaterial(material);
  // The material is found with and without the "comm:" prefix, and both spellings lead to the same
  // single entry.
  EXPECT_EQ(effect->GetMaterial("documents/material/gaussianblur.material"), material);
  EXPECT_EQ(effect->GetMaterial("comm:documents/material/gaussianblur.material"), material);
  EXPECT_EQ(effect->GetMaterials().size(), 1u);

  corelib::LogCapture log;
  // The handle is copied before the deletion so that the agent can be asked about an effect that
  // is gone: setting then fails and reading gives an absent value.
  const auto handle = effect->GetPostEffectHandle();
  camera->DeletePostEffect(effect);
  EXPECT_FALSE(agent.SetPostEffectParameter(handle, "Intensity", value::Num(1)));
  EXPECT_TRUE(agent.GetPostEffectParameters(handle).isAbsent());
  // The material went with the effect it was added to, although the test still holds a pointer to
  // it.
  EXPECT_TRUE(value::Value(material).isNil());
}

// A script host that refuses one script and records parameters.
// Initialises every script but "broken"; its scripts publish "Strength".
class FakeScriptHost : public IPostEffectScriptHost {
 public:
  // The name is the script's file name without folder and extension, so "a/broken.lua" is refused.
  // "Strength" is published before the result is known, for the refused script as well.
  bool Initialize(PostEffectEntity& effect) override {
    effect.RegisterScriptParameter("Strength");
    return effect.GetName() != "broken";
  }
  // Notes the name and drops the value, which is enough to see which calls reached the host and in
  // what order.
  void SetParameter(PostEffectEntity&, std::string_view name, const value::Value&) override {
    names.emplace_back(name);
  }
  void Release(PostEffectEntity&) override { ++released; }
  std::vector<std::string> names;
  int released = 0;
};

TEST_F(FrameDrawing, APluggedScriptHostInitialisesEffectsAndHearsTheirParameters) {
  auto host = std::make_shared<FakeScriptHost>();
  // The host has to be in place before CreateResource, since that is where an effect's script is
  // initialised.
  engine.GetPostEffectService().SetScriptHost(host);
  CameraPtr camera = NewCamera(0);
  PostEffectPtr good = camera->CreatePostEffect(), broken = camera->CreatePostEffect();
  good->PushMetadata(std::make_shared<PathMetadata>("a/good.lua"));
  broken->PushMetadata(std::make_shared<PathMetadata>("a/broken.lua"));
  EXPECT_TRUE(good->CreateResource());
  // The host's refusal comes back as the result of CreateResource.
  EXPECT_FALSE(broken->CreateResource());
  engine.GetPostEffectService().GetScriptAgent().SetPostEffectParameter(good->GetPostEffectHandle(), "Queue",
                                                                        value::Int(7));
  EXPECT_EQ(host->names, std::vector<std::string>{"Queue"});
  // Deleting the node takes the camera and its effects along. The host hears of one release, as
  // the refused effect was never its to let go.
  scene->DeleteNode(camera->GetHostNode());
  EXPECT_EQ(host->released, 1);  // the effect that was initialised
}

TEST_F(FrameDrawing, AnEffectsOwnSetParameterReachesItsScriptOnceInitialised) {
  auto host = std::make_shared<FakeScriptHost>();
  engine.GetPostEffectService().SetScriptHost(host);
  PostEffectPtr effect = NewCamera(0)->CreatePostEffect();
  effect->SetParameter("Radius", value::Num(2));  // before initialisation: kept for the script
  EXPECT_TRUE(host->names.empty());
  effect->PushMetadata(std::make_shared<PathMetadata>("a/blur.lua"));
  ASSERT_TRUE(effect->CreateResource());
  effect->SetParameter("Strength", value::Num(0.5));
  // Only the call made after initialisation is passed to the host. The earlier "Radius" is not
  // replayed through SetParameter.
  EXPECT_EQ(host->names, std::vector<std::string>{"Strength"});
  // GetParameter reads whatever was set, whereas Parameters() shows only names the script
  // registered. "Radius" therefore appears in the first and is absent from the second.
  EXPECT_DOUBLE_EQ(*effect->GetParameter("Radius").asNumber(), 2.0);
  EXPECT_DOUBLE_EQ(*effect->Parameters()->rawget("Strength").asNumber(), 0.5);
  EXPECT_TRUE(effect->Parameters()->rawget("Radius").isAbsent()) << "a field the script does not publish";
  // Setting an absent value removes the parameter.
  effect->SetParameter("Radius", value::Value());
  EXPECT_TRUE(effect->GetParameter("Radius").isAbsent());
}

TEST_F(FrameDrawing, FrameworkCallbacksGoByAgentAndMethodName) {
  Framework& framework = engine.GetFramework();
  auto agent = value::Table::Make();
  std::vector<std::string> calls;
  agent->rawset("SyncUpdate", value::Value(value::MakeFunction("SyncUpdate", [&](const value::Values& args) {
                  calls.push_back("sync " + std::to_string(*value::Arg(args, 1).asNumber()));
                  return value::Values{};
                })));
  agent->rawset("OnKey", value::Value(value::MakeFunction("OnKey", [&](const value::Values& args) {
                  calls.push_back("key " + *value::Arg(args, 1).asString());
                  return value::Values{};
                })));
  EXPECT_TRUE(framework.AddSynchronizeUpdateCallback(value::Value(agent), "SyncUpdate"));
  // Registering the same agent and method again reports success but adds nothing, so one frame
  // produces one "sync" entry below.
  EXPECT_TRUE(framework.AddSynchronizeUpdateCallback(value::Value(agent), "SyncUpdate"));  // once only
  EXPECT_TRUE(framework.AddKeyboardCallback(value::Value(agent), "OnKey"));
  // A callback without an agent is refused at registration.
  EXPECT_FALSE(framework.AddTouchCallback(value::Value(), "OnTouch"));

  framework.Frame(0.5);
  framework.Dispatch(Framework::CallbackKind::Keyboard, {value::Value("A")});
  // std::to_string writes six decimals, so a frame time of 0.5 becomes "0.500000".
  EXPECT_EQ(calls, (std::vector<std::string>{"sync 0.500000", "key A"}));

  EXPECT_TRUE(framework.RemoveKeyboardCallback(value::Value(agent), "OnKey"));
  EXPECT_FALSE(framework.RemoveKeyboardCallback(value::Value(agent), "OnKey"));
  EXPECT_EQ(framework.CallbackCount(Framework::CallbackKind::SyncUpdate), 1u);
  // This was the last strong reference: the values passed at registration were temporaries, and
  // the functions capture only the list of calls. The count drops to zero without a frame in
  // between.
  agent.reset();  // agents are held weakly
  EXPECT_EQ(framework.CallbackCount(Framework::CallbackKind::SyncUpdate), 0u);
  framework.Frame(0.1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(FrameDrawing, TheFrameRunsUpdatesThenDrawsThenTheAfterRenderCallbacks) {
  Framework& framework = engine.GetFramework();
  CameraPtr camera = NewCamera(0);
  RenderPtr quad = NewQuad(0);
  auto agent = value::Table::Make();
  std::vector<std::string> calls;
  // Each callback notes its name, its arguments and how many renders the device drew before it.
  const auto noting = [&](const std::string& name) {
    // The name is captured by value because the parameter refers to a temporary that is gone once
    // noting returns, while the callback runs much later. The agent itself is not counted among
    // the arguments, hence the minus one.
    agent->rawset(name, value::Value(value::MakeFunction(
                            name, [&calls, &camera, this, name](const value::Values& args) {
                              std::string note = name + "/" + std::to_string(args.size() - 1) + "/" +
                                                 std::to_string(device->DrawnBy(*camera).size());
                              calls.push_back(note);
                              return value::Values{};
                            })));
  };
  for (const char* name : {"Sync", "Async", "AfterA", "AfterB"}) noting(name);
  const value::Value self(agent);
  // The kinds are registered out of turn, an after-render callback first and the synchronous
  // update last, so the expected order must come from the frame itself.
  EXPECT_TRUE(framework.AddAfterRenderCallback(self, "AfterA"));
  EXPECT_TRUE(framework.AddAsynchronousUpdateCallback(self, "Async"));
  EXPECT_TRUE(framework.AddAfterRenderCallback(self, "AfterB"));
  EXPECT_TRUE(framework.AddSynchronizeUpdateCallback(self, "Sync"));
  EXPECT_FALSE(framework.AddAfterRenderCallback(value::Value(), "AfterA"));

  framework.Frame(0.25);
  // "Sync/1/0" means one argument, the frame time, and nothing drawn yet. "AfterA/0/1" means no
  // argument and the one quad already drawn.
  EXPECT_EQ(calls, (std::vector<std::string>{"Sync/1/0", "Async/1/0", "AfterA/0/1", "AfterB/0/1"}))
      << "updates with the frame time before the drawing, the after-render callbacks after it, each "
         "kind in registration order";

  EXPECT_TRUE(framework.RemoveAfterRenderCallback(self, "AfterA"));
  EXPECT_FALSE(framework.RemoveAfterRenderCallback(self, "AfterA"));
  EXPECT_TRUE(framework.RemoveAsynchronousUpdateCallback(self, "Async"));
  calls.clear();
  // Without this the quad of the first frame would still be counted, and "Sync" would note 1
  // instead of 0.
  device->Clear();
  framework.Frame(0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"Sync/1/0", "AfterB/0/1"})) << "removed callbacks stop";
}

TEST_F(FrameDrawing, TouchCallbacksGetTheTouchRecordWithPointsFromOne) {
  Framework& framework = engine.GetFramework();
  auto agent = value::Table::Make();
  std::vector<std::string> seen;
  // The table is captured by reference. Captured by value, it would own itself through its own
  // function and never be freed.
  agent->rawset("OnTouch", value::Value(value::MakeFunction("OnTouch", [&](const value::Values& args) {
                  EXPECT_EQ(value::Arg(args, 0).asTable(), agent);  // the agent comes first
                  auto touches = value::Arg(args, 1).asHandleOf<TouchInfo>();
                  // Points are numbered from one up to and including the count. If the argument is
                  // no TouchInfo the loop does not run, and the comparison below fails on an empty
                  // list.
                  for (std::int64_t i = 1; touches && i <= touches->GetPointCount(); ++i)
                    seen.push_back(std::to_string(*touches->GetTouchID(i)) + ":" +
                                   std::to_string(*touches->GetTouchType(i)) + ":" +
                                   std::to_string(touches->GetTouchPoint(i)->x));
                  return value::Values{};
                })));
  ASSERT_TRUE(framework.AddTouchCallback(value::Value(agent), "OnTouch"));
  auto touches = std::make_shared<TouchInfo>();
  touches->AddPoint(TouchInfo::TT_PRESS, 7, {0.5f, -0.5f});
  touches->AddPoint(TouchInfo::TT_MOVE, 8, {-1.0f, 1.0f});
  framework.DispatchTouch(touches);
  // Each entry reads id, type and x: the pressed point 7 prints type 0, the moved point 8 prints
  // type 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"7:0:0.500000", "8:1:-1.000000"}));
  // With two points the valid indexes are 1 and 2; 0 and 3 give no value instead of an error.
  EXPECT_FALSE(touches->GetTouchType(0).has_value());
  EXPECT_FALSE(touches->GetTouchPoint(3).has_value());
  EXPECT_EQ(touches->GetTypeName(), "TouchInfo");
}

TEST_F(FrameDrawing, WithoutAMethodCallerACallbackIsLoggedAndNotCalled) {
  Framework& framework = engine.GetFramework();
  // Takes out the caller installed by the fixture. Registration does not depend on it and still
  // succeeds.
  framework.SetMethodCaller(nullptr);
  auto agent = value::Table::Make();
  int calls = 0;
  agent->rawset("OnKey", value::Value(value::MakeFunction("OnKey", [&](const value::Values&) {
                  ++calls;
                  return value::Values{};
                })));
  ASSERT_TRUE(framework.AddKeyboardCallback(value::Value(agent), "OnKey"));
  corelib::LogCapture log;
  framework.Dispatch(Framework::CallbackKind::Keyboard, {value::Value("A")});
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no method caller is installed; callback OnKey"));
  framework.SetMethodCaller(CallTableMethod);
  // The callback stayed registered through the failed dispatch, so installing a caller again is
  // all it takes.
  framework.Dispatch(Framework::CallbackKind::Keyboard, {value::Value("A")});
  EXPECT_EQ(calls, 1);
}

TEST_F(FrameDrawing, TheActionSystemHandsOnTheSensorDataItIsFed) {
  IActionSystem& actions = engine.GetActionSystem();
  EXPECT_EQ(actions.GetSensorDataCount(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE), 0);
  // Both records go to the same sensor and are kept in the order they were pushed. The rotation
  // sensor stays at zero, so each sensor has its own list.
  actions.PushSensorData(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE,
                         {SensorsTrackingComponent::VALUE_GESTURE_BEGIN, 1.5, 0.1, 0.2});
  actions.PushSensorData(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE,
                         {SensorsTrackingComponent::VALUE_GESTURE_KEEP, 1.7, 0.1, 0.2});
  EXPECT_EQ(actions.GetSensorDataCount(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE), 2);
  EXPECT_EQ(actions.GetSensorDataCount(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_ROTATE), 0);
  // Indexes start at one, so 2 is the later record, and its second number, 1.7, comes back as the
  // code. Indexes 0 and 3 lie outside and have no value.
  EXPECT_DOUBLE_EQ(
      actions.GetSensorDataByIndex(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE, 2)->code, 1.7);
  EXPECT_FALSE(
      actions.GetSensorDataByIndex(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE, 0).has_value());
  EXPECT_FALSE(
      actions.GetSensorDataByIndex(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE, 3).has_value());
  actions.Clear();
  EXPECT_EQ(actions.GetSensorDataCount(SensorsTrackingComponent::ORVEL_SENSOR_GESTURE_SCALE), 0);
}

TEST_F(FrameDrawing, AFailingCallbackIsLoggedAndTheOthersRun) {
  Framework& framework = engine.GetFramework();
  auto bad = value::Table::Make(), good = value::Table::Make();
  int ran = 0;
  good->rawset("Tick", value::Value(value::MakeFunction("Tick", [&](const value::Values&) {
                 ++ran;
                 return value::Values{};
               })));
  // Registration does not look whether the method exists; the failure appears when the frame calls
  // it.
  framework.AddSynchronizeUpdateCallback(value::Value(bad), "Missing");
  auto throwing = value::Table::Make();
  throwing->rawset("Tick",
                   value::Value(value::MakeFunction("Tick", [](const value::Values&) -> value::Values {
                     // A plain C++ exception, not a script error. The framework has to catch it as
                     // well and put its text in the log.
                     throw std::out_of_range("native failure");
                   })));
  framework.AddSynchronizeUpdateCallback(value::Value(throwing), "Tick");
  // The working callback is registered last, so it runs only if both failures before it were
  // contained.
  framework.AddSynchronizeUpdateCallback(value::Value(good), "Tick");
  corelib::LogCapture log;
  framework.Frame(0.03);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Framework: callback Missing"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Framework: callback Tick: native failure"));
}

TEST_F(FrameDrawing, ResolutionViewportAndDevice) {
  Framework& framework = engine.GetFramework();
  corelib::LogCapture log;
  // A resolution with a zero side is refused.
  EXPECT_FALSE(framework.SetResolution({0, 10}));
  EXPECT_TRUE(framework.SetResolution({1080, 1920}));
  EXPECT_EQ(framework.GetResolution(), maths::vector2(1080, 1920));
  // The viewport follows an accepted resolution: it starts at 0, 0 and covers the full size.
  EXPECT_EQ(framework.GetViewport(), maths::vector4(0, 0, 1080, 1920));
  EXPECT_FALSE(framework.IsUsingOpenGL());
  EXPECT_FALSE(framework.IsEditorAdvancedShading());
  framework.SetEditorAdvancedShading(true);
  EXPECT_TRUE(framework.IsEditorAdvancedShading());
  framework.SetDevice(nullptr);
  EXPECT_FALSE(framework.IsUsingOpenGL());
  framework.Draw();  // the null device takes the frame
}

}  // namespace
}  // namespace glimmora::tamrixcore
