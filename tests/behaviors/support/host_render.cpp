/*
 * Runs the host program as a child process over a recording folder and reads the PNG frames it
 * wrote back as images. Both render functions go through one helper that builds the shell command;
 * a recording can first be lengthened by repeating its frames and point lines. File names carry
 * the frame order, so they must sort in playing order.
 */
#include "behaviors/support/host_render.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace glimmora::behaviors::testing {

namespace fs = std::filesystem;

void RepeatRecording(const std::string& name, int times, const std::string& folder) {
  const fs::path source = fs::path(kExamples) / "recordings" / name;
  std::vector<fs::path> frames;
  for (const auto& entry : fs::directory_iterator(source / "frames")) frames.push_back(entry.path());
  // A directory iterator promises no order, so sorting by path is what puts the frames in
  // sequence.
  std::sort(frames.begin(), frames.end());
  std::ifstream in(source / "point.txt");
  std::stringstream lines;
  lines << in.rdbuf();
  fs::create_directories(fs::path(folder) / "frames");
  std::ofstream points(fs::path(folder) / "point.txt");
  int n = 0;
  for (int t = 0; t < times; ++t) {
    for (const fs::path& frame : frames) {
      char file[32];
      // The number runs on across the rounds: 2 rounds of 3 frames give frame001 to frame006. The
      // zero padding keeps name order equal to number order up to 999.
      std::snprintf(file, sizeof file, "frame%03d.png", ++n);
      fs::create_symlink(frame, fs::path(folder) / "frames" / file);
    }
    points << lines.str();
    // Without this newline the last point line of one round would run into the first line of the
    // next.
    if (!lines.str().empty() && lines.str().back() != '\n') points << '\n';
  }
}

namespace {

void Render(const std::string& package, const std::string& recording, const std::string& out,
            const std::string& extraArguments = "") {
  const std::string command =
      std::string("'") + GLIMMORA_HOST + "' render " +
      (package.empty() ? std::string() : "--package '" + package + "' ") + "--frames '" + recording +
      "/frames' --points '" + recording + "/point.txt' --size " + std::to_string(kOutputWidth) + "x" +
      std::to_string(kOutputHeight) + " --out '" + out + "' --quiet " + extraArguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A failed ASSERT returns from this helper only; the test goes on with the failure recorded.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

}  // namespace

void RenderPackage(const std::string& package, const std::string& recording, const std::string& out,
                   const std::string& extraArguments) {
  Render(package, recording, out, extraArguments);
}

void RenderRecording(const std::string& recording, const std::string& out) {
  Render("", recording, out);
}

std::vector<gpu::Image> RenderedFrames(const std::string& out) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".png") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<gpu::Image> images;
  for (const fs::path& file : files) {
    std::optional<gpu::Image> image = gpu::LoadImageFile(file.string());
    EXPECT_TRUE(image) << file;
    // An image that does not load fails the test but is left out, so the result can be shorter
    // than the file list.
    if (image) images.push_back(std::move(*image));
  }
  return images;
}

}  // namespace glimmora::behaviors::testing
