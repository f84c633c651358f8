#pragma once
// The editor's packaging of a gift, headless: the gift scene's bundle read (the runtime in editor mode,
// so no blueprint starts), the gift folder (the gift: prefix) set, then Package of every behaviour of
// the read nodes, in the order the bundle holds them. What `glimmora bundle package FILE --gift DIR`
// runs.
#include <string>
#include <vector>
#include "runtime/runtime_fwd.h"

namespace glimmora::pages::behaviors {

struct GiftPackaging {
  bool ok = false;
  std::vector<std::string> files;  // the files the behaviours name, as they name them
  std::string subject;             // when nothing was packaged: the file or folder at fault
  std::string error;               // and why
};

// A bundle file that is missing or cannot be read, or a gift folder that is not a folder, packages
// nothing and writes nothing.
GiftPackaging PackageGiftBundle(runtime::Runtime& runtime, const std::string& bundle,
                                const std::string& giftFolder);

}  // namespace glimmora::pages::behaviors
