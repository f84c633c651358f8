#pragma once
// The multipart form body of one photo, as the analysis service takes it, byte for byte (CRLF is the
// two bytes 13, 10):
//   "--" boundary CRLF
//   "content-disposition: form-data; name=\"" field "\"; filename=\"" name "\"" CRLF
//   "content-type: " type CRLF CRLF
//   the file's bytes
//   CRLF
//   "--" boundary "--" CRLF
// The name is the path's text after its last "/"; the type comes from the text after the last "."
// (the whole path when there is none), without regard to case: containing "png" gives "image/png",
// containing "jpg" or "jpeg" "image/jpeg". Any other photo has no type and is not encoded.
//
// The boundary is "BOUNDARY-", 16 capital letters drawn with the runtime's shared random generator
// and "-BOUNDARY" (34 characters), so a seeded runtime repeats its boundaries.
#include <cstdint>
#include <optional>
#include <string>

#include "core/helpers/shared_random.h"
#include "platform/http/body_source.h"

namespace glimmora::avatar::cartoon {

struct EncodedBody {
  http::BodySource body;            // the texts before the file, the file, the texts after it
  std::uint64_t contentLength = 0;  // from the file's size on disk when it was opened
};

// The image type of a path, absent when it is neither PNG nor JPEG.
std::optional<std::string> ImageType(const std::string& path);

class Encoder {
 public:
  explicit Encoder(core::SharedRandom& random) : random_(random) {}

  std::string gen_boundary();

  // The body, or absent with the reason in `error` when the photo has no known type or cannot be
  // opened.
  static std::optional<EncodedBody> encode(const std::string& formName, const std::string& path,
                                           const std::string& boundary, std::string& error);

 private:
  core::SharedRandom& random_;
};

}  // namespace glimmora::avatar::cartoon
