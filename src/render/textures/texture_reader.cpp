/*
 * Plays numbered image files as frame sequences. GetTexture settles the file name pattern through
 * Padded, finds the sequence's entry, advances its clock with Step, and turns the resulting frame
 * into a file number whose texture Made fetches or creates. The padding, frame count and textures
 * are kept between calls, so files added to a folder later are not noticed for a sequence already
 * counted.
 */
#include "render/textures/texture_reader.h"

#include <cmath>

#include "platform/corelib/file_counting.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"

namespace glimmora::render {

namespace {

constexpr int kMaxPadding = 9;

tamrixcore::TexturePtr MakeTexture(const std::string& file) {
  using namespace tamrixcore;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR, file));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();  // a file that cannot be read is kept as the failed texture
  return texture;
}

}  // namespace

TextureReader::TextureReader(runtime::Runtime& runtime)
    : log_(runtime.Get<corelib::ILogSystem>()), files_(runtime.Get<corelib::IFileSystem>()) {}

// The width that reproduces the first frame's file name: 1 for the plain number, else the length of
// the zero-padded number that exists.
std::optional<int> TextureReader::FindPadding(const std::string& folder, const NumberedPattern& pattern,
                                              std::int64_t first) const {
  // With first = 7 the names tried hold "7", "07", "007" and so on; if "007" is the first that
  // exists, the answer is 3.
  std::string number = std::to_string(first);
  if (files_.isFileExist(folder + "/" + pattern.prefix + number + pattern.suffix)) return 1;
  while (static_cast<int>(number.size()) < kMaxPadding) {
    number.insert(number.begin(), '0');
    if (files_.isFileExist(folder + "/" + pattern.prefix + number + pattern.suffix))
      return static_cast<int>(number.size());
  }
  return std::nullopt;
}

std::optional<NumberedPattern> TextureReader::Padded(const std::string& folder, const std::string& fileFormat,
                                                     std::int64_t firstFrame) {
  // The line breaks keep the parts apart: without them folder "ab" with format "c" would share an
  // entry with "a" and "bc".
  const std::string probe = folder + "\n" + fileFormat + "\n" + std::to_string(firstFrame);
  if (auto known = padding_.find(probe); known != padding_.end()) return known->second;
  auto pattern = NumberedPattern::Parse(fileFormat);
  if (!pattern) {
    log_.Error("TextureReader: the file format has no zero-padded frame number (\"%03d\"): " + fileFormat);
    return std::nullopt;
  }
  if (auto width = FindPadding(folder, *pattern, firstFrame)) pattern->digits = *width;
  // Stored even when no file was found, so the given width then stays in use for this key.
  padding_.emplace(probe, *pattern);
  return pattern;
}

// If 0.1 s at 25 fps would go from frame 0 to frame 2, the step is cut to 1/25 = 0.04 s. Moves of
// no frame or one keep the real frame time, so short steps add up.
double TextureReader::Step(double time, double frameTime, double fps) {
  const auto moved = FrameAtTime(time + frameTime, fps) - FrameAtTime(time, fps);
  return moved > 1 ? 1.0 / fps : frameTime;
}

tamrixcore::TexturePtr TextureReader::Made(Sequence& sequence, const std::string& file, std::int64_t number) {
  // The entry is made once per number, so a texture that failed to load is kept too and not tried
  // again.
  auto [it, made] = sequence.textures.try_emplace(number);
  if (made) it->second = MakeTexture(file);
  return it->second;
}

std::optional<TextureReader::Frame> TextureReader::GetTexture(const std::string& folder,
                                                              const std::string& fileFormat, double frameTime,
                                                              double fps, bool repeat,
                                                              std::int64_t firstFrame) {
  // Written as a negation so that NaN is refused as well; Step divides by this value.
  if (!(fps > 0)) {
    log_.Error("TextureReader: a sequence needs a frame rate above 0: " + folder + "/" + fileFormat);
    return std::nullopt;
  }
  const auto pattern = Padded(folder, fileFormat, firstFrame);
  if (!pattern) return std::nullopt;
  // The first frame number is not part of the key: calls that differ only in it share one clock,
  // count and set of textures when their wildcards match.
  const std::string key = folder + "/" + pattern->Wildcard();
  auto [it, first] = sequences_.try_emplace(key);
  Sequence& sequence = it->second;
  // A count of 0 is remembered too, so an empty folder is searched and logged once, and later
  // calls just answer nothing.
  if (first) {
    sequence.count =
        static_cast<std::int64_t>(corelib::CountingFile(files_, folder + "/", pattern->Wildcard()));
    if (sequence.count == 0) log_.Error("no texture in folder: " + folder);
  }
  if (sequence.count == 0) return std::nullopt;

  // Time moves before the frame is chosen, so even the first call can land past the first frame if
  // its frame time is long enough.
  sequence.time += Step(sequence.time, frameTime, fps);
  if (FrameAtTime(sequence.time, fps) >= sequence.count) {
    // Time beyond the end is dropped, not carried into the next loop.
    sequence.time = 0;
    ++curLoopCount_;
    if (!repeat) return std::nullopt;
  }
  const std::int64_t number = FrameAtTime(sequence.time, fps) + firstFrame;
  // Must be read before Made, which inserts the number. It limits a call to making one texture:
  // the current one, or the one ahead.
  const bool cached = sequence.textures.count(number) > 0;
  tamrixcore::TexturePtr texture = Made(sequence, folder + "/" + pattern->Name(number), number);
  const std::int64_t next = number + 1;
  // With firstFrame 5 and a count of 3 the last number is 7, so nothing is made ahead of frame 7.
  if (cached && next <= firstFrame + sequence.count - 1)
    Made(sequence, folder + "/" + pattern->Name(next), next);
  return Frame{std::move(texture), number};
}

void TextureReader::ReStart() {
  for (auto& [key, sequence] : sequences_) sequence.time = 0;
  curLoopCount_ = 0;
}

std::size_t TextureReader::MadeTextures(const std::string& key) const {
  auto it = sequences_.find(key);
  return it == sequences_.end() ? 0 : it->second.textures.size();
}

}  // namespace glimmora::render
