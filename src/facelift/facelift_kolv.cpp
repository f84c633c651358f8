/*
 * Binds fourteen warp modules to the shared per-type driver through one constant profile of
 * tables, and adds the handling that a single strength per module can't express. EyeAngDis has two
 * strengths, angle and distance, so this class keeps a direct reference to it and answers for its
 * levels, switches, temporary coefficients, off test and reset. Types and names that do not
 * concern its two halves go on to the base driver, which finds the module through the profile or
 * the module list.
 */
#include "facelift/facelift_kolv.h"

#include "facelift/chin_scale.h"
#include "facelift/defined_kolv.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/eye_brow.h"
#include "facelift/eye_scale.h"
#include "facelift/face_shin.h"
#include "facelift/hair_line.h"
#include "facelift/inner_canthus.h"
#include "facelift/lip_scale.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_length.h"
#include "facelift/nose_shin.h"
#include "facelift/outer_canthus.h"
#include "facelift/philtrum_scale.h"
#include "facelift/round_eye.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::facelift::kolv {
namespace {

// Positions in Modules() (set-up and draw order).
enum Position : std::size_t {
  // The constructor's list must follow this order, because the box, order, level, field and key
  // tables all name modules by these numbers. A new module needs its place in both, and
  // kModuleCount raised.
  kFaceShin,
  kEyeScale,
  kNoseShin,
  kMouthScale,
  kNoseLength,
  kLipScale,
  kEyeAngDis,
  kChinScale,
  kPhiltrumScale,
  kHairLine,
  kInnerCanthus,
  kOuterCanthus,
  kEyeBrow,
  kRoundEye,
};
using Order = std::array<std::size_t, kModuleCount>;
constexpr std::size_t kBoxModules[] = {kFaceShin, kChinScale, kHairLine};
// Holds each of the fourteen positions once, as do the two orders below. The array size is fixed,
// so a list one entry short would still compile and end in 0, which is kFaceShin a second time.
constexpr Order kLandmarkOrder{kFaceShin,     kNoseShin,  kEyeScale,      kMouthScale, kLipScale,
                               kEyeAngDis,    kChinScale, kPhiltrumScale, kNoseLength, kInnerCanthus,
                               kOuterCanthus, kEyeBrow,   kHairLine,      kRoundEye};
constexpr Order kReleaseOrder{kFaceShin,   kEyeScale,     kNoseShin,      kMouthScale,   kChinScale,
                              kEyeAngDis,  kEyeBrow,      kHairLine,      kInnerCanthus, kLipScale,
                              kNoseLength, kOuterCanthus, kPhiltrumScale, kRoundEye};
// The order in which UpdateCoeff switches the modules.
constexpr Order kCoeffOrder{kFaceShin,     kEyeScale,  kNoseLength,   kNoseShin,      kMouthScale,
                            kLipScale,     kEyeAngDis, kChinScale,    kPhiltrumScale, kHairLine,
                            kInnerCanthus, kEyeBrow,   kOuterCanthus, kRoundEye};

// Types 12 and 13 (EyeAngDis's halves) are set apart.
constexpr TypeLevel kTypeLevels[] = {
    {1, kEyeScale, 220.0},   {2, kFaceShin, 140.0},      {3, kNoseShin, 100.0},      {4, kMouthScale, 50.0},
    {5, kLipScale, 100.0},   {6, kChinScale, 100.0},     {7, kPhiltrumScale, 100.0}, {8, kEyeBrow, 100.0},
    {9, kNoseLength, 100.0}, {10, kInnerCanthus, 100.0}, {11, kOuterCanthus, 100.0}, {14, kHairLine, 100.0},
    {15, kRoundEye, 100.0}};

constexpr std::string_view kFallOffKeys[] = {"EyescaleFallOff", "OutercanthusFallOff"};
// The record fields of each module's parameter lists, in Modules() order.
constexpr ParamFields kParamFields[] = {
    {kFaceShin, {"FaceParam", "FaceParamRadius", ""}},
    {kEyeScale, {"eyeparams", "", ""}},
    {kNoseShin, {"noseparams", "", ""}},
    {kMouthScale, {"mouthparams", "", ""}},
    {kNoseLength, {"noselengthParam", "noselengthParamRadius", ""}},
    {kLipScale, {"lipparams", "", ""}},
    {kEyeAngDis, {"eyeadparams", "", ""}},
    {kChinScale, {"ChinParam", "ChinParamRadius", ""}},
    {kPhiltrumScale, {"philtrumparams", "", ""}},
    {kHairLine, {"hairline_param", "hairline_param_radius", ""}},
    {kInnerCanthus, {"innercanthusParam", "innercanthusParamRadius", "innercanthusDistAlpha"}},
    {kOuterCanthus, {"outercanthusParam", "outercanthusParamRadius", "outercanthusDistAlpha"}},
    {kEyeBrow, {"EyebrowParam", "EyebrowParamRadius", ""}},
    {kRoundEye, {"roundeyeParams", "", ""}},
};

// A key belongs to the last range whose first key it reaches, from -3 up to the EyeAngDis key.
std::optional<std::size_t> ModuleForKey(const LandmarkTables& tables, int key) {
  // Rows must stay in rising order of first key, because the scan below keeps the last row
  // reached. If face_start() were 10 and nose_start() 20, key 15 would pass the rows for -3, -2,
  // -1, 0 and 10 and end on kFaceShin.
  const std::array<std::pair<int, std::size_t>, 14> ranges{{{-3, kRoundEye},
                                                            {-2, kLipScale},
                                                            {-1, kEyeScale},
                                                            {0, kMouthScale},
                                                            {tables.face_start(), kFaceShin},
                                                            {tables.nose_start(), kNoseShin},
                                                            {tables.chin_start(), kChinScale},
                                                            {tables.HairLine_start(), kHairLine},
                                                            {tables.Philtrum_start(), kPhiltrumScale},
                                                            {tables.Noselength_start(), kNoseLength},
                                                            {tables.InnerCanthus_start(), kInnerCanthus},
                                                            {tables.Eyebrow_start(), kEyeBrow},
                                                            {tables.OuterCanthus_start(), kOuterCanthus},
                                                            {tables.EyeAngDis_start(), kEyeAngDis}}};
  // The upper bound is inclusive, so EyeAngDis answers to the one key EyeAngDis_start() and
  // anything above it has no module.
  if (key < ranges.front().first || key > tables.EyeAngDis_start()) return std::nullopt;
  // The guard above means the first row is reached by any key that gets here, so this start value
  // agrees with the scan.
  std::size_t position = ranges.front().second;
  for (const auto& [first, module] : ranges)
    if (key >= first) position = module;
  return position;
}

// The last three flags are set here but left out of the four-type driver's profile, so a change to
// what they do in the base touches this driver alone of the two.
constexpr PerTypeProfile kProfile{
    .name = "facelift_kolv",
    .material = kMaterial,
    .overlayMaterial = kOverlayMaterial,
    .params = kParams,
    .tempParams = kTempParams,
    .tables = &defined_kolv,
    .completeParams = &CompleteParams,
    .moduleForKey = &ModuleForKey,
    .boxModules = kBoxModules,
    .landmarkOrder = kLandmarkOrder,
    .releaseOrder = kReleaseOrder,
    .coeffOrder = kCoeffOrder,
    .typeLevels = kTypeLevels,
    .fallOffKeys = kFallOffKeys,
    .paramFields = kParamFields,
    .refuseWithoutTable = true,
    .topRowFirst = true,
    .sendExtraPoints = true,
};

}  // namespace

void CompleteParams(value::Value& config) {
  // Runs before the table check, so the fall-off step sees config even when there is no table for
  // the lip step.
  CompleteFallOff(config);
  const value::TablePtr table = config.asTable();
  if (!table) return;
  // A LipParam that is already a list is not a number and stays as it is, so running this twice is
  // harmless: 0.3 becomes {0, 0.3, 0.3, 1, 1} the first time and is then left alone.
  if (const auto lip = table->rawget("LipParam").asNumber())
    table->rawset("LipParam",
                  value::Value(value::Table::List({value::Num(0.0), value::Num(*lip), value::Num(*lip),
                                                   value::Num(1.0), value::Num(1.0)})));
}

// The entries stand in Position order, and the quoted names are the ones the editor uses for
// switching. The eyeAngDis_ reference is bound only after the base constructor has finished, so
// nothing in that constructor may depend on it.
FaceliftOptimize::FaceliftOptimize(runtime::Runtime& runtime)
    : PerTypeDriver(runtime, kProfile,
                    {{&runtime.Get<FaceShin>(), "faceshin", Fade::FaceRate},
                     {&runtime.Get<EyeScale>(), "eyescale", Fade::EyescaleRate},
                     {&runtime.Get<NoseShin>(), "noseshin", Fade::Rate},
                     {&runtime.Get<MouthScale>(), "mouthscale", Fade::Rate},
                     {&runtime.Get<NoseLength>(), "noselength", Fade::Rate},
                     {&runtime.Get<LipScale>(), "lipscale", Fade::Rate},
                     {&runtime.Get<EyeAngDis>(), "eyeangle", Fade::Rate},
                     {&runtime.Get<ChinScale>(), "chinscale", Fade::Rate},
                     {&runtime.Get<PhiltrumScale>(), "philtrumscale", Fade::Rate},
                     {&runtime.Get<HairLine>(), "hairline", Fade::Rate},
                     {&runtime.Get<InnerCanthus>(), "innercanthus", Fade::Rate},
                     {&runtime.Get<OuterCanthus>(), "outercanthus", Fade::OutercanthusRate},
                     {&runtime.Get<EyeBrow>(), "eyebrow", Fade::Rate},
                     {&runtime.Get<RoundEye>(), "roundeye", Fade::EyescaleRate}}),
      eyeAngDis_(runtime.Get<EyeAngDis>()) {}

// True only when both halves are exactly 0; one of them alone keeps the answer false. Plain
// equality is enough because a level of 0 divided by 100 or 50 is exactly 0.
bool FaceliftOptimize::OwnStrengthsOff() const {
  return eyeAngDis_.coef_ang == 0.0 && eyeAngDis_.coef_dis == 0.0;
}

// The two-argument SetCoef clears angle and distance together; resetting one alone would leave
// OwnStrengthsOff false.
void FaceliftOptimize::ResetOwnStrengths() {
  eyeAngDis_.SetCoef(0.0, 0.0);
}

// The angle divides by 100 and the distance by 50, so level 25 gives 0.25 for type 12 and 0.5 for
// type 13. Both must be caught here, as kTypeLevels has no row for either.
void FaceliftOptimize::setWarpLevelforType(std::int64_t typeId, double level, std::int64_t) {
  if (typeId == 12) return eyeAngDis_.SetCoefAng(level / 100.0);
  if (typeId == 13) return eyeAngDis_.SetCoefDis(level / 50.0);
  SetTypeLevel(typeId, level);
}

void FaceliftOptimize::_Switch(std::string_view lib, bool on) {
  // This is also EyeAngDis's name in the module list, so it has to be caught before the base looks
  // names up; otherwise the call would not be limited to the angle half.
  if (lib == "eyeangle") return eyeAngDis_._SwitchAng(on);
  if (lib == "eyedistance") return eyeAngDis_._SwitchDis(on);
  PerTypeDriver::_Switch(lib, on);
}

void FaceliftOptimize::_SetTempCoef(std::string_view lib, double coef) {
  if (lib == "eyeangle") return eyeAngDis_._SetAngTempCoef(coef);
  // No module entry has this name, so the distance half can be reached by name only through this
  // line.
  if (lib == "eyedistance") return eyeAngDis_._SetDisTempCoef(coef);
  PerTypeDriver::_SetTempCoef(lib, coef);
}

}  // namespace glimmora::facelift::kolv
