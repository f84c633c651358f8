#include "facelift/facelift_dovra.h"

#include <algorithm>
#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "facelift/defined_dovra.h"
#include "facelift/displacement_list.h"
#include "facelift/driver_config.h"
#include "facelift/face_direction.h"
#include "facelift/face_shin.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift_params.h"
#include "facelift/newfacelift_warp.h"
#include "facelift/nose_shin.h"
#include "facelift/per_type_frame.h"
#include "facelift/round_eye.h"
#include "facelift/uniform_slots.h"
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

constexpr std::string_view kLayer = "FaceLift";
constexpr int kGridColumns = 50;
constexpr float kGridHalf = 0.25f;
constexpr double kDefaultFallOff = 40.0;

}  // namespace

using driver_config::ListNumberOf;
using driver_config::NumberOf;
using driver_config::PaddedWindow;

FaceliftOptimize::FaceliftOptimize(runtime::Runtime& runtime)
    : runtime_(runtime),
      queue_(runtime.Get<render::RenderQueue>()),
      faceShin_(runtime.Get<FaceShin>()),
      nose_(runtime.Get<NoseShin>()),
      mouth_(runtime.Get<MouthScale>()),
      roundEye_(runtime.Get<RoundEye>()) {}

std::array<WarpModule*, 4> FaceliftOptimize::Modules() const {
  return {&faceShin_, &nose_, &mouth_, &roundEye_};
}

void FaceliftOptimize::LoadConfig() {
  config = LoadNewFaceLiftParams(runtime_.Get<core::OrvelJson>(), kDovraParams);
  const value::TablePtr table = config.asTable();
  if (table && !table->rawget("FallOff").asNumber()) table->rawset("FallOff", value::Num(kDefaultFallOff));
}

void FaceliftOptimize::_InitParams() {
  tamrixcore::IMaterialSystem& materials = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem();
  tamrixcore::ShaderEntity& vocabulary = runtime_.Get<tamrixcore::ShaderEntity>();
  slots_.ratioAspect = RegisterUniformSlot(materials, vocabulary, "UNIFORM_RATIOASPECT");
  slots_.zoomScale = RegisterUniformSlot(materials, vocabulary, "UNIFORM_ZOOMSCALE");
  slots_.diffuse = RegisterUniformSlot(materials, vocabulary, "TEXTURE_DIFFUSE");
  for (WarpModule* module : Modules()) module->_InitParams(defined_dovra());
  shaderParams_.emplace(ShaderParams::WithZoomScale());
  for (WarpModule* module : Modules()) module->SetParams(config, *shaderParams_);
}

std::shared_ptr<render::QuadNode> FaceliftOptimize::_InitQuad(const std::string& name, int sequence) {
  const render::NodeUtility::Grid grid = render::NodeUtility::TesslateGivenPart(
      kGridColumns, static_cast<int>(std::floor(kGridColumns * aspect_ratio)), /*flat=*/false, /*flip=*/true,
      {-kGridHalf, kGridHalf}, {-kGridHalf, kGridHalf});
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName(name);
  quad->CreateResourceSpecific(std::string(kDovraMaterial), grid.vertices, grid.indices);
  quad->SetShow(false);
  quad->SetCull(false);
  quad->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  quad->SetParameter(slots_.zoomScale, value::Value(maths::Matrix33{0.0f}));
  for (WarpModule* module : Modules()) module->_InitQuad(*quad, *shaderParams_);
  quad->SetSequence(sequence);
  return quad;
}

void FaceliftOptimize::Initialize(std::shared_ptr<render::CameraNode> layerCamera) {
  if (inited) Release();
  newframecallback_.reset();
  rate = 1.0f;
  isShow = true;
  layerCamera_ = std::move(layerCamera);
  if (!layerCamera_) {
    core::ERROR("facelift_dovra: Initialize without the FaceLift layer's camera");
    return;
  }
  inited = true;
  corelib::LogInfo("FaceliftOptimize:Initialize used!");
  resolution = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  view_ = LayerView::Of(*layerCamera_, resolution);
  aspect_ratio = resolution.x > 0.0f ? resolution.y / resolution.x : 1.0f;
  corelib::LogInfo("self.resolution: " + value::NumberText(resolution.x) + " " +
                   value::NumberText(resolution.y));
  LoadConfig();
  _InitParams();
  _InitMainQuad("facelift_dovra overlay", std::string(kDovraOverlayMaterial), *layerCamera_);
  _CreateSlots("facelift_dovra", view_, layerCamera_->GetSequence(), maxFaceNum,
               [this](const std::string& quadName, int sequence) { return _InitQuad(quadName, sequence); });
  layerCamera_->Activate();
  corelib::LogInfo("Facelift Optimize Initialized");
}

value::FunctionPtr FaceliftOptimize::NewframeCallback() {
  if (!newframecallback_)
    newframecallback_ = value::MakeFunction("facelift_dovra:NewframeCallback", [this](const value::Values&) {
      Update();
      return value::Values{};
    });
  return newframecallback_;
}

bool FaceliftOptimize::_AllModuleOff() const {
  const std::array<WarpModule*, 4> modules = Modules();
  return std::all_of(modules.begin(), modules.end(), [](const WarpModule* m) { return m->coef == 0.0; });
}

void FaceliftOptimize::Update() {
  if (!inited || camera.empty()) return;
  DrawPerTypeFrame(
      *this, {queue_, layerCamera_->GetSequence(), slots_.diffuse, false}, isShow && !_AllModuleOff(),
      runtime_.Get<detection_sources::videodecet>().Source(), maxFaceNum,
      [this](std::size_t k, const DovraPoints& points, const std::optional<maths::vector3>& pose) {
        return _DrawQuad(*facenode[k], points, pose);
      });
}

FaceArgs FaceliftOptimize::Args(const LandmarkList& list) const {
  return FaceArgs{list, aspect_ratio, config, Rates{rate, faceRate}};
}

void FaceliftOptimize::DrawModules(render::QuadNode& quad, const DovraPoints& points,
                                   const std::optional<maths::vector3>& pose) {
  const float yaw = pose ? pose->z : 0.0f;
  rate = SideFaceRate(yaw, NumberOf(config, "FallOff").value_or(static_cast<float>(kDefaultFallOff)));
  Bbox box{1.0f, -1.0f, 1.0f, -1.0f};
  faceShin_._Bbox(config, points.keypoints, box);
  quad.SetParameter(slots_.zoomScale, value::Value(PaddedWindow(box).ZoomScale()));
  for (std::int64_t j = 0; j < 2; ++j) {
    const auto falloff = ListNumberOf(config, "FaceFallOff", j + 1);
    faceRate[static_cast<std::size_t>(j)] = falloff ? SideFaceRate(yaw, *falloff) : rate;
  }
  const auto eyeFallOff = NumberOf(config, "EyescaleFallOff");
  eyescaleRate = eyeFallOff ? SideFaceRate(yaw, *eyeFallOff) : rate;
  const LandmarkList& list = points.keypoints;
  faceShin_._DrawQuad(quad, FaceArgs{list, aspect_ratio, config, Rates{rate, faceRate}});
  nose_._DrawQuad(quad, Args(list));
  mouth_._DrawQuad(quad, Args(list));
  roundEye_._DrawQuad(
      quad, FaceArgs{list, aspect_ratio, config, Rates{eyescaleRate, {eyescaleRate, eyescaleRate}}});
  quad.SetShow(true);
}

LandmarkList FaceliftOptimize::_DrawQuad(render::QuadNode& quad, const DovraPoints& points,
                                         const std::optional<maths::vector3>& pose) {
  DrawModules(quad, points, pose);
  return _getWarpedKeyPoints(points.WarpList());
}

LandmarkList FaceliftOptimize::_getWarpedKeyPoints(const LandmarkList& list) {
  DisplacementList displacement(list.size());
  faceShin_._getWarpedKeyPointsDisplacement(FaceArgs{list, aspect_ratio, config, Rates{rate, faceRate}},
                                            displacement);
  nose_._getWarpedKeyPointsDisplacement(Args(list), displacement);
  mouth_._getWarpedKeyPointsDisplacement(Args(list), displacement);
  roundEye_._getWarpedKeyPointsDisplacement(
      FaceArgs{list, aspect_ratio, config, Rates{eyescaleRate, {eyescaleRate, eyescaleRate}}}, displacement);
  return WarpedLandmarks(list, displacement);
}

void FaceliftOptimize::OnResizeView(float w, float h) {
  aspect_ratio = w != 0.0f ? h / w : 1.0f;
  if (!inited) return;
  for (const auto& quad : facenode)
    quad->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  if (face) face->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
}

void FaceliftOptimize::setWarpLevel(const std::vector<double>&) {
  core::ERROR("facelift_dovra: levels go by type (setWarpLevelforType)");
}
void FaceliftOptimize::setEyeParam(double) {
  setWarpLevel({});
}
void FaceliftOptimize::setFaceParam(double) {
  setWarpLevel({});
}
void FaceliftOptimize::setChinParam(double) {
  setWarpLevel({});
}

void FaceliftOptimize::setWarpLevelforType(std::int64_t typeId, double level, std::int64_t) {
  switch (typeId) {
    case 1:
      roundEye_.SetCoef(level / 220.0);
      break;
    case 2:
      faceShin_.SetCoef(level / 140.0);
      break;
    case 3:
      nose_.SetCoef(level / 100.0);
      break;
    case 4:
      mouth_.SetCoef(level / 50.0);
      break;
    default:
      break;
  }
}

void FaceliftOptimize::Release() {
  DestroyAll();
  if (face) face->Destroy();
  face.reset();
  inited = false;
  newframecallback_.reset();
  layerCamera_.reset();
  shaderParams_.reset();
  config = value::Value();
  keypoints_backup_.reset();
  for (WarpModule* module : Modules()) module->Release();
}

}  // namespace glimmora::facelift
