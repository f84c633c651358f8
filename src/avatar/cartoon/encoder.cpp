#include "avatar/cartoon/encoder.h"

#include <algorithm>
#include <utility>

namespace glimmora::avatar::cartoon {
namespace {

constexpr const char* kCrlf = "\r\n";

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::string> ImageType(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::string extension = LowerCase(dot == std::string::npos ? path : path.substr(dot + 1));
  if (extension.find("png") != std::string::npos) return "image/png";
  if (extension.find("jpg") != std::string::npos || extension.find("jpeg") != std::string::npos)
    return "image/jpeg";
  return std::nullopt;
}

std::string Encoder::gen_boundary() {
  std::string boundary = "BOUNDARY-";
  for (int i = 0; i < 16; ++i) boundary += static_cast<char>('A' + random_.UniformInt(0, 25));
  boundary += "-BOUNDARY";
  return boundary;
}

std::optional<EncodedBody> Encoder::encode(const std::string& formName, const std::string& path,
                                           const std::string& boundary, std::string& error) {
  const std::optional<std::string> type = ImageType(path);
  if (!type) {
    error = "the photo " + path + " is neither a PNG nor a JPEG image";
    return std::nullopt;
  }
  std::optional<http::BodySource> file = http::BodySource::File(path);
  if (!file) {
    error = "the photo " + path + " cannot be opened";
    return std::nullopt;
  }
  std::string head = "--" + boundary + kCrlf;
  head += "content-disposition: form-data; name=\"" + formName + "\"; filename=\"" + FileName(path) + "\"" +
          kCrlf;
  head += "content-type: " + *type + kCrlf + kCrlf;
  const std::string tail = std::string(kCrlf) + "--" + boundary + "--" + kCrlf;

  EncodedBody encoded;
  encoded.body = http::BodySource::Text(std::move(head));
  encoded.body.Then(std::move(*file)).Then(http::BodySource::Text(tail));
  encoded.contentLength = encoded.body.Length();
  return encoded;
}

}  // namespace glimmora::avatar::cartoon
