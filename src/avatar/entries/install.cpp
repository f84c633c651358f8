#include "avatar/entries/install.h"

#include "avatar/entries/blendshapetransfer_main.h"
#include "avatar/entries/facemorph_main.h"
#include "avatar/entries/halv3d_test.h"
#include "avatar/entries/halveye.h"
#include "avatar/entries/tavia_output.h"
#include "avatar/entries/tavia_test.h"
#include "core/json/orvel_json.h"
#include "feature/page_entry.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {

void Install(runtime::Runtime& runtime) {
  runtime.Get<feature::PageEntries>().Register(
      kFaceMorphMain, [](runtime::Runtime& rt) { return std::make_unique<facemorph_main>(rt); });
  runtime.Get<feature::PageEntries>().Register(kBlendshapeTransferMain, [](runtime::Runtime& rt) {
    return std::make_unique<blendshapetransfer_main>(rt);
  });
  runtime.Get<feature::PageEntries>().Register(
      kTaviaTest, [](runtime::Runtime& rt) { return std::make_unique<tavia_test>(rt); });
  runtime.Get<feature::PageEntries>().Register(
      kHalv3dTest, [](runtime::Runtime& rt) { return std::make_unique<halv3d_test>(rt); });
  runtime.Get<feature::PageEntries>().Register(kTaviaOutput, [](runtime::Runtime& rt) {
    return std::make_unique<tavia_output>(
        rt, tavia_output::ReadSettings(rt.Get<corelib::IFileSystem>(), rt.Get<core::OrvelJson>()));
  });
  for (const char* name : {kHalveye, kHalveyeModule})
    runtime.Get<feature::PageEntries>().Register(
        name, [](runtime::Runtime& rt) { return std::make_unique<halveye>(rt); });
}

}  // namespace glimmora::avatar::entries
