// The sticker entry's package load: trigger collection, the split of shared parts, the head count,
// the AND chain of the containers' parses and what a failing or broken package leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/json/orvel_json.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "entry_fixture.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/headtarget/config_keys.h"

namespace glimmora::sticker::testing {
namespace {

bool Requested(const std::vector<std::int64_t>& request, std::int64_t code) {
  return std::find(request.begin(), request.end(), code) != request.end();
}

TEST_F(EntryTest, InitializeLoadsTheVersionOneTriggerTree) {
  // The fixture's SetUp has already called Initialize, so the tree must be there before a package
  // is loaded.
  EXPECT_TRUE(runtime::Current().Get<cutebehavior>().isLoaded());
}

TEST_F(EntryTest, ASceneAnswersTrueAndTouchesNothing) {
  // The scene key wins over the parts next to it: the trigger 4096 is not requested, no manager is
  // built and the entry doesn't count as loaded, although the answer is true.
  ASSERT_TRUE(Load(R"({"scene": {}, "parts": {"p": {"triggerType": 4096, "positionType": 1}}})"));
  EXPECT_TRUE(source->requests.empty());
  EXPECT_TRUE(journal.built.empty());
  EXPECT_FALSE(entry.loaded);
  EXPECT_TRUE(entry.activeactions.empty());
}

TEST_F(EntryTest, MaxHeadCountLimitsTheHeadTargetsThatTakeElements) {
  struct Case {
    const char* count;
    std::vector<bool> parsed;
  };
  // A count above the three head targets is cut to three, and 0 is taken literally: no head gets
  // an element.
  for (const Case& c :
       {Case{"5", {true, true, true}}, Case{"1", {true, false, false}}, Case{"0", {false, false, false}}}) {
    SCOPED_TRACE(c.count);
    journal.built.clear();
    ASSERT_TRUE(Load(std::string(R"({"version": 1, "parts": {"p": {"positionType": 1}}, "maxHeadCount": )") +
                     c.count + "}"));
    for (std::int64_t i = 1; i <= 3; ++i)
      EXPECT_EQ(On(ElementKind::Parts, i) != nullptr, c.parsed[i - 1]) << i;
    entry.ReleaseResource();
    // The release puts the limit back to 3, so a package without the key doesn't inherit the limit
    // of the one before.
    EXPECT_EQ(entry.maxHeadCount, 3);
  }
}

TEST_F(EntryTest, ASecondFaceStillShowsHeadTargetTwoWithoutElementsOnTheVersionOnePath) {
  // The limit decides which heads parse elements, not which are shown: the second face below still
  // turns on head target 2, with an empty asset list.
  ASSERT_TRUE(Load(R"({"version": 1, "parts": {"p": {"positionType": 1}}, "maxHeadCount": 1})"));
  source->faces = {FaceAt(-0.5f, 0), FaceAt(0.5f, 0)};
  Frame();
  EXPECT_TRUE(entry.HeadTarget(2).isshow);
  EXPECT_TRUE(entry.HeadTarget(2).assets.empty());
  EXPECT_TRUE(entry.HeadTarget(2).head->isShow);
}

TEST_F(EntryTest, TheSegmentationBitRequestsTheCodeAndPortraitSegmentation) {
  struct Case {
    const char* trigger;
    std::int64_t code;
  };
  // 65538 is 65536 + 2: with the segmentation bit taken out, code 2 remains. 65536 alone leaves 0,
  // which is still requested as a code.
  for (const Case& c : {Case{"65538", 2}, Case{"65536", 0}}) {
    SCOPED_TRACE(c.trigger);
    journal.built.clear();
    ASSERT_TRUE(Load(std::string(R"({"version": 1, "parts": {"p": {"positionType": 1, "triggerType": )") +
                     c.trigger + "}}}"));
    ASSERT_FALSE(source->requests.empty());
    EXPECT_TRUE(Requested(source->requests.back(), c.code));
    EXPECT_TRUE(Requested(source->requests.back(), detection_defined::faceDynamicExpressType));
    EXPECT_EQ(entry.activeactions, std::set<std::int64_t>{c.code});
    // The switch has to arrive in three places: the detection source, the segmentation module's
    // mark and the host bridge.
    EXPECT_EQ(source->segMarks.back(), true);
    EXPECT_TRUE(runtime::Current().Get<detection::faceseg>().GetSegmentMark(
        detection_defined::faceSegType::CNNSEG_FULL));
    EXPECT_EQ(bridge->ai.cnnseg.back(), true);
    const value::Value part =
        On(ElementKind::Parts, 1)->input.asTable()->rawget("parts").asTable()->rawget("p");
    // The bit is also removed from the config the manager parses, so an element sees 2 and not
    // 65538.
    EXPECT_EQ(part.asTable()->rawget("triggerType").asInteger(), c.code);
    entry.ReleaseResource();
  }
  // The next package without the bit switches it off again.
  ASSERT_TRUE(Load(R"({"version": 1})"));
  // The package has no trigger at all, so the load itself must report the false; nothing else
  // would reset the mark of the package before.
  EXPECT_EQ(source->segMarks.back(), false);
  EXPECT_EQ(bridge->ai.cnnseg.back(), false);
  EXPECT_FALSE(runtime::Current().Get<detection::faceseg>().GetSegmentMark(
      detection_defined::faceSegType::CNNSEG_FULL));
}

TEST_F(EntryTest, ATriggerTypeNoCodeHoldsRequestsNothing) {
  // Numbers beyond 64 bits: no code is cut out of them (the load goes on without a request).
  for (const char* trigger : {"1e300", "-1e300", "9.3e18"}) {
    SCOPED_TRACE(trigger);
    ASSERT_TRUE(Load(std::string(R"({"version": 1, "parts": {"p": {"positionType": 1, "triggerType": )") +
                     trigger + "}}}"));
    EXPECT_TRUE(entry.activeactions.empty());
    entry.ReleaseResource();
  }
}

TEST_F(EntryTest, FaceKeysRequestTheFaceCode) {
  struct Case {
    const char* json;
    bool face;
    const char* line;
  };
  // Three kinds of key ask for the face code: a 2D part's relation type 1, a 3D model's position
  // type FACE, and either of two sticker types. A relation type of 0 or another sticker type
  // doesn't.
  for (const Case& c :
       {Case{R"({"parts": {"p": {"positionRelationType": 1}}})", true, "2d sticker face on "},
        Case{R"({"parts3d": {"modelList": [{"positionType": "FACE"}]}})", true, "3d sticker face on "},
        Case{R"({"stickerType": "faceMorph"})", true, "faceMorph Sticker face on "},
        Case{R"({"stickerType": "2D_faceMorph"})", true, "faceMorph Sticker face on "},
        Case{R"({"stickerType": "other", "parts": {"p": {"positionRelationType": 0}}})", false, ""}}) {
    SCOPED_TRACE(c.json);
    // Two cases expect the same line, so the log is emptied to keep one from passing on the
    // other's output.
    log.Clear();
    ASSERT_TRUE(Load(c.json));
    EXPECT_EQ(entry.activeactions.count(detection_defined::triggerType::Face), c.face ? 1u : 0u);
    if (c.face) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    // Face detection runs for every package, but it is not one of the package's codes.
    EXPECT_TRUE(Requested(source->requests.back(), detection_defined::faceDynamicExpressType));
    EXPECT_EQ(entry.activeactions.count(detection_defined::faceDynamicExpressType), 0u);
    entry.ReleaseResource();
  }
}

TEST_F(EntryTest, VersionThreeConditionsRequestTheirActionCodes) {
  ASSERT_TRUE(Load(R"({"version": "3.0", "transitions": {
      "t1": {"conditions": [{"triggers": "H.eye_blink.disappear"}, {"triggers": "A.hat.play"}, {"triggers": ""}],
             "targets": []},
      "t2": {"targets": []}}})"));
  // Only the blink condition yields a code, 3. The trigger on the part hat and the empty trigger
  // add none, and a transition without conditions is accepted.
  EXPECT_EQ(entry.activeactions, std::set<std::int64_t>{3});
  EXPECT_EQ(entry.version, 3.0);
  // The same conditions in a numeric-version package request nothing.
  entry.ReleaseResource();
  ASSERT_TRUE(Load(
      R"({"version": 1, "transitions": {"t1": {"conditions": [{"triggers": "H.eye_blink.disappear"}]}}})"));
  EXPECT_TRUE(entry.activeactions.empty());
}

TEST_F(EntryTest, TheSplitMovesForegroundBackgroundAndUntriggeredSoundsToTheSharedConfig) {
  const value::TablePtr config = core::LoadJsonString(value::Value(std::string_view(R"({
      "version": 1, "stickerType": "x", "compress_root": {"compress_ext": ".ktx"},
      "parts": {"fg": {"positionType": 0}, "bg": {"positionType": 65536}, "face": {"positionType": 1}, "none": {}},
      "soundParts": {"always": {"triggerType": 0}, "blink": {"triggerType": 2}}})")))
                                     .asTable();
  // The first table goes to the head targets, the second to the shared container.
  const auto [root, shared] = entry._SplitConfig(config);
  const auto keys = [](const value::Value& table) {
    std::vector<std::string> out;
    // The keys are collected in table order and compared as a list, so the split must also keep
    // the order in which the package names its parts.
    for (const auto& [key, value] : *table.asTable()) out.push_back(*key.asString());
    return out;
  };
  EXPECT_EQ(keys(shared->rawget("parts")), (std::vector<std::string>{"fg", "bg"}));
  // A part without a positionType stays with the heads; it is not treated as type 0, which would
  // move it to the shared config.
  EXPECT_EQ(keys(root->rawget("parts")), (std::vector<std::string>{"face", "none"}));
  // A sound with trigger 0 waits for no action and so moves to the shared config, while blink,
  // with trigger 2, stays with the heads.
  EXPECT_EQ(keys(shared->rawget("soundParts")), (std::vector<std::string>{"always"}));
  EXPECT_EQ(keys(root->rawget("soundParts")), (std::vector<std::string>{"blink"}));
  // These keys don't belong to a part, so they are carried over to the shared config as well.
  for (const char* key : {"version", "stickerType", "compress_root"}) EXPECT_TRUE(shared->has(key)) << key;
  // Nothing to move: the shared config holds no parts.
  const auto [root2, shared2] = entry._SplitConfig(
      core::LoadJsonString(value::Value(std::string_view(R"({"parts": {"a": {}}})"))).asTable());
  // The key is left out altogether rather than set to an empty table.
  EXPECT_FALSE(shared2->has("parts"));
}

TEST_F(EntryTest, AFailingSharedContainerParsesNoHeadAndAnswersFalse) {
  // The shared container is the one parsed without a head index, so this hook fails it and would
  // let every head pass.
  journal.parse = [](ElementKind, const value::Value&, ParseParameters& p) {
    return p.headIndex.has_value();
  };
  EXPECT_FALSE(Load(R"({"version": 1, "parts": {"bg": {"positionType": 65536}, "hat": {"positionType": 1}},
      "transitions": {"t": {"targets": []}}})"));
  EXPECT_NE(On(ElementKind::Parts, 0), nullptr);
  // The shared container is parsed before the heads and its failure ends the chain, so no head
  // gets as far as building a manager.
  for (std::int64_t i = 1; i <= 3; ++i) EXPECT_EQ(On(ElementKind::Parts, i), nullptr) << i;
  EXPECT_TRUE(log.Contains("Parsing Parts Failed!"));
  EXPECT_TRUE(entry.loaded);  // what was built stays until the release
  // The head's transitions are filled in although its elements were never parsed.
  EXPECT_EQ(entry.Transition(1).transitions.size(), 1u);
}

// Parts whose frame folders must lie in the package, as the 2D stickers' frames do.
bool PartFoldersExist(ElementKind kind, const value::Value& input, ParseParameters& p) {
  if (kind != ElementKind::Parts) return true;
  // A config without parts gives a null table, which passes.
  const value::TablePtr parts = KeyOf(input, "parts").asTable();
  if (!parts) return true;
  // The part's name doubles as its folder name below the package folder; one missing folder fails
  // the whole manager.
  for (const auto& [name, part] : *parts)
    if (!std::filesystem::is_directory(std::filesystem::path(p.folder) / *name.asString())) return false;
  return true;
}

TEST_F(EntryTest, MissingPartFoldersFailTheChainAtTheFirstFailingContainer) {
  journal.parse = PartFoldersExist;
  // Only the shared part's folder exists, so container 0 passes and head 1 is the first to fail,
  // on hat. Heads 2 and 3 are then not tried.
  std::filesystem::create_directories(folder / "bg");
  EXPECT_FALSE(Load(R"({"version": 1, "deformationFileName": "warps.json",
      "parts3d": {"metaScenePath": "scene"},
      "parts": {"bg": {"positionType": 65536}, "hat": {"positionType": 1}}})"));
  // The missing file is only logged; the load goes on to the parts, as the managers below show.
  EXPECT_TRUE(log.Contains("json file:"));
  EXPECT_TRUE(log.Contains(" not exist"));
  // Exactly one failure line, since the chain stops there instead of repeating the error for the
  // other heads.
  EXPECT_EQ(log.Count("Parsing Parts Failed!"), 1u);
  EXPECT_NE(On(ElementKind::Parts, 0), nullptr);
  EXPECT_NE(On(ElementKind::Parts, 1), nullptr);
  EXPECT_EQ(On(ElementKind::Parts, 2), nullptr);
  EXPECT_EQ(On(ElementKind::Parts, 3), nullptr);

  // With the folder in place the same package loads.
  entry.ReleaseResource();
  std::filesystem::create_directories(folder / "hat");
  EXPECT_TRUE(
      Load(R"({"version": 1, "parts": {"bg": {"positionType": 65536}, "hat": {"positionType": 1}}})"));
}

TEST_F(EntryTest, TheDeformationFileIsParsedFirstWithTheConfigsVersion) {
  folder.Write("warps.json", R"({"version": 7, "deformations": [{}]})");
  ASSERT_TRUE(Load(R"({"version": 2, "deformationFileName": "warps.json", "maxHeadCount": 2})"));
  const auto warps1 = journal.Of(ElementKind::Deformations, 1);
  ASSERT_EQ(warps1.size(), 1u);
  // The file says 7 and the config says 2; the config's number replaces the file's before the
  // manager sees it.
  EXPECT_EQ(warps1[0]->input.asTable()->rawget("version"), value::Value::integer(2));
  EXPECT_EQ(journal.Of(ElementKind::Deformations, 2).size(), 1u);
  // The head limit of 2 holds for the deformation file as well.
  EXPECT_TRUE(journal.Of(ElementKind::Deformations, 3).empty());
  EXPECT_EQ(journal.built.front()->headIndex, 1);  // before the shared container
}

TEST_F(EntryTest, OnlyTheTriggersOfThePackagesOwnConfigAreRequested) {
  // The two triggers differ so that the request shows its source: 5 stands in the config and 77
  // only in the separate file.
  folder.Write("warps.json", R"({"deformations": [{"transfer": true, "triggerType": 77}]})");
  ASSERT_TRUE(Load(R"({"version": 1, "deformationFileName": "warps.json",
                       "deformations": [{"transfer": true, "triggerType": 5}]})"));
  ASSERT_FALSE(source->requests.empty());
  EXPECT_TRUE(Requested(source->requests.back(), 5));
  EXPECT_FALSE(Requested(source->requests.back(), 77));
}

TEST_F(EntryTest, PackageFilesThatLeadOutOfThePackageAreRefused) {
  ::glimmora::testing::TempDir outside;
  outside.Write("warps.json", R"({"deformations": [{}]})");
  // The file exists and the path to it is valid, so it is refused for where it lies and not
  // because it can't be found.
  const std::string relative =
      std::filesystem::relative(outside.path() / "warps.json", folder.path()).string();
  // The refusal costs only the warps: the load still answers true.
  ASSERT_TRUE(Load(R"({"version": 1, "deformationFileName": ")" + relative + R"("})"));
  EXPECT_TRUE(journal.Of(ElementKind::Deformations, 1).empty());
  EXPECT_TRUE(log.Contains("leads out of the package folder"));
}

TEST_F(EntryTest, TheSceneDescriptionReachesTheParsesUnderMetascene) {
  folder.Write("scene/config.metascene", R"({"gameobject": []})");
  // The hook fails the models unless the description has arrived as a table, so the true answer
  // below proves that it was read and passed on before they parse.
  journal.parse = [](ElementKind kind, const value::Value&, ParseParameters& p) {
    return kind != ElementKind::Models || p.metascene.isTable();
  };
  EXPECT_TRUE(Load(R"({"version": 1, "parts3d": {"metaScenePath": "scene", "modelList": []}})"));
  EXPECT_NE(On(ElementKind::Models, 1), nullptr);
}

TEST_F(EntryTest, ABrokenConfigBuildsNothingAndAnswersFalse) {
  folder.Write("config.json", "{ not json");
  // Unreadable JSON and a missing file get the same answer, and neither leaves the entry loaded.
  EXPECT_FALSE(entry.LoadConfig(folder / "config.json"));
  EXPECT_FALSE(entry.LoadConfig(folder / "missing.json"));
  EXPECT_TRUE(journal.built.empty());
  EXPECT_FALSE(entry.loaded);
}

TEST_F(EntryTest, AConfigWithoutStickerKeysLoadsWithNoElement) {
  ASSERT_TRUE(Load(R"({"name": "plain"})"));
  EXPECT_TRUE(journal.built.empty());
  // Unlike a scene, this package counts as loaded although it built nothing.
  EXPECT_TRUE(entry.loaded);
  EXPECT_TRUE(Requested(source->requests.back(), detection_defined::faceDynamicExpressType));
}

TEST_F(EntryTest, ReleaseHidesTheHeadsResetsTheHeadCountAndStopsTheFrames) {
  ASSERT_TRUE(
      Load(R"({"version": 1, "showHead": false, "maxHeadCount": 2, "parts": {"p": {"positionType": 1}}})"));
  source->faces = {FaceAt(0, 0)};
  Frame();
  // Two separate flags: the head target is active for the face, while showHead false keeps its
  // head node hidden.
  EXPECT_TRUE(entry.HeadTarget(1).isshow);
  EXPECT_FALSE(entry.HeadTarget(1).head->isShow);
  entry.ReleaseResource();
  EXPECT_FALSE(entry.loaded);
  EXPECT_EQ(entry.maxHeadCount, 3);
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_FALSE(entry.HeadTarget(i).isshow);
    // The release also undoes the package's showHead false, which would otherwise hide the head in
    // the next one.
    EXPECT_TRUE(entry.HeadTarget(i).showHead);
    EXPECT_TRUE(entry.HeadTarget(i).assets.empty());
  }
  journal.calls.clear();
  // The source still reports a face, so only the released state can keep this frame from reaching
  // a manager or showing a head.
  Frame();
  EXPECT_TRUE(journal.calls.empty());
  EXPECT_FALSE(entry.HeadTarget(1).isshow);
}

// A quad with a render order, as the 2D stickers hand theirs to the queue while they parse.
class OrderedQuad : public render::QuadNode, public render::QueueObject {
 public:
  explicit OrderedQuad(double order) : order_(order) {}
  // The queue sorts by this value through the QueueObject interface.
  std::optional<double> GetRenderOrder() const override { return order_; }
  double order_;
};

TEST_F(EntryTest, TheLoadCommitsTheStickerLayerIntoSubLayersByRenderOrder) {
  auto camera = std::make_shared<render::CameraNode>();
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  auto& queue = runtime::Current().Get<render::RenderQueue>();
  queue.Initialize(camera);
  // The layer must be active before the load, because the hook below adds its quads to this queue
  // during the parse.
  ASSERT_TRUE(queue.Activate("Output"));
  std::vector<std::shared_ptr<OrderedQuad>> quads;
  journal.parse = [&](ElementKind kind, const value::Value&, ParseParameters& p) {
    if (kind == ElementKind::Parts && p.headIndex) {
      // Head 1 gets order -1999 and head 2 gets -1998. The shared container has no head index and
      // adds no quad.
      quads.push_back(std::make_shared<OrderedQuad>(-2000.0 + double(*p.headIndex)));
      queue.AddObjs(quads.back());
    }
    return true;
  };
  ASSERT_TRUE(Load(R"({"version": 1, "parts": {"hat": {"positionType": 1}}, "maxHeadCount": 2})"));
  ASSERT_EQ(quads.size(), 2u);
  // Sub-layers are numbered from 1 in rising render order, so the quad at -1999 comes first.
  EXPECT_EQ(quads[0]->renderLayer, "Sticker-1");
  EXPECT_EQ(quads[1]->renderLayer, "Sticker-2");
  // An empty pending list shows that the load itself committed the objects; the test never asks
  // the queue to.
  EXPECT_TRUE(queue.GetPendingObjects().empty());
}

TEST_F(EntryTest, OperationsBeforeInitializeAreRefused) {
  // A second entry is made by hand because SetUp has already initialised the fixture's.
  glimmora other(runtime::Current());
  EXPECT_FALSE(other.LoadConfig(folder / "config.json"));
  // Update and ReleaseResource return nothing, so the log line is the visible sign of a refusal;
  // they must also get through without the state that Initialize sets up.
  other.Update(0.05, nullptr);
  other.ReleaseResource();
  EXPECT_TRUE(log.Contains("not initialised"));
}

}  // namespace
}  // namespace glimmora::sticker::testing
