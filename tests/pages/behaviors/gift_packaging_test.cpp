// Packaging a gift headless: the bundle of a gift scene read in editor mode, Package of each of its
// behaviours with the gift folder set, and the refusals that write nothing; in process and through
// the desktop host's `glimmora bundle package`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "gift_fixture.h"
#include "pages/behaviors/custom_gift_config.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "pages/behaviors/gift_packaging.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/host_run.h"
#include "value/table.h"

namespace glimmora::pages::behaviors::test {
namespace {

namespace fs = std::filesystem;
using value::Value;

// Builds a gift bundle in the fixture's temporary folder, packages it and checks both the names
// reported and the file on disk. WriteGiftBundle serializes the fixture's scene to bytes,
// PackageGiftBundle or the host command reads that file back, and GiftFolder and Written agree on
// the folder "out" as the place for the result. The in-process tests that expect success set the
// editor flag first, and the base fixture's TearDown resets it. The last test loads the example's
// bundle directly, without packaging it.
class GiftPackage : public GiftScene {
 protected:
  // A gift scene's bundle: a node carrying the configuration behaviour with one group over one node.
  std::string WriteGiftBundle() {
    tamrixcore::NodePtr holder = Node("gift");
    tamrixcore::NodePtr box = Node("box", holder);
    auto script =
        std::static_pointer_cast<tamrixcore::ScriptComponent>(holder->CreateComponent(tamrixcore::CT_SCRIPT));
    auto config = Make<CustomGiftConfigBehavior>();
    // The keys differ on purpose: the attribute sits at 1 and the node at 3, with nothing at 1 or
    // 2 of the node list. The packaged text is later searched for "Index":3, so changing this key
    // means changing that check.
    config->GetAttributeList()->rawset(1, Value("wrap"));
    config->GetNodeList()->rawset(3, Value(box));
    core::SetStaticID(*config, Value("config"));
    // The instance is stored under the behaviour's path. The controller test further down finds
    // its behaviour through the same kind of key.
    script->AddInstance(kCustomGiftConfigPath, Value(config));
    // EXPECT is used because ASSERT cannot return from a function that has a result. If
    // serializing gives no text, the failure is recorded and an empty file is written, so no null
    // string is dereferenced.
    const Value bytes = runtime.Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    EXPECT_TRUE(bytes.isString());
    return dir.Write("gift.bundle", bytes.isString() ? *bytes.asString() : std::string());
  }
  // Calling this again is harmless, as create_directories accepts a folder that exists. The
  // refusal table calls it once for each case that needs it.
  std::string GiftFolder() {
    fs::create_directories(dir.path() / "out");
    return (dir.path() / "out").string();
  }
  // Looks in "out" whatever folder was passed to the packaging, and gives false as well when "out"
  // was never made.
  bool Written() const { return fs::exists(dir.path() / "out" / kCustomGiftConfigFile); }
};

TEST_F(GiftPackage, EveryBehaviourOfTheBundleIsPackagedIntoTheGiftFolder) {
  const std::string bundle = WriteGiftBundle();
  const std::string out = GiftFolder();
  // TearDown clears the flag, and it runs even when an ASSERT ends the test early, so the test
  // needs no reset of its own.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  const GiftPackaging packaged = PackageGiftBundle(runtime, bundle, out);
  ASSERT_TRUE(packaged.ok) << packaged.error;
  // The whole list is compared, so an additional file fails too. The name carries the gift prefix,
  // while the file itself is looked up in "out".
  EXPECT_EQ(packaged.files, (std::vector<std::string>{"gift:custom_gift_config.json"}));
  EXPECT_TRUE(Written());
  EXPECT_NE(testing::ReadText(out + "/" + kCustomGiftConfigFile).find("\"Index\":3"), std::string::npos)
      << "the node came back from the bundle";
}

TEST_F(GiftPackage, AMissingOrUnreadableBundleOrAGiftFolderThatIsAFileWritesNothing) {
  const std::string bundle = WriteGiftBundle();
  const std::string notBundle = dir.Write("notes.bundle", "not a bundle at all");
  const std::string file = dir.Write("plain.txt", "x");
  // An empty subject stands for the bundle path of the same case. The missing bundle uses this
  // because its path is built inside the table and has no variable to repeat.
  struct Case {
    std::string bundle, folder, subject;
  };
  // The first two cases have a usable folder and a bad bundle, the third a good bundle and a text
  // file as the folder. The expected subject is thus the bundle path twice and then the folder
  // path.
  for (const Case& c : {Case{(dir.path() / "missing.bundle").string(), GiftFolder(), ""},
                        Case{notBundle, GiftFolder(), notBundle}, Case{bundle, file, file}}) {
    const std::string subject = c.subject.empty() ? c.bundle : c.subject;
    SCOPED_TRACE(subject);
    const GiftPackaging packaged = PackageGiftBundle(runtime, c.bundle, c.folder);
    EXPECT_FALSE(packaged.ok);
    EXPECT_EQ(packaged.subject, subject);
    EXPECT_TRUE(packaged.files.empty());
    EXPECT_FALSE(Written());
  }
}

TEST_F(GiftPackage, TheHostCommandPrintsTheFilesOrOneLineNamingWhatIsWrong) {
  const std::string host = GLIMMORA_HOST;
  const std::string bundle = WriteGiftBundle();
  const std::string out = GiftFolder();
  const std::string err = dir / "err.txt";
  // The paths are quoted for the shell so that a space does not split an argument. Standard output
  // goes to its own file, which lets the printed names be compared exactly, apart from the errors.
  const testing::HostRun done = testing::RunShell(
      "'" + host + "' bundle package '" + bundle + "' --gift '" + out + "' > '" + (dir / "out.txt") + "'",
      err);
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(testing::ReadText(dir / "out.txt"), "gift:custom_gift_config.json\n");
  ASSERT_TRUE(Written());
  // The successful run left its file in "out". Unless it is removed, Written would be true in each
  // refusal below and those checks would fail.
  fs::remove(dir.path() / "out" / kCustomGiftConfigFile);

  const std::string notBundle = dir.Write("notes.bundle", "not a bundle at all");
  const std::string file = dir.Write("plain.txt", "x");
  const std::string missing = dir / "missing.bundle";
  struct Case {
    std::string bundle, folder, named;
  };
  for (const Case& c :
       {Case{missing, out, missing}, Case{notBundle, out, notBundle}, Case{bundle, file, file}}) {
    SCOPED_TRACE(c.named);
    const testing::HostRun run = testing::RunShell(
        "'" + host + "' bundle package '" + c.bundle + "' --gift '" + c.folder + "' > /dev/null", err);
    EXPECT_EQ(run.status, 1);
    // Counting line breaks pins the message to a single terminated line; the next check requires
    // that line to contain the offending path.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_FALSE(Written());
  }
}

// examples/gift: its configuration file is what packaging its bundle writes, with the colour group
// "ribbon" and the texture groups "avatar1" and "avatar2".
TEST_F(GiftPackage, TheGiftExamplesConfigurationIsWhatItsBundlePackagesTo) {
  const std::string example = std::string(GLIMMORA_EXAMPLES_DIR) + "/gift";
  const std::string out = GiftFolder();
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  const GiftPackaging packaged = PackageGiftBundle(runtime, example + "/scene.bundle", out);
  ASSERT_TRUE(packaged.ok) << packaged.error;
  EXPECT_EQ(packaged.files, (std::vector<std::string>{"gift:custom_gift_config.json"}));
  const std::string written = testing::ReadText(out + "/" + kCustomGiftConfigFile);
  // The full text is compared, so a change of key order or spacing in the writer also fails here
  // until the committed file is made again.
  EXPECT_EQ(written, testing::ReadText(example + "/" + kCustomGiftConfigFile))
      << "tools/authoring/gift_package.py and glimmora bundle package make the committed file";
  // Equality alone would still hold if both files lost a group together. These pieces require each
  // name to be followed directly by its data type, without spaces.
  for (const char* part : {"\"AttributeName\":\"ribbon\",\"DataType\":\"Color\"",
                           "\"AttributeName\":\"avatar1\",\"DataType\":\"Path\"",
                           "\"AttributeName\":\"avatar2\",\"DataType\":\"Path\""})
    EXPECT_NE(written.find(part), std::string::npos) << part;
}

TEST_F(GiftPackage, TheGiftExamplesControllerComesBackWithItsNodes) {
  const auto read = runtime.Get<bundle_loading::BundleLoader>().DeserializeFromPath(
      std::string(GLIMMORA_EXAMPLES_DIR) + "/gift/scene.bundle", core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(read.ok());
  std::shared_ptr<CustomGiftControllerBehavior> controller;
  // List positions start at 1. The search ends at the first node whose script holds a controller;
  // a node without a script, or with other behaviours, leaves the pointer null and the loop goes
  // on.
  for (std::int64_t i = 1; i <= read.nodes->length() && !controller; ++i) {
    auto node = read.nodes->at(i).asHandleOf<tamrixcore::Node>();
    auto script = node ? node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT) : nullptr;
    if (script)
      controller = std::dynamic_pointer_cast<CustomGiftControllerBehavior>(
          script->Instances()->rawget(kCustomGiftControllerPath).asTable());
  }
  ASSERT_TRUE(controller);
  struct Case {
    const char* getter;
    const char* node;
  };
  // The getters are called by name, as a script would, and the node's name is compared, not just
  // its presence. Names such as "avatar_2" and "avatar2_2" are close, so two swapped references
  // would show up.
  for (const Case& c : {Case{"GetCaptureCamera", "capture camera"}, Case{"GetPlayRootNode", "play"},
                        Case{"GetPreviewRootNode", "preview"}, Case{"GetGiftModel", "model"},
                        Case{"GetCaptureAvatar1", "avatar_1"}, Case{"GetCaptureAvatar2", "avatar_2"},
                        Case{"GetCaptureAvatar2_1", "avatar2_1"}, Case{"GetCaptureAvatar2_2", "avatar2_2"}}) {
    SCOPED_TRACE(c.getter);
    auto node = core::CallMethod(Value(controller), c.getter).at(0).asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetName(), c.node);
  }
  // The load made a scene of its own. TearDown deletes only the fixture's member, which this local
  // of the same name hides, so the loaded scene is deleted here.
  if (auto scene = read.scene.asHandleOf<tamrixcore::Scene>()) Engine().GetSceneManager().DeleteScene(scene);
}

}  // namespace
}  // namespace glimmora::pages::behaviors::test
