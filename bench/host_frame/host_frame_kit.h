#pragma once
// What the host-frame benchmarks share: the camera picture and the one-frame recording they hand the
// host API, the engine's host frames over a package and host calls, and the raw side's shader
// compiler. The including file includes the stb headers with their implementations (static) first.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"

namespace host_frame {

namespace fs = std::filesystem;

inline constexpr int kWidth = 720, kHeight = 1280;
inline const fs::path kExamples = GLIMMORA_EXAMPLES_DIR;

// The recording's first frame at the host's size (as a camera hands its frames), written once.
inline fs::path CameraPicture(const std::string& recording) {
  const fs::path picture = fs::temp_directory_path() / ("glimmora_host_frame_" + recording + ".png");
  if (fs::exists(picture)) return picture;
  int w = 0, h = 0, n = 0;
  unsigned char* small =
      stbi_load((kExamples / "recordings" / recording / "frames/frame01.png").c_str(), &w, &h, &n, 4);
  if (!small) return {};
  std::vector<unsigned char> large(static_cast<size_t>(kWidth) * kHeight * 4);
  stbir_resize_uint8(small, w, h, 0, large.data(), kWidth, kHeight, 0, 4);
  stbi_image_free(small);
  stbi_write_png(picture.c_str(), kWidth, kHeight, 4, large.data(), kWidth * 4);
  return picture;
}

// The engine through the host API.
struct Feature {
  std::string recording;           // under examples/recordings
  std::string package;             // under examples, or none
  std::vector<std::string> calls;  // host entries in the Exec form
  bool hairMask = false;
};

// A recording of one frame: the recording's first image and the first line of its point file.
inline fs::path OneFramePoints(const std::string& recording) {
  const fs::path points = fs::temp_directory_path() / ("glimmora_host_frame_" + recording + ".txt");
  std::ifstream in(kExamples / "recordings" / recording / "point.txt");
  std::string line;
  std::getline(in, line);
  std::ofstream(points) << line << "\n";
  return points;
}

struct HostFrames {
  explicit HostFrames(const Feature& feature) {
    const fs::path recording = kExamples / "recordings" / feature.recording;
    points = OneFramePoints(feature.recording);
    effects = std::make_unique<glimmora::Glimmora>(glimmora::HostOptions{
        .graphics = glimmora::Graphics::Headless,
        .width = kWidth,
        .height = kHeight,
        .waitForLoads = true,
        .detection = glimmora::DesktopDetection::Recorded,
        .recording = {.frames = CameraPicture(feature.recording).string(), .points = points.string()},
        .log = [](glimmora::LogLevel, std::string_view) {}});
    if (!effects->Draws()) return;
    // The host's view, in the runtime's context (current after the runtime was made).
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!effects->Initialize() || !effects->AttachRenderTarget(framebuffer, texture)) return;
    effects->Call("SetDebugPointShow", {false});
    if (!feature.package.empty() &&
        !effects->LoadPackage((kExamples / feature.package / "config.json").string()))
      return;
    for (const std::string& call : feature.calls)
      if (!effects->Exec(call)) return;
    if (feature.hairMask) {
      int w = 0, h = 0, n = 0;
      unsigned char* mask = stbi_load(
          (recording.parent_path() / feature.recording / "masks/mask01.png").c_str(), &w, &h, &n, 1);
      if (!mask) return;
      effects->SetSegmentationMask(
          {.kind = glimmora::SegmentationMask::Kind::Hair, .width = w, .height = h, .data = mask});
      stbi_image_free(mask);
    }
    effects->Settle();
    ready = true;
  }
  ~HostFrames() { fs::remove(points); }
  void Frame() {
    effects->Frame();
    benchmark::DoNotOptimize(effects->ReadPixels());
  }

  fs::path points;
  std::unique_ptr<glimmora::Glimmora> effects;
  GLuint texture = 0, framebuffer = 0;
  bool ready = false;
};

inline GLuint Compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "raw shader: %s\n", log);
  }
  return ok ? shader : 0;
}

}  // namespace host_frame
