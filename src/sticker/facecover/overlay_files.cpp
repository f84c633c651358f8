/*
 * Turns an entry's picture path and its compress record into concrete file names. The record is
 * read first; its extension helps tell a still image from a frame folder, and for a folder the
 * digit search finds the numbering width from which the frame name patterns are built. Nothing
 * here keeps state between calls.
 */
#include "sticker/facecover/overlay_files.h"

#include <vector>

#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::sticker {

CompressRecord ReadCompressRecord(const value::Value& compress_root) {
  CompressRecord record;
  const value::Table* table = compress_root.tablePointer();
  if (!table) return record;
  record.present = true;
  const std::string* ext = table->rawget("compress_ext").asString();
  // A record without compress_ext gets an empty extension, not the ".png" used when there is no
  // record.
  record.ext = ext ? *ext : std::string();
  record.split = table->rawget("compress_split").asBoolean().value_or(false);
  if (const std::string* fix = table->rawget("compress_rgb_fix").asString()) record.rgbFix = *fix;
  if (const std::string* fix = table->rawget("compress_alpha_fix").asString()) record.alphaFix = *fix;
  return record;
}

// Matches anywhere in the text, not just at its end. For ".png" both "eye.png" and "eyepng" match,
// but "png" does not, because the dot needs a character to stand for.
bool ContainsExtension(std::string_view text, std::string_view ext) {
  if (ext.empty()) return true;
  const bool anyFirst = ext.front() == '.';
  for (std::size_t at = 0; at + ext.size() <= text.size(); ++at) {
    bool match = true;
    for (std::size_t i = 0; i < ext.size() && match; ++i)
      match = (i == 0 && anyFirst) || text[at + i] == ext[i];
    if (match) return true;
  }
  return false;
}

std::string FormatText(std::string_view format, std::string_view value) {
  std::string text(format);
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

DigitSearch SearchFrameDigits(const corelib::IFileSystem& files, const std::string& folder,
                              const std::string& base, const CompressRecord& compress) {
  constexpr int kMostDigits = 10;
  std::vector<std::string> exts;
  if (compress.present) exts.push_back(compress.ext);
  exts.insert(exts.end(), {".png", ".jpg"});
  // Shorter numbers are tried first, and for each width the record's extension goes before the
  // common ones. For the base "eye", width 4 looks for "eye_0000" plus suffix and extension.
  for (int n = 1; n <= kMostDigits; ++n) {
    const std::string stem =
        folder + base + "_" + std::string(static_cast<std::size_t>(n), '0') + compress.rgbFix;
    for (const std::string& ext : exts)
      if (files.isFileExist(stem + ext)) return {n, ext};
  }
  return {};
}

// Four digits and the base "eye" give the stem "eye_%04d". The extension found by the search is
// used when there is no record; otherwise the record's own applies.
FramePatterns FrameNamePatterns(const std::string& base, const DigitSearch& found,
                                const CompressRecord& compress) {
  const std::string stem = base + "_%0" + std::to_string(found.digits) + "d";
  if (!compress.present) return {stem + found.ext, {}};
  if (!compress.split) return {stem + compress.ext, {}};
  return {stem + compress.rgbFix + compress.ext, stem + compress.alphaFix + compress.ext};
}

}  // namespace glimmora::sticker
