#pragma once
// windowsvideodetect_file: the desktop source that plays recorded frames. A folder of numbered
// images is the camera picture (a sequence player in the render queue's Input layer, 30 frames per
// second, looping from image 1) and a point file recorded beside them gives each image its faces and
// actions: line N belongs to image N (docs/formats.md). The point file is parsed off the script
// thread by "videodecet.paserservice_action"; its lines arrive through the callback registry and are
// kept for as long as the source lives, so a looping sequence finds them (and their written-back
// landmarks) again. Records are built for a 720 x 1280 frame, whatever the images' size.
//
// The folder may also hold a landmark point file, "landmarks.txt" beside the point file (parsed by
// "videodecet.paserservice_point"): its lines then give the images their faces, with their extended
// points as their extra landmarks (GetExtraPixelFacekeypointArray, the 240-point face mesh), while
// the action point file still gives the actions. Without it the faces are the action file's.
//
// A body point file, "body.txt" beside the point file (parsed by "videodecet.paserservice_body"),
// gives the images their body points: line N's numbers (less its last) are GetBodyPoints of image N,
// an empty list for an image without a line. Without it the body points are always empty.
//
// Each Update advances the player; on a new image number the debug points follow the line's faces
// and the new-frame callbacks run; then, new image or not, the detector registry gets the current
// frame (its size, its pixels) and the frame is published as DEVICE_CAPTURE. The callbacks of a new
// frame therefore run before the detectors see it.
//
//   auto source = std::make_shared<windowsvideodetect_file>(runtime, &queue);
//   source->Initialize("test:palm/", "output%04d.jpg", "point.txt");
//   every frame: services.DeliverAnswers(); source->Update(dt); source->GetVideoFrameRGB();
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "detection/pointfile/recorded_lines.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/debug_points.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/newframe_callbacks.h"
#include "detection_sources/sequence_playback.h"
#include "platform/corelib/services/service_proxy.h"
#include "platform/corelib/services/services_system.h"
#include "render/render_fwd.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::detection_sources {

class windowsvideodetect_file : public WithNewframeCallbacks<basevideodetect> {
 public:
  // The frame size the point file's records are built for.
  static constexpr float kRecordWidth = 720.0f, kRecordHeight = 1280.0f;
  // The landmark point file a recorded folder may hold beside its point file.
  static constexpr const char* kLandmarkFile = "landmarks.txt";
  // The body point file a recorded folder may hold beside its point file.
  static constexpr const char* kBodyFile = "body.txt";

  // The player and the point renders go into `queue` (the runtime's queue when null).
  explicit windowsvideodetect_file(runtime::Runtime& runtime, render::RenderQueue* queue = nullptr);

  bool Offers(SourceOperation operation) const override;

  // Plays imagedoc + "/" + imagefile and parses imagedoc + pointfile (joined as they stand, so the
  // folder ends with "/"), and imagedoc + kLandmarkFile and imagedoc + kBodyFile when the folder holds
  // them. A missing frame
  // folder or point file is logged; the source then runs without pictures or without point data.
  void Initialize(const std::string& imagedoc, const std::string& imagefile,
                  const std::string& pointfile) override;
  bool Update(double frameTime) override;

  const FaceList& GetFaces() override;
  const PersonActions& GetActions() override;
  std::optional<PixelPoints> GetPixelFacekeypointArray() override;
  // The extra landmarks of every face of the current line in pixels, face after face; empty without
  // a landmark point file.
  std::optional<PixelPoints> GetExtraPixelFacekeypointArray() override;
  // Face idx (from 1) of the current line takes `keypoint` as its relative landmarks.
  void UpdateKeypoints(std::int64_t idx, const faceinfo::Points& keypoint);

  tamrixcore::TexturePtr GetVideoTexture() override;
  // The current frame's pixels, RGBA8 top row first (the player keeps the decoded pixels).
  tamrixcore::PixelStreamPtr GetVideoFrame() override { return playback.FrameStream(); }
  tamrixcore::PixelStreamPtr GetVideoFrameRGB() override { return playback.FrameStream(); }
  std::optional<FrameSize> GetVideoSize() override { return size; }
  // Passed at once, unfiltered, to the host bridge.
  void ActiveActions(const std::vector<std::int64_t>& actions) override;
  void PushNewFaceLandMark() override;
  // With a landmark point file: the current faces' extra landmarks in pixels, 268 numbers per face, to
  // the host bridge's PushNewFaceAdavanceLandmark (nothing when a face has not all 134). No effect
  // without one.
  void PushNewFaceAdavanceLandmark() override;
  // The current image's body points from the body point file (empty without one or without a line).
  std::optional<NumberList> GetBodyPoints() override { return bodypoints; }
  void SetShow(bool isShow) override;
  void SetDebugPointShow(bool isShow) override { isShowDebugPoint = isShow; }

  // Waits (up to the services' time-out) until the point file is parsed and the player's requested
  // frames are decoded, then delivers their answers: for hosts that render offline, and tests.
  bool WaitForLoads();
  // For hosts that play the recording frame by frame (offline renders): each update waits for the
  // image its clock has reached before the frame draws, so that the picture is the one of the point
  // line the frame pairs with it (without it, the image before stays while the next one loads).
  void PlayFrameByFrame(bool on) { frameByFrame_ = on; }
  // Lines of the point file, and of the landmark point file, that have arrived.
  std::size_t LineCount() const { return lines.Count(); }
  std::size_t LandmarkLineCount() const { return landmarklines.Count(); }
  std::size_t BodyLineCount() const { return bodylines.size(); }
  // Whether the faces come from a landmark point file.
  bool HasLandmarkFile() const { return landmarkservice != nullptr; }

  // The state, for readers that check it.
  bool isShowDebugPoint = true;
  bool frameByFrame_ = false;
  RecordedPlayback playback;  // the sequence player (`animation`) and its image number
  corelib::ServiceProxyPtr paserservice;
  NumberList bodypoints;
  DebugPoints pointrenders;
  pointfile::RecordedLines lines;
  corelib::ServiceProxyPtr landmarkservice;  // the landmark point file's parse, when the folder holds one
  pointfile::RecordedLines landmarklines;
  corelib::ServiceProxyPtr bodyservice;  // the body point file's parse, when the folder holds one
  std::vector<NumberList> bodylines;     // its lines, line N for image N
  std::int64_t frameindex = 0;
  value::FunctionPtr insertfunction;
  value::FunctionPtr landmarkfunction;
  value::FunctionPtr bodyfunction;
  std::optional<FrameSize> size;

 protected:
  FaceFrameSize* SharedFrameSize() override;

 private:
  render::RenderQueue& Queue() const;
  // The parse of a point file by `service`, whose lines `store` takes through `handler`.
  void StartParse(const corelib::ServiceProxyPtr& service, const std::string& fullpath,
                  pointfile::RecordedLines& store, value::FunctionPtr& handler, corelib::ServiceReply& reply);
  void StartLandmarkParse(corelib::IServicesSystem& services, const std::string& imagedoc);
  void StartBodyParse(corelib::IServicesSystem& services, const std::string& imagedoc);
  void TakeBodyLine(const value::Value& numbers);
  void FeedCurrentFrame(double frameTime);
  // The lines that give the images their faces: the landmark point file's when there is one.
  pointfile::RecordedLines& FaceLines() { return HasLandmarkFile() ? landmarklines : lines; }

  runtime::Runtime& runtime_;
  render::RenderQueue* queue_;
  corelib::ServiceReply parse_;
  corelib::ServiceReply landmarkParse_;
  corelib::ServiceReply bodyParse_;
  const FaceList noFaces_;
  const PersonActions noActions_;
};

}  // namespace glimmora::detection_sources
