/*
 * Plays recorded images for a pose estimator that works outside this class. Initialize starts the
 * playback, Update moves it on, and the caller fetches the pixels and writes body points back
 * through the inline methods of the class. No face tracking happens here.
 */
#include "detection_sources/vnect_video_detect.h"

#include "detection_sources/detection_names.h"
#include "platform/corelib/file_system.h"
#include "render/nodes/point_stream.h"

namespace glimmora::detection_sources {
namespace {

using SO = SourceOperation;
// GetFaces and GetActions are listed although the class does not override them, so the base class
// answers them.
constexpr SourceOperations kVnectOperations = {SO::Initialize,       SO::Update,
                                               SO::GetFaces,         SO::GetActions,
                                               SO::GetBodyPoints,    SO::SetBodyPoints,
                                               SO::GetVideoTexture,  SO::GetVideoFrame,
                                               SO::GetVideoFrameRGB, SO::GetVideoSize,
                                               SO::ActiveActions,    SO::AddNewframeCallback,
                                               SO::SetTexture,       SO::GetNewFaceLandMark,
                                               SO::SetFaces,         SO::isAction};

}  // namespace

bool windowsvideodetect_vnect::Offers(SourceOperation operation) const {
  return kVnectOperations.Has(operation);
}

void windowsvideodetect_vnect::Initialize(const std::string& imagedoc, const std::string& imagefile,
                                          const std::string&) {
  render::PointColorSlot();
  render::RenderQueue& queue = queue_ ? *queue_ : runtime_.Get<render::RenderQueue>();
  playback.Start(runtime_, queue, PlaybackPlace::Before, "blit_material_path", "windowsvideodetect_vnect",
                 imagedoc, imagefile, true);
}

bool windowsvideodetect_vnect::Update(double frameTime) {
  // The result of Advance is dropped, so a caller cannot wait for true to learn of a new image; it
  // has to fetch the texture or stream itself.
  playback.Advance(frameTime);
  return false;
}

FaceFrameSize* windowsvideodetect_vnect::SharedFrameSize() {
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
