// A host app that embeds Glimmora through its public header alone, as a phone or desktop app does: it
// makes its own OpenGL ES 3 context (EGL, here without a window), a frame buffer over one texture as
// its view, and plays a recorded camera sequence (frames and their point file) through the runtime
// with an effect package loaded, writing its view after every recorded image as a PNG.
//
//   glimmora_embed_example --frames DIR --points FILE --out DIR --size WxH [--package DIR] [--debug-points]
//
// The PNGs are the ones `glimmora render` writes for the same arguments (libpng at zlib level 1 with
// the "up" filter: a fast setting for frames written as they are drawn).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glimmora/glimmora.h>

namespace {

namespace fs = std::filesystem;

// The view's pixels as an RGBA PNG; libpng reports a failure by a long jump back here.
bool WritePng(const char* file, const glimmora::Pixels& pixels) {
  std::FILE* out = std::fopen(file, "wb");
  if (!out) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return false;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y)
    png_write_row(png, pixels.rgba.data() + static_cast<std::size_t>(y) * pixels.width * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(out) == 0;
}

struct Arguments {
  std::string frames, points, out, package;
  int width = 0, height = 0;
  bool debugPoints = false;
};

bool Parse(int argc, char** argv, Arguments& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (word == "--debug-points") {
      args.debugPoints = true;
    } else if (word == "--frames" && hasValue) {
      args.frames = argv[++i];
    } else if (word == "--points" && hasValue) {
      args.points = argv[++i];
    } else if (word == "--out" && hasValue) {
      args.out = argv[++i];
    } else if (word == "--package" && hasValue) {
      args.package = argv[++i];
    } else if (word == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &args.width, &args.height) != 2) return false;
    } else {
      return false;
    }
  }
  return !args.frames.empty() && !args.out.empty() && args.width > 0 && args.height > 0;
}

// The host's own GL ES 3 context, current on this thread while it lives.
class HostContext {
 public:
  HostContext() {
    auto getDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return;
    display_ = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) return;
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    current_ =
        context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }
  ~HostContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display is left initialised, as the runtime's own device leaves it: the surfaceless display
    // is one per process, and terminating it unloads the driver while its allocations are still
    // counted.
  }
  bool Current() const { return current_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool current_ = false;
};

// The host's view: a frame buffer over one RGBA8 texture.
class View {
 public:
  View(int width, int height) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  ~View() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
  }
  GLuint Framebuffer() const { return framebuffer_; }
  GLuint Texture() const { return texture_; }
  bool Complete() const { return complete_; }

 private:
  GLuint texture_ = 0, framebuffer_ = 0;
  bool complete_ = false;
};

std::vector<fs::path> FramesOf(const std::string& folder) {
  std::vector<fs::path> frames;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") frames.push_back(entry.path());
  }
  std::sort(frames.begin(), frames.end());
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(
        stderr,
        "usage: glimmora_embed_example --frames DIR --points FILE --out DIR --size WxH [--package DIR] "
        "[--debug-points]\n");
    return 2;
  }
  const std::vector<fs::path> frames = FramesOf(args.frames);
  if (frames.empty()) {
    std::fprintf(stderr, "%s: no frames\n", args.frames.c_str());
    return 1;
  }
  HostContext context;
  if (!context.Current()) {
    std::fprintf(stderr, "no OpenGL ES 3 context can be made on this machine\n");
    return 1;
  }
  View view(args.width, args.height);
  if (!view.Complete()) {
    std::fprintf(stderr, "the view's frame buffer cannot be made\n");
    return 1;
  }

  // The frame clock moves 1/30 s per recorded image; each frame waits for the images it asked for, so
  // that the run gives the same pixels every time.
  auto tick = std::make_shared<int>(0);
  glimmora::Glimmora effects({.width = args.width,
                              .height = args.height,
                              .clock = [tick] { return *tick / 30.0; },
                              .waitForLoads = true,
                              .detection = glimmora::DesktopDetection::Recorded,
                              .recording = {.frames = args.frames, .points = args.points},
                              .log = [](glimmora::LogLevel, std::string_view) {}});
  if (!effects.Draws() || !effects.Initialize()) return 1;
  effects.Call("SetDebugPointShow", {args.debugPoints});
  effects.AttachRenderTarget(view.Framebuffer(), view.Texture());
  if (!args.package.empty() && !effects.LoadPackage((fs::path(args.package) / "config.json").string())) {
    std::fprintf(stderr, "%s: the package does not load\n", args.package.c_str());
    return 1;
  }
  effects.Settle();
  fs::create_directories(args.out);
  for (std::size_t index = 0; index < frames.size(); ++index) {
    if (index > 0) ++*tick;
    effects.Frame();  // the recorded source moves on to the next image and asks for it
    effects.Frame();  // the image has arrived and is shown
    const std::optional<glimmora::Pixels> pixels = effects.ReadPixels();
    const std::string file = (fs::path(args.out) / (frames[index].stem().string() + ".png")).string();
    if (!pixels || !WritePng(file.c_str(), *pixels)) {
      std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
      return 1;
    }
  }
  effects.Exit();
  std::printf("%zu frames written to %s\n", frames.size(), args.out.c_str());
  return 0;
}
