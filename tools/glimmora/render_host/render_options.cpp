/*
 * Turns the words after `render` into a RenderOptions, or into nothing with a one-line reason in
 * `error`. ParseRenderOptions walks the words once: a flag is set on the spot, while an option
 * with a value has its word fetched by TakeValue and stored by TakeOption. Once the line is read,
 * the kind of run (test entry, video page, webcam or recorded frames) picks the check of the
 * combination, so options may come in any order. The first problem met ends the parse. Paths are
 * kept as text and are not looked up here.
 */
#include "render_host/render_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>
#include <utility>

namespace glimmora::host {

// A const at namespace scope is private to its file by default; the extern declaration in the
// included header is what lets other files link to this one. The text states limits, defaults and
// exit statuses by hand (30 frames, 16384, statuses 0 to 3), so a change to RenderOptions,
// RenderStatus or kLargestSide has to be repeated here.
const char* const kRenderUsage =
    "usage: glimmora render --frames DIR|IMAGE --out DIR [options]     recorded frames\n"
    "       glimmora render --camera [--count N] --out DIR [options]    the first webcam\n"
    "       glimmora render --video-page FILE --out DIR [--size WxH] [--platform P] [--quiet]\n"
    "       glimmora render --entry NAME --out DIR [--frames DIR|IMAGE [--points FILE] [--body FILE]]\n"
    "                       [--count N] [--size WxH] [--test-data DIR] [--host FILE] [--exec CALL]...\n"
    "                       [--quiet]\n"
    "                       [--camera-device (with --frames, or --camera)]\n"
    "\n"
    "Drives the camera entry headless frame by frame, as a host app does, and writes one PNG per\n"
    "frame into --out, beside render.log (the runtime's log). Paths are taken as given, relative to\n"
    "the current folder or absolute. File formats: docs/formats.md.\n"
    "\n"
    "  --package DIR        the effect package (DIR/config.json); without it the frames pass through\n"
    "                       the layer chain unchanged\n"
    "  --frames DIR|IMAGE   the recorded frames, a folder of images (in name order) or one image\n"
    "  --points FILE        the frames' action point file (faces and actions)\n"
    "  --landmarks FILE     the frames' landmark point file: its faces, with their extra landmarks,\n"
    "                       take the place of the point file's (which then gives the actions)\n"
    "  --body FILE          the frames' body point file: line i the body points of frame i\n"
    "  --hair-masks DIR|IMAGE\n"
    "  --seg-masks DIR|IMAGE\n"
    "                       the frames' hair or person masks (red channel), one image a frame in\n"
    "                       name order, as a host that segments the picture itself hands them\n"
    "  --iris FILE          the frames' iris point file, one line a frame, as a host that finds the\n"
    "                       irises itself hands them\n"
    "  --tongue FILE        the frames' tongue file, one value a frame, as a host that detects the\n"
    "                       tongue itself hands it (0, the tongue in, without one)\n"
    "  --camera             the first webcam's live frames instead of --frames\n"
    "  --count N            the webcam frames written (30 unless given)\n"
    "  --out DIR            where the PNGs, render.log and host.log go (made when missing); the\n"
    "                       files the run writes below test: are kept in DIR/test\n"
    "  --size WxH           the render target's size (the first frame's unless given)\n"
    "  --debug-points       the faces' landmarks drawn as green points\n"
    "  --all-passes         every pass drawn as the layers and effects hand it (the frame draws only\n"
    "                       those that change the picture unless given), to compare\n"
    "  --seed SECONDS       the time the random draws are seeded from (0 for recorded frames, the\n"
    "                       wall clock for the webcam, unless given)\n"
    "  --exec CALL          a host entry in the Exec form, Name(literal, ...), called once after the\n"
    "                       package load, before frame 0 (repeatable, in order)\n"
    "  --host FILE          a camera host file: the touches, gestures, user calls, recording calls,\n"
    "                       host entries and request answers of a phone host, by frame, with its\n"
    "                       template video's frame index, user pictures and mask video; host.log\n"
    "                       lists every request, trigger, published image, error line and error\n"
    "                       code with its frame\n"
    "  --platform P         the host platform the runtime runs as: windows, macos, android or ios\n"
    "                       (macos with --host, windows otherwise); on android and ios the frames\n"
    "                       are handed as a phone's camera frames (with --video-page: the video's\n"
    "                       frames as textures; on windows the page plays them itself), and\n"
    "                       --points, --landmarks and --camera are the desktop's\n"
    "  --test-data DIR      every sub-folder of DIR (the templates' mask/, customtexture/,\n"
    "                       liveportrait/) laid into the desktop's test: folder, the folder that holds\n"
    "                       the laid-out recording (or one made for the test data alone); without\n"
    "                       --test-data test: stays as the runtime has it\n"
    "  --video-page FILE    the video-editing page playing the host calls of a video page file\n"
    "  --entry NAME         a test, demo or tool entry by name (facemorph_main) in place of the\n"
    "                       camera entry: Initialize, then per frame its synchronous update and the\n"
    "                       drawing, and its Abort at the end; --exec and the host file's calls reach\n"
    "                       its operations, the host file's touches its touch callbacks; --count\n"
    "                       frames (30 unless given; without it the number of --frames, which are\n"
    "                       laid out for the desktop source); the entry ending the application ends\n"
    "                       the run after that frame; an entry that plays a recorded folder of\n"
    "                       its own (denoise_test) has the desktop's recorded source without --frames\n"
    "  --camera-device      with --entry: the engine's own device camera, which the entry opens and\n"
    "                       previews (main_camera), plays --frames (with the face points of --points)\n"
    "                       or, with --camera, the first webcam; the desktop detection stays off\n"
    "  --quiet              no progress line (there is none unless stderr is a terminal)\n"
    "  --help               this text\n"
    "\n"
    "A call that answers false is said on stderr (\"frame F: CALL answered false\") and the run goes on.\n"
    "\n"
    "exit status:\n"
    "  0  every frame written, every call answered true\n"
    "  1  bad arguments or inputs (an unknown option, a missing file, a bad host file line): nothing\n"
    "     rendered\n"
    "  2  a frame failed to render (the frames before it are written)\n"
    "  3  every frame written, but a call answered false\n";

namespace {

// The upper bound in Side, and so for both sides of --size and also for --count. The error
// messages in TakeOption spell the number out and do not follow a change made here.
constexpr int kLargestSide = 16384;

// Reads a whole number from 1 to kLargestSide, or nothing. --count goes through it too, although a
// count is not a side.
std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use and still reports success, so the end
  // must be compared as well: "12a" gives 12 with the end at 'a' and is refused. Empty text, a
  // leading '+' or blank and a number too large for int fail too; "-5" parses and falls to the
  // range test.
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestSide)
    return std::nullopt;
  return value;
}

// Takes the value of an option that needs one; false when the line ends first.
bool TakeValue(int argc, char** argv, int& index, std::string& value) {
  // `index` is left on the value, so the caller's loop steps past it to the next option. The word
  // is taken whatever it looks like, even when it starts with dashes.
  if (index + 1 >= argc) return false;
  value = argv[++index];
  return true;
}

// The options that take a value.
constexpr std::string_view kValued[] = {
    "--package",  "--frames",     "--points",    "--landmarks", "--body",  "--hair-masks", "--seg-masks",
    "--iris",     "--tongue",     "--out",       "--size",      "--count", "--exec",       "--host",
    "--platform", "--video-page", "--test-data", "--seed",      "--entry"};

// Stores one value under its option; false, with the reason in `error`, when the value is
// malformed. `error` must be empty on entry, because the answer is read from it at the end. An
// option given twice keeps its last value, except --exec, which collects.
bool TakeOption(std::string_view name, std::string value, RenderOptions& options, std::string& error) {
  if (name == "--package") {
    options.package = std::move(value);
  } else if (name == "--frames") {
    options.frames = std::move(value);
  } else if (name == "--points") {
    options.points = std::move(value);
  } else if (name == "--landmarks") {
    options.landmarks = std::move(value);
  } else if (name == "--body") {
    options.body = std::move(value);
  } else if (name == "--hair-masks") {
    options.hairMasks = std::move(value);
  } else if (name == "--iris") {
    options.iris = std::move(value);
  } else if (name == "--tongue") {
    options.tongue = std::move(value);
  } else if (name == "--seg-masks") {
    options.segMasks = std::move(value);
  } else if (name == "--exec") {
    // Appended rather than assigned: the calls run in the order they stand on the line.
    options.exec.push_back(std::move(value));
  } else if (name == "--host") {
    options.hostFile = std::move(value);
  } else if (name == "--test-data") {
    options.testData = std::move(value);
  } else if (name == "--video-page") {
    options.videoPage = std::move(value);
  } else if (name == "--entry") {
    options.entry = std::move(value);
  } else if (name == "--platform") {
    // The message is built from `value` before the move below empties it, so these two statements
    // cannot change places. A refused name is still stored, but the parser then drops the whole
    // RenderOptions.
    if (value != "windows" && value != "macos" && value != "android" && value != "ios")
      error = "--platform takes windows, macos, android or ios, not '" + value + "'";
    options.platform = std::move(value);
  } else if (name == "--out") {
    options.out = std::move(value);
  } else if (name == "--seed") {
    std::int64_t seed = 0;
    // Parsed as 64 bits to match the field. A negative number is accepted; "1.5" stops at the
    // point and is refused, as is a sign of '+'.
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (failure != std::errc() || end != value.data() + value.size())
      error = "--seed takes a whole number of seconds, not '" + value + "'";
    options.seed = seed;
  } else if (name == "--count") {
    const std::optional<int> count = Side(value);
    if (!count) error = "--count takes a number of frames from 1 to 16384, not '" + value + "'";
    // The 0 stands in only when the count was refused, and never leaves the parser, since `error`
    // is set by then.
    options.count = count.value_or(0);
    // Tells an explicit "--count 30" from the default of 30, which `count` alone cannot do.
    options.countGiven = true;
  } else {
    // The last branch takes whatever name is left, which is --size as long as every other name in
    // kValued has a branch above. A name added to kValued alone would have its value read as WxH.
    options.size = ParseFrameSize(value);
    if (!options.size) error = "--size takes WxH (1 to 16384 each), not '" + value + "'";
  }
  // One answer for all branches: those that check nothing leave `error` as it came, empty.
  return error.empty();
}

// The video page takes its frames from its file: the camera's options do not go with it.
std::optional<RenderOptions> CheckVideoPageOptions(RenderOptions options, std::string& error) {
  // An optional counts as given even when its text is empty, while the plain strings and the exec
  // list count as given only when they hold something. --entry and --camera-device are not tested
  // because the parser has dealt with both before it calls this.
  if (options.package || !options.frames.empty() || options.points || options.landmarks || options.body ||
      options.hairMasks || options.segMasks || options.iris || options.tongue || options.camera ||
      options.debugPoints || !options.exec.empty() || options.hostFile) {
    error = "--video-page takes only --out, --size, --platform and --quiet";
    return std::nullopt;
  }
  if (options.out.empty()) {
    error = "--video-page needs --out";
    return std::nullopt;
  }
  return options;
}

// A test entry takes recorded frames and a point file at most: the camera's other inputs do not go
// with it.
std::optional<RenderOptions> CheckEntryOptions(RenderOptions options, std::string& error) {
  // --camera alone is refused, but passes together with --camera-device, where it names what that
  // device plays. --video-page is tested here because the parser turns to --entry first, so a line
  // with both ends up in this check.
  if (options.package || options.landmarks || options.hairMasks || options.segMasks || options.iris ||
      options.tongue || (options.camera && !options.cameraDevice) || options.debugPoints ||
      options.videoPage) {
    error =
        "--entry takes --out, --frames, --points, --body, --count, --size, --test-data, --host, --exec, "
        "--seed, --platform, --camera-device (with --frames or --camera) and --quiet";
    return std::nullopt;
  }
  // True when both or neither are given, so exactly one gets through. With neither, true == true
  // is an error; with both, false == false is an error; with --frames alone, false == true passes.
  if (options.cameraDevice && options.frames.empty() == !options.camera) {
    error = "--camera-device needs either --frames or --camera";
    return std::nullopt;
  }
  // Reading through `entry` needs it to be set, which the parser tests before calling. An entry
  // given with an empty name is refused here.
  if (options.entry->empty() || options.out.empty()) {
    error = "--entry needs a name and --out";
    return std::nullopt;
  }
  // Also reached by --camera-device with --camera, where there are no recorded frames for a point
  // or body file to belong to. When both files are given, the message names --points.
  if ((options.points || options.body) && options.frames.empty()) {
    error = std::string(options.points ? "--points" : "--body") + " goes with --frames";
    return std::nullopt;
  }
  return options;
}

// The recorded inputs that a webcam run has not.
std::optional<RenderOptions> CheckCameraOptions(RenderOptions options, std::string& error) {
  // Each row pairs a condition, worked out here from the options, with its message. The rows are
  // tried from the top and the first that holds is reported, so --camera with both --frames and
  // --iris complains about --frames.
  const std::pair<bool, const char*> recordedOnly[] = {
      {!options.frames.empty(), "--camera and --frames exclude each other"},
      {options.hairMasks.has_value(), "--hair-masks goes with recorded --frames, not with --camera"},
      {options.segMasks.has_value(), "--seg-masks goes with recorded --frames, not with --camera"},
      {options.iris.has_value(), "--iris goes with recorded --frames, not with --camera"},
      {options.tongue.has_value(), "--tongue goes with recorded --frames, not with --camera"},
      {options.landmarks.has_value(), "--landmarks goes with recorded --frames, not with --camera"},
      {options.body.has_value(), "--body goes with recorded --frames, not with --camera"},
  };
  for (const auto& [given, why] : recordedOnly)
    if (given) {
      error = why;
      return std::nullopt;
    }
  return options;
}

}  // namespace

// Splits at the first 'x' and gives each part to Side: "640x480" becomes 640 and 480. In "1x2x3"
// the second part is "2x3", which Side refuses. A capital X does not split.
std::optional<FrameSize> ParseFrameSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const std::optional<int> width = Side(std::string_view(text).substr(0, x));
  // With nothing after the 'x' the start equals the length, which substr allows; it gives an empty
  // view, and Side refuses that.
  const std::optional<int> height = Side(std::string_view(text).substr(x + 1));
  if (!width || !height) return std::nullopt;
  return FrameSize{*width, *height};
}

// `error` must be empty on entry, since TakeOption answers from it. The result is either complete
// and checked for its kind of run, or has `help` set, in which case the caller should look at
// nothing else in it.
std::optional<RenderOptions> ParseRenderOptions(int argc, char** argv, std::string& error) {
  RenderOptions options;
  for (int index = 0; index < argc; ++index) {
    const std::string_view name = argv[index];
    if (name == "--help" || name == "-h") {
      options.help = true;
      // Returns at once, skipping the words that follow and the checks of combinations, so --help
      // works without --out. An unknown option standing before it is still refused first.
      return options;
    }
    // The conditional picks which bool to set. Its last arm is debugPoints, so a new flag needs
    // its own arm as well as a place in this test, or it would turn the debug points on.
    if (name == "--debug-points" || name == "--camera" || name == "--quiet" || name == "--all-passes" ||
        name == "--camera-device") {
      (name == "--camera"          ? options.camera
       : name == "--camera-device" ? options.cameraDevice
       : name == "--quiet"         ? options.quiet
       : name == "--all-passes"    ? options.allPasses
                                   : options.debugPoints) = true;
      continue;
    }
    // Tested before a value is fetched, so an unknown word at the end of the line is called
    // unknown instead of being told that it needs a value.
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      error = "unknown option '" + std::string(name) + "'";
      return std::nullopt;
    }
    std::string value;
    if (!TakeValue(argc, argv, index, value)) {
      error = std::string(name) + " needs a value";
      return std::nullopt;
    }
    if (!TakeOption(name, std::move(value), options, error)) return std::nullopt;
  }
  // The order decides which rule answers for a mixed line. --entry goes first because it alone
  // accepts --camera-device; the next test can then refuse that flag for every other run.
  // --video-page comes before --camera, since its check refuses --camera while the camera's check
  // does not look at the video page.
  if (options.entry) return CheckEntryOptions(std::move(options), error);
  if (options.cameraDevice) {
    error = "--camera-device goes with --entry";
    return std::nullopt;
  }
  if (options.videoPage) return CheckVideoPageOptions(std::move(options), error);
  if (options.camera) return CheckCameraOptions(std::move(options), error);
  // What is left is a plain recorded run, which has no default for either folder.
  if (options.frames.empty() || options.out.empty()) {
    error = "--frames (or --camera) and --out are needed";
    return std::nullopt;
  }
  return options;
}

}  // namespace glimmora::host
