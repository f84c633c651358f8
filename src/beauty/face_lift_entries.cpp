// The face-lift entries of `main`: the face lift opens with one of three drivers on the "FaceLift"
// layer and runs from the detection input's new-frame callback; while SetFaceliftLevelforType has
// given a version above 0, the face reshape serves the face-lift entries instead.
#include <cstdio>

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

value::Values SetFaceliftLevel(feature::HostEntries& entry, FaceLiftParts& parts, const value::Values& args) {
  // (eye, face, chin, nose, mouth, isNew): a coefficient that is no number is 0.
  parts.eyecoef = parts.facecoef = parts.chincoef = parts.nosecoef = parts.mouthcoef = 0;
  value::Truthy newLift;
  value::Unpack(args, parts.eyecoef, parts.facecoef, parts.chincoef, parts.nosecoef, parts.mouthcoef,
                newLift);
  const bool isNew = newLift.on;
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
  double coef = 0;
  value::Unpack(args, type, coef, givenVersion);
  const std::int64_t typeId = type.value, version = givenVersion.value;
  feature::EntryState& state = entry.State();
  if (version > 0) {
    entry.CallEntry("SetFaceReshapeStrengthWithType", {value::Int(typeId), value::Num(coef)});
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
    entry.CallEntry("UnLoadFaceReshape");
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

void BindSingleSetter(feature::HostEntries& entry, const PartsPtr& parts, std::string_view name,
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
  if (entry.State().facereshapeversion > 0) entry.CallEntry("SetShowFaceReshape", {value::Bool(show)});
  FaceLiftDriver* driver = OpenLift(entry, parts);
  if (!driver) return feature::Answer(false);
  show ? driver->Enable() : driver->Disable();
  return feature::Answer(true);
}

void BindFaceLiftEntries(feature::HostEntries& entry, const PartsPtr& parts) {
  entry.Bind("SetFaceliftLevel",
             [&entry, parts](const value::Values& args) { return SetFaceliftLevel(entry, *parts, args); });
  entry.Bind("SetFaceliftLevelforType", [&entry, parts](const value::Values& args) {
    return SetFaceliftLevelforType(entry, *parts, args);
  });
  entry.Bind("InitFaceLift",
             [&entry, parts](const value::Values& args) { return InitFaceLift(entry, *parts, args); });
  entry.Bind("ReleaseFaceLift",
             [&entry, parts](const value::Values&) { return ReleaseFaceLift(entry, *parts); });
  entry.Bind("SetParameterOfFaceLift", [&entry, parts](const value::Values& args) {
    return SetParameterOfFaceLift(entry, *parts, args);
  });
  BindSingleSetter(entry, parts, "SetParameterOfFaceLiftEye", &FaceLiftDriver::setEyeParam);
  BindSingleSetter(entry, parts, "SetParameterOfFaceLiftFace", &FaceLiftDriver::setFaceParam);
  BindSingleSetter(entry, parts, "SetParameterOfFaceLiftChin", &FaceLiftDriver::setChinParam);
  entry.Bind("SetShowFaceLift",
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
