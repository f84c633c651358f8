// The avatar vocabulary as scripts read it ("halvine3d.defined": Event, Materials, DefaultSkeleton),
// the material lookup, the folder of a path and CreateInovation.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/folder_of.h"
#include "avatar/halvine3d/utility.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

// Checks the vocabulary and its helpers from both sides: the C++ functions are called directly,
// while the script modules are fetched from the runtime's ScriptHost and read as the tables a
// script gets. The expected names and paths stand in Row tables, and the event and material checks
// pair an entry count with one lookup per row, so a missing, extra or changed entry fails. The
// remaining tests cover splitting a path, binding a method to its target, and taking an expression
// record into a table and back.
struct Row {
  const char* key;
  const char* text;
};

// Written out here, apart from the code's own table.
const Row kEventRows[] = {
    {"ON_INITIALIZE", "OnInitialize"},
    {"ON_RESOURCE_ROOTPATH", "OnResourceRootPath"},
    {"ON_RESOURCE_VERSION", "OnResourceVersion"},
    {"ON_RESOURCE_MODEL_LIST", "OnResourceModelList"},
    {"ON_RESOURCE_MODEL_ITEM", "OnResourceModelItem"},
    {"ON_RESOURCE_BACKGROUND", "OnResourceBackground"},
    {"ON_RESOURCE_SKELETON", "OnResourceSkeleton"},
    {"ON_RESOURCE_MODEL_ITEM_PATH", "OnResourceModelItemPath"},
    {"ON_RELEASE_RESOURCE", "OnReleaseResource"},
    {"ON_CREATE_MESH_NODE", "OnCreateMeshNode"},
    {"ON_CREATE_MESH_NODE_FINISHED", "OnCreateMeshNodeFinished"},
    {"ON_CREATE_SKELETON_FINISHED", "OnCreateSkeletonFinished"},
    {"ON_CREATE_MATERIAL", "OnCreateMaterial"},
    {"ON_CREATE_PHYSICS", "OnCreatePhysics"},
    {"ON_CREATE_BULLET_FINISHED", "OnCreatePhysicsFinished"},
    {"ON_UPDATE", "OnUpdate"},
    {"ON_UPDATE_IK", "OnUpdateIK"},
    {"ON_UPDATE_CL", "OnUpdateCL"},
    {"ON_UPDATE_POSE", "OnUpdatePOSE"},
    {"ON_CREATE_BLENDSHAPE_NODE", "OnCreateBlendshapeNode"},
    {"ON_UPDATE_EXPRESSION", "OnUpdateExpression"},
};
// Keys must match the module letter for letter, "Farbric" included. "Simple" and "Default" name
// the same script, so the 11 keys lead to 10 different scripts.
const Row kMaterialRows[] = {
    {"Skin", "scrs:halvine3d/model/material/skinmaterial"},
    {"Farbric", "scrs:halvine3d/model/material/farbricmaterial"},
    {"Hair", "scrs:halvine3d/model/material/hairmaterial"},
    {"Simple", "scrs:halvine3d/model/material/defaultmaterial"},
    {"Default", "scrs:halvine3d/model/material/defaultmaterial"},
    {"DollEye", "scrs:halvine3d/model/material/dolleyematerial"},
    {"Standard", "scrs:halvine3d/model/material/standardmaterial"},
    {"Standardibl", "scrs:halvine3d/model/material/standardiblmaterial"},
    {"StandardSkin", "scrs:halvine3d/model/material/standardskinmaterial"},
    {"DollHair", "scrs:halvine3d/model/material/dollhairmaterial"},
    {"Transparent", "scrs:halvine3d/model/material/transparentmaterial"},
};

// Counts by walking the whole table, whatever its keys are. The pointer is dereferenced at once,
// so the caller must have ruled out a null table.
std::size_t Entries(const value::TablePtr& table) {
  std::size_t n = 0;
  for (auto it = table->begin(); it != table->end(); ++it) ++n;
  return n;
}

TEST(VocabularyTest, TheScriptModuleHoldsExactlyTheEventsMaterialsAndDefaultSkeleton) {
  const value::Value defined = runtime::Current().Get<script::ScriptHost>().Module("halvine3d.defined");
  const value::TablePtr table = defined.asTable();
  // Fatal on purpose: the following lines dereference the table, so going on without one would
  // crash instead of reporting a failure.
  ASSERT_TRUE(table);
  EXPECT_EQ(Entries(table), 3u);
  const value::TablePtr events = table->rawget("Event").asTable();
  const value::TablePtr materials = table->rawget("Materials").asTable();
  ASSERT_TRUE(events && materials);
  // The lookups alone can't notice an extra entry: with 21 matching rows and a 22nd event in the
  // module they would all pass, and this count would not.
  EXPECT_EQ(Entries(events), std::size(kEventRows));
  for (const Row& row : kEventRows) EXPECT_TRUE(events->rawget(row.key).isText(row.text)) << row.key;
  EXPECT_EQ(Entries(materials), std::size(kMaterialRows));
  for (const Row& row : kMaterialRows) EXPECT_TRUE(materials->rawget(row.key).isText(row.text)) << row.key;
  EXPECT_TRUE(table->rawget("DefaultSkeleton").isText("docs:../../testcase/documents/3dhalvine2/skeleton"));
  // The C++ table's order is the vocabulary's.
  for (std::size_t i = 0; i < kEvents.size(); ++i) EXPECT_EQ(kEvents[i].identifier, kEventRows[i].key);
}

TEST(VocabularyTest, AMaterialTypeIsMatchedExactlyAndAnUnknownOneTakesDefault) {
  const Row cases[] = {
      {"Skin", "scrs:halvine3d/model/material/skinmaterial"},
      {"Transparent", "scrs:halvine3d/model/material/transparentmaterial"},
      {"skin", "scrs:halvine3d/model/material/defaultmaterial"},
      {"", "scrs:halvine3d/model/material/defaultmaterial"},
      {"Fabric", "scrs:halvine3d/model/material/defaultmaterial"},
  };
  // "Fabric" falls to the default because the known key is "Farbric", and "skin" because case
  // counts. The quotes in the message keep the empty key visible when it fails.
  for (const Row& c : cases) EXPECT_EQ(MaterialScript(c.key), c.text) << '"' << c.key << '"';
}

TEST(FolderOfTest, TheTextBeforeTheLastSlashOfAFileNameWithAnExtension) {
  const struct {
    const char* path;
    // An absent folder and an empty one are different answers: "/x.json" has a folder whose text
    // is empty, while "file.json" has none.
    std::optional<std::string> folder;
  } cases[] = {
      {"test:pkg/top/Halvine3D1.json", "test:pkg/top"},
      {"a/b.c1", "a"},
      {"a/b", std::nullopt},        // no extension
      {"file.json", std::nullopt},  // no "/"
      {"a/b.", std::nullopt},       // a dot with nothing after it
      {"a/b.j-s", std::nullopt},    // not letters or digits
      {"a.d/b", std::nullopt},      // the dot lies in a folder's name
      {"/x.json", ""},              // the root folder
      {"a/.json", "a"},             // a name that is only an extension
      {"docs:x/y/config.JSON", "docs:x/y"},
  };
  // For "a.d/b" the name after the last slash is "b", which has no dot, so the dot earlier in the
  // path must not count as an extension.
  for (const auto& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

struct Target {
  std::string name;
  // Joining all three parts in a fixed order makes a lost or swapped argument show in the text.
  std::string Join(const std::string& a, int b) const { return name + ":" + a + ":" + std::to_string(b); }
};

TEST(CreateInovationTest, CallsTheMethodWithTheTargetFirstAndAnswersItsResult) {
  const Target target{"t"};
  // The target is const, so the binding has to work through a pointer to const, which in turn
  // needs Join to be a const method.
  auto call = CreateInovation(&target, &Target::Join);
  EXPECT_EQ(call("x", 2), "t:x:2");

  // The module's dynamic form, as a script calls it.
  const value::Value utility = runtime::Current().Get<script::ScriptHost>().Module("halvine3d.utility");
  ASSERT_TRUE(utility.asTable());
  // Echoes its arguments and then appends how many there were, so the results reveal what the
  // binding passed on and in which order.
  const value::Value method(value::MakeFunction("method", [](const value::Values& args) {
    value::Values answer;
    for (const value::Value& v : args) answer.push_back(v);
    answer.push_back(value::Int(static_cast<std::int64_t>(args.size())));
    return answer;
  }));
  const value::Value self("self");
  // The script form takes the target before the method, as the C++ form does; CallFirst yields the
  // bound function as a single value.
  const value::Value bound = value::CallFirst(utility.asTable()->rawget("CreateInovation"), {self, method});
  // The bound target is put ahead of the two call arguments, so the method receives "self", 7 and
  // "y" and answers those three followed by the count 3.
  const value::Values results = value::Call(bound, {value::Int(7), value::Value("y")});
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(results[0].isText("self"));
  EXPECT_EQ(results[1], value::Int(7));
  EXPECT_TRUE(results[2].isText("y"));
  EXPECT_EQ(results[3], value::Int(3));
}

TEST(EmojiValueTest, TheExpressionRecordCrossesAsATableAndBack) {
  emoji::EmojiData data;
  // 0.75 and 0.25 are exact in binary, so the float weight can be compared for equality with the
  // literal 0.75 below.
  data.weights_dict = {{"jawOpen", 0.75f}, {"eyeBlinkLeft", 0.25f}};
  data.lookat = {0.1f, -0.2f, 0.9f};
  data.tongue = 0.5f;
  const value::Value record = EmojiValue(data);
  EXPECT_EQ(record.asTable()->rawget("weights_dict").asTable()->rawget("jawOpen"), value::Num(0.75));
  const emoji::EmojiData back = EmojiDataOf(record);
  EXPECT_EQ(back.weights_dict, data.weights_dict);
  EXPECT_EQ(back.lookat, data.lookat);
  EXPECT_EQ(back.tongue, 0.5f);
  // Anything else reads as the record's defaults.
  const emoji::EmojiData none = EmojiDataOf(value::Value("not a record"));
  EXPECT_TRUE(none.weights_dict.empty());
  // The default gaze is the unit vector along z, not zero, so a zero vector can't be used to
  // recognise a missing record.
  EXPECT_EQ(none.lookat, maths::vector3(0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
