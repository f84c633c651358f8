// The render test page: its load settings, what Initialize builds (the log in immediate mode, the queue's
// output layer, the main camera on the main window, the textured quad, the test package), one running
// line per frame step, the host's targets replacing each other, loads of missing and scene-less files,
// Exit answering nothing, and Exec running only literal calls of the page's own operations.
#include "pages/tests/main_test_metal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feature/page_entry.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::pages::tests {
namespace {

using corelib::LogLevel;
using value::Value;

// Tests drive the page as its host would: Make loads it, CallEntry runs an operation by name, and
// the results are read from the page's own fields, the runtime's systems and a LogCapture. The
// runtime is shared by the fixture and the page, so what a test provides or sets there before Make
// or Initialize is what the page finds.
class MainTestMetalPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock reads the member on every call, so a test moves time by changing now. It captures
    // the fixture and is valid only as long as the fixture lives.
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    // A package file that names no scene: the loader takes it and holds nothing.
    runtime.Provide(
        std::make_shared<RenderTestSettings>(RenderTestSettings{dir.Write("rendertest/scene.json", "{}")}));
  }
  // Loading alone, without Initialize. It returns void because a fatal ASSERT may stand only in a
  // void function.
  void Make() {
    entry = runtime.Get<feature::PageEntries>().Make(kMainTestMetalShort, runtime);
    ASSERT_NE(entry, nullptr);
    // The page's own object serves as its agent, the first of the two values RegisterCallback
    // answers.
    entry->SetAgent(Value(entry->Object()));
  }
  void MakeAndInitialize() {
    Make();
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    // Three things in one check: the operation exists, it answers exactly one value, and that
    // value counts as true.
    ASSERT_TRUE(answer && answer->size() == 1 && answer->front().truthy());
  }
  // An unchecked downcast. It holds because Make asks for kMainTestMetalShort, so a fixture that
  // makes another page must not use it.
  MainTestMetal& Page() { return static_cast<MainTestMetal&>(*entry); }
  tamrixcore::Engine& Engine() { return runtime.Get<tamrixcore::Engine>(); }
  // Searches the list by pointer instead of asking by name, since GetOrCreateScene would create a
  // deleted scene anew and hide the deletion.
  bool SceneLives(const tamrixcore::ScenePtr& scene) {
    const std::vector<tamrixcore::ScenePtr>& all = Engine().GetSceneManager().GetAllScenes();
    return std::find(all.begin(), all.end(), scene) != all.end();
  }
  // Folds an unknown operation, an empty answer and several values into nullopt. Comparing with
  // false therefore passes only for a real false: nullopt == false does not hold.
  std::optional<bool> Answer(const char* name, const value::Values& args = {}) {
    const std::optional<value::Values> answer = entry->CallEntry(name, args);
    if (!answer || answer->size() != 1) return std::nullopt;
    return answer->front().asBoolean();
  }

  runtime::Runtime& runtime = runtime::Current();
  testing::TempDir dir;
  double now = 64;
  // Declared last and so destroyed first, while the directory and the clock's now still exist.
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(MainTestMetalPage, LoadingSetsTheTestSceneAndOffersTheRegistryAndExecButNoTouches) {
  // Another name is set first; otherwise a default that already was "test" would let the check
  // below pass without the page doing anything.
  render::SetDefaultSceneName("elsewhere");
  Make();
  EXPECT_EQ(render::DefaultSceneName(), "test");
  EXPECT_TRUE(entry->Global("_NeedPause").asFunction());
  EXPECT_EQ(entry->Global("gMain").asTable(), entry->Object());
  for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec", "OnResizeView",
                           "AttachRenderTarget", "_CreateQuad", "CreateCR", "Timespan"})
    EXPECT_TRUE(entry->HasEntry(name)) << name;
  for (const char* name : {"OnTouch", "OnKeyboard", "AttachExtraRenderTarget"})
    EXPECT_FALSE(entry->HasEntry(name)) << name;
  // The operation exists but answers no values: CallEntry gives a filled optional holding an empty
  // list, where a missing operation would give nullopt.
  const std::optional<value::Values> resized = entry->CallEntry(
      "OnResizeView", {Value::integer(0), Value::integer(0), Value::integer(10), Value::integer(20)});
  ASSERT_TRUE(resized);
  EXPECT_TRUE(resized->empty());
}

TEST_F(MainTestMetalPage, InitializeBuildsTheRenderPathAndLoadsTheTestPackage) {
  corelib::LogCapture log;
  // Checked before the page is made, so that the true below can be put down to the page.
  EXPECT_FALSE(runtime.Get<corelib::ILogSystem>().IsImmediateMode());
  MakeAndInitialize();
  MainTestMetal& page = Page();
  EXPECT_TRUE(runtime.Get<corelib::ILogSystem>().IsImmediateMode());
  EXPECT_FALSE(log.Contains(LogLevel::Error, "not exist")) << "the test package is found";
  const render::RenderQueue& queue = runtime.Get<render::RenderQueue>();
  EXPECT_EQ(queue.IsActive("Output"), true);
  EXPECT_EQ(queue.IsActive("Input"), false);
  ASSERT_TRUE(page.mainCamera);
  EXPECT_EQ(page.mainCamera->GetCameraNode()->GetName(), "MainCamera");
  EXPECT_EQ(page.mainCamera->GetAttachedRenderTarget(), nullptr) << "the main window: the device's output";
  // Exactly one, because each registered callback runs the step once per frame: a second would
  // double the running lines and the scene's time.
  EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 1u);
  EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::Touch), 0u);

  ASSERT_TRUE(page.quad && page.quadTexture);
  EXPECT_EQ(page.quad->Layer(), tamrixcore::MC_MASK_DEFAULT_LAYER);
  EXPECT_EQ(page.testScene, render::GetOrCreateScene(runtime::Current(), "test"));
  const auto render = page.quad->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  ASSERT_TRUE(render);
  EXPECT_EQ(render->GetRenderOrder(), 3);
  EXPECT_EQ(render->GetMeshPath(), kPlaneMesh);
  // Read through the slot number the page stored; the next check ties that number to the name
  // _MainTex.
  EXPECT_EQ(render->GetParameter(page.mainTexSlot).asHandle(), page.quadTexture);
  // Asking again for a known name gives the slot already assigned, so the call can be used as a
  // lookup here.
  EXPECT_EQ(Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "_MainTex"), page.mainTexSlot)
      << "the slot of the name";
  ASSERT_EQ(page.quadTexture->Metadata().size(), 1u);
  // The cast yields null for any other kind of metadata, and the ASSERT below stops before the
  // fields are read.
  const auto* file =
      dynamic_cast<const tamrixcore::TextureFileMetadata*>(page.quadTexture->Metadata()[0].get());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Path, kQuadImage);
  EXPECT_EQ(file->Usage, tamrixcore::TU_WRITE);
  EXPECT_EQ(file->Format, tamrixcore::PF_R8G8B8);
  EXPECT_TRUE(file->Mipmap);
  EXPECT_EQ(file->WrapS, tamrixcore::TW_CLAMP_TO_EDGE);
  EXPECT_EQ(file->WrapT, tamrixcore::TW_CLAMP_TO_EDGE);
  EXPECT_EQ(file->MinFilter, tamrixcore::TF_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(file->MagFilter, tamrixcore::TF_LINEAR);
  EXPECT_TRUE(page.quadTexture->GetKeepSource());
}

TEST_F(MainTestMetalPage, AMissingTestPackageIsLoggedAndInitializeGoesOn) {
  // Replaces the settings from SetUp. It has to come before Initialize, which loads the package
  // these settings name.
  runtime.Provide(std::make_shared<RenderTestSettings>(RenderTestSettings{dir / "nothing/scene.json"}));
  corelib::LogCapture log;
  MakeAndInitialize();
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "GlimmoraLoadResource " + dir / "nothing/scene.json" + " not exist"));
  // The quad stands for the rest of Initialize: a failed load neither throws nor ends it early.
  EXPECT_TRUE(Page().quad);
}

TEST_F(MainTestMetalPage, EveryFrameStepWritesOneRunningLine) {
  MakeAndInitialize();
  // Capturing starts after Initialize, so the counts below hold nothing but the steps' own lines.
  corelib::LogCapture log;
  // The clock moves once, before the first step. That step measures 0.25 s, and the later
  // SyncUpdate finds the clock unmoved and measures 0.
  now += 0.25;
  Engine().GetFramework().Frame(0);  // SyncUpdate
  EXPECT_EQ(log.Count(kRunningLine), 1u);
  entry->CallEntry("Update");
  EXPECT_EQ(log.Count(kRunningLine), 2u);
  entry->CallEntry("SyncUpdate");
  EXPECT_EQ(log.Count(kRunningLine), 3u);
  // Three steps give 3 x 0.1 = 0.3 s, although the clock moved by 0.25 s: the scene's time does
  // not follow the measured step. The sum has no starting term, so it also requires that
  // Initialize leaves the scene at 0.
  EXPECT_NEAR(Page().testScene->RunningTime(), 3 * MainTestMetal::kSceneStep, 1e-9) << "a fixed 0.1 s each";
  EXPECT_EQ(Page().lastStep, 0) << "the last SyncUpdate measured no time";
}

TEST_F(MainTestMetalPage, LoadsOfMissingAndSceneLessFiles) {
  MakeAndInitialize();
  corelib::LogCapture log;
  EXPECT_EQ(Answer("GlimmoraLoadResource", {Value(dir / "absent.json")}), false);
  // The / binds tighter than the +, so the path is joined first and then put into the message.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GlimmoraLoadResource " + dir / "absent.json" + " not exist"));
  // A readable file without a scene counts as a successful load; that nothing came of it shows in
  // the loader, which still reports no sticker.
  EXPECT_EQ(
      Answer("GlimmoraLoadResource", {Value(dir.Write("empty/config.json", "{\"name\": \"no scene\"}"))}),
      true);
  EXPECT_FALSE(runtime.Get<scenefx::SceneLoader>().loadSticker());
  // Unloading answers true even though no sticker was loaded.
  EXPECT_EQ(Answer("GlimmoraUnloadResource"), true);
}

TEST_F(MainTestMetalPage, EachHostTargetReplacesThePreviousAsTheQueuesOutput) {
  MakeAndInitialize();
  corelib::LogCapture log;
  EXPECT_EQ(Answer("AttachRenderTarget", {Value::integer(5), Value::integer(6)}), true);
  // Holding the first target keeps its address in use. Were it freed, the second could be
  // allocated at the same place and the comparison of the two would mean nothing.
  const tamrixcore::RenderTargetPtr first = Page().rendertarget;
  EXPECT_EQ(Answer("AttachRenderTarget", {Value::integer(7), Value::integer(8)}), true);
  const tamrixcore::RenderTargetPtr second = Page().rendertarget;
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second) << "a new target each call";
  // blitterCount is itself a valid index, that of the last blitter, which draws into the queue's
  // output.
  const render::BlitterRecord& last =
      runtime.Get<render::RenderQueue>().GetBlitter(render::RenderQueue::blitterCount);
  EXPECT_EQ(last.renderTarget, second);
  EXPECT_EQ(last.texture, Page().outputtexture);
  // The second argument becomes the host id of the colour attachment (8 in the second call), while
  // the first is the fbo number in the log lines below (5, then 7).
  EXPECT_EQ(second->GetAttachment(tamrixcore::TA_COLOR_0)->GetHostID(), 8u);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[test::AttachRenderTarget]platform android, fbo: 5"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[test::AttachRenderTarget]platform android, fbo: 7"));
}

TEST_F(MainTestMetalPage, ExitAnswersNoValueAndTakesTheSceneAndTheStepAway) {
  MakeAndInitialize();
  // Taken before Exit, so that there is still a pointer to look for once the page has let go of
  // the scene.
  const tamrixcore::ScenePtr scene = Page().testScene;
  corelib::LogCapture log;
  const std::optional<value::Values> answer = entry->CallEntry("Exit");
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->empty()) << "no value";
  EXPECT_FALSE(SceneLives(scene));
  EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(61, '*') + "main_test:Exit"));
}

TEST_F(MainTestMetalPage, ExecRunsOnlyALiteralCallOfThePagesOwnOperations) {
  MakeAndInitialize();
  const std::string exitLine = std::string(61, '*') + "main_test:Exit";
  // One text per refused form: a function that is not the page's, two calls, a call inside an
  // expression, a call through a table, and a return statement. Each gets a single false.
  for (const char* text : {"os.exit()", "Exit(); Exit()", "Exit() .. x", "gMain:Exit()", "return Exit()"}) {
    corelib::LogCapture log;
    const value::Values answer = entry->Exec(text);
    ASSERT_EQ(answer.size(), 1u) << text;
    EXPECT_EQ(answer.front().asBoolean(), false) << text;
    EXPECT_FALSE(log.Contains(exitLine)) << text << " runs nothing";
    // A second sign that Exit did not run: it would have brought this count to 0.
    EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 1u)
        << text;
  }
  corelib::LogCapture log;
  const std::optional<value::Values> ran = entry->CallEntry("Exec", {Value("Exit()")});
  ASSERT_TRUE(ran);
  // Exec hands on the answer of the operation it ran. An empty list thus means that Exit ran,
  // where a refused text gives one false.
  EXPECT_TRUE(ran->empty()) << "Exit's answer: none";
  EXPECT_TRUE(log.Contains(exitLine));
  EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 0u);
}

TEST_F(MainTestMetalPage, AnErrorOfTheCalledOperationIsTheExecCallsError) {
  Make();
  // The local pointer keeps the function alive until after the Exec call.
  const value::FunctionPtr raising = value::MakeFunction(
      "raising", [](const value::Values&) -> value::Values { throw value::Error("the callback failed"); });
  const std::optional<value::Values> registration = entry->CallEntry("RegisterCallback", {Value(raising)});
  ASSERT_TRUE(registration && registration->size() == 2);
  // The second value of the registration is the callback's number, written into the text as a
  // literal: number 1 gives "CallbackFunction(1)". The error passes through both CallbackFunction
  // and Exec instead of turning into the false of a refused text.
  EXPECT_THROW(entry->Exec("CallbackFunction(" + std::to_string(*(*registration)[1].asInteger()) + ")"),
               value::Error);
}

// The quad on the GPU device: one unit before the main camera over the middle half of the view, it shows
// comm:documents/texture/img.jpg, 8 x 8 blocks of red 36 x (column block), green 36 x (row block) and
// blue 128, the image's top row at the quad's top; around it, the queue's output of an empty chain.
class MainTestMetalPixels : public MainTestMetalPage {
 protected:
  static constexpr int kSize = 64;
  // The base part comes first because it provides the settings and the clock. The device is
  // installed here, before a test makes its page, and the resolution equals the target's size, so
  // view and pixels match one to one.
  void SetUp() override {
    MainTestMetalPage::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the render test's quad");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(Engine().GetFramework().SetResolution({kSize, kSize}));
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp; gpu is then null and there is nothing to
    // uninstall.
    if (gpu) gpu_engine::GpuRenderDevice::Uninstall();
  }
  // Draws one frame into an off-screen target set as the queue's output and reads its pixels back.
  // A failed read gives an empty image, which the caller's size checks stop before any pixel is
  // touched.
  gpu::Image Draw() {
    target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, kSize, kSize),
        maths::vector2(kSize, kSize)));
    // The metadata above gives the size and kind, so it is pushed before the attachment and the
    // resource are made.
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    EXPECT_TRUE(target->CreateResource());
    runtime.Get<render::RenderQueue>().SetOutputRenderTarget(target,
                                                             target->GetAttachment(tamrixcore::TA_COLOR_0));
    Engine().GetFramework().Draw();
    return device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
  }
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  tamrixcore::RenderTargetPtr target;
};

TEST_F(MainTestMetalPixels, TheQuadShowsTheImageInTheMiddleOfTheView) {
  MakeAndInitialize();
  entry->CallEntry("SyncUpdate");
  const gpu::Image image = Draw();
  ASSERT_EQ(image.width, kSize);
  ASSERT_EQ(image.height, kSize);
  // The quad spans pixels 16 to 47 each way: image block b (8 texels) covers 4 pixels from 16 + 4b.
  for (int by = 0; by < 8; ++by)
    for (int bx = 0; bx < 8; ++bx) {
      // The + 2 samples the middle of a 4-pixel block, away from the blending at its edges. Block
      // 3 is read at 16 + 12 + 2 = 30 and expects 36 x 3 = 108; the tolerance of 3 absorbs the
      // JPEG's and the filter's losses.
      const std::uint8_t* p = image.at(16 + 4 * bx + 2, 16 + 4 * by + 2);
      EXPECT_NEAR(p[0], 36 * bx, 3) << bx << ", " << by;
      EXPECT_NEAR(p[1], 36 * by, 3) << bx << ", " << by;
      EXPECT_NEAR(p[2], 128, 3) << bx << ", " << by;
    }
  // Around it the main camera's blue clear shows through the empty chain.
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{61, 2}, std::pair{2, 61}, std::pair{61, 61}, std::pair{32, 8}}) {
    // The four corners lie outside the quad both ways. The point (32, 8) lies within its columns
    // but above its first row, 16, so it also catches a quad stretched only in height.
    const std::uint8_t* p = image.at(x, y);
    EXPECT_EQ(p[0], 0) << x << ", " << y;
    EXPECT_EQ(p[1], 0) << x << ", " << y;
    EXPECT_EQ(p[2], 255) << x << ", " << y;
  }
}

}  // namespace
}  // namespace glimmora::pages::tests
