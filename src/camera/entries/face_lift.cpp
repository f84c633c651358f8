// The face-lift entries of `main`: the face lift opens with one of three drivers on the "FaceLift"
// layer and runs from the detection input's new-frame callback; while SetFaceliftLevelforType has
// given a version above 0, the face reshape serves the face-lift entries instead.
#include <cstdio>

#include "camera/beauty/face_lift_driver.h"
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/frame_steps.h"
#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

constexpr std::string_view kLayer = "FaceLift";

detection_sources::basevideodetect& Source(CameraEntry& entry) {
  return entry.Runtime().Get<detection_sources::videodecet>().Source();
}

// 0.5 becomes "0.500000"; snprintf keeps within the buffer, so a very long number is cut short.
std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// Takes the driver, sets it up with the layer's camera and adds its callback to the detection input.
FaceLiftDriver& OpenDriver(CameraEntry& entry, EntryParts& parts, FaceLiftKind kind) {
  FaceLiftDriver& driver = entry.Runtime().Get<FaceLiftDrivers>().Of(kind);
  // Plain pointers to a driver reached through the FaceLiftDrivers service. ReleaseFaceLift clears
  // only faceLift, so lastFaceLift goes on naming the driver opened last.
  parts.faceLift = parts.lastFaceLift = &driver;
  // The layer is activated first, and its camera is then handed to the driver. The callback is a
  // separate step, AddCallback, which lets callers set the warp levels before any new frame
  // reaches the driver.
  driver.Initialize(ActivateLayer(entry, kLayer));
  return driver;
}

void AddCallback(CameraEntry& entry, FaceLiftDriver& driver) {
  Source(entry).AddNewframeCallback(driver.NewframeCallback());
}

// The warp level with five or three coefficients by the call; the per-type driver has none (logged
// by it).
void SetWarpLevel(FaceLiftDriver& driver, const EntryParts& parts, bool fiveCoefficients) {
  // The order of the list matters: eye, face, chin, then nose and mouth. The short form leaves out
  // the last two, although parts still stores them.
  if (fiveCoefficients)
    driver.setWarpLevel({parts.eyecoef, parts.facecoef, parts.chincoef, parts.nosecoef, parts.mouthcoef});
  else
    driver.setWarpLevel({parts.eyecoef, parts.facecoef, parts.chincoef});
}

value::Values SetFaceliftLevel(CameraEntry& entry, EntryParts& parts, const value::Values& args) {
  // The coefficients are stored before any check. A call that comes in while another is inside
  // OpenDriver is answered false, yet its values are the ones the outer call then passes to
  // SetWarpLevel.
  parts.eyecoef = NumberArg(args, 0);
  parts.facecoef = NumberArg(args, 1);
  parts.chincoef = NumberArg(args, 2);
  parts.nosecoef = NumberArg(args, 3);
  parts.mouthcoef = NumberArg(args, 4);
  const bool isNew = value::Arg(args, 5).truthy();
  std::string line = "SetFaceliftLevel";
  for (double coef : {parts.eyecoef, parts.facecoef, parts.chincoef, parts.nosecoef, parts.mouthcoef})
    line += " " + SixDecimals(coef);
  core::LOG(line);
  EntryState& state = entry.State();
  if (state.faceliftloading) {
    core::LOG("skip");
    return Answer(false);
  }
  // With a lift already open, only the levels change: isNew picks five or three coefficients here,
  // while the driver keeps its kind.
  if (state.faceliftopen && parts.faceLift) {
    SetWarpLevel(*parts.faceLift, parts, isNew);
    return Answer(true);
  }
  core::LOG(isNew ? "hit new facelift" : "hit old facelift");
  state.faceliftopen = state.faceliftloading = true;
  // The loading flag has to be down again after this call, or every later one would stop at the
  // "skip" check above.
  FlagReset loading{state.faceliftloading};
  FaceLiftDriver& driver =
      OpenDriver(entry, parts, isNew ? FaceLiftKind::NewFaceLift : FaceLiftKind::FaceLift);
  SetWarpLevel(driver, parts, isNew);
  AddCallback(entry, driver);
  return Answer(true);
}

value::Values SetFaceliftLevelforType(CameraEntry& entry, EntryParts& parts, const value::Values& args) {
  const std::int64_t typeId = IntegerArg(args, 0);
  const double coef = NumberArg(args, 1);
  const std::int64_t version = IntegerArg(args, 2);
  EntryState& state = entry.State();
  // A version above 0 hands the work to the face reshape and opens no driver. Once recorded, that
  // version makes InitFaceLift do nothing, ReleaseFaceLift unload the reshape and SetShowFaceLift
  // pass its switch on; SetFaceliftLevel does not look at it.
  if (version > 0) {
    entry.CallEntry("SetFaceReshapeStrengthWithType", {value::Int(typeId), value::Num(coef)});
    state.facereshapeversion = version;
    return Answer(true);
  }
  // The per-type driver is opened only when no lift is open; otherwise the call goes to the open
  // driver, whatever its kind.
  if (!state.faceliftopen || !parts.faceLift) {
    FaceLiftDriver& driver = OpenDriver(entry, parts, FaceLiftKind::PerType);
    state.faceliftopen = true;
    AddCallback(entry, driver);
  }
  parts.faceLift->setWarpLevelforType(typeId, coef, version);
  return Answer(true);
}

// A face lift opened again takes the open driver off the new frames first, so that no frame is
// warped twice and no earlier driver is left running where ReleaseFaceLift cannot reach it.
void CloseOpenDriver(CameraEntry& entry, EntryParts& parts, FaceLiftKind next) {
  // Must run before OpenDriver, which overwrites parts.faceLift and with it the only pointer used
  // here to find the open driver.
  if (!entry.State().faceliftopen || !parts.faceLift) return;
  Source(entry).RemoveNewframeCallback(parts.faceLift->GetNewframeCallback());
  // Going from FaceLift to NewFaceLift releases the old driver; opening the same kind again keeps
  // it, since OpenDriver initializes that very driver once more.
  if (parts.faceLift->Kind() != next) parts.faceLift->Release();
}

value::Values InitFaceLift(CameraEntry& entry, EntryParts& parts, const value::Values& args) {
  if (entry.State().facereshapeversion > 0) return Answer(true);
  const bool isNew = value::Arg(args, 0).truthy();
  CloseOpenDriver(entry, parts, isNew ? FaceLiftKind::NewFaceLift : FaceLiftKind::FaceLift);
  FaceLiftDriver& driver =
      OpenDriver(entry, parts, isNew ? FaceLiftKind::NewFaceLift : FaceLiftKind::FaceLift);
  // Starts with all coefficients at zero, five for the new lift and three for the old; the
  // coefficients stored by SetFaceliftLevel are neither used nor changed.
  driver.setWarpLevel(std::vector<double>(isNew ? 5 : 3, 0.0));
  AddCallback(entry, driver);
  entry.State().faceliftopen = true;
  return Answer(true);
}

value::Values ReleaseFaceLift(CameraEntry& entry, EntryParts& parts) {
  EntryState& state = entry.State();
  if (state.facereshapeversion > 0) {
    entry.CallEntry("UnLoadFaceReshape");
    return Answer(true);
  }
  // Releasing a lift that is not open counts as success, so a host may call this twice.
  if (!state.faceliftopen || !parts.faceLift) return Answer(true);
  // The callback goes first, so no new frame reaches a driver that has been released. The pointer
  // is then dropped and the layer switched off, and garbage is collected last, when these uses are
  // over.
  Source(entry).RemoveNewframeCallback(parts.faceLift->GetNewframeCallback());
  parts.faceLift->Release();
  parts.faceLift = nullptr;
  Queue(entry).Deactivate(kLayer);
  state.faceliftopen = false;
  CollectGarbage(entry);
  return Answer(true);
}

// The open coefficient driver, or null while the face lift is off.
FaceLiftDriver* OpenLift(CameraEntry& entry, EntryParts& parts) {
  return entry.State().faceliftopen ? parts.faceLift : nullptr;
}

value::Values SetParameterOfFaceLift(CameraEntry& entry, EntryParts& parts, const value::Values& args) {
  FaceLiftDriver* driver = OpenLift(entry, parts);
  if (!driver) return Answer(false);
  // Goes straight to the driver without updating the coefficients in parts, so the next
  // SetFaceliftLevel replaces all of these values with its own arguments.
  driver->setWarpLevel({NumberArg(args, 0), NumberArg(args, 1), NumberArg(args, 2)});
  return Answer(true);
}

using SingleSetter = void (FaceLiftDriver::*)(double);

void BindSingleSetter(CameraEntry& entry, const PartsPtr& parts, std::string_view name, SingleSetter setter) {
  entry.Bind(name, [&entry, parts, setter](const value::Values& args) {
    // Looked up at each call and not when binding, because the open driver changes as lifts are
    // opened and released.
    FaceLiftDriver* driver = OpenLift(entry, *parts);
    if (!driver) return Answer(false);
    (driver->*setter)(NumberArg(args, 0));
    return Answer(true);
  });
}

value::Values SetShowFaceLift(CameraEntry& entry, EntryParts& parts, const value::Values& args) {
  const bool show = value::Arg(args, 0).truthy();
  // Does not return after passing the switch on, unlike InitFaceLift and ReleaseFaceLift: a driver
  // opened before the reshape took over is switched as well.
  if (entry.State().facereshapeversion > 0) entry.CallEntry("SetShowFaceReshape", {value::Bool(show)});
  FaceLiftDriver* driver = OpenLift(entry, parts);
  if (!driver) return Answer(false);
  show ? driver->Enable() : driver->Disable();
  return Answer(true);
}

}  // namespace

// Each handler holds its own share of parts, so the lift's state lives as long as any of them is
// bound; the entry is captured by reference, as it owns the handlers.
void BindFaceLiftEntries(CameraEntry& entry, const PartsPtr& parts) {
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

}  // namespace glimmora::camera
