// The composition root: every library installed once, each after what it builds on, into the runtime
// it is given, its services made as it installs over the host's choices; two runtimes composed by it
// share nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "avatar/heads/facemesh/facemesh.h"
#include "bundle_loading/editor_bundle.h"
#include "composition/composition.h"
#include "composition/install.h"
#include "detection_sources/android_video_detect.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/preview_video_detect.h"
#include "detection_sources/videodecet.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::composition {
namespace {

// One library a line, so that a library added is a line added.
// clang-format off
const std::vector<std::string> kBuildOrder = {"value",
                                              "corelib",
                                              "core",
                                              "material_text",
                                              "text",
                                              "spine",
                                              "tamrixcore",
                                              "gpu",
                                              "gpu_engine",
                                              "host",
                                              "mlservice",
                                              "detection_defined",
                                              "detection",
                                              "bundle_loading",
                                              "vision",
                                              "blueprint_events",
                                              "engine",
                                              "videoprocess",
                                              "render",
                                              "editor",
                                              "videocapture",
                                              "detection_sources",
                                              "feature",
                                              "face",
                                              "behaviortree",
                                              "sound",
                                              "sticker",
                                              "imageutility",
                                              "beauty",
                                              "blingeffect",
                                              "posteffect",
                                              "facelift",
                                              "script",
                                              "lineeffect",
                                              "filter",
                                              "avatarhub",
                                              "blueprint",
                                              "behaviors",
                                              "avatar_facemorph",
                                              "avatar_liveportrait",
                                              "templates",
                                              "avatar_emoji",
                                              "shapemodel",
                                              "avatar_heads",
                                              "avatar_posefitting",
                                              "avatar_halvine3d",
                                              "blueprint_nodes",
                                              "pages_shell",
                                              "posepipeline",
                                              "avatar_entries",
                                              "minigame",
                                              "scenefx",
                                              "camera",
                                              "http",
                                              "avatar_cartoon",
                                              "avatar_toon",
                                              "pages_cam",
                                              "editorscripts",
                                              "editor_modeltool",
                                              "nnmodule",
                                              "pages_demos",
                                              "editor_commands",
                                              "editor_usrscript",
                                              "editor_assettools",
                                              "pages_tests",
                                              "editor_blueprint",
                                              "pages_cutter",
                                              "pages_vtuber",
                                              "avatarapp",
                                              "pages_behaviors",
                                              "pages_gift",
                                              "pages_imageeffect",
                                              "pages_vr",
                                              "composition"};
// clang-format on

// Each library of the graph below `library`, once, the library after what it builds on.
void ExpectEachAfterWhatItBuildsOn(const runtime::Library& library,
                                   const std::vector<std::string>& installed) {
  // The position of a name in the install order, counted from 0: in kBuildOrder "value" is at 0
  // and "corelib" at 1. A name that is not there gets installed.size(), so a library missing below
  // another can't compare as earlier, and the order check fails for it too.
  const auto at = [&installed](std::string_view name) {
    return std::find(installed.begin(), installed.end(), name) - installed.begin();
  };
  // Exactly one, so both a missing library and one installed twice fail here. It also makes the
  // positions below unambiguous, as the search stops at the first match.
  EXPECT_EQ(std::count(installed.begin(), installed.end(), library.name), 1) << library.name;
  // The walk goes depth first and ends at libraries that build on nothing, so the graph must have
  // no cycle. A library that several others build on is checked again on each path to it, which
  // costs time but changes no result. The expectations don't stop the walk, so one run reports
  // every misplaced pair it meets.
  for (const runtime::Library* below : library.buildsOn) {
    EXPECT_LT(at(below->name), at(library.name)) << below->name << " before " << library.name;
    ExpectEachAfterWhatItBuildsOn(*below, installed);
  }
}

// Two checks that complete each other: the list pins the exact order, while the walk over the
// graph shows that this order respects what each library declares it builds on. A new library
// therefore needs its line in kBuildOrder at the place where it is installed, not just anywhere.
TEST(Composition, InstallsEveryLibraryOnceInBuildOrder) {
  runtime::Runtime rt;
  Install(rt, {});
  EXPECT_EQ(rt.Installed(), kBuildOrder);
  // The walk sees only what can be reached from kLibrary; a stray extra library is caught by the
  // comparison with the whole list above.
  ExpectEachAfterWhatItBuildsOn(kLibrary, rt.Installed());
  Install(rt, {});
  EXPECT_EQ(rt.Installed(), kBuildOrder) << "a second composition installs nothing again";
  // Makes rt the runtime that runtime::Current() answers with, which the next check reads. Install
  // needs no such scope here, as it is handed its runtime.
  runtime::RuntimeScope scope(rt);
  EXPECT_TRUE(engine::tamrixengine(runtime::Current()).isInstalled())
      << "the engine layer is installed, not loaded on first ask";
}

TEST(Composition, TwoComposedRuntimesShareNothing) {
  runtime::Runtime a, b;
  Install(a, {});
  Install(b, {});
  // Addresses are compared, not contents: two runtimes composed alike hold equal services, and
  // only the identity of the objects tells them apart.
  EXPECT_NE(&a.Get<tamrixcore::Engine>(), &b.Get<tamrixcore::Engine>());
  EXPECT_NE(&a.Get<value::ClassTable>(), &b.Get<value::ClassTable>());
  // Equal counts show that the second composition filled its own table in full. Had it skipped
  // classes because the first runtime already had them, b would count fewer.
  EXPECT_EQ(a.Get<value::ClassTable>().InstallCount(), b.Get<value::ClassTable>().InstallCount());
  // Declared outside the block, since the id made in a is looked up again after a's scope has
  // ended.
  std::string id;
  {
    runtime::RuntimeScope scope(a);
    id = a.Get<tamrixcore::Engine>().GetSceneManager().CreateScene("only in a")->GetStaticID();
  }
  // Stays open to the end of the test, so b is current for the lookup, for the shutdown of a and
  // for the last check. Being declared after both runtimes, it is also destroyed before them.
  runtime::RuntimeScope scope(b);
  EXPECT_EQ(b.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(id), nullptr);
  {
    // A nested scope: a is current only inside this block, and b is again once it closes.
    runtime::RuntimeScope inner(a);
    // The counter-check: the id does find its scene in a, so the null from b means that the scene
    // is not there, not that the id is bad.
    EXPECT_NE(a.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(id), nullptr);
  }
  a.Shutdown();
  EXPECT_TRUE(engine::tamrixengine(runtime::Current()).isInstalled()) << "b stands when a is torn down";
}

// Each service is made as its library installs, before anything asks for it, over the choices the host
// handed Install: the selector's source follows the platform, the editor mode and the desktop sources,
// and the editor's bundle operations the editor flag.
TEST(Composition, TheServicesAreMadeAtInstallOverTheHostsChoices) {
  using detection_sources::androidvideodetect, detection_sources::windowsvideodetect_file,
      detection_sources::previewvideodetect, detection_sources::basevideodetect;
  // The type is held by reference because std::type_info can't be copied; what typeid refers to
  // lives until the program ends, so the reference stays valid.
  struct Case {
    const char* name;
    Composition composition;
    const std::type_info& source;
    bool editorOperations;
  };
  // Fields left out keep their defaults. The last case sets Android and the editor flag together
  // and expects the preview source, so the editor flag wins over the platform.
  const Case cases[] = {
      {"android", {.settings = {.platform = camera::Platform::Android}}, typeid(androidvideodetect), false},
      {"ios", {.settings = {.platform = camera::Platform::IOS}}, typeid(androidvideodetect), false},
      {"windows, recorded frames",
       {.settings = {.platform = camera::Platform::Windows}, .desktop = DesktopDetection::Recorded},
       typeid(windowsvideodetect_file),
       false},
      {"macos without desktop sources",
       {.settings = {.platform = camera::Platform::MacOS}},
       typeid(basevideodetect),
       false},
      {"the editor, not playing",
       {.settings = {.editor = true, .platform = camera::Platform::Android}},
       typeid(previewvideodetect),
       true},
  };
  for (const Case& c : cases) {
    // The expectations are the same lines for each case, so a failure needs the case's name to be
    // told apart.
    SCOPED_TRACE(c.name);
    // A fresh runtime for each case: a repeated Install installs nothing again, so a shared one
    // could not show the next case's choices.
    runtime::Runtime rt;
    Install(rt, c.composition);
    // These questions come before the first Get, so that a service found here can't be there
    // because the test itself asked for it.
    EXPECT_TRUE(rt.Has<detection_sources::videodecet>());
    EXPECT_TRUE(rt.Has<avatar::heads::facemesh>()) << "made though nothing asked for it";
    EXPECT_TRUE(rt.Has<bundle_loading::EditorBundle>());
    runtime::RuntimeScope scope(rt);
    // Bound by reference to keep the object's real type: a copy would be cut down to
    // basevideodetect, and each case would look like the macOS one.
    const basevideodetect& source = rt.Get<detection_sources::videodecet>().Source();
    // An exact match of the dynamic type: a class derived from the expected one fails as well, so
    // the macOS case proves the plain base source.
    EXPECT_EQ(typeid(source), c.source);
    EXPECT_EQ(rt.Get<bundle_loading::EditorBundle>().Defined(), c.editorOperations);
  }
}

}  // namespace
}  // namespace glimmora::composition
