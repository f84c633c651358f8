#pragma once
// How a face-cover overlay finds its picture files in its package: a single image or a folder of
// numbered frames, optionally stored compressed (the compressed-image record `compress_root`:
// `compress_ext`, `compress_split`, `compress_rgb_fix`, `compress_alpha_fix`).
#include <optional>
#include <string>
#include <string_view>

#include "value/value.h"

namespace glimmora::corelib {
class IFileSystem;
}

namespace glimmora::sticker {

struct CompressRecord {
  bool present = false;  // a compress_root was given
  std::string ext = ".png";
  bool split = false;
  std::string rgbFix, alphaFix;
};
// The record as the overlay reads it; without one: not split, ".png".
CompressRecord ReadCompressRecord(const value::Value& compress_root);

// Whether the text contains the extension, the extension's leading dot matching any one character.
bool ContainsExtension(std::string_view text, std::string_view ext);

// The first "%s" of a format text replaced by the value (the text unchanged without one).
std::string FormatText(std::string_view format, std::string_view value);

// The digit count and extension of a frame folder's first frame: for N from 1 to 10, the file
// `folder` + `base` + "_" + N zeros + the compressed colour suffix + an extension (the compressed
// extension when there is a record, then ".png", ".jpg"). `folder` is an operating-system path
// ending in "/". The files are looked for through the file service given.
struct DigitSearch {
  int digits = 0;
  std::string ext;
};
DigitSearch SearchFrameDigits(const corelib::IFileSystem& files, const std::string& folder,
                              const std::string& base, const CompressRecord& compress);

// The frame name patterns of a sequence ("eye_%04d.png"), colour and (split pictures) alpha.
struct FramePatterns {
  std::string colour, alpha;
};
FramePatterns FrameNamePatterns(const std::string& base, const DigitSearch& found,
                                const CompressRecord& compress);

}  // namespace glimmora::sticker
