// The face-lift entries of `main`: the face lift opens with one of three drivers on the "FaceLift"
// layer and runs from the detection input's new-frame callback; while SetFaceliftLevelforType has
// given a version above 0, the face reshape serves the face-lift entries instead.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "beauty/beauty_features.h"
#include "beauty/face_lift_driver.h"
#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "feature/capabilities.h"
#include "feature/entry_steps.h"
#include "feature/host_entries.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/value.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kLayer = "FaceLift";

// What the face-lift entries keep between calls: the driver the face lift was opened with, the one
// taken last since start-up (resizes go to it) and the coefficients of the last level.
struct FaceLiftParts {
  FaceLiftDriver* faceLift = nullptr;
  FaceLiftDriver* lastFaceLift = nullptr;
  double eyecoef = 0, facecoef = 0, chincoef = 0, nosecoef = 0, mouthcoef = 0;
};
using PartsPtr = std::shared_ptr<FaceLiftParts>;

detection_sources::basevideodetect& Source(feature::HostEntries& entry) {
  return entry.Runtime().Get<detection_sources::videodecet>().Source();
}

std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Takes the driver, sets it up with the layer's camera and adds its callback to the detection input.
FaceLiftDriver& OpenDriver(feature::HostEntries& entry, FaceLiftParts& parts, FaceLiftKind kind) {
  FaceLiftDriver& driver = entry.Runtime().Get<FaceLiftDrivers>().Of(kind);
  parts.faceLift = parts.lastFaceLift = &driver;
  driver.Initialize(ActivateLayer(entry, kLayer));
  return driver;
}

void AddCallback(feature::HostEntries& entry, FaceLiftDriver& driver) {
  Source(entry).AddNewframeCallback(driver.NewframeCallback());
}

// The warp level with five or three coefficients by the call; the per-type driver has none (logged
// by it).
void SetWarpLevel(FaceLiftDriver& driver, const FaceLiftParts& parts, bool fiveCoefficients) {
  if (fiveCoefficients)
    driver.setWarpLevel({parts.eyecoef, parts.facecoef, parts.chincoef, parts.nosecoef, parts.mouthcoef});
  else
    driver.setWarpLevel({parts.eyecoef, parts.facecoef, parts.chincoef});
}

// The host's levels run from 0 to 100 (the mouth's from -100 to 100): a level past them is taken at
// the nearest end, so that no coefficient made from it leaves its range.
constexpr double kMostLevel = 100.0;
// The per-type levels are divided by each type's own scale (up to a few hundred): they are taken at
// +-1000 only, where no type's coefficient reaches.
constexpr double kMostTypeLevel = 1000.0;

// The level at `index`: absent (logged, naming the entry and the argument) when it is given but is no
// number, or is not finite; 0 when it is not given and `optional`.
std::optional<double> LevelArg(const value::Values& args, std::size_t index, bool optional, double lowest,
                               std::string_view entryName, double highest = kMostLevel) {
  const value::Value& given = value::Arg(args, index);
  const std::string where = std::string(entryName) + ": argument " + std::to_string(index + 1) + " ";
  if (given.isAbsent() && optional) return 0.0;
  const std::optional<double> number = given.asNumber();
  if (!number) {
    core::ERROR(where +
                (given.isAbsent() ? std::string("is missing")
                                  : "is a " + std::string(value::KindName(given.kind()))) +
                ", a level is a number: refused");
    return std::nullopt;
  }
  if (!std::isfinite(*number)) {
    core::ERROR(where + "is not a finite number: refused");
    return std::nullopt;
  }
  return std::clamp(*number, lowest, highest);
}

value::Values SetFaceliftLevel(feature::HostEntries& entry, FaceLiftParts& parts, const value::Values& args) {
  // Eye, face and chin levels always; nose and mouth for the new face lift.
  double levels[5] = {};
  for (std::size_t i = 0; i < 5; ++i) {
    const std::optional<double> level =
        LevelArg(args, i, i >= 3, i == 4 ? -kMostLevel : 0.0, "SetFaceliftLevel");
    if (!level) return feature::Answer(false);
    levels[i] = *level;
  }
  parts.eyecoef = levels[0];
  parts.facecoef = levels[1];
  parts.chincoef = levels[2];
  parts.nosecoef = levels[3];
  parts.mouthcoef = levels[4];
  const bool isNew = value::Arg(args, 5).truthy();
  std::string line = "SetFaceliftLevel";
  for (double coef : {parts.eyecoef, parts.facecoef, parts.chincoef, parts.nosecoef, parts.mouthcoef})
    line += " " + SixDecimals(coef);
  core::LOG(line);
  feature::EntryState& state = entry.State();
  if (state.faceliftloading) {
    core::LOG("skip");
    return feature::Answer(false);
  }
  if (state.faceliftopen && parts.faceLift) {
    SetWarpLevel(*parts.faceLift, parts, isNew);
    return feature::Answer(true);
  }
  core::LOG(isNew ? "hit new facelift" : "hit old facelift");
  state.faceliftopen = state.faceliftloading = true;
  feature::FlagReset loading{state.faceliftloading};
  FaceLiftDriver& driver =
      OpenDriver(entry, parts, isNew ? FaceLiftKind::NewFaceLift : FaceLiftKind::FaceLift);
  SetWarpLevel(driver, parts, isNew);
  AddCallback(entry, driver);
  return feature::Answer(true);
}

value::Values SetFaceliftLevelforType(feature::HostEntries& entry, FaceLiftParts& parts,
                                      const value::Values& args) {
  feature::HostInteger type, givenVersion;  // (type, coefficient, version)
  double givenLevel = 0;
  value::Unpack(args, type, givenLevel, givenVersion);
  const std::int64_t typeId = type.value, version = givenVersion.value;
  const std::optional<double> level =
      LevelArg(args, 1, false, -kMostTypeLevel, "SetFaceliftLevelforType", kMostTypeLevel);
  if (!level) return feature::Answer(false);
  const double coef = *level;
  feature::EntryState& state = entry.State();
  if (version > 0) {
    entry.CallEntry(feature::Entry::SetFaceReshapeStrengthWithType, {value::Int(typeId), value::Num(coef)});
    state.facereshapeversion = version;
    return feature::Answer(true);
  }
  if (!state.faceliftopen || !parts.faceLift) {
    FaceLiftDriver& driver = OpenDriver(entry, parts, FaceLiftKind::PerType);
    state.faceliftopen = true;
    AddCallback(entry, driver);
  }
  parts.faceLift->setWarpLevelforType(typeId, coef, version);
  return feature::Answer(true);
}

// A face lift opened again takes the open driver off the new frames first, so that no frame is
// warped twice and no earlier driver is left running where ReleaseFaceLift cannot reach it.
void CloseOpenDriver(feature::HostEntries& entry, FaceLiftParts& parts, FaceLiftKind next) {
  if (!entry.State().faceliftopen || !parts.faceLift) return;
  Source(entry).RemoveNewframeCallback(parts.faceLift->GetNewframeCallback());
  if (parts.faceLift->Kind() != next) parts.faceLift->Release();
}

value::Values InitFaceLift(feature::HostEntries& entry, FaceLiftParts& parts, const value::Values& args) {
  if (entry.State().facereshapeversion > 0) return feature::Answer(true);
  value::Truthy newLift;
  value::Unpack(args, newLift);
  const bool isNew = newLift.on;
  CloseOpenDriver(entry, parts, isNew ? FaceLiftKind::NewFaceLift : FaceLiftKind::FaceLift);
  FaceLiftDriver& driver =
      OpenDriver(entry, parts, isNew ? FaceLiftKind::NewFaceLift : FaceLiftKind::FaceLift);
  driver.setWarpLevel(std::vector<double>(isNew ? 5 : 3, 0.0));
  AddCallback(entry, driver);
  entry.State().faceliftopen = true;
  return feature::Answer(true);
}

value::Values ReleaseFaceLift(feature::HostEntries& entry, FaceLiftParts& parts) {
  feature::EntryState& state = entry.State();
  if (state.facereshapeversion > 0) {
    entry.CallEntry(feature::Entry::UnLoadFaceReshape);
    return feature::Answer(true);
  }
  if (!state.faceliftopen || !parts.faceLift) return feature::Answer(true);
  Source(entry).RemoveNewframeCallback(parts.faceLift->GetNewframeCallback());
  parts.faceLift->Release();
  parts.faceLift = nullptr;
  Queue(entry).Deactivate(kLayer);
  state.faceliftopen = false;
  CollectGarbage(entry);
  return feature::Answer(true);
}

// The open coefficient driver, or null while the face lift is off.
FaceLiftDriver* OpenLift(feature::HostEntries& entry, FaceLiftParts& parts) {
  return entry.State().faceliftopen ? parts.faceLift : nullptr;
}

value::Values SetParameterOfFaceLift(feature::HostEntries& entry, FaceLiftParts& parts,
                                     const value::Values& args) {
  FaceLiftDriver* driver = OpenLift(entry, parts);
  if (!driver) return feature::Answer(false);
  double eye = 0, face = 0, chin = 0;
  value::Unpack(args, eye, face, chin);
  driver->setWarpLevel({eye, face, chin});
  return feature::Answer(true);
}

using SingleSetter = void (FaceLiftDriver::*)(double);

void BindSingleSetter(feature::HostEntries& entry, const PartsPtr& parts, feature::Entry name,
                      SingleSetter setter) {
  entry.Bind(name, value::Unpacked([&entry, parts, setter](double coefficient) {
               FaceLiftDriver* driver = OpenLift(entry, *parts);
               if (!driver) return feature::Answer(false);
               (driver->*setter)(coefficient);
               return feature::Answer(true);
             }));
}

value::Values SetShowFaceLift(feature::HostEntries& entry, FaceLiftParts& parts, const value::Values& args) {
  value::Truthy shown;
  value::Unpack(args, shown);
  const bool show = shown.on;
  if (entry.State().facereshapeversion > 0)
    entry.CallEntry(feature::Entry::SetShowFaceReshape, {value::Bool(show)});
  FaceLiftDriver* driver = OpenLift(entry, parts);
  if (!driver) return feature::Answer(false);
  show ? driver->Enable() : driver->Disable();
  return feature::Answer(true);
}

void BindFaceLiftEntries(feature::HostEntries& entry, const PartsPtr& parts) {
  entry.Bind(feature::Entry::SetFaceliftLevel,
             [&entry, parts](const value::Values& args) { return SetFaceliftLevel(entry, *parts, args); });
  entry.Bind(feature::Entry::SetFaceliftLevelforType, [&entry, parts](const value::Values& args) {
    return SetFaceliftLevelforType(entry, *parts, args);
  });
  entry.Bind(feature::Entry::InitFaceLift,
             [&entry, parts](const value::Values& args) { return InitFaceLift(entry, *parts, args); });
  entry.Bind(feature::Entry::ReleaseFaceLift,
             [&entry, parts](const value::Values&) { return ReleaseFaceLift(entry, *parts); });
  entry.Bind(feature::Entry::SetParameterOfFaceLift, [&entry, parts](const value::Values& args) {
    return SetParameterOfFaceLift(entry, *parts, args);
  });
  BindSingleSetter(entry, parts, feature::Entry::SetParameterOfFaceLiftEye, &FaceLiftDriver::setEyeParam);
  BindSingleSetter(entry, parts, feature::Entry::SetParameterOfFaceLiftFace, &FaceLiftDriver::setFaceParam);
  BindSingleSetter(entry, parts, feature::Entry::SetParameterOfFaceLiftChin, &FaceLiftDriver::setChinParam);
  entry.Bind(feature::Entry::SetShowFaceLift,
             [&entry, parts](const value::Values& args) { return SetShowFaceLift(entry, *parts, args); });
}

// The face lift's module: it serves the face-lift entries and passes the view's size to the driver
// taken last.
class FaceLiftFeature : public feature::FeatureModule,
                        public feature::EntryServing,
                        public feature::ViewResizing {
 public:
  FaceLiftFeature() : feature::FeatureModule("FaceLift") {}
  void BindEntries(feature::HostEntries& entry) override { BindFaceLiftEntries(entry, parts_); }
  void OnResizeView(float width, float height) override {
    if (parts_->lastFaceLift) parts_->lastFaceLift->OnResizeView(width, height);
  }

 private:
  PartsPtr parts_ = std::make_shared<FaceLiftParts>();
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeFaceLiftFeature() {
  return std::make_unique<FaceLiftFeature>();
}

}  // namespace glimmora::beauty
