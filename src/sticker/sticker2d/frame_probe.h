#pragma once
// How a 2D part's frames are found: the frames of part NAME lie in the part's folder as NAME_ then the
// frame number zero-padded to D digits (1 to 10), then the colour suffix for split frames, then the
// extension. The probe looks for frame 0 with D = 1, 2, ... and, for each D, the compressed extension
// (when the package compresses its frames), ".png", ".jpg": the first file that exists fixes D and the
// extension.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "platform/corelib/file_system_fwd.h"

namespace glimmora::sticker::sticker2d {

// The package's compress_root record.
struct CompressRoot {
  std::string ext;  // with its dot
  bool split = false;
  std::string rgbFix, alphaFix;
};

struct FrameProbe {
  int digits = 0;
  std::string ext;
};

inline constexpr int kMaxFrameDigits = 10;

// The file names tried for one digit count, in the order they are tried.
std::vector<std::string> ProbeCandidates(std::string_view partName, int digits,
                                         const std::optional<CompressRoot>& compress);

// The first candidate present in partFolder (an operating-system path) as the file service would read
// it (a regular file, opened inside its package folder); nothing, with failureText logged as an
// error, when no candidate exists for any digit count.
std::optional<FrameProbe> ProbeFrames(const corelib::IFileSystem& files, const std::string& partFolder,
                                      std::string_view partName, const std::optional<CompressRoot>& compress,
                                      std::string_view failureText);
// The same with a file service of its own (no package folders: links are followed as they stand).
std::optional<FrameProbe> ProbeFrames(const std::string& partFolder, std::string_view partName,
                                      const std::optional<CompressRoot>& compress,
                                      std::string_view failureText);

// The frame-name patterns the frame reader loads (one zero-padded placeholder, "%0Dd"): the colour
// images, and for split frames the alpha images (empty otherwise).
struct FramePatterns {
  std::string colour, alpha;
};
FramePatterns FramePatternsOf(std::string_view partName, const FrameProbe& probe,
                              const std::optional<CompressRoot>& compress);

// The material of a part: split frames take the split list, others the list of their version; nothing
// for a blend mode outside the lists.
std::optional<std::string_view> MaterialOf(const std::optional<CompressRoot>& compress, bool version3,
                                           std::int64_t blendMode);

}  // namespace glimmora::sticker::sticker2d
