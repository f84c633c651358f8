// The page's services as scripts require them (by path and by dotted name): their operations reach
// the runtime's one object of each module, arguments converted by the operations' signatures (a
// wrong kind refused with a logged message and no answer), a colon call as a plain one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/global_flags.h"
#include "cutter_stage.h"
#include "pages/cutter/android_ios_video_cutter.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "platform/corelib/log.h"
#include "script/script_host.h"

namespace glimmora::pages::cutter::testing {
namespace {

using value::Value;

// Runs Lua chunks against the page's modules and checks both sides of the bridge. Run hands the
// stage's scene and camera to the script host as globals, compiles the text, runs it and gives
// back the one string the chunk returns. Each test packs its results into that string, then looks
// at the C++ objects held by runtime::Current() to see that the script's calls changed them.
class ScriptModulesTest : public CutterStage {
 protected:
  std::string Run(const char* text) {
    script::ScriptHost& host = runtime::Current().Get<script::ScriptHost>();
    host.SetGlobal("page_scene", Value(scene_));
    host.SetGlobal("main_camera", Value(camera_));
    const script::CompileResult compiled = host.CompileText("test:cutter.lua", text);
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    // EXPECT_TRUE records a failure but goes on, so this second check keeps a chunk that did not
    // compile from being run.
    if (!compiled.ok()) return {};
    const std::optional<Value> answer = host.Run(compiled.chunk);
    // A failed run and an answer of another type both become a text that no expected list equals,
    // so the optional is not read while empty.
    return answer && answer->isString() ? *answer->asString() : std::string("(no answer)");
  }
};

TEST_F(ScriptModulesTest, TheAudioModulesAndTheProxyAnswerAsTheirObjects) {
  corelib::LogCapture log;
  // The extra parentheses in put cut a call's results to the first one, and a call that gives
  // nothing is recorded as nil.
  const std::string answer = Run(R"(
      local S = require "assets.script.audio.audio_stretch"
      local R = require "assets/script/audio/audio_record"
      local P = require "assets.script.smartEnhanceProxy"
      local out = {}
      local function put(...) out[#out + 1] = tostring((...)) end
      put(S.Start())
      put(S:CreartAudioStretch(page_scene))
      put(S.SetParam("comm:a.wav"))
      put(S.SetParam("comm:a.wav", 1.5))
      put(S.Start())
      put(S:Stop())
      put(R.CreartAudioRecord(page_scene))
      put(R.StartRecord())
      put(R.StopRecord())
      put(P.IsInit())
      P.Init(main_camera)
      P:Enable(2, 300)
      P.OnUpdated(1)
      P.OnUpdated(0.15)
      put(P.IsInit())
      put(P.TRANSITION)
      return table.concat(out, ",")
  )");
  // In order: Start is false before a stretch exists, creation is true, SetParam without a speed
  // is nil, the next three calls are true, then three for the recorder, IsInit before and after
  // Init, and the constant 1.
  EXPECT_EQ(answer, "false,true,nil,true,true,true,true,true,true,false,true,1");
  EXPECT_TRUE(log.Contains("AudioStretch.SetParam: argument 2 is refused"));
  const AudioStretch& stretch = runtime::Current().Get<AudioStretch>();
  EXPECT_EQ(stretch.path, "comm:a.wav");
  EXPECT_EQ(stretch.speed, 1.5);
  EXPECT_TRUE(runtime::Current().Get<AudioRecord>().isInit);
  const SmartEnhanceProxy& proxy = runtime::Current().Get<SmartEnhanceProxy>();
  EXPECT_EQ(proxy.state, SmartEnhanceProxy::TRANSITION);
  // The update of 1 s only starts the clock, then 0.15 s of 300 ms gives 0.5. A missing parameter
  // reads as -1 and fails.
  EXPECT_DOUBLE_EQ(proxy.post->post->GetParameter("split_ratio").asNumber().value_or(-1), 0.5);
}

TEST_F(ScriptModulesTest, TheSelectorForwardsToThePhonesSourceOnAPhone) {
  core::HostFlags flags = core::Flags();
  flags.platform = core::Platform::Android;
  // The platform has to be in place before the script's first call, because the selector keeps its
  // first choice.
  core::SetFlags(flags);
  const std::string answer = Run(R"(
      local V = require "assets.script.videocutter.video_cutter"
      V.Initialize(main_camera, "test:palm/", "output%04d.jpg", "point.txt")
      local placeholder = V.GetVideoTexture()
      V:SetTexture({720, 1280}, 42)
      local texture, alpha = V.GetVideoTexture()
      return table.concat({tostring(V.Update(0.1)), tostring(placeholder ~= nil), tostring(texture ~= placeholder),
                           tostring(alpha)}, ",")
  )");
  EXPECT_EQ(answer, "true,true,true,nil");
  const AndroidIosVideoCutter& phones = runtime::Current().Get<AndroidIosVideoCutter>();
  ASSERT_NE(phones.mCamTexEntity, nullptr);
  EXPECT_EQ(phones.mCamTexEntity->GetHostID(), 42u);
  EXPECT_EQ(Named("DEVICE_CAPTURE"), phones.mCamTexEntity);
}

}  // namespace
}  // namespace glimmora::pages::cutter::testing
