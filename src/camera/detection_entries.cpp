// The detection entries of `main` over the detection input (videodecet) and the detector registry.
#include <cstdint>
#include <optional>

#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/entry_modules.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_sources/host_frame_size.h"
#include "detection_sources/videodecet.h"
#include "engine/resources/device_resource.h"
#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::camera {
namespace {

detection_sources::basevideodetect& Source(CameraEntry& entry) {
  return entry.Runtime().Get<detection_sources::videodecet>().Source();
}

value::Values SetDebugPointShow(CameraEntry& entry, value::Truthy show) {
  if (entry.Settings().Desktop())
    Source(entry).SetDebugPointShow(show.on);
  else
    core::WARNING("only windows support SetDebugPointShow ");
  return {};
}

// The landmarks as the effects' warps wrote them back: 215 numbers per face (106 pixel pairs, then
// pitch, roll and yaw), the list the sources push to the host.
value::Values GetNewFaceLandMark(CameraEntry& entry) {
  value::TablePtr list = value::Table::Make();
  std::int64_t index = 1;
  for (double number : Source(entry).GetNewFaceLandMark()) list->rawset(index++, value::Num(number));
  return {value::Value(list)};
}

// The camera texture goes to the detection input, is published as the capture device texture
// before the host is handed the frame's stream, so a host reading DEVICE_CAPTURE there sees it.
// (size, texture id, pixel format): a texture id that is no 32-bit id is none; a format that is no
// format's number reads as the first.
value::Values SetVideoTexture(CameraEntry& entry, const value::Value& size,
                              std::optional<std::uint32_t> texid,
                              std::optional<tamrixcore::PixelFormat> format) {
  detection_sources::basevideodetect& source = Source(entry);
  source.SetTexture(detection_sources::HostFrameSize(size), texid,
                    format.value_or(tamrixcore::PixelFormat{}));
  if (tamrixcore::TexturePtr texture = source.GetVideoTexture())
    engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, value::Value(texture));
  host::AI* ai = entry.Runtime().Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::OnUpdateStream)) ai->OnUpdateStream(source.GetVideoFrame());
  CollectGarbage(entry);
  return {value::Bool(true)};
}

value::Values ResetFaceDetector(CameraEntry& entry) {
  core::WARNING("ResetFaceDetector begin");
  entry.Runtime().Get<detection::faceseg>().ResetFaceDetector();
  core::WARNING("ResetFaceDetector end");
  return {value::Bool(true)};
}

}  // namespace

void BindDetectionEntries(CameraEntry& entry) {
  entry.Bind(feature::Entry::SetDebugPointShow,
             value::Unpacked([&entry](value::Truthy show) { return SetDebugPointShow(entry, show); }));
  entry.Bind(feature::Entry::GetNewFaceLandMark,
             [&entry](const value::Values&) { return GetNewFaceLandMark(entry); });
  entry.Bind(feature::Entry::GetTriggerFlags, [&entry](const value::Values&) {
    return value::Values{value::Int(Source(entry).GetTriggerFlags())};
  });
  entry.Bind(feature::Entry::SetVideoTexture,
             value::Unpacked([&entry](const value::Value& size, std::optional<std::uint32_t> texid,
                                      std::optional<tamrixcore::PixelFormat> format) {
               return SetVideoTexture(entry, size, texid, format);
             }));
  entry.Bind(feature::Entry::ResetFaceDetector,
             [&entry](const value::Values&) { return ResetFaceDetector(entry); });
}

}  // namespace glimmora::camera
