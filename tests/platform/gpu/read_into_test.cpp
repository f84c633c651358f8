// Read-back into a buffer the caller keeps: the same pixels as ReadPixels, top-down, written in
// place frame after frame.
#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"

namespace glimmora::gpu {
namespace {

using testing::PixelText;
using testing::SharedDevice;

// A target whose top rows (of the read-back) are red over blue, odd height so a middle row stays put.
RenderTargetHandle TwoBands(IDevice& device, int width, int height, PixelFormat format = PixelFormat::RGBA8) {
  RenderTargetDesc desc;
  desc.width = width;
  desc.height = height;
  desc.color_format = format;
  // Keeps the size fixed whatever view size the shared device has, so the row arithmetic in the
  // tests holds.
  desc.resize_with_view = false;
  RenderTargetHandle target = device.CreateRenderTarget(desc);
  device.Clear(target, clear::kAll, {0, 0, 1, 1});
  // Viewport rows count from the bottom. Height 5 gives y 3 and 2 rows, which read back as rows 0
  // and 1; the middle row 2 stays blue. Height 2 gives a band of no rows, so that target is blue
  // throughout.
  device.ClearViewport(target, Viewport{0, height / 2 + 1, width, height - height / 2 - 1}, clear::kColor,
                       {1, 0, 0, 1});
  return target;
}

TEST(GpuReadInto, FillsTheCallersBufferAsReadPixelsDoesAndKeepsItsStorage) {
  auto& device = SharedDevice();
  RenderTargetHandle target = TwoBands(device, 6, 5);
  Image into;
  ASSERT_TRUE(device.ReadPixelsInto(target, into));
  EXPECT_EQ(into.width, 6);
  EXPECT_EQ(into.height, 5);
  EXPECT_EQ(into.channels, 4);
  EXPECT_EQ(PixelText(into, 0, 0), "(255, 0, 0, 255)");
  // Row 1 is the last red row and row 2 the first blue one, so these two checks pin the edge of
  // the band.
  EXPECT_EQ(PixelText(into, 5, 1), "(255, 0, 0, 255)");
  EXPECT_EQ(PixelText(into, 0, 2), "(0, 0, 255, 255)");
  EXPECT_EQ(PixelText(into, 3, 4), "(0, 0, 255, 255)");
  EXPECT_EQ(into.pixels, device.ReadPixels(target)->pixels);

  // The next frame: other pixels, the same storage, every byte written again.
  const uint8_t* storage = into.pixels.data();
  // 7 occurs in neither picture, so a byte the second read skipped would show up in the loop
  // below.
  std::fill(into.pixels.begin(), into.pixels.end(), uint8_t{7});
  device.Clear(target, clear::kColor, {0, 1, 0, 1});
  ASSERT_TRUE(device.ReadPixelsInto(target, into));
  // An equal data pointer shows that the vector was not reallocated for a frame of the same size.
  EXPECT_EQ(into.pixels.data(), storage);
  for (int y = 0; y < into.height; ++y)
    for (int x = 0; x < into.width; ++x) EXPECT_EQ(PixelText(into, x, y), "(0, 255, 0, 255)");
  device.DestroyRenderTarget(target);
}

TEST(GpuReadInto, ABufferOfAnotherSizeTakesTheTargetsSize) {
  auto& device = SharedDevice();
  RenderTargetHandle target = TwoBands(device, 3, 4);
  Image into = MakeImage(9, 9, 3, 42);
  ASSERT_TRUE(device.ReadPixelsInto(target, into));
  // The buffer starts with three channels and another size; 3 by 4 pixels of four channels need 48
  // bytes, so both size and channel count must be replaced.
  EXPECT_EQ(into.pixels.size(), size_t{3 * 4 * 4});
  EXPECT_EQ(into.pixels, device.ReadPixels(target)->pixels);
  device.DestroyRenderTarget(target);
}

TEST(GpuReadInto, HalfFloatTargetsReadAsBytesTopDown) {
  auto& device = SharedDevice();
  RenderTargetHandle target = TwoBands(device, 4, 3, PixelFormat::RGBA16F);
  Image into;
  ASSERT_TRUE(device.ReadPixelsInto(target, into));
  // Height 3 leaves one red row. The stored 1.0 comes back as 255, as it would from a byte target.
  EXPECT_EQ(PixelText(into, 0, 0), "(255, 0, 0, 255)");
  EXPECT_EQ(PixelText(into, 3, 2), "(0, 0, 255, 255)");
  EXPECT_EQ(into.pixels, device.ReadPixels(target)->pixels);
  device.DestroyRenderTarget(target);
}

TEST(GpuReadInto, AnUnreadableTargetLeavesTheBufferAsItWas) {
  auto& device = SharedDevice();
  RenderTargetHandle target = TwoBands(device, 2, 2);
  // Same size and channels as the target, so a write would need no reallocation and only the
  // changed bytes could give it away.
  const Image before = MakeImage(2, 2, 4, 9);
  struct Case {
    RenderTargetHandle target;
    Attachment attachment;
  };
  // An unknown handle, then a valid target asked for its depth and for a second colour attachment
  // that its description never requested.
  for (const Case& c : {Case{RenderTargetHandle{999999}, Attachment::Color0},
                        Case{target, Attachment::DepthStencil}, Case{target, Attachment::Color1}}) {
    // A fresh copy for each case, so no case inherits what an earlier one did to the buffer.
    Image into = before;
    EXPECT_FALSE(device.ReadPixelsInto(c.target, into, c.attachment));
    EXPECT_EQ(into.pixels, before.pixels);
    EXPECT_EQ(into.width, 2);
  }
  device.DestroyRenderTarget(target);
}

}  // namespace
}  // namespace glimmora::gpu
