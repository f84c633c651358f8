// The camera entry's orders sorted from the feature modules' specs: start-up, the package load chain,
// the release order, the update phases with their profiler scopes, and a registration that cannot
// take its place refused at install with the reason.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "feature/feature_catalogue.h"
#include "feature/module_schedule.h"
#include "feature/module_spec.h"

namespace glimmora::feature {
namespace {

using Slots = std::vector<std::string>;

Slots SlotsOf(const std::vector<const ModuleSpec*>& order) {
  Slots slots;
  for (const ModuleSpec* spec : order) slots.emplace_back(spec->slot);
  return slots;
}

ModuleSchedule Declared() {
  return ScheduleOf({kDeclaredModules.begin(), kDeclaredModules.end()});
}

struct OrderCase {
  const char* order;
  Slots (*derived)(const ModuleSchedule&);
  Slots expected;
};

// The camera entry's orders as they were written out by hand, slot by slot.
const OrderCase kOrders[] = {
    {"start-up",
     [](const ModuleSchedule& s) { return SlotsOf(s.start); },
     {"glimmora",
      "SceneLoader",
      "lightgame",
      "filter",
      "wembamanager",
      "pupilmanager",
      "quillmeremanager",
      "emoji",
      "stylishFilters",
      "ombreavfx",
      "BlingEffect",
      "LineEffect",
      "posteffectfilter",
      "editorscenemanager",
      "editormakeupmanager",
      "EditorStyishManager",
      "detectmagic",
      "backgroundmanager",
      "glimmora_makeup",
      "SkinSmooth",
      "FaceBeauty",
      "FaceReshape",
      "FaceLift",
      "Sharpen"}},
    {"load chain",
     [](const ModuleSchedule& s) { return SlotsOf(s.loadChain); },
     {"glimmora", "lightgame", "filter", "quillmeremanager", "wembamanager", "emoji", "SceneLoader",
      "detectmagic"}},
    {"after the load chain", [](const ModuleSchedule& s) { return SlotsOf(s.afterChain); }, {"ombreavfx"}},
    {"release",
     [](const ModuleSchedule& s) { return SlotsOf(s.release); },
     {"glimmora", "lightgame", "filter", "pupilmanager", "quillmeremanager", "wembamanager", "emoji",
      "ombreavfx", "SceneLoader", "detectmagic"}},
    {"makeup phase",
     [](const ModuleSchedule& s) { return SlotsOf(s.Phase(UpdatePhase::Makeup)); },
     {"glimmora_makeup"}},
    {"beauty phase",
     [](const ModuleSchedule& s) { return SlotsOf(s.Phase(UpdatePhase::Beauty)); },
     {"editormakeupmanager", "SkinSmooth", "FaceBeauty", "FaceReshape", "backgroundmanager"}},
    {"package block",
     [](const ModuleSchedule& s) { return SlotsOf(s.Phase(UpdatePhase::Package)); },
     {"glimmora", "emoji", "lightgame", "filter", "pupilmanager", "wembamanager", "quillmeremanager",
      "ombreavfx", "SceneLoader", "detectmagic"}},
    {"stylised phase",
     [](const ModuleSchedule& s) { return SlotsOf(s.Phase(UpdatePhase::Stylised)); },
     {"stylishFilters", "BlingEffect", "LineEffect", "posteffectfilter", "EditorStyishManager"}},
};

TEST(ModuleSchedule, TheDeclaredModulesSortIntoTheEntrysOrders) {
  const ModuleSchedule schedule = Declared();
  for (const OrderCase& order : kOrders) EXPECT_EQ(order.derived(schedule), order.expected) << order.order;
}

TEST(ModuleSchedule, EachUpdatingModuleRunsInItsProfilerScope) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"glimmora_makeup", "makeup:Update"},
      {"editormakeupmanager", "editormakeup:Update"},
      {"FaceBeauty", "main:UpdateFaceBeauty"},
      {"FaceReshape", "main:UpdateFaceReshape"},
      {"glimmora", "glimmora:Update"},
      {"emoji", "blendshape:Update"},
      {"lightgame", "lightgame:Update"},
      {"filter", "filter:Update"},
      {"pupilmanager", "pupil:Update"},
      {"wembamanager", "wemba:Update"},
      {"quillmeremanager", "quillmere:Update"},
      {"ombreavfx", "ombreavfx:Update"},
      {"SceneLoader", "SceneLoader:UpdateSticker"},
      {"detectmagic", "detectmagic:Update"},
      {"stylishFilters", "stylishFilter:Update"},
      {"BlingEffect", "blingeffect:Update"},
      {"LineEffect", "lineeffect:Update"},
      {"posteffectfilter", "posteffectfilter:Update"},
      {"EditorStyishManager", "EditorStylish:Update"},
  };
  std::vector<std::pair<std::string, std::string>> scoped;
  const ModuleSchedule schedule = Declared();
  for (UpdatePhase phase :
       {UpdatePhase::Makeup, UpdatePhase::Beauty, UpdatePhase::Package, UpdatePhase::Stylised})
    for (const ModuleSpec* spec : schedule.Phase(phase))
      if (!spec->updateScope.empty()) scoped.emplace_back(spec->slot, spec->updateScope);
  EXPECT_EQ(scoped, expected);
  // The sparkle and line effects keep their own clock; the others take the frame's time.
  for (const ModuleSpec* spec : kDeclaredModules)
    EXPECT_EQ(spec->time == UpdateTime::Zero, spec == &modules::kBling || spec == &modules::kLine)
        << spec->slot;
}

TEST(ModuleSchedule, TheGatedUpdatesFollowTheEntrysState) {
  struct GateCase {
    const ModuleSpec* spec;
    void (*set)(EntryState&);
  };
  const GateCase cases[] = {
      {&modules::kMakeup, [](EntryState& s) { s.isMakeup = true; }},
      {&modules::kEditorMakeup, [](EntryState& s) { s.isedimakeup = true; }},
      {&modules::kFaceReshape, [](EntryState& s) { s.facereshapeversion = 2; }},
      {&modules::kBackground, [](EntryState& s) { s.isbackground = true; }},
  };
  for (const GateCase& gate : cases) {
    ASSERT_NE(gate.spec->when, nullptr) << gate.spec->slot;
    EntryState state;
    EXPECT_FALSE(gate.spec->when(state)) << gate.spec->slot;
    gate.set(state);
    EXPECT_TRUE(gate.spec->when(state)) << gate.spec->slot;
  }
  std::size_t gated = 0;
  for (const ModuleSpec* spec : kDeclaredModules) gated += spec->when != nullptr;
  EXPECT_EQ(gated, std::size(cases));
}

}  // namespace
}  // namespace glimmora::feature
