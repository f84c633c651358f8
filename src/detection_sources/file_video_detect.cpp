/*
 * Plays a numbered image sequence and pairs each image with the recorded lines of the same number.
 * Initialize starts the player and up to three parses, whose lines arrive later through registered
 * callbacks and are appended in order, so a line's position in its store is its image number.
 * Update moves the player, and on a new image sets frameindex, which the face and action getters
 * use to look up their line. The picture then goes to the detector registry and the device
 * resource on every update that has a texture.
 */
#include "detection_sources/file_video_detect.h"

#include "core/logging.h"
#include "core/services/callback_registry.h"
#include "detection/pointfile/parse_services.h"
#include "detection/segment/faceseg.h"
#include "detection_sources/detection_names.h"
#include "detection_sources/landmark_push.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "render/nodes/point_stream.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/table.h"

namespace glimmora::detection_sources {
namespace {

using SO = SourceOperation;
constexpr SourceOperations kFileOperations = kFrameSourceOperations.With(
    {SO::GetExtraPixelFacekeypointArray, SO::GetBodyPoints, SO::GetExtrapoints, SO::SetDebugPointShow});

constexpr const char* kLog = "windowsvideodetect_file: ";

}  // namespace

windowsvideodetect_file::windowsvideodetect_file(runtime::Runtime& runtime, render::RenderQueue* queue)
    : runtime_(runtime), queue_(queue) {}

bool windowsvideodetect_file::Offers(SourceOperation operation) const {
  return kFileOperations.Has(operation);
}

render::RenderQueue& windowsvideodetect_file::Queue() const {
  return queue_ ? *queue_ : runtime_.Get<render::RenderQueue>();
}

void windowsvideodetect_file::Initialize(const std::string& imagedoc, const std::string& imagefile,
                                         const std::string& pointfile) {
  isShowDebugPoint = true;
  // Callbacks registered before this point are dropped, so listeners have to register after
  // Initialize.
  newframecallback.Clear();
  render::PointColorSlot();
  playback.Start(Queue(), runtime_.Get<corelib::IFileSystem>(), PlaybackPlace::Input,
                 "blit_material_forward_path", "windowsvideodetect_file", imagedoc, imagefile, true);
  corelib::IServicesSystem& services = runtime_.Get<corelib::IServicesSystem>();
  // The parse services are registered before the first Create call, because the three parses below
  // are created by module name.
  pointfile::RegisterParseServices(services);
  paserservice = services.Create(pointfile::kActionParseModule);
  const auto count =
      paserservice ? paserservice->Call("GetKeyPointCount").GetFirst().asInteger() : std::nullopt;
  // The renders get 106 points each when there is no service or its answer is not an integer.
  pointrenders.Create(static_cast<int>(count.value_or(106)), 3);
  for (const auto& points : pointrenders.renders) Queue().Prev(points);
  // The stores number their lines by arrival, so they are emptied before a parse starts; lines
  // left from an earlier folder would shift every new line to a later image. Frame index 0 stands
  // for no image yet, since images count from 1.
  lines = {};
  landmarklines = {};
  bodylines.clear();
  bodypoints.clear();
  frameindex = 0;
  size.reset();
  const std::optional<std::string> fullpath =
      runtime_.Get<corelib::IFileSystem>().PathAssembly(imagedoc + pointfile);
  if (fullpath && paserservice)
    StartParse(paserservice, *fullpath, lines, insertfunction, parse_);
  else if (fullpath)
    core::ERROR(std::string(kLog) + "no point-file parse service; frames have no point data");
  StartLandmarkParse(services, imagedoc);
  StartBodyParse(services, imagedoc);
}

void windowsvideodetect_file::StartBodyParse(corelib::IServicesSystem& services,
                                             const std::string& imagedoc) {
  // Cleared first, so that a second Initialize on a folder without a body file does not leave the
  // earlier service in place; WaitForLoads takes a non-null service to mean that there is a parse
  // to wait for.
  bodyservice = nullptr;
  const corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  const std::string name = imagedoc + kBodyFile;
  if (!files.isFileExist(name)) return;  // no body points: GetBodyPoints stays empty
  const std::optional<std::string> fullpath = files.PathAssembly(name);
  if (!fullpath) return;
  bodyservice = services.Create(pointfile::kBodyParseModule);
  if (!bodyservice) {
    core::ERROR(std::string(kLog) + "no body-file parse service; the frames have no body points");
    return;
  }
  bodyfunction =
      value::MakeFunction("windowsvideodetect_file.body", value::Unpacked([this](const value::Value& line) {
                            TakeBodyLine(line);
                            return true;
                          }));
  const auto registration = runtime_.Get<core::CallbackRegistry>().RegisterCallback(bodyfunction);
  using corelib::ServiceValue;
  bodyParse_ = bodyservice->Call(
      "PaserFile",
      {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index),
       ServiceValue::list({ServiceValue::number(kRecordWidth), ServiceValue::number(kRecordHeight)}),
       ServiceValue::string(*fullpath)});
}

// An entry that is not a number becomes 0 and a value that is not a table becomes an empty line,
// so later numbers and later lines keep their positions. Update copies the body points only when
// the image changes, hence the check at the end: if image 5 is showing when the fifth line
// arrives, the count equals frameindex and the line is taken at once.
void windowsvideodetect_file::TakeBodyLine(const value::Value& numbers) {
  NumberList line;
  if (const value::TablePtr table = numbers.asTable())
    for (std::int64_t i = 1; i <= table->length(); ++i)
      line.push_back(table->rawget(i).asNumber().value_or(0.0));
  bodylines.push_back(std::move(line));
  // A line that arrives for the image already shown is its body points from now on.
  if (frameindex == static_cast<std::int64_t>(bodylines.size())) bodypoints = bodylines.back();
}

void windowsvideodetect_file::StartLandmarkParse(corelib::IServicesSystem& services,
                                                 const std::string& imagedoc) {
  // This pointer also decides where the faces come from: while it is null, FaceLines returns the
  // action file's lines. Every early return below therefore leaves the faces with the action file.
  landmarkservice = nullptr;
  const corelib::IFileSystem& files = runtime_.Get<corelib::IFileSystem>();
  const std::string name = imagedoc + kLandmarkFile;
  if (!files.isFileExist(name)) return;  // the faces are the action point file's
  const std::optional<std::string> fullpath = files.PathAssembly(name);
  if (!fullpath) return;
  // From here on the faces are looked up in landmarklines, even before its first line has arrived;
  // until then GetFaces returns the empty list.
  landmarkservice = services.Create(pointfile::kLandmarkParseModule);
  if (!landmarkservice) {
    core::ERROR(std::string(kLog) + "no landmark-file parse service; the faces are the point file's");
    return;
  }
  StartParse(landmarkservice, *fullpath, landmarklines, landmarkfunction, landmarkParse_);
}

// Wraps `store` in a callback, registers it, and gives the service the registration's agent and
// index so that it can send lines back. The callback holds `store` by reference, so the callers
// pass members of the source, not locals. `reply` is what WaitForLoads later waits on.
void windowsvideodetect_file::StartParse(const corelib::ServiceProxyPtr& service, const std::string& fullpath,
                                         pointfile::RecordedLines& store, value::FunctionPtr& handler,
                                         corelib::ServiceReply& reply) {
  handler = value::MakeFunction("windowsvideodetect_file.insert",
                                value::Unpacked([&store](const value::Value& given) {
                                  const auto line = given.asHandleOf<pointfile::PointLineRecords>();
                                  if (line) {
                                    store.Append(line->faces, line->actions);
                                  } else {
                                    // A line that did not come as records still takes its place, so that
                                    // later lines keep their images.
                                    core::ERROR(std::string(kLog) + "point line " +
                                                std::to_string(store.Count() + 1) + " came without records");
                                    store.Append({}, {});
                                  }
                                  return true;
                                }));
  const auto registration = runtime_.Get<core::CallbackRegistry>().RegisterCallback(handler);
  using corelib::ServiceValue;
  const ServiceValue frame =
      ServiceValue::list({ServiceValue::number(kRecordWidth), ServiceValue::number(kRecordHeight)});
  reply = service->Call(
      "PaserFile", {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index), frame,
                    ServiceValue::string(fullpath)});
}

bool windowsvideodetect_file::Update(double frameTime) {
  // Before Initialize there is no player, so nothing advances and no frame is fed.
  if (!playback.animation) return false;
  playback.Advance(frameTime);
  if (frameByFrame_ && !playback.ShowsItsFrame()) {
    WaitForLoads();
    // A step of zero lets the player pick up the loaded image without moving its clock a second
    // time.
    playback.Advance(0.0);  // the image has arrived: it is shown from now on
  }
  const bool changed = playback.Frame() != frameindex;
  if (changed) {
    const std::int64_t frame = playback.Frame();
    // Set before the callbacks run, because GetFaces and GetActions read this field: a callback
    // that calls them gets the new image's line, not the previous one.
    frameindex = frame;
    // The debug flag is read only on a new image, so a change made by SetDebugPointShow becomes
    // visible with the next one.
    pointrenders.Show(isShowDebugPoint ? FaceLines().Faces(frame) : nullptr);
    // Images count from 1 and the vector from 0: image 3 reads bodylines[2]. Image 0, or an image
    // whose line has not arrived, gives an empty list.
    bodypoints = frame >= 1 && static_cast<std::size_t>(frame) <= bodylines.size()
                     ? bodylines[static_cast<std::size_t>(frame - 1)]
                     : NumberList{};
    newframecallback.CallAll();
  }
  FeedCurrentFrame(frameTime);
  return changed;
}

void windowsvideodetect_file::FeedCurrentFrame(double frameTime) {
  tamrixcore::TexturePtr texture = GetVideoTexture();
  // Without a texture the size, the registry and the published capture all stay as they were.
  if (!texture) return;
  size = texture->GetSize();
  faceseg& registry = runtime_.Get<faceseg>();
  // The registry is given the picture's size before its pixels on every call. This is the
  // texture's own size, not the 720 x 1280 that the recorded lines are parsed for.
  registry.Initialize(static_cast<int>(size->x), static_cast<int>(size->y));
  registry.Update(playback.FrameStream(), frameTime);
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, value::Value(texture));
}

tamrixcore::TexturePtr windowsvideodetect_file::GetVideoTexture() {
  return playback.Texture();
}

const FaceList& windowsvideodetect_file::GetFaces() {
  const FaceList* faces = FaceLines().Faces(frameindex);
  // The fallback is a member because the method returns a reference; a temporary list would be
  // gone by the time the caller read it.
  return faces ? *faces : noFaces_;
}

const PersonActions& windowsvideodetect_file::GetActions() {
  // Actions are read from the action file's lines even when a landmark file supplies the faces.
  const PersonActions* actions = lines.Actions(frameindex);
  return actions ? *actions : noActions_;
}

std::optional<PixelPoints> windowsvideodetect_file::GetPixelFacekeypointArray() {
  return FaceLines().PixelLandmarks(frameindex);
}

std::optional<PixelPoints> windowsvideodetect_file::GetExtraPixelFacekeypointArray() {
  // The result is always present, and holds no points when there are no faces or none has extra
  // landmarks. Null faces are skipped without leaving a gap.
  PixelPoints points;
  for (const auto& face : GetFaces())
    if (face)
      for (const maths::vector2& point : face->ExtraKeypoint)
        points.push_back(face->toAbsoluteCoordinates(point));
  return points;
}

void windowsvideodetect_file::UpdateKeypoints(std::int64_t idx, const faceinfo::Points& keypoint) {
  // Changes the stored line of the current image in whichever store supplies the faces.
  FaceLines().UpdateKeypoints(frameindex, idx, keypoint);
}

void windowsvideodetect_file::ActiveActions(const std::vector<std::int64_t>& actions) {
  ForwardActions(runtime_, actions);
}

void windowsvideodetect_file::PushNewFaceLandMark() {
  PushLandmarkPixels(runtime_, GetFaces());
}

void windowsvideodetect_file::PushNewFaceAdavanceLandmark() {
  if (HasLandmarkFile()) PushExtraLandmarkPixels(runtime_, GetFaces());
}

void windowsvideodetect_file::SetShow(bool isShow) {
  if (playback.animation) playback.animation->SetShow(isShow);
}

bool windowsvideodetect_file::WaitForLoads() {
  const auto timeout = runtime_.Get<corelib::IServicesSystem>().GetWaitTimeout();
  // Both waits run before the combined return below, so a failure of one does not skip the others.
  // A parse that was not started counts as finished. Each wait gets the full time-out, so the
  // whole call can take longer than a single one.
  const bool landmarks = !landmarkservice || landmarkParse_.WaitFor(timeout);
  const bool body = !bodyservice || bodyParse_.WaitFor(timeout);
  return WaitForRecordings(runtime_, paserservice ? &parse_ : nullptr) && landmarks && body;
}

FaceFrameSize* windowsvideodetect_file::SharedFrameSize() {
  // Points to the runtime's own FaceFrameSize, not to `size`, which holds the dimensions of the
  // shown texture.
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
