/*
 * Runs the user-script actors on a live engine scene and checks what they change: camera sequences
 * and render targets, render order, animations and emitters. The first fixture calls the actors
 * directly with hand-built script and node tables; the second starts them through a
 * UserscriptHost, which resolves their paths, fills in stored member values, builds the component
 * list and finds the last camera. Both work on the current runtime's engine, so the engine, the
 * scene and the resolution have to be set up before a camera or an actor is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "core/object_model.h"
#include "editor/usrscript/install.h"
#include "editor/usrscript/userscript_host.h"
#include "editor/usrscript/usrscript_actors.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/particle_actor.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::editor::usrscript {
namespace {

using value::Value;
namespace tc = tamrixcore;

class Actors : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = Engine().GetSceneManager().CreateScene("usrscript");
    // Differs from the 10 by 10 that the helper gives its cameras, so a camera or target that has
    // taken the framework's size can be recognised.
    Engine().GetFramework().SetResolution(maths::vector2(96, 64));
  }
  static tc::Engine& Engine() { return runtime::Current().Get<tc::Engine>(); }

  // The default sequence 7 is none of the values the actors assign (1, -5000, 0), so a changed
  // camera shows.
  tc::CameraPtr Camera(int sequence = 7) {
    auto camera = std::static_pointer_cast<tc::CameraComponent>(
        scene->CreateNode(tc::CT_NODE)->CreateComponent(tc::CT_CAMERA));
    camera->SetSequence(sequence);
    camera->ChangeResolution(maths::vector2(10, 10));
    camera->Activate();
    return camera;
  }
  // An actor of the path's class, made with the path.
  static std::shared_ptr<UsrscriptActor> Make(const char* path) {
    const std::optional<Value> cls = core::RunRegisteredFile(path);
    // gtest's ASSERT macros return without a value and cannot be used in a function that returns a
    // pointer. The check is therefore repeated below to leave with null.
    EXPECT_TRUE(cls && cls->isClass()) << path;
    if (!cls || !cls->isClass()) return nullptr;
    return core::ConstructAs<UsrscriptActor>(cls->asClass(), {Value(path)});
  }
  // The actors read their node's components from "componentList", so a table with that one field
  // is enough of a node here.
  static Value Node(const value::TablePtr& components) {
    value::TablePtr node = value::Table::Make();
    node->rawset("componentList", Value(components));
    return Value(node);
  }
  // A host scene object whose GetLastCamera answers `last`.
  static Value Script(const tc::CameraPtr& last) {
    value::TablePtr script = value::Table::Make();
    // The function holds its own reference to the camera, so it stays valid for as long as the
    // table does. A null camera is answered as an absent value.
    script->rawset("GetLastCamera", Value(value::MakeFunction("GetLastCamera", [last](const value::Values&) {
                     return value::Values{last ? Value(value::NativePtr(last)) : Value()};
                   })));
    return Value(script);
  }
  static void Initialize(const std::shared_ptr<UsrscriptActor>& actor, const Value& script,
                         const Value& node) {
    // The call goes by method name, the way a script would make it, and so also checks that the
    // method is registered on the class.
    core::CallMethod(Value(std::static_pointer_cast<value::Table>(actor)), "Initialize", {script, node});
  }

  tc::ScenePtr scene;
};

TEST_F(Actors, EachClassRegistersItsMembersAndKeepsItsPath) {
  // These are the classes' registered paths; running one yields the class itself, from which Make
  // builds the actor.
  for (const char* path : {kFilterCameraPath, kModulePath, kModuleCameraPath, kParticlePath}) {
    SCOPED_TRACE(path);
    auto actor = Make(path);
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->rawget("scriptPath"), Value(std::string(path)));
    EXPECT_FALSE(actor->GetNativeNode()) << "no native node of its own";
    const value::TablePtr members = actor->classLink()->get("__members").asTable();
    ASSERT_TRUE(members);
    // Tables count from one, so the length is the index of the last entry: "scriptPath" is
    // registered after a class's own members.
    EXPECT_EQ(members->at(members->length()), Value("scriptPath"));
  }
  auto filter = Make(kFilterCameraPath);
  // The default queue is set on the instance itself, so it can be read raw before Initialize runs.
  EXPECT_EQ(filter->rawget("filterqueue"), value::Int(1));
  EXPECT_EQ(filter->classLink()->get("__members").asTable()->at(1), Value("filterqueue"));
  EXPECT_EQ(core::GetTypeNameText(Value(std::static_pointer_cast<value::Table>(filter))),
            "UsrscriptFilterCamera");
}

TEST_F(Actors, AFilterCameraPutsItsCamerasAndItsQuadAtItsQueueAndTheLastCameraIntoItsTarget) {
  struct Case {
    const char* what;
    int cameras;
    std::int64_t queue;  // stored; 0 leaves the default
    int expected;
  } cases[] = {
      {"a stored queue of 3", 1, 3, 3}, {"no camera, the default queue", 0, 0, 1}, {"two cameras", 2, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto actor = Make(kFilterCameraPath);
    // Set before Initialize, which reads it. For a queue of 0 nothing is stored and the default of
    // 1 applies.
    if (c.queue) actor->rawset("filterqueue", value::Int(c.queue));
    value::TablePtr list = value::Table::Make();
    std::vector<tc::CameraPtr> cameras;
    for (int i = 0; i < c.cameras; ++i) {
      cameras.push_back(Camera());
      // The first camera is stored as "CameraComponent", the next as "camera1". An entry is thus
      // recognised by being a camera and not by one fixed key.
      list->rawset(i == 0 ? "CameraComponent" : "camera" + std::to_string(i),
                   Value(value::NativePtr(cameras.back())));
    }
    // This camera is not in the node's list; it plays the last camera that the script object
    // answers.
    auto script = Camera(30);
    // It is a camera like the others, and only its key, beginning with "Userscript_", keeps it
    // from being changed.
    list->rawset("Userscript_other", Value(value::NativePtr(Camera(9))));
    const tc::CameraPtr userscriptCamera = list->get("Userscript_other").asHandleOf<tc::CameraComponent>();
    Initialize(actor, Script(script), Node(list));
    for (const auto& camera : cameras) {
      EXPECT_EQ(camera->GetSequence(), c.expected);
      EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(96, 64));
    }
    EXPECT_EQ(actor->camera, cameras.empty() ? nullptr : cameras.back()) << "the last visited";
    EXPECT_EQ(userscriptCamera->GetSequence(), 9) << "user-script entries are never changed";
    ASSERT_TRUE(actor->target);
    // The target goes to the script's last camera, not to the node's cameras, and is built even
    // where the node has none.
    EXPECT_EQ(script->GetAttachedRenderTarget(), actor->target);
    EXPECT_EQ(actor->target->GetSize(), maths::vector2(96, 64));
    EXPECT_TRUE(actor->target->GetAttachment(tc::TA_DEPTH_STENCIL));
    EXPECT_EQ(actor->texture, actor->target->GetAttachment(tc::TA_COLOR_0));
    ASSERT_TRUE(actor->quad);
    // The quad takes the same sequence as the node's cameras, which are the ones that show it.
    EXPECT_EQ(actor->quad->GetSequence(), c.expected);
    // Update changes nothing; ReleaseResource drops the references and leaves the changes.
    const auto target = actor->target;
    core::CallMethod(Value(std::static_pointer_cast<value::Table>(actor)), "Update", {value::Num(0.5)});
    for (const auto& camera : cameras) EXPECT_EQ(camera->GetSequence(), c.expected);
    core::CallMethod(Value(std::static_pointer_cast<value::Table>(actor)), "ReleaseResource");
    EXPECT_FALSE(actor->target);
    EXPECT_FALSE(actor->quad);
    EXPECT_EQ(script->GetAttachedRenderTarget(), target) << "the last camera keeps drawing into the target";
  }
}

TEST_F(Actors, AModuleMovesItsRendersAndLoopsItsAnimations) {
  tc::NodePtr node = scene->CreateNode(tc::CT_NODE);
  auto render = std::static_pointer_cast<tc::RenderComponent>(node->CreateComponent(tc::CT_RENDER));
  auto animation = std::static_pointer_cast<tc::AnimationComponent>(node->CreateComponent(tc::CT_ANIMATION));
  // Gives the component something to play, as the test expects it to be playing afterwards.
  animation->AddAnimation("only", 10, 10.0);
  render->SetSequence(4);
  tc::NodePtr other = scene->CreateNode(tc::CT_NODE);
  auto kept = std::static_pointer_cast<tc::RenderComponent>(other->CreateComponent(tc::CT_RENDER));
  kept->SetSequence(4);
  value::TablePtr list = value::Table::Make();
  list->rawset("RenderComponent", Value(value::NativePtr(render)));
  list->rawset("AnimationComponent", Value(value::NativePtr(animation)));
  // A render under a "Userscript_" key must keep its sequence of 4, just as with the cameras of a
  // filter.
  list->rawset("Userscript_render", Value(value::NativePtr(kept)));
  auto actor = Make(kModulePath);
  // The script object is absent: a module works on its node's components and does not ask for the
  // last camera.
  Initialize(actor, Value(), Node(list));
  EXPECT_EQ(render->GetSequence(), -5000);
  EXPECT_EQ(kept->GetSequence(), 4);
  EXPECT_EQ(animation->GetAnimationStatus(), tc::AS_PLAYING);
  EXPECT_TRUE(animation->GetLoop());
}

TEST_F(Actors, AModuleCameraDrawsIntoItsTargetOverlaidAtZero) {
  auto first = Camera(), second = Camera();
  value::TablePtr list = value::Table::Make();
  list->rawset("CameraComponent", Value(value::NativePtr(first)));
  list->rawset("camera2", Value(value::NativePtr(second)));
  auto actor = Make(kModuleCameraPath);
  // Again no script object is needed, because the target goes to one of the node's own cameras.
  Initialize(actor, Value(), Node(list));
  for (const auto& camera : {first, second}) {
    EXPECT_EQ(camera->GetSequence(), -5000);
    EXPECT_EQ(camera->GetCameraResolution(), maths::vector2(96, 64));
  }
  EXPECT_EQ(actor->camera, second);
  // With two cameras, the one visited last gets the target, though both are moved and resized.
  EXPECT_EQ(second->GetAttachedRenderTarget(), actor->target);
  ASSERT_TRUE(actor->quad);
  // The cameras draw at -5000 and the quad at 0, so the target is filled before it is laid over
  // the picture.
  EXPECT_EQ(actor->quad->GetSequence(), 0);
  // Without a camera the target is built and nothing attached.
  auto lonely = Make(kModuleCameraPath);
  Initialize(lonely, Value(), Node(value::Table::Make()));
  EXPECT_TRUE(lonely->target);
  EXPECT_FALSE(lonely->camera);
}

TEST_F(Actors, AParticleUserscriptMovesTheRenderAndStartsTheEmitterAtTheFirstUpdate) {
  auto particle = engine::ParticleActor::Make(glimmora::testing::Classes(), scene);
  // The emitter and the render checked below belong to the actor's native node, so the test stops
  // here if there is none.
  ASSERT_TRUE(particle->rawget("node").asHandle());
  ASSERT_TRUE(particle->AddUserscript(kParticlePath));
  const auto emitter = std::dynamic_pointer_cast<tc::CPUEmitter>(particle->GetNativeNode());
  ASSERT_TRUE(emitter);
  // Stopped by hand first; an emitter that was already running would make the check after the
  // update meaningless.
  emitter->Stop();
  particle->Update(0.01);
  EXPECT_TRUE(emitter->isEmitting()) << "started";
  const auto render = particle->rawget("RenerComponent").asHandleOf<tc::RenderComponent>();
  ASSERT_TRUE(render);
  EXPECT_EQ(render->GetSequence(), -5000);
  const value::TablePtr scripts = particle->rawget("ScriptComponents").asTable();
  ASSERT_TRUE(scripts);
  // The script is stored under "Userscript_" followed by the script's name. This is the prefix
  // that the actors skip when they go through a component list.
  EXPECT_TRUE(scripts->get("Userscript_usrscript_particle").isTable());
}

TEST_F(Actors, InEditorModeTheClassesRegisterAndNeverAct) {
  // From here runtime::Current() is this new runtime, so the fixture's scene belongs to another
  // engine and a scene of its own is made below.
  runtime::OwnedRuntime editor;  // current while it lives
  editor->Install(core::kLibrary);
  core::HostFlags flags;
  flags.editor = true;
  // The flags are set after the core library is installed and before the user-script library,
  // which is thus installed with editor mode already on.
  core::SetFlags(flags);
  editor->Install(kLibrary);
  engine::tamrixengine(runtime::Current());
  tc::ScenePtr edited = editor->Get<tc::Engine>().GetSceneManager().CreateScene("edited");
  auto camera = std::static_pointer_cast<tc::CameraComponent>(
      edited->CreateNode(tc::CT_NODE)->CreateComponent(tc::CT_CAMERA));
  camera->SetSequence(7);
  value::TablePtr list = value::Table::Make();
  list->rawset("CameraComponent", Value(value::NativePtr(camera)));
  auto actor = Make(kModuleCameraPath);
  ASSERT_TRUE(actor);
  Initialize(actor, Value(), Node(list));
  // Outside editor mode the same calls would give -5000 and a target, as in the module camera test
  // above.
  EXPECT_EQ(camera->GetSequence(), 7);
  EXPECT_FALSE(actor->target);
}

}  // namespace
}  // namespace glimmora::editor::usrscript

namespace glimmora::editor::usrscript {
namespace {

// Adds to the actors' scene what a host needs: a package folder from which scripts may be loaded,
// and a record of the warnings and errors it logs.
class Host : public Actors {
 protected:
  void SetUp() override {
    Actors::SetUp();
    runtime::Current().Get<corelib::ILogSystem>().SetSink(
        [this](corelib::LogLevel level, std::string_view text) {
          // Messages of other levels are dropped, so a test can count what is left.
          if (level == corelib::LogLevel::Error) errors.emplace_back(text);
          if (level == corelib::LogLevel::Warning) warnings.emplace_back(text);
        });
    runtime::Current().Get<corelib::IFileSystem>().AddPackageFolder(package.path().string());
  }
  // A host on a new node of the scene with the scripts, started by its first update.
  std::shared_ptr<UserscriptHost> Start(const tc::NodePtr& node, std::vector<Value> scripts) {
    // The host is loaded by path like any behavior, and the cast gives null if the path yields
    // another class.
    auto host = std::dynamic_pointer_cast<UserscriptHost>(core::LoadBehavior(kUserscriptHostPath));
    EXPECT_TRUE(host);
    if (!host) return nullptr;
    value::TablePtr list = value::Table::Make();
    for (Value& entry : scripts) list->push(std::move(entry));
    // The scripts and the node must be in place before Awake and the first Update, which read
    // them.
    host->rawset("scripts", Value(list));
    host->rawset("Node", Value(value::NativePtr(node)));
    host->Awake();
    host->Update(0.03);
    return host;
  }
  // A stored table entry of `scripts`: the script's path and member values.
  static Value Stored(std::initializer_list<std::pair<const char*, Value>> members) {
    value::TablePtr entry = value::Table::Make();
    for (const auto& [name, member] : members) entry->rawset(name, member);
    return Value(entry);
  }
  std::vector<std::string> errors, warnings;
  glimmora::testing::TempDir package;
};

TEST_F(Host, ScriptsOutsideThePackageAreRefusedByNameAndTheOthersRun) {
  tc::NodePtr node = scene->CreateNode(tc::CT_NODE);
  auto render = std::static_pointer_cast<tc::RenderComponent>(node->CreateComponent(tc::CT_RENDER));
  // No such file is written; the script has to be refused because of where its path leads.
  const std::string outside = (package.path().parent_path() / "outside.lua").string();
  // The second path begins with the package folder but leaves it through "..", so comparing
  // beginnings would not be enough to refuse it.
  auto host = Start(node, {Value("/etc/hostname"), Value(package.path().string() + "/../outside.lua"),
                           Value("scrs:usrscript_module"), Value(package.path().string() + "/missing.lua")});
  ASSERT_TRUE(host);
  EXPECT_EQ(render->GetSequence(), -5000) << "the module ran";
  const value::TablePtr list = host->ComponentList();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->get("Userscript_usrscript_module").isTable());
  // The list holds the node's native components next to the scripts' tables.
  EXPECT_EQ(list->get("RenderComponent").asHandle(), render);
  EXPECT_TRUE(list->get("Userscript_missing").isAbsent()) << "a script that loads nothing is passed over";
  EXPECT_TRUE(list->get("Userscript_outside").isAbsent());
  int named = 0;
  for (const std::string& e : errors)
    named += e.find("/etc/hostname") != std::string::npos || e.find("outside.lua") != std::string::npos;
  // An error that names either path adds one, so two means one error for each refused script and
  // no repeats.
  EXPECT_EQ(named, 2) << ::testing::PrintToString(errors);
}

TEST_F(Host, WithoutARenderQueueTheLastCameraIsTheSceneCameraOfTheHighestSequence) {
  auto low = Camera(3), high = Camera(10);
  tc::NodePtr node = scene->CreateNode(tc::CT_NODE);
  auto own = std::static_pointer_cast<tc::CameraComponent>(node->CreateComponent(tc::CT_CAMERA));
  // Starts at -20, so the expected 1 can only come from the filter.
  own->SetSequence(-20);
  auto host = Start(node, {Value("scrs:usrscript_filtercamera")});
  ASSERT_TRUE(host);
  EXPECT_EQ(own->GetSequence(), 1) << "the node's camera at the filter queue";
  // Of the cameras at 3 and 10 the higher one draws last, so its picture is the complete one to
  // filter.
  EXPECT_TRUE(high->GetAttachedRenderTarget()) << "the highest drawing camera draws into the target";
  EXPECT_FALSE(low->GetAttachedRenderTarget());
  const auto target = high->GetAttachedRenderTarget();
  host->Update(0.03);
  host->Destroy();
  EXPECT_EQ(high->GetAttachedRenderTarget(), target) << "released, the last camera keeps its target";
}

TEST_F(Host, WithARenderQueueTheLastCameraIsTheLastToDrawOntoTheQueuesScreen) {
  const tc::Framework& framework = Engine().GetFramework();
  // The queue needs a main camera with a projection and a named output before it can say which of
  // its cameras is last.
  auto main = std::make_shared<render::CameraNode>();
  main->SetName("MainCamera");
  main->CreateRealCameraProjection(0.01f, 20.0f);
  render::RenderQueue& queue = runtime::Current().Get<render::RenderQueue>();
  queue.Initialize(main);
  queue.Activate("Output");
  // A render target with a colour texture takes the place of the screen, so the test can tell by
  // the attached target which cameras draw onto it.
  auto screen = std::make_shared<tc::RenderTargetEntity>();
  screen->PushMetadata(std::make_shared<tc::RenderTargetMetadata>(
      tc::RT_RENDER_TARGET_2D, tc::ST_SWAP_UNIQUE, framework.GetViewport(), framework.GetResolution()));
  screen->MakeTextureAttachment(tc::TA_COLOR_0);
  screen->CreateResource();
  queue.SetOutputRenderTarget(screen, screen->GetAttachment(tc::TA_COLOR_0));
  const tc::CameraPtr queueLast = queue.GetLastCamera()->camera;
  // The checks below compare with this target and would prove nothing if the queue's camera did
  // not start on it.
  ASSERT_EQ(queueLast->GetAttachedRenderTarget(), screen);
  // The scene's cameras: on the screen at 0 and 2 (a package drawn after the queue), one at 9
  // elsewhere, and the node's own at the screen (a filter never filters itself).
  auto onScreen = Camera(0), laterOnScreen = Camera(2), elsewhere = Camera(9);
  onScreen->AttachRenderTarget(screen);
  laterOnScreen->AttachRenderTarget(screen);
  tc::NodePtr node = scene->CreateNode(tc::CT_NODE);
  auto own = std::static_pointer_cast<tc::CameraComponent>(node->CreateComponent(tc::CT_CAMERA));
  own->Activate();
  own->AttachRenderTarget(screen);
  // A layer given by a single high bit, so a quad left on a default layer would not match by
  // accident.
  node->SetLayer(1u << 3);
  auto host = Start(node, {Value(kFilterCameraPath)});
  ASSERT_TRUE(host);
  auto filter = std::dynamic_pointer_cast<UsrscriptFilterCamera>(
      host->ComponentList()->get("Userscript_usrscript_filtercamera").asTable());
  ASSERT_TRUE(filter && filter->quad);
  EXPECT_EQ(filter->quad->GetNode()->Layer(), 1u << 3)
      << "the quad is on its node's layer, seen by its cameras";
  // The camera at 2 is chosen over the one at 0. The one at 9 has the highest sequence but does
  // not draw onto the screen, so it does not count.
  EXPECT_NE(laterOnScreen->GetAttachedRenderTarget(), screen)
      << "the last on the screen draws into the target";
  EXPECT_EQ(onScreen->GetAttachedRenderTarget(), screen);
  EXPECT_EQ(queueLast->GetAttachedRenderTarget(), screen);
  EXPECT_EQ(own->GetAttachedRenderTarget(), screen) << "the node's own camera shows the quad";
  EXPECT_FALSE(elsewhere->GetAttachedRenderTarget());
  host->Destroy();
  // With none of the scene's cameras on the screen, the queue's last camera is the last.
  tc::NodePtr second = scene->CreateNode(tc::CT_NODE);
  // Hidden through their nodes, the cameras no longer draw, and the queue's own camera is all that
  // remains on the screen.
  onScreen->GetHostNode()->SetActive(false);
  laterOnScreen->GetHostNode()->SetActive(false);
  own->GetHostNode()->SetActive(false);
  auto another = Start(second, {Value(kFilterCameraPath)});
  ASSERT_TRUE(another);
  EXPECT_NE(queueLast->GetAttachedRenderTarget(), screen);
  // The check before would also pass for a camera with no target at all, so this one shows that a
  // new target was attached.
  EXPECT_TRUE(queueLast->GetAttachedRenderTarget());
}

TEST_F(Host, AStoredEntryGivesItsMemberValuesToTheScriptBeforeItIsInitialised) {
  struct Case {
    const char* what;
    Value entry;
    int queue;           // the node camera's and the quad's sequence; 0: no instance made
    const char* logged;  // a text of the one logged warning or error, or none
  } cases[] = {
      {"a stored queue of 3",
       Stored({{"scriptPath", Value(kFilterCameraPath)}, {"filterqueue", value::Int(3)}}), 3, nullptr},
      {"a stored queue read as a number",
       Stored({{"scriptPath", Value(kFilterCameraPath)}, {"filterqueue", value::Num(3.0)}}), 3, nullptr},
      {"the plain path", Value(kFilterCameraPath), 1, nullptr},
      {"a name the script does not register",
       Stored({{"scriptPath", Value(kFilterCameraPath)}, {"filterqeue", value::Int(4)}}), 1, "filterqeue"},
      {"no path", Stored({{"filterqueue", value::Int(3)}}), 0, "without a script path"},
  };
  // At 30 it stays above the node cameras left in the scene by earlier cases, whose sequences are
  // 3, 3, 1 and 1, so it is the last camera in each case.
  const auto last = Camera(30);  // the scene's drawing camera: the filter camera's last camera
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    warnings.clear();
    tc::NodePtr node = scene->CreateNode(tc::CT_NODE);
    auto own = std::static_pointer_cast<tc::CameraComponent>(node->CreateComponent(tc::CT_CAMERA));
    // A starting value that no case expects from a filter; in the case without a path it must
    // still be there.
    own->SetSequence(-20);
    // The module comes second in the list, so an entry that is refused before it must not end the
    // run.
    auto host = Start(node, {c.entry, Value(kModulePath)});
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->ComponentList()->get("Userscript_usrscript_module").isTable()) << "the others run";
    // Where no instance was made, the key is absent and the cast yields null, which the branch for
    // queue 0 expects.
    auto filter = std::dynamic_pointer_cast<UsrscriptFilterCamera>(
        host->ComponentList()->get("Userscript_usrscript_filtercamera").asTable());
    if (!c.queue) {
      EXPECT_FALSE(filter);
      EXPECT_EQ(own->GetSequence(), -20);
    } else {
      ASSERT_TRUE(filter);
      EXPECT_EQ(filter->rawget("scriptPath"), Value(kFilterCameraPath));
      // The module on the same node moves renders and not cameras, so this sequence is the
      // filter's work.
      EXPECT_EQ(own->GetSequence(), c.queue);
      ASSERT_TRUE(filter->quad);
      EXPECT_EQ(filter->quad->GetSequence(), c.queue);
    }
    // The two lists are joined because a case names the text to expect and not its level.
    std::vector<std::string> logged = errors;
    logged.insert(logged.end(), warnings.begin(), warnings.end());
    if (c.logged) {
      ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
      EXPECT_NE(logged.front().find(c.logged), std::string::npos) << logged.front();
    } else {
      // Warnings are tolerated here; only errors would mean that a valid entry was refused.
      EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    }
    host->Destroy();
  }
}

}  // namespace
}  // namespace glimmora::editor::usrscript
