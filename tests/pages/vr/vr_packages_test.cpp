// The VR player's entry over the runtime's scene loader and VR packages the tests write: a bundle of a
// camera without a target and a probe behaviour that reports its lifecycle. A load replaces the VR
// scene, a missing path leaves it playing, a package without a scene or with a scene outside its folder
// releases it and plays nothing, an unload and the exit end it with its behaviours' destroy hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_system.h"
#include "pages/vr/main_vr.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"

namespace glimmora::pages::vr {
namespace {

using corelib::LogLevel;
using value::Value;

// What the probes of the runtime saw, "<node>: awake" / "update" / "destroy".
std::vector<std::string>& Journal() {
  // The address of key serves as the identity of this slot, not its value. The list belongs to the
  // current runtime and is created at the first use there, so probes and tests of one runtime
  // share it.
  static const char key = 0;
  return runtime::Current().Local<std::vector<std::string>>(&key, [] { return std::vector<std::string>{}; });
}

// A behaviour that does nothing but write down its own hooks. The tests count its lines to learn
// whether a scene was woken, updated or ended, without looking into the loader.
class Probe : public core::OrvelBehavior {
 public:
  static const value::ClassPtr& Class() {
    // A different object from the key in Journal, so the two slots do not collide although both
    // hold 0.
    static const char key = 0;
    return runtime::Current().Local<value::ClassPtr>(&key, [] {
      return core::DefineBehavior<Probe>(runtime::Current().Get<value::ClassTable>(), "VRProbe");
    });
  }

 protected:
  void _OnAwake() override { Journal().push_back(Seen("awake")); }
  void _OnUpdate(double) override { Journal().push_back(Seen("update")); }
  void _OnDestroy() override { Journal().push_back(Seen("destroy")); }

 private:
  std::string Seen(const std::string& what) const {
    // The node is looked up at each hook, and a probe without one writes "?". Such a line matches
    // no expected text, so the count fails instead of the test crashing.
    auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
    return (node ? node->GetName() : std::string("?")) + ": " + what;
  }
};

class VRPackages : public ::testing::Test {
 protected:
  VRPackages() {
    // Defined before any package is read, because the bundles contain an instance of this class.
    Probe::Class();
    Journal().clear();
    rt.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  }
  // dir/<folder>/scene.bundle: a camera "camera" without a target and a node `probe` holding a probe;
  // dir/<folder>/scene.json the given text. Answers the JSON file's path.
  std::string WritePackage(const std::string& folder, const std::string& probe,
                           const std::string& json = R"({"scene": "ress:scene.bundle"})") {
    // The scene is built in the running engine, serialized and then deleted, so that only the file
    // remains. What plays later is the loader's own copy, read back from the bundle.
    tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("authored");
    tamrixcore::NodePtr cameraNode = scene->CreateNode(tamrixcore::CT_NODE);
    cameraNode->SetName("camera");
    std::static_pointer_cast<tamrixcore::CameraComponent>(cameraNode->CreateComponent(tamrixcore::CT_CAMERA))
        ->Activate();
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(probe);
    std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_SCRIPT))
        ->AddInstance("comm:scripts/vrprobe.lua", Value(core::Construct(Probe::Class())));
    const Value bytes = rt.Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    // On a failure the test goes on with an empty bundle, and the expectation here names the cause
    // before the load fails.
    EXPECT_TRUE(bytes.isString());
    dir.Write(folder + "/scene.bundle", bytes.isString() ? *bytes.asString() : "");
    // Left in place, the authored scene would stay in the engine with its probe and could add
    // updates to the counts. The exact destroy counts also rely on this deletion writing no line
    // for a probe that has seen no frame.
    engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
    return dir.Write(folder + "/scene.json", json);
  }
  // Without a loader in its options the page works with the runtime's scene loader, the one Held
  // looks into. The operations are called as plain methods here, not by name.
  main_vr& Entry() {
    entry = std::make_unique<main_vr>(rt);
    entry->SetAgent(Value(entry->Object()));
    EXPECT_TRUE(entry->Initialize());
    return *entry;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // A step of 1/32 second is under the page's limit of 0.1, so it reaches the scene unchanged,
      // and it adds up without rounding.
      now += 0.03125;
      engine.GetFramework().Frame(0);
    }
  }
  std::size_t Seen(const std::string& line) const {
    return static_cast<std::size_t>(std::count(Journal().begin(), Journal().end(), line));
  }
  // The VR scene the loader holds, or null.
  const scenefx::BaseScene* Held() const {
    // The pointer is borrowed from the loader's list: the next load, unload or exit may end the
    // scene, so a test asks again after each of them.
    const auto& scenes = rt.Get<scenefx::SceneLoader>().sceneList();
    const auto found = scenes.find("VirtualScene");
    return found == scenes.end() ? nullptr : found->second.get();
  }
  bool Holds(const std::string& probe) const {
    const scenefx::BaseScene* held = Held();
    if (!held || !held->nativeScene()) return false;
    // Looks through the whole tree, so it does not matter how deep the bundle places the probe's
    // node.
    for (const tamrixcore::NodePtr& node : held->nativeScene()->GetRootNode()->Subtree())
      if (node->GetName() == probe) return true;
    return false;
  }

  runtime::Runtime& rt = runtime::Current();
  tamrixcore::Engine& engine = rt.Get<tamrixcore::Engine>();
  glimmora::testing::TempDir dir;
  double now = 0;
  // Declared last so that the page goes first, before the package folder is removed.
  std::unique_ptr<main_vr> entry;
};

TEST_F(VRPackages, ALoadPlaysItsSceneByTheStepAndTheNextLoadReplacesIt) {
  const std::string a = WritePackage("a", "a");
  const std::string b = WritePackage("b", "b");
  main_vr& vr = Entry();
  ASSERT_TRUE(vr.GlimmoraLoadResource(a));
  ASSERT_TRUE(Holds("a"));
  EXPECT_EQ(rt.Get<corelib::IFileSystem>().GetResourcePath(), dir / "a/");
  // Taken as the starting value, so the test does not depend on the running time being 0 after a
  // load. Three frames then add 0.09375.
  const double start = Held()->nativeScene()->RunningTime();
  Frames(3);
  EXPECT_EQ(Seen("a: update"), 3u);
  EXPECT_DOUBLE_EQ(Held()->nativeScene()->RunningTime(), start + 3 * 0.03125);

  // A path that does not exist while A plays: false, and A plays on.
  EXPECT_FALSE(vr.GlimmoraLoadResource(dir / "none/scene.json"));
  Frames(1);
  EXPECT_TRUE(Holds("a"));
  EXPECT_EQ(Seen("a: update"), 4u);

  // Kept as an id, because the scene behind it is expected to be gone after the next load.
  const std::string aScene = Held()->nativeScene()->GetStaticID();
  ASSERT_TRUE(vr.GlimmoraLoadResource(b));
  // The new scene takes the place of the old one in the list instead of joining it.
  EXPECT_EQ(rt.Get<scenefx::SceneLoader>().sceneList().size(), 1u);
  EXPECT_TRUE(Holds("b"));
  EXPECT_EQ(Seen("a: destroy"), 1u);
  EXPECT_EQ(engine.GetSceneManager().GetSceneById(aScene), nullptr) << "A's scene is gone";
  Frames(2);
  EXPECT_EQ(Seen("a: update"), 4u);
  EXPECT_EQ(Seen("b: update"), 2u);
}

TEST_F(VRPackages, APackageWithoutASceneReleasesThePreviousAndPlaysNothing) {
  const std::string a = WritePackage("a", "a");
  const std::string empty = dir.Write("empty/scene.json", R"({"AdvancedShading": false})");
  main_vr& vr = Entry();
  ASSERT_TRUE(vr.GlimmoraLoadResource(a));
  Frames(1);
  EXPECT_TRUE(vr.GlimmoraLoadResource(empty));
  // The flag says that a load went through, not that a scene is playing: here it is true while the
  // loader holds nothing. A missing file is different, as it answers false and leaves the previous
  // scene alone.
  EXPECT_TRUE(vr.isloaded);
  EXPECT_EQ(Seen("a: destroy"), 1u);
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(rt.Get<corelib::IFileSystem>().GetResourcePath(), dir / "a/") << "the resource path stays";
  Frames(2);
  EXPECT_EQ(Seen("a: update"), 1u);
}

TEST_F(VRPackages, ASceneOutsideItsPackageIsRefusedUnreadAndThePreviousReleased) {
  const std::string a = WritePackage("a", "a");
  WritePackage("outside", "outside");  // a bundle that would play if it were read
  const std::string absolute = dir / "outside/scene.bundle";
  struct Case {
    std::string scene, named;  // the package's `scene`, and what the error names of it
  };
  // An absolute path, a climb out of the folder, and the same climb behind the "ress:" prefix. The
  // error names the last one without its prefix, hence the separate named text.
  for (const Case& c : {Case{absolute, absolute}, Case{"../outside/scene.bundle", "../outside/scene.bundle"},
                        Case{"ress:../outside/scene.bundle", "../outside/scene.bundle"}}) {
    const std::string& scene = c.scene;
    SCOPED_TRACE(scene);
    // Each pass loads and ends "a" once more, so the count of one destroy only holds from an empty
    // journal.
    Journal().clear();
    // The path goes into the JSON without escaping, which works as long as it contains no quote or
    // backslash.
    const std::string hostile = dir.Write("hostile/scene.json", R"({"scene": ")" + scene + R"("})");
    main_vr& vr = Entry();
    ASSERT_TRUE(vr.GlimmoraLoadResource(a));
    // Begins after "a" has loaded, so only the errors of the second load are counted.
    corelib::LogCapture log;
    EXPECT_TRUE(vr.GlimmoraLoadResource(hostile)) << "answered as a bundle that does not load";
    EXPECT_TRUE(vr.isloaded);
    std::size_t naming = 0;
    for (const corelib::LogCapture::Line& line : log.Lines())
      if (line.level == LogLevel::Error && line.text.find(c.named) != std::string::npos) ++naming;
    EXPECT_EQ(naming, 1u) << "one error names it";
    EXPECT_EQ(Seen("a: destroy"), 1u);
    EXPECT_EQ(Held(), nullptr);
    EXPECT_EQ(Seen("outside: awake"), 0u) << "nothing of it is read";
    Frames(2);
    EXPECT_EQ(Seen("outside: update"), 0u);
    // Ends this page's callbacks before the next pass puts a new page in its place.
    EXPECT_TRUE(vr.Exit());
  }
}

TEST_F(VRPackages, AnUnloadAndTheExitEndTheVRSceneWithItsBehaviours) {
  const std::string a = WritePackage("a", "a");
  main_vr& vr = Entry();
  ASSERT_TRUE(vr.GlimmoraLoadResource(a));
  Frames(1);
  EXPECT_TRUE(vr.GlimmoraUnloadResource());
  EXPECT_EQ(Seen("a: destroy"), 1u);
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(rt.Get<corelib::IFileSystem>().GetResourcePath(), "");

  // The same package loads again after an unload. The journal is not cleared in between, so the
  // later counts cover both plays: two destroys and two updates.
  ASSERT_TRUE(vr.GlimmoraLoadResource(a));
  Frames(1);
  const std::string scene = Held()->nativeScene()->GetStaticID();
  EXPECT_TRUE(vr.Exit());
  EXPECT_EQ(Seen("a: destroy"), 2u) << "the exit released the VR scene still loaded";
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(engine.GetSceneManager().GetSceneById(scene), nullptr);
  // Two more frames would add two update lines if the scene or the page's callback had survived
  // the exit.
  Frames(2);
  EXPECT_EQ(Seen("a: update"), 2u) << "nothing plays after the exit";
}

}  // namespace
}  // namespace glimmora::pages::vr
