/*
 * Runs a list of warp modules over the faces of a frame. Initialize loads the parameter table,
 * registers the slots, lets the modules fill the shared record and then builds the quads from it.
 * For a face, DrawModules first works out the fades and the window and then lets the modules send
 * their values; the landmarks are moved afterwards with the same fades. The table, the aspect
 * ratio and the fades are members shared by these steps, so the order of the steps matters.
 * Release takes the set-up down again.
 */
#include "facelift/per_type_driver.h"

#include <algorithm>
#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "facelift/displacement_list.h"
#include "facelift/driver_config.h"
#include "facelift/face_direction.h"
#include "facelift/frame_callback.h"
#include "facelift/newfacelift_params.h"
#include "facelift/per_type_frame.h"
#include "facelift/uniform_slots.h"
#include "facelift/warp_module.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/node_utility.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

using driver_config::ListNumberOf;
using driver_config::NumberOf;

constexpr int kGridColumns = 50;
constexpr float kGridHalf = 0.25f;
constexpr double kDefaultFallOff = 40.0;

// max(0, 1 - |angle / falloff|); a fall-off of 0 gives 1 head-on and 0 otherwise.
float FadeOf(float angle, std::optional<float> falloff, float otherwise) {
  // Absent and 0 differ: an absent fall-off takes the fallback, while a 0 goes to SideFaceRate.
  return falloff ? SideFaceRate(angle, *falloff) : otherwise;
}

// A list that is given is used as it stands, so a module left out of it is skipped in that step.
std::vector<std::size_t> OrderOf(std::span<const std::size_t> order, std::size_t count) {
  std::vector<std::size_t> positions(order.begin(), order.end());
  if (positions.empty())
    for (std::size_t i = 0; i < count; ++i) positions.push_back(i);
  return positions;
}

}  // namespace

void CompleteFallOff(value::Value& config) {
  const value::TablePtr table = config.asTable();
  if (table && !table->rawget("FallOff").asNumber()) table->rawset("FallOff", value::Num(kDefaultFallOff));
}

// The three orders take their count from modules_, because the argument has already been moved
// from. This needs modules_ to be declared before them. The profile is kept by reference and must
// outlive the driver.
PerTypeDriver::PerTypeDriver(runtime::Runtime& runtime, const PerTypeProfile& profile,
                             std::vector<ModuleEntry> modules)
    : runtime_(runtime),
      profile_(profile),
      queue_(runtime.Get<render::RenderQueue>()),
      modules_(std::move(modules)),
      landmarkOrder_(OrderOf(profile.landmarkOrder, modules_.size())),
      releaseOrder_(OrderOf(profile.releaseOrder, modules_.size())),
      coeffOrder_(OrderOf(profile.coeffOrder, modules_.size())) {}

PerTypeDriver::~PerTypeDriver() = default;

std::string PerTypeDriver::Named(std::string_view suffix) const {
  return std::string(profile_.name) + std::string(suffix);
}

// The fades are members that DrawModules overwrites for each face, so an answer belongs to the
// face drawn last.
Rates PerTypeDriver::RatesOf(Fade fade) const {
  switch (fade) {
    case Fade::FaceRate:
      return Rates{rate, faceRate};
    case Fade::EyescaleRate:
      return Rates{eyescaleRate, {eyescaleRate, eyescaleRate}};
    case Fade::OutercanthusRate:
      return Rates{outercanthusRate, {outercanthusRate, outercanthusRate}};
    case Fade::Rate:
      break;
  }
  return Rates{rate, {rate, rate}};
}

void PerTypeDriver::LoadConfig() {
  config = LoadNewFaceLiftParams(runtime_.Get<core::OrvelJson>(), profile_.params);
  profile_.completeParams(config);
}

void PerTypeDriver::_InitParams() {
  tamrixcore::IMaterialSystem& materials = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem();
  tamrixcore::ShaderEntity& vocabulary = runtime_.Get<tamrixcore::ShaderEntity>();
  slots_.ratioAspect = RegisterUniformSlot(materials, vocabulary, "UNIFORM_RATIOASPECT");
  slots_.zoomScale = RegisterUniformSlot(materials, vocabulary, "UNIFORM_ZOOMSCALE");
  slots_.diffuse = RegisterUniformSlot(materials, vocabulary, "TEXTURE_DIFFUSE");
  if (profile_.topRowFirst)
    slots_.topRowFirst = RegisterUniformSlot(materials, vocabulary, "UNIFORM_TOPROWFIRST");
  // The modules receive their tables in one pass and fill the record in a second one. SetParams
  // reads config, which must be loaded by then.
  for (const ModuleEntry& entry : modules_) entry.module->_InitParams(profile_.tables());
  shaderParams_.emplace(ShaderParams::WithZoomScale());
  for (const ModuleEntry& entry : modules_) entry.module->SetParams(config, *shaderParams_);
}

std::shared_ptr<render::QuadNode> PerTypeDriver::_InitQuad(const std::string& name, int sequence) {
  // The row count follows the aspect ratio: 1.5 gives 50 by 75. Hence aspect_ratio must be set
  // before a quad is made.
  const render::NodeUtility::Grid grid = render::NodeUtility::TesslateGivenPart(
      kGridColumns, static_cast<int>(std::floor(kGridColumns * aspect_ratio)), /*flat=*/false, /*flip=*/true,
      {-kGridHalf, kGridHalf}, {-kGridHalf, kGridHalf});
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName(name);
  quad->CreateResourceSpecific(std::string(profile_.material), grid.vertices, grid.indices);
  // Hidden, and with a zero window matrix, until DrawModules sends the face's window and shows the
  // quad.
  quad->SetShow(false);
  quad->SetCull(false);
  quad->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  quad->SetParameter(slots_.zoomScale, value::Value(maths::Matrix33{0.0f}));
  if (profile_.topRowFirst) quad->SetParameter(slots_.topRowFirst, value::Value(maths::vector1{0.0f}));
  for (const ModuleEntry& entry : modules_) entry.module->_InitQuad(*quad, *shaderParams_);
  quad->SetSequence(sequence);
  return quad;
}

void PerTypeDriver::Initialize(std::shared_ptr<render::CameraNode> layerCamera) {
  // A running driver is taken down first, since the steps below build its quads and overlay anew.
  if (inited) Release();
  newframecallback_.reset();
  rate = 1.0f;
  isShow = true;
  layerCamera_ = std::move(layerCamera);
  // On this return inited is still false, so Update does nothing.
  if (!layerCamera_) {
    core::ERROR(Named(": Initialize without the FaceLift layer's camera"));
    return;
  }
  corelib::LogInfo("FaceliftOptimize:Initialize used!");
  resolution = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  view_ = LayerView::Of(*layerCamera_, resolution);
  // Height over width: 720 by 1280 gives about 1.78. A width of 0 gives 1.
  aspect_ratio = resolution.x > 0.0f ? resolution.y / resolution.x : 1.0f;
  corelib::LogInfo("self.resolution: " + value::NumberText(resolution.x) + " " +
                   value::NumberText(resolution.y));
  LoadConfig();
  // Without this flag the set-up goes on with a config that holds no table.
  if (profile_.refuseWithoutTable && !config.tablePointer()) {
    core::ERROR(Named(": no parameter table, the face lift stays off"));
    layerCamera_.reset();
    return;
  }
  inited = true;
  // Must come before the quads are made: _InitQuad uses the slot numbers and the record filled
  // here.
  _InitParams();
  _InitMainQuad(Named(" overlay"), std::string(profile_.overlayMaterial), *layerCamera_);
  _CreateSlots(std::string(profile_.name), view_, layerCamera_->GetSequence(), maxFaceNum,
               [this](const std::string& quadName, int sequence) { return _InitQuad(quadName, sequence); });
  layerCamera_->Activate();
  corelib::LogInfo("Facelift Optimize Initialized");
}

value::FunctionPtr PerTypeDriver::NewframeCallback() {
  // The callback captures this, so it must not run after the driver is destroyed.
  return KeptFrameCallback(newframecallback_, Named(":NewframeCallback"), [this] { Update(); });
}

bool PerTypeDriver::_AllModuleOff() const {
  const bool allZero = std::all_of(modules_.begin(), modules_.end(),
                                   [](const ModuleEntry& m) { return m.module->coef == 0.0; });
  return allZero && OwnStrengthsOff();
}

void PerTypeDriver::Update() {
  // EditorInitialize also sets inited but leaves layerCamera_ alone, so inited by itself does not
  // permit the use of layerCamera_ below.
  if (!inited || camera.empty()) return;
  // When hidden or with all strengths at 0 the frame step still runs; it is told so by the flag.
  DrawPerTypeFrame(
      *this, {queue_, layerCamera_->GetSequence(), slots_.diffuse, profile_.sendExtraPoints},
      isShow && !_AllModuleOff(), runtime_.Get<detection_sources::videodecet>().Source(), maxFaceNum,
      [this](std::size_t k, const DovraPoints& points, const std::optional<maths::vector3>& pose) {
        return _DrawQuad(*facenode[k], points, pose);
      });
}

void PerTypeDriver::DrawModules(render::QuadNode& quad, const DovraPoints& points,
                                const std::optional<maths::vector3>& pose) {
  // Without a pose both angles are 0, so the face counts as head-on.
  const float pitch = pose ? pose->x : 0.0f;
  const float yaw = pose ? pose->z : 0.0f;
  // Comes before the other fades, which fall back to it.
  rate = SideFaceRate(yaw, NumberOf(config, "FallOff").value_or(static_cast<float>(kDefaultFallOff)));
  const LandmarkList& list = points.keypoints;
  // The sides start crossed, at 1 and -1, so the box is empty until the box modules widen it.
  Bbox box{1.0f, -1.0f, 1.0f, -1.0f};
  for (const std::size_t position : profile_.boxModules) modules_[position].module->_Bbox(config, list, box);
  quad.SetParameter(slots_.zoomScale, value::Value(driver_config::PaddedWindow(box).ZoomScale()));
  // List elements count from 1, the array from 0. Each side falls back to rate by itself.
  for (std::size_t j = 0; j < 2; ++j)
    faceRate[j] = FadeOf(yaw, ListNumberOf(config, "FaceFallOff", static_cast<std::int64_t>(j) + 1), rate);
  eyescaleRate = FadeOf(yaw, NumberOf(config, "EyescaleFallOff"), rate);
  const std::optional<float> outerFallOff = NumberOf(config, "OutercanthusFallOff");
  // Both angles weaken it: with a fall-off of 40, yaw 10 and pitch 20 give 0.75 * 0.5 = 0.375. An
  // absent fall-off gives rate, which ignores pitch.
  outercanthusRate =
      outerFallOff ? FadeOf(yaw, outerFallOff, 1.0f) * FadeOf(pitch, outerFallOff, 1.0f) : rate;
  for (const ModuleEntry& entry : modules_)
    entry.module->_DrawQuad(quad, FaceArgs{list, aspect_ratio, config, RatesOf(entry.fade)});
  quad.SetShow(true);
}

LandmarkList PerTypeDriver::_DrawQuad(render::QuadNode& quad, const DovraPoints& points,
                                      const std::optional<maths::vector3>& pose) {
  // Must precede the landmark step, which reads the fades computed here.
  DrawModules(quad, points, pose);
  return _getWarpedKeyPoints(points.WarpList());
}

LandmarkList PerTypeDriver::_getWarpedKeyPoints(const LandmarkList& list) {
  // Each module gets the unmoved list and adds to one running displacement; the list is moved
  // once, at the end.
  DisplacementList displacement(list.size());
  for (const std::size_t position : landmarkOrder_) {
    const ModuleEntry& entry = modules_[position];
    entry.module->_getWarpedKeyPointsDisplacement(FaceArgs{list, aspect_ratio, config, RatesOf(entry.fade)},
                                                  displacement);
  }
  return WarpedLandmarks(list, displacement);
}

void PerTypeDriver::SetTypeLevel(std::int64_t typeId, double level) {
  // The first entry with the type wins. A level of 50 with a divisor of 100 sets strength 0.5.
  const auto found = std::find_if(profile_.typeLevels.begin(), profile_.typeLevels.end(),
                                  [typeId](const TypeLevel& type) { return type.typeId == typeId; });
  if (found != profile_.typeLevels.end()) modules_[found->position].module->SetCoef(level / found->divisor);
}

void PerTypeDriver::SendAspect(render::QuadNode& quad) const {
  quad.SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
}

void PerTypeDriver::OnResizeView(float w, float h) {
  // Quads that exist keep the grid rows they were made with; only their aspect slot is sent again.
  aspect_ratio = w != 0.0f ? h / w : 1.0f;
  if (!inited) return;
  for (const auto& quad : facenode) SendAspect(*quad);
}

void PerTypeDriver::Release() {
  DestroyAll();
  inited = false;
  newframecallback_.reset();
  layerCamera_.reset();
  shaderParams_.reset();
  // With the table gone, a later EditorInitialize loads the file again.
  config = value::Value();
  for (const std::size_t position : releaseOrder_) modules_[position].module->Release();
}

}  // namespace glimmora::facelift
