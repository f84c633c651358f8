/*
 * Plays a recorded image sequence and pairs each image with one line of body point numbers.
 * Initialize starts the playback, builds the point render and gives the parse service a callback;
 * each call of it appends one line through TakeLine. Update follows the playback's frame number
 * into frameindex, and from then on Update and GetBodyPoints look up the same line through Line.
 * Images and lines arrive independently, so an image may be shown before its line is there.
 */
#include "detection_sources/body_video_detect.h"

#include "core/logging.h"
#include "core/services/callback_registry.h"
#include "detection/pointfile/parse_services.h"
#include "detection_sources/debug_points.h"
#include "detection_sources/detection_names.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "render/nodes/point_stream.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/table.h"

namespace glimmora::detection_sources {
namespace {

using SO = SourceOperation;
constexpr SourceOperations kBodyOperations = {SO::Initialize,   SO::Update,        SO::GetFaces,
                                              SO::GetActions,   SO::GetBodyPoints, SO::GetVideoTexture,
                                              SO::GetVideoSize, SO::ActiveActions, SO::AddNewframeCallback,
                                              SO::SetTexture,   SO::ShowKeypoint,  SO::GetNewFaceLandMark,
                                              SO::SetFaces,     SO::isAction};

}  // namespace

windowsvideodetect_body::windowsvideodetect_body(runtime::Runtime& runtime, render::RenderQueue* queue)
    : runtime_(runtime), queue_(queue) {}

bool windowsvideodetect_body::Offers(SourceOperation operation) const {
  return kBodyOperations.Has(operation);
}

// A queue given to the constructor wins; the runtime's shared queue is the fallback.
render::RenderQueue& windowsvideodetect_body::Queue() const {
  return queue_ ? *queue_ : runtime_.Get<render::RenderQueue>();
}

void windowsvideodetect_body::Initialize(const std::string& imagedoc, const std::string& imagefile,
                                         const std::string& pointfile) {
  render::PointColorSlot();
  playback.Start(Queue(), runtime_.Get<corelib::IFileSystem>(), PlaybackPlace::Before, "blit_material_path",
                 "windowsvideodetect_body", imagedoc, imagefile, false);
  corelib::IServicesSystem& services = runtime_.Get<corelib::IServicesSystem>();
  pointfile::RegisterParseServices(services);
  paserservice = services.Create(pointfile::kBodyParseModule);
  const auto count =
      paserservice ? paserservice->Call("GetKeyPointCount").GetFirst().asInteger() : std::nullopt;
  // The service's own count sizes the render. Without a service, or with an answer that is no
  // integer, it is sized for 14 points.
  pointrender = MakeDebugPointRender(static_cast<int>(count.value_or(kBodyPoints)));
  pointrender->SetShow(true);
  FileInQueue(Queue(), PlaybackPlace::Before, pointrender);
  // Emptied before the parse is requested: TakeLine only appends, so leftover lines would shift
  // every new line to a wrong image number. Frame index 0 matches no line, as Line counts from 1.
  lines.clear();
  frameindex = 0;
  // The function holds a plain pointer to this source, so it may be called only while the source
  // exists.
  insertfunction_ =
      value::MakeFunction("windowsvideodetect_body.insert", value::Unpacked([this](const value::Value& line) {
                            TakeLine(line);
                            return true;
                          }));
  const auto registration = runtime_.Get<core::CallbackRegistry>().RegisterCallback(insertfunction_);
  const std::optional<std::string> fullpath =
      runtime_.Get<corelib::IFileSystem>().PathAssembly(imagedoc + pointfile);
  // Playback is already running here, so without a path or a service the images still play; lines
  // stays empty and GetBodyPoints answers nothing.
  if (!fullpath || !paserservice) return;
  using corelib::ServiceValue;
  parse_ = paserservice->Call(
      "PaserFile", {ServiceValue::agent(registration.agent), ServiceValue::integer(registration.index),
                    ServiceValue::list({ServiceValue::number(kWidth), ServiceValue::number(kHeight)}),
                    ServiceValue::string(*fullpath)});
}

// Appends exactly one entry per call, even for a value that is no table (an empty line), so later
// lines keep their numbers. An element that is no number becomes 0.0, which keeps the x and y
// values after it in their places.
void windowsvideodetect_body::TakeLine(const value::Value& numbers) {
  NumberList line;
  if (const value::TablePtr table = numbers.asTable())
    for (std::int64_t i = 1; i <= table->length(); ++i)
      line.push_back(table->rawget(i).asNumber().value_or(0.0));
  lines.push_back(std::move(line));
}

const NumberList* windowsvideodetect_body::Line(std::int64_t frame) const {
  // Frame 1 is lines[0]. The test for frames below 1 must stay: frame 0 would pass the size test
  // and index before the start.
  if (frame < 1 || static_cast<std::size_t>(frame) > lines.size()) return nullptr;
  // The pointer goes into the vector, and the next TakeLine may move its storage, so use it at
  // once and don't keep it.
  return &lines[static_cast<std::size_t>(frame - 1)];
}

bool windowsvideodetect_body::Update(double frameTime) {
  playback.Advance(frameTime);
  // An unchanged image number ends the call here, so the callbacks run once per image change and
  // not once per Update.
  if (playback.Frame() == frameindex) return false;
  frameindex = playback.Frame();
  if (const NumberList* line = Line(frameindex)) {
    std::vector<maths::vector2> points;
    // Takes pairs while both numbers exist, so a short line gives fewer points and an odd last
    // number is dropped. Pixels become coordinates from -1 to 1 with y up: (540, 480) gives x =
    // 540 / 1080 * 2 - 1 = 0 and y = 1 - 480 / 1920 * 2 = 0.5.
    for (std::size_t k = 0; k < kBodyPoints && 2 * k + 1 < line->size(); ++k)
      points.emplace_back(static_cast<float>((*line)[2 * k] / kWidth * 2 - 1),
                          static_cast<float>(1 - (*line)[2 * k + 1] / kHeight * 2));
    pointrender->Update(points);
  }
  // Called last, so a callback that asks GetBodyPoints gets the new image's line; called also when
  // the image has no line.
  newframecallback.CallAll();
  return true;
}

std::optional<NumberList> windowsvideodetect_body::GetBodyPoints() {
  const NumberList* line = Line(frameindex);
  if (!line) return std::nullopt;
  return *line;
}

bool windowsvideodetect_body::WaitForLoads() {
  // Without the service no parse was ever requested, so there is no reply to pass on.
  return WaitForRecordings(runtime_, paserservice ? &parse_ : nullptr);
}

FaceFrameSize* windowsvideodetect_body::SharedFrameSize() {
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
