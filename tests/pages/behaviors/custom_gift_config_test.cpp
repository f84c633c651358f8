// The custom gift configuration: its members, the types it answers by name, the file its packaging
// writes into the gift folder, and its lists (gaps and node references) through a scene bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "gift_fixture.h"
#include "pages/behaviors/custom_gift_config.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/material_property.h"
#include "platform/tamrixcore/script_component.h"
#include "value/table.h"

namespace glimmora::pages::behaviors::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using nlohmann::json;
using value::Table;
using value::TablePtr;
using value::Value;

// The type codes a group can carry in attributeTypeList. A group stored without a code counts as
// kTexture and is packaged as "Path"; kColor is packaged as "Color".
constexpr std::int64_t kTexture = tamrixcore::VT_TEXTURE2D;
constexpr std::int64_t kColor = tamrixcore::VT_COLOR;

// asString answers null for a value that is not text, so such a value reads as "" here and fails
// the comparison instead of being dereferenced.
std::string TextOf(const Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

// A slot is a two-entry list, the name at 1 and the valid flag at 2. Packaging leaves out a slot
// whose flag is false.
TablePtr Slot(const char* name, bool valid) {
  return Table::List({Value(name), value::Bool(valid)});
}

// Gives each test a fresh configuration and fills its lists by index. The lists are tied together
// by arithmetic alone: the nodes of group g start at (g-1)*100+1 and the slots of node n at
// (n-1)*20+1. So node 201 is the first of group 3, and its first slot is 4001.
class GiftConfig : public GiftScene {
 protected:
  void SetUp() override {
    GiftScene::SetUp();
    config = Make<CustomGiftConfigBehavior>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use config without
    // checking it again.
    ASSERT_TRUE(config);
  }
  // Leaving the type out leaves a gap in the type list; that is how a test asks for the default
  // type.
  void Group(std::int64_t index, const char* name, std::optional<std::int64_t> type = std::nullopt) {
    // The getter answers the stored list itself, so writing into its answer changes the
    // configuration. With a copy these helpers would have no effect.
    config->GetAttributeList()->rawset(index, Value(name));
    if (type) config->GetAttributeTypeList()->rawset(index, value::Int(*type));
  }
  void NodeAt(std::int64_t index, const std::string& name) {
    config->GetNodeList()->rawset(index, Value(Node(name)));
  }
  // Packages the behaviour and answers the file it wrote.
  json Package() {
    const Value answer = config->Package();
    const Table* list = answer.tablePointer();
    // The answer lists the one file in its "gift:" form, while the file itself is read from the
    // fixture's folder below.
    EXPECT_TRUE(list && list->length() == 1 && TextOf(list->at(1)) == "gift:custom_gift_config.json");
    std::ifstream in(dir / "custom_gift_config.json");
    EXPECT_TRUE(in) << "the file is written into the gift folder";
    // The false switches parse exceptions off: broken JSON comes back as a discarded value, and a
    // file that did not open as a null one.
    return in ? json::parse(in, nullptr, false) : json();
  }

  std::shared_ptr<CustomGiftConfigBehavior> config;
};

TEST_F(GiftConfig, MembersAreRegisteredInStoredOrderWithTheirDefaults) {
  const TablePtr members = config->get("__members").asTable();
  ASSERT_TRUE(members);
  std::vector<std::string> names;
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(TextOf(members->at(i)));
  // Comparing the vectors checks the order as well as the names, so a member that is added or
  // moved has to be changed here too.
  EXPECT_EQ(names, (std::vector<std::string>{"fps", "width", "height", "playWidth", "playHeight", "version",
                                             "nodeList", "attributeGroupList", "attributeTypeList",
                                             "textureSlotList", "renderMatNameList", "colorSlotList"}));
  EXPECT_EQ(config->rawget("fps").asNumber(), 30.0);
  EXPECT_EQ(config->rawget("version").asNumber(), 1.0);
  for (const char* size : {"width", "height", "playWidth", "playHeight"})
    EXPECT_EQ(config->rawget(size).asNumber(), 0.0) << size;
  // nodeList holds references to scene nodes and is registered as such; the group list holds plain
  // names.
  EXPECT_TRUE(core::isMemberTypeReference(Value(config), "nodeList"));
  EXPECT_FALSE(core::isMemberTypeReference(Value(config), "attributeGroupList"));
}

TEST_F(GiftConfig, GettersAnswerTheStoredListsAndSettersStoreWhatTheyAreGiven) {
  struct Case {
    const char* member;
    const char* getter;
    const char* setter;
  };
  // The accessor names do not follow from the member names: attributeGroupList answers to
  // GetAttributeList and renderMatNameList to GetRenderMatList. Each row therefore spells out all
  // three.
  for (const Case& c : {Case{"nodeList", "GetNodeList", "SetNodeList"},
                        Case{"attributeGroupList", "GetAttributeList", "SetAttributeList"},
                        Case{"attributeTypeList", "GetAttributeTypeList", "SetAttributeTypeList"},
                        Case{"textureSlotList", "GetTextureSlotList", "SetTextureSlotList"},
                        Case{"renderMatNameList", "GetRenderMatList", "SetRenderMatList"},
                        Case{"colorSlotList", "GetColorSlotList", "SetColorSlotList"}}) {
    SCOPED_TRACE(c.member);
    const TablePtr given = Table::List({Value("a")});
    // The call goes by name, as a script would make it, so an accessor that exists in C++ but is
    // not reachable by its name fails here.
    core::CallMethod(Value(config), c.setter, {Value(given)});
    // This compares pointers, not contents: an equal copy of the list would fail.
    EXPECT_EQ(config->rawget(c.member).asTable(), given) << "the setter stores the list itself";
    const value::Values got = core::CallMethod(Value(config), c.getter);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].asTable(), given) << "the getter answers the stored list, not a copy";
    EXPECT_EQ(core::GetScriptValue(Value(config), c.member).asTable(), given);
  }
}

TEST_F(GiftConfig, ThePackagedFileHoldsTheNamedGroupsTheirNodesAndTheirValidSlots) {
  // The values differ from one another, so a swapped pair such as preview and play width shows.
  // JSON numbers compare by value, so 720 matches whether it was written as an integer or as a
  // float.
  config->rawset("fps", value::Int(25));
  config->rawset("width", value::Num(720));
  config->rawset("height", value::Num(1280));
  config->rawset("playWidth", value::Num(360));
  config->rawset("playHeight", value::Num(640));
  config->rawset("version", value::Int(3));
  Group(1, "wrap");  // texture by default
  // Nodes 2 and 5 lie in group 1's block; their slots start at (2-1)*20+1 = 21 and (5-1)*20+1 =
  // 81.
  NodeAt(2, "box");
  NodeAt(5, "lid");
  NodeAt(101, "bow");  // group 2's block: written only when group 2 is named
  NodeAt(201, "ribbon_mesh");
  config->GetTextureSlotList()->rawset(21, Value(Slot("_MainTex", true)));
  // Index 22 is the second slot of node 2 and 81 the first of node 5. Both flags are false, so
  // "box" keeps one slot and "lid" gets an empty SlotList, not a missing one.
  config->GetTextureSlotList()->rawset(22, Value(Slot("_Mask", false)));
  config->GetTextureSlotList()->rawset(81, Value(Slot("_LidTex", false)));
  Group(3, "ribbon", kColor);
  // Index 4001 is the first slot of node 201. That node belongs to a colour group, which does not
  // take its slots from the texture list, so even a valid entry stays out.
  config->GetTextureSlotList()->rawset(200 * 20 + 1, Value(Slot("_Tint", true)));  // texture list only
  // Index 51 is past the groups that packaging writes, so this name must not appear in the file.
  Group(51, "beyond");

  const json file = Package();
  EXPECT_EQ(file["Version"], 3);
  EXPECT_EQ(file["Fps"], 25);
  EXPECT_EQ(file["Size"]["PreviewSize"]["Width"], 720);
  EXPECT_EQ(file["Size"]["PreviewSize"]["Height"], 1280);
  EXPECT_EQ(file["Size"]["PlaySize"]["Width"], 360);
  EXPECT_EQ(file["Size"]["PlaySize"]["Height"], 640);
  // Comparing the whole array also catches an extra group, node or key. The order of array entries
  // counts, that of object keys does not.
  const json expected = json::parse(R"([
    {"AttributeName": "wrap", "DataType": "Path", "Index": 1, "NodeList": [
      {"Name": "box", "Index": 2, "SlotList": [{"Name": "_MainTex", "Index": 21}]},
      {"Name": "lid", "Index": 5, "SlotList": []}]},
    {"AttributeName": "ribbon", "DataType": "Color", "Index": 3, "NodeList": [
      {"Name": "ribbon_mesh", "Index": 201, "SlotList": []}]}])");
  EXPECT_EQ(file["Attributes"], expected) << file.dump();

  // Naming group 2 is enough to bring in node 101, which was stored all along. Groups are written
  // by rising index, so it lands between "wrap" and "ribbon".
  Group(2, "bow");
  const json named = Package();
  ASSERT_EQ(named["Attributes"].size(), 3u) << "the file is replaced";
  EXPECT_EQ(named["Attributes"][1]["AttributeName"], "bow");
  EXPECT_EQ(named["Attributes"][1]["NodeList"],
            json::parse(R"([{"Name": "bow", "Index": 101, "SlotList": []}])"));
}

TEST_F(GiftConfig, WithoutGroupsTheFileStillHoldsItsSizeAndAnEmptyAttributeList) {
  const json file = Package();
  ASSERT_TRUE(file.contains("Size"));
  EXPECT_TRUE(file["Size"]["PreviewSize"].contains("Width"));
  // An empty object or null would count as empty too, so the kind is checked first.
  ASSERT_TRUE(file["Attributes"].is_array()) << file.dump();
  EXPECT_TRUE(file["Attributes"].empty());
}

TEST_F(GiftConfig, AGroupOfAnotherTypeIsWrittenAsAPathWithoutSlotsAndLoggedForEverySlot) {
  // VT_FLOAT is neither of the two supported types: the DataType falls back to "Path", but the
  // slots are not read, so the valid slot at index 1 is dropped.
  Group(1, "odd", tamrixcore::VT_FLOAT);
  NodeAt(1, "n");
  config->GetTextureSlotList()->rawset(1, Value(Slot("_MainTex", true)));
  LogCapture log;
  const json file = Package();
  EXPECT_EQ(file["Attributes"][0]["DataType"], "Path");
  EXPECT_EQ(file["Attributes"][0]["NodeList"][0]["SlotList"], json::array());
  // The error comes once per slot index, not per stored slot: node 1 owns the indices 1 to 20, and
  // only the first is filled.
  std::size_t count = 0;
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error && line.text == "Package gift, groupType is invalid0") ++count;
  EXPECT_EQ(count, 20u) << "once for every slot index of the node's block";
}

TEST_F(GiftConfig, ASaveThatFailsIsLoggedWithThePathAndTheAnswerStays) {
  // The gift folder is set to a plain file, so no file can be created below that path.
  const std::string notAFolder = dir.Write("plain.txt", "x");
  files.SetGiftResourcePath(notAFolder);
  LogCapture log;
  // Called directly, because the fixture's Package() would itself report the absent file as a
  // failure.
  const Value answer = config->Package();
  ASSERT_TRUE(answer.tablePointer());
  EXPECT_EQ(TextOf(answer.tablePointer()->at(1)), "gift:custom_gift_config.json");
  bool named = false;
  // find(...) == 0 asks for a line that begins with this text; what follows the path is left open.
  for (const auto& line : log.Lines())
    named = named || (line.level == LogLevel::Error &&
                      line.text.find("plain.txt/custom_gift_config.json") != std::string::npos &&
                      line.text.find("CustomGiftConfigBehavior: cannot save") == 0);
  EXPECT_TRUE(named) << "the error names the path";
}

TEST_F(GiftConfig, TypesByNameComeFromWakeUpOutsideTheEditorAndAnewInIt) {
  // Groups 2 and 4 share a name but not a type, so the answer tells which of them was kept.
  Group(1, "wrap");
  Group(2, "ribbon", kColor);
  Group(4, "ribbon", kTexture);
  {
    LogCapture log;
    // Outside the editor the names are collected here, so the groups have to be stored before this
    // call.
    config->Awake();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CustomGiftConfigBehavior duplicate name ribbon"));
  }
  EXPECT_EQ(config->GetAttributeTypeByName("wrap").asNumber(), kTexture);
  EXPECT_EQ(config->GetAttributeTypeByName("ribbon").asNumber(), kColor) << "the first type stays";
  // Nodes 101 and 301 open the blocks of groups 2 and 4. Group 1 has no node and still counts
  // among the three groups written.
  NodeAt(101, "a");
  NodeAt(301, "b");
  const json file = Package();
  ASSERT_EQ(file["Attributes"].size(), 3u) << "both groups of one name are written";

  // Stored after Awake, so the collected names do not hold it until the editor flag makes the
  // lookup search the list itself.
  Group(5, "late", kColor);
  {
    LogCapture log;
    EXPECT_TRUE(config->GetAttributeTypeByName("late").isAbsent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "attrName not found:late"));
  }
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  EXPECT_EQ(config->GetAttributeTypeByName("late").asNumber(), kColor) << "the editor searches anew";
  LogCapture log;
  EXPECT_TRUE(config->GetAttributeTypeByName("none").isAbsent());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "attrName not found:none"));
}

TEST_F(GiftConfig, ListsWithGapsComeBackFromABundleUnderTheirIndices) {
  tamrixcore::NodePtr holder = Node("holder");
  // Both nodes are children of the holder, so they travel in the same bundle as the list that
  // refers to them.
  tamrixcore::NodePtr second = Node("second", holder);
  tamrixcore::NodePtr fifth = Node("fifth", holder);
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(holder->CreateComponent(tamrixcore::CT_SCRIPT));
  config->GetNodeList()->rawset(2, Value(second));
  config->GetNodeList()->rawset(5, Value(fifth));
  Group(2, "two");
  Group(5, "five", kColor);
  config->GetTextureSlotList()->rawset(2, Value(Slot("_A", true)));
  config->GetColorSlotList()->rawset(5, Value(Slot("_B", false)));
  core::SetStaticID(*config, Value("gift-config"));
  // The instance is stored under its module path, the same key it is looked up by after loading.
  script->AddInstance(kCustomGiftConfigPath, Value(config));

  auto& bundles = runtime.Get<core::bundle::BundleSystem>();
  TablePtr memory = bundles.SerializeToMemoryTable(Value(holder));
  ASSERT_TRUE(memory);
  tamrixcore::ScenePtr target = Engine().GetSceneManager().CreateScene("read back");
  const auto result = runtime.Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Prefab, Value(target));
  ASSERT_TRUE(result.ok());
  tamrixcore::NodePtr copy;
  for (const auto& child : target->GetRootNode()->GetChildrens())
    if (child->GetName() == "holder") copy = child;
  ASSERT_TRUE(copy);
  auto copied = copy->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(copied);
  // The cast gives null if a plain table came back instead of an object of the class.
  auto loaded = std::dynamic_pointer_cast<CustomGiftConfigBehavior>(
      copied->Instances()->rawget(kCustomGiftConfigPath).asTable());
  ASSERT_TRUE(loaded) << "the class comes back by its module path";
  struct Case {
    const char* list;
    std::vector<std::int64_t> present;
  };
  // attributeTypeList holds index 5 alone, because Group(2, "two") gave no type.
  for (const Case& c :
       {Case{"nodeList", {2, 5}}, Case{"attributeGroupList", {2, 5}}, Case{"attributeTypeList", {5}},
        Case{"textureSlotList", {2}}, Case{"colorSlotList", {5}}}) {
    SCOPED_TRACE(c.list);
    TablePtr list = loaded->rawget(c.list).asTable();
    ASSERT_TRUE(list);
    // The gaps 1, 3 and 4 and the index past the end are checked too. A loader that closed the
    // gaps would put the entries at 1 and 2 and fail.
    for (std::int64_t i = 1; i <= 6; ++i) {
      const bool expected = std::find(c.present.begin(), c.present.end(), i) != c.present.end();
      EXPECT_EQ(!list->rawget(i).isAbsent(), expected) << "index " << i;
    }
  }
  auto node2 = loaded->GetNodeList()->rawget(std::int64_t{2}).asHandleOf<tamrixcore::Node>();
  auto node5 = loaded->GetNodeList()->rawget(std::int64_t{5}).asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(node2 && node5);
  EXPECT_EQ(node2->GetName(), "second");
  EXPECT_EQ(node5->GetName(), "fifth");
  // The original nodes have the same names but another parent, so this tells the copies from them.
  EXPECT_EQ(node2->GetParent(), copy) << "references resolve to the copies by static id";
  EXPECT_EQ(TextOf(loaded->GetColorSlotList()->rawget(std::int64_t{5}).tablePointer()->at(1)), "_B");
  Engine().GetSceneManager().DeleteScene(target);
}

TEST_F(GiftConfig, TheBehaviourFileAnswersAtItsModulePathAndForScenes) {
  for (const char* path : {kCustomGiftConfigPath, "scrs:behavior/CustomGiftConfigBehavior"}) {
    SCOPED_TRACE(path);
    auto made = std::dynamic_pointer_cast<CustomGiftConfigBehavior>(core::LoadBehavior(path));
    ASSERT_TRUE(made);
    EXPECT_EQ(core::GetTypeNameText(Value(made)), "CustomGiftConfigBehavior");
    EXPECT_EQ(made->rawget("fps").asNumber(), 30.0);
  }
}

}  // namespace
}  // namespace glimmora::pages::behaviors::test
