// The recorded-frames source: images play in order and loop, line N of the point file gives image N
// its faces and actions (built for 720 x 1280), broken lines keep their place, write-backs stay in
// the stored line, and each frame reaches the callbacks before the detectors; a landmark point file
// beside the point file gives the faces, with their extra landmarks.
#include "detection_sources/file_video_detect.h"

#include <gtest/gtest.h>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "recorded_source_fixture.h"

namespace glimmora::detection_sources {
namespace {

using testing::FaceBlock;
using testing::PersonBlock;

class FileSource : public testing::RecordedSourceTest {
 protected:
  windowsvideodetect_file& Start(int frames, const std::string& pointText) {
    Record(frames, pointText);
    source = std::make_unique<windowsvideodetect_file>(*rt, &queue);
    source->Initialize("test:palm/", "output%04d.jpg", "point.txt");
    EXPECT_TRUE(source->WaitForLoads());
    return *source;
  }
  // Lines "1<blocks>", one per entry.
  static std::string Lines(const std::vector<std::string>& blocks) {
    std::string text;
    for (const std::string& block : blocks) text += "1" + block + "\n";
    return text;
  }

  std::unique_ptr<windowsvideodetect_file> source;
};

TEST_F(FileSource, ALineWithOnlyItsFirstNumberHasNoFacesAndOneEmptyPersonList) {
  windowsvideodetect_file& file = Start(2, "5\n");
  EXPECT_TRUE(file.GetFaces().empty());  // before the first Update
  EXPECT_TRUE(file.GetActions().empty());
  EXPECT_TRUE(Next(file));
  EXPECT_EQ(file.frameindex, 1);
  EXPECT_TRUE(file.GetFaces().empty());
  ASSERT_EQ(file.GetActions().size(), 1u);
  EXPECT_TRUE(file.GetActions()[0].empty());
  EXPECT_EQ(file.GetPixelFacekeypointArray(), PixelPoints{});
}

TEST_F(FileSource, FaceAndHandActionsFollowTheFaceCodeAndTheHandRectangle) {
  using detection_defined::triggerType::OK;
  windowsvideodetect_file& file =
      Start(3, Lines({PersonBlock(0), PersonBlock(2, 100, OK), PersonBlock(0) + PersonBlock(4, 200, OK)}));
  Next(file);  // face code 0, no hand: a face and no action
  ASSERT_EQ(file.GetFaces().size(), 1u);
  ASSERT_EQ(file.GetActions().size(), 1u);
  EXPECT_TRUE(file.GetActions()[0].empty());

  Next(file);  // face action 2 and a hand: face action first, both for 720 x 1280
  const ActionList& actions = file.GetActions().at(0);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0]->GetActionID(), 2);
  EXPECT_EQ(actions[1]->GetActionID(), OK);
  for (const auto& action : actions) EXPECT_EQ(action->size, FrameSize(720, 1280));
  actioninfo centre(FrameSize(720, 1280));
  centre.PushCenter(200, 300);
  EXPECT_EQ(actions[0]->GetCenter(), centre.GetCenter());
  EXPECT_EQ(file.GetFaces()[0]->GetFrameSize(), FrameSize(720, 1280));

  Next(file);  // two persons: one person list with the actions of both
  EXPECT_EQ(file.GetFaces().size(), 2u);
  ASSERT_EQ(file.GetActions().size(), 1u);
  EXPECT_EQ(file.GetActions()[0].size(), 2u);
}

TEST_F(FileSource, ImagesWithoutALineHaveNoFacesAndTheSequenceLoopsBackToLineOne) {
  std::vector<std::string> blocks;
  for (int k = 0; k < 8; ++k) blocks.push_back(PersonBlock(0, -1, 0, 10.0f * (k + 1)));
  windowsvideodetect_file& file = Start(10, Lines(blocks));
  EXPECT_EQ(file.LineCount(), 8u);
  for (int image = 1; image <= 10; ++image) {
    EXPECT_TRUE(Next(file));
    ASSERT_EQ(file.frameindex, image);
    EXPECT_EQ(file.GetFaces().size(), image <= 8 ? 1u : 0u) << image;
  }
  EXPECT_TRUE(file.GetActions().empty());
  EXPECT_TRUE(file.pointrenders.renders[0]->isshow == false);
  Next(file);
  EXPECT_EQ(file.frameindex, 1);
  ASSERT_EQ(file.GetFaces().size(), 1u);
  EXPECT_EQ(file.GetFaces()[0]->PixelKeypoint[0], maths::vector2(10, 20));
  EXPECT_TRUE(file.pointrenders.renders[0]->isshow);
  EXPECT_FALSE(file.pointrenders.renders[1]->isshow);
}

TEST_F(FileSource, AWriteBackStaysInTheLineWhenTheSequenceComesRoundAgain) {
  windowsvideodetect_file& file = Start(4, Lines({PersonBlock(0), PersonBlock(0), PersonBlock(0)}));
  for (int i = 0; i < 3; ++i) Next(file);
  ASSERT_EQ(file.frameindex, 3);
  file.UpdateKeypoints(1, {{0.5f, -0.25f}});
  file.UpdateKeypoints(2, {{0.0f, 0.0f}});  // no second face: no effect
  for (int i = 0; i < 4; ++i) Next(file);
  ASSERT_EQ(file.frameindex, 3);
  EXPECT_EQ(file.GetFaces()[0]->Keypoint[0], maths::vector2(0.5f, -0.25f));
  file.PushNewFaceLandMark();
  ASSERT_FALSE(bridge->ai.pushedLandmarks.empty());
  EXPECT_EQ(bridge->ai.pushedLandmarks.back().size(), 212u);
  EXPECT_FLOAT_EQ(bridge->ai.pushedLandmarks.back()[0], 540.0f);  // (0.5 + 1) / 2 * 720
}

TEST_F(FileSource, TheVideoSizeAndFrameAreThoseOfTheCurrentImage) {
  windowsvideodetect_file& file = Start(2, "1\n");
  Next(file);
  file.Update(0);  // the first image has arrived
  EXPECT_EQ(file.GetVideoSize(), FrameSize(8, 16));
  const tamrixcore::PixelStreamPtr frame = file.GetVideoFrameRGB();
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->pixels.size(), 8u * 16u * 4u);
  EXPECT_NEAR(frame->pixels[0], 20, 3);  // frame 1's red
  EXPECT_EQ(file.GetVideoFrame(), frame);
}

TEST_F(FileSource, NewFrameCallbacksRunBeforeTheDetectorsSeeTheFrame) {
  windowsvideodetect_file& file = Start(2, "1\n1\n");
  std::vector<bool> registrySized;
  const value::FunctionPtr callback = value::MakeFunction("seen", [&](const value::Values&) {
    registrySized.push_back(rt->Get<faceseg>().GetTexSize().first.has_value());
    return value::Values{};
  });
  file.AddNewframeCallback(callback);
  Next(file);
  EXPECT_EQ(registrySized, std::vector<bool>{false});
  EXPECT_TRUE(rt->Get<faceseg>().GetTexSize().first.has_value());
  EXPECT_FALSE(file.Update(0));  // the same image: no callback
  EXPECT_EQ(registrySized.size(), 1u);
  file.RemoveNewframeCallback(callback);
  Next(file);
  EXPECT_EQ(registrySized.size(), 1u);
}

TEST_F(FileSource, BrokenLinesAreLoggedWithTheirNumberAndKeepTheirPlace) {
  windowsvideodetect_file& file =
      Start(5, "1 2 three\n1" + PersonBlock(0) + "\n1 2 3\n1 nan\n1" + PersonBlock(0) + "\n");
  EXPECT_EQ(file.LineCount(), 5u);
  for (int line : {1, 3, 4})
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "line " + std::to_string(line) + ":"));
  for (int image = 1; image <= 5; ++image) {
    Next(file);
    EXPECT_EQ(file.GetFaces().size(), image == 2 || image == 5 ? 1u : 0u) << image;
  }
}

TEST_F(FileSource, AMissingFrameFolderOrPointFileIsAClearError) {
  source = std::make_unique<windowsvideodetect_file>(*rt, &queue);
  source->Initialize("test:nowhere/", "output%04d.jpg", "point.txt");
  source->WaitForLoads();
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "the frame folder test:nowhere/ does not exist"));
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "cannot open the point file"));
  EXPECT_FALSE(source->Update(0.1) && !source->GetFaces().empty());
  EXPECT_TRUE(source->GetFaces().empty());
}

TEST_F(FileSource, ActionsGoToTheHostUnfilteredAndTheDebugPointsCanBeSwitchedOff) {
  windowsvideodetect_file& file = Start(3, Lines({PersonBlock(0), PersonBlock(0), PersonBlock(0)}));
  file.ActiveActions({1, 512});
  EXPECT_EQ(bridge->ai.activeActions, (std::vector<std::vector<std::int64_t>>{{1, 512}}));
  Next(file);
  EXPECT_TRUE(file.pointrenders.renders[0]->isshow);
  file.SetDebugPointShow(false);
  EXPECT_TRUE(file.pointrenders.renders[0]->isshow);  // until the next new frame
  Next(file);
  EXPECT_FALSE(file.pointrenders.renders[0]->isshow);
  EXPECT_FALSE(file.Offers(SourceOperation::GetTriggerFlags));
  EXPECT_FALSE(file.Offers(SourceOperation::SetCnnSegMark));
  EXPECT_EQ(file.GetBodyPoints(), NumberList{});
}

// landmarks.txt beside point.txt: the faces (landmarks, extended points as extra landmarks) are its
// lines', the actions still the point file's; the debug points and write-backs follow its faces.
TEST_F(FileSource, ALandmarkFileGivesTheFacesAndTheirExtraLandmarksThePointFileTheActions) {
  using detection_defined::triggerType::OK;
  dir.Write("palm/landmarks.txt",
            "1 0 0" + FaceBlock(true, 30) + "\n2 0 0" + FaceBlock(true, 40) + FaceBlock(false, 50) + "\n");
  windowsvideodetect_file& file = Start(3, Lines({PersonBlock(2, 100, OK), PersonBlock(0), PersonBlock(0)}));
  ASSERT_TRUE(file.HasLandmarkFile());
  EXPECT_EQ(file.LandmarkLineCount(), 2u);
  EXPECT_TRUE(file.Offers(SourceOperation::GetExtraPixelFacekeypointArray));

  Next(file);
  ASSERT_EQ(file.GetFaces().size(), 1u);
  const faceinfo& face = *file.GetFaces()[0];
  EXPECT_EQ(face.PixelKeypoint[1], maths::vector2(31, 22));
  ASSERT_EQ(face.ExtraKeypoint.size(), 134u);
  EXPECT_EQ(face.blocking.size(), 106u);
  ASSERT_EQ(file.GetActions().size(), 1u);
  EXPECT_EQ(file.GetActions()[0].size(), 2u);  // the point file's face and hand actions
  const std::optional<PixelPoints> extra = file.GetExtraPixelFacekeypointArray();
  ASSERT_TRUE(extra);
  ASSERT_EQ(extra->size(), 134u);
  EXPECT_NEAR((*extra)[133].x, 30 + 200 + 133, 1e-3);
  EXPECT_NEAR((*extra)[133].y, 20 + 3 * 133, 1e-3);
  EXPECT_EQ(file.GetPixelFacekeypointArray()->at(0), maths::vector2(30, 20));
  file.PushNewFaceAdavanceLandmark();
  ASSERT_EQ(bridge->ai.pushedAdvanceLandmarks.size(), 1u);
  ASSERT_EQ(bridge->ai.pushedAdvanceLandmarks[0].size(), 268u);
  EXPECT_NEAR(bridge->ai.pushedAdvanceLandmarks[0][0], 230, 1e-3);

  Next(file);  // two faces, the second without extended points: no extra landmarks to send
  ASSERT_EQ(file.GetFaces().size(), 2u);
  EXPECT_TRUE(file.GetFaces()[1]->ExtraKeypoint.empty());
  EXPECT_EQ(file.GetExtraPixelFacekeypointArray()->size(), 134u);
  file.PushNewFaceAdavanceLandmark();
  EXPECT_EQ(bridge->ai.pushedAdvanceLandmarks.size(), 1u);
  EXPECT_TRUE(file.pointrenders.renders[1]->isshow);
  EXPECT_TRUE(file.GetActions()[0].empty());
  file.UpdateKeypoints(2, {{0.5f, -0.25f}});
  EXPECT_EQ(file.GetFaces()[1]->Keypoint[0], maths::vector2(0.5f, -0.25f));

  Next(file);  // the landmark file has no third line: no faces, while the point file has one
  EXPECT_TRUE(file.GetFaces().empty());
  EXPECT_EQ(file.GetActions().size(), 1u);
  EXPECT_FALSE(file.pointrenders.renders[0]->isshow);
}

// Without a landmark file the faces are the point file's, without extra landmarks, and none go to
// the host; a landmark file alone (an empty point file) gives faces and no actions.
TEST_F(FileSource, TheFacesHaveExtraLandmarksOnlyFromALandmarkFile) {
  {
    windowsvideodetect_file& file = Start(1, Lines({PersonBlock(0)}));
    EXPECT_FALSE(file.HasLandmarkFile());
    Next(file);
    ASSERT_EQ(file.GetFaces().size(), 1u);
    EXPECT_TRUE(file.GetFaces()[0]->ExtraKeypoint.empty());
    EXPECT_EQ(file.GetExtraPixelFacekeypointArray(), PixelPoints{});
    file.PushNewFaceAdavanceLandmark();
    EXPECT_TRUE(bridge->ai.pushedAdvanceLandmarks.empty());
  }
  dir.Write("palm/landmarks.txt", "1 0 0" + FaceBlock() + "\n");
  windowsvideodetect_file& file = Start(1, "");
  Next(file);
  ASSERT_EQ(file.GetFaces().size(), 1u);
  EXPECT_EQ(file.GetFaces()[0]->ExtraKeypoint.size(), 134u);
  EXPECT_TRUE(file.GetActions().empty());
}

// body.txt beside point.txt: image N's body points are line N's numbers less the last, whatever the
// line's length; an image without a line has none, and the loop finds line 1 again.
TEST_F(FileSource, ABodyFileGivesEachImageItsLinesBodyPoints) {
  std::string full;  // 14 points and a score: 29 numbers kept
  NumberList kept;
  for (int k = 0; k < 29; ++k) {
    full += std::to_string(10 * k) + " ";
    kept.push_back(10.0 * k);
  }
  dir.Write("palm/body.txt", full + "7\n1.5 -2 3 9\n");
  windowsvideodetect_file& file = Start(3, Lines({PersonBlock(0)}));
  EXPECT_EQ(file.BodyLineCount(), 2u);
  EXPECT_EQ(file.GetBodyPoints(), NumberList{});  // before the first image
  const std::vector<NumberList> expected = {kept, {1.5, -2, 3}, {}, kept};
  for (std::size_t image = 0; image < expected.size(); ++image) {
    Next(file);
    EXPECT_EQ(file.GetBodyPoints(), expected[image]) << "image " << image + 1;
  }
  ASSERT_EQ(file.GetFaces().size(), 1u);  // the faces and actions are still the point file's
}

}  // namespace
}  // namespace glimmora::detection_sources
