/*
 * Reads a video page file into a VideoPageFile, or into nothing with the path, line number and
 * reason. ReadVideoPageFile loads the text, notes the file's folder and hands each trimmed line to
 * ReadLine, which either sets one of the video's properties or appends a step for a frame. The
 * helpers answer nothing for malformed text, and ReadLine turns that into the reason.
 */
#include "render_host/video_page_file.h"

#include "render_host/host_files.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace glimmora::host {
namespace {

// Bounds the frame count as well as the frame numbers, which start at 0 and so end at 99999. The
// messages in ReadLine spell both out.
constexpr int kMostFrames = 100000;

// Drops '\r' too, so a file with Windows line ends reads the same. Text of blanks alone gives an
// empty view.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used: "12a" or "12 " is refused, so callers trim first where blanks are
  // allowed.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> Real(std::string_view text) {
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan" as numbers, hence the separate test for finite.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Replaced(std::string text, const std::string& folder) {
  // The search resumes behind the text just put in, so a folder whose own name contains $DIR is
  // not expanded again, which could go on without end.
  for (std::size_t at = text.find("$DIR"); at != std::string::npos;
       at = text.find("$DIR", at + folder.size()))
    text.replace(at, 4, folder);
  return text;
}

// "touch KIND X Y" after the frame's colon; false when malformed.
bool ReadTouch(std::string_view rest, VideoPageStep& step) {
  std::istringstream words{std::string(rest)};
  std::string word, kind, x, y, more;
  words >> word >> kind >> x >> y;
  // A fifth word makes the line malformed. Missing words leave `x` or `y` empty, and Real refuses
  // those below.
  if (words >> more) return false;
  const std::optional<float> px = Real(x), py = Real(y);
  if (!px || !py) return false;
  step.kind = VideoPageStep::Kind::Touch;
  step.x = *px;
  step.y = *py;
  if (kind == "press")
    step.touch = VideoPageStep::Touch::Press;
  else if (kind == "move")
    step.touch = VideoPageStep::Touch::Move;
  else if (kind == "release")
    step.touch = VideoPageStep::Touch::Release;
  else
    return false;
  return true;
}

// One line; the reason when it is not a statement.
std::optional<std::string> ReadLine(std::string_view line, VideoPageFile& file) {
  // For ReadLine, nothing means success: an empty line or a comment is accepted without effect.
  if (line.empty() || line.front() == '#') return std::nullopt;
  const std::size_t blank = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, blank);
  // substr throws when it starts at npos, so a line of one word gets an empty rest instead.
  const std::string_view rest =
      blank == std::string_view::npos ? std::string_view{} : Trim(line.substr(blank));
  if (word == "video") {
    if (rest.empty()) return "video needs a path";
    file.video = std::string(rest);
    return std::nullopt;
  }
  if (word == "frames") {
    const std::optional<int> count = WholeNumber(rest);
    if (!count || *count < 1 || *count > kMostFrames) return "frames takes a number from 1 to 100000";
    file.frames = *count;
    return std::nullopt;
  }
  if (word == "size") {
    const std::size_t x = rest.find('x');
    // The numbers must touch the 'x': "640x480" passes, while "640 x 480" leaves "640 " and is
    // refused.
    const std::optional<int> w = x == std::string_view::npos ? std::nullopt : WholeNumber(rest.substr(0, x));
    const std::optional<int> h = x == std::string_view::npos ? std::nullopt : WholeNumber(rest.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) return "size takes WxH (1 to 16384 each)";
    file.width = *w;
    file.height = *h;
    return std::nullopt;
  }
  if (word == "fps") {
    const std::optional<float> fps = Real(rest);
    if (!fps || !(*fps > 0.0f) || *fps > 1000.0f) return "fps takes a rate above 0 and up to 1000";
    file.fps = *fps;
    return std::nullopt;
  }
  // Whatever is not a property must read "FRAME: what". Only the first colon splits, so a call may
  // hold colons in its arguments.
  const std::size_t colon = line.find(':');
  const std::optional<int> frame =
      colon == std::string_view::npos ? std::nullopt : WholeNumber(Trim(line.substr(0, colon)));
  if (!frame) return "not a statement: " + std::string(line);
  if (*frame < 0 || *frame >= kMostFrames) return "the frame number lies outside 0 to 99999";
  const std::string_view what = Trim(line.substr(colon + 1));
  VideoPageStep step;
  step.frame = *frame;
  if (what.starts_with("touch ")) {
    if (!ReadTouch(what, step))
      return "a touch is 'touch press|move|release X Y' with X and Y finite numbers";
  } else if (what.starts_with("seek ")) {
    const std::optional<int> to = WholeNumber(Trim(what.substr(5)));
    if (!to || *to < 0 || *to >= kMostFrames) return "a seek is 'seek G' with a video frame from 0 to 99999";
    step.kind = VideoPageStep::Kind::Seek;
    step.videoFrame = *to;
  } else if (what.empty()) {
    return "no call after the frame number";
  } else {
    // Any other text is kept as a call without a look at its form. `file.folder` must be set by
    // now.
    step.call = Replaced(std::string(what), file.folder);
  }
  // Steps stay in the order of the lines; they are not sorted by frame, and one frame may have
  // several.
  file.steps.push_back(std::move(step));
  return std::nullopt;
}

}  // namespace

std::optional<VideoPageFile> ReadVideoPageFile(const std::string& path, std::string& error) {
  std::string why;
  const std::optional<std::string> text = ReadHostTextFile(path, why);
  if (!text) {
    error = path + ": the video page file cannot be read: " + why;
    return std::nullopt;
  }
  std::istringstream in(*text);
  VideoPageFile file;
  std::error_code ec;
  // Set before the first line is read, because ReadLine puts it in for $DIR. For /a/b/page.txt it
  // is /a/b, with no slash at the end, so "$DIR/c.png" becomes "/a/b/c.png".
  file.folder = std::filesystem::absolute(std::filesystem::path(path), ec).parent_path().string();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (std::optional<std::string> why = ReadLine(Trim(line), file)) {
      error = path + ":" + std::to_string(number) + ": " + *why;
      return std::nullopt;
    }
  }
  // Tested after the loop, since the video line may stand anywhere. The other properties may be
  // left out and then keep the values VideoPageFile starts with.
  if (file.video.empty()) {
    error = path + ": no video line";
    return std::nullopt;
  }
  return file;
}

}  // namespace glimmora::host
