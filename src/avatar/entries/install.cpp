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
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<facemorph_main>({kFaceMorphMain});
  entries.Register<blendshapetransfer_main>({kBlendshapeTransferMain});
  entries.Register<tavia_test>({kTaviaTest});
  entries.Register<halv3d_test>({kHalv3dTest});
  entries.Register(kTaviaOutput, [](runtime::Runtime& rt) {
    return std::make_unique<tavia_output>(
        rt, tavia_output::ReadSettings(rt.Get<corelib::IFileSystem>(), rt.Get<core::OrvelJson>()));
  });
  entries.Register<halveye>({kHalveye, kHalveyeModule});
}

}  // namespace glimmora::avatar::entries
