// The detection entries of `main` over the detection input (videodecet) and the detector registry.
#include <limits>

#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/entry_modules.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection/sources/videodecet.h"
#include "engine/resources/device_resource.h"
#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

detection::basevideodetect& Source(CameraEntry& entry) {
  return entry.Runtime().Get<detection::videodecet>().Source();
}

core::Values SetDebugPointShow(CameraEntry& entry, const core::Values& args) {
  if (entry.Settings().Desktop())
    Source(entry).SetDebugPointShow(core::Arg(args, 0).truthy());
  else
    core::WARNING("only windows support SetDebugPointShow ");
  return {};
}

// The landmarks as the effects' warps wrote them back: 215 numbers per face (106 pixel pairs, then
// pitch, roll and yaw), the list the sources push to the host.
core::Values GetNewFaceLandMark(CameraEntry& entry) {
  core::TablePtr list = core::Table::Make();
  std::int64_t index = 1;
  for (double number : Source(entry).GetNewFaceLandMark()) list->rawset(index++, core::Num(number));
  return {core::Value(list)};
}

// A {width, height} list, or nothing.
std::optional<detection::FrameSize> SizeOf(const core::Value& value) {
  const core::TablePtr list = value.asTable();
  if (!list) return std::nullopt;
  const std::optional<double> width = list->rawget(1).asNumber(), height = list->rawget(2).asNumber();
  if (!width || !height) return std::nullopt;
  return detection::FrameSize(static_cast<float>(*width), static_cast<float>(*height));
}

// The camera texture goes to the detection input, is published as the capture device texture
// before the host is handed the frame's stream, so a host reading DEVICE_CAPTURE there sees it.
core::Values SetVideoTexture(CameraEntry& entry, const core::Values& args) {
  const std::optional<std::int64_t> id = core::Arg(args, 1).asInteger();
  std::optional<std::uint32_t> texid;
  if (id && *id >= 0 && *id <= std::numeric_limits<std::uint32_t>::max())
    texid = static_cast<std::uint32_t>(*id);
  const auto format = static_cast<tamrixcore::PixelFormat>(core::Arg(args, 2).asInteger().value_or(0));
  detection::basevideodetect& source = Source(entry);
  source.SetTexture(SizeOf(core::Arg(args, 0)), texid, format);
  if (tamrixcore::TexturePtr texture = source.GetVideoTexture())
    engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, core::Value(texture));
  host::AI* ai = entry.Runtime().Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::OnUpdateStream)) ai->OnUpdateStream(source.GetVideoFrame());
  CollectGarbage(entry);
  return {core::Bool(true)};
}

core::Values ResetFaceDetector(CameraEntry& entry) {
  core::WARNING("ResetFaceDetector begin");
  entry.Runtime().Get<detection::faceseg>().ResetFaceDetector();
  core::WARNING("ResetFaceDetector end");
  return {core::Bool(true)};
}

}  // namespace

void BindDetectionEntries(CameraEntry& entry) {
  entry.Bind("SetDebugPointShow",
             [&entry](const core::Values& args) { return SetDebugPointShow(entry, args); });
  entry.Bind("GetNewFaceLandMark", [&entry](const core::Values&) { return GetNewFaceLandMark(entry); });
  entry.Bind("GetTriggerFlags", [&entry](const core::Values&) {
    return core::Values{core::Int(Source(entry).GetTriggerFlags())};
  });
  entry.Bind("SetVideoTexture", [&entry](const core::Values& args) { return SetVideoTexture(entry, args); });
  entry.Bind("ResetFaceDetector", [&entry](const core::Values&) { return ResetFaceDetector(entry); });
}

}  // namespace glimmora::camera
