// The camera entry's orders sorted from the feature modules' specs: start-up, the package load chain,
// the release order, the update phases with their profiler scopes, and a registration that cannot
// take its place refused at install with the reason.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "entry_fixture.h"
#include "feature/feature_catalogue.h"
#include "feature/install.h"
#include "feature/module_schedule.h"
#include "feature/module_spec.h"
#include "feature_recorder.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::feature {
namespace {

using Slots = std::vector<std::string>;

// Keeps the order of the pointers, so comparing two results compares the orders themselves. The
// pointers must not be null.
Slots SlotsOf(const std::vector<const ModuleSpec*>& order) {
  Slots slots;
  for (const ModuleSpec* spec : order) slots.emplace_back(spec->slot);
  return slots;
}

// Sorted from the declared specs alone, not from the runtime's catalogue, so a module registered
// by another test in the same process cannot change the outcome.
ModuleSchedule Declared() {
  return ScheduleOf({kDeclaredModules.begin(), kDeclaredModules.end()});
}

// One row for each order of the schedule. `derived` is a plain function pointer, so the lambdas in
// the table cannot capture anything.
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
  // Listed in the order the updates run: phase by phase, then by place within the phase.
  // SkinSmooth and backgroundmanager belong to the beauty phase but have no scope of their own, so
  // that phase gives three rows for its five modules.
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
  // `set` makes the one change to a default state that should open the module's gate.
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
    // Stops before the calls below would go through a null pointer.
    ASSERT_NE(gate.spec->when, nullptr) << gate.spec->slot;
    // A fresh state for each case, so a flag set for an earlier gate cannot open this one.
    EntryState state;
    EXPECT_FALSE(gate.spec->when(state)) << gate.spec->slot;
    gate.set(state);
    EXPECT_TRUE(gate.spec->when(state)) << gate.spec->slot;
  }
  // Counts the gates among all declared modules. With four cases the sum must be 4, so a module
  // that gains a `when` fails here until it gets a row above.
  std::size_t gated = 0;
  for (const ModuleSpec* spec : kDeclaredModules) gated += spec->when != nullptr;
  EXPECT_EQ(gated, std::size(cases));
}

// `reason` is looked for inside the message, so a row may give only the part that matters. The
// spec is held by value because each one is a changed copy.
struct RefusedCase {
  const char* what;
  ModuleSpec spec;
  const char* reason;
};

// The spec comes in by value, so the declared constant it is copied from stays as it was.
ModuleSpec Changed(ModuleSpec spec, void (*change)(ModuleSpec&)) {
  change(spec);
  return spec;
}

// A module of its own places, after every declared one.
constexpr ModuleSpec kSparkles{.slot = "sparkles",
                               .packageKey = "sparkles",
                               .startPlace = 250,
                               .load = LoadStep::Chain,
                               .loadPlace = 90,
                               .releasePlace = 110,
                               .phase = UpdatePhase::Package,
                               .updatePlace = 110,
                               .updateScope = "sparkles:Update"};

// Apart from the filter's row, each one spoils kSparkles, whose own places are all free, so the
// refusal can only come from the change. Places clash only within one order: kSparkles itself uses
// 110 for both release and update. That is why two rows change the step or phase together with the
// place: 20 in the stylised phase meets BlingEffect, and 10 after the chain meets ombreavfx.
const RefusedCase kRefused[] = {
    {"a declared slot at another place", Changed(modules::kFilter, [](ModuleSpec& s) { s.loadPlace = 35; }),
     "'filter' registers another place in the frame than its slot declares"},
    {"a slot misspelt in case", Changed(kSparkles, [](ModuleSpec& s) { s.slot = "Filter"; }),
     "the slot 'Filter' is no slot: is it 'filter' misspelt?"},
    {"a slot with a letter left out", Changed(kSparkles, [](ModuleSpec& s) { s.slot = "Sharpn"; }),
     "the slot 'Sharpn' is no slot: is it 'Sharpen' misspelt?"},
    {"a slot with a letter changed", Changed(kSparkles, [](ModuleSpec& s) { s.slot = "SceneLoadar"; }),
     "is it 'SceneLoader' misspelt?"},
    {"a slot with a letter added", Changed(kSparkles, [](ModuleSpec& s) { s.slot = "lightgames"; }),
     "is it 'lightgame' misspelt?"},
    {"no slot", Changed(kSparkles, [](ModuleSpec& s) { s.slot = ""; }), "a feature module needs a slot name"},
    {"a start-up place taken", Changed(kSparkles, [](ModuleSpec& s) { s.startPlace = 40; }),
     "'sparkles' takes the place of 'filter' in the start-up order"},
    {"a load-chain place taken", Changed(kSparkles, [](ModuleSpec& s) { s.loadPlace = 80; }),
     "takes the place of 'detectmagic' in the load chain order"},
    {"a place after the chain taken",
     Changed(kSparkles, [](ModuleSpec& s) { s.load = LoadStep::AfterChain, s.loadPlace = 10; }),
     "takes the place of 'ombreavfx' in the after the load chain order"},
    {"a release place taken", Changed(kSparkles, [](ModuleSpec& s) { s.releasePlace = 10; }),
     "takes the place of 'glimmora' in the release order"},
    {"an update place taken",
     Changed(kSparkles, [](ModuleSpec& s) { s.phase = UpdatePhase::Stylised, s.updatePlace = 20; }),
     "takes the place of 'BlingEffect' in the update order"},
};

// Returns the message of the refusal, or "" if the registration went through. An empty text
// contains none of the reasons, so an accepted spec fails the caller's search. Exceptions other
// than a logic_error pass on to the test.
std::string RefusalOf(const ModuleSpec& spec) {
  try {
    runtime::Current().Get<FeatureCatalogue>().Register(spec, [](runtime::Runtime&) { return nullptr; });
  } catch (const std::logic_error& refused) {
    return refused.what();
  }
  return "";
}

TEST(FeatureCatalogue, ASpecThatCannotTakeItsPlaceIsRefusedWithTheReason) {
  auto& catalogue = runtime::Current().Get<FeatureCatalogue>();
  // The local name hides the `modules` namespace for the rest of this test.
  const std::size_t modules = catalogue.Specs().size();
  for (const RefusedCase& refused : kRefused) {
    // The streamed text is evaluated only when the check fails, and it then tries the registration
    // once more.
    EXPECT_NE(RefusalOf(refused.spec).find(refused.reason), std::string::npos)
        << refused.what << ": " << RefusalOf(refused.spec);
    // A refusal must leave no trace: the count stays the same after every row, so the rows do not
    // influence each other.
    EXPECT_EQ(catalogue.Specs().size(), modules) << refused.what;
  }
  // The first row tried to register "filter" with a maker that returns null; the maker already in
  // place must survive that.
  EXPECT_TRUE(catalogue.Has("filter")) << "a refused maker leaves the slot's own";
}

TEST(FeatureCatalogue, AMisspeltRegistrationFailsTheLibrarysInstall) {
  // A runtime of its own, so the failed install does not touch the one the other tests share.
  runtime::OwnedRuntime owned;
  runtime::Runtime& runtime = *owned;
  // The installer asks for the FeatureCatalogue, so the library names kLibrary ahead of it.
  // "emoij" has two letters swapped, a kind of slip the table above does not have.
  const runtime::Library misspelt{"misspelt_feature", {&kLibrary}, [](runtime::Runtime& rt) {
                                    rt.Get<FeatureCatalogue>().Register(
                                        Changed(kSparkles, [](ModuleSpec& s) { s.slot = "emoij"; }),
                                        [](runtime::Runtime&) { return nullptr; });
                                  }};
  try {
    runtime.Install(misspelt);
    // Reached only if Install did not throw. It records the failure and lets the test go on to the
    // last check.
    ADD_FAILURE() << "the install went through";
  } catch (const std::logic_error& refused) {
    EXPECT_NE(std::string(refused.what()).find("'emoij' is no slot: is it 'emoji' misspelt?"),
              std::string::npos)
        << refused.what();
  }
  // An installer that throws must not leave its library marked as installed.
  EXPECT_FALSE(runtime.IsInstalled("misspelt_feature"));
}

TEST(FeatureCatalogue, EveryDeclaredSlotIsHeldWhetherOrNotALibraryFillsIt) {
  const auto& catalogue = runtime::Current().Get<FeatureCatalogue>();
  // Specs() also lists slots that no maker fills, while Has() is true only for those that have
  // one; the two loops check one side each.
  Slots held = SlotsOf(catalogue.Specs());
  for (const ModuleSpec* spec : kDeclaredModules)
    EXPECT_NE(std::find(held.begin(), held.end(), spec->slot), held.end()) << spec->slot;
  // The composed runtime fills these.
  for (const ModuleSpec* filled : {&modules::kSticker, &modules::kFilter, &modules::kMakeup,
                                   &modules::kSharpen, &modules::kPhotoTemplates, &modules::kEmoji})
    EXPECT_TRUE(catalogue.Has(filled->slot)) << filled->slot;
}

// TEST_F takes the suite's name from the fixture class, so this empty class gives the test a suite
// of its own with EntryTest's set-up.
class AddedFeature : public camera::entry_testing::EntryTest {};

TEST_F(AddedFeature, AModuleOfItsOwnTakesItsPlacesInTheEntrysOrders) {
  camera::entry_testing::Journal journal;
  // Registered before Make(), so the entry already finds the module in the catalogue when it is
  // built.
  runtime::Current().Get<FeatureCatalogue>().Register(kSparkles, [&journal](runtime::Runtime&) {
    return std::make_unique<camera::entry_testing::RecordingFeature>("sparkles", journal);
  });
  camera::CameraEntry& main = Make();
  // Without the module in place the journal would have no line of it, and every check below would
  // fail without saying why.
  ASSERT_FALSE(main.Features().IsAbsent(kSparkles));
  // All the other modules are replaced by recorders so that the neighbours leave lines too. The
  // new module is skipped because its own maker already writes to the same journal.
  for (const ModuleSpec* other : main.Features().Schedule().start)
    if (other->slot != kSparkles.slot) camera::entry_testing::InstallRecorder(main, *other, journal);
  glimmora::testing::TempDir dir;
  // The new module loads last in the chain, so it is reached only if every recorder before it
  // answers true.
  EXPECT_TRUE(main.GlimmoraLoadResource(dir.Write("config.json", R"({"sparkles": {}})")));
  main.CallEntry("Update");
  main.GlimmoraUnloadResource();
  // Each call of the module comes right after the one of the module before it in that order.
  const auto follows = [&journal](const std::string& before, const std::string& line) {
    const auto at = std::find(journal.begin(), journal.end(), line);
    return at != journal.begin() && at != journal.end() && *(at - 1) == before;
  };
  // The load place 90 comes after detectmagic's 80, the last of the declared chain.
  EXPECT_TRUE(follows("detectmagic:LoadConfig", "sparkles:LoadConfig"));
  // The effects load in the step after the chain, so they follow the new module whatever the place
  // numbers are.
  EXPECT_TRUE(follows("sparkles:LoadConfig", "ombreavfx:LoadConfig"))
      << "the chain before the scripted effects";
  // Update place 110 puts the module at the end of the package block, so its next neighbour is the
  // first of the stylised phase.
  EXPECT_TRUE(follows("detectmagic:Update", "sparkles:Update"));
  EXPECT_TRUE(follows("sparkles:Update", "stylishFilters:Update"))
      << "the package block before the stylised phase";
  // Release place 110 puts it behind detectmagic, which is otherwise the last to be released.
  EXPECT_TRUE(follows("detectmagic:ReleaseResource", "sparkles:ReleaseResource"));
}

}  // namespace
}  // namespace glimmora::feature
