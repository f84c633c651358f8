#pragma once
// The template features' library in a runtime: the keypoint parse services, the classes of the
// video and photo-to-video templates, and the video template's manager in the feature catalogue
// (slot "wembamanager").
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::templates {

// Installs the library into the runtime once, after the libraries it builds on (render, host, feature,
// detection_sources).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::templates
