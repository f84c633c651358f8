// The makeup loader's loads, releases and strengths: what the head targets are asked to parse, with
// which strength and point mode, the head count, and the config as it is rewritten for them.
#include <gtest/gtest.h>

#include "beauty/makeup_config.h"
#include "feature/loaded_makeup.h"
#include "makeup_fixture.h"
#include "value/text_form.h"

namespace glimmora::beauty::testing {
namespace {

using MakeupLoad = MakeupTest;

// An absent element and an element without a strength both come back as nullopt, so a comparison
// with 0.8 fails cleanly instead of dereferencing a null pointer.
std::optional<double> StrengthOn(const std::shared_ptr<RecordingManager>& element) {
  return element ? element->strength() : std::nullopt;
}

// The steps build on one another: type 1 stays loaded while type 5 comes and goes, because a
// strength set or kept in between survives just as long as something is loaded. Reordering the
// loads and releases changes which of 0.8, 0.3, 0.6 and 1.0 is expected next.
TEST_F(MakeupLoad, StrengthsStartAt08AndFollowTheHostWhileSomethingIsLoaded) {
  ASSERT_TRUE(Load(1, kOverlay));
  // Strengths exist for all seven types at once, not just for the loaded type 1.
  for (std::int64_t type = 1; type <= 7; ++type) EXPECT_DOUBLE_EQ(makeup.StrengthOf(type), 0.8) << type;
  EXPECT_EQ(StrengthOn(Element(1, 1)), 0.8);

  // Set while another type is loaded: the new type starts with it.
  makeup.SetMakeupStrength(0.3, 5);
  ASSERT_TRUE(Load(5, kOverlay));
  // Head targets 2 and 3 are looked at here and below instead of the first, so a strength that
  // reached the first head target alone would be noticed.
  EXPECT_EQ(StrengthOn(Element(2, 5)), 0.3);
  // A loaded type's overlays take a new strength at once.
  makeup.SetMakeupStrength(0.6, 1);
  EXPECT_EQ(StrengthOn(Element(3, 1)), 0.6);

  // Released while another type stays: 1.0, which a later load starts with.
  EXPECT_EQ(makeup.ReleaseMakeup(5), (std::vector<std::int64_t>{1}));
  // The released type falls back neither to its own 0.3 nor to the initial 0.8; the next two lines
  // show that the 1.0 is really handed to the new element.
  EXPECT_DOUBLE_EQ(makeup.StrengthOf(5), 1.0);
  ASSERT_TRUE(Load(5, kOverlay));
  EXPECT_EQ(StrengthOn(Element(1, 5)), 1.0);
  // Type 5 has to go first. With it still loaded, type 1 would not be the only loaded type and the
  // load below would not start afresh.
  makeup.ReleaseMakeup(5);

  // Reloading the only loaded type builds everything anew: every strength is 0.8 again.
  makeup.SetMakeupStrength(0.2, 6);
  ASSERT_TRUE(Load(1, kOverlay));
  // The reloaded type is listed once, not twice.
  EXPECT_EQ(makeup.makeupList, (std::vector<std::int64_t>{1}));
  // Three values are wiped here: the 0.6 of type 1, the 1.0 left by the release of type 5 and the
  // 0.2 just given to type 6.
  for (std::int64_t type = 1; type <= 7; ++type) EXPECT_DOUBLE_EQ(makeup.StrengthOf(type), 0.8) << type;
  EXPECT_EQ(StrengthOn(Element(1, 1)), 0.8);

  // Set with nothing loaded: lost.
  EXPECT_EQ(makeup.ReleaseMakeup(1), (std::vector<std::int64_t>{}));
  // Releasing the last type takes the loader back to its uninitialised state, so the 0.1 set next
  // does not reach the load that follows it.
  EXPECT_FALSE(makeup.isInitialize);
  makeup.SetMakeupStrength(0.1, 2);
  ASSERT_TRUE(Load(2, kOverlay));
  EXPECT_EQ(StrengthOn(Element(1, 2)), 0.8);
}

// One load has to give each of the three head targets its own numbers but the same folder and
// version, so the indices are checked per target and the parse parameters across all calls.
TEST_F(MakeupLoad, HeadTargetsAreTheMakeUpLayersWithTheirOwnIndicesGroupsAndParameters) {
  std::vector<std::pair<std::string, std::optional<double>>> parameters;
  // The hook notes what each parse call is given and reports success; a false would keep the later
  // head targets from being asked, and fewer than three entries would be recorded.
  journal.parse = [&](ElementKind, const value::Value&, sticker::ParseParameters& given) {
    parameters.emplace_back(given.folder, given.version);
    return true;
  };
  ASSERT_TRUE(Load(1, R"({"version": "3.0", "showHead": false, "faceMorph": {"makeups": []}})"));
  // Two cameras are in play: the loader keeps the one passed to LoadMakeup, while its head targets
  // use the camera of the "MakeUp" layer.
  EXPECT_EQ(makeup.maincamera, camera);
  const auto layerCamera = runtime::Current().Get<render::RenderQueue>().GetCamera("MakeUp");
  for (std::size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(makeup.HeadTarget(i).maincamera, layerCamera);
    // For i = 1, 2, 3 the head indices are 4, 5, 6 and the groups 3, 4, 5. The two sequences are
    // offset by one and must not be mixed up.
    EXPECT_EQ(makeup.HeadTarget(i).headIndex, static_cast<std::int64_t>(i + 3));
    EXPECT_EQ(makeup.HeadTarget(i).groupID, static_cast<std::int64_t>(i + 2));
    EXPECT_FALSE(makeup.HeadTarget(i).showHead);
    const auto element = Element(static_cast<std::int64_t>(i), 1);
    ASSERT_TRUE(element);
    // The element carries the group of the head target that owns it.
    EXPECT_EQ(element->groupID, static_cast<std::int64_t>(i + 2));
  }
  // One parse call for each head target; a repeated or skipped call shows up here before the
  // contents are compared.
  ASSERT_EQ(parameters.size(), 3u);
  for (const auto& [given, version] : parameters) {
    EXPECT_EQ(given, folder.path().string());
    // The config writes the version as the text "3.0", and the parser receives it as a number.
    EXPECT_EQ(version, 3.0);
  }
}

// The limit outlives the config that set it: it belongs to the loader's initialised state, not to
// the type it came with.
TEST_F(MakeupLoad, AHeadCountOfOneLimitsThisAndLaterLoadsUntilEverythingIsReleased) {
  ASSERT_TRUE(Load(1, R"({"maxHeadCount": 1, "faceMorph": {"makeups": []}})"));
  ASSERT_TRUE(Load(2, R"({"maxHeadCount": 5, "faceMorph": {"makeups": []}})"));
  // The second config asked for 5 and is overruled by the 1 already in force.
  EXPECT_EQ(makeup.maxHeadCount, 1);
  // Both types exist on the first head target alone, including type 2, whose own config would have
  // allowed more.
  for (std::int64_t type : {1, 2}) {
    EXPECT_TRUE(Element(1, type)) << type;
    EXPECT_FALSE(Element(2, type)) << type;
    EXPECT_FALSE(Element(3, type)) << type;
  }
  // Both types must be released; with one left, the next load would join the running state and
  // keep the limit of 1.
  makeup.ReleaseMakeup(1);
  makeup.ReleaseMakeup(2);
  ASSERT_TRUE(Load(3, R"({"faceMorph": {"makeups": []}})"));
  // A config that names no head count gets 3, hence an element on the third head target too.
  EXPECT_EQ(makeup.maxHeadCount, 3);
  EXPECT_TRUE(Element(3, 3));
}

TEST_F(MakeupLoad, AFailedParseStopsTheLaterHeadTargetsYetTheTypeIsListed) {
  journal.parse = [](ElementKind, const value::Value&, sticker::ParseParameters& given) {
    // Head index 5 belongs to the second head target (2 + 3), so the first parse succeeds, the
    // second fails and the third is never reached.
    return given.headIndex != 5;
  };
  EXPECT_FALSE(Load(1, kOverlay));
  EXPECT_TRUE(log.Contains("Parsing Makeup Failed!"));
  EXPECT_TRUE(makeup.HeadTarget(1).GetMakeupObj(1));
  EXPECT_TRUE(makeup.HeadTarget(2).GetMakeupObj(1));  // the failed element stays with its head target
  EXPECT_FALSE(makeup.HeadTarget(3).GetMakeupObj(1));
  // Listing the type despite the failure lets ReleaseMakeup find it and remove the elements that
  // were already made, as the last two lines show.
  EXPECT_EQ(makeup.makeupList, (std::vector<std::int64_t>{1}));
  EXPECT_EQ(makeup.ReleaseMakeup(1), (std::vector<std::int64_t>{}));
  EXPECT_FALSE(makeup.HeadTarget(2).GetMakeupObj(1));
}

TEST_F(MakeupLoad, AConfigWithoutOverlaysLoadsAndReleasingUninitialisedAnswersNothing) {
  // No value at all means that nothing was initialised. Releasing the last loaded type gives an
  // empty list instead, so callers can tell the two apart.
  EXPECT_EQ(makeup.ReleaseMakeup(1), std::nullopt);
  EXPECT_TRUE(Load(1, R"({"version": "3.0"})"));
  EXPECT_FALSE(makeup.HeadTarget(1).GetMakeupObj(1));
  // A config without overlays still counts as a loaded type, although no head target holds an
  // element for it.
  EXPECT_EQ(makeup.makeupList, (std::vector<std::int64_t>{1}));
}

TEST_F(MakeupLoad, TheRuntimeSeesTheLoadedTypesWhileTheLoaderLives) {
  // The reference is taken once, before any load, and asked again after each step, so it has to
  // answer from the loader's present state and not from a copy.
  const feature::LoadedMakeup& loaded = runtime::Current().Get<feature::LoadedMakeup>();
  EXPECT_TRUE(loaded.makeupList().empty()) << "nothing loaded yet";
  ASSERT_TRUE(Load(3, kOverlay));
  ASSERT_TRUE(Load(2, kOverlay));
  // The types stand in the order they were loaded, 3 before 2, not sorted.
  EXPECT_EQ(loaded.makeupList(), (std::vector<std::int64_t>{3, 2}));
  makeup.ReleaseMakeup(3);
  EXPECT_EQ(loaded.makeupList(), (std::vector<std::int64_t>{2}));
  {
    // The inner scope bounds the second loader's life: its constructor takes over what the runtime
    // shows and its destructor gives it back. The first loader keeps its type 2 throughout.
    glimmora_makeup other(runtime::Current());
    EXPECT_TRUE(loaded.makeupList().empty()) << "the loader made last is the one shown";
  }
  EXPECT_EQ(loaded.makeupList(), (std::vector<std::int64_t>{2}))
      << "when it goes, the earlier one shows again";
}

TEST_F(MakeupLoad, TypesOtherThanOneToSevenLoadNothing) {
  // The values cover both sides of the range, a fraction, a text and nil, since the type arrives
  // as a dynamic value and each kind has to be refused.
  for (const value::Value& type : {value::Value::integer(0), value::Value::integer(8),
                                   value::Value::number(2.5), value::Value("lips"), value::Value()}) {
    SCOPED_TRACE(value::ToText(type));
    // Without clearing, the error of an earlier round would satisfy the check for this one.
    log.Clear();
    EXPECT_FALSE(makeup.LoadMakeup(type, folder / "makeup.json", value::Value(Config(kOverlay)), camera));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "is not one of 1 to 7"));
  }
  // A refused load must leave no trace: no listed type and no initialised loader.
  EXPECT_TRUE(makeup.makeupList.empty());
  EXPECT_FALSE(makeup.isInitialize);
  // Nothing is initialised at this point, so the answer is no value rather than an empty list.
  EXPECT_EQ(makeup.ReleaseMakeup(value::Value::integer(9)), std::nullopt);
  // While makeup is loaded, releasing a type that is none leaves it loaded.
  ASSERT_TRUE(makeup.LoadMakeup(value::Value::integer(4), folder / "makeup.json",
                                value::Value(Config(kOverlay)), camera));
  // With type 4 loaded, the same kind of invalid type is answered with the list of what remains.
  // Going through the dynamic value overload, that list holds values and not integers.
  const auto left = makeup.ReleaseMakeup(value::Value::integer(0));
  ASSERT_TRUE(left);
  EXPECT_EQ(*left, (std::vector<value::Value>{value::Value::integer(4)}));
}

// Level 1 selects 106 points; level 2, or a host that does not offer the operation, selects 240.
// Type 3 gets all points even at level 1, although the log line still names 106.
TEST_F(MakeupLoad, TheDeviceClassPicksThePointModeButLipstickAlwaysUsesAllPoints) {
  struct Case {
    std::optional<std::int64_t> level;  // none: the host does not offer the operation
    std::int64_t type;
    bool allPoints;
    const char* line;
  };
  for (const Case& c :
       {Case{1, 1, false, "makeup use 106 point"}, Case{1, 3, true, "makeup use 106 point"},
        Case{2, 1, true, "makeup use 240 point"}, Case{std::nullopt, 1, true, "makeup use 240 point"}}) {
    // The -1 merely labels the case without a level in the failure output.
    SCOPED_TRACE(std::to_string(c.level.value_or(-1)) + " " + std::to_string(c.type));
    if (c.level) {
      bridge->ai.Offer(host::AIOperation::GetMakeUpLevel);
      bridge->ai.makeUpLevel = *c.level;
    } else {
      bridge->ai.Withdraw(host::AIOperation::GetMakeUpLevel);
    }
    log.Clear();
    ASSERT_TRUE(Load(c.type, kOverlay));
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(Element(1, c.type)->request().isallpoint, c.allPoints);
    // Releasing the only type makes the next case start from an uninitialised loader, so no case
    // inherits the point mode of the one before.
    makeup.ReleaseMakeup(c.type);
  }
  // Four cases but three calls: the operation is not called while it is withdrawn.
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetMakeUpLevel), 3);
}

// The bit is 65536. Taking it out turns 65536 into 0 and 69632 into 4096, and those remainders are
// what gets requested.
TEST_F(MakeupLoad, TriggerCodesAreRequestedAndTheSegmentationBitSwitchesPortraitSegmentationOn) {
  const value::TablePtr config = Config(R"({"version": "3.0",
    "faceMorph": {"makeups": [{"name": "a", "triggerType": 65536}, {"name": "b", "triggerType": 69632}]},
    "deep": {"deeper": [{"triggerType": 2}, {"triggerType": 0}]},
    "transitions": {"t": {"conditions": [{"triggers": "H.mouth_ah.appear"}, {"triggers": "H.hand_palm.disappear"},
                                         {"triggers": "P.lips.finished"}]}}})");
  ASSERT_TRUE(Load(1, config));
  // The overlays give 0 and 4096, the nested "deeper" entries 2 and another 0, which the set
  // merges. The remaining 4 and 4097 come from the trigger names in the transitions.
  EXPECT_EQ(makeup.activeactions, (std::set<std::int64_t>{0, 2, 4, 4096, 4097}));
  ASSERT_FALSE(source->requests.empty());
  // The source receives the same codes as the loader keeps, in ascending order.
  EXPECT_EQ(source->requests.back(), (std::vector<std::int64_t>{0, 2, 4, 4096, 4097}));
  // The bit is cleared in the config itself.
  const value::TablePtr overlays = config->rawget("faceMorph").asTable()->rawget("makeups").asTable();
  EXPECT_EQ(overlays->at(1).asTable()->rawget("triggerType").asInteger(), 0);
  EXPECT_EQ(overlays->at(2).asTable()->rawget("triggerType").asInteger(), 4096);
  // Two overlays carry the bit, yet the source and the host are each switched on a single time.
  EXPECT_EQ(source->segMarks, (std::vector<bool>{true}));
  EXPECT_EQ(bridge->ai.cnnseg, (std::vector<bool>{true}));
  // No portrait-segmentation detector is registered here: the registry says so.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[SetSegMark] Seg No Found for 100"));
  // The next load's codes replace these.
  ASSERT_TRUE(
      Load(2, R"({"version": 1, "transitions": {"t": {"conditions": [{"triggers": "H.mouth_ah.appear"}]}},
    "x": {"triggerType": 8}})"));
  // None of the five earlier codes is left. This config has version 1 and its mouth trigger adds
  // no code, so the 8 found under "x" stands alone.
  EXPECT_EQ(makeup.activeactions, (std::set<std::int64_t>{8}));
}

// 65540 is 65536 + 4: the bit is still taken out and the 4 still requested when neither the source
// nor the host can switch segmentation.
TEST_F(MakeupLoad, SourcesAndHostsWithoutSegmentationArePassedOver) {
  source->offersSegMark = false;
  bridge->ai.Withdraw(host::AIOperation::ActiveCnnseg);
  ASSERT_TRUE(Load(1, R"({"a": {"triggerType": 65540}})"));
  EXPECT_TRUE(source->segMarks.empty());
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::ActiveCnnseg), 0);
  EXPECT_EQ(makeup.activeactions, (std::set<std::int64_t>{4}));
}

TEST_F(MakeupLoad, EyeShadowTagsAreMadeMakeupTagsAndBlushNamesItsOverlaysAndTheFirstTransitionsTargets) {
  constexpr std::string_view json = R"({"version": "3.0",
    "faceMorph": {"makeups": [{"name": "cheek", "tag": "EYE_SHADOW"}, {"tag": "NORMAL"}]},
    "transitions": {"Transition1": {"targets": [{"targetPart": "cheek"}, {"delay": 1}]},
                    "Transition2": {"targets": [{"targetPart": "cheek"}]}}})";
  // Type 2 takes the renaming and type 1 serves as the control; the tag is rewritten for both.
  for (const std::int64_t type : {2, 1}) {
    SCOPED_TRACE(type);
    // Loading rewrites the table in place, so each round needs a config parsed anew; reusing one
    // would carry the "blush" suffix into the round for type 1.
    const value::TablePtr config = Config(json);
    ASSERT_TRUE(Load(type, config));
    const value::TablePtr overlays = config->rawget("faceMorph").asTable()->rawget("makeups").asTable();
    const value::TablePtr first = overlays->at(1).asTable(), second = overlays->at(2).asTable();
    EXPECT_EQ(*first->rawget("tag").asString(), "MAKEUP_EYE_SHADOW");
    EXPECT_EQ(*second->rawget("tag").asString(), "NORMAL");
    // An overlay without a name stays without one and does not become plain "blush".
    EXPECT_FALSE(second->has("name"));
    const std::string suffix = type == 2 ? "blush" : "";
    EXPECT_EQ(*first->rawget("name").asString(), "cheek" + suffix);
    // Reads the first target of a transition. The second target of "Transition1" has no
    // targetPart, which the renaming has to get past.
    const auto target = [&](const char* transition) {
      const value::TablePtr all = config->rawget("transitions").asTable();
      return *all->rawget(transition)
                  .asTable()
                  ->rawget("targets")
                  .asTable()
                  ->at(1)
                  .asTable()
                  ->rawget("targetPart")
                  .asString();
    };
    EXPECT_EQ(target("Transition1"), "cheek" + suffix);
    EXPECT_EQ(target("Transition2"), "cheek");
  }
}

TEST_F(MakeupLoad, EachMachineRunsTheTransitionsOfEveryLoadedTypeUntilItsTypeIsReleased) {
  ASSERT_TRUE(
      Load(1, R"({"version": "3.0", "transitions": {"a": {"conditions": []}, "b": {"conditions": []}}})"));
  ASSERT_TRUE(Load(3, R"({"version": "3.0", "transitions": {"c": {"conditions": []}}})"));
  ASSERT_TRUE(Load(5, R"({"version": "3.0"})"));  // no transitions: the machines keep theirs
  // Collects into a set, so the order in which a machine holds its transitions does not matter to
  // the comparisons.
  const auto names = [&](std::size_t i) {
    std::set<std::string> out;
    for (const auto& record : makeup.Transition(i).transitions) out.insert(record.name);
    return out;
  };
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(names(i), (std::set<std::string>{"a", "b", "c"})) << i;
  makeup.ReleaseMakeup(1);
  for (std::size_t i = 1; i <= 3; ++i) {
    // Type 1 takes both of its transitions with it, from all three machines, and leaves those of
    // type 3 untouched.
    EXPECT_EQ(names(i), (std::set<std::string>{"c"})) << i;
    // The machines also keep their transitions grouped by type. Type 5 is still loaded but brought
    // none, so it has no group and the one of type 3 is all that remains.
    ASSERT_EQ(makeup.Transition(i).makeuptransitions.size(), 1u);
    EXPECT_EQ(makeup.Transition(i).makeuptransitions[0].makeuptype, 3);
  }
}

TEST_F(MakeupLoad, AFreshStartReleasesTheHeadTargetsItAbandonsWithTheirNodes) {
  ASSERT_TRUE(Load(1, kOverlay));
  // The extra shared_ptr keeps the old model node object alive after the loader drops it. That its
  // scene node is gone later therefore proves an explicit release, not a mere destructor.
  const std::shared_ptr<render::ModelNode> abandoned = makeup.HeadTarget(1).head;
  ASSERT_TRUE(abandoned);
  makeup.ReleaseMakeup(1);
  EXPECT_FALSE(render::IsGone(abandoned->node));  // nothing is rebuilt before the next load
  ASSERT_TRUE(Load(1, kOverlay));
  EXPECT_TRUE(render::IsGone(abandoned->node));
  EXPECT_NE(makeup.HeadTarget(1).head, abandoned);
  // The replacement's node must be alive, which rules out a release that also hit the new head
  // target.
  EXPECT_FALSE(render::IsGone(makeup.HeadTarget(1).head->node));
}

// The same call is made twice, before and after a load, so the load is the only difference between
// being ignored and taking effect.
TEST_F(MakeupLoad, TheViewSizeReachesThePoseModuleOnlyWhileInitialised) {
  auto& poses = runtime::Current().Get<detection::transposture>();
  makeup.OnResizeView(1000, 500);
  EXPECT_DOUBLE_EQ(poses.GetIntrinsic().fx, 640);  // the fixture's 640 x 480
  ASSERT_TRUE(Load(1, kOverlay));
  makeup.OnResizeView(1000, 500);
  EXPECT_DOUBLE_EQ(poses.GetIntrinsic().fx, 1000);
  // The vertical centre is half the new height, 500 / 2, so both dimensions arrived and not just
  // the width.
  EXPECT_DOUBLE_EQ(poses.GetIntrinsic().cy, 250);
}

TEST(MakeupPackageFolder, IsThePathBeforeAFileNameWithAnExtension) {
  struct Case {
    std::string_view path;
    std::optional<std::string> folder;
  };
  // The last slash is dropped from the folder, but a colon directly before the file name is kept,
  // as in "docs:". Only the last dot starts the extension, so "lips.v2.json" is a file name. A
  // missing, empty or hyphenated extension gives no folder, and neither does a bare file name.
  for (const Case& c :
       {Case{"/a/b/lips.json", "/a/b"}, Case{"docs:lips.json", "docs:"},
        Case{"docs:makeup/lips.json", "docs:makeup"}, Case{"a/lips.v2.json", "a"},
        Case{"/a/b/lips", std::nullopt}, Case{"/a/b/", std::nullopt}, Case{"lips.json", std::nullopt},
        Case{"/a/lips.js-n", std::nullopt}, Case{"/a/lips.", std::nullopt}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(MakeupPackageFolder(c.path), c.folder);
  }
}

}  // namespace
}  // namespace glimmora::beauty::testing
