/*
 * Binds four warp modules to the shared per-type driver. A constant profile carries the material
 * and parameter paths, the divisor for each type, the key ranges and the record fields, while the
 * constructor hands over the module list with editor names and fade rates. The tables name modules
 * by position, so the Position enum and the constructor's list must keep the same order. Levels by
 * type pass straight to the base driver; the setters for a coefficient list or a single strength
 * only log an error.
 */
#include "facelift/facelift_dovra.h"

#include "core/logging.h"
#include "facelift/defined_dovra.h"
#include "facelift/face_shin.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "facelift/round_eye.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"

namespace glimmora::facelift {
namespace {

// Positions in the module list (set-up, draw and landmark order).
enum Position : std::size_t { kFaceShin, kNoseShin, kMouthScale, kRoundEye };

constexpr std::size_t kBoxModules[] = {kFaceShin};
// Each row is type, module position and divisor: level 110 for type 1 gives round eye 110 / 220 =
// 0.5.
constexpr TypeLevel kTypeLevels[] = {
    {1, kRoundEye, 220.0}, {2, kFaceShin, 140.0}, {3, kNoseShin, 100.0}, {4, kMouthScale, 50.0}};
constexpr std::string_view kFallOffKeys[] = {"EyescaleFallOff"};
constexpr ParamFields kParamFields[] = {
    {kMouthScale, {"mouthparams", "", ""}, FieldForm::Listed},
    {kNoseShin, {"noseparams", "", ""}},
    {kFaceShin, {"FaceParam", "FaceParamRadius", ""}},
    {kRoundEye, {"roundeyeParams", "", ""}},
};

// Key 0 is the mouth's; the face, nose and round-eye keys run from their tables' first keys.
std::optional<std::size_t> ModuleForKey(const LandmarkTables& tables, int key) {
  if (key == 0) return kMouthScale;
  // The ranges are half-open, so a key equal to nose_start() goes to the nose and not to the face.
  if (key >= tables.face_start() && key < tables.nose_start()) return kFaceShin;
  if (key >= tables.nose_start() && key < tables.chin_start()) return kNoseShin;
  if (key >= tables.chin_start() && key < tables.HairLine_start()) return kRoundEye;
  return std::nullopt;
}

constexpr PerTypeProfile kProfile{
    .name = "facelift_dovra",
    .material = kDovraMaterial,
    .overlayMaterial = kDovraOverlayMaterial,
    .params = kDovraParams,
    .tempParams = kDovraTempParams,
    .tables = &defined_dovra,
    .completeParams = &CompleteFallOff,
    .moduleForKey = &ModuleForKey,
    .boxModules = kBoxModules,
    .landmarkOrder = {},
    .releaseOrder = {},
    .coeffOrder = {},
    .typeLevels = kTypeLevels,
    .fallOffKeys = kFallOffKeys,
    .paramFields = kParamFields,
};

}  // namespace

FaceliftOptimize::FaceliftOptimize(runtime::Runtime& runtime)
    : PerTypeDriver(runtime, kProfile,
                    {{&runtime.Get<FaceShin>(), "faceshin", Fade::FaceRate},
                     {&runtime.Get<NoseShin>(), "noseshin", Fade::FaceRate},
                     {&runtime.Get<MouthScale>(), "mouthscale", Fade::FaceRate},
                     {&runtime.Get<RoundEye>(), "roundeye", Fade::EyescaleRate}}) {}

std::array<WarpModule*, 4> FaceliftOptimize::Modules() const {
  const std::span<const ModuleEntry> entries = Entries();
  return {entries[kFaceShin].module, entries[kNoseShin].module, entries[kMouthScale].module,
          entries[kRoundEye].module};
}

void FaceliftOptimize::Release() {
  // The base releases first. Resetting the pointer after Destroy makes later editor calls such as
  // EditorUpdate return early.
  PerTypeDriver::Release();
  if (face) face->Destroy();
  face.reset();
  ForgetEditorKeypoints();
}

void FaceliftOptimize::OnResizeView(float w, float h) {
  PerTypeDriver::OnResizeView(w, h);
  if (inited && face) SendAspect(*face);
}

void FaceliftOptimize::setWarpLevel(const std::vector<double>&) {
  core::ERROR("facelift_dovra: levels go by type (setWarpLevelforType)");
}
void FaceliftOptimize::setEyeParam(double) {
  // The empty list is never read; the call only reaches the log line in setWarpLevel.
  setWarpLevel({});
}
void FaceliftOptimize::setFaceParam(double) {
  setWarpLevel({});
}
void FaceliftOptimize::setChinParam(double) {
  setWarpLevel({});
}

// The version argument is unused, so a level has the same effect whatever version the host passes.
void FaceliftOptimize::setWarpLevelforType(std::int64_t typeId, double level, std::int64_t) {
  SetTypeLevel(typeId, level);
}

}  // namespace glimmora::facelift
