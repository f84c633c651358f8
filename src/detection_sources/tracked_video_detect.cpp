/*
 * Plays recorded images and turns each new one into a face list. Initialize starts the playback,
 * creates the tracker and puts the point renders in the queue, so it has to run before Update has
 * faces to give. Update advances the playback, has TrackFaces fill the list from the current
 * texture and pixel stream, and tells the subscribers last.
 */
#include "detection_sources/tracked_video_detect.h"

#include "detection_sources/detection_names.h"
#include "detection_sources/host_arrays.h"
#include "platform/corelib/file_system.h"
#include "render/nodes/point_stream.h"

namespace glimmora::detection_sources {
namespace {

using SO = SourceOperation;
constexpr SourceOperations kVideoOperations = {
    SO::Initialize,    SO::Update,          SO::GetFaces,           SO::GetActions,
    SO::GetBodyPoints, SO::GetVideoTexture, SO::ActiveActions,      SO::AddNewframeCallback,
    SO::SetTexture,    SO::ShowKeypoint,    SO::GetNewFaceLandMark, SO::SetFaces,
    SO::isAction};

}  // namespace

windowsvideodetect_video::windowsvideodetect_video(runtime::Runtime& runtime, render::RenderQueue* queue)
    : runtime_(runtime), queue_(queue) {}

bool windowsvideodetect_video::Offers(SourceOperation operation) const {
  return kVideoOperations.Has(operation);
}

void windowsvideodetect_video::Initialize(const std::string& imagedoc, const std::string& imagefile,
                                          const std::string&) {
  render::PointColorSlot();
  // A queue handed to the constructor wins over the runtime's shared one.
  render::RenderQueue& queue = queue_ ? *queue_ : runtime_.Get<render::RenderQueue>();
  playback.Start(runtime_, queue, PlaybackPlace::Input, "blit_material_forward_path",
                 "windowsvideodetect_video", imagedoc, imagefile, true);
  tracker = runtime_.Get<mlservice::PelkModule>().Create();
  tracker->SetMaxDetectFaces(kMaxFaces);
  pointrenders.Create(static_cast<int>(kLandmarkCount), 3);
  for (const auto& points : pointrenders.renders) queue.Prev(points);
}

bool windowsvideodetect_video::Update(double frameTime) {
  if (!playback.Advance(frameTime)) return false;
  // Faces and actions are reset before tracking, so a frame without a texture or faces reports an
  // empty list instead of the previous one. The callbacks come last and so read this frame's
  // results.
  faces.clear();
  actions.assign(kPersonListCount, ActionList{});
  TrackFaces();
  pointrenders.Show(&faces);
  newframecallback.CallAll();
  return true;
}

void windowsvideodetect_video::TrackFaces() {
  const tamrixcore::TexturePtr texture = playback.Texture();
  if (!texture || !tracker) return;
  size = texture->GetSize();
  tracker->Update(playback.FrameStream());
  // Faces are asked for by numbers starting at 1, not 0.
  for (std::int64_t i = 1; i <= tracker->GetFaceCount(); ++i) {
    auto face = std::make_shared<faceinfo>(*size, runtime_.Get<FaceFrameSize>());
    const std::vector<double> landmarks = tracker->GetLandmark(i);
    // Landmarks are read as a flat x, y sequence; the k + 1 test drops an unpaired last value, so
    // five numbers give two points.
    for (std::size_t k = 0; k + 1 < landmarks.size(); k += 2)
      face->PushKeypoint(static_cast<float>(landmarks[k]), static_cast<float>(landmarks[k + 1]));
    if (const auto angles = tracker->GetAngular(i)) face->PushRotation(angles->x, angles->y, angles->z);
    faces.push_back(std::move(face));
  }
}

FaceFrameSize* windowsvideodetect_video::SharedFrameSize() {
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
