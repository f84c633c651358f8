/*
 * Runs the face lift as one post effect on a camera, with uniforms for the picture and a matching
 * move of the landmarks. Initialize creates the effect and resets the strengths, after which the
 * setters fill the factors and the frame callback calls OnNewFrame. Each frame gathers the faces'
 * uniform entries in one FrameLists while LiftFace moves the landmarks, then sends the lists
 * together. Release undoes Initialize.
 */
#include "facelift/single_pass_driver.h"

#include <algorithm>

#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "facelift/frame_callback.h"
#include "facelift/pfacelifting.h"
#include "feature/loaded_makeup.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::facelift {
namespace {

// Faces after the third are neither drawn with a lift nor have their landmarks moved.
constexpr std::size_t kMaxFaces = 3;

// The parameters registered on the post effect, in this order; the last two are ours.
constexpr const char* kRegistered[] = {
    "UNIFORM_FACESNUM",    "UNIFORM_LEFT_EYE",   "UNIFORM_RIGHT_EYE", "UNIFORM_RADIUS", "UNIFORM_FACECOEF",
    "UNIFORM_CHINCOEF",    "UNIFORM_LEFT_PTS",   "UNIFORM_RIGHT_PTS", "UNIFORM_NOSE",   "UNIFORM_MOUSE",
    "UNIFORM_CHIN",        "UNIFORM_SCALERATIO", "FACEONEPARA",       "FACETWOPARA",    "MOUSEPARA",
    "UNIFORM_RATIOASPECT", "UNIFORM_FACES_BOX",  kFaceStrengthsSlot,  kLiftReachSlot};

value::Value Scalar(double v) {
  return value::Value(maths::vector1{static_cast<float>(v)});
}

}  // namespace

SinglePassFaceLift::SinglePassFaceLift(SinglePassServices services)
    : services_(std::move(services)), parameters_(kBiggerEyesMaterial, kRegistered) {}

// The functions hold a reference to the runtime and look its parts up at each call, so the runtime
// must outlive the services.
SinglePassServices SinglePassServices::Of(runtime::Runtime& runtime) {
  SinglePassServices services;
  services.resolution = [&runtime] {
    return runtime.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  };
  services.faces = [&runtime]() -> const detection::FaceList& {
    return runtime.Get<detection_sources::videodecet>().Source().GetFaces();
  };
  services.pushLandmarks = [&runtime] {
    runtime.Get<detection_sources::videodecet>().Source().PushNewFaceLandMark();
  };
  services.makeupList = [&runtime] { return runtime.Get<feature::LoadedMakeup>().makeupList(); };
  return services;
}

void SinglePassFaceLift::Initialize(std::shared_ptr<render::CameraNode> camera) {
  // A later Initialize starts over; an effect of an earlier one does not stay on its camera.
  if (camera_ && post()) camera_->DeletePostEffect(*post());
  newframecallback_.reset();
  parameters_.Reset(nullptr);
  camera_ = std::move(camera);
  // Strengths set before Initialize are lost here; the setters have to be called after it.
  factors_ = {};
  rate_ = 1.0f;
  resolution_ = services_.resolution ? services_.resolution() : maths::vector2(0.0f);
  // Height over width: 720 x 1280 gives about 1.78. A width of 0 gives 1 instead of a division by
  // zero.
  aspect_ratio_ = resolution_.x > 0.0f ? resolution_.y / resolution_.x : 1.0f;
  if (!camera_) {
    core::ERROR("facelift: Initialize without the FaceLift layer's camera");
    return;
  }
  std::shared_ptr<render::PostEffect> post = camera_->CreatePostEffect();
  if (!post || !post->CreateResource(std::string(kPfaceliftingScript))) {
    core::ERROR("facelift: the post effect " + std::string(kPfaceliftingScript) + " does not load");
    // An effect whose script does not load is taken off the camera again, and post() stays null.
    if (post) camera_->DeletePostEffect(*post);
    return;
  }
  parameters_.Reset(std::move(post));
  RegisterParameters();
}

void SinglePassFaceLift::RegisterParameters() {
  // This runs at Initialize and again at the start of each frame; the constant tables and the
  // aspect ratio are sent only when Register answers true.
  if (!parameters_.Register()) return;
  Send("FACEONEPARA", value::Value(single_pass::TableUniform(single_pass::faceonepara)));
  Send("FACETWOPARA", value::Value(single_pass::TableUniform(single_pass::facetwopara)));
  Send("MOUSEPARA", value::Value(single_pass::TableUniform(single_pass::mousepara)));
  Send("UNIFORM_RATIOASPECT", Scalar(aspect_ratio_));
}

void SinglePassFaceLift::Send(const char* slot, const value::Value& value) const {
  parameters_.Send(slot, value);
}

value::FunctionPtr SinglePassFaceLift::NewframeCallback() {
  // The callback holds a bare pointer to the driver, so it must not be called after the driver is
  // gone.
  return KeptFrameCallback(newframecallback_, "facelift:NewframeCallback", [this] { OnNewFrame(); });
}

bool SinglePassFaceLift::MakeupLoaded() const {
  return services_.makeupList && !services_.makeupList().empty();
}

void SinglePassFaceLift::OnNewFrame() {
  RegisterParameters();
  // Stands in as an empty list when no face service is set, so the reference below has something
  // to bind to.
  const detection::FaceList none;
  const detection::FaceList& faces = services_.faces ? services_.faces() : none;
  const std::size_t n = std::min(kMaxFaces, faces.size());
  single_pass::FrameLists lists;
  // The makeup loader is asked once a frame, and only when there is a face.
  const bool makeup = n > 0 && MakeupLoaded();
  for (std::size_t k = 0; k < n; ++k) {
    // A face skipped here still uses up one of the three places: of four faces with the second
    // incomplete, the first and third are lifted and the fourth is not.
    if (!faces[k] || faces[k]->Keypoint.size() < kLandmarkCount) {
      core::ERROR("facelift: face " + std::to_string(k + 1) + " has no full landmark list; not lifted");
      continue;
    }
    LiftFace(*faces[k], makeup, lists);
  }
  // The count goes out each frame, faces or not, because the lists below may still hold an earlier
  // frame's values. It is 0 as well when the factors warp nothing, even though the faces went
  // through LiftFace.
  Send("UNIFORM_FACESNUM", Scalar(factors_.Warps() ? lists.faces : 0));
  Send("UNIFORM_SCALERATIO", Scalar(single_pass::ScaleRatio(factors_.eyecoef)));
  if (lists.faces > 0) SendLists(lists);  // else the lists keep the values of the last frame with a face
}

void SinglePassFaceLift::LiftFace(detection::faceinfo& face, bool makeup, single_pass::FrameLists& lists) {
  const single_pass::FacePose pose = single_pass::PoseOf(face.GetRotation());
  rate_ = pose.rate;
  // The uniform entries must be taken before the landmarks are written back, as the lenses belong
  // to the picture before the lift.
  lists.Append(face.Keypoint, factors_, rate_);
  LandmarkList keypoints = face.Keypoint;
  LandmarkList extrapoints = face.ExtraKeypoint;
  single_pass::_getWarpedKeyPoints(keypoints, extrapoints, {factors_, aspect_ratio_, pose, makeup});
  face.UpdateKeypoints(keypoints);
  face.UpdateExtraKeypoints(extrapoints);
  // Sent once per lifted face, after its update: with three faces the host gets three messages,
  // and only the last follows all the moves.
  if (services_.pushLandmarks) services_.pushLandmarks();
}

void SinglePassFaceLift::SendLists(const single_pass::FrameLists& lists) const {
  Send("UNIFORM_LEFT_EYE", value::Value(lists.leftEye));
  Send("UNIFORM_RIGHT_EYE", value::Value(lists.rightEye));
  Send("UNIFORM_RADIUS", value::Value(lists.radius));
  Send("UNIFORM_LEFT_PTS", value::Value(lists.leftPts));
  Send("UNIFORM_RIGHT_PTS", value::Value(lists.rightPts));
  Send("UNIFORM_NOSE", value::Value(lists.nose));
  Send("UNIFORM_MOUSE", value::Value(lists.mouse));
  Send("UNIFORM_CHIN", value::Value(lists.chin));
  Send("UNIFORM_FACES_BOX", value::Value(lists.facesBox));
  // The last lifted face's rate, as the material's coefficients have it; ours holds every face's.
  Send("UNIFORM_FACECOEF", Scalar(factors_.facecoef * rate_));
  // With chincoef 0.2 and a last rate of 0.5 this sends 0.1, whatever the rates of the faces
  // before it.
  Send("UNIFORM_CHINCOEF", Scalar(factors_.chincoef * rate_));
  Send(kFaceStrengthsSlot, value::Value(lists.faceStrengths));
  Send(kLiftReachSlot, value::Value(lists.reach));
}

void SinglePassFaceLift::Release() {
  if (!camera_) return;
  // The effect has to leave the camera before the two references are dropped, since the call needs
  // both. A second Release finds no camera and returns at once.
  if (post()) camera_->DeletePostEffect(*post());
  parameters_.Reset(nullptr);
  camera_.reset();
  newframecallback_.reset();
}

void SinglePassFaceLift::Enable() {
  // Without an effect, before Initialize, after Release or after a failed load, this does nothing.
  if (post()) post()->Enable();
}

void SinglePassFaceLift::Disable() {
  if (post()) post()->Disable();
}

// The order is eye, face, chin. A shorter list leaves the rest as they were: two entries set eye
// and face and keep the chin. Entries after the third are ignored.
void SinglePassFaceLift::setWarpLevel(const std::vector<double>& coefficients) {
  if (coefficients.size() > 0) setEyeParam(coefficients[0]);
  if (coefficients.size() > 1) setFaceParam(coefficients[1]);
  if (coefficients.size() > 2) setChinParam(coefficients[2]);
}

// Only logs an error; the arguments are not read and the factors stay unchanged.
void SinglePassFaceLift::setWarpLevelforType(std::int64_t, double, std::int64_t) {
  core::ERROR("facelift: setWarpLevelforType is the per-type driver's");
}

}  // namespace glimmora::facelift
