/*
 * Registers the avatar page entries under their names and declares the libraries that have to be
 * installed beforehand. Registration stores how to make an entry; the entry itself is made when
 * its name is asked for.
 */
#include "avatar/entries/install.h"

#include "avatar/emoji/install.h"
#include "avatar/entries/blendshapetransfer_main.h"
#include "avatar/entries/facemorph_main.h"
#include "avatar/entries/halv3d_test.h"
#include "avatar/entries/halveye.h"
#include "avatar/entries/tavia_output.h"
#include "avatar/entries/tavia_test.h"
#include "avatar/facemorph/install.h"
#include "avatar/halvine3d/install.h"
#include "avatar/heads/install.h"
#include "core/install.h"
#include "core/json/orvel_json.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/shell/install.h"
#include "platform/corelib/file_system.h"
#include "platform/posepipeline/install.h"
#include "platform/tamrixcore/install.h"
#include "posteffect/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {

// Install fetches the page entries from the runtime, and the entries use services of the other
// libraries listed, so a new entry that needs a further library must have it added here.
constexpr runtime::Library kLibrary{
    "avatar_entries",
    {&feature::kLibrary, &avatar::facemorph::kLibrary, &render::kLibrary, &core::kLibrary,
     &tamrixcore::kLibrary, &avatar::heads::kLibrary, &pages::shell::kLibrary, &avatar::halvine3d::kLibrary,
     &posteffect::kLibrary, &posepipeline::kLibrary, &avatar::emoji::kLibrary, &detection::kLibrary,
     &detection_sources::kLibrary, &engine::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<facemorph_main>({kFaceMorphMain});
  entries.Register<blendshapetransfer_main>({kBlendshapeTransferMain});
  entries.Register<tavia_test>({kTaviaTest});
  entries.Register<halv3d_test>({kHalv3dTest});
  // This entry takes settings besides the runtime, so it needs its own factory. The settings file
  // is read when the factory runs, not at registration.
  entries.Register(kTaviaOutput, [](runtime::Runtime& rt) {
    return std::make_unique<tavia_output>(
        rt, tavia_output::ReadSettings(rt.Get<corelib::IFileSystem>(), rt.Get<core::OrvelJson>()));
  });
  // Both names lead to the same entry type.
  entries.Register<halveye>({kHalveye, kHalveyeModule});
}

}  // namespace glimmora::avatar::entries
