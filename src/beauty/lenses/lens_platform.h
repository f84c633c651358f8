#pragma once
// Where the lens behaviours run, read from the host's global flags once per behaviour: the editor
// (any platform), a phone (Android or iOS, which hand the 134 extra landmarks) or a desktop (Windows,
// and macOS, which draws as Windows does). A runtime without a platform flag is Unknown.
namespace glimmora::beauty {

enum class LensPlatform { Editor, Desktop, Phone, Unknown };

LensPlatform CurrentLensPlatform();

}  // namespace glimmora::beauty
