/*
 * Parses the text of one point-file line into face and action records or plain body numbers.
 * SplitNumbers turns the line into numbers, CheckBlocks makes sure that they fill whole blocks,
 * and only then does ParseBlocks hand each block to its parser, which reads at fixed offsets
 * without checks of its own. A fault found on the way leaves a reason and no records. Body lines
 * skip the block check.
 */
#include "detection/pointfile/point_line.h"

#include <charconv>
#include <cmath>

namespace glimmora::detection::pointfile {
namespace {

// The '\r' matters for files with CRLF ends, as ReadLines cuts at '\n' alone and leaves it on the
// line.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::optional<double> ReadNumber(std::string_view piece) {
  double value = 0.0;
  const char* end = piece.data() + piece.size();
  const auto [last, fault] = std::from_chars(piece.data(), end, value);
  // The whole piece has to be a number, so "12px" is refused, and so is "+5", since from_chars
  // takes no plus sign. It does read "inf" and "nan", hence the isfinite test.
  if (fault != std::errc() || last != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The person or face blocks after `head` leading numbers; the reason when the last one is cut short.
std::optional<std::string> CheckBlocks(const Numbers& numbers, std::size_t head, std::size_t block) {
  // Tested first because the unsigned subtraction below would wrap. A line of exactly head numbers
  // passes and has no blocks.
  if (numbers.size() < head) return "no leading count";
  if ((numbers.size() - head) % block == 0) return std::nullopt;
  return "a block of " + std::to_string((numbers.size() - head) % block) + " numbers where " +
         std::to_string(block) + " are needed";
}

float At(const Numbers& numbers, std::size_t index) {
  return static_cast<float>(numbers[index]);
}

void PushFace(faceinfo& face, const Numbers& n, std::size_t at, std::size_t anglesAt) {
  for (std::size_t i = 0; i < kLandmarkCount; ++i)
    face.PushKeypoint(At(n, at + 2 * i), At(n, at + 2 * i + 1));
  face.PushRotation(At(n, anglesAt), At(n, anglesAt + 1), At(n, anglesAt + 2));
  face.PushRect(At(n, anglesAt + 3), At(n, anglesAt + 4), At(n, anglesAt + 5), At(n, anglesAt + 6));
}

std::shared_ptr<actioninfo> MakeAction(const FrameSize& size, std::int64_t code, const Numbers& n,
                                       std::size_t rectAt, float cx, float cy) {
  auto action = std::make_shared<actioninfo>(size);
  action->PushActionID(code);
  action->PushRect(At(n, rectAt), At(n, rectAt + 1), At(n, rectAt + 2), At(n, rectAt + 3));
  action->PushCenter(cx, cy);
  return action;
}

// Offsets in a block: 0 to 211 landmarks as x, y pairs, 212 to 214 rotation, 215 to 218 face
// rectangle, 219 face code, 220 to 223 hand rectangle, 224 and 225 hand centre, 226 hand code.
void ParsePerson(ActionLine& line, const Numbers& n, std::size_t at, const FrameSize& size) {
  auto face = faceinfo::Detached(size);
  PushFace(*face, n, at, at + 212);
  line.faces.push_back(face);
  const auto faceCode = static_cast<std::int64_t>(n[at + 219]);
  if (faceCode != 0) {
    // The block holds no centre for the face, so the middle of its rectangle serves: x edges 100
    // and 300 give 200.
    const float cx = (At(n, at + 215) + At(n, at + 217)) / 2.0f;
    const float cy = (At(n, at + 216) + At(n, at + 218)) / 2.0f;
    line.actions.push_back(MakeAction(size, faceCode, n, at + 215, cx, cy));
  }
  // A first hand number of -1 means that there is no hand.
  if (n[at + 220] != -1.0) {
    const auto handCode = static_cast<std::int64_t>(n[at + 226]);
    line.actions.push_back(MakeAction(size, handCode, n, at + 220, At(n, at + 224), At(n, at + 225)));
  }
}

// A detector that found no extended points writes -1 for every one of them.
bool ExtendedDetected(const Numbers& n, std::size_t first) {
  for (std::size_t i = 0; i < 2 * kExtendedCount; ++i)
    if (n[first + i] != -1.0) return true;
  return false;
}

// Offsets in a block: landmarks from 0, extended points from 212, rotation from 480, rectangle
// from 483, one blocking value a landmark from 487.
void ParseLandmarkFace(LandmarkLine& line, const Numbers& n, std::size_t at, const FrameSize& size) {
  auto face = faceinfo::Detached(size);
  PushFace(*face, n, at, at + 480);
  const bool detected = ExtendedDetected(n, at + 212);
  for (std::size_t i = 0; i < kExtendedCount; ++i) {
    const float x = At(n, at + 212 + 2 * i), y = At(n, at + 213 + 2 * i);
    face->PushExtended(x, y);
    if (detected) face->PushExtraKeypoint(x, y);  // the extended points are the face's extra landmarks
  }
  for (std::size_t i = 0; i < kLandmarkCount; ++i) face->PushBlocking(At(n, at + 487 + i));
  line.faces.push_back(face);
}

// A line of `head` unread numbers and blocks of `block` numbers, each handed to `parseBlock`.
template <class Line, class BlockParser>
Line ParseBlocks(std::string_view text, std::size_t head, std::size_t block, const FrameSize& size,
                 BlockParser parseBlock) {
  Line line;
  const SplitLine split = SplitNumbers(text);
  line.error = split.error ? split.error : CheckBlocks(split.numbers, head, block);
  if (line.error) return line;
  for (std::size_t at = head; at < split.numbers.size(); at += block)
    parseBlock(line, split.numbers, at, size);
  return line;
}

}  // namespace

SplitLine SplitNumbers(std::string_view line) {
  SplitLine split;
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && !IsSpace(line[end])) ++end;
    const std::string_view piece = line.substr(i, end - i);
    const auto value = ReadNumber(piece);
    if (!value) {
      split.error = "\"" + std::string(piece) + "\" is not a number";
      // Numbers read before the bad piece go too, so that a faulty line is not taken for a short
      // one.
      split.numbers.clear();
      return split;
    }
    split.numbers.push_back(*value);
    i = end;
  }
  return split;
}

ActionLine ParseActionLine(std::string_view text, const FrameSize& size) {
  return ParseBlocks<ActionLine>(text, 1, kActionBlock, size, ParsePerson);
}

LandmarkLine ParseLandmarkLine(std::string_view text, const FrameSize& size) {
  return ParseBlocks<LandmarkLine>(text, 3, kLandmarkBlock, size, ParseLandmarkFace);
}

BodyLine ParseBodyLine(std::string_view text) {
  SplitLine split = SplitNumbers(text);
  BodyLine line{std::move(split.numbers), std::move(split.error)};
  // The last number is not part of the answer: "12 34 1" gives 12 and 34. The test is needed since
  // pop_back on an empty vector is undefined.
  if (!line.numbers.empty()) line.numbers.pop_back();
  return line;
}

}  // namespace glimmora::detection::pointfile
