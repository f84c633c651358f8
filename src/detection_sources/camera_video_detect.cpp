/*
 * Runs webcam frames through the detector registry and turns its answers into faces and actions.
 * TryOpenCamera has to come before Initialize, which reads from an existing capture but opens
 * none. Each Update then takes a frame, feeds the registry, reads faces and hands back, refreshes
 * the debug points and calls the callbacks. Which detectors run is steered separately:
 * ActiveActions collects codes, launchDetectFlag turns them into registry marks, and
 * resetDetectFlag clears both.
 */
#include "detection_sources/camera_video_detect.h"

#include <string>

#include "core/logging.h"
#include "detection/cnnseg/cnnseg.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/host_arrays.h"
#include "detection_sources/landmark_push.h"
#include "detection_sources/registry_faces.h"
#include "detection_sources/trigger_routing.h"
#include "engine/resources/device_resource.h"
#include "platform/material_text/engine_materials.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/point_stream.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"

namespace glimmora::detection_sources {
namespace {

using SO = SourceOperation;
constexpr SourceOperations kCameraOperations =
    kFrameSourceOperations.With({SO::SetCnnSegMark, SO::Swicth2LinearSpace, SO::SetDebugPointShow});

}  // namespace

windowsvideodetect_camera::windowsvideodetect_camera(runtime::Runtime& runtime,
                                                     glimmora::render::RenderQueue* queue)
    : runtime_(runtime), queue_(queue) {}

bool windowsvideodetect_camera::Offers(SourceOperation operation) const {
  return kCameraOperations.Has(operation);
}

faceseg& windowsvideodetect_camera::Registry() const {
  return runtime_.Get<faceseg>();
}

// The constructor's queue comes first, then the runtime's shared one.
glimmora::render::RenderQueue& windowsvideodetect_camera::Queue() const {
  return queue_ ? *queue_ : runtime_.Get<glimmora::render::RenderQueue>();
}

bool windowsvideodetect_camera::TryOpenCamera() {
  // Once a capture object exists, even one that failed to open, later calls only report its state
  // and don't open it again.
  if (capture) return capture->isOpened();
  capture = runtime_.Get<videocapture::CaptureModule>().Create();
  const maths::vector2 resolution = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  if (capture && capture->open(resolution, 0) && capture->isOpened()) return true;
  core::ERROR("fail to open the camera!");
  return false;
}

void windowsvideodetect_camera::Initialize(const std::string&, const std::string&, const std::string&) {
  isShowDebugPoint = true;
  // Codes and callbacks added before this call are dropped, so add them after Initialize.
  stickerActions.clear();
  newframecallback.Clear();
  glimmora::render::PointColorSlot();
  // Read before CreateQuad so that the texture exists when the quad binds it. If no frame comes,
  // the quad starts without a texture and TakeFrame supplies one with the first frame.
  yuv_ts = capture ? capture->read() : nullptr;
  if (yuv_ts) {
    size = yuv_ts->GetSize();
    BuildCaptureTexture(*yuv_ts);
  } else {
    core::ERROR("windowsvideodetect_camera: the camera gave no first frame; the picture waits for one");
  }
  CreateQuad();
  actioninfos.clear();
  pointrenders.Create(kDebugPointCount, kDebugFaces);
  for (const auto& points : pointrenders.renders) Queue().Prev(points);
  cnnSegMark = false;
}

void windowsvideodetect_camera::BuildCaptureTexture(const tamrixcore::PixelStream& frame) {
  using namespace tamrixcore;
  capturetexture = std::make_shared<TextureEntity>();
  // Created for writing because TakeFrame replaces the pixels of this same texture for later
  // frames.
  capturetexture->PushMetadata(std::make_shared<TextureBufferMetadata>(TU_WRITE, 1, false, TW_CLAMP_TO_EDGE,
                                                                       TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
                                                                       frame.GetSize(), ToRGBA8(frame)));
  capturetexture->SetKeepSource(true);
  capturetexture->CreateResource();
  // Published once per texture, after its resource exists. Later frames change the buffer in
  // place, so whoever took DEVICE_CAPTURE keeps seeing the current picture.
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE,
                                             value::Value(capturetexture));
  // During a first Initialize there is no quad yet and CreateQuad does the binding. When the
  // texture is built late, from TakeFrame, the quad already exists and must get it here.
  if (render && render->render) render->render->SetParameter("TEXTURE_DIFFUSE", value::Value(capturetexture));
}

void windowsvideodetect_camera::CreateQuad() {
  // A repeated Initialize would otherwise leave the former quad in place beside the new one.
  if (render) render->Destroy();
  render = std::make_shared<glimmora::render::QuadNode>();
  render->CreateResource(material_text::kImageBlitForwardMaterial, false);
  // Skipped while no frame has come; BuildCaptureTexture then sets the parameter later.
  if (capturetexture) render->render->SetParameter("TEXTURE_DIFFUSE", value::Value(capturetexture));
  isAdvanced = false;
  glimmora::render::RenderQueue& queue = Queue();
  // Without a main camera in the queue the quad is still queued, but with its default placement.
  if (const auto& mainCamera = queue.GetMainCamera()) glimmora::render::PlaceToFillView(*render, *mainCamera);
  queue.Prev(render);
}

bool windowsvideodetect_camera::Update(double frameTime) {
  // Without a new frame the call returns before anything is cleared, so the faces and actions of
  // the last frame stay readable.
  if (!capture || !capture->hasNextFrame()) return false;
  tamrixcore::PixelStreamPtr frame = capture->read();
  if (!frame) return false;
  faces.clear();
  actioninfos.clear();
  // Must run before the lines below: it guarantees that size has a value, which they dereference,
  // and sets yuv_ts, which the registry is fed.
  TakeFrame(frame);
  faceseg& registry = Registry();
  registry.Initialize(static_cast<int>(size->x), static_cast<int>(size->y));
  registry.Update(yuv_ts, frameTime);
  // Reads the results of the registry update just made and fills both lists, which were cleared
  // above so that nothing of the last frame remains.
  ReadRegistryFaces(registry, *size, runtime_.Get<FaceFrameSize>(), {.extraPoints = true}, faces,
                    actioninfos);
  // Comes after the faces because it works on the action list they have already filled.
  ReadHands();
  pointrenders.Show(isShowDebugPoint ? &faces : nullptr);
  // Last, so that callbacks see this frame's texture, faces and actions.
  newframecallback.CallAll();
  return true;
}

void windowsvideodetect_camera::TakeFrame(const tamrixcore::PixelStreamPtr& frame) {
  yuv_ts = frame;
  // Filled here only when Initialize got no first frame; otherwise the size found there stays in
  // use.
  if (!size) size = frame->GetSize();
  if (!capturetexture)
    BuildCaptureTexture(*frame);
  else
    capturetexture->ChangeTextureBuffer(frame->GetSize(), tamrixcore::ToRGBA8(*frame));
}

void windowsvideodetect_camera::ReadHands() {
  faceseg& registry = Registry();
  // The mark is switched on by launchDetectFlag when a hand code was requested; without it the
  // registry is not asked for hands.
  if (!registry.GetSegmentMark(detection_defined::detectType::HandClassify)) return;
  const std::optional<KeypointAnswer> hands =
      registry.GetSegKeypointArray(detection_defined::detectType::HandClassify);
  // Both the answer and the points inside it can be missing; either case leaves the actions as
  // they are.
  if (hands && hands->points) ReadHandGestures(*hands->points, *size, actioninfos);
}

// Reads the landmarks straight from the registry, not from the faces list, so faces put in by
// SetFaces don't show up here. With face detection off the result is an empty list, not nothing.
std::optional<PixelPoints> windowsvideodetect_camera::GetPixelFacekeypointArray() {
  PixelPoints points;
  faceseg& registry = Registry();
  if (!registry.GetSegmentMark(detection_defined::detectType::Face)) return points;
  const std::int64_t count =
      registry.GetCount(detection_defined::detectType::Face, detection_defined::MLDataType::FACE_LANDMARK);
  // The registry counts faces from 1. A face without data is skipped, so the position in the
  // result does not tell the face number.
  for (std::int64_t i = 1; i <= count; ++i) {
    const auto data = registry.GetData(detection_defined::detectType::Face, i,
                                       detection_defined::MLDataType::FACE_LANDMARK);
    if (!data) continue;
    // The numbers are flat x, y pairs: 10, 20, 30, 40 gives (10, 20) and (30, 40). Testing k + 1
    // drops an odd last number and handles an empty list without an unsigned size wrapping below
    // zero.
    for (std::size_t k = 0; k + 1 < data->size(); k += 2)
      points.emplace_back(static_cast<float>((*data)[k]), static_cast<float>((*data)[k + 1]));
  }
  return points;
}

// Only appends, duplicates included; the codes have no effect on detection until launchDetectFlag
// runs.
void windowsvideodetect_camera::ActiveActions(const std::vector<std::int64_t>& actions) {
  core::LOG("actions " + std::to_string(actions.size()));
  for (std::int64_t code : actions) {
    core::LOG("value " + std::to_string(code));
    stickerActions.push_back(code);
  }
}

void windowsvideodetect_camera::launchDetectFlag() {
  // Sorts all codes collected since the last reset into hand, face and host groups, using the
  // dynamic expression mask.
  const RoutedCodes routed = RouteCodesByMask(stickerActions, detection_defined::faceDynamicExpressType);
  faceseg& registry = Registry();
  for (std::size_t i = 0; i < routed.hand.size(); ++i) core::LOG("Hand Detect ON");
  for (std::size_t i = 0; i < routed.face.size(); ++i) core::LOG("Face Detect ON");
  // Marks are only switched on here. A group without codes leaves its mark as it was, so switching
  // off takes resetDetectFlag.
  if (!routed.hand.empty()) registry.SetSegMark(detection_defined::detectType::HandClassify, true);
  if (!routed.face.empty()) registry.SetSegMark(detection_defined::detectType::Face, true);
  // Codes routed to the host are only reported here; they set no mark.
  if (!routed.host.empty())
    core::ERROR("ActiveActions actions lost ");
  else
    core::WARNING("ActiveActions actions filter none callback");
}

// Clears the codes together with the marks, since a later launchDetectFlag would otherwise switch
// the old requests on again.
void windowsvideodetect_camera::resetDetectFlag() {
  stickerActions.clear();
  faceseg& registry = Registry();
  registry.SetSegMark(detection_defined::detectType::HandClassify, false);
  registry.SetSegMark(detection_defined::detectType::Face, false);
}

void windowsvideodetect_camera::SetCnnSegMark(bool mark) {
  cnnSegMark = mark;
  runtime_.Get<cnnseg>().SetCnnSegMark(mark);
}

void windowsvideodetect_camera::Swicth2LinearSpace(bool advanced) {
  core::LOG("VIDEO::sRGB::TRANSFER::START");
  // Needs both the quad and the texture; before the first frame only the flag is recorded.
  if (render && render->render && capturetexture)
    render->render->SetParameter("TEXTURE_DIFFUSE", value::Value(capturetexture));
  isAdvanced = advanced;
}

void windowsvideodetect_camera::PushNewFaceLandMark() {
  // Sends the faces as they stand since the last Update, so call it after that frame has been
  // read.
  PushLandmarkPixels(runtime_, faces);
}

FaceFrameSize* windowsvideodetect_camera::SharedFrameSize() {
  // The same object that Update passes to ReadRegistryFaces, so faces given through SetFaces share
  // their frame size with the detected ones.
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
