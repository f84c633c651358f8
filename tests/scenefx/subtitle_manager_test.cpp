// The subtitle layer of the video-editing page: subtitles made from templates, numbered, their cameras
// moved onto a running base, edited inside an edit state that is saved or rolled back, shown by their
// time ranges, and the host's caches.
#include <gtest/gtest.h>

#include <set>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/sdf_text_system.h"
#include "subtitle_fixture.h"
#include "value/text_form.h"

namespace glimmora::scenefx {
namespace {

using testing::kSubtitleBase;

class Subtitles : public testing::SubtitleTest {
 protected:
  std::shared_ptr<SDFSubtitleNodeBehavior> B(std::int64_t id) const { return subtitles.BehaviorOf(id); }
  // Answers null for an id that is not current, which the tests use to see that a subtitle is
  // gone.
  tamrixcore::NodePtr NodeOf(std::int64_t id) const {
    auto found = subtitles.curNodesMap().find(id);
    return found == subtitles.curNodesMap().end() ? nullptr : found->second;
  }
  // Nodes of the page whose name starts with the prefix.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const tamrixcore::NodePtr& node : page->GetRootNode()->Subtree())
      if (node->GetName().rfind(prefix, 0) == 0) ++n;
    return n;
  }
  std::vector<std::string> CacheCalls() const { return bridge->subtitleCaches.calls; }
};

TEST_F(Subtitles, IdsCountOnAndAFailedTemplateUsesNone) {
  const std::string a = WriteTemplate("a");
  EXPECT_EQ(subtitles.AddSubtitle(a), 1);
  EXPECT_EQ(subtitles.AddSubtitle(a), 2);
  EXPECT_TRUE(log.Contains("[AddSubtitle] subtitleId = 2"));
  EXPECT_TRUE(subtitles.RemoveAllSubtitles());
  EXPECT_EQ(subtitles.AddSubtitle(a), 3) << "ids are never handed out twice";
  ASSERT_NE(subtitles.rootNode(), nullptr);
  EXPECT_EQ(subtitles.rootNode()->GetName(), "SDF_Subtitle");
  EXPECT_EQ(NodeOf(3)->GetParent(), subtitles.rootNode());
  EXPECT_EQ(Named(page, "a text")->GetParent(), NodeOf(3)) << "the template's top nodes under the subtitle";

  dir.Write("broken/subtitle.bundle", "not a bundle");
  // Four ways to fail: no config file, a config without the scene key, a scene file that is no
  // bundle, and a path cut off before its extension. Each answers 0 and uses up no number, so the
  // next add gets 4.
  for (const std::string& path :
       {dir / "missing/config.json", WriteConfig(R"({"other": 1})", "nokey"),
        WriteConfig(R"({"scene": "ress:subtitle.bundle"})", "broken"), a.substr(0, a.rfind('.'))}) {
    EXPECT_EQ(subtitles.AddSubtitle(path), 0) << path;
  }
  EXPECT_EQ(subtitles.AddSubtitle(a), 4);
  EXPECT_EQ(subtitles.curNodesMap().size(), 2u);
  EXPECT_EQ(Count("a text"), 2) << "a failed template leaves nothing in the page";
}

TEST_F(Subtitles, CamerasMoveOntoTheRunningBaseAndClearNothing) {
  const std::string two = WriteTemplate("two", {.cameras = {0, 1}});
  // The first subtitle's 0 and 1 become 5000 and 5001, the second's 5002 and 5003, and the base
  // moves past the highest to 5004.
  ASSERT_EQ(subtitles.AddSubtitle(two), 1);
  ASSERT_EQ(subtitles.AddSubtitle(two), 2);
  std::vector<int> sequences;
  std::set<int> types;
  for (const tamrixcore::NodePtr& node : page->GetRootNode()->Subtree())
    if (auto camera = node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)) {
      sequences.push_back(camera->GetSequence());
      types.insert(camera->GetResourceType());
      // A clear flag of 0 keeps what earlier cameras drew; with clearing on, a subtitle could wipe
      // the picture below it.
      EXPECT_EQ(camera->GetClearFlag(), 0);
      EXPECT_FALSE(camera->GetSequenceCulling());
    }
  std::sort(sequences.begin(), sequences.end());
  EXPECT_EQ(sequences,
            (std::vector<int>{kSubtitleBase, kSubtitleBase + 1, kSubtitleBase + 2, kSubtitleBase + 3}));
  // The cameras of one subtitle share a resource type, the base plus its number, so four cameras
  // give only 5001 and 5002.
  EXPECT_EQ(types, (std::set<int>{kSubtitleBase + 1, kSubtitleBase + 2}));
  EXPECT_EQ(subtitles.sequenceBase(), kSubtitleBase + 4);

  // A template without cameras keeps the base: later subtitles still draw above the earlier ones.
  ASSERT_EQ(subtitles.AddSubtitle(WriteTemplate("none", {.cameras = {}})), 3);
  EXPECT_EQ(subtitles.sequenceBase(), kSubtitleBase + 4);
  EXPECT_EQ(B(3)->mainCam().size(), 0u);
  // The resource type counts subtitles and not cameras, so it moves on to 5003 while the sequence
  // base stays at 5004.
  EXPECT_EQ(subtitles.resourceType(), kSubtitleBase + 3);
}

TEST_F(Subtitles, TheRenderTargetReachesEveryCurrentSubtitleAndLaterOnes) {
  const std::string a = WriteTemplate("a");
  subtitles.AddSubtitle(a);
  subtitles.AddSubtitle(a);
  subtitles.AddSubtitle(a);
  // Leaves a gap in the ids before a target is set: the target must reach 1 and 3 and pass over
  // the id between them.
  subtitles.RemoveSubtitle(2);
  EXPECT_TRUE(B(1)->mainCam().empty()) << "no target yet";
  subtitles.SetMainrt(target);
  for (std::int64_t id : {1, 3}) {
    ASSERT_EQ(B(id)->mainCam().size(), 1u) << id;
    EXPECT_EQ(B(id)->mainCam()[0]->GetAttachedRenderTarget(), target);
    EXPECT_EQ(B(id)->sdfCom()->GetMainCamera(), B(id)->mainCam()[0]);
  }
  ASSERT_EQ(subtitles.AddSubtitle(a), 4);
  EXPECT_EQ(B(4)->mainCam()[0]->GetAttachedRenderTarget(), target);
  EXPECT_TRUE(log.Contains("SDFSubtitleNodeBehavior:Recalculate Camera"));
}

TEST_F(Subtitles, EditStateEntersOnceAndLeavesOnce) {
  // Each call is refused, with an error in the log, when the state is already the one it would
  // set. A refused exit changes nothing, so the enter after it works.
  EXPECT_FALSE(subtitles.ExitEditState(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[ExitEditState] not in edit state"));
  EXPECT_TRUE(subtitles.EnterEditState());
  EXPECT_FALSE(subtitles.EnterEditState());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[EnterEditState] in edit state"));
  EXPECT_TRUE(subtitles.ExitEditState(false));
  EXPECT_FALSE(subtitles.inEditState());
}

// The ids by what the edit does to them; the kept one has its text changed but keeps its node.
struct EditedPage {
  std::int64_t kept, removed, swapped, added;
};

class EditedSubtitles : public Subtitles {
 protected:
  // Three subtitles (the second and third coloured), then inside the edit state: a fourth added,
  // the second removed, the third swapped to another template, the first's text changed.
  EditedPage Edit() {
    first = WriteTemplate("a");
    other = WriteTemplate("b", {.text = "B"});
    subtitles.SetMainrt(target);
    // A braced list is evaluated from left to right, so the ids are 1, 2 and 3 in the order of the
    // members; added stays 0 until the edit.
    EditedPage p{subtitles.AddSubtitle(first, std::string("AA")), subtitles.AddSubtitle(first),
                 subtitles.AddSubtitle(first), 0};
    // All three get a colour: a snapshot without one cannot be restored in place, and the rollback
    // would load the template again and replace the node that the tests compare.
    subtitles.UpdateFontColor(p.removed, maths::vector4(1, 0, 0, 1), false);
    subtitles.UpdateFontColor(p.swapped, maths::vector4(0, 1, 0, 1), false);
    subtitles.UpdateFontColor(p.kept, maths::vector4(0, 0, 1, 1), false);
    subtitles.SetSubtitleFontPosition(p.swapped, {0.25f, 0.75f});
    EXPECT_TRUE(subtitles.EnterEditState());
    // Taken before the edit, since the map later has no node for the removed id and a new one for
    // the swapped id.
    removedNode = NodeOf(p.removed);
    swappedNode = NodeOf(p.swapped);
    p.added = subtitles.AddSubtitle(first);
    EXPECT_TRUE(subtitles.RemoveSubtitle(p.removed));
    EXPECT_TRUE(subtitles.UpdateSubtitleResource(p.swapped, other));
    EXPECT_TRUE(subtitles.UpdateSubtitleText(p.kept, "AB"));
    addedNode = NodeOf(p.added);
    newSwappedNode = NodeOf(p.swapped);
    EXPECT_FALSE(removedNode->Active()) << "kept for the rollback, hidden";
    EXPECT_FALSE(swappedNode->Active());
    // Drops the calls made so far, so a test sees only those made on leaving the edit state.
    bridge->subtitleCaches.calls.clear();
    return p;
  }
  std::string first, other;
  tamrixcore::NodePtr removedNode, swappedNode, addedNode, newSwappedNode;
};

TEST_F(EditedSubtitles, RollingBackBringsTheSnapshotBack) {
  const EditedPage p = Edit();
  ASSERT_TRUE(subtitles.ExitEditState(false));
  EXPECT_TRUE(log.Contains(std::to_string(p.added) + " is new added"));
  // Nodes the edit made are released, and nodes it set aside come back as the same objects, not as
  // copies.
  EXPECT_TRUE(addedNode->isReleased());
  EXPECT_TRUE(newSwappedNode->isReleased());
  EXPECT_EQ(NodeOf(p.removed), removedNode);
  EXPECT_EQ(NodeOf(p.swapped), swappedNode);
  EXPECT_EQ(NodeOf(p.added), nullptr);
  EXPECT_TRUE(removedNode->Active());
  // The kept node was not replaced, so its text goes back through its stored attributes, from AB
  // to AA.
  EXPECT_EQ(B(p.kept)->textStr(), "AA") << "attributes restored";
  EXPECT_EQ(B(p.swapped)->screenPos(), maths::vector2(0.25f, 0.75f));
  EXPECT_TRUE(log.Contains("Store Color is 1_0_0_1"));
  EXPECT_EQ(CacheCalls(), (std::vector<std::string>{"SDFInfo:ClearSDFInfos", "TextureStreamRepo:Clear",
                                                    "FontIndex:Clear"}));
  EXPECT_TRUE(subtitles.nodesMapBeforeEdit().empty());
}

TEST_F(EditedSubtitles, SavingReleasesWhatTheEditReplaced) {
  const EditedPage p = Edit();
  ASSERT_TRUE(subtitles.ExitEditState(true));
  // The reverse of the rollback: the nodes set aside go and those of the edit stay.
  EXPECT_TRUE(removedNode->isReleased());
  EXPECT_TRUE(swappedNode->isReleased());
  EXPECT_EQ(NodeOf(p.added), addedNode);
  EXPECT_EQ(NodeOf(p.swapped), newSwappedNode);
  EXPECT_EQ(B(p.kept)->textStr(), "AB");
  // textStr holds the text the host set, not the B that the template carries.
  EXPECT_EQ(B(p.swapped)->textStr(), "") << "the swapped template had no text set by the host";
  EXPECT_EQ(CacheCalls().size(), 3u);
}

// The kept node belongs to both the current map and the snapshot, the removed and the old swapped
// node only to the snapshot, the other two only to the current map. Clearing has to cover both
// without releasing the kept node twice.
TEST_F(EditedSubtitles, RemovingAllWhileEditingReleasesEachNodeOnce) {
  const EditedPage p = Edit();
  int destroyed = 0;
  for (const tamrixcore::NodePtr& node :
       {NodeOf(p.kept), removedNode, swappedNode, addedNode, newSwappedNode})
    destroyed += node->isReleased() ? 1 : 0;
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(subtitles.RemoveAllSubtitles());
  EXPECT_TRUE(subtitles.inEditState()) << "the edit state is not left";
  for (const tamrixcore::NodePtr& node : {removedNode, swappedNode, addedNode, newSwappedNode})
    EXPECT_TRUE(node->isReleased());
  EXPECT_EQ(Count("a text"), 0);
  ASSERT_TRUE(subtitles.ExitEditState(false));
  // The snapshot was emptied with the rest, so the rollback has nothing to bring back.
  EXPECT_TRUE(subtitles.curNodesMap().empty()) << "a later rollback leaves no subtitles";
}

TEST_F(Subtitles, ASnapshotWithoutColourIsReloadedFromItsTemplate) {
  const std::string a = WriteTemplate("a");
  subtitles.SetMainrt(target);
  const std::int64_t id = subtitles.AddSubtitle(a, std::string("AB"));
  subtitles.UpdateSubtitleTimeRange(id, 1000, 500);
  const tamrixcore::NodePtr before = NodeOf(id);
  // No colour has been set, so the rollback cannot put the old one back. It releases the node,
  // loads the template again under the same id and gives the new node the stored text and times.
  subtitles.EnterEditState();
  subtitles.UpdateSubtitleText(id, "B");
  subtitles.ExitEditState(false);
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "can not revert to Origin Color, so reload Resource again"));
  EXPECT_TRUE(before->isReleased());
  ASSERT_NE(NodeOf(id), nullptr);
  EXPECT_NE(NodeOf(id), before);
  EXPECT_EQ(B(id)->textStr(), "AB");
  EXPECT_EQ(B(id)->startTs(), 1000);
  EXPECT_EQ(B(id)->duration(), 500);
  // The first load took 5000; the reload takes its sequence from the base that has moved on, here
  // 5001.
  EXPECT_GT(B(id)->mainCam()[0]->GetSequence(), kSubtitleBase) << "drawn above the subtitles before it";
}

TEST_F(Subtitles, SwappingATemplateCarriesTextPlacementAndTimes) {
  subtitles.SetMainrt(target);
  const std::int64_t id = subtitles.AddSubtitle(WriteTemplate("a"), std::string("AB"));
  subtitles.SetSubtitleFontPosition(id, {0.25f, 0.5f});
  subtitles.SetSubtitleFontScale(id, 2.0, false);
  subtitles.SetSubtitleFontRotation(id, 0.25);
  // 123456789 has no single-precision form; the nearest is 123456792, so a start that passed
  // through a float would fail the exact comparison below.
  subtitles.UpdateSubtitleTimeRange(id, 123456789, 1000);
  const tamrixcore::NodePtr old = NodeOf(id);
  ASSERT_TRUE(subtitles.UpdateSubtitleResource(id, WriteTemplate("b")));
  EXPECT_TRUE(old->isReleased()) << "outside the edit state the old node goes at once";
  EXPECT_EQ(B(id)->textStr(), "AB");
  EXPECT_NEAR(B(id)->GetSubtitleFontPosition().x, 0.25f, 1e-4);
  EXPECT_EQ(B(id)->scale(), 2.0);
  EXPECT_EQ(B(id)->rotationZ(), 0.25);
  EXPECT_EQ(B(id)->startTs(), 123456789.0) << "exactly, not in single precision";

  EXPECT_FALSE(subtitles.UpdateSubtitleResource(99, WriteTemplate("c")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[UpdateSubtitleResource] not exist id 99"));
  // For a known id the answer is true even when the new template cannot be loaded. The old
  // subtitle is gone by then, so the text update below finds none.
  EXPECT_TRUE(subtitles.UpdateSubtitleResource(id, dir / "missing/config.json"));
  EXPECT_EQ(NodeOf(id), nullptr) << "a failed template leaves the id without a subtitle";
  EXPECT_FALSE(subtitles.UpdateSubtitleText(id, "A"));
}

TEST_F(Subtitles, VisibilityHoldsUntilTheNextFrame) {
  const std::int64_t id = subtitles.AddSubtitle(WriteTemplate("a"));
  subtitles.UpdateSubtitleTimeRange(id, 1000, 500);
  subtitles.UpdateFrameInfo(1, 1200);
  EXPECT_TRUE(subtitles.SetSubtitleVisible(id, false));
  EXPECT_FALSE(NodeOf(id)->Active());
  // 1240 lies inside 1000 to 1500, and the frame sets the node's state from the range again, which
  // undoes the hiding.
  subtitles.UpdateFrameInfo(2, 1240);
  EXPECT_TRUE(NodeOf(id)->Active());
  EXPECT_FALSE(subtitles.SetSubtitleVisible(7, true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[SetSubtitleVisible] not exist id 7"));
}

TEST_F(Subtitles, ForwardsAnswerFalseForIdsThatAreNotCurrent) {
  EXPECT_FALSE(subtitles.SetSubtitleFontPosition(5, {0.1f, 0.1f}));
  EXPECT_FALSE(subtitles.GetSubtitleInfo(5));
  EXPECT_FALSE(subtitles.SetTopRenderOrder(5));
  // Removing an id that is not there counts as done, unlike the other calls here.
  EXPECT_TRUE(subtitles.RemoveSubtitle(5));
}

TEST_F(Subtitles, TheHostGetsTheInfoAndTheFontIndexOfTexts) {
  subtitles.SetDefaultFontPaths(value::Value(font));
  EXPECT_TRUE(subtitles.SetPadding(value::Num(4)));
  EXPECT_EQ(rt.Get<tamrixcore::ISDFTextSystem>().Padding.asInteger().value_or(-1), 4);
  subtitles.SetMainrt(target);
  const std::int64_t id = subtitles.AddSubtitle(WriteTemplate("a"), std::string("AB"));
  EXPECT_EQ(CacheCalls(), (std::vector<std::string>{"FontIndex:Set AB 0", "FontIndex:Set AB 0"}))
      << "once by the text, once more by the add";
  EXPECT_TRUE(subtitles.GetSubtitleInfo(id));
  const value::TablePtr info = bridge->subtitleCaches.infos[id];
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(value::ToText(info->rawget("text")), "AB");
  EXPECT_NE(info->rawget("transform").as<maths::vector4>(), nullptr);
  EXPECT_TRUE(info->rawget("color").isAbsent());
  subtitles.UpdateSubtitleText(id, "C");  // a character no system font draws
  // C has no row in the font table and adds no font index call, so the last recorded call is still
  // the one from GetSubtitleInfo.
  EXPECT_EQ(CacheCalls().back(), "SDFInfo:SetSDFSubtitleInfo 1");
}

TEST_F(Subtitles, InitializeAndExitTheTextSystem) {
  auto& system = rt.Get<tamrixcore::ISDFTextSystem>();
  // Read after the fixture's own Initialize, so the difference of 1 below belongs to the second
  // one.
  const int before = system.Initializations();
  subtitles.SetMainrt(target);
  subtitles.AddSubtitle(WriteTemplate("a"), std::string("A"));
  EXPECT_GT(system.LoadedFonts(), 0u);
  subtitles.Exit();
  EXPECT_EQ(system.LoadedFonts(), 0u);
  EXPECT_TRUE(log.Contains("[EditorSDFSubtitleManager] Clear Font Resource"));
  subtitles.Initialize(page, kSubtitleBase);
  EXPECT_EQ(system.Initializations(), before + 1);
  // Exit followed by Initialize starts the numbering again, whereas RemoveAllSubtitles lets it run
  // on.
  EXPECT_EQ(subtitles.AddSubtitle(WriteTemplate("b")), 1);
}

}  // namespace
}  // namespace glimmora::scenefx
