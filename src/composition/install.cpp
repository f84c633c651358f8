/*
 * Defines the one library record that ties the whole program together by pointing at the libraries
 * nothing else needs to name here. It has no logic: the runtime is given this record last in
 * composition::Install, or alone by a caller without host choices, and follows the pointers to
 * install what they reach. The includes are needed only for the declarations of the records whose
 * addresses are taken.
 */
#include "composition/install.h"

#include "avatar/cartoon/install.h"
#include "avatar/emoji/install.h"
#include "avatar/entries/install.h"
#include "avatar/facemorph/install.h"
#include "avatar/halvine3d/install.h"
#include "avatar/heads/install.h"
#include "avatar/liveportrait/install.h"
#include "avatar/posefitting/install.h"
#include "avatar/toon/install.h"
#include "beauty/install.h"
#include "behaviors/install.h"
#include "blueprint_nodes/install.h"
#include "camera/install.h"
#include "editor/assettools/install.h"
#include "editor/blueprint/install.h"
#include "editor/commands/install.h"
#include "editor/modeltool/install.h"
#include "editor/usrscript/install.h"
#include "editorscripts/install.h"
#include "facelift/install.h"
#include "filter/install.h"
#include "pages/behaviors/install.h"
#include "pages/cam/install.h"
#include "pages/cutter/install.h"
#include "pages/demos/install.h"
#include "pages/gift/install.h"
#include "pages/imageeffect/install.h"
#include "pages/tests/install.h"
#include "pages/vr/install.h"
#include "pages/vtuber/install.h"
#include "platform/avatarapp/install.h"
#include "platform/editor/install.h"
#include "platform/face/install.h"
#include "platform/gpu_engine/install.h"
#include "posteffect/install.h"
#include "templates/install.h"

namespace glimmora::composition {

// The header's extern declaration gives this constant external linkage; without that include a
// constexpr at namespace scope would be private to its source file and other users of kLibrary
// would not link. Being constexpr, it is built from addresses alone, so it does not depend on the
// order in which other files' globals are initialised. Each entry is qualified because a bare
// kLibrary would name this record, and nested names are separate libraries: behaviors and
// pages::behaviors are both listed. A new library that no listed one reaches needs its include and
// its address here.
constexpr runtime::Library kLibrary{"composition",
                                    {&beauty::kLibrary,
                                     &posteffect::kLibrary,
                                     &facelift::kLibrary,
                                     &filter::kLibrary,
                                     &behaviors::kLibrary,
                                     &templates::kLibrary,
                                     &avatar::emoji::kLibrary,
                                     &avatar::heads::kLibrary,
                                     &avatar::facemorph::kLibrary,
                                     &avatar::liveportrait::kLibrary,
                                     &avatar::posefitting::kLibrary,
                                     &avatar::halvine3d::kLibrary,
                                     &avatar::entries::kLibrary,
                                     &face::kLibrary,
                                     &gpu_engine::kLibrary,
                                     &editor::kLibrary,
                                     &blueprint_nodes::kLibrary,
                                     &camera::kLibrary,
                                     &avatar::cartoon::kLibrary,
                                     &avatar::toon::kLibrary,
                                     &pages::cam::kLibrary,
                                     &editorscripts::kLibrary,
                                     &editor::modeltool::kLibrary,
                                     &pages::demos::kLibrary,
                                     &editor::commands::kLibrary,
                                     &editor::usrscript::kLibrary,
                                     &editor::assettools::kLibrary,
                                     &pages::tests::kLibrary,
                                     &editor::blueprint::kLibrary,
                                     &pages::cutter::kLibrary,
                                     &pages::vtuber::kLibrary,
                                     &avatarapp::kLibrary,
                                     &pages::behaviors::kLibrary,
                                     &pages::gift::kLibrary,
                                     &pages::imageeffect::kLibrary,
                                     &pages::vr::kLibrary},
                                    nullptr};

}  // namespace glimmora::composition
