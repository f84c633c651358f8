#pragma once
// BodySource: a request body streamed from its sources in order: texts held in memory and files
// opened when the source is made. A file counts with the size it had when it was opened and sends
// exactly that many bytes; one that has shrunk since ends the body early, and the request with it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::http {

class BodySource {
 public:
  BodySource() = default;

  // A source of the text's bytes.
  static BodySource Text(std::string text);
  // A source of the file's bytes, opened now; absent when the file cannot be opened as a regular file.
  static std::optional<BodySource> File(const std::string& path);

  // This source, then the other one.
  BodySource& Then(BodySource next);
  friend BodySource operator+(BodySource first, BodySource second) {
    return std::move(first.Then(std::move(second)));
  }

  // The number of bytes the whole body sends.
  std::uint64_t Length() const;

  // Fills up to `capacity` bytes from where the last read stopped; answers the number of bytes
  // written, 0 at the end of the body. Absent when a file cannot be read or ends before its size.
  std::optional<std::size_t> Read(char* buffer, std::size_t capacity);

 private:
  struct Piece {
    std::string text;                 // the bytes of a text piece
    std::shared_ptr<std::FILE> file;  // or the open file of a file piece
    std::uint64_t length = 0;         // bytes the piece sends
  };
  std::vector<Piece> pieces_;
  std::size_t current_ = 0;   // the piece being read
  std::uint64_t offset_ = 0;  // bytes of it already read
};

}  // namespace glimmora::http
