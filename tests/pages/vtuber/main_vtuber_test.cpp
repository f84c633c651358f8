// The avatar entry's host contract: its load, the registry and Exec, Initialize and Exit, the
// threshold clock and the guarded frame body, the output target and the camera texture.
#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "core/time_seed.h"
#include "engine/resources/device_resource.h"
#include "feature/page_entry.h"
#include "feature/script_garbage.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/resource_system.h"
#include "testing/gpu_device.h"
#include "value/function.h"
#include "vtuber_fixture.h"

namespace glimmora::pages::vtuber::testing {
namespace {

using corelib::LogLevel;
using CallbackKind = tamrixcore::Framework::CallbackKind;
using value::Value;

using Contract = VtuberTest;

TEST_F(Contract, TheLoadSeedsFromTheReversedSecondsAndSetsTheGlobals) {
  // The clock is handed in, so the seed is a known function of the time given and the test does
  // not depend on when it runs.
  main_vtuber vtuber(rt, {.seconds = [] { return std::int64_t{1700000123}; }});
  EXPECT_EQ(vtuber.seed, core::TimeSeed(1700000123));
  core::SharedRandom expected;
  expected.Seed(core::TimeSeed(1700000123));
  // A second generator with the same seed has to give the same first number. This holds only while
  // nothing draws from the shared one between the load and this line.
  EXPECT_EQ(rt.Get<core::SharedRandom>().Uniform(), expected.Uniform());
  // Both globals name the one entry object.
  EXPECT_EQ(vtuber.Global("gMain"), Value(vtuber.Object()));
  EXPECT_EQ(vtuber.Global("g_callbackhandle"), Value(vtuber.Object()));
  EXPECT_TRUE(vtuber.Global("_NeedPause").isFunction());
  for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec"})
    EXPECT_TRUE(vtuber.HasEntry(name));
  EXPECT_FALSE(log.Contains("turn off jit"));
  // Set before the second entry is made, as the message comes from the constructor. The check
  // above shows that the first entry did not log it.
  core::SetFlags({.platform = core::Platform::Android});
  main_vtuber android(rt);
  EXPECT_TRUE(log.Contains("turn off jit"));
}

TEST_F(Contract, InTheEditorTheEntryIsItsOwnAgentWithoutRegistryOrExec) {
  core::SetFlags({.editor = true});
  main_vtuber vtuber(rt);
  // No SetAgent call was made: in the editor the constructor alone makes the entry its own agent.
  EXPECT_EQ(vtuber.Agent(), Value(vtuber.Object()));
  for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec"})
    EXPECT_FALSE(vtuber.HasEntry(name));
  EXPECT_TRUE(vtuber.Global("gMain").isAbsent());
  // The pause hook is the one global checked here that exists in the editor as well as outside it.
  EXPECT_TRUE(vtuber.Global("_NeedPause").isFunction());
}

TEST_F(Contract, TheRegistryAndExecAnswerAsTheHostExpects) {
  main_vtuber& vtuber = Entry(false);
  // A handle that was never registered answers true and is not an error.
  EXPECT_EQ(Call("CallbackFunction", {Value::integer(42)}), value::Values{Value::boolean(true)});
  auto function =
      value::MakeFunction("f", [](const value::Values&) { return value::Values{Value::integer(9)}; });
  // Registering answers two values, of which the second is the handle. Calling CallbackFunction
  // with that handle runs the function and passes its results through.
  const value::Values handed = Call("RegisterCallback", {Value(function)});
  ASSERT_EQ(handed.size(), 2u);
  EXPECT_EQ(handed[1], Value::integer(1));
  EXPECT_EQ(Call("CallbackFunction", {Value::integer(1)}), value::Values{Value::integer(9)});
  // Commands are parsed from text. An unknown operation and a text that does not parse both answer
  // false, so the host gets a value back in either case.
  struct Case {
    const char* command;
    Value answer;
  } cases[] = {{"SwitchGameMode(100)", Value::boolean(true)},
               {"GetBlendShapeNum()", Value::integer(0)},
               {"SwitchViewConfig('Living', nil)", Value::boolean(false)},
               {"NoSuchOperation(1)", Value::boolean(false)},
               {"SwitchGameMode(", Value::boolean(false)}};
  for (const Case& c : cases) {
    const value::Values answer = vtuber.Exec(c.command);
    // Stops before front(), which must not be called on an empty list.
    ASSERT_FALSE(answer.empty()) << c.command;
    EXPECT_EQ(answer.front(), c.answer) << c.command;
  }
}

TEST_F(Contract, InitializeRegistersItsCallbacksAndPushesThePlaceholderCamera) {
  main_vtuber& vtuber = Entry();
  tamrixcore::Framework& framework = engine.GetFramework();
  // Exactly one of each kind; a second registration would show as 2.
  for (CallbackKind kind :
       {CallbackKind::SyncUpdate, CallbackKind::Keyboard, CallbackKind::Touch, CallbackKind::AfterRender})
    EXPECT_EQ(framework.CallbackCount(kind), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main_vtuber Initialize"));
  EXPECT_TRUE(log.Contains("initialize done"));
  EXPECT_FALSE(vtuber.isloaded);
  EXPECT_FALSE(vtuber.running);
  // The clock starts at Initialize, so the first step is measured from there and not from zero.
  EXPECT_EQ(vtuber.clock.begintime, now);
  // Until the host hands over its camera, materials that read the capture slot get this 16 by 16
  // texture, and the entry keeps the same object in mCamTexEntity.
  const tamrixcore::TexturePtr bound =
      engine.GetResourceSystem().BoundTexture(engine::DeviceResource::DEVICE_CAPTURE);
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound, vtuber.mCamTexEntity);
  EXPECT_EQ(bound->GetSize(), maths::vector2(16, 16));
  EXPECT_EQ(bound->GetWrap().first, tamrixcore::TW_CLAMP_TO_EDGE);
  ASSERT_TRUE(vtuber.mCamTexStream);
  EXPECT_EQ(vtuber.mCamTexStream->format, tamrixcore::PF_R8G8B8);
  EXPECT_FALSE(vtuber.debugger.started) << "no desktop";

  EXPECT_TRUE(vtuber.Exit());
  // Exit takes back each callback that Initialize registered, which leaves the framework with no
  // call into the entry.
  for (CallbackKind kind :
       {CallbackKind::SyncUpdate, CallbackKind::Keyboard, CallbackKind::Touch, CallbackKind::AfterRender})
    EXPECT_EQ(framework.CallbackCount(kind), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main_vtuber Exit"));
}

TEST_F(Contract, OnTheDesktopsTheDebugSwitchStartsTheDebuggerStandIn) {
  core::SetFlags({.platform = core::Platform::MacOS});
  // Made by hand because the debug switch is an option of the constructor. The agent has to be set
  // before Initialize.
  entry = std::make_unique<main_vtuber>(rt, VtuberOptions{.debugSwitch = true});
  entry->SetAgent(Value(entry->Object()));
  ASSERT_TRUE(entry->Initialize());
  EXPECT_TRUE(entry->debugger.started);
  // Counted from whatever Initialize left behind. Each Update then switches the debugger on and
  // off once, so the two counts stay equal.
  const std::int64_t on = entry->debugger.on;
  EXPECT_EQ(on, entry->debugger.off);
  entry->Update();
  EXPECT_EQ(entry->debugger.on, on + 1);
  EXPECT_EQ(entry->debugger.off, on + 1);
}

TEST_F(Contract, TheClockPassesShortStepsAndUpdateKeepsTheStoredOne) {
  main_vtuber& vtuber = Entry();
  vtuber.Update();
  EXPECT_EQ(vtuber.def, 0.0) << "nothing stored before the first synchronous update";
  // A gap below 0.1 s is used as it is; from 0.1 s on, a fixed 0.03 s replaces it, so a stall of
  // 0.5 s moves the scene by 0.03 s and not by half a second.
  struct Case {
    double gap, step;
  } cases[] = {{0.0999, 0.0999}, {0.1, 0.03}, {0.5, 0.03}, {0.02, 0.02}};
  for (const Case& c : cases) {
    // Set anew for each case, so that the gap does not depend on the case before.
    vtuber.clock.begintime = 1000;
    now = 1000 + c.gap;
    vtuber.SyncUpdate();
    EXPECT_NEAR(vtuber.def, c.step, 1e-9) << c.gap;
    // A second passes before Update and Ontime. If either read the clock, def would change from
    // the step that SyncUpdate stored.
    now += 1.0;
    vtuber.Update();
    Call("Ontime");
    EXPECT_NEAR(vtuber.def, c.step, 1e-9) << "Update and Ontime read no clock";
  }
  // Cleared first, so the frame rate line has to come from the SyncUpdate after the 5.5 s gap.
  log.Clear();
  now += 5.5;
  vtuber.SyncUpdate();
  EXPECT_TRUE(log.Contains("logic fps "));
}

TEST_F(Contract, TheFrameBodyUpdatesTheSceneOnlyOutsideALoadAndAPass) {
  const std::string first = WriteScene("first");
  const std::string second = WriteScene("second");
  main_vtuber& vtuber = Entry();
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, first));
  int pauses = 0;
  std::shared_ptr<FakeManager> during;
  // The hook runs while the scene is being read and calls back into the frame body, as a host's
  // frame arriving in the middle of a load would. Neither call may reach a scene that is only
  // partly read.
  vtuber.SetNeedPause([&] {
    ++pauses;
    vtuber.SyncUpdate();
    vtuber.AfterRender();
  });
  // Drops what the first scene has written, so that the checks below see only the second switch.
  Journal().clear();
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, second));
  // Taken off before the frames below, so that no further call runs through the hook.
  vtuber.SetNeedPause({});
  // If the hook had never run, the two checks after this one would pass without showing anything.
  EXPECT_GT(pauses, 0) << "the reader paused between objects";
  EXPECT_EQ(Manager()->updates, 0) << "the new scene is listed only once read";
  EXPECT_TRUE(JournalOf("AfterRender").empty());
  vtuber.SyncUpdate();
  vtuber.AfterRender();
  // The same two calls as in the hook now reach the scene, once each.
  EXPECT_EQ(Manager()->updates, 1);
  EXPECT_EQ(JournalOf("AfterRender").size(), 1u);
  // Stands for a pass in progress. Update and AfterRender return without touching the scene, so
  // both counts stay at 1.
  vtuber.running = true;
  vtuber.Update();
  vtuber.AfterRender();
  EXPECT_EQ(Manager()->updates, 1) << "a pass is running";
  EXPECT_EQ(JournalOf("AfterRender").size(), 1u);
}

TEST_F(Contract, TheOutputTargetReachesTheMainCameraOfEachSwitchedScene) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  // No scene is loaded yet: the target is kept in the entry, and SwitchScene gives it to the new
  // scene's main camera.
  EXPECT_TRUE(vtuber.AttachRenderTarget(7, 9));
  EXPECT_TRUE(log.Contains("platform android, fbo:7"));
  ASSERT_TRUE(vtuber.rendertarget);
  const tamrixcore::RenderTargetPtr first = vtuber.rendertarget;
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  ASSERT_TRUE(vtuber.defScene->GetMainCamera());
  EXPECT_EQ(vtuber.defScene->GetMainCamera()->GetAttachedRenderTarget(), first);
  // With a scene loaded the new target reaches its camera at once, without another switch.
  EXPECT_TRUE(vtuber.AttachRenderTarget(8, 10));
  EXPECT_NE(vtuber.rendertarget, first) << "a new target each call";
  EXPECT_EQ(vtuber.defScene->GetMainCamera()->GetAttachedRenderTarget(), vtuber.rendertarget);
}

// Without OpenGL (the null device here) the camera is the framework's input texture.
TEST_F(Contract, TheHostsCameraTextureReplacesThePlaceholder) {
  main_vtuber& vtuber = Entry();
  // Read before the first SetVideoTexture, so the sums below cover the refused call too.
  const int collections = rt.Get<feature::ScriptGarbage>().Collections();
  value::TablePtr size = value::Table::List({Value::integer(64), Value::integer(32)});
  const tamrixcore::TexturePtr placeholder = vtuber.mCamTexEntity;
  EXPECT_FALSE(vtuber.SetVideoTexture(Value(size), 5, tamrixcore::PF_R8G8B8A8)) << "no input texture yet";
  EXPECT_EQ(vtuber.mCamTexEntity, placeholder);
  auto input = std::make_shared<tamrixcore::TextureEntity>();
  // Four bytes a pixel: 64 * 32 * 4 = 8192.
  input->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(64, 32), std::vector<std::uint8_t>(64 * 32 * 4, 0)));
  ASSERT_TRUE(input->CreateResource());
  engine.GetFramework().SetOrvelInputTex(input);
  EXPECT_TRUE(vtuber.SetVideoTexture(Value(size), 5, tamrixcore::PF_R8G8B8A8));
  EXPECT_EQ(vtuber.mCamTexEntity, input);
  EXPECT_EQ(engine.GetResourceSystem().BoundTexture(engine::DeviceResource::DEVICE_CAPTURE), input);
  ASSERT_TRUE(vtuber.mCamTexStream);
  EXPECT_EQ(vtuber.mCamTexStream->size, maths::vector2(64, 32));
  // The refused and the accepted call together ran one script collection.
  EXPECT_EQ(rt.Get<feature::ScriptGarbage>().Collections(), collections + 1);
  EXPECT_TRUE(vtuber.ThreadExit());
  vtuber.ScriptGC();
  // ThreadExit and ScriptGC together add two more.
  EXPECT_EQ(rt.Get<feature::ScriptGarbage>().Collections(), collections + 3);
}

// With OpenGL the host's texture is taken by reference, at the size the host gives.
TEST_F(Contract, WithOpenGLTheHostsTextureIsTakenByReference) {
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the host's camera texture");
  // Installed before Entry, so that the framework already reports OpenGL when the entry is set up.
  const auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  main_vtuber& vtuber = Entry();
  ASSERT_TRUE(engine.GetFramework().IsUsingOpenGL());
  gpu::TextureBuffer picture;
  picture.width = 64;
  picture.height = 32;
  picture.pixels.assign(64 * 32 * 4, 128);
  const gpu::TextureHandle host = device->CreateTextureFromBuffer(picture, gpu::Sampling{});
  // SetVideoTexture takes the GL texture name, as a host would have it, and not this library's
  // handle.
  const std::uint32_t name = device->GetGlTextureId(host);
  value::TablePtr size = value::Table::List({Value::integer(64), Value::integer(32)});
  EXPECT_TRUE(vtuber.SetVideoTexture(Value(size), name, tamrixcore::PF_R8G8B8A8));
  ASSERT_TRUE(vtuber.mCamTexEntity);
  EXPECT_EQ(vtuber.mCamTexEntity->GetSize(), maths::vector2(64, 32));
  EXPECT_EQ(engine.GetResourceSystem().BoundTexture(engine::DeviceResource::DEVICE_CAPTURE),
            vtuber.mCamTexEntity);
  const tamrixcore::TexturePtr kept = vtuber.mCamTexEntity;
  // A size that is no list, and a list with only a width, are both refused, and the texture taken
  // before stays in place.
  for (const Value& bad : {Value::integer(3), Value(value::Table::List({Value::integer(64)}))}) {
    EXPECT_FALSE(vtuber.SetVideoTexture(bad, name, tamrixcore::PF_R8G8B8A8));
    EXPECT_EQ(vtuber.mCamTexEntity, kept);
  }
  // The order matters: the entry refers to the host's texture without owning it, so the entry goes
  // first, then the texture, and last the device that both were made on.
  entry.reset();
  device->DestroyTexture(host);
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::pages::vtuber::testing
