#pragma once
// glimmora render --package DIR --frames DIR|IMAGE [--points FILE] [--landmarks FILE] --out DIR
// [--size WxH] [--debug-points]: the camera entry driven headless frame by frame over recorded
// frames, one PNG per frame; or `glimmora render --entry NAME --out DIR ...`: a test entry's page.
namespace glimmora::host {

// argv from the word after "render"; answers the exit status.
int RunRenderCommand(int argc, char** argv);

}  // namespace glimmora::host
