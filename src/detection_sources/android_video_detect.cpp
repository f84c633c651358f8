/*
 * Runs the device source along two paths. For frames, SetTexture binds the host's texture and
 * records the size, Update drives the registry and reads the host's actions, and GetFaces builds
 * the faces on demand; until a size is known, Update only empties the records and runs the
 * callbacks. For requests, ActiveActions collects codes, launchDetectFlag shares them out between
 * registry and host, and resetDetectFlag drops them. useInternalDetectFace steers both paths,
 * while useZPTSignal decides whether codes are shared out at all.
 */
#include "detection_sources/android_video_detect.h"

#include <string>

#include "core/global_flags.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/host_arrays.h"
#include "detection_sources/host_camera_frames.h"
#include "detection_sources/landmark_push.h"
#include "detection_sources/registry_faces.h"
#include "detection_sources/trigger_routing.h"
#include "engine/resources/device_resource.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::detection_sources {
namespace {

using SO = SourceOperation;
// Offers answers from this set alone, so an operation newly supported here is reported only once
// it is listed here or in kFrameSourceOperations.
constexpr SourceOperations kDeviceOperations = kFrameSourceOperations.With(
    {SO::GetExtraPixelFacekeypointArray, SO::GetTriggerFlags, SO::SetCnnSegMark, SO::GetBodyPoints,
     SO::GetExtrapoints, SO::Swicth2LinearSpace, SO::switchHandSignal, SO::SetuseInternalDetectFace});

}  // namespace

androidvideodetect::androidvideodetect(runtime::Runtime& runtime, render::RenderQueue* queue)
    : runtime_(runtime), queue_(queue) {}

bool androidvideodetect::Offers(SourceOperation operation) const {
  return kDeviceOperations.Has(operation);
}

host::AI* androidvideodetect::Bridge() const {
  return runtime_.Get<host::BridgeModule>().RequireAI();
}

faceseg& androidvideodetect::Registry() const {
  return runtime_.Get<faceseg>();
}

render::RenderQueue& androidvideodetect::Queue() const {
  return queue_ ? *queue_ : runtime_.Get<render::RenderQueue>();
}

// ---- Start-up and the camera texture ----

void androidvideodetect::Initialize(const std::string&, const std::string&, const std::string&) {
  useInternalDetectFace = core::Flags().product;
  useZPTSignal = true;
  stickerActions.clear();
  triggerFlags = 0;
  // The placeholder gives readers of the capture texture something to hold until the first good
  // SetTexture.
  CameraCapture placeholder = MakePlaceholderCapture();
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, placeholder.texture);
  mCamTexEntity = placeholder.texture;
  mCamTexStream = placeholder.stream;
  // Callbacks added before Initialize are dropped here, so they must be added after it.
  newframecallback.Clear();
  CreateBackground();
  cnnSegMark = false;
  isShowBaseVideo = true;
}

void androidvideodetect::CreateBackground() {
  // Initialize may run again; the earlier quad is destroyed first so that two backgrounds do not
  // stand in the queue.
  if (node) node->Destroy();
  node = std::make_shared<render::QuadNode>();
  node->CreateResource(kBackgroundMaterial);
  render::RenderQueue& queue = Queue();
  // Where the queue's cameras see it fill their view, as the blitters stand.
  if (const auto& mainCamera = queue.GetMainCamera()) render::PlaceToFillView(*node, *mainCamera);
  if (!queue.Prev(node)) core::ERROR("videodecet: the camera picture could not be queued in Input");
}

void androidvideodetect::SetTexture(const std::optional<FrameSize>& newSize,
                                    std::optional<std::uint32_t> texid, tamrixcore::PixelFormat pixelFormat) {
  if (newSize)
    core::LOG("video size w: " + value::NumberText(newSize->x) + " h: " + value::NumberText(newSize->y));
  // A refused call leaves the size, the texture and the stream of the last good one.
  if (!newSize || !IsValidFrameSize(*newSize) || !texid) {
    core::ERROR("empty size or texid");
    return;
  }
  // The detector choice is read at binding time, so a later change of useInternalDetectFace
  // affects the stream only at the next SetTexture.
  const bool fullStream = pixelFormat == tamrixcore::PF_YUV420P && !useInternalDetectFace;
  std::optional<CameraCapture> capture =
      BindHostCamera(runtime_.Get<tamrixcore::Engine>().GetFramework(), *newSize, *texid, pixelFormat,
                     fullStream, runtime_.Get<HostCameraFrames>().For(*texid));
  // The members are written only after this check, so a failed binding also keeps the last good
  // state.
  if (!capture) return;
  size = newSize;
  mCamTexEntity = capture->texture;
  mCamTexStream = capture->stream;
  if (node && node->render) node->render->SetParameter("TEXTURE_DIFFUSE", value::Value(mCamTexEntity));
}

void androidvideodetect::SetShow(bool isShow) {
  if (isShow == isShowBaseVideo) return;
  isShowBaseVideo = isShow;
  if (node) node->SetShow(isShow);
}

// ---- The frame ----

bool androidvideodetect::Update(double frameTime) {
  faces.clear();
  actioninfos.clear();
  if (size) {
    // Marks the faces as stale; the next GetFaces rebuilds them. Without a size the mark is not
    // raised here, and the list stays empty.
    needUpdateLandmark = true;
    faceseg& registry = Registry();
    registry.Initialize(static_cast<int>(size->x), static_cast<int>(size->y));
    registry.Update(mCamTexStream, frameTime);
    // On the in-engine path the actions come along with the faces, so GetActions has none until
    // GetFaces has run in this frame.
    if (!useInternalDetectFace) ReadHostActions();
  }
  // Runs last, so a callback that asks for faces gets those of the new frame.
  newframecallback.CallAll();
  return true;
}

void androidvideodetect::ReadHostActions() {
  // Makes one empty list per person slot before the readers run, so a person without actions still
  // has an entry. Update calls this method only with a size set, which the readers below
  // dereference.
  actioninfos.assign(kPersonListCount, ActionList{});
  host::AI* ai = Bridge();
  if (ai && ai->Offers(host::AIOperation::GetMotionResult))
    if (std::optional<NumberList> motion = ai->GetMotionResult())
      ReadMotionResult(*motion, *size, actioninfos);
  faceseg& registry = Registry();
  // The hand classifier is read only while its mark is on, which SwitchOnRouted sets when hand
  // codes were requested.
  if (!registry.GetSegmentMark(detection_defined::detectType::HandClassify)) return;
  std::optional<KeypointAnswer> hands =
      registry.GetSegKeypointArray(detection_defined::detectType::HandClassify);
  if (hands && hands->points) ReadHandGestures(*hands->points, *size, actioninfos);
}

const FaceList& androidvideodetect::GetFaces() {
  if (needUpdateLandmark) {
    // Lowered before reading, so a frame that yields no faces is not read again at each call.
    needUpdateLandmark = false;
    if (useInternalDetectFace)
      ReadInEngineFaces();
    else
      ReadHostFaces();
  }
  return faces;
}

void androidvideodetect::ReadHostFaces() {
  // Both arrays are made present but empty first: when the host gives no raw list, readers get
  // empty arrays and not the last frame's points.
  keyPointArray.emplace();
  extrakeyPointArray.emplace();
  host::AI* ai = Bridge();
  std::optional<NumberList> raw, extra;
  if (ai && ai->Offers(host::AIOperation::GetRawarray)) raw = ai->GetRawarray();
  if (ai && ai->Offers(host::AIOperation::GetExtraFacePoints)) extra = ai->GetExtraFacePoints();
  if (!raw || !size) return;
  faces =
      ReadRawFaces(*raw, extra, *size, runtime_.Get<FaceFrameSize>(), &*keyPointArray, &*extrakeyPointArray);
}

void androidvideodetect::ReadInEngineFaces() {
  if (!size) return;
  ReadRegistryFaces(Registry(), *size, runtime_.Get<FaceFrameSize>(), {}, faces, actioninfos);
}

void androidvideodetect::ReplaceFaces(FaceList replaced) {
  faces = std::move(replaced);
  // Without this the next GetFaces would rebuild the list over the given faces. They last until
  // Update empties the list.
  needUpdateLandmark = false;
}

// ---- Detection requests ----

void androidvideodetect::ActiveActions(const std::vector<std::int64_t>& actions) {
  // Requests add up over several calls, repeats included, until resetDetectFlag or Initialize
  // clears them.
  stickerActions.insert(stickerActions.end(), actions.begin(), actions.end());
}

void androidvideodetect::launchDetectFlag() {
  triggerFlags = 0;
  host::AI* ai = Bridge();
  if (!ai || !ai->Offers(host::AIOperation::ActiveActions)) {
    core::WARNING("function dovrapp.AI.ActiveActions not found");
    return;
  }
  // With the signal off the host gets the whole list unrouted, triggerFlags stays 0 and no
  // registry mark is changed.
  if (!useZPTSignal) {
    ai->ActiveActions(stickerActions);
    return;
  }
  const RoutedCodes routed = RouteCodes(stickerActions, useInternalDetectFace);
  SwitchOnRouted(routed.host, routed.FaceBits(), routed.HandBits());
}

void androidvideodetect::SwitchOnRouted(const std::vector<std::int64_t>& host, std::int64_t faceBits,
                                        std::int64_t handBits) {
  faceseg& registry = Registry();
  if (faceBits != 0) {
    triggerFlags |= faceBits;
    // The log leaves out the plain Face bit: for Face and OpenMouth faceBits is 5, triggerFlags
    // gains 5, and 5 & 62 logs 4.
    core::LOG("Face Detect ON, Face Express:" +
              std::to_string(faceBits & detection_defined::faceDynamicExpressType));
    // This method only turns marks on; turning them off is left to resetDetectFlag.
    registry.SetSegMark(detection_defined::detectType::Face, true);
  }
  if (handBits != 0) {
    triggerFlags |= handBits;
    core::LOG("Hand Detect ON");
    registry.SetSegMark(detection_defined::detectType::HandClassify, true);
  }
  if (host.empty()) {
    core::WARNING("ActiveActions actions filter none callback");
    return;
  }
  // The bridge is not checked again, since launchDetectFlag has already made sure of it and of
  // ActiveActions. A new caller must do the same.
  Bridge()->ActiveActions(host);
}

// Forgets the collected codes too, so after a reset the wanted actions must be given to
// ActiveActions again before launchDetectFlag.
void androidvideodetect::resetDetectFlag() {
  triggerFlags = 0;
  stickerActions.clear();
  faceseg& registry = Registry();
  registry.SetSegMark(detection_defined::detectType::HandClassify, false);
  if (core::Flags().On(core::Platform::Windows) || useInternalDetectFace)
    registry.SetSegMark(detection_defined::detectType::Face, false);
}

void androidvideodetect::switchHandSignal(bool flag) {
  core::ERROR(std::string("videodecet:switchHandSignal = ") + (flag ? "true" : "false"));
  // Takes effect at the next launchDetectFlag; codes already handed out stay as they are.
  // Initialize turns it on again.
  useZPTSignal = flag;
}

// ---- Landmarks back to the host ----

void androidvideodetect::PushNewFaceLandMark() {
  const NumberList list = LandmarkList(GetFaces());
  // Only whole strides go to the host, because a partial face would shift the numbers of those
  // after it. No faces gives length 0, which passes, so the host is sent an empty list.
  if (list.size() % kRawFaceStride != 0) return;
  host::AI* ai = Bridge();
  if (ai && ai->Offers(host::AIOperation::PushNewFaceLandMark)) ai->PushNewFaceLandMark(list);
}

void androidvideodetect::PushNewFaceAdavanceLandmark() {
  NumberList list;
  // GetFaces builds the records first if the frame has not been read yet; null faces add nothing.
  for (const auto& face : GetFaces())
    if (face) AppendPixels(list, *face, face->GetExtraKeypointArray());
  if (list.size() % kExtraFaceStride != 0) return;
  host::AI* ai = Bridge();
  if (ai && ai->Offers(host::AIOperation::PushNewFaceAdavanceLandmark)) ai->PushNewFaceAdavanceLandmark(list);
}

std::optional<NumberList> androidvideodetect::GetExtrapoints() {
  host::AI* ai = Bridge();
  if (!ai || !ai->Offers(host::AIOperation::GetExtraFacePoints)) return std::nullopt;
  return ai->GetExtraFacePoints();
}

FaceFrameSize* androidvideodetect::SharedFrameSize() {
  // Sharing the runtime's record lets the base's SetFaces work with the same frame size record as
  // ReadHostFaces.
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
