#include "video_page_render.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "embedding/recording_folder.h"
#include "glimmora/glimmora.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/host/recording_dovrapp.h"
#include "render_host/frame_writer.h"
#include "render_host/host_frame_buffer.h"
#include "render_host/progress_bar.h"
#include "render_host/video_page_file.h"
#include "value/text_form.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

// A failure: one line on stderr and its status (nothing rendered unless it is a frame's).
struct Failure {
  std::string reason;
  int status = kRenderRefused;
};

HostPlatform PlatformOf(const RenderOptions& options) {
  const std::string name = options.platform.value_or("windows");
  if (name == "windows") return HostPlatform::Windows;
  if (name == "macos") return HostPlatform::MacOS;
  if (name == "ios") return HostPlatform::IOS;
  return HostPlatform::Android;
}

std::vector<gpu::Image> VideoFrames(const VideoPageFile& file) {
  const fs::path video =
      fs::path(file.video).is_absolute() ? fs::path(file.video) : fs::path(file.folder) / file.video;
  std::string error;
  const std::optional<std::vector<fs::path>> paths = embedding::ListFrames(video.string(), error);
  if (!paths) throw Failure{error};
  std::vector<gpu::Image> frames;
  corelib::LogCapture quiet;  // the decoder's message: the failure line says it
  for (const fs::path& path : *paths) {
    std::optional<gpu::Image> image = gpu::LoadImageFile(path.string());
    if (!image) throw Failure{path.string() + ": not an image that can be read"};
    frames.push_back(std::move(*image));
  }
  return frames;
}

// A Windows host plays the video itself: its frames, numbered from 1 as "output%04d.jpg", in a
// folder "palm" of the test data, which the page's video input reads as "test:palm/".
void LayOutWindowsVideo(const std::vector<gpu::Image>& frames, const fs::path& testData) {
  const fs::path palm = testData / "palm";
  std::error_code ec;
  fs::create_directories(palm, ec);
  if (ec) throw Failure{palm.string() + ": the Windows video cannot be laid out: " + ec.message()};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "output%04zu.jpg", i + 1);
    const std::vector<std::uint8_t> jpeg = gpu::EncodeJpeg(frames[i]);
    std::ofstream out(palm / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    if (!out) throw Failure{(palm / name).string() + ": cannot be written"};
  }
}

// The runtime's log in a file beside the frames.
struct PageLog {
  std::mutex mutex;
  std::ofstream out;
};

void Hand(Glimmora& page, const gpu::Image& image) {
  CameraFrame frame;
  frame.width = image.width;
  frame.height = image.height;
  frame.planes.push_back({image.pixels.data(), 0});
  if (!page.SetCameraFrame(frame)) throw Failure{"a video frame is refused"};
}

// One statement of the page file at its frame; false for a call that answered false (said on stderr:
// the run goes on).
bool Run(Glimmora& page, const VideoPageStep& step) {
  if (step.kind == VideoPageStep::Kind::Seek) return true;  // taken before the frame's image
  if (step.kind == VideoPageStep::Kind::Touch) {
    const auto touch = step.touch == VideoPageStep::Touch::Press  ? Glimmora::Touch::Press
                       : step.touch == VideoPageStep::Touch::Move ? Glimmora::Touch::Move
                                                                  : Glimmora::Touch::Release;
    page.OnTouch(touch, step.x, step.y);
    return true;
  }
  if (page.Exec(step.call)) return true;
  std::fprintf(stderr, "glimmora render: frame %d: %s answered false\n", step.frame, step.call.c_str());
  return false;
}

// The frame read back on the render thread and handed to the writer's threads; a frame that could not
// be written (this one or an earlier one) ends the render.
void WritePng(Glimmora& page, FrameWriter& writer, const fs::path& file) {
  std::optional<Pixels> pixels = page.ReadPixels();
  if (!pixels) throw Failure{file.string() + ": cannot be written"};
  gpu::Image image;
  image.width = pixels->width;
  image.height = pixels->height;
  image.pixels = std::move(pixels->rgba);
  const std::string unwritten =
      writer.Write(file.string(), std::move(image), file.string() + ": cannot be written");
  if (!unwritten.empty()) throw Failure{unwritten};
}

// What the page handed the host bridge: its requests and the calls of the subtitle caches in their
// order, then the last information of each subtitle the host asked about, then the calls the page's
// audio players were handed ("audio AudioStretch: Play()").
void WriteHostLog(const RecordingDovrapp& bridge, const std::vector<std::string>& audio,
                  const fs::path& file) {
  std::ofstream out(file, std::ios::trunc);
  for (const HostRequest& request : bridge.ai.requests)
    out << "AI:OnRequest " << request.requestType << " " << request.id << " " << request.timeoutMs << " "
        << request.json << '\n';
  for (const std::string& call : bridge.subtitleCaches.calls) out << call << '\n';
  for (const auto& [subtitleId, info] : bridge.subtitleCaches.infos)
    out << "subtitle " << subtitleId << ": " << value::ToText(value::Value(info)) << '\n';
  for (const std::string& call : audio) out << "audio " << call << '\n';
  if (!out) throw Failure{file.string() + ": cannot be written"};
}

int Render(const RenderOptions& options) {
  std::string error;
  const std::optional<VideoPageFile> file = ReadVideoPageFile(*options.videoPage, error);
  if (!file) throw Failure{error};
  const std::vector<gpu::Image> video = VideoFrames(*file);
  std::error_code ec;
  fs::create_directories(options.out, ec);
  if (!fs::is_directory(options.out, ec)) throw Failure{options.out + ": the output folder cannot be made"};
  const FrameSize size = options.size  ? *options.size
                         : file->width ? FrameSize{*file->width, *file->height}
                                       : FrameSize{video.front().width, video.front().height};
  const int count = file->frames.value_or(static_cast<int>(video.size()));
  auto log = std::make_shared<PageLog>();
  const fs::path logFile = fs::path(options.out) / "render.log";
  log->out.open(logFile, std::ios::trunc);
  auto tick = std::make_shared<int>(0);
  const double fps = file->fps;
  // A host that records what it is handed: the subtitles' information and caches, the requests.
  auto bridge = std::make_shared<RecordingDovrapp>();
  const HostPlatform platform = PlatformOf(options);
  // On the phones the host hands each decoded frame as a texture; on Windows the page plays them.
  const bool handsFrames = platform == HostPlatform::Android || platform == HostPlatform::IOS;
  std::optional<embedding::ScratchFolder> windowsVideo;
  if (platform == HostPlatform::Windows) {
    windowsVideo.emplace();
    if (windowsVideo->Path().empty()) throw Failure{"no scratch folder for the Windows video"};
    LayOutWindowsVideo(video, windowsVideo->Path());
  }
  Glimmora page({.platform = platform,
                 .page = Page::VideoEdit,
                 .bridge = bridge,
                 .graphics = Graphics::Headless,
                 .width = size.width,
                 .height = size.height,
                 .clock = [tick, fps] { return static_cast<double>(*tick) / fps; },
                 .waitForLoads = true,
                 .testData = windowsVideo ? windowsVideo->Path().string() : std::string(),
                 .log =
                     [log](LogLevel level, std::string_view text) {
                       std::lock_guard lock(log->mutex);
                       log->out << (level == LogLevel::Error     ? "error"
                                    : level == LogLevel::Warning ? "warning"
                                                                 : "info")
                                << ": " << text << '\n';
                     }});
  if (!page.Draws()) throw Failure{"no headless GPU device can be made on this machine"};
  HostFrameBuffer output(size.width, size.height);
  if (!output.Complete()) throw Failure{"the host frame buffer cannot be made"};
  page.Initialize();
  page.AttachRenderTarget(output.Framebuffer(), output.Texture());
  int seekOffset = 0;  // the video frame shown minus the output frame
  int falseAnswers = 0;
  ProgressBar progress(static_cast<std::size_t>(count), options.out, !options.quiet);
  FrameWriter writer;
  for (int frame = 0; frame < count; ++frame) {
    *tick = frame;
    for (const VideoPageStep& step : file->steps)
      if (step.frame == frame && step.kind == VideoPageStep::Kind::Seek) seekOffset = step.videoFrame - frame;
    const int shown = frame + seekOffset;
    if (handsFrames) Hand(page, video[static_cast<std::size_t>(shown) % video.size()]);
    page.Call("UpdateFrameIndexAndPts", {std::int64_t{shown}, static_cast<double>(shown) * 1000.0 / fps});
    for (const VideoPageStep& step : file->steps)
      if (step.frame == frame && !Run(page, step)) ++falseAnswers;
    page.Frame();
    char name[32];
    std::snprintf(name, sizeof name, "frame%04d.png", frame);
    try {
      WritePng(page, writer, fs::path(options.out) / name);
    } catch (Failure& failure) {
      failure.status = kRenderFrameFailed;
      throw;
    }
    progress.Show(static_cast<std::size_t>(frame) + 1);
  }
  if (const std::string unwritten = writer.Finish(); !unwritten.empty())
    throw Failure{unwritten, kRenderFrameFailed};
  page.Exit();
  WriteHostLog(*bridge, page.AudioPlayerCalls(), fs::path(options.out) / "host.log");
  std::printf("%d frames written to %s (log: %s)\n", count, options.out.c_str(), logFile.c_str());
  return falseAnswers > 0 ? kRenderFalseAnswer : kRenderDone;
}

}  // namespace

int RenderVideoPage(const RenderOptions& options) {
  try {
    return Render(options);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "glimmora render: %s\n", failure.reason.c_str());
    return failure.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glimmora render: %s\n", e.what());
  }
  return kRenderRefused;
}

}  // namespace glimmora::host
