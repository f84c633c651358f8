// Peak resident memory of one 8192 x 8192 picture (256 MiB decoded as RGBA8) per reader, beside the
// plain decode of the same file, in one run: each reader runs in a child process of its own (a
// Glimmora on a headless context, over the face-walk recording, a few frames drawn, so the device's
// upload is in), and reports the rise of its resident size's high-water mark from its start.
//
//   build/release/bench/glimmora_memory_bench
//
// Counters: peak_MiB (the rise), x_decoded (the rise over the 256 MiB of decoded pixels),
// x_plain_decode (over the plain decode's rise, measured in the same run) and, for each reader,
// x_decoded_over_runtime: the rise beyond the same run with a picture of 64 x 64 pixels (the
// runtime's own context, shaders and package), over the 256 MiB: what the big picture itself costs,
// whose goal is at most 2 (one decoded copy and the device's upload).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "platform/gpu/image.h"

namespace {

namespace fs = std::filesystem;
using glimmora::Glimmora;

constexpr int kSide = 8192, kSmallSide = 64;
constexpr double kDecodedMiB = static_cast<double>(kSide) * kSide * 4 / (1 << 20);
const std::string kExamples = GLIMMORA_EXAMPLES_DIR;
const std::string kRecording = kExamples + "/recordings/face-walk";

std::size_t StatusKilobytes(const char* name) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  std::size_t kb = 0;
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, name, length) == 0 && line[length] == ':')
      kb = std::strtoull(line + length + 1, nullptr, 10);
  std::fclose(status);
  return kb;
}

// The rise of the peak resident size while `body` runs in a child process, in MiB; absent when the
// child fails.
std::optional<double> PeakRiseInChild(const std::function<void()>& body) {
  int pipes[2];
  if (pipe(pipes) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(pipes[0]);
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", refs);
      std::fclose(refs);
    }
    const std::size_t before = StatusKilobytes("VmRSS");
    body();
    const double rise = static_cast<double>(StatusKilobytes("VmHWM") - before) / 1024.0;
    (void)!write(pipes[1], &rise, sizeof rise);
    _exit(0);
  }
  close(pipes[1]);
  double rise = -1;
  const bool read_one = read(pipes[0], &rise, sizeof rise) == static_cast<ssize_t>(sizeof rise);
  close(pipes[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read_one || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return rise;
}

// A picture of `side` pixels written once per run: a pattern, so that it is no trivially packed file.
std::string WritePicture(int side) {
  const fs::path file = fs::temp_directory_path() / ("glimmora_memory_bench_" + std::to_string(getpid())) /
                        ("picture" + std::to_string(side) + ".png");
  fs::create_directories(file.parent_path());
  glimmora::gpu::Image image = glimmora::gpu::MakeImage(side, side, 4, 255);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = static_cast<std::uint8_t>(x * 256 / side);
      p[1] = static_cast<std::uint8_t>(y * 256 / side);
      p[2] = 128;
    }
  glimmora::gpu::WritePng(file.string(), image);
  return file.string();
}

// The picture the readers are handed: the big one, or the small one of the runtime's own figure.
bool& Small() {
  static bool small = false;
  return small;
}

// Written in the benchmark's own process, before any child: a child's rise holds only its reader.
struct Pictures {
  std::string big = WritePicture(kSide), small = WritePicture(kSmallSide);
  ~Pictures() {
    std::error_code ec;
    fs::remove_all(fs::path(big).parent_path(), ec);
  }
};

const std::string& BigPicture() {
  static const Pictures pictures;
  return Small() ? pictures.small : pictures.big;
}

int Side() {
  return Small() ? kSmallSide : kSide;
}

fs::path Scratch(const std::string& name) {
  const fs::path folder = fs::path(BigPicture()).parent_path() / name;
  fs::remove_all(folder);
  return folder;
}

glimmora::HostOptions OverTheRecording() {
  return {.platform = glimmora::HostPlatform::Windows,
          .graphics = glimmora::Graphics::Headless,
          .width = 360,
          .height = 640,
          .waitForLoads = true,
          .detection = glimmora::DesktopDetection::Recorded,
          .recording = {kRecording + "/frames", kRecording + "/point.txt"},
          .log = [](glimmora::LogLevel, std::string_view) {}};
}

void Frames(Glimmora& effects, int count) {
  for (int i = 0; i < count; ++i) effects.Frame();
}

void PlainDecode() {
  const std::optional<glimmora::gpu::Image> image = glimmora::gpu::LoadImageFile(BigPicture());
  if (!image) std::_Exit(1);
}

// The particle package of the examples, its sparks' picture the big one (three particle systems name it).
void ParticleTexture() {
  const fs::path package = Scratch("particles");
  fs::copy(kExamples + "/particles", package, fs::copy_options::recursive);
  fs::copy_file(BigPicture(), package / "_metascene/spark.png", fs::copy_options::overwrite_existing);
  Glimmora effects(OverTheRecording());
  effects.Initialize();
  if (!effects.LoadPackage((package / "config.json").string())) std::_Exit(1);
  effects.Settle();
  Frames(effects, 3);
}

// The blush makeup of the examples, its picture the big one.
void MakeupImage() {
  const fs::path package = Scratch("makeup");
  fs::copy(kExamples + "/makeup", package, fs::copy_options::recursive);
  fs::copy_file(BigPicture(), package / "blush.png", fs::copy_options::overwrite_existing);
  Glimmora effects(OverTheRecording());
  effects.Initialize();
  if (!effects.Exec("SetMakeupForType(2, '" + (package / "blush.json").string() + "')")) std::_Exit(1);
  effects.Settle();
  Frames(effects, 3);
}

// The hair colour package of the examples over a hair mask of the big picture's size, handed as the
// render command hands one: the picture decoded, its red channel taken.
void HairMask() {
  Glimmora effects(OverTheRecording());
  effects.Initialize();
  if (!effects.LoadPackage(kExamples + "/haircolor/config.json")) std::_Exit(1);
  std::vector<std::uint8_t> mask;
  {
    const std::optional<glimmora::gpu::Image> image = glimmora::gpu::LoadImageFile(BigPicture());
    if (!image) std::_Exit(1);
    mask.resize(static_cast<std::size_t>(Side()) * Side());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = image->pixels[4 * i] > 64 ? 255 : 0;
  }
  for (int frame = 0; frame < 3; ++frame) {
    if (!effects.SetSegmentationMask({.kind = glimmora::SegmentationMask::Kind::Hair,
                                      .width = Side(),
                                      .height = Side(),
                                      .data = mask.data()}))
      std::_Exit(1);
    effects.Frame();
  }
  effects.Settle();
}

double& PlainRise() {
  static double rise = 0;
  return rise;
}

void Report(benchmark::State& state, const std::function<void()>& reader, bool plain = false) {
  BigPicture();  // both pictures exist before the children start
  std::optional<double> rise, runtime;
  for (auto _ : state) {
    rise = PeakRiseInChild(reader);
    if (!plain) {
      Small() = true;  // the same run with a small picture: the runtime's own part of the rise
      runtime = PeakRiseInChild(reader);
      Small() = false;
    }
  }
  if (!rise || (!plain && !runtime)) {
    state.SkipWithError(
        "the reader's child process failed (no headless device, or the reader refused the picture)");
    return;
  }
  if (plain) PlainRise() = *rise;
  state.counters["peak_MiB"] = *rise;
  state.counters["x_decoded"] = *rise / kDecodedMiB;
  if (PlainRise() > 0) state.counters["x_plain_decode"] = *rise / PlainRise();
  if (runtime) state.counters["x_decoded_over_runtime"] = (*rise - *runtime) / kDecodedMiB;
}

void BM_PlainDecodeOf8192Square(benchmark::State& state) {
  Report(state, PlainDecode, true);
}
void BM_ParticleTextureOf8192Square(benchmark::State& state) {
  Report(state, ParticleTexture);
}
void BM_MakeupImageOf8192Square(benchmark::State& state) {
  Report(state, MakeupImage);
}
void BM_HairMaskOf8192Square(benchmark::State& state) {
  Report(state, HairMask);
}

BENCHMARK(BM_PlainDecodeOf8192Square)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleTextureOf8192Square)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeupImageOf8192Square)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HairMaskOf8192Square)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
