// The output, input, template and runtime-control entries: the host's targets in the render queue,
// the camera texture published before the host gets the stream, the denoising effect made once,
// the template calls handed on, and the camera scene switched off and on.
#include <gtest/gtest.h>

#include <chrono>

#include "detection_sources/videodecet.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_manager_extension.h"
#include "entries_fixture.h"
#include "feature/script_garbage.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/resource_system.h"
#include "recording_operations.h"
#include "render/nodes/camera_node.h"

namespace glimmora::camera {
namespace {

using entry_testing::InstallModule;
using entry_testing::Journal;
using entry_testing::StartedEntryTest;

// Adds nothing to its base: Start, Make, Call and log are inherited, and the tests reach the
// services through runtime::Current().
class OutputEntries : public StartedEntryTest {};

TEST_F(OutputEntries, TheHostsFrameBuffersBecomeTheQueuesOutputs) {
  Start();
  // Neither argument of AttachRenderTarget carries a size, so the resolution is fixed before the
  // call for the 720 x 1280 checked on the output.
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({720, 1280});
  auto& queue = runtime::Current().Get<render::RenderQueue>();
  EXPECT_EQ(Call("AttachRenderTarget", {value::Int(3), value::Int(11)}), value::Bool(true));
  EXPECT_TRUE(log.Contains("platform android, fbo:3"));
  // The host's target sits in the blitter slot at index blitterCount, so the tests read it there.
  const tamrixcore::RenderTargetPtr output = queue.GetBlitter(render::RenderQueue::blitterCount).renderTarget;
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->GetHostFramebuffer(), 3u);
  EXPECT_EQ(output->GetSize(), maths::vector2(720, 1280));

  EXPECT_EQ(Call("AttachExtraRenderTarget", {value::Int(4), value::Int(12)}), value::Bool(true));
  ASSERT_NE(queue.GetExtraOutputRenderTarget(), nullptr);
  EXPECT_EQ(queue.GetExtraOutputRenderTarget()->GetHostFramebuffer(), 4u);
  // The arguments are a pair, frame buffer then texture: 4 comes back from the extra target and 12
  // from the extra texture.
  EXPECT_EQ(queue.GetExtraOutputTexture()->GetHostID(), 12u);
  // A second call replaces the first pair.
  Call("AttachRenderTarget", {value::Int(5), value::Int(13)});
  // The blitter is fetched again because output still holds the first target, whose frame buffer
  // is 3.
  EXPECT_EQ(queue.GetBlitter(render::RenderQueue::blitterCount).renderTarget->GetHostFramebuffer(), 5u);
}

// A host that looks up the capture texture when it is handed the stream.
class CaptureReadingAI : public host::RecordingAI {
 public:
  // The lookup has to happen inside this call. Once SetVideoTexture has returned, the texture
  // would be found whichever of the two steps came first. The base runs first so the stream is
  // still recorded.
  void OnUpdateStream(const tamrixcore::PixelStreamPtr& stream) override {
    RecordingAI::OnUpdateStream(stream);
    seen = runtime::Current().Get<tamrixcore::Engine>().GetResourceSystem().BoundTexture(
        engine::DeviceResource::DEVICE_CAPTURE);
  }
  // Stays null until a stream arrives, and then holds what the latest call found.
  tamrixcore::TexturePtr seen;
};

class CaptureReadingHost : public host::Dovrapp {
 public:
  // The pointer is to a member, so it lasts only as long as the host; the test keeps its
  // shared_ptr to read ai.seen afterwards.
  host::AI* GetAI() override { return &ai; }
  CaptureReadingAI ai;
};

// Builds its own entry and registers its host before Initialize, so that the stream goes to
// CaptureReadingHost. The proof is one of identity: the texture found during OnUpdateStream must
// be the very object the detection source holds after the call.
TEST_F(OutputEntries, TheCaptureTextureIsPublishedBeforeTheHostIsHandedTheStream) {
  auto host = std::make_shared<CaptureReadingHost>();
  runtime::Current().Get<host::BridgeModule>().Register(host);
  CameraEntry main(runtime::Current(), {.platform = Platform::Android});
  main.Initialize();
  // Taken after Initialize, so the difference of one checked at the end belongs to SetVideoTexture
  // alone.
  const int collections = runtime::Current().Get<feature::ScriptGarbage>().Collections();
  EXPECT_TRUE(main.SetVideoTexture(720, 1280, 7, tamrixcore::PF_R8G8B8A8));
  const tamrixcore::TexturePtr camera =
      runtime::Current().Get<detection_sources::videodecet>().Source().GetVideoTexture();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(host->ai.seen, camera);
  EXPECT_EQ(runtime::Current().Get<feature::ScriptGarbage>().Collections(), collections + 1);
}

TEST_F(OutputEntries, TheDenoisingEffectIsMadeOnceAndSwitchedAfterwards) {
  Start();
  auto camera = runtime::Current().Get<render::RenderQueue>().GetCamera("Output");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(Call("EnablePostEffect", {value::Bool(true)}), value::Bool(true));
  ASSERT_EQ(camera->camera->PostEffects().size(), 1u);
  // Kept as a pointer so the later calls can be shown to switch this same effect and not a new one
  // in its place.
  const tamrixcore::PostEffectPtr effect = camera->camera->PostEffects()[0];
  EXPECT_EQ(effect->GetScriptPath(), "comm:script/tamrixengine/posteffect/pdenoise");
  EXPECT_TRUE(effect->isEnabled());
  Call("EnablePostEffect", {value::Bool(false)});
  EXPECT_FALSE(effect->isEnabled());
  Call("EnablePostEffect", {value::Bool(true)});
  // A size of 1 rules out a second effect being added, and the pointer comparison after it rules
  // out a replacement.
  ASSERT_EQ(camera->camera->PostEffects().size(), 1u);
  EXPECT_EQ(camera->camera->PostEffects()[0], effect);
  EXPECT_TRUE(effect->isEnabled());
  // Anything but true disables.
  Call("EnablePostEffect", {value::Int(1)});
  // The effect was enabled just before, so an Int(1) taken as true would leave it on and fail
  // here.
  EXPECT_FALSE(effect->isEnabled());
}

// The composition root installs the engine layer, so Initialize finds (or makes) the effect scene.
TEST_F(OutputEntries, EnableMainScriptSwitchesTheRootNodeAndTheFrames) {
  CameraEntry& main = Start();
  double now = 10;
  // The clock reads now by reference, so assigning to now is all it takes to move the time.
  main.SetClock([&now] { return now; });
  main.SyncUpdate();
  const tamrixcore::ScenePtr scene =
      runtime::Current().Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
  ASSERT_NE(scene, nullptr);
  // Held across both calls so that the node switched off is the same one seen switched on again.
  const tamrixcore::NodePtr root = scene->GetRootNode();
  EXPECT_EQ(Call("EnableMainScript", {value::Bool(false)}), value::Bool(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "main, Disable rootNode "));
  EXPECT_TRUE(main.State().syncUpdateDisable);
  EXPECT_FALSE(root->Active());
  // Begin time of the last frame that ran. The clock then moves to 20, and an unchanged value
  // after SyncUpdate shows that the disabled entry skipped the frame.
  const double before = main.State().begintime;
  now = 20;
  main.SyncUpdate();  // no frame runs
  EXPECT_EQ(main.State().begintime, before);
  EXPECT_EQ(Call("EnableMainScript", {value::Bool(true)}), value::Bool(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "main, Enable rootNode "));
  EXPECT_TRUE(root->Active());
  main.SyncUpdate();
  // The clock has moved from 10 to 20 since the last frame that ran, yet def is expected to be
  // 0.03, so the pause does not show up in it as 10.
  EXPECT_DOUBLE_EQ(main.State().def, 0.03);
}

TEST_F(OutputEntries, WithoutAnEffectSceneEnableMainScriptStillSwitchesTheFrames) {
  CameraEntry& main = Start();
  // The effect scene's root node is gone (released by a host or a script).
  runtime::Current()
      .Get<engine::SceneManagerExtension>()
      .GetOrCreateScene("glimmoraScene")
      ->GetRootNode()
      ->Release();
  // The missing node is logged as an error but does not fail the call: it still answers true, and
  // syncUpdateDisable follows the argument both ways.
  EXPECT_EQ(Call("EnableMainScript", {value::Bool(false)}), value::Bool(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "main, root node not found"));
  EXPECT_TRUE(main.State().syncUpdateDisable);
  Call("EnableMainScript", {value::Bool(true)});
  EXPECT_FALSE(main.State().syncUpdateDisable);
}

TEST_F(OutputEntries, TheTemplateCallsReachTheirManagers) {
  // Make leaves the entry uninitialized, so the recorder is already in place when Initialize runs.
  CameraEntry& main = Make({.platform = Platform::Android});
  Journal journal;
  InstallModule<entry_testing::RecordingPhotoTemplates>(main, feature::modules::kPhotoTemplates, journal);
  main.Initialize();
  value::TablePtr four = value::Table::Make(), two = value::Table::Make();
  // Tables count from 1, so four holds 101 to 104 and two holds 201 and 202.
  for (std::int64_t i = 1; i <= 4; ++i) four->rawset(i, value::Int(100 + i));
  for (std::int64_t i = 1; i <= 2; ++i) two->rawset(i, value::Int(200 + i));
  // Five absent values which, after the id list, fill the six list arguments of a lyric or
  // quotation call.
  const value::Values none{value::Value(), value::Value(), value::Value(), value::Value(), value::Value()};
  auto lists = [&](const value::TablePtr& ids) {
    value::Values args{value::Value(ids)};
    args.insert(args.end(), none.begin(), none.end());
    return args;
  };
  // The lists go whole, whatever their count: the manager picks the set.
  EXPECT_EQ(Call("SetLyric", lists(four)), value::Bool(true));
  EXPECT_EQ(Call("SetLyric", lists(two)), value::Bool(true));
  // Comparing the whole journal checks the order and also that no other call was noted.
  EXPECT_EQ(journal, (Journal{"SetLyric 101 102 103 104", "SetLyric 201 202"}));
  journal.clear();
  EXPECT_EQ(Call("SetQuotation", lists(two)), value::Bool(true));
  EXPECT_EQ(Call("ShowLyric", {value::Bool(true)}), value::Bool(true));
  EXPECT_EQ(Call("ClearQuotation"), value::Bool(true));
  // The second argument is left absent; the recorder notes only the texture id.
  EXPECT_EQ(Call("SetMaskVideoTexture", {value::Int(9), value::Value()}), value::Bool(true));
  EXPECT_EQ(journal,
            (Journal{"SetQuotation 201 202", "ShowLyric true", "ClearQuotation", "SetMaskVideoTexture 9"}));
  // Without a video-template manager the morph answers as an empty one.
  EXPECT_EQ(Call("DoMorph", {value::Value(), value::Value(), value::Value()}), value::Bool(true));
  EXPECT_EQ(Call("SetElapsedTime", {value::Num(1.5)}), value::Bool(true));
}

// The host's lyric call written as text, lists of lists among its arguments, reaches the manager whole.
TEST_F(OutputEntries, ALyricCallWithNestedListsReachesTheManagerWhole) {
  CameraEntry& main = Make({.platform = Platform::Android});
  Journal journal;
  // The entry owns the module; photos is a reference into it, valid while the entry keeps it
  // installed.
  auto& photos =
      InstallModule<entry_testing::RecordingPhotoTemplates>(main, feature::modules::kPhotoTemplates, journal);
  main.Initialize();
  // The six lists are, in order, texture ids, colours, durations, sizes, positions and new flags.
  // The second item of each makes up the second element: 202, [0, 128, 0, 50], 3, [10, 20], [0, 0]
  // and false.
  EXPECT_EQ(main.Exec("SetLyric([201, 202], [[255, 255, 255, 100], [0, 128, 0, 50]], [2.5, 3], [[64, 32], "
                      "[10, 20]], [[0.5, -0.5], [0, 0]], [true, false])"),
            value::Values{value::Bool(true)});
  ASSERT_EQ(photos.lyrics.size(), 1u);
  ASSERT_EQ(photos.lyrics[0].Count(), 2);
  // Element counts from 1 and gathers one entry from each list, so a list shifted or flattened on
  // the way would show up in the fields below.
  const feature::TemplateTextElement second = photos.lyrics[0].Element(2);
  EXPECT_EQ(second.textureId, value::Int(202));
  // Checked first because the next lines dereference the table.
  ASSERT_TRUE(second.colour.asTable());
  EXPECT_EQ(second.colour.asTable()->length(), 4);
  EXPECT_EQ(second.colour.asTable()->rawget(2), value::Int(128));
  EXPECT_EQ(second.size.asTable()->rawget(1), value::Int(10));
  EXPECT_EQ(second.position.asTable()->rawget(2), value::Int(0));
  EXPECT_EQ(second.duration, value::Int(3));
  EXPECT_EQ(second.isNew, value::Bool(false));
}

TEST_F(OutputEntries, ResetsAndCollectionsAreLogged) {
  Start();
  auto& garbage = runtime::Current().Get<feature::ScriptGarbage>();
  int collected = 0;
  // Counts each collection through a local captured by reference.
  garbage.AddCollector([&collected] { ++collected; });
  EXPECT_EQ(Call("ResetFaceDetector"), value::Bool(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "ResetFaceDetector begin"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "ResetFaceDetector end"));
  EXPECT_EQ(Call("ThreadExit"), value::Bool(true));
  EXPECT_TRUE(log.Contains("[ThreadExit] collectgarbage start"));
  EXPECT_TRUE(log.Contains("[ThreadExit] collectgarbage end"));
  // The counter was at 0 before ResetFaceDetector, so 1 means that only ThreadExit has collected
  // so far.
  EXPECT_EQ(collected, 1);
  // This entry gives no answer, unlike the two above, so the counter is what shows that it ran.
  EXPECT_TRUE(Call("CollectScriptGarbage").isAbsent());
  EXPECT_EQ(collected, 2);
}

TEST_F(OutputEntries, PreloadingMaterialStartsThePreloadingService) {
  Start();
  // No answer comes back, so the start is judged by the registered service and its log line.
  EXPECT_TRUE(Call("PreloadingMaterial").isAbsent());
  auto& services = runtime::Current().Get<corelib::IServicesSystem>();
  EXPECT_TRUE(services.HasModule("tamrixutility.preloadservice"));
  // The service runs on its own thread and logs before it hands its first step to the script thread:
  // the frames deliver what it hands over until the line is there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The loop ends when the line is logged or when WaitUntil answers false, so a service that stays
  // silent cannot hang the test.
  while (!log.Contains(corelib::LogLevel::Info, "preloading materials") &&
         services.Inbox()->WaitUntil(deadline))
    services.DeliverAnswers();
  // Checked again because the loop can also end without the line.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "preloading materials"));
}

}  // namespace
}  // namespace glimmora::camera
