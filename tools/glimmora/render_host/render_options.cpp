#include "render_host/render_options.h"

#include <charconv>
#include <string_view>

namespace glimmora::host {
namespace {

constexpr int kLargestSide = 16384;

std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestSide)
    return std::nullopt;
  return value;
}

// Takes the value of an option that needs one; false when the line ends first.
bool TakeValue(int argc, char** argv, int& index, std::string& value) {
  if (index + 1 >= argc) return false;
  value = argv[++index];
  return true;
}

bool TakeOption(std::string_view name, std::string value, RenderOptions& options, std::string& error) {
  if (name == "--package") {
    options.package = std::move(value);
  } else if (name == "--frames") {
    options.frames = std::move(value);
  } else if (name == "--points") {
    options.points = std::move(value);
  } else if (name == "--landmarks") {
    options.landmarks = std::move(value);
  } else if (name == "--hair-masks") {
    options.hairMasks = std::move(value);
  } else if (name == "--iris") {
    options.iris = std::move(value);
  } else if (name == "--seg-masks") {
    options.segMasks = std::move(value);
  } else if (name == "--exec") {
    options.exec.push_back(std::move(value));
  } else if (name == "--video-page") {
    options.videoPage = std::move(value);
  } else if (name == "--platform") {
    if (value != "windows" && value != "macos" && value != "android" && value != "ios")
      error = "--platform takes windows, macos, android or ios, not '" + value + "'";
    options.platform = std::move(value);
  } else if (name == "--out") {
    options.out = std::move(value);
  } else if (name == "--count") {
    const std::optional<int> count = Side(value);
    if (!count) error = "--count takes a number of frames from 1 to 16384, not '" + value + "'";
    options.count = count.value_or(0);
  } else {
    options.size = ParseFrameSize(value);
    if (!options.size) error = "--size takes WxH (1 to 16384 each), not '" + value + "'";
  }
  return error.empty();
}

// The video page takes its frames from its file: the camera's options do not go with it.
std::optional<RenderOptions> CheckVideoPageOptions(RenderOptions options, std::string& error) {
  if (options.package || !options.frames.empty() || options.points || options.landmarks ||
      options.hairMasks || options.segMasks || options.iris || options.camera || options.debugPoints ||
      !options.exec.empty()) {
    error = "--video-page takes only --out, --size and --platform";
    return std::nullopt;
  }
  if (options.out.empty()) {
    error = "--video-page needs --out";
    return std::nullopt;
  }
  return options;
}

}  // namespace

std::optional<FrameSize> ParseFrameSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<int> width = Side(std::string_view(text).substr(0, x));
  const std::optional<int> height = Side(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return FrameSize{*width, *height};
}

std::optional<RenderOptions> ParseRenderOptions(int argc, char** argv, std::string& error) {
  RenderOptions options;
  for (int index = 0; index < argc; ++index) {
    const std::string_view name = argv[index];
    if (name == "--debug-points" || name == "--camera" || name == "--all-passes") {
      (name == "--camera"       ? options.camera
       : name == "--all-passes" ? options.allPasses
                                : options.debugPoints) = true;
      continue;
    }
    if (name != "--package" && name != "--frames" && name != "--points" && name != "--landmarks" &&
        name != "--hair-masks" && name != "--out" && name != "--size" && name != "--count" &&
        name != "--exec" && name != "--video-page" && name != "--platform" && name != "--iris" &&
        name != "--seg-masks") {
      error = "unknown option '" + std::string(name) + "'";
      return std::nullopt;
    }
    std::string value;
    if (!TakeValue(argc, argv, index, value)) {
      error = std::string(name) + " needs a value";
      return std::nullopt;
    }
    if (!TakeOption(name, std::move(value), options, error)) return std::nullopt;
  }
  if (options.videoPage) return CheckVideoPageOptions(std::move(options), error);
  if (options.platform) {
    error = "--platform goes with --video-page";
    return std::nullopt;
  }
  if (options.camera && !options.frames.empty()) {
    error = "--camera and --frames exclude each other";
    return std::nullopt;
  }
  if (options.camera && options.hairMasks) {
    error = "--hair-masks goes with recorded --frames, not with --camera";
    return std::nullopt;
  }
  if (options.camera && options.segMasks) {
    error = "--seg-masks goes with recorded --frames, not with --camera";
    return std::nullopt;
  }
  if (options.camera && options.iris) {
    error = "--iris goes with recorded --frames, not with --camera";
    return std::nullopt;
  }
  if (options.camera && options.landmarks) {
    error = "--landmarks goes with recorded --frames, not with --camera";
    return std::nullopt;
  }
  if ((options.frames.empty() && !options.camera) || options.out.empty()) {
    error = "--frames (or --camera) and --out are needed";
    return std::nullopt;
  }
  return options;
}

}  // namespace glimmora::host
