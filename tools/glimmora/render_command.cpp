#include "render_command.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "render_host/progress_bar.h"
#include "render_host/recording_folder.h"
#include "render_host/render_log.h"
#include "render_host/render_options.h"
#include "render_host/render_session.h"
#include "runtime/runtime.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: glimmora render [--package DIR] --frames DIR|IMAGE [--points FILE] --out DIR\n"
    "                       [--size WxH] [--debug-points]\n";

// A failure: one line on stderr and the status 1.
struct Failure {
  std::string reason;
};

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "glimmora-render-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The package's config.json; a folder without one is refused.
std::optional<fs::path> ConfigOf(const RenderOptions& options) {
  if (!options.package) return std::nullopt;
  fs::path config = fs::path(*options.package) / "config.json";
  std::error_code ec;
  if (!fs::is_regular_file(config, ec))
    throw Failure{*options.package + ": no config.json in the package folder"};
  return config;
}

FrameSize SizeOf(const RenderOptions& options, const fs::path& firstFrame) {
  if (options.size) return *options.size;
  corelib::LogCapture quiet;  // the decoder's message: the failure line says it
  const std::optional<gpu::Image> image = gpu::LoadImageFile(firstFrame.string());
  if (!image) throw Failure{firstFrame.string() + ": not an image that can be read"};
  return {image->width, image->height};
}

void CheckInputs(const RenderOptions& options) {
  std::error_code ec;
  if (options.points && !fs::is_regular_file(*options.points, ec))
    throw Failure{*options.points + ": no such point file"};
  fs::create_directories(options.out, ec);
  if (!fs::is_directory(options.out, ec)) throw Failure{options.out + ": the output folder cannot be made"};
}

std::vector<fs::path> Frames(const RenderOptions& options) {
  std::string error;
  std::optional<std::vector<fs::path>> frames = ListFrames(options.frames, error);
  if (!frames) throw Failure{error};
  return *frames;
}

void LoadPackage(RenderSession& session, const fs::path& config, RenderLog& log) {
  log.ForgetErrors();
  if (session.LoadPackage(config.string())) return;
  const std::string why = log.LastError();
  throw Failure{config.string() + ": the package does not load" + (why.empty() ? "" : ": " + why)};
}

void WriteFrames(RenderSession& session, const std::vector<fs::path>& frames, const fs::path& out) {
  ProgressBar progress(frames.size());
  for (std::size_t index = 0; index < frames.size(); ++index) {
    const std::optional<gpu::Image> image = session.NextFrame();
    const fs::path file = out / (frames[index].stem().string() + ".png");
    if (!image || !gpu::WritePng(file.string(), *image)) throw Failure{file.string() + ": cannot be written"};
    progress.Show(index + 1);
  }
}

void Render(const RenderOptions& options) {
  const std::optional<fs::path> config = ConfigOf(options);
  CheckInputs(options);
  const std::vector<fs::path> frames = Frames(options);
  const FrameSize size = SizeOf(options, frames.front());
  ScratchFolder scratch;
  std::string error;
  if (scratch.Path().empty() || !LayOutRecording(frames, options.points, scratch.Path() / "palm", error))
    throw Failure{"the frames cannot be laid out for playing: " + error};
  const fs::path logFile = fs::path(options.out) / "render.log";
  RenderLog log(logFile.string());
  RenderSession session(runtime::Current());
  if (!session.Start(size, scratch.Path(), options.debugPoints, error)) throw Failure{error};
  if (config) LoadPackage(session, *config, log);
  session.Settle();
  WriteFrames(session, frames, options.out);
  std::printf("%zu frames written to %s (log: %s)\n", frames.size(), options.out.c_str(), logFile.c_str());
}

}  // namespace

int RunRenderCommand(int argc, char** argv) {
  std::string error;
  const std::optional<RenderOptions> options = ParseRenderOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "glimmora render: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  try {
    Render(*options);
    return 0;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "glimmora render: %s\n", failure.reason.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glimmora render: %s\n", e.what());
  }
  return 1;
}

}  // namespace glimmora::host
