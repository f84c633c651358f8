/*
 * Builds camera devices whose capture function returns one frame per pull, or nothing. The
 * recorded device reads its point file once when it is made but decodes an image at each pull; the
 * webcam device opens its camera only at the first pull. The changing state sits behind shared
 * pointers held by the capture functions, so copies of a device share one play position or one
 * opening attempt.
 */
#include "detection_sources/camera_devices.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "detection/pointfile/point_file.h"
#include "detection/pointfile/point_line.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/image_decoding.h"
#include "platform/videocapture/video_capture.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {
namespace {

std::optional<tamrixcore::PixelStreamPtr> Decode(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  tamrixcore::DecodedImage image = tamrixcore::DecodeImageBytes(bytes, corelib::ImageBounds{});
  // A file that did not open leaves the stream neither good nor at its end. This replaces the
  // decoder's message about empty input with the real cause.
  if (!in.good() && !in.eof()) image.error = "it cannot be read";
  if (!image.ok()) {
    corelib::LogError("the device camera's image " + file + " gives no frame: " +
                      (image.error.empty() ? std::string("it does not decode") : image.error));
    return std::nullopt;
  }
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
  stream->pixels = std::move(image.pixels);
  return stream;
}

// The first face's landmarks in pixels.
std::vector<maths::vector2> FacePoints(const std::string& file, std::size_t number, const std::string& line,
                                       maths::vector2 size) {
  // The frame size goes to the parser because the landmarks are wanted in pixels of this very
  // image.
  const detection::pointfile::ActionLine parsed = detection::pointfile::ParseActionLine(line, size);
  if (parsed.error) {
    corelib::LogError(detection::pointfile::LineError(file, number, *parsed.error));
    return {};
  }
  // A line without a first face is a normal case: no points and no log entry, and the frame is
  // still delivered.
  if (parsed.faces.empty() || !parsed.faces.front()) return {};
  return parsed.faces.front()->PixelKeypoint;
}

}  // namespace

tamrixcore::CameraDevice RecordedCameraDevice(std::vector<std::string> images, std::string points) {
  auto lines = std::make_shared<std::vector<std::string>>();
  // An unreadable point file is logged but doesn't stop the device; images beyond the lines read
  // simply carry no points.
  if (!points.empty() && !detection::pointfile::ReadLines(
                             points, [&](std::size_t, std::string_view line) { lines->emplace_back(line); }))
    corelib::LogError("the device camera's point file " + points + " cannot be read: faceless frames");
  auto next = std::make_shared<std::size_t>(0);
  tamrixcore::CameraDevice device;
  device.capture = [images = std::move(images), points = std::move(points), lines,
                    next]() -> std::optional<tamrixcore::CameraFrame> {
    // Also guards the remainder below against a division by zero.
    if (images.empty()) return std::nullopt;
    // The counter moves on before decoding, so an image that fails costs one pull and the next
    // pull tries the following image. With three images the pulls give indexes 0, 1, 2, 0.
    const std::size_t index = (*next)++ % images.size();
    const std::optional<tamrixcore::PixelStreamPtr> image = Decode(images[index]);
    if (!image) return std::nullopt;
    tamrixcore::CameraFrame frame{*image, {}};
    if (index < lines->size())
      frame.facePoints = FacePoints(points, index + 1, (*lines)[index], (*image)->size);
    return frame;
  };
  return device;
}

tamrixcore::CameraDevice WebcamCameraDevice(runtime::Runtime& runtime) {
  // Created here and held by the capture function, which therefore needs no reference to the
  // runtime later.
  std::shared_ptr<videocapture::VideoCapture> capture = runtime.Get<videocapture::CaptureModule>().Create();
  auto tried = std::make_shared<bool>(false);
  tamrixcore::CameraDevice device;
  device.capture = [capture, tried]() -> std::optional<tamrixcore::CameraFrame> {
    if (!capture) return std::nullopt;
    // Marked as tried before opening, so a failure is logged once and later pulls return nothing
    // without trying again.
    if (!*tried) {
      *tried = true;
      if (!capture->open({1280, 720}, 0)) corelib::LogError("the device camera: no webcam opens");
    }
    if (!capture->isOpened()) return std::nullopt;
    // The answer is not used; whether read gives a frame decides the result.
    capture->hasNextFrame();
    tamrixcore::PixelStreamPtr frame = capture->read();
    if (!frame) return std::nullopt;
    return tamrixcore::CameraFrame{std::move(frame), {}};
  };
  return device;
}

}  // namespace glimmora::detection_sources
