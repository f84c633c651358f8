/*
 * Stands in for the avatar scene's two managers and builds the scenes and the entry that the tests
 * drive. The fakes write their calls to one journal kept in the current runtime, so calls to a
 * manager and to its recorder tables appear in one order. A scene is built live, serialised to a
 * folder and deleted, so that the entry has to load it back from disk. A test writes a scene,
 * makes the entry, switches to the folder and then compares the journal or the fakes' fields.
 */
#include "vtuber_fixture.h"

#include "core/bundle/bundle_system.h"
#include "core/object_model.h"
#include "feature/page_entry.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/test_class.h"
#include "value/class_builder.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::pages::vtuber::testing {
namespace {

using value::Value;
using value::Values;

// Arguments before `from` are left out: "MoveAvatar" with a receiver and -2, from 1, gives
// "MoveAvatar -2".
std::string Line(const std::string& name, const Values& args, std::size_t from) {
  std::string line = name;
  for (std::size_t i = from; i < args.size(); ++i) line += " " + value::ToText(args[i]);
  return line;
}

// A table whose operations journal their name and arguments (after the receiver) and answer true.
value::TablePtr Recorder(std::initializer_list<const char*> names) {
  value::TablePtr table = value::Table::Make();
  for (const char* name : names)
    table->rawset(name, Value(value::MakeFunction(name, [name = std::string(name)](const Values& args) {
                    Journal().push_back(Line(name, args, 1));
                    return Values{value::Value::boolean(true)};
                  })));
  return table;
}

void Note(const FakeManager&, const std::string& line) {
  Journal().push_back(line);
}

}  // namespace

std::vector<std::string>& Journal() {
  // Only the address of this static is used, as the key of the runtime's slot; its value is never
  // read.
  static const char key = 0;
  return runtime::Current().Local<std::vector<std::string>>(&key, [] { return std::vector<std::string>{}; });
}

// Matches by prefix and answers copies, so the lines outlive a later clearing of the journal.
// "LoadConfig" also finds "LoadConfig attr".
std::vector<std::string> JournalOf(const std::string& start) {
  std::vector<std::string> lines;
  for (const std::string& line : Journal())
    if (line.starts_with(start)) lines.push_back(line);
  return lines;
}

const value::ClassPtr& FakeManager::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] {
    value::ClassPtr cls =
        core::DefineBehavior<FakeManager>(glimmora::testing::Classes(), "VtuberTestManager");
    using T = FakeManager;
    value::ClassBuilder<T>(runtime::Current().Get<value::ClassTable>(), cls)
        .Method("LoadConfig",
                [](T& self, const Value& config) {
                  // The line carries no argument, which tells this call apart from the face
                  // table's "LoadConfig attr".
                  self.config = config;
                  Note(self, "LoadConfig");
                })
        .Method("GetVtuberConfig", [](T& self) { return self.config; })
        .Method("GetVtuberConfigStr", [](T&) { return std::string("{\"config\": 1}"); })
        .Method("SetSignalFlag",
                [](T& self, const Value& flag) {
                  Note(self, "SetSignalFlag " + value::ToText(flag));
                  return true;
                })
        .Method("LoadModel",
                [](T& self, const Value& path) {
                  // Noted before answering, so a load that answers false is still counted in the
                  // journal.
                  Note(self, "LoadModel " + value::ToText(path));
                  return self.loadAnswer;
                })
        .Method("ChangeAnimation",
                [](T& self, const Value& index) {
                  Note(self, "ChangeAnimation " + value::ToText(index));
                  return true;
                })
        .Method("GetViewController",
                [](T& self) { return self.withController ? Value(self.controller) : Value(); })
        .Method("GetFaceMgr", [](T& self) { return self.withFace ? Value(self.face) : Value(); })
        .Method("DisplayIcon", [](T& self, const Value& f) { Note(self, "DisplayIcon " + value::ToText(f)); })
        .Method("IsResetBones",
                [](T& self, const Value& f) { Note(self, "IsResetBones " + value::ToText(f)); })
        .Method("IsCloseEye", [](T& self, const Value& f) { Note(self, "IsCloseEye " + value::ToText(f)); })
        .Method("GetBlendShapeWeights", [](T& self) { return Value(self.weights); });
    return cls;
  });
}

void FakeManager::_OnAwake() {
  // Both tables are made whatever the flags say. The getters read withController and withFace at
  // each call, so a test can take a table away after the scene has loaded.
  controller = Recorder({"SwitchViewConfig", "RotateAvatar", "MoveAvatar", "MoveCamera"});
  face = Recorder({"LoadConfig", "EnterEditFaceMode", "ExitEditFaceMode", "SetFaceValue"});
  const auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  const tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  if (!scene || !scene->GetRootNode()) return;
  // The walk doesn't stop at a match; with several nodes named "camera" the last one visited
  // becomes the main camera.
  for (const tamrixcore::NodePtr& each : scene->GetRootNode()->Subtree())
    if (each->GetName() == "camera")
      scene->SetMainCamera(each->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA));
}

void FakeManager::_OnAfterRender() {
  Note(*this, "AfterRender");
}

const value::ClassPtr& FakePhoto::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] {
    value::ClassPtr cls = core::DefineBehavior<FakePhoto>(glimmora::testing::Classes(), "VtuberTestPhoto");
    using T = FakePhoto;
    value::ClassBuilder<T>(runtime::Current().Get<value::ClassTable>(), cls)
        .Method("TakePhoto",
                [](T& self, const Value& config, const Value& w, const Value& h) {
                  // The config is kept for inspection and stays out of the journal, whose line
                  // holds just the sizes, as in "TakePhoto 128 64".
                  self.lastConfig = config;
                  Journal().push_back("TakePhoto " + value::ToText(w) + " " + value::ToText(h));
                  return true;
                })
        .Method("GetTextureStream", [](T&) { return std::string("stream"); });
    return cls;
  });
}

VtuberTest::VtuberTest() {
  // Both behaviour classes must exist in this runtime before a bundle holding their instances is
  // read back.
  FakeManager::Class();
  FakePhoto::Class();
  // The journal belongs to the runtime and not to the fixture, so lines of an earlier test could
  // still be in it.
  Journal().clear();
  // The clock reads `now` at each call; a test moves time by assigning to it.
  rt.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
}

VtuberTest::~VtuberTest() {
  entry.reset();
}

std::string VtuberTest::WriteScene(const std::string& folder, SceneParts parts) {
  tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("avatar scene");
  tamrixcore::NodePtr camera = scene->CreateNode(tamrixcore::CT_NODE);
  camera->SetName("camera");
  std::static_pointer_cast<tamrixcore::CameraComponent>(camera->CreateComponent(tamrixcore::CT_CAMERA))
      ->Activate();
  tamrixcore::NodePtr holder = scene->CreateNode(tamrixcore::CT_NODE);
  holder->SetName("holder");
  tamrixcore::NodePtr avatar = scene->CreateNode(tamrixcore::CT_NODE);
  avatar->SetName("avatar");
  // The avatar hangs below "holder", so a search for scripts has to descend past a node that has
  // none.
  holder->AttachNode(avatar);
  auto scripts = [](const tamrixcore::NodePtr& node) {
    return std::static_pointer_cast<tamrixcore::ScriptComponent>(
        node->CreateComponent(tamrixcore::CT_SCRIPT));
  };
  if (parts.manager || parts.photo) {
    // Normally both managers share one script component on "avatar". With managerOnRoot the
    // manager moves to the root and the photo manager gets a component of its own on "avatar".
    auto held = scripts(parts.managerOnRoot ? scene->GetRootNode() : avatar);
    if (parts.manager) held->AddInstance(kManagerPath, Value(core::Construct(FakeManager::Class())));
    if (parts.photo) {
      auto photos = parts.managerOnRoot ? scripts(avatar) : held;
      photos->AddInstance(kPhotoPath, Value(core::Construct(FakePhoto::Class())));
    }
  }
  if (parts.secondManager) {
    tamrixcore::NodePtr later = scene->CreateNode(tamrixcore::CT_NODE);
    later->SetName("later");
    // The path differs from kManagerPath but still holds "vtuberManager_behavior", the part that
    // marks a manager.
    scripts(later)->AddInstance("scrs:behavior/other/vtuberManager_behavior_b",
                                Value(core::Construct(FakeManager::Class())));
  }
  const Value bytes = rt.Get<core::bundle::BundleSystem>().Serialize(Value(scene));
  EXPECT_TRUE(bytes.isString());
  // A failed serialisation fails the test above, yet an empty bundle is written so that the
  // function can still return a folder.
  dir.Write(folder + "/scene.bundle", bytes.isString() ? *bytes.asString() : "");
  dir.Write(folder + "/scene.json", R"({"scene": "ress:scene.bundle", "AdvancedShading": false})");
  // Must follow Serialize. Once the source scene is gone, whatever the entry finds was loaded from
  // the file.
  engine.GetSceneManager().DeleteSceneById(scene->GetStaticID());
  return dir / folder;
}

main_vtuber& VtuberTest::Entry(bool initialize) {
  // A second call replaces the entry, so references from an earlier call are no longer valid.
  entry = std::make_unique<main_vtuber>(rt);
  entry->SetAgent(Value(entry->Object()));
  if (initialize) {
    EXPECT_TRUE(entry->Initialize());
  }
  return *entry;
}

std::shared_ptr<FakeManager> VtuberTest::Manager() const {
  // Null without an entry, without a manager, or when the manager is of another class.
  return entry ? std::dynamic_pointer_cast<FakeManager>(entry->vtuberManager.asTable()) : nullptr;
}

std::string VtuberTest::ManagerNode() const {
  const std::shared_ptr<FakeManager> manager = Manager();
  const auto node = manager ? manager->rawget("Node").asHandleOf<tamrixcore::Node>() : nullptr;
  return node ? node->GetName() : std::string();
}

// Needs an earlier Entry(), as the pointer is used unchecked. An unknown name fails the test and
// answers an empty list.
value::Values VtuberTest::Call(const std::string& name, const value::Values& args) {
  const std::optional<value::Values> answer = entry->CallEntry(name, args);
  EXPECT_TRUE(answer.has_value()) << name;
  return answer.value_or(value::Values{});
}

}  // namespace glimmora::pages::vtuber::testing
