#pragma once
// The face morph's tests: the template face's landmark list scaled into a picture of any size, flat
// and marked pictures as host pixel streams, a recording host bridge registered with the test's
// runtime, and the cameras of the default scene that draw at the morph's sequences.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::facemorph::testing {

// The 129 landmark points of the template face (tests/data/facemorph/template_points.txt, a face in
// a 650 x 800 picture) scaled into a w x h picture: 258 numbers.
inline std::vector<float> TemplateLandmarks(float width, float height) {
  std::ifstream in(GLIMMORA_TEST_DATA "/facemorph/template_points.txt");
  std::vector<maths::vector2> points;
  float x = 0, y = 0;
  while (in >> x >> y) points.emplace_back(x, y);
  EXPECT_EQ(points.size(), 170u);
  const maths::vector2 size = points.back();
  std::vector<float> landmarks;
  for (std::size_t k = 0; k < 129 && k < points.size(); ++k) {
    landmarks.push_back(points[k].x * width / size.x);
    landmarks.push_back(points[k].y * height / size.y);
  }
  return landmarks;
}

using Rgba = std::array<std::uint8_t, 4>;

// A w x h RGBA picture of one colour.
inline tamrixcore::PixelStreamPtr FlatPicture(int width, int height, Rgba colour) {
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  stream->format = tamrixcore::PF_R8G8B8A8;
  for (int i = 0; i < width * height; ++i)
    stream->pixels.insert(stream->pixels.end(), colour.begin(), colour.end());
  return stream;
}

// The same with square dots of another colour, `radius` pixels around each centre (pixel x, y of
// the picture, rows top first).
inline tamrixcore::PixelStreamPtr MarkedPicture(int width, int height, Rgba colour, Rgba dot,
                                                const std::vector<maths::vector2>& centres, int radius) {
  auto stream = std::make_shared<tamrixcore::PixelStream>(*FlatPicture(width, height, colour));
  for (const maths::vector2& c : centres) {
    for (int y = static_cast<int>(c.y) - radius; y <= static_cast<int>(c.y) + radius; ++y) {
      for (int x = static_cast<int>(c.x) - radius; x <= static_cast<int>(c.x) + radius; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        std::copy(dot.begin(), dot.end(),
                  stream->pixels.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
      }
    }
  }
  return stream;
}

// A recording bridge registered with the test's runtime: the host the renderers ask for pictures.
inline std::shared_ptr<host::RecordingDovrapp> RegisterRecordingBridge() {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  runtime::Current().Get<host::BridgeModule>().Register(bridge);
  return bridge;
}

// The live cameras of the default scene whose sequence is one of the morph's (-3000, -2999, -2998).
inline int MorphCameras() {
  int count = 0;
  const tamrixcore::ScenePtr scene = render::GetDefaultScene();
  if (!scene) return 0;
  for (const tamrixcore::NodePtr& node : scene->AllNodes()) {
    const auto camera =
        std::dynamic_pointer_cast<tamrixcore::CameraComponent>(node->GetComponent(tamrixcore::CT_CAMERA));
    if (camera && camera->GetSequence() >= -3000 && camera->GetSequence() <= -2998) ++count;
  }
  return count;
}

}  // namespace glimmora::avatar::facemorph::testing
