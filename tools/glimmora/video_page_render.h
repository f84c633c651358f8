#pragma once
// glimmora render --video-page FILE --out DIR [--size WxH] [--platform P]: the video-editing page
// driven headless as a video-editing host drives it, one PNG per frame.
#include "render_host/render_options.h"

namespace glimmora::host {

// Answers the exit status (a reason on stderr when it is not 0).
int RenderVideoPage(const RenderOptions& options);

}  // namespace glimmora::host
