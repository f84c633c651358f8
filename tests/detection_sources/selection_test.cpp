// The selector: it decides when it is made (and when a host asks it to choose again), on the editor
// and platform flags, which source serves every requester, registers the editor's substitute bridge in editor
// mode, and hands the ML shells the selected source's landmarks.
#include <gtest/gtest.h>

#include "detection/ml/landmark_input.h"
#include "detection/support/ml_fixture.h"
#include "detection_sources/android_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/preview_video_detect.h"
#include "detection_sources/videodecet.h"
#include "platform/editor/edit_system.h"
#include "platform/host/dovrapp.h"
#include "platform/host/fake_dovrapp.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection_sources {
namespace {

using detection::testing::FlagScope;

class Webcam : public CameraVideoDetect {
 public:
  explicit Webcam(bool opens) : opens_(opens) {}
  bool TryOpenCamera() override { return opens_; }

 private:
  bool opens_;
};

class RecordedFrames : public basevideodetect {};

class Selection : public detection::testing::MlTest {
 protected:
  basevideodetect& Selected() { return rt->Get<videodecet>().Source(); }
  // The flags and sources below are set after the runtime installed: the selector chooses again.
  basevideodetect& Chosen() {
    rt->Get<videodecet>().ChooseSource(*rt);
    return Selected();
  }
  void InstallDesktop(bool cameraOpens) {
    DesktopSources& desktop = rt->Get<DesktopSources>();
    desktop.camera = [cameraOpens] { return std::make_shared<Webcam>(cameraOpens); };
    desktop.file = [] { return std::make_shared<RecordedFrames>(); };
  }
};

TEST_F(Selection, AndroidOrIosGiveTheDeviceSource) {
  for (const char* flag : {"_PLATFORM_ANDROID", "_PLATFORM_IOS"}) {
    SCOPED_TRACE(flag);
    glimmora::testing::TestRuntime own;
    FlagScope platform(flag);
    own->Get<videodecet>().ChooseSource(*own);
    EXPECT_NE(dynamic_cast<androidvideodetect*>(&own->Get<videodecet>().Source()), nullptr);
  }
}

TEST_F(Selection, TheDesktopFlagGivesTheWebcamWhenItOpensElseTheRecordedFrames) {
  for (const char* flag : {"_PLATFORM_WINDOWS", "_PLATFORM_MACOS"})
    for (bool opens : {true, false}) {
      SCOPED_TRACE(std::string(flag) + (opens ? " camera opens" : " no camera"));
      glimmora::testing::TestRuntime own;
      FlagScope platform(flag);
      DesktopSources& desktop = own->Get<DesktopSources>();
      desktop.camera = [opens] { return std::make_shared<Webcam>(opens); };
      desktop.file = [] { return std::make_shared<RecordedFrames>(); };
      own->Get<videodecet>().ChooseSource(*own);
      basevideodetect& source = own->Get<videodecet>().Source();
      EXPECT_EQ(dynamic_cast<Webcam*>(&source) != nullptr, opens);
      EXPECT_EQ(dynamic_cast<RecordedFrames*>(&source) != nullptr, !opens);
    }
}

TEST_F(Selection, SelectionRunsOnceAndLaterChangesDoNotSwitchSources) {
  FlagScope platform("_PLATFORM_WINDOWS");
  InstallDesktop(false);
  basevideodetect* first = &Chosen();
  EXPECT_NE(dynamic_cast<RecordedFrames*>(first), nullptr);
  // A camera attached later, or another platform flag, changes nothing.
  InstallDesktop(true);
  FlagScope android("_PLATFORM_ANDROID");
  EXPECT_EQ(&Selected(), first);
}

TEST_F(Selection, TheEditorNotPlayingGivesThePreviewSourceAndTheSubstituteBridge) {
  FlagScope editorMode("_SELVOREDITOR");
  FlagScope platform("_PLATFORM_ANDROID");
  basevideodetect& source = Chosen();
  EXPECT_NE(dynamic_cast<previewvideodetect*>(&source), nullptr);
  EXPECT_NE(dynamic_cast<host::FakeDovrapp*>(rt->Get<host::BridgeModule>().Require()), nullptr);
  // Starting play later does not switch sources.
  rt->Get<editor::EditSystem>().SetPlay(true);
  EXPECT_EQ(&Selected(), &source);
  // Its landmarks are empty while the Face detector has no result.
  EXPECT_EQ(source.GetPixelFacekeypointArray(), PixelPoints{});
}

TEST_F(Selection, TheEditorPlayingSelectsByThePlatformFlags) {
  FlagScope editorMode("_SELVOREDITOR");
  FlagScope platform("_PLATFORM_IOS");
  rt->Get<editor::EditSystem>().SetPlay(true);
  EXPECT_NE(dynamic_cast<androidvideodetect*>(&Chosen()), nullptr);
  EXPECT_NE(dynamic_cast<host::FakeDovrapp*>(rt->Get<host::BridgeModule>().Require()), nullptr);
}

TEST_F(Selection, WithoutAPlatformFlagTheEmptySourceServesAndTheErrorIsLogged) {
  basevideodetect& source = Chosen();
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "videodecet: no platform flag is set"));
  EXPECT_TRUE(source.GetFaces().empty());
  EXPECT_FALSE(source.Update(0.03));
  EXPECT_FALSE(source.Offers(SourceOperation::SetCnnSegMark));
  EXPECT_EQ(source.GetTriggerFlags(), 0);
}

TEST_F(Selection, ADesktopWithoutItsSourcesServesTheEmptySource) {
  FlagScope platform("_PLATFORM_MACOS");
  EXPECT_EQ(typeid(Chosen()), typeid(basevideodetect));
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "no desktop detection source"));
}

TEST_F(Selection, TheShellsReadTheSelectedSourcesLandmarks) {
  FlagScope platform("_PLATFORM_ANDROID");
  EXPECT_EQ(rt->Get<LandmarkInput>().GetPixelFacekeypointArray(), std::nullopt);
  Chosen();  // the source has no landmarks before its first host refresh
  EXPECT_EQ(rt->Get<LandmarkInput>().GetPixelFacekeypointArray(), std::nullopt);
  auto& device = dynamic_cast<androidvideodetect&>(Selected());
  device.keyPointArray = PixelPoints{{3, 4}};
  EXPECT_EQ(rt->Get<LandmarkInput>().GetPixelFacekeypointArray(), (PixelPoints{{3, 4}}));
}

}  // namespace
}  // namespace glimmora::detection_sources
