#pragma once
// Compares a rendered image with an expected one within a per-channel tolerance (GL drivers and
// CPU types differ by a step or two), and says where they differ.
#include <string>

#include <gtest/gtest.h>

#include "platform/gpu/image.h"

namespace glimmora::testing {

struct ImageDifference {
  int max_difference = 0;    // over all channels
  int differing_pixels = 0;  // pixels with a channel beyond the tolerance
  int first_x = -1, first_y = -1;
};

ImageDifference CompareImages(const gpu::Image& actual, const gpu::Image& expected, int tolerance);

// Succeeds when both have the same size and channels and no channel differs by more than
// `tolerance`. On failure both images are written as PNGs beside the test binary (name_actual.png,
// name_expected.png) and the message says where.
::testing::AssertionResult ImagesMatch(const gpu::Image& actual, const gpu::Image& expected, int tolerance,
                                       const std::string& name = "image");

// The colour of one pixel, as text for messages: "(r, g, b, a)".
std::string PixelText(const gpu::Image& image, int x, int y);

}  // namespace glimmora::testing
