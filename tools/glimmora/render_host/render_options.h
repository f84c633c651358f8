#pragma once
// The options of `glimmora render`: a package (optional), the frames (a folder of images or one
// image) with a point file recorded beside them (optional), a landmark point file (optional: the
// faces with their extra landmarks) and a folder of hair masks, one per frame (optional), or the
// first webcam's live frames (with how many to write), the output folder, the frame size, whether
// the faces' landmarks are drawn, and host entries to call after the package load (each in the Exec
// form, `Name(literal, ...)`), a camera host file of the phone host's calls by frame
// (camera_host_file.h) and the host platform it runs as. Or a video page file (video_page_file.h)
// played through the video-editing page. Or a test, demo or tool entry by name (--entry) in place of
// the camera entry.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmora::host {

struct FrameSize {
  int width = 0;
  int height = 0;
};

struct RenderOptions {
  std::optional<std::string> package;  // the package folder (its config.json is loaded)
  std::string frames;
  std::optional<std::string> points;
  std::optional<std::string> landmarks;  // a landmark point file: the faces, with their extra landmarks
  std::optional<std::string> body;       // a body point file: line i the body points of frame i
  std::optional<std::string> hairMasks;  // a folder (or one image): mask i, in name order, for frame i
  std::optional<std::string> iris;       // an iris point file: line i the irises of frame i
  std::optional<std::string> tongue;     // a tongue file: line i the tongue value of frame i
  std::optional<std::string> segMasks;   // as hairMasks, the person segmentation of frame i
  std::string out;
  std::optional<FrameSize> size;  // the first frame's size unless given
  bool debugPoints = false;
  bool allPasses = false;                // every pass drawn as handed (the pass economy off), to compare
  bool camera = false;                   // the first webcam instead of recorded frames
  bool cameraDevice = false;             // an entry's device camera (the engine's camera system) plays
                                         // --frames or --camera
  int count = 30;                        // the webcam frames written (or the entry page's)
  bool countGiven = false;               // --count was given
  std::vector<std::string> exec;         // host entries in the Exec form, in order, after the package load
  std::optional<std::string> videoPage;  // a video page file: the video-editing page instead
  std::optional<std::string> entry;      // a test entry by name: its page instead of the camera entry
  std::optional<std::string> hostFile;   // a camera host file: the phone host's calls by frame
  std::optional<std::string> platform;   // windows, macos, android or ios
  std::optional<std::string> testData;   // a folder whose sub-folders go into the desktop's test:
  // The seconds the random draws are seeded from: kRecordedSeed for recorded frames (the same run
  // twice gives the same frames), the wall clock for the webcam, unless given.
  std::optional<std::int64_t> seed;
  bool quiet = false;  // no progress line
  bool help = false;   // --help: the usage, nothing rendered
};

// The seed time of a recorded render without --seed.
constexpr std::int64_t kRecordedSeed = 0;

// The exit statuses of `glimmora render`.
enum RenderStatus : int {
  kRenderDone = 0,         // every frame written, every call answered true
  kRenderRefused = 1,      // bad arguments or inputs: nothing rendered
  kRenderFrameFailed = 2,  // a frame failed to render (the frames before it are written)
  kRenderFalseAnswer = 3,  // every frame written, but some call answered false (said on stderr)
};

// `glimmora render --help`: every option and the exit statuses.
extern const char* const kRenderUsage;

// argv from the word after "render"; nothing, with the reason in `error`, for a malformed line.
std::optional<RenderOptions> ParseRenderOptions(int argc, char** argv, std::string& error);

// "WxH" with both sides from 1 to 16384.
std::optional<FrameSize> ParseFrameSize(const std::string& text);

}  // namespace glimmora::host
