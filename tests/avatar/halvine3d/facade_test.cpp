// The facade halvine3D over recording receivers that hear what the facade fires (the mesh loader's
// own events, which loader_events_test.cpp follows, are passed over): the events of each operation
// in order, with their payloads by position, the resource folder each load sets (or leaves), release and
// reload, and the refusals (missing file, no record, no folder). The package is tests/data/avatar/pkg/top
// (tools/authoring/avatar_package.py); the default skeleton lies under the test-case root.
#include "avatar/halvine3d/halvine3d.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/receivers.h"
#include "feature/script_garbage.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "recording_receiver.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using testing::Heard;
using testing::Names;
using testing::RecordingReceiver;
using Strings = std::vector<std::string>;

constexpr const char* kPackage = "test:pkg/top/Halvine3D1.json";

// Each test drives the facade of the current runtime and reads what one recording receiver wrote
// into heard_: the event's name, its payload and the resource folder in force when it was heard.
// Comparing that list shows order, payload and folder together.
class FacadeTest : public ::testing::Test {
 protected:
  FacadeTest()
      : runtime_(runtime::Current()),
        files_(runtime_.Get<corelib::IFileSystem>()),
        facade_(runtime_.Get<halvine3D>()) {
    // Sets the folder that "test:" stands for, so kPackage resolves to the same place as
    // PackageFolder() plus the file name.
    files_.SetRoot("test:", std::string(GLIMMORA_TEST_DATA) + "/avatar");
    // Add takes over the receiver and answers a reference to it; the cast keeps a plain pointer of
    // the concrete type, which does not own it, for asking Registrations() later. The loader
    // events passed in are the ones the receiver leaves out.
    receiver_ = static_cast<RecordingReceiver*>(&runtime_.Get<Receivers>().Add(
        std::make_unique<RecordingReceiver>(files_, heard_, testing::LoaderEvents())));
  }

  // Ends with a slash because the file service holds its folders that way, and the tests compare
  // the text exactly.
  std::string PackageFolder() const { return std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/"; }
  // Null when the first payload entry is not a table, so a caller that is not sure of it asserts
  // the pointer before use.
  const value::TablePtr PayloadTable(const Heard& heard) const {
    return value::Arg(heard.payload, 0).asTable();
  }

  // Must stay declared before files_ and facade_: members are initialized in the order of
  // declaration, and both are fetched from this reference.
  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  halvine3D& facade_;
  // Grows with each event heard. Tests clear it between operations so that the indexes they read
  // belong to the last one alone.
  std::vector<Heard> heard_;
  RecordingReceiver* receiver_ = nullptr;
};

TEST_F(FacadeTest, LoadResourceSetsTheFolderThenFiresTheVersionAndEachItemInOrder) {
  // Some other folder is set first, so the package folder seen below can only come from the load,
  // and must be in place before the first event.
  files_.SetResourcePath("somewhere/else/");
  EXPECT_TRUE(facade_.LoadResource(kPackage));
  // Stops the test on a wrong count, because the lines below index the list.
  ASSERT_EQ(Names(heard_), (Strings{"OnResourceVersion", "OnResourceModelItem", "OnResourceModelItem"}));
  // The folder "test:pkg/top/" names, held as the file service holds its folders.
  for (const Heard& heard : heard_) EXPECT_EQ(heard.resourceFolder, PackageFolder());
  EXPECT_TRUE(value::Arg(heard_[0].payload, 0).isText("1.0"));
  ASSERT_EQ(heard_[1].payload.size(), 1u);
  EXPECT_TRUE(PayloadTable(heard_[1])->rawget("ItemType").isText("Top"));
  EXPECT_TRUE(PayloadTable(heard_[2])->rawget("ItemType").isText("Hair"));
  // Items resolve inside the package through ress:.
  EXPECT_EQ(files_.PathAssembly("ress:Halvine3D1.json"), files_.PathAssembly(kPackage));
}

TEST_F(FacadeTest, LoadBackgroundFiresTheVersionThenTheBackgroundAndIgnoresItems) {
  EXPECT_TRUE(facade_.LoadBackground(kPackage));
  // The same package holds two items, as the test above shows; here they fire nothing.
  ASSERT_EQ(Names(heard_), (Strings{"OnResourceVersion", "OnResourceBackground"}));
  EXPECT_EQ(heard_[1].resourceFolder, PackageFolder());
  // The background goes out as a single record table, as each item does.
  EXPECT_TRUE(PayloadTable(heard_[1])->rawget("Type").isText("Normal"));
}

// Packages that lack a key, written for the test.
TEST_F(FacadeTest, APackageWithoutAKeyFiresOnlyWhatItHolds) {
  glimmora::testing::TempDir dir;
  const struct {
    const char* text;
    bool background;  // loaded with LoadBackground, else LoadResource
    Strings events;
    // True where the package has no Version. The version event is then still fired, but with an
    // empty payload, so a listener must not count on an entry.
    bool emptyVersion;
  } cases[] = {
      {R"({"Halvine3D": {"Version": "2"}})", false, {"OnResourceVersion"}, false},
      {R"({"Halvine3D": {"Version": "2", "Items": []}})", false, {"OnResourceVersion"}, false},
      {R"({"Halvine3D": {"Version": "2", "Items": [{"ItemType": "A"}]}})",
       true,
       {"OnResourceVersion"},
       false},
      {R"({"Halvine3D": {"Background": {"Type": "CubMap"}}})", false, {"OnResourceVersion"}, true},
      {R"({"Halvine3D": {"Items": [{"ItemType": "A"}]}})",
       false,
       {"OnResourceVersion", "OnResourceModelItem"},
       true},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::filesystem::path file = dir.path() / ("case" + std::to_string(++n) + ".json");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the load below reads it.
    std::ofstream(file) << c.text;
    heard_.clear();
    const bool answer =
        c.background ? facade_.LoadBackground(file.string()) : facade_.LoadResource(file.string());
    // A missing key is no failure: the load answers true as long as the Halvine3D record itself is
    // there.
    EXPECT_TRUE(answer) << c.text;
    EXPECT_EQ(Names(heard_), c.events) << c.text;
    ASSERT_FALSE(heard_.empty());
    EXPECT_EQ(heard_[0].payload.empty(), c.emptyVersion) << c.text;
    // A plain path without a prefix works too; its folder is held with the slash added at the end.
    EXPECT_EQ(heard_[0].resourceFolder, dir.path().string() + "/");
  }
}

TEST_F(FacadeTest, LoadSkeletonWithoutAFolderReadsTheDefaultSkeletonThroughTheTestCaseRoot) {
  // Sets the resource folder first, so the loop at the end can show that loading a skeleton leaves
  // it alone.
  EXPECT_TRUE(facade_.LoadResource(kPackage));
  heard_.clear();
  facade_.LoadSkeleton(true);
  ASSERT_EQ(Names(heard_), (Strings{"OnResourceRootPath", "OnResourceVersion", "OnResourceSkeleton"}));
  // The root path is passed on as written, with its prefix and its ".." parts unresolved; a
  // listener has to resolve it through the file service.
  EXPECT_TRUE(value::Arg(heard_[0].payload, 0).isText("docs:../../testcase/documents/3dhalvine2/skeleton"));
  ASSERT_EQ(heard_[2].payload.size(), 2u);
  const value::TablePtr skeleton = PayloadTable(heard_[2]);
  ASSERT_TRUE(skeleton);
  EXPECT_TRUE(skeleton->rawget("name").isText("rig.skeleton"));
  // The flag given to LoadSkeleton travels as the second payload entry, next to the record.
  EXPECT_EQ(heard_[2].payload[1], value::Bool(true));
  for (const Heard& heard : heard_) EXPECT_EQ(heard.resourceFolder, PackageFolder());
  EXPECT_TRUE(files_.isFileExist("docs:../../testcase/documents/3dhalvine2/skeleton/rig.skeleton"));
}

TEST_F(FacadeTest, LoadSkeletonOfAFolderPassesTheFolderAndNeedIK) {
  facade_.LoadSkeleton(false, "test:pkg/top/skeleton");
  ASSERT_EQ(Names(heard_), (Strings{"OnResourceRootPath", "OnResourceVersion", "OnResourceSkeleton"}));
  EXPECT_TRUE(value::Arg(heard_[0].payload, 0).isText("test:pkg/top/skeleton"));
  EXPECT_EQ(heard_[2].payload.at(1), value::Bool(false));
  // No package was loaded in this test, and the skeleton's own folder does not become the resource
  // folder.
  EXPECT_TRUE(heard_[0].resourceFolder.empty());
}

TEST_F(FacadeTest, LoadPhysicsFiresRootPathVersionThenTheRecordAndTheNodeManager) {
  const value::Value nodeManager(value::Table::Make());
  runtime_.Get<Receivers>().SetNodeManager(nodeManager);
  // A marker folder: it must still be in force at each event, because a physics load does not set
  // the folder as a package load does.
  files_.SetResourcePath("kept/");
  EXPECT_TRUE(facade_.LoadPhysics("test:pkg/top/physics.json"));
  ASSERT_EQ(Names(heard_), (Strings{"OnResourceRootPath", "OnResourceVersion", "OnCreatePhysics"}));
  // The root path is the folder of the physics file without the closing slash:
  // "test:pkg/top/physics.json" gives "test:pkg/top".
  EXPECT_TRUE(value::Arg(heard_[0].payload, 0).isText("test:pkg/top"));
  ASSERT_EQ(heard_[2].payload.size(), 2u);
  EXPECT_TRUE(PayloadTable(heard_[2])->rawget("mesh").isText("Top"));
  // The node manager set on the receivers is handed on as the second entry, and it is the same one
  // that GetNodeMgr answers.
  EXPECT_EQ(heard_[2].payload[1], nodeManager);
  EXPECT_EQ(facade_.GetNodeMgr(), nodeManager);
  for (const Heard& heard : heard_) EXPECT_EQ(heard.resourceFolder, "kept/");
}

TEST_F(FacadeTest, UpdatesFireOneListWhoseEmptyPlacesKeepTheLaterOnesInPlace) {
  const value::Value t = value::Num(0.033), points(value::Table::Make()), offset(maths::vector3{1, 2, 3}),
                     rotation(maths::Quaternion(1, 0, 0, 0)), scores(value::Table::Make()),
                     position(value::Table::Make()), data = EmojiValue({});
  // Stands for an argument that was left out; in the list it must read back as an empty place.
  const value::Value none;
  const struct {
    const char* name;
    std::function<void(halvine3D&)> call;
    const char* event;
    // For a pose without offset this is {t, points, none, rotation}: the rotation has to stay at
    // position 4 and not move up to 3.
    value::Values entries;  // positions 1..n
  } cases[] = {
      {"pose without rotation",
       [&](halvine3D& f) { f.UpdatePose(t, points, offset, none); },
       "OnUpdatePOSE",
       {t, points, offset, none}},
      {"pose without offset",
       [&](halvine3D& f) { f.UpdatePose(t, points, none, rotation); },
       "OnUpdatePOSE",
       {t, points, none, rotation}},
      {"ik",
       [&](halvine3D& f) { f.UpdateIK(offset, rotation, scores); },
       "OnUpdateIK",
       {offset, rotation, scores}},
      {"ik without rotation",
       [&](halvine3D& f) { f.UpdateIK(offset, none, scores); },
       "OnUpdateIK",
       {offset, none, scores}},
      {"collision", [](halvine3D& f) { f.UpdateCL(); }, "OnUpdateCL", {}},
      {"update", [&](halvine3D& f) { f.Update(t); }, "OnUpdate", {t}},
      {"expression without position",
       [&](halvine3D& f) { f.UpdateExpression(t, none, data); },
       "OnUpdateExpression",
       {t, none, data}},
      {"expression",
       [&](halvine3D& f) { f.UpdateExpression(t, position, data); },
       "OnUpdateExpression",
       {t, position, data}},
  };
  for (const auto& c : cases) {
    heard_.clear();
    c.call(facade_);
    ASSERT_EQ(Names(heard_), Strings{c.event}) << c.name;
    // All arguments travel in one table, so the payload has one entry even for the collision
    // update, whose table is empty.
    ASSERT_EQ(heard_[0].payload.size(), 1u) << c.name;
    const value::TablePtr list = PayloadTable(heard_[0]);
    ASSERT_TRUE(list) << c.name;
    // Table positions begin at 1 and the vector at 0, hence i + 1.
    for (std::size_t i = 0; i < c.entries.size(); ++i)
      EXPECT_EQ(list->rawget(static_cast<std::int64_t>(i + 1)), c.entries[i]) << c.name << " entry " << i + 1;
    // The place after the last expected entry must be nil, which catches an argument too many.
    EXPECT_TRUE(list->rawget(static_cast<std::int64_t>(c.entries.size() + 1)).isNil()) << c.name;
  }
}

TEST_F(FacadeTest, InitializeFiresOnlyItsEvent) {
  facade_.Initialize(value::Value("camera"));
  EXPECT_EQ(Names(heard_), Strings{"OnInitialize"});
  EXPECT_TRUE(heard_[0].payload.empty());
  // The count stays at the one registration made when the receiver was added.
  EXPECT_EQ(receiver_->Registrations(), 1);  // already registered: not again
}

TEST_F(FacadeTest, ReleaseFiresFirstThenForgetsUntilTheNextInitialize) {
  // Taken before the release, since the runtime may have collected already; only the difference of
  // one counts.
  const int collections = runtime_.Get<feature::ScriptGarbage>().Collections();
  // A callback of the release still finds the registrations in place.
  auto& observer = runtime_.Get<EventObserver>();
  std::size_t registeredDuringRelease = 0;
  // Counts from inside the release event. If the registrations were cleared before the fire, this
  // callback would not run and the count would stay 0.
  observer.Register("OnReleaseResource", [&](const value::Values&) {
    registeredDuringRelease = observer.Count(VocabularyEvent("OnUpdate"));
  });
  const std::size_t registeredBefore = observer.Count(VocabularyEvent("OnUpdate"));
  // Guards the comparison below: with no registrations beforehand, equal counts would prove
  // nothing.
  ASSERT_GE(registeredBefore, 2u) << "the node manager's and the recording receiver's";
  facade_.ReleaseResource();
  EXPECT_EQ(Names(heard_), Strings{"OnReleaseResource"});
  EXPECT_EQ(registeredDuringRelease, registeredBefore);
  EXPECT_TRUE(observer.Empty());
  EXPECT_EQ(runtime_.Get<feature::ScriptGarbage>().Collections(), collections + 1);

  heard_.clear();
  // Emptied so that the folder read below must come from this load.
  files_.SetResourcePath("");
  EXPECT_TRUE(facade_.LoadResource(kPackage));
  // With nobody registered the load still succeeds and still sets the folder; only the events go
  // unheard.
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(files_.GetResourcePath(), PackageFolder());

  // Registers the receivers again before it fires, which is why OnInitialize itself is heard as
  // the first event.
  facade_.Initialize({});
  EXPECT_EQ(receiver_->Registrations(), 2);
  EXPECT_TRUE(facade_.LoadResource(kPackage));
  EXPECT_EQ(Names(heard_),
            (Strings{"OnInitialize", "OnResourceVersion", "OnResourceModelItem", "OnResourceModelItem"}));
}

TEST_F(FacadeTest, EveryCallbackEndsBeforeTheNextEventIsFired) {
  // A second receiver that fires into the first while it hears an item: the nested event lands
  // between the item and the next one.
  auto& observer = runtime_.Get<EventObserver>();
  // Registered after the recording receiver, so for each item the recorder notes the item first
  // and then the path event fired from here.
  observer.Register("OnResourceModelItem",
                    [&](const value::Values&) { observer.Fire("OnResourceModelItemPath"); });
  EXPECT_TRUE(facade_.LoadResource(kPackage));
  EXPECT_EQ(Names(heard_), (Strings{"OnResourceVersion", "OnResourceModelItem", "OnResourceModelItemPath",
                                    "OnResourceModelItem", "OnResourceModelItemPath"}));
}

TEST_F(FacadeTest, ALoadThatCannotReadItsRecordAnswersFalseAndFiresNothing) {
  glimmora::testing::TempDir dir;
  const std::string noRecord = (dir.path() / "other.json").string();
  // Valid JSON without the Halvine3D record: the file is found and read, but the load is refused
  // all the same.
  std::ofstream(noRecord) << R"({"Other": {"Version": "1"}})";
  const struct {
    const char* name;
    std::function<bool(halvine3D&)> load;
    std::string logged;
  } cases[] = {
      {"missing package", [](halvine3D& f) { return f.LoadResource("test:pkg/top/missing.json"); },
       "json file:test:pkg/top/missing.json not exist"},
      {"missing background", [](halvine3D& f) { return f.LoadBackground("test:pkg/top/missing.json"); },
       "json file:test:pkg/top/missing.json not exist"},
      {"missing physics", [](halvine3D& f) { return f.LoadPhysics("test:pkg/top/missing.json"); },
       "json file:test:pkg/top/missing.json not exist"},
      {"missing skeleton",
       [](halvine3D& f) {
         // The case answers false by itself to fit the shared check; what it really tests is that
         // no event is fired, not even the root path, and that the error is logged.
         f.LoadSkeleton(true, "test:pkg/nowhere");
         return false;
       },
       "json file:test:pkg/nowhere/config.json not exist"},
      {"no record", [&](halvine3D& f) { return f.LoadResource(noRecord); },
       "halvine3d: no Halvine3D record in " + noRecord},
      {"no folder", [](halvine3D& f) { return f.LoadResource("Halvine3D1.json"); },
       "halvine3d: no folder in the path Halvine3D1.json"},
      {"unset prefix", [](halvine3D& f) { return f.LoadResource("proj:pkg/Halvine3D1.json"); },
       "no folder is set for proj:"},
      {"no extension", [](halvine3D& f) { return f.LoadBackground("test:pkg/top"); },
       "halvine3d: no folder in the path test:pkg/top"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so an error logged by an earlier one cannot satisfy the check;
    // several cases expect the same text.
    corelib::LogCapture log;
    heard_.clear();
    EXPECT_FALSE(c.load(facade_)) << c.name;
    EXPECT_TRUE(heard_.empty()) << c.name;
    // The cases without a usable folder differ in cause: a bare file name has no folder part,
    // "proj:" has no root set, and "test:pkg/top" does not end in a file name with an extension.
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.name;
  }
}

TEST_F(FacadeTest, TheScriptModuleDrivesTheSameFacadeWithAColonOrADot) {
  const value::TablePtr module = runtime_.Get<script::ScriptHost>().Module("halvine3d.halvine3d").asTable();
  ASSERT_TRUE(module);
  const value::Value self(module);
  // A colon call: the module comes first as self and the path after it.
  EXPECT_EQ(value::CallFirst(module->rawget("LoadResource"), {self, value::Value(kPackage)}),
            value::Bool(true));
  // A dot call without self; 0.5 must be taken as the time and not be dropped as if it were the
  // module.
  value::Call(module->rawget("Update"), {value::Num(0.5)});
  value::Call(module->rawget("LoadSkeleton"), {self, value::Bool(true)});
  EXPECT_EQ(Names(heard_),
            (Strings{"OnResourceVersion", "OnResourceModelItem", "OnResourceModelItem", "OnUpdate",
                     "OnResourceRootPath", "OnResourceVersion", "OnResourceSkeleton"}));
  // Index 3 is the update, after one version and two items.
  EXPECT_EQ(PayloadTable(heard_[3])->rawget(1), value::Num(0.5));
}

// Arguments of the wrong kind are refused by name and position, the facade untouched; a colon call
// counts its arguments after the table.
TEST_F(FacadeTest, TheScriptModuleRefusesArgumentsOfTheWrongKind) {
  const value::TablePtr module = runtime_.Get<script::ScriptHost>().Module("halvine3d.halvine3d").asTable();
  ASSERT_TRUE(module);
  const value::Value self(module);
  struct Case {
    const char* operation;
    value::Values args;
    const char* logged;
  };
  // The position is counted after self: {self, true} fails at argument 1, while {true, 2} has no
  // self and fails at argument 2. With self alone, the missing path is refused as argument 1.
  const Case cases[] = {
      {"LoadResource", {value::Num(5)}, "halvine3D.LoadResource: argument 1 is refused"},
      {"LoadResource", {self, value::Bool(true)}, "halvine3D.LoadResource: argument 1 is refused"},
      {"LoadSkeleton", {value::Bool(true), value::Num(2)}, "halvine3D.LoadSkeleton: argument 2 is refused"},
      {"LoadPhysics", {self}, "halvine3D.LoadPhysics: argument 1 is refused"},
  };
  for (const Case& c : cases) {
    corelib::LogCapture log;
    heard_.clear();
    // A refused call answers no value at all, not false, which a script could take for a load that
    // failed.
    EXPECT_TRUE(value::CallFirst(module->rawget(c.operation), c.args).isAbsent()) << c.logged;
    EXPECT_TRUE(heard_.empty()) << c.logged;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged)) << c.logged;
  }
}

// A package script reaches the facade, the vocabulary and CreateInovation by require.
TEST_F(FacadeTest, AScriptRequiresTheFacadeAndDrivesItWithItsOwnReceiver) {
  auto& host = runtime_.Get<script::ScriptHost>();
  // OnPose takes self and the list, and writes entries 1 and 4 as one text, so a row shows both
  // the time and whether a rotation came along.
  const script::CompileResult compiled = host.CompileText("test:avatar.lua", R"(
    local halvine3D = require("halvine3d.halvine3d")
    local defined = require("halvine3d.defined")
    local Utility = require("halvine3d.utility")
    local seen = { rows = {} }
    function seen.OnPose(self, list) self.rows[#self.rows + 1] = tostring(list[1]) .. "/" .. tostring(list[4]) end
    return { seen = seen, halvine3D = halvine3D, defined = defined, Utility = Utility }
  )");
  // Stops with the compiler's message, because the chunk must not be run if compiling failed.
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  const std::optional<value::Value> result = host.Run(compiled.chunk);
  ASSERT_TRUE(result && result->asTable());
  const value::TablePtr module = result->asTable();
  const value::Value seen = module->rawget("seen");
  const value::Value utility = module->rawget("Utility");
  // Binds seen to its method: the callback is later called with the payload alone, and OnPose
  // still gets seen as self.
  const value::Value callback = value::CallFirst(utility.asTable()->rawget("CreateInovation"),
                                                 {seen, seen.asTable()->rawget("OnPose")});
  // The callback is captured by value, so the registration keeps its own copy after this test's
  // local is gone.
  runtime_.Get<EventObserver>().Register(
      Event::ON_UPDATE_POSE, [callback](const value::Values& payload) { value::Call(callback, payload); });
  const value::Value facade = module->rawget("halvine3D");
  // Only time and points are given. Offset and rotation stay empty, so the list's entry 4 is nil
  // and the row reads "0.5/nil".
  ASSERT_TRUE(host.Call(facade, "UpdatePose", {value::Num(0.5), value::Value(value::Table::Make())}));
  EXPECT_TRUE(seen.asTable()->rawget("rows").asTable()->rawget(1).isText("0.5/nil"));
  EXPECT_TRUE(module->rawget("defined")
                  .asTable()
                  ->rawget("Event")
                  .asTable()
                  ->rawget("ON_UPDATE_POSE")
                  .isText("OnUpdatePOSE"));
  // The recording receiver hears the same fire, so the script's call went through the runtime's
  // shared observer.
  EXPECT_EQ(Names(heard_), Strings{"OnUpdatePOSE"});
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
