// The desktop test sources: body points from a body point file, faces from the face tracker on each
// image, and body points written back from outside.
#include <gtest/gtest.h>

#include "detection_sources/body_video_detect.h"
#include "detection_sources/tracked_video_detect.h"
#include "detection_sources/vnect_video_detect.h"
#include "recorded_source_fixture.h"

namespace glimmora::detection_sources {
namespace {

std::string BodyLine(int numbers) {
  std::string line;
  for (int i = 1; i <= numbers; ++i) line += (i > 1 ? " " : "") + std::to_string(i * 10);
  return line + "\n";
}

class OtherSources : public testing::RecordedSourceTest {};

TEST_F(OtherSources, TheBodySourceKeepsEachLineLessItsLastNumberAndDrawsFourteenPoints) {
  Record(3, BodyLine(29) + BodyLine(30));
  windowsvideodetect_body body(*rt, &queue);
  body.Initialize("test:palm/", "output%04d.jpg", "point.txt");
  ASSERT_TRUE(body.WaitForLoads());
  EXPECT_TRUE(Next(body));
  ASSERT_TRUE(body.GetBodyPoints());
  EXPECT_EQ(body.GetBodyPoints()->size(), 28u);
  EXPECT_TRUE(body.pointrender->isshow);
  EXPECT_EQ(body.pointrender->vertexstream->GetVertexCount(), 14u);
  EXPECT_TRUE(Next(body));
  EXPECT_EQ(body.GetBodyPoints()->size(), 29u);
  EXPECT_TRUE(Next(body));  // no line for image 3
  EXPECT_EQ(body.GetBodyPoints(), std::nullopt);
  EXPECT_FALSE(body.Update(0));
  EXPECT_EQ(body.GetVideoSize(), FrameSize(1080, 1920));
  EXPECT_TRUE(body.GetFaces().empty());
  EXPECT_FALSE(body.Offers(SourceOperation::RemoveNewframeCallback));
}

TEST_F(OtherSources, TheVideoSourceTakesTheTrackersFacesForTheImagesSize) {
  Record(2, "");
  std::vector<mlservice::TrackedFace> tracked;
  for (int f = 0; f < 4; ++f) {
    mlservice::TrackedFace face;
    for (int k = 0; k < 106; ++k) face.landmarks.insert(face.landmarks.end(), {1.0 + f, 2.0 + k % 14});
    face.angles = {5, 6, 7};
    tracked.push_back(face);
  }
  rt->Get<mlservice::PelkModule>().State().faces = tracked;
  windowsvideodetect_video video(*rt, &queue);
  video.Initialize("test:palm/", "output%04d.jpg", "point.txt");
  EXPECT_EQ(rt->Get<mlservice::PelkModule>().State().maxFaces, 3);
  Next(video);
  EXPECT_TRUE(Next(video));
  const FaceList& faces = video.GetFaces();
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(faces[0]->GetFrameSize(), FrameSize(8, 16));
  EXPECT_EQ(faces[2]->GetRotation(), maths::vector3(5, 6, 7));
  int shown = 0;
  for (const auto& render : video.pointrenders.renders) shown += render->isshow ? 1 : 0;
  EXPECT_EQ(shown, 3);
  ASSERT_EQ(video.GetActions().size(), 3u);
  for (const ActionList& person : video.GetActions()) EXPECT_TRUE(person.empty());
  EXPECT_EQ(video.GetBodyPoints(), NumberList{});
  EXPECT_FALSE(video.Update(0));
}

TEST_F(OtherSources, TheVnectSourceHandsBodyPointsThroughAndItsFramesPixels) {
  Record(2, "");
  windowsvideodetect_vnect vnect(*rt, &queue);
  vnect.Initialize("test:palm/", "output%04d.jpg", "point.txt");
  int calls = 0;
  const value::FunctionPtr callback = value::MakeFunction("count", [&](const value::Values&) {
    ++calls;
    return value::Values{};
  });
  vnect.AddNewframeCallback(callback);
  EXPECT_EQ(vnect.GetBodyPoints(), std::nullopt);
  EXPECT_FALSE(Next(vnect));
  vnect.Update(0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(vnect.GetVideoFrame(), nullptr);
  const tamrixcore::PixelStreamPtr frame = vnect.GetVideoFrameRGB();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetSize(), maths::vector2(8, 16));
  EXPECT_EQ(vnect.GetCurrentFrame(), vnect.GetVideoTexture());
  vnect.SetBodyPoints({1, 2, 3});
  EXPECT_EQ(vnect.GetBodyPoints(), (NumberList{1, 2, 3}));
  EXPECT_EQ(vnect.GetVideoSize(), FrameSize(184, 368));
}

}  // namespace
}  // namespace glimmora::detection_sources
