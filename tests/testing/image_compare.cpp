/*
 * Checks two images in stages: ImagesMatch first compares their shapes, then lets CompareImages
 * walk the pixels, and on a mismatch saves both pictures and builds a message from the figures
 * collected. A shape mismatch returns before any pixel is read and writes no pictures.
 */
#include "testing/image_compare.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace glimmora::testing {
namespace {

// Failure images go beside the test binary, never into the folder the test was started from (which
// may be the source tree).
std::string FailureImagePath(const std::string& name, const char* suffix) {
  // Passing an error_code keeps read_symlink from throwing; if the link cannot be read, the
  // system's temporary folder is used instead.
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::temp_directory_path() : binary.parent_path();
  return (folder / (name + suffix)).string();
}

}  // namespace

// Loops over the size and channels of `actual` and reads `expected` at the same places, so both
// must have the same shape; ImagesMatch checks that beforehand.
ImageDifference CompareImages(const gpu::Image& actual, const gpu::Image& expected, int tolerance) {
  ImageDifference out;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      bool differs = false;
      for (int c = 0; c < actual.channels; ++c) {
        const int d = std::abs(int(actual.at(x, y)[c]) - int(expected.at(x, y)[c]));
        // Counts differences within the tolerance too: with tolerance 2, values 10 and 12 raise
        // the maximum to 2 but leave the pixel matching, while 10 and 13 make it differ.
        out.max_difference = std::max(out.max_difference, d);
        differs = differs || d > tolerance;
      }
      if (differs) {
        // The scan goes row by row, so the first position is the leftmost differing pixel of the
        // lowest y.
        if (out.differing_pixels == 0) {
          out.first_x = x;
          out.first_y = y;
        }
        ++out.differing_pixels;
      }
    }
  return out;
}

std::string PixelText(const gpu::Image& image, int x, int y) {
  std::string text = "(";
  for (int c = 0; c < image.channels; ++c) text += (c ? ", " : "") + std::to_string(image.at(x, y)[c]);
  return text + ")";
}

::testing::AssertionResult ImagesMatch(const gpu::Image& actual, const gpu::Image& expected, int tolerance,
                                       const std::string& name) {
  if (actual.width != expected.width || actual.height != expected.height ||
      actual.channels != expected.channels)
    return ::testing::AssertionFailure()
           << name << ": size " << actual.width << "x" << actual.height << "x" << actual.channels << " where "
           << expected.width << "x" << expected.height << "x" << expected.channels << " was expected";
  const ImageDifference d = CompareImages(actual, expected, tolerance);
  if (d.differing_pixels == 0) return ::testing::AssertionSuccess();
  gpu::WritePng(FailureImagePath(name, "_actual.png"), actual);
  gpu::WritePng(FailureImagePath(name, "_expected.png"), expected);
  return ::testing::AssertionFailure()
         << name << ": " << d.differing_pixels << " pixels differ by more than " << tolerance << " (largest "
         << d.max_difference << "); first at (" << d.first_x << ", " << d.first_y
         << "): " << PixelText(actual, d.first_x, d.first_y) << " where "
         << PixelText(expected, d.first_x, d.first_y) << " was expected";
}

}  // namespace glimmora::testing
