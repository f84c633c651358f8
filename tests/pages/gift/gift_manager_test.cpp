// The gift manager: the handles it gives and uses up, what a failed load leaves behind, the release
// of one gift and of all, the combined answers, and the gift package's paths as hostile input.
#include "pages/gift/gift_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gift_player_fixture.h"
#include "pages/gift/gift_scene.h"
#include "platform/corelib/log.h"
#include "script/script_host.h"
#include "value/function.h"

namespace glimmora::pages::gift::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using value::Value;

// Warnings are left out, so the handle line that AddGift logs as a warning does not disturb the
// tests that want exactly one error.
std::size_t Errors(const LogCapture& log) {
  std::size_t errors = 0;
  for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
  return errors;
}

// The tests expect fixed handles, so SetUp calls Initialize to put the numbering back to 1000.
// ReleaseAllGift in TearDown would not do that: it drops the gifts but lets the numbers run on.
class Manager : public GiftPackages {
 protected:
  void SetUp() override { manager.Initialize(); }
  void TearDown() override {
    manager.ReleaseAllGift();
    // This override hides the base's TearDown, which clears the gift resource path, so it has to
    // be called here.
    GiftPackages::TearDown();
  }
  // Null when the handle's value is not a GiftScene, as after its release.
  std::shared_ptr<GiftScene> Gift(std::int64_t handle) {
    return std::dynamic_pointer_cast<GiftScene>(manager.GetGift(handle).asTable());
  }
  // Puts `answer` in place of the gift's `operation`, noting the handle in `asked` when it is asked.
  void Answering(std::int64_t handle, const char* operation, bool answer, std::vector<std::int64_t>& asked) {
    const value::TablePtr gift = manager.GetGift(handle).asTable();
    ASSERT_TRUE(gift);
    // Set on this gift's own table, so the other gifts keep their operation. The function holds
    // `asked` by reference: the vector must outlive every call of the operation.
    gift->rawset(operation,
                 Value(value::MakeFunction(operation, [handle, answer, &asked](const value::Values&) {
                   asked.push_back(handle);
                   return value::Values{value::Bool(answer)};
                 })));
  }

  GiftManager& manager = runtime.Get<GiftManager>();
};

TEST_F(Manager, HandlesCountFrom1001AndAreUsedUpOnlyByDescriptionsThatNameAScene) {
  const std::string good = Package("good");
  EXPECT_EQ(manager.BaseSequence(), 1000);
  EXPECT_EQ(manager.AddGift(good), 1001);
  EXPECT_EQ(manager.AddGift(good), 1002);
  EXPECT_EQ(manager.AddGift(good), 1003);
  EXPECT_EQ(Gift(1002)->SceneSequence(), 1002) << "the handle is the draw sequence";
  EXPECT_EQ(Gift(1003)->NativeScene()->GetSequence(), 1003);

  // Starts the numbering over, so that the 1001 at the end proves that neither failure in between
  // took a number.
  manager.Initialize();
  const std::string noScene = dir.Write("noscene/gift.json", R"({"name": "no scene"})");
  {
    LogCapture log;
    EXPECT_EQ(manager.AddGift(dir / "absent/gift.json"), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene file do not exist!!!"));
    // A missing description ends with its error alone; the handle warning that the next case
    // expects is not logged here.
    EXPECT_EQ(log.Lines().size(), 1u) << "nothing more is said";
  }
  {
    LogCapture log;
    EXPECT_EQ(manager.AddGift(noScene), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GiftManager:AddGift handle is: -1"));
  }
  LogCapture log;
  EXPECT_EQ(manager.AddGift(good), 1001) << "neither used a number";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GiftManager:AddGift handle is: 1001"));
}

TEST_F(Manager, AGiftWhoseConfigurationFailsUsesItsHandleAndLeavesNoSceneBehind) {
  const std::string good = Package("good");
  const std::string unconfigured = Package("unconfigured", nullptr);
  // Counted after both packages are written, because the first Package call creates and deletes a
  // scene of its own to get the bundle's bytes.
  const std::size_t before = SceneCount();
  LogCapture log;
  EXPECT_EQ(manager.AddGift(unconfigured), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Custom config json do not exist!!!"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "GiftManager:AddGift handle is: -1"));
  EXPECT_EQ(SceneCount(), before) << "the loaded scene is released at once";
  EXPECT_EQ(manager.GiftCount(), 0u);
  // The failed gift had already taken 1001, so the next one gets 1002. A handle is used up once
  // the description names a scene, even if a later step fails.
  EXPECT_EQ(manager.AddGift(good), 1002);
  EXPECT_EQ(SceneCount(), before + 1);
}

TEST_F(Manager, ReleasingAGiftSaysSoOnceAndReleasingAllKeepsTheNumbering) {
  const std::string good = Package("good");
  ASSERT_EQ(manager.AddGift(good), 1001);
  ASSERT_EQ(manager.AddGift(good), 1002);
  const std::size_t scenes = SceneCount();
  {
    LogCapture log;
    EXPECT_TRUE(manager.ReleaseGift(1001));
    // Releasing a handle that is already gone still answers true but logs nothing, hence the count
    // of 1 for two calls.
    EXPECT_TRUE(manager.ReleaseGift(1001));
    EXPECT_EQ(log.Count("GiftManager:ReleaseGift handle is: 1001"), 1u);
    EXPECT_EQ(SceneCount(), scenes - 1);
    EXPECT_TRUE(manager.GetGift(1001).isNil());
  }
  ASSERT_EQ(manager.AddGift(good), 1003);
  LogCapture log;
  manager.ReleaseAllGift();
  // The text stops before the number and so matches each gift's line: 1002 and 1003, as 1001 went
  // earlier.
  EXPECT_EQ(log.Count("GiftManager:ReleaseGift handle is: "), 2u);
  EXPECT_EQ(manager.GiftCount(), 0u);
  EXPECT_EQ(manager.AddGift(good), 1004) << "the numbering goes on";
}

TEST_F(Manager, WithoutGiftsEveryCombinedAnswerIsTrueAndAnUnknownHandlePlaysNothing) {
  EXPECT_TRUE(manager.SetAttribute("ribbon", "FF0000"));
  EXPECT_TRUE(manager.PlayGift());
  EXPECT_TRUE(manager.PreviewGift());
  EXPECT_TRUE(manager.PlayGiftWithHandle(1001));
  ASSERT_EQ(manager.AddGift(Package("good")), 1001);
  std::vector<std::int64_t> asked;
  // PlayGiftWithHandle answers true for an unknown handle as well, so its answer cannot show
  // whether a gift was played. The noted handles can.
  Answering(1001, "PlayGift", true, asked);
  EXPECT_TRUE(manager.PlayGiftWithHandle(77));
  EXPECT_TRUE(asked.empty()) << "no gift has 77";
  EXPECT_TRUE(manager.PlayGiftWithHandle(1001));
  EXPECT_EQ(asked, (std::vector<std::int64_t>{1001}));
}

TEST_F(Manager, TheFirstFalseEndsTheCombinedAsking) {
  const std::string good = Package("good");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(manager.AddGift(good), 1001 + i);
  std::vector<std::int64_t> asked;
  Answering(1001, "PreviewGift", true, asked);
  Answering(1002, "PreviewGift", false, asked);
  Answering(1003, "PreviewGift", true, asked);
  EXPECT_FALSE(manager.PreviewGift());
  // back() on an empty vector is undefined, so the test must stop here if nobody was asked.
  ASSERT_FALSE(asked.empty());
  // Only the last one asked is checked, which leaves the order open: {1001, 1002} and {1003, 1002}
  // would both pass.
  EXPECT_EQ(asked.back(), 1002) << "nobody is asked after the false answer";
  asked.clear();
  Answering(1002, "PreviewGift", true, asked);
  EXPECT_TRUE(manager.PreviewGift());
  EXPECT_EQ(asked.size(), 3u) << "all true: every gift is asked";
}

TEST_F(Manager, DescriptionsThatCannotBeReadAnswerMinusOneWithOneErrorAndUseNoHandle) {
  dir.Write("broken/scene.bundle", "unused");
  const std::string notJson = dir.Write("broken/gift.json", "{ not json");
  // The JSON here is sound and names a scene. What fails is the path: "gift" has no extension, so
  // GiftFolder finds no folder in it.
  const std::string noFolder = dir.Write("nofolder/gift", R"({"scene": "scene.bundle"})");
  for (const std::string& path : {notJson, noFolder}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(manager.AddGift(path), -1);
    EXPECT_EQ(Errors(log), 1u);
  }
  EXPECT_EQ(manager.BaseSequence(), 1000) << "no handle used";
}

TEST_F(Manager, AScenePathOutsideTheGiftsFolderIsRefusedUnreadAndTheOthersPlayOn) {
  const std::string good = Package("good");
  ASSERT_EQ(manager.AddGift(good), 1001);
  // The file really exists, so a refusal cannot be put down to a missing file.
  const std::string outside = dir.Write("outside/scene.bundle", "the bytes of another package");
  struct Case {
    const char* name;
    std::string scene;
  };
  for (const Case& c : {Case{"absolute", outside}, Case{"climbing", "../outside/scene.bundle"}}) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder beside "outside": from "climbing", the path
    // "../outside/scene.bundle" leads to the file written above.
    const std::string description = Package(c.name, kGiftConfig, c.scene);
    const std::int64_t before = manager.BaseSequence();
    LogCapture log;
    EXPECT_EQ(manager.AddGift(description), -1);
    EXPECT_EQ(Errors(log), 1u);
    bool named = false;
    for (const auto& line : log.Lines())
      named = named || (line.level == LogLevel::Error && line.text.find(c.scene) != std::string::npos);
    EXPECT_TRUE(named) << "the error names the refused path";
    // Unlike an unreadable description, a refused scene path costs a number: the first case takes
    // the sequence from 1001 to 1002, the second from 1002 to 1003.
    EXPECT_EQ(manager.BaseSequence(), before + 1) << "the gift failed as a bundle that does not load";
  }
  ASSERT_TRUE(Gift(1001));
  EXPECT_TRUE(Gift(1001)->NativeScene()) << "the gift loaded before still plays";
  // An update and a play after the refusals show that the manager still works with the gift it
  // holds.
  manager.Update(0.1);
  EXPECT_TRUE(manager.PlayGift());
}

TEST_F(Manager, TheGiftFolderIsTheDescriptionsFolderAndNamesGiftPrefix) {
  struct Case {
    const char* path;
    std::optional<std::string> folder;
  };
  // The folder is what stands before the last slash, given only if the file name ends in a dot and
  // an extension. "json5" shows that a digit may be part of it; an empty extension, one with a
  // hyphen, or a path without a slash gives no folder.
  for (const Case& c : {Case{"/a/b/gift.json", "/a/b"}, Case{"/a/b/gift.json5", "/a/b"},
                        Case{"/a/b/gift", std::nullopt}, Case{"/a/b/gift.", std::nullopt},
                        Case{"/a/b/gift.j-s", std::nullopt}, Case{"gift.json", std::nullopt}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GiftManager::GiftFolder(c.path), c.folder);
  }
  const std::string good = Package("good");
  ASSERT_EQ(manager.AddGift(good), 1001);
  // AddGift has pointed "gift:" at the folder of the description it was given.
  EXPECT_EQ(files.PathAssembly("gift:scene.bundle"), std::optional<std::string>(dir / "good/scene.bundle"));
  manager.ReleaseGift(1001);
  EXPECT_EQ(files.PathAssembly("gift:scene.bundle"), std::optional<std::string>(dir / "good/scene.bundle"))
      << "a release does not undo it";
  const std::string prefixed = Package("prefixed", kGiftConfig, "gift:scene.bundle");
  EXPECT_EQ(manager.AddGift(prefixed), 1002) << "a scene named through gift:";
}

TEST_F(Manager, ScriptsRequireTheManagerAsOneObjectWithItsFields) {
  const script::ScriptHost& scripts = runtime.Get<script::ScriptHost>();
  // Both module names must lead to the very object that the C++ side uses, compared by address, so
  // that scripts and host share one list of gifts and one numbering.
  for (const char* name : {kGiftManagerModule, "assets.script.gifteffect.giftmanager"}) {
    const value::TablePtr module = scripts.Module(name).asTable();
    ASSERT_TRUE(module) << name;
    EXPECT_EQ(module.get(), &manager) << name;
  }
  ASSERT_EQ(manager.AddGift(Package("good")), 1001);
  Value sequence, list;
  ASSERT_TRUE(manager.GetBound("baseSequence", sequence));
  ASSERT_TRUE(manager.GetBound("giftSceneList", list));
  // The field follows the numbering: 1000 at the start, 1001 after one gift.
  EXPECT_EQ(sequence.asInteger(), std::optional<std::int64_t>(1001));
  ASSERT_TRUE(list.asTable());
  // The list is keyed by the integer handle, not by position.
  EXPECT_FALSE(list.asTable()->rawget(std::int64_t{1001}).isNil());
  const value::FunctionPtr add = manager.rawget("AddGift").asFunction();
  ASSERT_TRUE(add);
  // A colon call in a script passes the object itself as the first argument, so the manager goes
  // in front of the description's path.
  const value::Values answer = add->body({Value(manager.shared_from_this()), Value(Package("again"))});
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].asInteger(), std::optional<std::int64_t>(1002)) << "a colon call";
}

}  // namespace
}  // namespace glimmora::pages::gift::test
