#pragma once
// The name of a keypoint-rectangle file: after the last "/" of its path, without its extension (what
// follows the last dot, when that is letters and digits only), three numbers joined by "_": the
// reference width and height in pixels and the rectangle id (720_1280_2.txt: rectangle 2 on a
// 720 x 1280 image). A name that does not give exactly three numbers is a name error; what it did give
// is kept in place (a piece that is not a number gives nothing there).
#include <optional>
#include <string_view>
#include <vector>

namespace glimmora::templates::keypoints {

struct KeypointFileName {
  std::vector<std::optional<double>> numbers;  // each piece between "_", read as a number
  bool error = false;                          // not exactly three numbers
  std::optional<double> Width() const { return At(0); }
  std::optional<double> Height() const { return At(1); }
  std::optional<double> Id() const { return At(2); }
  // Width and height both read: the file has a reference size.
  bool HasSize() const { return Width() && Height(); }

 private:
  std::optional<double> At(std::size_t i) const { return i < numbers.size() ? numbers[i] : std::nullopt; }
};

KeypointFileName ReadKeypointFileName(std::string_view fullPath);

// The name error's line, logged at error level.
inline constexpr std::string_view kKeypointNameError = "Key point file name error!";

}  // namespace glimmora::templates::keypoints
