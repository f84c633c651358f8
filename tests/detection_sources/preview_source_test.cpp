// The editor preview source: the Face detector's landmarks as the ML shells' face input, and the
// camera picture the editor publishes under DEVICE_CAPTURE.
#include <gtest/gtest.h>

#include "detection/segment/facecnndetect.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/preview_video_detect.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "source_fixture.h"

namespace glimmora::detection_sources {
namespace {

using namespace detection_defined;

class PreviewSource : public testing::SourceTest {};

TEST_F(PreviewSource, LandmarksComeFromTheFaceDetectorPairwiseFaceAfterFace) {
  previewvideodetect preview(*rt);
  EXPECT_EQ(preview.GetPixelFacekeypointArray(), PixelPoints{});  // no Face detector at all
  faceseg& registry = rt->Get<faceseg>();
  auto detector = std::make_shared<facecnndetect>(*rt);
  detector->SetType(detectType::Face);
  registry.RegisterSeg(detectType::Face, detector);
  feed.For(MLServiceType(detectType::Face)).faces = {{{MLDataType::FACE_LANDMARK, {1, 2, 3, 4}}},
                                                     {{MLDataType::FACE_LANDMARK, {5, 6}}}};
  EXPECT_EQ(preview.GetPixelFacekeypointArray(), PixelPoints{});  // switched off
  registry.SetSegMark(detectType::Face, true);
  registry.Initialize(720, 1280);
  registry.Update(frame, 0.03);
  registry.GetSegKeypointArray(detectType::Face);
  EXPECT_EQ(preview.GetPixelFacekeypointArray(), (PixelPoints{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_TRUE(preview.GetFaces().empty());
  EXPECT_FALSE(preview.Offers(SourceOperation::Update));
}

TEST_F(PreviewSource, TheVideoFrameShowsWhatIsPublishedAsTheCapture) {
  previewvideodetect preview(*rt);
  EXPECT_EQ(preview.GetVideoFrame(), nullptr);  // nothing published yet
  auto capture = std::make_shared<tamrixcore::TextureEntity>();
  capture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(2, 1), std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  ASSERT_TRUE(capture->CreateResource());
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, capture);
  tamrixcore::PixelStreamPtr stream = preview.GetVideoFrame();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetSize(), maths::vector2(2, 1));
  EXPECT_EQ(stream->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(PreviewSource, SetFacesIsRefusedWithoutAFrameSize) {
  previewvideodetect preview(*rt);
  preview.SetFaces(testing::RawFace());
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "videodecet:SetFaces: the source has no frame size"));
  EXPECT_TRUE(preview.GetFaces().empty());
  EXPECT_TRUE(preview.GetNewFaceLandMark().empty());
}

}  // namespace
}  // namespace glimmora::detection_sources
