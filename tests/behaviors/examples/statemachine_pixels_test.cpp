// examples/statemachine rendered over examples/recordings/face-walk (played twice over): the three
// flip-books A, B and C (red, green, blue squares of half-size 0.25 at x = -0.6, 0, 0.6 of the
// two-unit view) show only while they play, and the machine plays them A, B, C, B, A, B in turn,
// never two at once. Each book plays as long as its clock runs (2 frames at 40 a second: two updates
// with the host's 1/30 s step); the next one comes a fixed time after it stopped: the tracker sees the
// stop at the next update's start, where the trigger fires, and writes the request at the one after.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

struct Book {
  char name;
  float x;  // centre, view units
  int r, g, b;
};
constexpr Book kBooks[] = {{'A', -0.6f, 230, 40, 40}, {'B', 0.0f, 40, 200, 60}, {'C', 0.6f, 40, 80, 230}};

// The books whose colour covers their square's centre and its corners' insides.
std::string Shown(const gpu::Image& image) {
  std::string shown;
  for (const Book& book : kBooks) {
    bool all = true;
    for (const float dx : {0.0f, -0.2f, 0.2f})
      for (const float dy : {0.0f, -0.2f, 0.2f}) {
        const int px = static_cast<int>(std::lround((book.x + dx + 1) * 0.5 * image.width));
        const int py = static_cast<int>(std::lround((1 - dy) * 0.5 * image.height));
        const std::uint8_t* p = image.at(px, py);
        all = all && std::abs(p[0] - book.r) <= 3 && std::abs(p[1] - book.g) <= 3 &&
              std::abs(p[2] - book.b) <= 3;
      }
    if (all) shown += book.name;
  }
  return shown;
}

// The books shown in each output frame, predicted by the machine's rules over the host's updates:
// two per output frame, the first moving the clock by 1/30 s (none in the first output frame, which
// shows what the settling updates show) and the second by nothing. In each update the tracker first
// takes each book's previous and current play state and writes the requests of the update before;
// then the books' clocks advance (a book stops once its clock reaches 2 frames at 40 a second); then
// the machine tests (a book's record, made at its first test, starts with its present state) and
// requests, and its group of B and C keeps the first of them requested on.
std::string Predicted(int outputFrames) {
  struct State {
    bool playing = false;
    double time = 0;
    bool prev = false, curr = false;
    int next = -1;  // -1 none, 0 off, 1 on
  };
  State books[3];
  books[0].playing = true;  // A plays from the load
  bool tracked = false;
  int sequential = 0;  // T2's counter over C, A
  const double end = 2.0 / 40.0;
  std::string seen;
  for (int frame = 1; frame <= outputFrames; ++frame) {
    for (const double step : {frame == 1 ? 0.0 : 1.0 / 30.0, 0.0}) {
      for (State& b : books) {
        if (!tracked) continue;
        b.prev = b.curr;
        b.curr = b.playing;
        if (b.next >= 0) {
          b.curr = b.next == 1;
          b.playing = b.next == 1;
          b.time = 0;  // played from the start, or stopped and reset
          b.next = -1;
        }
      }
      for (State& b : books) {
        if (!b.playing) continue;
        b.time += step;
        if (b.time >= end) b.playing = false;
      }
      if (!tracked) {
        for (State& b : books) b.curr = b.playing;
        tracked = true;
      }
      auto falls = [&](int i) { return books[i].prev && !books[i].curr; };
      if (falls(0)) books[1].next = 1;
      if (falls(1)) {
        books[sequential == 0 ? 2 : 0].next = 1;
        sequential = 1 - sequential;
      }
      if (falls(2)) books[1].next = 1;
      if (books[1].next == 1) {
        books[2].next = 0;
      } else if (books[2].next == 1) {
        books[1].next = 0;
      }
    }
    std::string shown;
    for (int i = 0; i < 3; ++i)
      if (books[i].playing) shown += kBooks[i].name;
    seen += (shown.empty() ? "." : shown) + " ";
  }
  return seen;
}

TEST(StateMachineExample, PlaysTheBooksInTurn) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the state machine example's pixels are");
  glimmora::testing::TempDir dir;
  RepeatRecording("face-walk", 2, dir / "recording");
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/statemachine", dir / "recording", dir / "out"));
  const std::vector<gpu::Image> frames = RenderedFrames(dir / "out");
  ASSERT_EQ(frames.size(), 24u);
  std::string seen, order;
  for (const gpu::Image& frame : frames) {
    const std::string shown = Shown(frame);
    seen += (shown.empty() ? "." : shown) + " ";
    if (shown.size() == 1 && (order.empty() || order.back() != shown[0])) order += shown;
  }
  EXPECT_EQ(seen, Predicted(24));
  EXPECT_EQ(order.substr(0, 6), "ABCBAB") << seen;
  EXPECT_EQ(seen.find_first_of("ABC"), 0u) << "A plays from the load";
}

}  // namespace
}  // namespace glimmora::behaviors::testing
