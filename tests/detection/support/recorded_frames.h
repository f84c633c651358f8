#pragma once
// Recorded test data made by the tests themselves: numbered JPEG frames (frame k a flat colour whose
// red channel is 20 * k, so a picture tells which frame it shows) and point-file blocks.
#include <filesystem>
#include <string>

namespace glimmora::detection::testing {

// Frames 1..count as <folder>/output%04d.jpg, width x height each.
void WriteJpegFrames(const std::filesystem::path& folder, int count, int width = 8, int height = 16);

// One 227-number person block of the action point file: landmark k at (x0 + k, y0 + 2k), angles
// (1, 2, 3), the face rectangle (100, 200, 300, 400), the face code, then the hand: its rectangle
// starting at `handLeft` (-1: no hand) to (handLeft + 50, 650), its centre (125, 625) and code.
std::string PersonBlock(int faceCode, int handLeft = -1, int handCode = 0, float x0 = 10, float y0 = 20);

// One 596-number face block of the landmark point file: landmark k at (x0 + k, y0 + 2k), extended
// point k at (x0 + 200 + k, y0 + 3k) (every one -1 when not `extended`), angles (1, 2, 3), the face
// rectangle (100, 200, 300, 400), every landmark visible, gender, score and age -1, 0, -1.
std::string FaceBlock(bool extended = true, float x0 = 10, float y0 = 20);

}  // namespace glimmora::detection::testing
