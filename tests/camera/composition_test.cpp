// The composition root: every library installed once, in build order, into the runtime it is given;
// two runtimes composed by it share nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "composition/composition.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::composition {
namespace {

const std::vector<std::string> kBuildOrder = {"value",
                                              "corelib",
                                              "core",
                                              "tamrixcore",
                                              "gpu_engine",
                                              "mlservice",
                                              "vision",
                                              "face",
                                              "host",
                                              "videocapture",
                                              "editor",
                                              "avatarhub",
                                              "bundle_loading",
                                              "blueprint_events",
                                              "detection",
                                              "engine",
                                              "render",
                                              "blueprint",
                                              "script",
                                              "behaviortree",
                                              "detection_sources",
                                              "feature",
                                              "sticker",
                                              "minigame",
                                              "scenefx",
                                              "posteffect",
                                              "beauty",
                                              "facelift",
                                              "filter",
                                              "behaviors",
                                              "templates",
                                              "avatar_emoji",
                                              "camera"};

TEST(Composition, InstallsEveryLibraryOnceInBuildOrder) {
  runtime::Runtime rt;
  Install(rt, {});
  EXPECT_EQ(rt.Installed(), kBuildOrder);
  Install(rt, {});
  EXPECT_EQ(rt.Installed(), kBuildOrder) << "a second composition installs nothing again";
  runtime::RuntimeScope scope(rt);
  EXPECT_TRUE(engine::tamrixengine().isInstalled())
      << "the engine layer is installed, not loaded on first ask";
}

TEST(Composition, TwoComposedRuntimesShareNothing) {
  runtime::Runtime a, b;
  Install(a, {});
  Install(b, {});
  EXPECT_NE(&a.Get<tamrixcore::Engine>(), &b.Get<tamrixcore::Engine>());
  EXPECT_NE(&a.Get<value::ClassTable>(), &b.Get<value::ClassTable>());
  EXPECT_EQ(a.Get<value::ClassTable>().InstallCount(), b.Get<value::ClassTable>().InstallCount());
  std::string id;
  {
    runtime::RuntimeScope scope(a);
    id = a.Get<tamrixcore::Engine>().GetSceneManager().CreateScene("only in a")->GetStaticID();
  }
  runtime::RuntimeScope scope(b);
  EXPECT_EQ(b.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(id), nullptr);
  {
    runtime::RuntimeScope inner(a);
    EXPECT_NE(a.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(id), nullptr);
  }
  a.Shutdown();
  EXPECT_TRUE(engine::tamrixengine().isInstalled()) << "b stands when a is torn down";
}

}  // namespace
}  // namespace glimmora::composition
