#pragma once
// The video page file of `glimmora render --video-page FILE`: what a video-editing host does, frame by
// frame. One statement a line; blank lines and lines starting with '#' are skipped:
//
//   video PATH              the decoded video: a folder of images (in name order) or one image,
//                           relative to the file's folder; frame i shows image i modulo their number
//   size WxH                the output's size (the first image's unless given; --size wins)
//   frames N                how many frames are drawn (the number of images unless given)
//   fps F                   the video's frame rate (30 unless given): frame i has the presentation
//                           time i * 1000 / F milliseconds
//   F: CALL                 before frame F is drawn, the host entry CALL in the Exec form,
//                           Name(literal, ...), a literal also a list [literal, ...]; "$DIR"
//                           in it stands for the file's folder
//   F: touch KIND X Y       before frame F is drawn, a touch of the view (KIND press, move or
//                           release) at pixel (X, Y) of the output, from the top left
//   F: seek G               from frame F on, the video plays from its frame G: frame F shows video
//                           frame G, the next G + 1, and so on
//
// Frame F shows video frame V (F unless a seek moved it): its image, reported with
// UpdateFrameIndexAndPts(V, V * 1000 / fps); then the calls and touches of F run in their order.
#include <optional>
#include <string>
#include <vector>

namespace glimmora::host {

struct VideoPageStep {
  int frame = 0;
  enum class Kind { Call, Touch, Seek } kind = Kind::Call;
  std::string call;  // a call, "$DIR" replaced
  enum class Touch { Press, Move, Release } touch = Touch::Press;
  float x = 0.0f, y = 0.0f;
  int videoFrame = 0;  // a seek's
};

struct VideoPageFile {
  std::string video;  // a path as written, resolved against the folder
  std::string folder;
  std::optional<int> frames;
  std::optional<int> width, height;
  double fps = 30.0;
  std::vector<VideoPageStep> steps;  // in the file's order
};

// Nothing, with the reason (and line number) in `error`, for a file that cannot be read or a line
// that is not a statement above.
std::optional<VideoPageFile> ReadVideoPageFile(const std::string& path, std::string& error);

}  // namespace glimmora::host
