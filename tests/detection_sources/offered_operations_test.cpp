// The operations the sources over camera frames offer (what a script may call on each): the device
// source the host feeds, the webcam and the recorded frames, by name in the enumeration's order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "detection_sources/android_video_detect.h"
#include "detection_sources/camera_video_detect.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/source_operations.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {
namespace {

// Asks the source about each operation by index from 0 up to kSourceOperationCount, so the
// enumeration's values have to run without gaps. The names come out in that order whatever order a
// source declares them in.
std::string Offered(const basevideodetect& source) {
  std::string names;
  for (std::size_t i = 0; i < kSourceOperationCount; ++i) {
    const auto operation = static_cast<SourceOperation>(i);
    if (!source.Offers(operation)) continue;
    // The space goes in front of every name but the first, so the text has none at either end and
    // can be compared as a whole.
    if (!names.empty()) names += " ";
    names += SourceOperationName(operation);
  }
  return names;
}

// The sources are asked straight after construction, without Initialize, a queue or a frame, so
// what is compared is the offer each has from the start.
TEST(OfferedOperations, EachFrameSourceOffersItsOperations) {
  runtime::Runtime& rt = runtime::Current();
  struct Case {
    const char* name;
    std::shared_ptr<basevideodetect> source;
    const char* offered;
  };
  // Each text must match letter for letter and in the enumeration's order, so a renamed, moved or
  // added operation means editing the rows that offer it. The rows differ in a few places:
  // GetTriggerFlags, switchHandSignal and SetuseInternalDetectFace are the device's alone,
  // SetDebugPointShow is missing from the device, GetBodyPoints and GetExtrapoints from the
  // webcam, and SetCnnSegMark and Swicth2LinearSpace from the recorded frames.
  const Case cases[] = {
      {"device", std::make_shared<androidvideodetect>(rt),
       "Initialize Update GetFaces GetActions GetPixelFacekeypointArray "
       "GetExtraPixelFacekeypointArray GetVideoTexture GetVideoFrame GetVideoFrameRGB "
       "GetVideoSize SetTexture AddNewframeCallback RemoveNewframeCallback ActiveActions "
       "launchDetectFlag resetDetectFlag GetTriggerFlags SetCnnSegMark PushNewFaceLandMark "
       "PushNewFaceAdavanceLandmark SetShow GetBodyPoints SetBodyPoints GetExtrapoints "
       "Swicth2LinearSpace ShowKeypoint switchHandSignal SetuseInternalDetectFace "
       "GetNewFaceLandMark SetFaces isAction"},
      {"webcam", std::make_shared<windowsvideodetect_camera>(rt),
       "Initialize Update GetFaces GetActions GetPixelFacekeypointArray GetVideoTexture "
       "GetVideoFrame GetVideoFrameRGB GetVideoSize SetTexture AddNewframeCallback "
       "RemoveNewframeCallback ActiveActions launchDetectFlag resetDetectFlag SetCnnSegMark "
       "PushNewFaceLandMark PushNewFaceAdavanceLandmark SetShow SetBodyPoints Swicth2LinearSpace "
       "ShowKeypoint SetDebugPointShow GetNewFaceLandMark SetFaces isAction"},
      {"recorded frames", std::make_shared<windowsvideodetect_file>(rt),
       "Initialize Update GetFaces GetActions GetPixelFacekeypointArray "
       "GetExtraPixelFacekeypointArray GetVideoTexture GetVideoFrame GetVideoFrameRGB "
       "GetVideoSize SetTexture AddNewframeCallback RemoveNewframeCallback ActiveActions "
       "launchDetectFlag resetDetectFlag PushNewFaceLandMark PushNewFaceAdavanceLandmark SetShow "
       "GetBodyPoints SetBodyPoints GetExtrapoints ShowKeypoint SetDebugPointShow "
       "GetNewFaceLandMark SetFaces isAction"},
  };
  for (const Case& c : cases) EXPECT_EQ(Offered(*c.source), c.offered) << c.name;
}

}  // namespace
}  // namespace glimmora::detection_sources
