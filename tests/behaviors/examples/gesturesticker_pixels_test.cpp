// examples/gesturesticker rendered over examples/recordings/gesture-walk: the star (a yellow square
// placed by HandEstimates) stands on the index finger's box, the hat (a magenta quad placed by
// TranspostureBehavior) is shown only while the face is seen and sits above its eyes, and the burst (a
// cyan square) plays when the mouth opens, through the sticker state machine. Everything is predicted
// from the recording's point file: the finger box's centre (any point of the pick ray through it is
// seen there, whatever the distance), the eyes, and the frames of the open mouth run through the
// host's updates.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "behaviors/support/host_render.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr double kRecordW = 720.0, kRecordH = 1280.0;  // the point file's pixel space
constexpr int kPersonNumbers = 227;
constexpr int kOpenMouth = 4, kIndexFinger = 1048576;
constexpr double kBurstSeconds = 3 / 25.0;  // the burst's frame sequence: 3 frames at 25 a second

struct Colour {
  int r, g, b;
};
constexpr Colour kStar{250, 220, 30}, kHat{200, 40, 160}, kBurst{30, 220, 230};

// One recorded frame's first person, as the point file gives it.
struct Person {
  double eyesX = 0, eyesY = 0;             // the midpoint of the outer eye corners (landmarks 52, 61)
  std::optional<double> fingerX, fingerY;  // the finger box's centre
  bool mouthOpen = false;
};

std::vector<std::optional<Person>> ReadPersons(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::optional<Person>> frames;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream numbers(line);
    std::vector<double> n;
    for (double x; numbers >> x;) n.push_back(x);
    if (n.size() < 1 + kPersonNumbers) {
      frames.emplace_back();
      continue;
    }
    auto at = [&](int position) { return n[static_cast<std::size_t>(position)]; };  // from 1 within the block
    Person person;
    person.eyesX = (at(2 * 52 + 1) + at(2 * 61 + 1)) / 2;
    person.eyesY = (at(2 * 52 + 2) + at(2 * 61 + 2)) / 2;
    person.mouthOpen = at(220) == kOpenMouth;
    if (at(221) >= 0 && at(227) == kIndexFinger) {
      person.fingerX = (at(221) + at(223)) / 2;
      person.fingerY = (at(222) + at(224)) / 2;
    }
    frames.push_back(person);
  }
  return frames;
}

struct Blob {
  int count = 0;
  double x = 0, y = 0;  // centroid, pixels of the output
};

Blob Find(const gpu::Image& image, Colour c) {
  Blob blob;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      if (std::abs(p[0] - c.r) <= 6 && std::abs(p[1] - c.g) <= 6 && std::abs(p[2] - c.b) <= 6) {
        ++blob.count;
        blob.x += x;
        blob.y += y;
      }
    }
  if (blob.count > 0) {
    blob.x /= blob.count;
    blob.y /= blob.count;
  }
  return blob;
}

// The output frames in which the burst plays. Each output frame runs two host updates, the first moving
// the clock by 1/30 s (none in the first frame) and the second by nothing; both see that frame's
// detections. In each update the tracker first moves the hat behaviour's "MouthOpen" from current to
// previous, reads it and writes the request of the update before (the burst then plays from its start);
// then the burst's clock advances (it stops once it reaches its length), the behaviour recomputes
// "MouthOpen" from the frame and the machine requests the burst when the tracked value went off -> on.
std::vector<bool> PredictedBurst(const std::vector<std::optional<Person>>& persons) {
  bool behaviourMouth = false, previous = false, current = false, requested = false;
  bool playing = false;
  double time = 0;
  std::vector<bool> shown;
  for (std::size_t frame = 0; frame < persons.size(); ++frame) {
    for (const double step : {frame == 0 ? 0.0 : 1.0 / 30.0, 0.0}) {
      previous = current;
      current = behaviourMouth;
      if (requested) {
        current = true;
        playing = true;
        time = 0;
        requested = false;
      }
      if (playing) {
        time += step;
        if (time >= kBurstSeconds) playing = false;
      }
      behaviourMouth = persons[frame] && persons[frame]->mouthOpen;
      if (!previous && current) requested = true;
    }
    shown.push_back(playing);
  }
  return shown;
}

TEST(GestureStickerExample, TheStarOnTheFingerTheHatOnTheHeadAndABurstWhenTheMouthOpens) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(),
                            "the gesture sticker example's pixels are");
  glimmora::testing::TempDir dir;
  const std::string recording = kExamples + "/recordings/gesture-walk";
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/gesturesticker", recording, dir / "out"));
  const std::vector<gpu::Image> frames = RenderedFrames(dir / "out");
  const std::vector<std::optional<Person>> persons = ReadPersons(recording + "/point.txt");
  ASSERT_EQ(frames.size(), 12u);
  ASSERT_EQ(persons.size(), 12u);
  const double sx = kOutputWidth / kRecordW, sy = kOutputHeight / kRecordH;

  const std::vector<bool> burst = PredictedBurst(persons);
  std::optional<Blob> lastStar;
  std::string seenBurst, wantBurst;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const std::optional<Person>& person = persons[i];
    const Blob star = Find(frames[i], kStar);
    ASSERT_GT(star.count, 100) << "the star is always drawn";
    if (person && person->fingerX) {
      // The centroid of a square's pixels is half a pixel up and left of its real centre.
      EXPECT_NEAR(star.x + 0.5, *person->fingerX * sx, 1.0);
      EXPECT_NEAR(star.y + 0.5, *person->fingerY * sy, 1.0);
    } else {
      ASSERT_TRUE(lastStar) << "the recording starts with the finger";
      EXPECT_NEAR(star.x, lastStar->x, 0.01) << "where it was";
      EXPECT_NEAR(star.y, lastStar->y, 0.01);
    }
    lastStar = star;

    const Blob hat = Find(frames[i], kHat);
    if (!person) {
      EXPECT_EQ(hat.count, 0) << "nobody: the hat is gone";
    } else {
      EXPECT_GT(hat.count, 1000);
      EXPECT_NEAR(hat.x, person->eyesX * sx, 12.0) << "over the eyes";
      EXPECT_LT(hat.y, person->eyesY * sy) << "above them";
      EXPECT_GT(hat.y, person->eyesY * sy - 60.0);
    }

    seenBurst += Find(frames[i], kBurst).count > 1000 ? "*" : ".";
    wantBurst += burst[i] ? "*" : ".";
  }
  EXPECT_EQ(seenBurst, wantBurst);
  EXPECT_EQ(wantBurst.find('*'), 6u) << "the mouth opens in frame 6: the trigger fires in the update after, "
                                        "the request is written in frame 7's first update";
}

}  // namespace
}  // namespace glimmora::behaviors::testing
