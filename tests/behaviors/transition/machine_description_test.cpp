// The description of a sticker state machine as the effect editor meets it: defaults, the tags the
// inspector receives, the visibility rule, the property choices, the reference setters, the mutex
// group button, and the stored form read back from a scene bundle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviors/support/engine_content.h"
#include "behaviors/support/machines.h"
#include "behaviors/support/switchboard.h"
#include "behaviors/transition/sticker_behavior_btn.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/json_form.h"
#include "core/object_model.h"
#include "core/state/object_state_wrapper.h"
#include "platform/corelib/log.h"
#include "platform/editor/inspector.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"
#include "value/text_form.h"

namespace glimmora::behaviors::testing {
namespace {

using transition::kStickerTransitionPath;

// Fetched from the current runtime on each call, so tags, choices, picks and button presses in
// these tests all go through the same registered service the editor uses.
editor::Inspector& Inspector() {
  return runtime::Current().Get<editor::Inspector>();
}

// The members the inspector shows of an object drawn under a holder's tag.
std::vector<std::string> Shown(const value::Value& object, const value::Value& holderTag) {
  // The holder's tag is passed on because the visibility rule sits in it, not in the object's own
  // type. Hidden members are dropped and the rest keep the inspector's order, so callers can
  // compare whole lists.
  std::vector<std::string> names;
  for (const editor::InspectedMember& m : Inspector().Inspect(object, holderTag))
    if (m.shown) names.push_back(m.name);
  return names;
}

// Choices come as a table counted from 1 whose entries hold the stored value under "value". A
// result that is no table gives an empty list, so a test for "no choices" accepts either form.
std::vector<std::string> Names(const value::Value& choices) {
  std::vector<std::string> names;
  if (const value::Table* list = choices.tablePointer())
    for (std::int64_t i = 1; i <= list->length(); ++i)
      names.push_back(value::ToText(list->at(i).asTable()->rawget("value")));
  return names;
}

using Strings = std::vector<std::string>;

TEST(StickerMachineDescription, MembersInStoredOrderWithTheirDefaultsAndTags) {
  auto machine = StickerBehaviorDesc::Make(glimmora::testing::Classes());
  struct Expected {
    value::Value object;
    Strings members;
  };
  // The item further down is made by itself, since a new group holds none. Inspecting needs just
  // the object, not a place in a machine.
  auto transition = machine->AddTransition();
  auto group = machine->AddMutexGroup();
  auto item = StickerMutexGroupItem::Make(glimmora::testing::Classes());
  // Each row gives the full member list in stored order. The vectors are compared element by
  // element, so a member that is moved, added or dropped fails its row.
  for (const Expected& e : {
           Expected{V(machine), {"version", "title", "transitions", "mutexGroups", "state"}},
           Expected{V(transition), {"id", "trigger", "action"}},
           Expected{V(transition->trigger()),
                    {"root", "category", "content", "behavior", "property", "condition", "list"}},
           Expected{V(transition->action()),
                    {"root", "category", "content", "behavior", "property", "value", "list", "toMutexGroup"}},
           Expected{V(group), {"group"}},
           Expected{V(item), {"category", "content", "behavior", "property"}},
       }) {
    Strings names;
    // No holder tag is given and the shown flag is not looked at, unlike in Shown, so members that
    // a category would hide are counted too.
    for (const editor::InspectedMember& m : Inspector().Inspect(e.object)) names.push_back(m.name);
    EXPECT_EQ(names, e.members) << core::GetTypeNameText(e.object);
  }
  EXPECT_EQ(machine->rawget("version"), value::Num(1));
  EXPECT_EQ(machine->rawget("state"), value::Value("stopped"));
  EXPECT_EQ(transition->rawget("id"), value::Value("transition"));
  EXPECT_EQ(item->rawget("category"), value::Value("content"));
  // Both halves of a transition lead back to the machine that owns it. The action's button relies
  // on reaching that machine, because the group it makes is added there.
  EXPECT_EQ(transition->trigger()->root(), machine);
  EXPECT_EQ(transition->action()->root(), machine);

  // The tags reach the inspector as registered.
  EXPECT_EQ(Inspector().Tag(V(machine), "version"), value::Value("dragInt"));
  // A tag is either plain text, as for "version", or a table with its kind under "type" and
  // further settings beside it. Readers of a tag have to expect both forms.
  EXPECT_EQ(Inspector().Tag(V(machine), "mutexGroups").asTable()->rawget("type"),
            value::Value("defaultClosed"));
  EXPECT_EQ(Inspector().Tag(V(transition->action()), "toMutexGroup").asTable()->rawget("type"),
            value::Value("button"));
  // The rule belongs to the member that holds the object: here the transition's "trigger" tag. For
  // elements of a list it lies one level deeper, under the list tag's "itemTag", so nested
  // triggers are covered as well.
  EXPECT_TRUE(Inspector().Tag(V(transition), "trigger").asTable()->rawget("shallShowItem").isFunction());
  EXPECT_TRUE(Inspector()
                  .Tag(V(transition->trigger()), "list")
                  .asTable()
                  ->rawget("itemTag")
                  .asTable()
                  ->rawget("shallShowItem")
                  .isFunction());
  EXPECT_TRUE(Inspector().Tag(V(group), "group").asTable()->rawget("itemTag").isTable());

  // The editor's choices, stored values as given.
  EXPECT_EQ(Names(Inspector().Choices(V(transition->trigger()), "condition")),
            (Strings{"off-on", "on-off", "on-on", "off-off", "on", "off"}));
  // An action can be "random" or "sequential" but is not offered "any". The order matters too,
  // being the order in which the editor lists the choices.
  EXPECT_EQ(Names(Inspector().Choices(V(transition->action()), "category")),
            (Strings{"all", "random", "sequential", "content", "behavior"}));
  // Names turns the stored values into text first, so this compares the words and not the type of
  // the values.
  EXPECT_EQ(Names(Inspector().Choices(V(transition->action()), "value")), (Strings{"true", "false"}));
  EXPECT_EQ(Names(Inspector().Choices(V(machine), "state")), (Strings{"started", "stopped"}));
}

TEST(StickerMachineDescription, TheVisibilityRuleFollowsTheCategory) {
  auto machine = StickerBehaviorDesc::Make(glimmora::testing::Classes());
  auto transition = machine->AddTransition();
  // Both tags are fetched once and reused for all the categories below. That works because the
  // rule is a function which looks at the object's category at the time of each call.
  const value::Value triggerTag = Inspector().Tag(V(transition), "trigger");
  const value::Value actionTag = Inspector().Tag(V(transition), "action");
  // A new transition: "all" with empty lists, only category and list shown (and the button).
  EXPECT_EQ(transition->trigger()->rawget("category"), value::Value("all"));
  EXPECT_EQ(transition->trigger()->list()->length(), 0);
  EXPECT_EQ(Shown(V(transition->trigger()), triggerTag), (Strings{"category", "list"}));
  EXPECT_EQ(Shown(V(transition->action()), actionTag), (Strings{"category", "list", "toMutexGroup"}));
  struct Case {
    const char* category;
    Strings trigger, action;
  };
  // The table holds one row per category, with "any" tried on the action too although its choices
  // lack it. A leaf category shows its one reference and hides the other, the list and the button.
  // An unknown category such as "other" leaves just the category itself, so the user can still
  // correct it.
  for (const Case& c : {
           Case{"any", {"category", "list"}, {"category", "list", "toMutexGroup"}},
           Case{"random", {"category", "list"}, {"category", "list", "toMutexGroup"}},
           Case{"sequential", {"category", "list"}, {"category", "list", "toMutexGroup"}},
           Case{"content",
                {"category", "content", "property", "condition"},
                {"category", "content", "property", "value"}},
           Case{"behavior",
                {"category", "behavior", "property", "condition"},
                {"category", "behavior", "property", "value"}},
           Case{"other", {"category"}, {"category"}},
       }) {
    SCOPED_TRACE(c.category);
    transition->trigger()->rawset("category", value::Value(c.category));
    transition->action()->rawset("category", value::Value(c.category));
    EXPECT_EQ(Shown(V(transition->trigger()), triggerTag), c.trigger);
    EXPECT_EQ(Shown(V(transition->action()), actionTag), c.action);
  }
  // An absent category is treated like an unknown one: the list goes, and the category stays
  // visible.
  transition->trigger()->rawset("category", value::Value());
  EXPECT_EQ(Shown(V(transition->trigger()), triggerTag), (Strings{"category"}));
  // The elements of a list and the items of a group are shown by the same rule through itemTag.
  auto sub = AddInner(*transition->action(), "content");
  // The sub-action is judged by its own category. Its parent was left at "other" by the last row
  // of the loop, yet the sub-action, being "content", shows four members.
  EXPECT_EQ(Shown(V(sub), Inspector().Tag(V(transition->action()), "list")),
            (Strings{"category", "content", "property", "value"}));
  auto group = machine->AddMutexGroup();
  auto item = StickerMutexGroupItem::Make(glimmora::testing::Classes());
  group->Append(item);
  // The item still has its default category "content", so "behavior" is hidden. It has no
  // condition or value to show, which leaves three names.
  EXPECT_EQ(Shown(V(item), Inspector().Tag(V(group), "group")), (Strings{"category", "content", "property"}));
  // Members of other objects are always shown.
  EXPECT_EQ(Shown(V(machine), {}).size(), 5u);
}

TEST(StickerMachineDescription, PropertyChoicesAndReferenceSetters) {
  EngineContent content;
  // Two entities of three frames each. Property names count entities from 1, so
  // "aniEntityArray=>2=>Play" below is the second and last one.
  auto book = content.FrameAnimation("book", 2, 3);
  auto board = Switchboard::Make();
  board->Set("Face", value::Bool(false));
  board->Set("Smile", value::Bool(false));
  auto machine = StickerBehaviorDesc::Make(glimmora::testing::Classes());
  auto trigger = machine->AddTransition()->trigger();
  const value::Value t = V(trigger);
  EXPECT_TRUE(Names(Inspector().Choices(t, "property")).empty()) << "no provider, no choices";
  // Pick goes through the registered setter, as the editor does, where rawset would just store the
  // value. The handle checked below comes from that setter. The category is still "all" here, so
  // the choices do not wait for it to become "behavior".
  ASSERT_TRUE(Inspector().Pick(t, "behavior", board->AsValue()));
  EXPECT_EQ(Names(Inspector().Choices(t, "property")), (Strings{"Face", "Smile"}));
  ASSERT_NE(trigger->refs().HeldHandle(), nullptr) << "picking makes the handle";
  // With both references the content's properties are offered, whatever the category.
  ASSERT_TRUE(Inspector().Pick(t, "content", EngineContent::V(book)));
  // Set after the content was picked, to show that the category does not decide: the choices still
  // come from the book although "behavior" now names the board.
  trigger->rawset("category", value::Value("behavior"));
  const Strings bookNames = Names(Inspector().Choices(t, "property"));
  // Looked up by name, so the test does not depend on which other properties the book offers.
  EXPECT_NE(std::find(bookNames.begin(), bookNames.end(), "aniEntityArray=>2=>Play"), bookNames.end());
  EXPECT_EQ(trigger->rawget("behavior"), board->AsValue()) << "a trigger keeps its other reference";
  // The handle the content pick made keeps testing the content after the category switched.
  trigger->rawset("property", value::Value("aniEntityArray=>1=>Play"));
  // "off" holds while entity 1 is not playing. The first Test is therefore true, and it can turn
  // false only if the handle really watches the book and not the board.
  trigger->rawset("condition", value::Value("off"));
  EXPECT_TRUE(trigger->Test());
  // The component counts entities from 0, the property names from 1, so Play(0) starts the entity
  // named by "aniEntityArray=>1=>Play". The update that follows lets the tracker take in the
  // change before the trigger is tested again.
  book->Play(0);
  core::ObjectStateWrapper::Update();
  EXPECT_FALSE(trigger->Test()) << "entity 1 of the book plays";
  // Picking none releases without a new handle.
  ASSERT_TRUE(Inspector().Pick(t, "content", value::Value()));
  // The board was picked earlier as the behaviour, yet no handle for it takes the place of the one
  // released.
  EXPECT_EQ(trigger->refs().handle, nullptr);

  // An item: picking a behaviour clears its content; the choices follow its category.
  auto item = StickerMutexGroupItem::Make(glimmora::testing::Classes());
  const value::Value i = V(item);
  ASSERT_TRUE(Inspector().Pick(i, "content", EngineContent::V(book)));
  EXPECT_FALSE(Names(Inspector().Choices(i, "property")).empty());
  // Unlike a trigger, an item holds one reference at a time. Picking the behaviour drops the
  // content but leaves the category at "content", so the choices are empty until the category is
  // switched as well.
  ASSERT_TRUE(Inspector().Pick(i, "behavior", board->AsValue()));
  EXPECT_TRUE(item->rawget("content").isAbsent());
  EXPECT_TRUE(Names(Inspector().Choices(i, "property")).empty()) << "category content, no content";
  item->rawset("category", value::Value("behavior"));
  EXPECT_EQ(Names(Inspector().Choices(i, "property")), (Strings{"Face", "Smile"}));
  // The item was added to no group, so destroying the machine would not reach it and it has to be
  // released on its own.
  item->Release();
  machine->Destroy();
}

TEST(StickerMachineDescription, TheButtonMakesAGroupOfTheDirectContentAndBehaviourSubActions) {
  EngineContent content;
  auto book = content.FrameAnimation("book", 1, 3);
  auto board = Switchboard::Make();
  auto machine = StickerBehaviorDesc::Make(glimmora::testing::Classes());
  auto action = machine->AddTransition()->action();
  // The action gets three sub-actions in this order: a content leaf, an inner "all" and a
  // behaviour leaf. One leaf switches on and the other off, to show that the value has no say in
  // what becomes an item.
  AddLeaf(*action, EngineContent::V(book), "aniEntityArray=>1=>Play", true);
  auto inner = AddInner(*action, "all");
  // This leaf sits one level down. It must not turn up in the group, because the button looks at
  // direct sub-actions and does not descend.
  AddLeaf(*inner, board->AsValue(), "Deep", true);
  AddLeaf(*action, board->AsValue(), "Face", false);
  ASSERT_TRUE(Inspector().Press(V(action), "toMutexGroup"));
  ASSERT_EQ(machine->mutexGroups()->length(), 1);
  auto* group = transition::ElementAs<StickerMutexGroup>(*machine->mutexGroups(), 1);
  ASSERT_NE(group, nullptr);
  // Three sub-actions give two items: the inner action is skipped and leaves no gap, so the
  // behaviour leaf, third in the action, is second in the group.
  ASSERT_EQ(group->group()->length(), 2);
  auto* first = transition::ElementAs<StickerMutexGroupItem>(*group->group(), 1);
  auto* second = transition::ElementAs<StickerMutexGroupItem>(*group->group(), 2);
  EXPECT_EQ(first->rawget("category"), value::Value("content"));
  EXPECT_EQ(first->rawget("content"), EngineContent::V(book));
  EXPECT_TRUE(first->rawget("behavior").isAbsent());
  EXPECT_EQ(first->rawget("property"), value::Value("aniEntityArray=>1=>Play"));
  EXPECT_EQ(second->rawget("category"), value::Value("behavior"));
  EXPECT_EQ(second->rawget("behavior"), board->AsValue());
  EXPECT_EQ(second->rawget("property"), value::Value("Face"));
  EXPECT_EQ(first->refs().handle, nullptr) << "items filled directly get their handles at first use";
  // An action without such sub-actions yields an empty group; the action is unchanged.
  auto lone = machine->AddTransition()->action();
  AddInner(*lone, "all");
  ASSERT_TRUE(Inspector().Press(V(lone), "toMutexGroup"));
  // The new group goes to the end, so the first one keeps its index and the empty one is found at
  // 2.
  EXPECT_EQ(machine->mutexGroups()->length(), 2);
  EXPECT_EQ(transition::ElementAs<StickerMutexGroup>(*machine->mutexGroups(), 2)->group()->length(), 0);
  // Still the two leaves and the inner action: the button copies from the list and takes nothing
  // out of it.
  EXPECT_EQ(action->list()->length(), 3);
  EXPECT_FALSE(Inspector().Press(V(action), "category")) << "not a button";
}

// A scene with the machine on one node, a frame sequence on another and a switchboard behaviour on
// a third, written to a bundle and read back in a fresh scene.
class StoredMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    content.emplace();
    book = content->FrameAnimation("book", 2, 3);
    boardNode = content->scene->CreateNode(tamrixcore::CT_NODE);
    boardNode->SetName("board");
    content->scene->GetRootNode()->AttachNode(boardNode);
    board = Switchboard::Make();
    // The id is set before the board goes into its script component. The machine refers to the
    // board from another node, and the tests expect that reference to lead to the board read back.
    core::SetStaticID(*board, value::Value("b0a4d000000000000000000000000001"));
    board->Set("Face", value::Bool(false));
    // Instances are kept under their path. WriteAndRead looks the board up by this same text, so
    // the two have to stay equal.
    Script(boardNode)->InsertInstance(board->AsValue(), "scrs:behavior/switchboard");
    tamrixcore::NodePtr node = content->scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName("machine");
    content->scene->GetRootNode()->AttachNode(node);
    // Loaded by path and not built with Make, so the machine takes the route of a behaviour in a
    // scene. If the cast fails, the assertion below ends SetUp and the test body is not run.
    machine = std::dynamic_pointer_cast<StickerBehaviorDesc>(core::LoadBehavior(kStickerTransitionPath));
    ASSERT_NE(machine, nullptr);
    Script(node)->InsertInstance(V(machine), kStickerTransitionPath);
  }

  static std::shared_ptr<tamrixcore::ScriptComponent> Script(const tamrixcore::NodePtr& node) {
    // This creates the component and does not look for an existing one, so it is called once for
    // each node. Reading back uses GetComponentAs instead.
    return std::static_pointer_cast<tamrixcore::ScriptComponent>(
        node->CreateComponent(tamrixcore::CT_SCRIPT));
  }

  // Writes the scene, drops it and reads the bundle back; answers the machine read.
  std::shared_ptr<StickerBehaviorDesc> WriteAndRead() {
    const value::Value bytes =
        runtime::Current().Get<core::bundle::BundleSystem>().Serialize(value::Value(content->scene));
    // A fatal assertion cannot be used in a function that returns a value. A failed write is
    // recorded here, the run goes on with empty bytes, and the callers assert on the result.
    EXPECT_TRUE(bytes.isString());
    stored = bytes.isString() ? *bytes.asString() : std::string();
    const std::string path = dir / "machine.bundle";
    dir.Write("machine.bundle", stored);
    // Cleared before reading, so that these pointers can be set again only from the scene read. A
    // node that did not come back leaves null, not the old object.
    machine = nullptr;
    board = nullptr;
    book = nullptr;
    content.reset();
    read = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromPath(path);
    auto scene = read.scene.asHandleOf<tamrixcore::Scene>();
    if (!scene) return nullptr;
    std::shared_ptr<StickerBehaviorDesc> found;
    // Looking at direct children is enough, because SetUp attaches its nodes to the root. The book
    // is handled before the script check, which would otherwise skip a node that has no script
    // component.
    for (const tamrixcore::NodePtr& node : scene->GetRootNode()->GetChildrens()) {
      if (node->GetName() == "book")
        book = node->GetComponentAs<tamrixcore::FrameAnimationComponent>(tamrixcore::CT_FRAME_PLAYER);
      auto script = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
      if (!script) continue;
      if (node->GetName() == "machine")
        found = std::dynamic_pointer_cast<StickerBehaviorDesc>(
            script->Instances()->rawget(kStickerTransitionPath).asTable());
      if (node->GetName() == "board")
        board = std::dynamic_pointer_cast<Switchboard>(
            script->Instances()->rawget("scrs:behavior/switchboard").asTable());
    }
    return found;
  }

  // The stored machine's members, as the JSON form lists them.
  std::vector<std::string> StoredMachineKeys() const {
    std::optional<core::Json> json = core::bundle::BundleToJson(stored);
    std::vector<std::string> keys;
    if (!json) return keys;
    const std::string text = json->dump();
    // Each key is searched for from the machine's type name onwards. The answer follows the order
    // of the loop below and not the order in the text.
    const auto at = text.find("\"__typename\":\"StickerBehaviorDesc\"");
    if (at == std::string::npos) return keys;
    for (const char* key : {"version", "title", "transitions", "mutexGroups", "state"}) {
      const auto where = text.find(std::string("\"") + key + "\"", at);
      if (where != std::string::npos) keys.push_back(key);
    }
    return keys;
  }

  glimmora::testing::TempDir dir;
  // Optional so that WriteAndRead can end the first scene in the middle of a test, before the
  // bundle is read.
  std::optional<EngineContent> content;
  tamrixcore::NodePtr boardNode;
  std::shared_ptr<tamrixcore::FrameAnimationComponent> book;
  std::shared_ptr<Switchboard> board;
  std::shared_ptr<StickerBehaviorDesc> machine;
  std::string stored;
  // Kept as a member so that the result of the read lasts until the test ends, along with what it
  // holds.
  bundle_loading::LoadResult read;
};

TEST_F(StoredMachine, SavingAndReadingKeepsEveryMember) {
  machine->rawset("title", value::Value("flip books"));
  auto t = machine->AddTransition();
  t->rawset("id", value::Value("first"));
  Leaf(*t->trigger(), EngineContent::V(book), "aniEntityArray=>1=>Play", "on-off");
  // The trigger is a "content" leaf and gets a sub-trigger as well. The editor hides the list for
  // that category, but storing must keep it all the same.
  AddLeaf(*t->trigger(), board->AsValue(), "Face", "on");
  t->action()->rawset("category", value::Value("sequential"));
  AddLeaf(*t->action(), EngineContent::V(book), "aniEntityArray=>2=>Play", true);
  AddLeaf(*t->action(), board->AsValue(), "Face", false);
  AddGroup(*machine, {{EngineContent::V(book), "aniEntityArray=>1=>Play"}, {board->AsValue(), "Face"}});
  machine->SetState(value::Value("started"));
  for (int i = 0; i < 2; ++i) Frame({machine.get()});  // the sequential counter moves on; not stored
  // The machine is destroyed before saving, and its state is still read back as "started": Destroy
  // does not reset that member.
  machine->Destroy();

  // Capturing begins after the first machine was started, so the start message checked below can
  // come only from the machine read.
  corelib::LogCapture log;
  auto back = WriteAndRead();
  ASSERT_NE(back, nullptr);
  ASSERT_NE(board, nullptr);
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(back->started()) << "state read as started starts the machine";
  ASSERT_EQ(book->Entities().size(), 2u) << "the frame sequence's entities come back";
  EXPECT_EQ(book->Entities()[1]->Clock().Frames(), 3);
  EXPECT_TRUE(log.Contains("StickerBehaviorDesc OnStart"));
  EXPECT_EQ(back->rawget("title"), value::Value("flip books"));
  EXPECT_EQ(back->rawget("version"), value::Num(1));
  ASSERT_EQ(back->transitions()->length(), 1);
  auto* bt = transition::ElementAs<StickerTransitionDesc>(*back->transitions(), 1);
  ASSERT_NE(bt, nullptr);
  EXPECT_EQ(bt->rawget("id"), value::Value("first"));
  const auto& trigger = bt->trigger();
  // The root has to be the machine read back. A nested trigger must lead there too, which is
  // checked further down.
  EXPECT_EQ(trigger->root(), back);
  EXPECT_EQ(trigger->rawget("category"), value::Value("content"));
  EXPECT_EQ(trigger->rawget("content"), EngineContent::V(book));
  EXPECT_EQ(trigger->rawget("property"), value::Value("aniEntityArray=>1=>Play"));
  EXPECT_EQ(trigger->rawget("condition"), value::Value("on-off"));
  ASSERT_EQ(trigger->list()->length(), 1);
  auto* sub = transition::ElementAs<StickerTriggerDesc>(*trigger->list(), 1);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->rawget("behavior"), board->AsValue());
  EXPECT_EQ(sub->root(), back);
  const auto& action = bt->action();
  EXPECT_EQ(action->rawget("category"), value::Value("sequential"));
  EXPECT_EQ(action->seqentialCounter(), 1) << "a read sequential action starts at its first";
  ASSERT_EQ(action->list()->length(), 2);
  auto* second = transition::ElementAs<StickerActionDesc>(*action->list(), 2);
  // False is a real value and has to survive, while an empty reference is left out. Were the two
  // confused, the leaf would lose its value and request nothing.
  EXPECT_EQ(second->rawget("value"), value::Bool(false));
  EXPECT_TRUE(second->rawget("content").isAbsent()) << "empty references are left out";
  ASSERT_EQ(back->mutexGroups()->length(), 1);
  auto* group = transition::ElementAs<StickerMutexGroup>(*back->mutexGroups(), 1);
  ASSERT_EQ(group->group()->length(), 2);
  EXPECT_EQ(transition::ElementAs<StickerMutexGroupItem>(*group->group(), 2)->rawget("behavior"),
            board->AsValue());
  // A read action's button still adds groups.
  ASSERT_TRUE(Inspector().Press(V(action), "toMutexGroup"));
  // One group came from the bundle and one from the button, so the action read back reaches its
  // new machine.
  EXPECT_EQ(back->mutexGroups()->length(), 2);
  EXPECT_EQ(StoredMachineKeys(), (Strings{"version", "title", "transitions", "mutexGroups", "state"}));
  back->Destroy();
}

// The machine is written just as SetUp loaded it. The title has no default text, so it must come
// back absent and not as an empty string.
TEST_F(StoredMachine, AStoppedMachineWithoutTitleStoresNoState) {
  auto back = WriteAndRead();
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->started());
  EXPECT_TRUE(back->rawget("title").isAbsent());
  EXPECT_EQ(back->transitions()->length(), 0);
}

}  // namespace
}  // namespace glimmora::behaviors::testing
