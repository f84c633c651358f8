#pragma once
// Tests of the desktop sources that play recorded images: the source fixture's runtime with its
// queue initialised (Output on), test: behind a temporary folder, recorded JPEG frames under
// test:palm/ and a step that advances one image and lets its frame arrive.
#include <string>

#include "detection/support/recorded_frames.h"
#include "detection_sources/base_video_detect.h"
#include "source_fixture.h"
#include "testing/temp_dir.h"

namespace glimmora::detection_sources::testing {

using namespace ::glimmora::detection::testing;  // the detection tests' shared helpers

class RecordedSourceTest : public SourceTest {
 protected:
  RecordedSourceTest();
  // The queue from the main camera at the framework's resolution as it then stands, Output on.
  void SetUp() override;

  // `frames` JPEG frames of width x height and the point file text under test:palm/.
  void Record(int frames, const std::string& pointText, int width = 8, int height = 16);
  // The first call shows image 1, each later one moves on by one image (1/30 s); then the frames
  // asked for arrive. Answers Update's answer.
  template <class Source>
  bool Next(Source& source) {
    const bool changed = source.Update(started_ ? 1.0 / 30.0 : 0.0);
    started_ = true;
    source.WaitForLoads();
    return changed;
  }

  ::glimmora::testing::TempDir dir;

 private:
  bool started_ = false;
};

}  // namespace glimmora::detection_sources::testing
