#pragma once
// What the live portrait's renderer tests share: photos as pixel streams, a flat square mesh over a
// photo, the template face of the morph mesh (tests/data/facemorph/template_points.txt) as landmark
// lists, the default scene's nodes by name, and the headless device with the engine drawing on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/gpu_device.h"

namespace glimmora::avatar::liveportrait::testing {

struct Rgb {
  std::uint8_t r, g, b;
};

// A square of `side` pixels of one colour on a photo, centred on (x, y) in photo pixels (rows from
// the top).
struct Marker {
  float x, y;
  Rgb colour;
  int side = 12;
};

inline std::vector<std::uint8_t> Pixels(int width, int height, Rgb background,
                                        const std::vector<Marker>& markers) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb c = background;
      for (const Marker& m : markers)
        if (std::abs(x + 0.5f - m.x) <= m.side / 2.0f && std::abs(y + 0.5f - m.y) <= m.side / 2.0f)
          c = m.colour;
      pixels.insert(pixels.end(), {c.r, c.g, c.b, 255});
    }
  return pixels;
}

inline tamrixcore::PixelStreamPtr Photo(int width, int height, Rgb background,
                                        const std::vector<Marker>& markers) {
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  stream->format = tamrixcore::PF_R8G8B8A8;
  stream->pixels = Pixels(width, height, background, markers);
  return stream;
}

inline tamrixcore::TexturePtr Picture(int width, int height, Rgb background,
                                      const std::vector<Marker>& markers) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(width, height),
      Pixels(width, height, background, markers)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Two triangles over the whole photo, in photo pixels at depth 0, their texture coordinates the
// corners' (point / size), all flagged 1.
struct SquareMesh {
  std::vector<maths::vector3> points;
  std::vector<maths::vector2> texCoords;
  std::vector<float> flags;
  std::vector<std::uint32_t> triangles;
};

inline SquareMesh Square(float width, float height) {
  SquareMesh mesh;
  mesh.points = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
  mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.flags = {1, 1, 1, 1};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// The template face of the morph mesh: its 169 points in its image, and that image's size.
struct TemplateFace {
  std::vector<maths::vector2> points;
  maths::vector2 size;
};

inline TemplateFace ReadTemplateFace() {
  std::ifstream in(GLIMMORA_TEST_DATA "/facemorph/template_points.txt");
  TemplateFace face;
  float x = 0, y = 0;
  while (in >> x >> y) face.points.emplace_back(x, y);
  EXPECT_EQ(face.points.size(), 170u) << "169 points and the image size";
  if (face.points.size() != 170u) return {};
  face.size = face.points.back();
  face.points.pop_back();
  return face;
}

// The default scene's nodes whose name starts with the prefix.
inline std::size_t NodesNamed(const std::string& prefix) {
  const auto nodes = render::GetDefaultScene()->AllNodes();
  return static_cast<std::size_t>(std::count_if(
      nodes.begin(), nodes.end(),
      [&](const tamrixcore::NodePtr& node) { return node && node->GetName().starts_with(prefix); }));
}

inline std::size_t SceneNodes() {
  return render::GetDefaultScene()->AllNodes().size();
}

// The engine drawing on the headless device (skipped where there is none).
class DrawingStage : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the live portrait's pixels");
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({64, 64}));
  }
  void TearDown() override {
    if (!gpu_) return;
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  void DrawFrame() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
  }
  // A render-target texture as drawn, rows top-down as the device reads them back.
  gpu::Image Read(const tamrixcore::TexturePtr& texture) {
    std::optional<gpu::Image> image;
    if (texture && texture->GetRenderTarget())
      image = device_->ReadPixels(gpu_->TargetOf(*texture->GetRenderTarget()));
    EXPECT_TRUE(image);
    return image.value_or(gpu::Image{});
  }

  runtime::Runtime& rt_ = runtime::Current();
  tamrixcore::Engine& engine_ = rt_.Get<tamrixcore::Engine>();
  gpu::GlesDevice* device_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
};

// The texture row a pixel row of a read-back image shows: the device reads rows top-down, while a
// target's texture row 0 (texture coordinate 0) is the row drawn at clip y = -1, the bottom one.
inline int TextureRow(const gpu::Image& image, int imageRow) {
  return image.height - 1 - imageRow;
}

// The centre of the pixels near the colour, in texture rows (x, texture row); (-1, -1) for none.
inline maths::vector2 CentreOf(const gpu::Image& image, Rgb colour, int tolerance = 40) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
          std::abs(p[2] - colour.b) <= tolerance) {
        sx += x + 0.5;
        sy += TextureRow(image, y) + 0.5;
        ++n;
      }
    }
  if (n == 0) return {-1, -1};
  return {static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

}  // namespace glimmora::avatar::liveportrait::testing
