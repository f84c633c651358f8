#pragma once
// Small builders shared by the GPU tests: pictures, targets, the resource root's materials.
#include <cstdint>

#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"

namespace glimmora::testing {

// A picture whose every pixel differs from its neighbours: red runs with x, green with y, blue
// with both, alpha opaque.
inline gpu::Image Gradient(int width, int height) {
  gpu::Image image = gpu::MakeImage(width, height, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = image.at(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
      p[3] = 255;
    }
  return image;
}

inline gpu::Image Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  gpu::Image image = gpu::MakeImage(width, height, 4);
  for (int i = 0; i < width * height; ++i) {
    image.pixels[i * 4 + 0] = r;
    image.pixels[i * 4 + 1] = g;
    image.pixels[i * 4 + 2] = b;
    image.pixels[i * 4 + 3] = a;
  }
  return image;
}

inline gpu::TextureBuffer BufferOf(const gpu::Image& image) {
  return gpu::TextureBuffer{image.width, image.height, gpu::PixelFormat::RGBA8, image.pixels};
}

inline gpu::RenderTargetHandle MakeTarget(gpu::IDevice& device, int width, int height,
                                          gpu::SwapTag tag = gpu::SwapTag::Unique, bool follow = false) {
  gpu::RenderTargetDesc desc;
  desc.width = width;
  desc.height = height;
  desc.swap_tag = tag;
  desc.depth_stencil = true;
  desc.resize_with_view = follow;
  return device.CreateRenderTarget(desc);
}

inline constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";
inline constexpr const char* kFlat = "comm:documents/material/flatcolor.material";

// Fills a target with one colour through the flat material.
inline void Fill(gpu::IDevice& device, gpu::RenderTargetHandle target, const maths::vector4& color) {
  static gpu::MaterialHandle flat;
  if (!flat) flat = device.CreateMaterialFromFile(kFlat);
  gpu::FullScreenPass pass;
  pass.material = flat;
  pass.parameters = {{"FLAT_COLOR", color}};
  pass.target = target;
  device.Clear(target, gpu::clear::kAll, {0, 0, 0, 0});
  device.DrawFullScreen(pass);
}

}  // namespace glimmora::testing
