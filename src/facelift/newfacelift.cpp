/*
 * Reshapes detected faces in the picture and in their face records together. Initialize loads the
 * nose and mouth settings, registers the slots and builds the overlay plus a hidden quad and a
 * camera for each face slot. The frame callback runs Update, which hides everything, passes the
 * leading usable faces to DrawFace and links the slots with Chain. The levels held in levels_
 * steer both the quad values and the landmark warp. A filled facenode marks the driver as ready,
 * so Update does nothing before a successful Initialize.
 */
#include "facelift/newfacelift.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "facelift/defined_dovra.h"
#include "facelift/face_direction.h"
#include "facelift/frame_callback.h"
#include "facelift/newfacelift_params.h"
#include "facelift/uniform_slots.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/node_utility.h"
#include "render/nodes/quad_node.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "render/targets/color_target.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kLayer = "FaceLift";
// The face quads' grid: 96 x 66 cells over half a unit each way.
constexpr int kGridColumns = 96, kGridRows = 66;
constexpr float kGridHalf = 0.25f;

}  // namespace

// The modules are references to the runtime's shared objects, and levels_ gets the same two, so a
// nose or mouth level set there acts on the very modules that DrawFace uses.
NewFaceLift::NewFaceLift(runtime::Runtime& runtime)
    : runtime_(runtime),
      queue_(runtime.Get<render::RenderQueue>()),
      nose_(runtime.Get<NoseShin>()),
      mouth_(runtime.Get<MouthScale>()),
      levels_(nose_, mouth_) {}

// Must run before SetUpQuadValues, which addresses the quad by these numbers; until then they are
// all 0.
void NewFaceLift::RegisterSlots() {
  tamrixcore::IMaterialSystem& materials = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem();
  tamrixcore::ShaderEntity& vocabulary = runtime_.Get<tamrixcore::ShaderEntity>();
  const auto slot = [&](std::string_view name) { return RegisterUniformSlot(materials, vocabulary, name); };
  slots_.leftEye = slot("UNIFORM_LEFT_EYE");
  slots_.rightEye = slot("UNIFORM_RIGHT_EYE");
  slots_.radius = slot("UNIFORM_RADIUS");
  slots_.ratioAspect = slot("UNIFORM_RATIOASPECT");
  slots_.facePoints = slot("UNIFORM_FACE_PTS");
  slots_.faceCoef = slot("UNIFORM_FACECOEF");
  slots_.facePara = slot("FACEPARA");
  slots_.scaleRatio = slot("UNIFORM_SCALERATIO");
  slots_.zoomScale = slot("UNIFORM_ZOOMSCALE");
  // Ours: the chin strength, so that the picture follows the chin level as the landmarks do.
  slots_.chinCoef = slot("UNIFORM_CHINCOEF");
  slots_.diffuse = slot("TEXTURE_DIFFUSE");
}

// Starting values, so that a quad has something in these slots before its first face. DrawFace and
// Update overwrite them later, except the aspect ratio, which afterwards changes through
// OnResizeView.
void NewFaceLift::SetUpQuadValues(render::QuadNode& quad) {
  quad.SetParameter(slots_.leftEye, value::Value(maths::vector2{0.0f, 0.0f}));
  quad.SetParameter(slots_.rightEye, value::Value(maths::vector2{0.0f, 0.0f}));
  quad.SetParameter(slots_.radius, value::Value(maths::vector2{0.0f, 0.0f}));
  quad.SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  quad.SetParameter(slots_.facePoints, value::Value(maths::vector4array{}));
  quad.SetParameter(slots_.faceCoef, value::Value(maths::vector1{0.0f}));
  quad.SetParameter(slots_.chinCoef, value::Value(maths::vector1{0.0f}));
  quad.SetParameter(slots_.facePara, value::Value(FaceParameters()));
  quad.SetParameter(slots_.scaleRatio, value::Value(maths::vector1{0.5f}));
  quad.SetParameter(slots_.zoomScale, value::Value(maths::Matrix33{0.0f}));
}

// Can be called again: the earlier nodes are released first. The levels are reset too, so a caller
// has to set them after this call. Without a camera it stops before any quad exists, and
// Initialized() stays false.
void NewFaceLift::Initialize(std::shared_ptr<render::CameraNode> layerCamera) {
  if (Initialized()) Release();
  newframecallback_.reset();
  levels_.Reset();
  rate = 1.0f;
  config_ = LoadNewFaceLiftParams(runtime_.Get<core::OrvelJson>());
  isShow = true;
  layerCamera_ = std::move(layerCamera);
  if (!layerCamera_) {
    core::ERROR("newfacelift: Initialize without the FaceLift layer's camera");
    return;
  }
  view_ = LayerView::Of(*layerCamera_, runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution());
  // Height over width: 1280 x 720 gives 0.5625. A zero width falls back to 1 instead of dividing
  // by it.
  aspect_ratio = view_.resolution.x > 0.0f ? view_.resolution.y / view_.resolution.x : 1.0f;
  const int sequence = layerCamera_->GetSequence();

  _InitMainQuad("newfacelift overlay", std::string(kNewFaceLiftOverlayMaterial), *layerCamera_);

  RegisterSlots();
  // The landmark tables go in before SetParams, because the mouth module builds its lens there and
  // skips it while it has no tables.
  for (WarpModule* module : {static_cast<WarpModule*>(&nose_), static_cast<WarpModule*>(&mouth_)})
    module->_InitParams(defined_dovra());
  shaderParams_.emplace();
  nose_.SetParams(config_, *shaderParams_);
  mouth_.SetParams(config_, *shaderParams_);

  const render::NodeUtility::Grid grid =
      render::NodeUtility::TesslateGivenPart(kGridColumns, kGridRows, /*flat=*/false, /*flip=*/true,
                                             {-kGridHalf, kGridHalf}, {-kGridHalf, kGridHalf});
  for (int i = 1; i <= maxFaceNum; ++i) {
    // Higher face numbers get lower sequences: with the layer at 100, faces 1, 2 and 3 stand at
    // 89, 88 and 87. This matches the chain, in which a face reads the target of the one after it.
    // Camera and quad must share the number.
    const int slotSequence = sequence - i + PreFaceLiftSequence();
    const std::string number = std::to_string(i);
    _CreateCamera("newfacelift camera " + number, "newfacelift back " + number, view_, slotSequence,
                  /*flip=*/true);
    auto quad = std::make_shared<render::QuadNode>();
    quad->SetName("newfacelift face " + std::to_string(i));
    quad->CreateResourceSpecific(std::string(kNewFaceLiftMaterial), grid.vertices, grid.indices);
    quad->SetSequence(slotSequence);
    // Stays hidden until DrawFace has filled it for a face.
    quad->SetShow(false);
    quad->SetCull(false);
    SetUpQuadValues(*quad);
    nose_._InitQuad(*quad, *shaderParams_);
    mouth_._InitQuad(*quad, *shaderParams_);
    facenode.push_back(std::move(quad));
  }
  layerCamera_->Activate();
}

value::FunctionPtr NewFaceLift::NewframeCallback() {
  return KeptFrameCallback(newframecallback_, "newfacelift:NewframeCallback", [this] { Update(); });
}

void NewFaceLift::Update() {
  if (!Initialized()) return;
  const std::shared_ptr<render::CameraNode> layerCamera = queue_.GetCamera(kLayer);
  // Hiding comes before every early return, so a face drawn last time doesn't linger when it is
  // gone. The camera currently in the queue gives the sequence; the one kept from Initialize
  // stands in when there is none.
  HideAll(layerCamera ? layerCamera->GetSequence() : layerCamera_->GetSequence());
  // With nothing to warp, the overlay must go as well, or it would keep covering the layer with
  // the target of face 1.
  if (!isShow || levels_._AllModuleOff()) {
    mainquadnode->SetShow(false);
    return;
  }
  detection_sources::basevideodetect& source = runtime_.Get<detection_sources::videodecet>().Source();
  const detection::FaceList& faces = source.GetFaces();
  if (faces.empty()) {
    mainquadnode->SetShow(false);
    return;
  }
  // Depends on the eye level alone, so one value serves all slots, drawn or not.
  const float scaleRatio = ScaleRatio(Coefficients().eyecoef);
  for (const auto& quad : facenode)
    quad->SetParameter(slots_.scaleRatio, value::Value(maths::vector1{scaleRatio}));
  // A copy of the list: the host's answer to a send may change the source's faces.
  const detection::FaceList frameFaces = faces;
  const std::size_t faceNum = std::min<std::size_t>(maxFaceNum, frameFaces.size());
  std::size_t drawn = 0;
  for (std::size_t k = 0; k < faceNum; ++k) {
    // Stops instead of skipping, because Chain gets just a count and the drawn slots must run from
    // 0 without gaps. If the second of three faces has too few landmarks, one is drawn and the
    // third is left out too.
    if (!frameFaces[k] || frameFaces[k]->GetKeypointArray().size() < kLandmarkCount) break;
    DrawFace(k, *frameFaces[k]);
    // Comes after DrawFace, which has written the warped landmarks into the record by then.
    source.PushNewFaceLandMark();
    ++drawn;
  }
  if (drawn == 0) {
    mainquadnode->SetShow(false);
    return;
  }
  Chain(drawn, queue_.GetLinkedTexture(kLayer), slots_.diffuse);
}

// The quad values and module slots are worked out from the unwarped landmarks, so both steps come
// before UpdateKeypoints. keypoints refers to the record itself; reading it after the write-back
// would apply the warp to points already moved. The slots set at the end use values computed
// beforehand.
void NewFaceLift::DrawFace(std::size_t slot, detection::faceinfo& face) {
  LandmarkList& keypoints = face.GetKeypointArray();
  const std::optional<maths::vector3>& rotate = face.GetRotation();
  // Fades the warp as the head turns: 10 degrees gives 1 - 10/40 = 0.75, and 40 or more gives 0. A
  // face without a rotation counts as frontal, with rate 1.
  rate = SideFaceRate(rotate ? rotate->z : 0.0f, 40.0f);
  render::QuadNode& quad = *facenode[slot];
  const FaceQuadValues values = FaceQuadValuesOf(keypoints, Coefficients(), rate);
  quad.SetParameter(slots_.zoomScale, value::Value(values.zoomScale));
  // Single and pair carry the same number, so a module gets this rate whichever form it reads.
  const FaceArgs args{keypoints, aspect_ratio, config_, Rates{rate, {rate, rate}}};
  nose_._DrawQuad(quad, args);
  mouth_._DrawQuad(quad, args);

  WarpModule* const modules[] = {&nose_, &mouth_};
  const NewFaceLiftFace warp{Coefficients(), aspect_ratio, config_, rate};
  // The warp works on a copy, which leaves the record unchanged until the whole result is ready.
  LandmarkList warped = keypoints;
  _getWarpedKeyPoints(warped, warp, modules);
  face.UpdateKeypoints(warped);

  quad.SetParameter(slots_.leftEye, value::Value(values.leftEye));
  quad.SetParameter(slots_.rightEye, value::Value(values.rightEye));
  quad.SetParameter(slots_.radius, value::Value(values.radius));
  quad.SetParameter(slots_.faceCoef, value::Value(maths::vector1{values.faceStrength}));
  quad.SetParameter(slots_.chinCoef, value::Value(maths::vector1{values.chinStrength}));
  quad.SetParameter(slots_.facePoints, value::Value(values.facePoints));
  quad.SetParameter(slots_.facePara, value::Value(values.faceParameters));
  quad.SetShow(true);
}

// The ratio is stored even when there are no quads yet, but Initialize computes it again from the
// engine's resolution. A zero width gives 1.
void NewFaceLift::OnResizeView(float w, float h) {
  const double ratio = w != 0.0f ? static_cast<double>(h) / w : 1.0;
  aspect_ratio = static_cast<float>(ratio);
  if (facenode.empty()) {
    corelib::LogWarning("newfacelift OnResizeView skip, aspect_ratio " + value::NumberText(ratio));
    return;
  }
  for (const auto& quad : facenode)
    quad->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
}

void NewFaceLift::setWarpLevel(const std::vector<double>& coefficients) {
  levels_.setWarpLevel(coefficients);
}

// Logs an error and changes no level.
void NewFaceLift::setWarpLevelforType(std::int64_t, double, std::int64_t) {
  core::ERROR("newfacelift: setWarpLevelforType is the per-type driver's");
}

// Levels and configuration are left as they are; the next Initialize resets the one and reloads
// the other.
void NewFaceLift::Release() {
  DestroyAll();
  newframecallback_.reset();
  layerCamera_.reset();
  shaderParams_.reset();
  nose_.Release();
  mouth_.Release();
}

}  // namespace glimmora::facelift
