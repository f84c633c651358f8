/*
 * Builds a request body as a list of pieces and streams it through one cursor. Text and File each
 * make a one-piece source, Then joins sources by moving pieces over, and Read walks the list with
 * current_ and offset_. Each piece's length is fixed when it is made, so Length can be announced
 * before the first Read.
 */
#include "platform/http/body_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace glimmora::http {

BodySource BodySource::Text(std::string text) {
  BodySource source;
  Piece piece;
  piece.length = text.size();
  piece.text = std::move(text);
  source.pieces_.push_back(std::move(piece));
  return source;
}

std::optional<BodySource> BodySource::File(const std::string& path) {
  std::FILE* opened = std::fopen(path.c_str(), "rb");
  if (opened == nullptr) return std::nullopt;
  // The shared pointer takes the handle before the checks below, so their early return closes it
  // too.
  std::shared_ptr<std::FILE> file(opened, [](std::FILE* f) { std::fclose(f); });
  struct stat status {};
  if (fstat(fileno(opened), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  BodySource source;
  Piece piece;
  piece.file = std::move(file);
  piece.length = static_cast<std::uint64_t>(status.st_size);
  source.pieces_.push_back(std::move(piece));
  return source;
}

BodySource& BodySource::Then(BodySource next) {
  for (Piece& piece : next.pieces_) pieces_.push_back(std::move(piece));
  return *this;
}

std::uint64_t BodySource::Length() const {
  std::uint64_t total = 0;
  for (const Piece& piece : pieces_) total += piece.length;
  return total;
}

std::optional<std::size_t> BodySource::Read(char* buffer, std::size_t capacity) {
  std::size_t written = 0;
  while (written < capacity && current_ < pieces_.size()) {
    Piece& piece = pieces_[current_];
    const std::uint64_t left = piece.length - offset_;
    // Finished and empty pieces both end up here: the cursor moves on without touching the buffer,
    // so an empty text does not look like the end of the body.
    if (left == 0) {
      ++current_;
      offset_ = 0;
      continue;
    }
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, capacity - written));
    std::size_t got = 0;
    if (piece.file) {
      got = std::fread(buffer + written, 1, want, piece.file.get());
      // A read error, or the file shrank after it was measured: what was read goes first.
      if (got == 0) return written > 0 ? std::optional<std::size_t>(written) : std::nullopt;
    } else {
      std::copy_n(piece.text.data() + offset_, want, buffer + written);
      got = want;
    }
    // A short fread only advances the cursor; the loop asks for the rest.
    written += got;
    offset_ += got;
  }
  return written;
}

}  // namespace glimmora::http
