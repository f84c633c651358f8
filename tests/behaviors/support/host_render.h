#pragma once
// The example packages rendered as a user renders them: `glimmora render` over a recording at
// 360 x 640, its frames read back. A recording may be played several times over (its frames and
// point lines repeated) for a longer run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/image.h"

namespace glimmora::behaviors::testing {

inline constexpr int kOutputWidth = 360, kOutputHeight = 640;
inline const std::string kExamples = GLIMMORA_EXAMPLES_DIR;

// Writes into `folder` the recording `name` (examples/recordings/<name>) played `times` over: frames/
// (links to its frames, renamed in order) and point.txt.
void RepeatRecording(const std::string& name, int times, const std::string& folder);
// Renders the package over the recording folder (frames/ and point.txt) into `out`; fails the test
// when the host does. The extra arguments go to the render command as they stand (--iris FILE).
void RenderPackage(const std::string& package, const std::string& recording, const std::string& out,
                   const std::string& extraArguments = "");
// Renders the recording folder without a package: the camera picture as the host draws it.
void RenderRecording(const std::string& recording, const std::string& out);
// The rendered frames, in order.
std::vector<gpu::Image> RenderedFrames(const std::string& out);

}  // namespace glimmora::behaviors::testing
