/*
 * Works out how a part's frame files are named by looking for frame 0 on disk, then turns the
 * answer into the patterns the frame reader loads. ProbeFrames tries the names from
 * ProbeCandidates and returns a digit count and an extension, which FramePatternsOf takes as its
 * input. Both the candidates and the probe build on ExtensionsOf, so an index into the names is
 * also an index into the extensions. MaterialOf stands apart and needs no probe.
 */
#include "sticker/sticker2d/frame_probe.h"

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "sticker/vocabulary/sticker2ddefine.h"

namespace glimmora::sticker::sticker2d {
namespace {

std::vector<std::string> ExtensionsOf(const std::optional<CompressRoot>& compress) {
  std::vector<std::string> exts;
  if (compress) exts.push_back(compress->ext);
  exts.emplace_back(".png");
  exts.emplace_back(".jpg");
  return exts;
}

std::string StemOf(std::string_view partName, int digits, const std::optional<CompressRoot>& compress) {
  // Frame 0 padded to D digits is simply D zeros: part "hat" with 3 digits gives "hat_000", and a
  // split package whose rgbFix is "_c" gives "hat_000_c". The alpha image is not looked for.
  std::string stem = std::string(partName) + "_" + std::string(static_cast<std::size_t>(digits), '0');
  if (compress && compress->split) stem += compress->rgbFix;
  return stem;
}

}  // namespace

std::vector<std::string> ProbeCandidates(std::string_view partName, int digits,
                                         const std::optional<CompressRoot>& compress) {
  const std::string stem = StemOf(partName, digits, compress);
  std::vector<std::string> names;
  for (const std::string& ext : ExtensionsOf(compress)) names.push_back(stem + ext);
  return names;
}

std::optional<FrameProbe> ProbeFrames(const std::string& partFolder, std::string_view partName,
                                      const std::optional<CompressRoot>& compress,
                                      std::string_view failureText) {
  return ProbeFrames(corelib::IFileSystem(), partFolder, partName, compress, failureText);
}

std::optional<FrameProbe> ProbeFrames(const corelib::IFileSystem& files, const std::string& partFolder,
                                      std::string_view partName, const std::optional<CompressRoot>& compress,
                                      std::string_view failureText) {
  const std::vector<std::string> exts = ExtensionsOf(compress);
  // The digit count is the outer loop, so fewer digits win over an earlier extension: "hat_0.jpg"
  // is found before "hat_00.png".
  for (int digits = 1; digits <= kMaxFrameDigits; ++digits) {
    const std::vector<std::string> names = ProbeCandidates(partName, digits, compress);
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (files.isFileExist(partFolder + "/" + names[k])) return FrameProbe{digits, exts[k]};
    }
  }
  // Reached only after all ten digit counts have failed, which is 20 lookups for an uncompressed
  // package and 30 for a compressed one.
  corelib::LogError(failureText);
  return std::nullopt;
}

FramePatterns FramePatternsOf(std::string_view partName, const FrameProbe& probe,
                              const std::optional<CompressRoot>& compress) {
  // Part "hat" with 3 digits gives "hat_%03d", which the reader fills with 7 as "hat_007".
  const std::string base = std::string(partName) + "_%0" + std::to_string(probe.digits) + "d";
  if (!compress) return {base + probe.ext, {}};
  if (!compress->split) return {base + compress->ext, {}};
  return {base + compress->rgbFix + compress->ext, base + compress->alphaFix + compress->ext};
}

std::optional<std::string_view> MaterialOf(const std::optional<CompressRoot>& compress, bool version3,
                                           std::int64_t blendMode) {
  namespace s2d = sticker2ddefine;
  const bool split = compress && compress->split;
  // The split test comes first, so a split part takes the same list in both versions. The blend
  // mode is not checked here; MaterialAt gives nothing for one outside the list.
  const s2d::MaterialList& list = split      ? s2d::materialPathSplit
                                  : version3 ? s2d::materialPath3
                                             : s2d::materialPath;
  return s2d::MaterialAt(list, blendMode);
}

}  // namespace glimmora::sticker::sticker2d
