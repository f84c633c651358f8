/*
 * Checks the edit scene and its game copy, the editsystem and fileutility script modules, and the
 * fact that these modules are absent outside the editor. Scenes are compared by static id and
 * content path, files by what lies in the test's own project folder, which scripts address as
 * "proj:". Script results come back as one Lua table that C++ then takes apart. The last test
 * makes the game copy in two ways, from bundle bytes and from memory tables, and requires the same
 * result from both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "editor_scene_fixture.h"
#include "editorscripts/content_paths.h"
#include "platform/corelib/static_id.h"
#include "platform/editor/edit_system.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "testing/table_difference.h"
#include "testing/test_class.h"
#include "value/text_form.h"

namespace glimmora::editorscripts {
namespace {

using EditSystemScripts = EditorScene;

// Every node's static id with its path and every component's with its class name, in tree order; the
// root node is each scene's own.
std::vector<std::pair<std::string, std::string>> Contents(const tamrixcore::Scene& scene) {
  std::vector<std::pair<std::string, std::string>> contents;
  for (const tamrixcore::NodePtr& node : scene.GetRootNode()->Subtree()) {
    // The root is left out because its id differs between an edit scene and its copy or a reloaded
    // scene, and editor-layer nodes because they are not part of the content being compared.
    if (node == scene.GetRootNode() || node->isLayer(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER)) continue;
    contents.emplace_back(node->GetStaticID(), NodePath(*node));
    for (const tamrixcore::ComponentPtr& c : node->GetComponents())
      contents.emplace_back(c->GetStaticID(), c->GetTypeName());
  }
  return contents;
}

TEST_F(EditSystemScripts, TheGameSceneHoldsTheEditScenesContentUnderTheSameContentPaths) {
  const tamrixcore::ScenePtr edit = scenes().EditScene();
  const tamrixcore::ScenePtr game = scenes().GameScene();
  ASSERT_TRUE(edit && game);
  EXPECT_NE(edit, game);
  // Looks up each edit-scene id in the game scene. The second lookup, in the edit scene, makes
  // sure that the game scene holds an object of its own and not a shared one.
  for (const auto& [id, what] : Contents(*edit)) {
    SCOPED_TRACE(what);
    const value::NativePtr copy = FindContent(*game, id).asHandle();
    ASSERT_TRUE(copy) << "under " << id;
    EXPECT_NE(copy, FindContent(*edit, id).asHandle()) << "a copy, not the edit scene's own";
  }
  // The same check by path instead of by id: one path must lead to two objects that carry the same
  // static id.
  for (const char* path :
       {"scene/cube", "scene/lamp", "scene/cube/RenderComponent", "scene/lamp/TransformComponent"}) {
    SCOPED_TRACE(path);
    const value::NativePtr inEdit = FindContent(*edit, path).asHandle();
    const value::NativePtr inGame = FindContent(*game, path).asHandle();
    ASSERT_TRUE(inEdit && inGame);
    EXPECT_EQ(inEdit->GetStaticID(), inGame->GetStaticID());
  }
}

TEST_F(EditSystemScripts, ScriptsSeeTheScenesTheSelectionThePlayStateAndTheSceneFile) {
  // GetContent of a throwaway command serves to get the lamp as a native node for Select. The
  // scenes are fetched after SetPlay, because starting play makes a fresh game copy and one
  // fetched earlier would no longer be the current game scene.
  const value::Value answer = Run(R"lua(
    local editsystem = require("editsystem")
    local command = require("window.editor.command.command")
    local lamp = command.extend("finding")():GetContent("scene/lamp")
    editsystem.Select(lamp)
    editsystem:SetPlay(true)
    return {file = editsystem.sceneFile, playing = editsystem.IsPlay(),
            edit = editsystem.GetEditScene(), game = editsystem:GetGameScene()})lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("file"), value::Value("proj:cube.scene"));
  EXPECT_EQ(t->get("playing"), value::Bool(true));
  EXPECT_TRUE(runtime_->Get<editor::EditSystem>().IsPlay());
  EXPECT_EQ(t->get("edit").asHandle(), scenes().EditScene());
  EXPECT_EQ(t->get("game").asHandle(), scenes().GameScene());
  ASSERT_TRUE(scenes().Selected());
  EXPECT_EQ(scenes().Selected()->GetName(), "lamp");
}

TEST_F(EditSystemScripts, OpeningAnotherSceneReplacesTheEditSceneAndAMissingOneKeepsIt) {
  const tamrixcore::ScenePtr first = scenes().EditScene();
  // Gives the loop two kinds of failure: a file that does not exist, and one that exists but can't
  // be read as a bundle.
  dir_.Write("broken.scene", "not a bundle");
  for (const char* path : {"proj:missing.scene", "proj:broken.scene"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(scenes().Open(path));
    EXPECT_EQ(scenes().EditScene(), first);
  }
  EXPECT_EQ(scenes().SceneFile(), "proj:cube.scene");
  WriteScene("second.scene");
  ASSERT_TRUE(scenes().Open("proj:second.scene"));
  EXPECT_NE(scenes().EditScene(), first);
  // Searched for in the manager's own list, since first still refers to the old scene whatever the
  // manager does with it.
  const auto& all = runtime_->Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes();
  EXPECT_EQ(std::count(all.begin(), all.end(), first), 0) << "the scene open before goes";
  EXPECT_EQ(scenes().SceneFile(), "proj:second.scene");
}

TEST_F(EditSystemScripts, ASavedSceneReadsBackWithItsContentUnderTheSameIds) {
  Run(R"lua(
    local manager = require("window.editor.command.command_manager")
    local create = require("window.editor.command.commands.create_component_command")
    manager.DoIt(create("scene/lamp", "LightComponent")))lua");
  EXPECT_TRUE(scenes().Changed());
  // Taken before saving, because Open replaces the edit scene. The later comparison covers ids,
  // paths, class names and their order.
  const auto saved = Contents(*scenes().EditScene());
  ASSERT_TRUE(scenes().Save(dir_ / "edit.scene"));
  EXPECT_FALSE(scenes().Changed());
  ASSERT_TRUE(scenes().Open("proj:edit.scene"));
  EXPECT_EQ(Contents(*scenes().EditScene()), saved);
  EXPECT_TRUE(FindContent(*scenes().EditScene(), "scene/lamp/LightComponent").asHandle());
}

// ---- fileutility ----

std::string Listing(const value::Value& listing) {
  // Turns a listing table into one line of text. Array entries are files and string keys are
  // sub-folders, so a folder "icons" holding a folder "deep" with f.jpg gives "icons{deep{f.jpg }
  // } ". Each entry ends in a space, and a value that is no table gives "nil".
  const value::Table* t = listing.tablePointer();
  if (!t) return "nil";
  std::string out;
  for (std::int64_t i = 1, n = t->length(); i <= n; ++i) out += value::ToText(t->at(i)) + " ";
  std::vector<std::string> folders;
  for (const auto& [key, inner] : *t)
    if (key.isString()) folders.push_back(*key.asString());
  // Iterating a table promises no order for its string keys, so the folder names are sorted. Files
  // are not sorted here, which means their order in the expected text is the one GetFilesInDir
  // gives.
  std::sort(folders.begin(), folders.end());
  for (const std::string& f : folders) out += f + "{" + Listing(t->get(f)) + "} ";
  return out;
}

struct ListingCase {
  const char* call;
  const char* listing;
};

TEST_F(EditSystemScripts, GetFilesInDirListsMatchingFilesAndWithRecursionTheSubFolders) {
  for (const char* file : {"assets/a.png", "assets/b.PNG", "assets/c.jpg", "assets/d.txt",
                           "assets/icons/e.png", "assets/icons/deep/f.jpg", "assets/empty/.keep"})
    dir_.Write(file, "x");
  // Rules the cases pin down: an empty filter lets every file through, an extension matches with
  // or without its dot and in either letter case, and sub-folders are listed only with recursion.
  // A folder without a match still appears, as empty{} does for '.jpg'. A missing folder or a path
  // that leaves the project gives nil.
  const ListingCase cases[] = {
      {"'proj:assets', false, {}", "a.png b.PNG c.jpg d.txt "},
      {"'proj:assets', false, {'.png'}", "a.png b.PNG "},
      {"'proj:assets', false, {'png', 'jpg'}", "a.png b.PNG c.jpg "},
      {"'proj:assets', true, {'.jpg'}", "c.jpg empty{} icons{deep{f.jpg } } "},
      {"'proj:assets/icons', true, {}", "e.png deep{f.jpg } "},
      {"'proj:assets/nothing', true, {}", "nil"},
      {"'proj:../outside', true, {}", "nil"},
  };
  for (const ListingCase& c : cases) {
    SCOPED_TRACE(c.call);
    const value::Value listing =
        Run(std::string("return require('fileutility').GetFilesInDir(") + c.call + ")");
    EXPECT_EQ(Listing(listing), c.listing);
  }
}

TEST_F(EditSystemScripts, MkDirMakesNestedFoldersAndCopyKeepsTheName) {
  dir_.Write("assets/a.png", "picture");
  // The copy needs the nested folder that MkDir makes in the field before it. The copy's target is
  // a folder, and the file keeps its own name inside it.
  const value::Value answer = Run(R"lua(
    local files = require("fileutility")
    return {made = files.MkDir("proj:out/one/two"), copied = files:copy("proj:assets/a.png", "proj:out/one/two"),
            missing = files.copy("proj:assets/none.png", "proj:out"),
            intoFile = files.copy("proj:assets/a.png", "proj:assets/a.png"),
            escape = files.MkDir("proj:../escaped"), bare = files.MkDir("/tmp/editor-escaped")})lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get("made"), value::Bool(true));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "out/one/two"));
  EXPECT_EQ(t->get("copied"), value::Bool(true));
  // Reads the copied file itself, since the answer true alone would not show that the content came
  // across.
  std::ifstream copied(dir_ / "out/one/two/a.png");
  std::stringstream text;
  text << copied.rdbuf();
  EXPECT_EQ(text.str(), "picture");
  EXPECT_EQ(t->get("missing"), value::Bool(false));
  EXPECT_EQ(t->get("intoFile"), value::Bool(false)) << "a file is no folder";
  EXPECT_EQ(t->get("escape"), value::Bool(false));
  // Looks at the disk as well as the answer: a refused path must not have been created either.
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "escaped"));
  EXPECT_EQ(t->get("bare"), value::Bool(false)) << "a full path under none of the folders";
  EXPECT_FALSE(std::filesystem::exists("/tmp/editor-escaped"));
}

// Holds std::string, not const char*, because some calls and answers are put together at run time
// from the test folder's path.
struct PathCase {
  std::string call;
  std::string answer;
};

TEST_F(EditSystemScripts, ParentFoldersAndRelativePaths) {
  // Normalised first, so that the root pasted into the calls and the expected answers has no dot
  // segments of its own.
  const std::string root = std::filesystem::path(dir_.path()).lexically_normal().string();
  // A parent keeps its trailing slash, a path that already ends in one is its own parent, and a
  // bare name has an empty parent. The last case starts with the root's text but climbs out of it
  // through "..", so it must come back unchanged; matching the prefix alone would wrongly shorten
  // it.
  const PathCase cases[] = {
      {"GetParentDirectory('proj:assets/a.png')", "proj:assets/"},
      {"GetParentDirectory('proj:a.png')", "proj:"},
      {"GetParentDirectory('a/b/')", "a/b/"},
      {"GetParentDirectory('plain')", ""},
      {"ConverToRelativePath('" + root + "/assets/a.png')", "proj:assets/a.png"},
      {"ConverToRelativePath('proj:x.png')", "proj:x.png"},
      {"ConverToRelativePath('/elsewhere/a.png')", "/elsewhere/a.png"},
      {"ConverToRelativePath('" + root + "/../a.png')", root + "/../a.png"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Run("return require('fileutility')." + c.call), value::Value(c.answer));
  }
}

TEST_F(EditSystemScripts, EditTextureMetaWritesTheImagesMetaFileThatGetTextureMetaThenFinds) {
  dir_.Write("assets/a.png", "picture");
  // The values differ so that each can be recognised in the file: 2 is the wrap mode, 3 the filter
  // and 4 the anisotropy. The "before" lookup has to run ahead of the write to show that no meta
  // file existed.
  const value::Value answer = Run(R"lua(
    local files = require("fileutility")
    local before = files.GetTextureMeta("proj:assets/a.png")
    local written = files.EditTextureMeta("proj:assets/a.png", true, 2, 3, 4, true)
    return {before = before, written = written, after = files.GetTextureMeta("proj:assets/a.png"),
            outside = files.EditTextureMeta("proj:../a.png", false, 1, 1, 1, false)})lua");
  const value::Table* t = answer.tablePointer();
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->get("before").isAbsent());
  // The meta file sits beside the image under the image's full name plus ".meta". The scripts get
  // this full path back, while the TexturePath stored inside keeps its "proj:" form.
  const std::string meta = dir_ / "assets/a.png.meta";
  EXPECT_EQ(t->get("written"), value::Value(meta));
  EXPECT_EQ(t->get("after"), value::Value(meta));
  EXPECT_TRUE(t->get("outside").isAbsent());
  std::ifstream in(meta);
  std::stringstream text;
  text << in.rdbuf();
  // One wrap argument fills both SWrap and TWrap, and one filter argument both MagFilter and
  // MinFilter. Searching for each entry separately leaves their order in the file free.
  for (const char* entry :
       {"\"IsMipMap\":true", "\"SWrap\":2", "\"TWrap\":2", "\"MagFilter\":3", "\"MinFilter\":3",
        "\"MaxAnisotropy\":4", "\"IsSRGB\":true", "\"TexturePath\":\"proj:assets/a.png\""})
    EXPECT_NE(text.str().find(entry), std::string::npos) << entry << " in " << text.str();
}

// A plain TEST with a bare runtime, as the scene fixture would bring the very editor parts that
// must be lacking. Installing the two libraries alone must neither provide EditScenes nor make any
// of the listed modules available.
TEST(EditorScriptsOutsideTheEditor, NothingOfThemExists) {
  runtime::OwnedRuntime runtime;
  runtime->Install(core::kLibrary);
  runtime->Install(kLibrary);
  EXPECT_FALSE(runtime->Provides<EditScenes>());
  script::ScriptHost& host = runtime->Get<script::ScriptHost>();
  for (const char* module :
       {"window.editor.command.command", "window.editor.command.command_manager",
        "window.editor.command.commands.create_component_command", "editsystem", "fileutility"})
    EXPECT_TRUE(host.Module(module).isAbsent()) << module;
}

// The game copy made through the memory form's tables, read in Scene mode as the play reads its copy.
void CopyThroughTheTables(runtime::Runtime& runtime) {
  auto& manager = runtime.Get<engine::SceneManagerExtension>();
  const tamrixcore::ScenePtr edit = manager.GetEditScene();
  // The edit scene is written to tables before the old game scene is deleted and a new, empty one
  // created to read them into.
  const value::TablePtr form =
      runtime.Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(edit));
  manager.DeleteGameScene();
  const tamrixcore::ScenePtr game = manager.CreatePreviewScene(edit->GetName());
  const std::string editId = edit->GetStaticID();
  // Saved because reading in Scene mode can register the game scene under the edit scene's id;
  // without this record the edit scene's entry could not be put back.
  const value::Value editRecord = manager.GetReference(editId);
  // A failed ASSERT leaves this helper only, not the test that called it, and gtest allows it here
  // because the function returns void.
  ASSERT_TRUE(runtime.Get<bundle_loading::BundleLoader>()
                  .DeserializeFromMemoryTable(form, core::bundle::DeserializeMode::Scene, value::Value(game))
                  .ok());
  // The order matters from here on. The id's current record is picked up first, then the edit
  // scene's own record goes back under it. The game scene next gets a fresh id if it took over the
  // edit scene's, and its record is filed under whatever id it ends up with.
  const value::Value gameRecord = manager.GetReference(editId);
  manager.SetReference(editId, editRecord);
  if (game->GetStaticID() == editId) game->SetStaticID(corelib::GenerateStaticID());
  manager.SetReference(game->GetStaticID(), gameRecord);
  manager.SetPreviewScene(game);
  game->GetRootNode()->SetActive(true);
}

// The game scene as the memory form holds it, but for the ids of the scene and its root node, which
// are the game scene's own (fresh at each copy).
value::TablePtr GameSceneForm(runtime::Runtime& runtime, const tamrixcore::ScenePtr& game) {
  const value::TablePtr form =
      runtime.Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(game));
  // The scene's record is the first entry of the form, with the root node nested in its
  // attributes. Setting an absent value takes out these two ids; those of the other nodes and
  // components stay in and are compared.
  const value::TablePtr attributes = form->at(1).asTable()->rawget("attributes").asTable();
  attributes->rawset("__reference_uuid", value::Value());
  attributes->rawget("RootNode").asTable()->rawset("__reference_uuid", value::Value());
  return form;
}

TEST_F(EditSystemScripts, TheGameCopyReadFromTheBundleBytesIsTheOneTheMemoryTablesGive) {
  // The edit scene given every kind of member: maths values, a light's colour, numbers, a text node,
  // a behaviour with a number, an empty text and a reference, a node on an editor layer, children.
  const tamrixcore::ScenePtr edit = scenes().EditScene();
  // A class with a number, a text and a node reference, so that the behaviour on the ball carries
  // one member of each type.
  const value::ClassPtr behaviour =
      core::DefineBehavior<core::OrvelBehavior>(glimmora::testing::Classes(), "EditorTestFollower");
  const auto& types = core::types::ScriptTypes();
  core::MemberRegister(behaviour, "speed", value::Value(core::Construct(types.FloatType)));
  core::MemberRegister(behaviour, "label", value::Value(core::Construct(types.StringType)));
  const value::Value nodeType(runtime_->Get<value::ClassTable>().GetRttiShared("Node"));
  core::MemberRegister(behaviour, "target", value::Value(core::Construct(types.ReferenceType, {nodeType})));

  const tamrixcore::NodePtr lamp = FindContent(*edit, "scene/lamp").asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(lamp);
  auto light =
      std::static_pointer_cast<tamrixcore::LightComponent>(lamp->CreateComponent(tamrixcore::CT_LIGHT));
  // The fractions used here and below, such as 0.5, 0.25 and 2.5, are exact in binary floating
  // point, so passing between float and double can't change them and cause a false difference. The
  // rotation is a unit quaternion: four times 0.25 makes 1.
  light->SetColor({1.0f, 0.5f, 0.25f});
  auto place = lamp->GetComponent(tamrixcore::CT_TRANSFORM);
  std::static_pointer_cast<tamrixcore::TransformComponent>(place)->SetLocalPosition({0.5f, -4.0f, 0.0f});
  std::static_pointer_cast<tamrixcore::TransformComponent>(place)->SetLocalRotation(
      maths::Quaternion(0.5f, -0.5f, 0.5f, 0.5f));
  const tamrixcore::NodePtr ball = edit->CreateNode(tamrixcore::CT_NODE);
  ball->SetName("ball");
  // Minus zero compares equal to 0.0, so it is a value whose sign a copy could lose without ==
  // noticing.
  std::static_pointer_cast<tamrixcore::RigidBodyComponent>(ball->CreateComponent(tamrixcore::CT_RIGID_BODY))
      ->Mass = -0.0;
  for (const char* name : {"inner", "gizmo"}) {
    const tamrixcore::NodePtr child = edit->CreateNode(tamrixcore::CT_NODE);
    child->SetName(name);
    ball->AttachNode(child);
  }
  // back() is "gizmo", the child attached last, so "inner" stays an ordinary node. Swapping the
  // names in the loop above would put the wrong one on the editor layer.
  ball->GetChildrens().back()->SetLayer(tamrixcore::MC_MASK_EDITOR_SCENE_LAYER);
  auto text = std::static_pointer_cast<tamrixcore::TextNode>(edit->CreateNode(tamrixcore::CT_TEXT_NODE));
  text->SetName("title");
  text->Text = "hello";
  const auto follower = core::Construct(behaviour);
  core::SetScriptValue(value::Value(follower), "speed", value::Num(2.5));
  core::SetScriptValue(value::Value(follower), "label", value::Value(""));
  // The behaviour refers to the very node it sits on, so the copy has to carry a reference that
  // points back into its own tree.
  core::SetScriptValue(value::Value(follower), "target", value::Value(ball));
  std::static_pointer_cast<tamrixcore::ScriptComponent>(ball->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance("comm:scripts/follower.lua", value::Value(follower));

  // The second round works on the same edit scene, with one more child called "inner" under the
  // ball. Two nodes then share the path scene/ball/inner, so a copy that told nodes apart by path
  // would mix them up.
  for (const bool twins : {false, true}) {
    SCOPED_TRACE(twins ? "two children under one name" : "every name its own");
    if (twins) {
      const tamrixcore::NodePtr twin = edit->CreateNode(tamrixcore::CT_NODE);
      twin->SetName("inner");
      twin->CreateComponent(tamrixcore::CT_TRANSFORM);
      ball->AttachNode(twin);
    }
    ASSERT_TRUE(scenes().MakeGameCopy());
    // Must be taken before CopyThroughTheTables, which deletes the game scene made from the bytes
    // and puts its own in place. GameScene() therefore gives a different scene in each of the two
    // calls.
    const value::TablePtr throughBytes = GameSceneForm(*runtime_, scenes().GameScene());
    CopyThroughTheTables(*runtime_);
    const value::TablePtr throughTables = GameSceneForm(*runtime_, scenes().GameScene());
    // The helper describes the first difference as text, so an empty text means that both ways
    // gave the same form.
    EXPECT_EQ(glimmora::testing::TableDifference(*throughBytes, *throughTables), "");
    // The copy holds what was added, under the same content paths.
    for (const char* path : {"scene/ball", "scene/ball/inner", "scene/title", "scene/lamp/LightComponent",
                             "scene/ball/ScriptComponent"})
      EXPECT_TRUE(FindContent(*scenes().GameScene(), path).asHandle()) << path;
  }
}

}  // namespace
}  // namespace glimmora::editorscripts
