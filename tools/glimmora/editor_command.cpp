/*
 * Plays an action file as a scripted editor session without a window, writing a picture for each
 * frame and a log of what happened. RunEditorCommand turns errors into exit statuses around Run,
 * which reads the options and the action file, makes the output folder and hands both to an
 * EditorRun. That object sets up the project copy, the GPU device and the runtime, checks the
 * statements as a whole, and then carries them out one by one through Do. A thrown Failure ends
 * the run, whereas a statement that merely fails answers a status and the next one still runs. The
 * statements share the edit scene and the maps of wrappers, self-tests, kept ids and breakpoints.
 */
#include "editor_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "blueprint/core/blue_single.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "composition/composition.h"
#include "core/object_model.h"
#include "editor/blueprint/blue_debug.h"
#include "editor/blueprint/blue_demo.h"
#include "editor/blueprint/blue_utility_ed.h"
#include "editor/blueprint/blue_wrap.h"
#include "editor/blueprint/catalogue_json.h"
#include "editor_host/action_file.h"
#include "editorscripts/content_paths.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/editor_host.h"
#include "editorscripts/file_utility.h"
#include "editorscripts/script_modules.h"
#include "embedding/recording_folder.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/install.h"
#include "platform/corelib/log.h"
#include "platform/editor/inspector.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

// A fixed step in seconds, independent of the real time a frame takes: 30 frames advance the
// scenes by one second on any machine.
constexpr double kFrameTime = 1.0 / 30.0;
constexpr int kDefaultSide = 512;

// Thrown to end the whole run; RunEditorCommand prints the reason and returns the status. For an
// error that should let the next statements run, return Failed() instead.
struct Failure {
  std::string reason;
  int status = kEditorRefused;
};

// What the command line asked for. An empty file or out means not given and is refused by
// ReadOptions; project and testData are optional, so their absence is told apart from an empty
// text.
struct EditorOptions {
  std::string file, out;
  std::optional<std::string> project, testData;
  int width = kDefaultSide, height = kDefaultSide;
};

// Reads options and the one file name in any order, then checks that what is needed was given. It
// writes nothing, so a bad command line leaves the output folder as it was.
EditorOptions ReadOptions(int argc, char** argv) {
  EditorOptions options;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next word as the option's value and moves the loop's own index past it, so the
    // value is not read again as an option or a file name.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Failure{arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "--out") {
      options.out = value();
    } else if (arg == "--project") {
      options.project = value();
    } else if (arg == "--test-data") {
      options.testData = value();
    } else if (arg == "--size") {
      const std::string size = value();
      int w = 0, h = 0;
      char end = 0;
      // The trailing %c catches leftovers: "640x480" fills two fields and passes, "640x480p" fills
      // three and "640" one, and both are refused.
      if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 1 || h < 1 || w > 4096 || h > 4096)
        throw Failure{"--size takes WxH, each 1 to 4096"};
      options.width = w;
      options.height = h;
    } else if (!arg.empty() && arg[0] == '-') {
      // Anything that starts with a dash and was not matched above lands here, so a mistyped
      // option is not taken for the file name.
      throw Failure{"unknown option " + arg};
    } else if (options.file.empty()) {
      options.file = arg;
    } else {
      throw Failure{"one action file only ('" + arg + "' is a second)"};
    }
  }
  if (options.file.empty()) throw Failure{"an editor action file is needed"};
  if (options.out.empty()) throw Failure{"--out DIR is needed"};
  // With an error code, is_directory answers false for a path it cannot examine instead of
  // throwing, so such a path gets the same message as a missing one.
  std::error_code ec;
  if (options.project && !fs::is_directory(*options.project, ec))
    throw Failure{*options.project + ": no such project folder"};
  if (options.testData && !fs::is_directory(*options.testData, ec))
    throw Failure{*options.testData + ": no such test data folder"};
  return options;
}

// The run's log: every log line and every answer, in order.
class EditorLog {
 public:
  // Truncates, so the log holds one run. The folder must exist already, as opening a file does not
  // create it; good() tells whether it worked.
  explicit EditorLog(const fs::path& file) : out_(file, std::ios::trunc) {}
  bool good() const { return static_cast<bool>(out_); }
  // The returned sink keeps a pointer to this log, so the log must live as long as anything may
  // still call the sink.
  corelib::LogSink Sink() {
    return [this](corelib::LogLevel level, std::string_view text) {
      Line(std::string(level == corelib::LogLevel::Error     ? "error"
                       : level == corelib::LogLevel::Warning ? "warning"
                                                             : "info") +
           ": " + std::string(text));
    };
  }
  // The lock keeps lines whole when two callers log at once. Flushing each line means that the log
  // shows how far the run came even if the process ends abruptly.
  void Line(const std::string& text) {
    std::lock_guard lock(mutex_);
    out_ << text << '\n';
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

// The project copy (proj:) under the output folder: the given folder's files, or an empty folder.
void LayOutProject(const EditorOptions& options, const fs::path& project) {
  // Errors are gathered in ec rather than thrown by the library, so that the caller gets a Failure
  // naming the folder. The old copy is removed first: files of an earlier run would otherwise mix
  // with the new ones.
  std::error_code ec;
  fs::remove_all(project, ec);
  fs::create_directories(project, ec);
  // Symbolic links are copied as links, not followed into what they point to.
  if (options.project)
    fs::copy(*options.project, project, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec || !fs::is_directory(project)) throw Failure{project.string() + ": the project copy cannot be made"};
}

// One run from set-up to tear-down. It keeps references to the options and the parsed file, which
// must outlive it, and the order of its members matters both when it is built and when it is
// destroyed.
class EditorRun {
 public:
  // out_ is made absolute once, so later paths do not depend on the working directory. log_ is
  // built from out_ and therefore has to be declared after it.
  EditorRun(const EditorOptions& options, const EditorActionFile& file)
      : options_(options),
        file_(file),
        out_(fs::absolute(options.out).lexically_normal()),
        log_(out_ / "editor.log") {}

  // Runs also when Run() throws, since the object was fully built by then.
  ~EditorRun() { Finish(); }

  int Run() {
    if (!log_.good()) throw Failure{(out_ / "editor.log").string() + ": cannot be written"};
    // Comes before the runtime is set up, so a project that cannot be copied ends the run early.
    LayOutProject(options_, out_ / "project");
    runtime::RuntimeScope scope(*runtime_);
    runtime_->Install(corelib::kLibrary);
    // Set as soon as the core library is installed, so that what the later set-up steps log
    // through it reaches editor.log.
    runtime_->Get<corelib::ILogSystem>().SetSink(log_.Sink());
    // The device has to exist before the composition is installed, which is given a plain pointer
    // to it and does not own it.
    device_ = gpu::GlesDevice::CreateHeadless();
    if (!device_) throw Failure{"no headless GPU device can be made on this machine"};
    composition::Composition composition;
    composition.settings.editor = true;
    composition.device = device_.get();
    render_ = composition::Install(*runtime_, composition);
    corelib::IFileSystem& files = runtime_->Get<corelib::IFileSystem>();
    // The same folder that ReadPath uses for proj:, so a file is found in one place whether the
    // runtime or this class opens it.
    files.SetRoot("proj:", (out_ / "project").string());
    LayOutTestData();
    // Needs the installed composition, because command names are looked up in the runtime, and
    // must precede the loop, so that a bad line is found before any statement has run.
    Check();
    int status = kEditorDone;
    for (const ActionStatement& s : file_.statements) {
      const int answer = Do(s);
      if (answer == kEditorFrameFailed) return answer;
      // Remembers a failure without stopping: statements that answer done, failed, done leave the
      // run's status at failed. A later success does not clear it.
      if (answer != kEditorDone) status = answer;
    }
    return status;
  }

 private:
  // The engine lets go of its GPU resources while the device still stands.
  void Finish() {
    // render_ is set once the composition is installed, so a null here means there is nothing to
    // take down: set-up ended earlier, or Finish has already run.
    if (!render_) return;
    runtime::RuntimeScope scope(*runtime_);
    composition::Uninstall(*runtime_);
    // Gives up this class's share of the render device before the members are destroyed, and makes
    // a second call do nothing.
    render_ = nullptr;
  }

  // --test-data's sub-folders laid into DIR/test, which is test: (everything the run writes stays
  // inside DIR).
  void LayOutTestData() {
    if (!options_.testData) return;
    const fs::path folder = out_ / "test";
    std::error_code ec;
    // Emptied first, so that test data from an earlier run in the same output folder does not
    // linger.
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    std::string error;
    if (!embedding::LayOutTestData(*options_.testData, folder, error))
      throw Failure{*options_.testData + ": the test data cannot be laid out" +
                    (error.empty() ? "" : ": " + error)};
    // Reached after the layout succeeded, so test: does not point at a half-filled folder.
    runtime_->Get<corelib::IFileSystem>().SetRoot("test:", folder.string());
  }

  // The "FILE:LINE" prefix of log lines and messages, such as "run.txt:12", with the file as it
  // was given on the command line.
  std::string Where(const ActionStatement& s) const { return options_.file + ":" + std::to_string(s.line); }

  // A FILE that is read: below the action file's folder, or through proj:.
  fs::path ReadPath(const std::string& path) const {
    // "proj:a/b" becomes a/b in the project copy under the output folder; 5 is the length of
    // "proj:". The folder given with --project is not read here.
    if (path.rfind("proj:", 0) == 0) return out_ / "project" / path.substr(5);
    return fs::path(file_.folder) / path;
  }

  // The whole file checked before anything runs: the files it reads and the commands it names.
  void Check() {
    std::error_code ec;
    for (const ActionStatement& s : file_.statements) {
      // Tested against the files as they are before the first statement. A scene in proj: that an
      // earlier statement would create is therefore refused too.
      if (s.name == "open" && !fs::is_regular_file(ReadPath(s.Text(0)), ec))
        throw Failure{Where(s) + ": no scene file '" + s.Text(0) + "'"};
      if (s.name == "openprefab" && !fs::is_regular_file(ReadPath(s.Text(0)), ec))
        throw Failure{Where(s) + ": no prefab file '" + s.Text(0) + "'"};
      if ((s.name == "cmd" || s.name == "query") &&
          editorscripts::CommandClass(*runtime_, s.args[0].text).isAbsent())
        throw Failure{Where(s) + ": '" + s.args[0].text + "' names no command"};
      // Follows the test above on purpose: by now the command class is known to exist, and
      // ResultField is not asked about an absent one.
      if (s.name == "query" &&
          editorscripts::ResultField(editorscripts::CommandClass(*runtime_, s.args[0].text)).empty())
        throw Failure{Where(s) + ": '" + s.args[0].text + "' is no query: it has no result field"};
      if (s.name == "wrap" && !IsWrapOperation(s.args[1].text))
        throw Failure{Where(s) + ": BlueWrap has no operation '" + s.args[1].text + "'"};
    }
  }

  // Fetched at each use rather than stored, because open statements change which scene it is. It
  // can be null, which Content and GraphUnder test for.
  tamrixcore::ScenePtr EditScene() { return runtime_->Get<editorscripts::EditScenes>().EditScene(); }

  // What a content path names right now. No edit scene and an unknown path are treated alike: both
  // throw and so end the run, unlike Failed, which lets it go on.
  value::Value Content(const ActionStatement& s, const std::string& path) {
    const tamrixcore::ScenePtr edit = EditScene();
    value::Value found = edit ? editorscripts::FindContent(*edit, path) : value::Value();
    if (found.isAbsent()) throw Failure{Where(s) + ": '" + path + "' names nothing in the edit scene"};
    return found;
  }

  // Reports to both the log and stderr and answers the status to return. It does not throw, so the
  // statements after this one still run.
  int Failed(const ActionStatement& s, const std::string& what) {
    log_.Line(Where(s) + ": " + what);
    std::fprintf(stderr, "glimmora editor: %s: %s\n", Where(s).c_str(), what.c_str());
    return kEditorCommandFailed;
  }

  // Turns a command's outcome into a status. The answer is logged before it is judged, so a false
  // answer leaves two lines: the answer itself and the failure.
  int Answered(const ActionStatement& s, const editorscripts::CommandOutcome& outcome) {
    if (outcome.raised) return Failed(s, s.name + " raised: " + value::ToText(outcome.answer));
    log_.Line(Where(s) + ": answer: " + value::ToText(outcome.answer));
    // A boolean false is the one answer that counts as failure. An absent answer, a 0 or a text
    // passes as done.
    if (outcome.answer.isBoolean() && !outcome.answer.truthy()) return Failed(s, s.name + " answered false");
    return kEditorDone;
  }

  // Carries out one statement, chosen by its name, and answers its status. Names not matched here
  // go on to DoBlueprintTools, and what that does not know either is logged as unknown.
  int Do(const ActionStatement& s) {
    auto& scenes = runtime_->Get<editorscripts::EditScenes>();
    if (s.name == "open") {
      const std::string full = ReadPath(s.Text(0)).string();
      runtime_->Get<corelib::IFileSystem>().NameHostFile(full);
      // The classes of the prefabs beside the scene are known before its blueprints are read.
      if (const int refreshed = Refresh(s, full, std::nullopt); refreshed != kEditorDone) return refreshed;
      if (!scenes.Open(full)) return Failed(s, "'" + s.Text(0) + "' could not be opened");
      // Gives the edit camera a target of the requested size; WriteFrame reads its pictures from
      // the target attached to that camera.
      SizeEditView();
      return kEditorDone;
    }
    if (s.name == "save") {
      // Saved below the output folder, with missing parent folders made first. If they cannot be
      // made, the save that follows is what reports it.
      const fs::path target = out_ / s.Text(0);
      std::error_code ec;
      fs::create_directories(target.parent_path(), ec);
      return scenes.Save(target.string()) ? kEditorDone : Failed(s, "'" + s.Text(0) + "' could not be saved");
    }
    if (s.name == "play" || s.name == "stop") {
      // Play stopped while paused lets the held frame go on first, as the editor does.
      if (s.name == "stop") runtime_->Get<editor::blueprint::BlueDebug>().DebugReset();
      scenes.SetPlay(s.name == "play");
      // After SetPlay, because the points go on the game scene's blueprints, which are asked for
      // from the scene that this play made.
      if (s.name == "play") SetBreakpointsOnGame();
      return kEditorDone;
    }
    // Relies on the argument being an integer literal, as the statement form promises.
    if (s.name == "frames") return Frames(s, *s.args[0].literal.asInteger());
    if (s.name == "cmd") {
      const editorscripts::CommandOutcome outcome = editorscripts::RunCommand(
          *runtime_, editorscripts::CommandClass(*runtime_, s.args[0].text), Arguments(s));
      // Kept before the answer is judged: a command that answers false still leaves its id under
      // the name, one that raised does not.
      if (!s.keepAs.empty() && !outcome.raised) Keep(s, outcome.command);
      return Answered(s, outcome);
    }
    if (s.name == "query") return Query(s);
    if (s.name == "undo" || s.name == "redo")
      return Answered(s, editorscripts::StepHistory(*runtime_, s.name == "redo"));
    if (s.name == "select") {
      // Two kinds of error: a path that names nothing throws inside Content and ends the run,
      // while a path to something other than a node fails this statement alone.
      auto node = Content(s, s.Text(0)).asHandleOf<tamrixcore::Node>();
      if (!node) return Failed(s, "'" + s.Text(0) + "' is no node");
      scenes.Select(node);
      return kEditorDone;
    }
    if (s.name == "press") return Press(s);
    if (s.name == "catalogue") return Catalogue(s);
    if (s.name == "dump" || s.name == "dumpcontext" || s.name == "dumpclassify") return DumpBlueprint(s);
    if (s.name == "wrap") return Wrap(s);
    if (s.name == "selftest") return SelfTest(s);
    if (s.name == "wraplabel") {
      // Sets the label on the stored wrapper of this path, the same object that later wrap and
      // selftest statements use.
      core::CallMethod(Wrapper(s.Text(0)), "SetwrapLabel", {s.args[1].literal});
      return kEditorDone;
    }
    // The function's result says whether the name was known, and answer carries the status. One
    // number could not say both, since done is itself a status.
    if (int answer = 0; DoBlueprintTools(s, answer)) return answer;
    return Failed(s, "unknown statement " + s.name);
  }

  // The statements of the blueprint tools (breakpoints, prefab classes and libraries, the graph
  // panels' services); false for another statement.
  bool DoBlueprintTools(const ActionStatement& s, int& answer) {
    auto& debug = runtime_->Get<editor::blueprint::BlueDebug>();
    auto& utility = runtime_->Get<editor::blueprint::BlueUtilityEd>();
    if (s.name == "break" || s.name == "unbreak") {
      answer = Breakpoint(s, s.name == "break");
    } else if (s.name == "continue" || s.name == "reset") {
      answer = Raising(s, [&] { s.name == "continue" ? debug.DebugContinue() : debug.DebugReset(); });
    } else if (s.name == "allowyield") {
      // "on" allows yielding; any other word turns it off.
      debug.SetAllowYield(s.args[0].text == "on");
      answer = kEditorDone;
    } else if (s.name == "changedata") {
      log_.Line(Where(s) + ": answer: changedata = " + ChangeData(utility.PushChangeData()));
      answer = kEditorDone;
    } else if (s.name == "refresh") {
      // Without an argument no prefab is excluded; with one, its text is handed on as the prefab
      // to leave out.
      const auto& scenes = runtime_->Get<editorscripts::EditScenes>();
      answer = Refresh(s, scenes.SceneFile(),
                       s.args.empty() ? std::nullopt : std::optional<std::string>(s.Text(0)));
    } else if (s.name == "pushlib" || s.name == "poplib") {
      answer = Raising(
          s, [&] { s.name == "pushlib" ? utility.PushBlueLibToPrefab() : utility.PopBlueLibFromPrefab(); });
    } else if (s.name == "openprefab") {
      answer = OpenPrefab(s);
    } else if (s.name == "inspect") {
      answer = Inspect(s);
    } else {
      return false;
    }
    return true;
  }

  // Runs the step; an error it raises is logged with the line (status 3).
  int Raising(const ActionStatement& s, const std::function<void()>& step) {
    // Catches what derives from std::exception. Failure does not, so a Failure thrown inside the
    // step passes through and still ends the run.
    try {
      step();
    } catch (const std::exception& error) {
      return Failed(s, s.name + " raised: " + error.what());
    }
    return kEditorDone;
  }

  // The prefab classes of the scene file's folder (its proj: form when it lies in the project).
  int Refresh(const ActionStatement& s, const std::string& sceneFile,
              const std::optional<std::string>& exclude) {
    // The refresh statement can come before any open, when there is no scene file whose folder
    // could be searched.
    if (sceneFile.empty()) return Failed(s, "refresh: no scene is open");
    const editorscripts::FileUtility files(runtime_->Get<corelib::IFileSystem>());
    const std::string scene = files.ConverToRelativePath(sceneFile);
    // Prefabs live in the project: a scene beside the action file has none to read.
    if (scene.rfind("proj:", 0) != 0) {
      // Answers done, because open calls this for each scene: one that lies beside the action file
      // must still be opened.
      log_.Line(Where(s) + ": the scene lies outside proj:; no prefab classes are read");
      return kEditorDone;
    }
    return Raising(s, [&] {
      runtime_->Get<editor::blueprint::BlueUtilityEd>().RefreshPrefabBlueprintClass(scene, exclude);
    });
  }

  // Wraps the opening of a prefab in two library steps: the push runs while the former scene is
  // still open, the pop once the prefab has taken its place.
  int OpenPrefab(const ActionStatement& s) {
    auto& utility = runtime_->Get<editor::blueprint::BlueUtilityEd>();
    // A push that raised stops the statement here, with the former scene still open.
    if (const int pushed = Raising(s, [&] { utility.PushBlueLibToPrefab(); }); pushed != kEditorDone)
      return pushed;
    const std::string full = ReadPath(s.Text(0)).string();
    runtime_->Get<corelib::IFileSystem>().NameHostFile(full);
    if (!runtime_->Get<editorscripts::EditScenes>().Open(full))
      return Failed(s, "'" + s.Text(0) + "' could not be opened");
    SizeEditView();
    return Raising(s, [&] { utility.PopBlueLibFromPrefab(); });
  }

  // The blueprint a node or blueprint component of the scene holds under the path (its first
  // instance), or none.
  static std::shared_ptr<blueprint::BluePrint> GraphUnder(const tamrixcore::ScenePtr& scene,
                                                          const std::string& path) {
    // Answers null when there is no scene, no such path or no blueprint there, and leaves it to
    // the caller to judge. BlueprintAt, by contrast, throws in these cases.
    if (!scene) return nullptr;
    const value::Value found = editorscripts::FindContent(*scene, path);
    const value::Value instance = found.asHandleOf<tamrixcore::Node>()
                                      ? editor::blueprint::BlueUtilityEd::GetInsByNode(found)
                                      : blueprint::BlueUtility::GetIns(found);
    // The cast also turns an absent instance, or a table that is no blueprint, into null.
    return std::dynamic_pointer_cast<blueprint::BluePrint>(instance.asTable());
  }

  // The edit scene's blueprint under CPATH and its node UID; a path without a blueprint, or a UID
  // that names no node of it, ends the run at the line.
  std::pair<std::shared_ptr<blueprint::BluePrint>, blueprint::BlueNodePtr> BlueprintNode(
      const ActionStatement& s) {
    // Looks in the edit scene even during play. Both results are shared pointers, so graph and
    // node stay alive while the caller works on them.
    const std::shared_ptr<blueprint::BluePrint> graph = GraphUnder(EditScene(), s.Text(0));
    if (!graph) throw Failure{Where(s) + ": '" + s.Text(0) + "' holds no blueprint in the edit scene"};
    const std::int64_t uid = *s.args[1].literal.asInteger();
    blueprint::BlueNodePtr node = graph->NodeOf(uid);
    if (!node)
      throw Failure{Where(s) + ": " + std::to_string(uid) + " names no node of the blueprint under '" +
                    s.Text(0) + "'"};
    return {graph, std::move(node)};
  }

  // A breakpoint is the editor's: set on the edit scene's blueprint, on the running copy when there
  // is one, and on each copy a later play makes.
  int Breakpoint(const ActionStatement& s, bool set) {
    const auto [graph, node] = BlueprintNode(s);
    // The path is kept as written. An unbreak has to spell it as the break did, or the entry stays
    // and the next play sets the point again.
    const std::pair<std::string, std::int64_t> key{s.Text(0), node->uid};
    set ? graph->AddDebugPoint(node->uid) : graph->DeleteDebugPoint(node->uid);
    if (set)
      breakpoints_.insert(key);
    else
      breakpoints_.erase(key);
    // The running copy is a separate blueprint, so it needs the change as well. It is skipped when
    // the game scene has no blueprint under the path or no node with this uid.
    auto& scenes = runtime_->Get<editorscripts::EditScenes>();
    if (scenes.IsPlay())
      if (const auto running = GraphUnder(scenes.GameScene(), s.Text(0));
          running && running->NodeOf(node->uid))
        set ? running->AddDebugPoint(node->uid) : running->DeleteDebugPoint(node->uid);
    log_.Line(Where(s) + ": answer: " + s.name + " " + std::to_string(node->uid));
    return kEditorDone;
  }

  // Puts the remembered breakpoints on the blueprints of a play that has just started. An entry
  // whose path or node is not in the game scene is passed over, but stays in the set for a later
  // play.
  void SetBreakpointsOnGame() {
    const tamrixcore::ScenePtr game = runtime_->Get<editorscripts::EditScenes>().GameScene();
    for (const auto& [path, uid] : breakpoints_)
      if (const auto running = GraphUnder(game, path); running && running->NodeOf(uid))
        running->AddDebugPoint(uid);
  }

  // The stop as the log shows it: [host node's path, node uid], or [] for none.
  static std::string ChangeData(const value::TablePtr& data) {
    // Entry 1 is the blueprint and entry 2 the node's uid, so a shorter list means no stop. A stop
    // at uid 12 under a node with the path Door reads ['Door', 12]; "?" stands for a blueprint
    // whose host node cannot be read.
    if (!data || data->length() < 2) return "[]";
    const value::Table* graph = data->at(1).tablePointer();
    const auto host = graph ? graph->rawget("Node").asHandleOf<tamrixcore::Node>() : nullptr;
    return "['" + (host ? editorscripts::NodePath(*host) : std::string("?")) + "', " +
           value::ToText(data->at(2)) + "]";
  }

  // %g leaves out trailing zeros, so 1, 0.5, 0, 1 is written as "(1, 0.5, 0, 1)".
  static std::string Colour(const maths::vector4& c) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g, %g)", c.x, c.y, c.z, c.w);
    return text;
  }

  // The graph panels' services for one node, logged: whether it is a call node, the icon colour of
  // each of its pins' types, the loop check of the flow behind it (its marks cleared after), and the
  // blueprint its host node answers.
  int Inspect(const ActionStatement& s) {
    using Utility = editor::blueprint::BlueUtilityEd;
    const auto [graph, node] = BlueprintNode(s);
    const std::string at = Where(s) + ": answer: ";
    log_.Line(at + "IsCallNode = " + (Utility::IsCallNode(node.get()) ? "true" : "false"));
    // The order of the log lines: flow inputs, flow outputs, then data inputs and data outputs. A
    // list the node does not have is null and skipped, as is an entry that is no table.
    for (const value::TablePtr& list : {node->execInputs, node->execOutputs, node->inputs, node->outputs})
      for (std::int64_t i = 1; list && i <= list->length(); ++i)
        if (const value::TablePtr pin = list->rawget(i).asTable())
          log_.Line(at + "pin " + value::ToText(pin->rawget("uid")) +
                    " colour = " + Colour(Utility::GetIconColor(graph->GetPinInfo(*pin).rtti)));
    // Lets the loop check find nodes by uid. An unknown uid gives an absent value, so the map
    // gains no empty entry from being asked.
    const auto lookup = [&graph](std::int64_t uid) {
      const auto found = graph->bluePrintAllList.find(uid);
      return found == graph->bluePrintAllList.end() ? value::Value() : found->second;
    };
    const auto [ring, closes] = Utility::CheckExecRing(*node, lookup);
    // Null when the check named no node; the line then ends after true or false, without a uid.
    const auto closing = std::dynamic_pointer_cast<blueprint::BlueNode>(closes.asTable());
    log_.Line(at + "CheckExecRing = " + (ring ? "true" : "false") +
              (closing ? " at " + std::to_string(closing->uid) : std::string()));
    // Has to wait until the check has run, since it removes the marks the check put on the pins.
    Utility::ClearPinExtraLabel(*graph);
    // Compared by identity: "the blueprint" means that the host node leads back to this very
    // object, and anything else is written out as it is.
    const value::Value instance = Utility::GetInsByNode(graph->rawget("Node"));
    log_.Line(
        at + "GetInsByNode = " +
        (instance.tablePointer() == graph.get() ? std::string("the blueprint") : value::ToText(instance)));
    return kEditorDone;
  }

  // The wrapper answers three names beyond those in the operations list. Check uses this test, so
  // a wrong name is refused before the first statement runs.
  static bool IsWrapOperation(const std::string& op) {
    const std::vector<std::string>& ops = editor::blueprint::BlueWrapOperations();
    return std::find(ops.begin(), ops.end(), op) != ops.end() || op == "GetContentPath" ||
           op == "GetwrapLabel" || op == "SetwrapLabel";
  }

  // The run's wrapper of a content path, made on first use.
  value::Value Wrapper(const std::string& path) {
    // A new path gets an absent value from operator[], which marks a wrapper still to be made.
    // Later statements get the same wrapper, so what was set on it, such as its label, lasts for
    // the run.
    value::Value& wrapper = wrappers_[path];
    if (wrapper.isAbsent())
      wrapper = value::Value(editor::blueprint::MakeBlueWrap(*runtime_, value::Value(path)));
    return wrapper;
  }

  int Wrap(const ActionStatement& s) {
    const value::Value wrapper = Wrapper(s.Text(0));
    // Skips two arguments, the path and the operation, where commands skip just their module name.
    const value::Values args = Arguments(s, 2);
    editorscripts::CommandOutcome outcome;
    try {
      const value::Values answer = core::CallMethod(wrapper, s.args[1].text, args);
      // Only the first returned value is reported. An operation that returns nothing gives an
      // absent answer, which Answered takes as done.
      outcome.answer = answer.empty() ? value::Value() : answer.front();
    } catch (const value::Error& error) {
      outcome.raised = true;
      outcome.answer = value::Value(std::string(error.what()));
    }
    return Answered(s, outcome);
  }

  // selftest CPATH all | step N: the run's self-test of that blueprint, made on first use.
  int SelfTest(const ActionStatement& s) {
    // One self-test per path, kept for the run: "step 2" followed by "step 3" takes the same test
    // five steps forward.
    value::Value& demo = demos_[s.Text(0)];
    if (demo.isAbsent()) {
      // Made from the edit scene's blueprint, also when a game is playing. A path without one
      // throws and ends the run.
      const std::shared_ptr<blueprint::BluePrint> graph = BlueprintAt(s, false);
      const value::Value component = Content(s, s.Text(0));
      demo = value::Value(
          editor::blueprint::MakeBlueDemo(*runtime_, Wrapper(s.Text(0)), component, value::Value(graph)));
    }
    try {
      if (s.args[1].text == "all") {
        core::CallMethod(demo, "TDD");
      } else {
        for (std::int64_t i = 0; i < *s.args[2].literal.asInteger(); ++i) core::CallMethod(demo, "Step");
      }
    } catch (const value::Error& error) {
      return Failed(s, "selftest raised: " + std::string(error.what()));
    }
    // Asked after both forms. For step, "not done" is an ordinary answer that leaves the status at
    // done.
    const value::Values answer = core::CallMethod(demo, "IsTestDone");
    const bool done = !answer.empty() && answer.front().truthy();
    log_.Line(Where(s) + ": answer: " + (done ? "done" : "not done"));
    // A whole run that stopped short (no game instance) ends the file here: nothing after it edits.
    if (s.args[1].text == "all" && !done) throw Failure{Where(s) + ": the self-test stopped before its end"};
    return kEditorDone;
  }

  // The blueprint under a content path of the edit scene (or the game scene): a blueprint component's,
  // or a node's blueprint component's; a path that holds none ends the run at its line.
  std::shared_ptr<blueprint::BluePrint> BlueprintAt(const ActionStatement& s, bool game) {
    // Accepts a path to a blueprint component or to a node, in which case the node's own blueprint
    // component is used. A missing scene, component or blueprint leads to the same Failure at the
    // end.
    auto& scenes = runtime_->Get<editorscripts::EditScenes>();
    const tamrixcore::ScenePtr scene = game ? scenes.GameScene() : scenes.EditScene();
    const std::string& path = s.Text(0);
    const value::Value found = scene ? editorscripts::FindContent(*scene, path) : value::Value();
    auto component = found.asHandleOf<tamrixcore::BlueprintComponent>();
    if (auto node = found.asHandleOf<tamrixcore::Node>())
      component = node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT);
    // The order decides: the blueprint instance is tried first, the scene instance after it, and
    // the first that is a blueprint is returned.
    for (std::string_view key :
         {blueprint_defined::BlueprintInstanceKey, blueprint_defined::SceneInstanceKey})
      if (component)
        if (auto graph = std::dynamic_pointer_cast<blueprint::BluePrint>(component->GetScript(key).asTable()))
          return graph;
    throw Failure{Where(s) + ": '" + path + "' holds no blueprint in the " + (game ? "game" : "edit") +
                  " scene"};
  }

  // dump, dumpcontext and dumpclassify through the runtime's blueprint dumper.
  int DumpBlueprint(const ActionStatement& s) {
    // The mere presence of a second argument picks the game scene; with the path alone it is the
    // edit scene.
    const bool game = s.args.size() == 2;
    const std::shared_ptr<blueprint::BluePrint> graph = BlueprintAt(s, game);
    const value::Value dumper = runtime_->Get<blueprint::BlueSingle>().GetDumper();
    // The dumper is a table of plain functions. They are fetched by name and called with the graph
    // as their one argument, without the dumper itself.
    const value::Table* functions = dumper.tablePointer();
    if (!functions) return Failed(s, "the runtime has no blueprint dumper");
    const char* function = s.name == "dump"          ? "dump"
                           : s.name == "dumpcontext" ? "dumpContext"
                                                     : "dumpClassifyContext";
    value::Call(functions->rawget(function), {value::Value(graph)});
    log_.Line(Where(s) + ": answer: " + s.name + " done");
    return kEditorDone;
  }

  // The arguments after a command's MODULE, each @'CPATH' as what it names now and each $NAME as the
  // id kept under it.
  value::Values Arguments(const ActionStatement& s, std::size_t first = 1) {
    // Resolved when the statement runs, not when the file is read, so a path means what it names
    // at that moment. A name under which nothing was kept gives an empty text.
    value::Values args;
    for (std::size_t i = first; i < s.args.size(); ++i) {
      const ActionArgument& arg = s.args[i];
      if (arg.kind == ActionArgument::Kind::Content)
        args.push_back(Content(s, arg.text));
      else if (arg.kind == ActionArgument::Kind::Kept)
        args.push_back(value::Value(kept_[arg.text]));
      else
        args.push_back(arg.literal);
    }
    return args;
  }

  // `cmd ... as NAME`: the static id the command drew, kept under NAME ("" for a command that drew
  // none, which the log says).
  void Keep(const ActionStatement& s, const value::Value& command) {
    const value::Table* fields = command.tablePointer();
    const value::Value id = fields ? fields->get("staticId") : value::Value();
    // Overwrites whatever the name held before. A command without an id leaves the empty text, so
    // an older id cannot be used by mistake.
    kept_[s.keepAs] = id.isString() ? *id.asString() : std::string();
    if (!id.isString())
      log_.Line(Where(s) + ": " + s.args[0].text + " drew no static id to keep as " + s.keepAs);
  }

  // A query's result field, logged as "FILE:LINE: answer: FIELD = VALUE".
  int Query(const ActionStatement& s) {
    const value::Value commandClass = editorscripts::CommandClass(*runtime_, s.args[0].text);
    const editorscripts::CommandOutcome outcome =
        editorscripts::RunQuery(*runtime_, commandClass, Arguments(s));
    if (outcome.raised) return Failed(s, s.name + " raised: " + value::ToText(outcome.answer));
    // Logged without the check that Answered makes: a query whose result is false has done its
    // work, and false is its result.
    log_.Line(Where(s) + ": answer: " + editorscripts::ResultField(commandClass) + " = " +
              Described(outcome.answer));
    return kEditorDone;
  }

  // A result as the log shows it: a list entry by entry, an engine object by its class and static id.
  static std::string Described(const value::Value& v, int depth = 0) {
    // Objects come first because their class and id say more in a log than their general text
    // form.
    if (const value::NativePtr object = v.asHandle())
      return object->GetTypeName() + "(" + object->GetStaticID() + ")";
    const value::Table* list = v.tablePointer();
    // Quotes keep the text "1" apart from the number 1. Lists are opened one level deep: a list
    // inside a list is written with ToText.
    if (!list || depth > 0) return v.isString() ? "\"" + *v.asString() + "\"" : value::ToText(v);
    std::string text = "[";
    // Walks the list part, so 1 and "a" give [1, "a"], while a table that has just named fields is
    // shown as [].
    for (std::int64_t i = 1, n = list->length(); i <= n; ++i)
      text += (i > 1 ? ", " : "") + Described(list->at(i), depth + 1);
    return text + "]";
  }

  int Press(const ActionStatement& s) {
    // A node stands for its script component.
    const value::Value content = Content(s, s.Text(0));
    auto component = content.asHandleOf<tamrixcore::ScriptComponent>();
    if (const auto node = content.asHandleOf<tamrixcore::Node>(); node && !component)
      component = node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
    if (!component) return Failed(s, "'" + s.Text(0) + "' is no script component nor a node with one");
    // The second argument picks the script on the component, the third the button member on that
    // script.
    value::Value instance = component->GetScript(s.Text(1));
    if (instance.isAbsent()) return Failed(s, "'" + s.Text(0) + "' holds no '" + s.Text(1) + "'");
    // A false answer means that the member was not an image button; the statement fails and no
    // press is logged.
    if (!runtime_->Get<editor::Inspector>().PressImageButton(instance, s.Text(2)))
      return Failed(s, "'" + s.Text(2) + "' is no image-button member of '" + s.Text(1) + "'");
    log_.Line(Where(s) + ": answer: pressed " + s.Text(2));
    return kEditorDone;
  }

  // The node catalogue's trees, as the blueprints' menus copy them, in DIR/catalogue.json.
  int Catalogue(const ActionStatement& s) {
    const value::Value manager = runtime_->Get<blueprint::BlueSingle>().GetBlueManager();
    if (!manager.isTable()) return Failed(s, "the editor has no node catalogue");
    // Calls one operation of the manager and takes its first value as a tree, or null when it
    // returns nothing or no table.
    auto tree = [&manager](const char* operation) {
      const value::Values answer = core::CallMethod(manager, operation);
      return answer.empty() ? nullptr : answer.front().asTable();
    };
    const std::string text = editor::blueprint::CatalogueJson(tree("GetAllNode"), tree("GetClassifyNode"));
    std::ofstream file(out_ / "catalogue.json", std::ios::trunc);
    file << text;
    // Flushed before it is tested, so a write error held back in the buffer is noticed here and
    // not lost when the file closes.
    if (!file.flush()) return Failed(s, "catalogue.json could not be written");
    log_.Line(Where(s) + ": answer: catalogue.json");
    return kEditorDone;
  }

  // The edit view (the editor camera's picture) at the run's size.
  void SizeEditView() {
    // Builds a colour and depth target of the requested size for the edit camera. Called after
    // each successful open, since the camera is looked up anew and may be another one by then.
    const tamrixcore::NodePtr node = runtime_->Get<engine::SceneManagerExtension>().GetEditCamera();
    auto camera = node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
    if (!camera) return;
    const maths::vector2 size(static_cast<float>(options_.width), static_cast<float>(options_.height));
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
        size));
    target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
    target->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size));
    target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    // Leaves the camera untouched when the target cannot be made.
    if (!target->CreateResource()) return;
    camera->FixedResolution(size);
    camera->AttachRenderTarget(target);
    // Last, so that the camera works from the new resolution and target.
    camera->Recalculate();
  }

  // Runs whole frames: update the edit scene, update the game, draw, do the after-render work,
  // then write the picture. A count of 0 does nothing and answers done.
  int Frames(const ActionStatement& s, std::int64_t count) {
    auto& scenes = runtime_->Get<editorscripts::EditScenes>();
    for (std::int64_t i = 0; i < count; ++i) {
      auto& host = runtime_->Get<editorscripts::EditorHost>();
      if (const tamrixcore::ScenePtr edit = scenes.EditScene()) {
        Step(*edit);
        scenes.UpdateEditorTools(kFrameTime);
      }
      // The game scene's frame runs through the breakpoint controller and the host's invoker (its
      // update in slot 1, its after-render in slot 2), so a breakpoint holds it while frames go on.
      auto& debug = runtime_->Get<editor::blueprint::BlueDebug>();
      // Null unless playing; both the update before the draw and the after-render below depend on
      // it, so the two stay paired within a frame.
      const tamrixcore::ScenePtr game = scenes.IsPlay() ? scenes.GameScene() : nullptr;
      if (game) debug.Update(game, kFrameTime);
      host.RunSlot(editorscripts::EditorHost::kSceneUpdate);
      // One draw serves the frame, after both scenes have been updated, so that the picture shows
      // this frame's state.
      runtime_->Get<tamrixcore::Engine>().GetFramework().Draw();
      if (game) debug.AfterRender(game, kFrameTime);
      host.RunSlot(editorscripts::EditorHost::kAfterRender);
      if (!WriteFrame()) {
        std::fprintf(stderr, "glimmora editor: %s: frame %d cannot be drawn or written\n", Where(s).c_str(),
                     frame_);
        log_.Line(Where(s) + ": frame " + std::to_string(frame_) + " cannot be drawn or written");
        return kEditorFrameFailed;
      }
    }
    return kEditorDone;
  }

  // The edit scene's frame in its three phases, in this order. The game scene does not come
  // through here, because the breakpoint controller has to be able to hold it.
  static void Step(tamrixcore::Scene& scene) {
    scene.OnUpdate(kFrameTime);
    scene.OnAfterUpdate(kFrameTime);
    scene.OnLateUpdate(kFrameTime);
  }

  // Reads back the target attached to the edit camera and writes it as a PNG. It answers false
  // when there is no camera, target or picture, for example when frames are asked for before a
  // scene was opened.
  bool WriteFrame() {
    const tamrixcore::NodePtr node = runtime_->Get<engine::SceneManagerExtension>().GetEditCamera();
    auto camera = node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
    const tamrixcore::RenderTargetPtr target = camera ? camera->GetAttachedRenderTarget() : nullptr;
    if (!target || !render_) return false;
    const std::optional<gpu::Image> image = device_->ReadPixels(render_->TargetOf(*target));
    if (!image) return false;
    char name[32];
    // The number runs on through the whole run: after a first "frames 3" wrote 0000 to 0002, the
    // next statement starts with frame0003.png.
    std::snprintf(name, sizeof name, "frame%04d.png", frame_++);
    return gpu::WritePng((out_ / name).string(), *image);
  }

  // Members are destroyed from the last to the first. The runtime goes before the device it draws
  // with, and the log goes after both, since the runtime's sink writes to it.
  const EditorOptions& options_;
  const EditorActionFile& file_;
  fs::path out_;
  EditorLog log_;
  std::unique_ptr<gpu::GlesDevice> device_;  // outlives the runtime
  runtime::OwnedRuntime runtime_;
  // Also tells Finish whether there is a composition to take down.
  std::shared_ptr<gpu_engine::GpuRenderDevice> render_;
  int frame_ = 0;
  // These maps stand after the runtime, so the values they hold are released while it still
  // exists.
  std::map<std::string, std::string> kept_;                     // cmd ... as NAME
  std::map<std::string, value::Value> wrappers_;                // the edit wrappers by content path
  std::map<std::string, value::Value> demos_;                   // the self-tests by content path
  std::set<std::pair<std::string, std::int64_t>> breakpoints_;  // break CPATH UID
};

// Does the steps that can refuse before a run exists, cheapest first: options, action file, output
// folder, save targets. Only then is the EditorRun built.
int Run(int argc, char** argv) {
  const EditorOptions options = ReadOptions(argc, argv);
  std::string error;
  // Parsed before the output folder is made, so a file that cannot be read or parsed leaves no
  // empty folder behind.
  const std::optional<EditorActionFile> file = ReadEditorActionFile(options.file, error);
  if (!file) throw Failure{error};
  std::error_code ec;
  fs::create_directories(options.out, ec);
  if (!fs::is_directory(options.out, ec)) throw Failure{options.out + ": the output folder cannot be made"};
  // Checked here and not in EditorRun::Check, so the refusal comes before the old log and project
  // copy are replaced.
  for (const ActionStatement& s : file->statements)
    if (s.name == "save" && s.Text(0).rfind("proj:", 0) == 0)
      throw Failure{options.file + ":" + std::to_string(s.line) + ": save writes inside --out, not proj:"};
  // The folder has to exist by now, because the constructor opens the log in it. Options and file
  // are locals that outlive the run.
  EditorRun run(options, *file);
  const int status = run.Run();
  // Printed also when a command or a frame failed, as the log is where to look then; a thrown
  // Failure skips it.
  std::printf("editor run done (log: %s)\n", (fs::path(options.out) / "editor.log").c_str());
  return status;
}

}  // namespace

// The entry point and the last place where errors are caught: what is thrown below becomes one
// line on stderr and an exit status.
int RunEditorCommand(int argc, char** argv) {
  // Help is recognised as the first word alone. Further on, --help meets ReadOptions and is
  // refused as an unknown option.
  if (argc >= 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    std::fputs(
        "usage: glimmora editor FILE --out DIR [--project DIR] [--test-data DIR] [--size WxH]\n"
        "plays an editor action file (docs/formats.md \"Editor action files\") in an editor-mode\n"
        "runtime on the headless GPU device\n"
        "\n"
        "options:\n"
        "  FILE              the editor action file; the files it reads lie below its folder or proj:\n"
        "  --out DIR         where the run writes: frameNNNN.png (the edit view, one a frame),\n"
        "                    editor.log (every log line and answer), the saved scenes, project/ and test/\n"
        "  --project DIR     copied into DIR/project when the run starts: the run's proj: (an empty\n"
        "                    folder without it); DIR itself is never written\n"
        "  --test-data DIR   its sub-folders laid into DIR/test, which is test:\n"
        "  --size WxH        the edit view's size (512x512 unless given)\n"
        "  --help            this text\n"
        "\n"
        "exit status:\n"
        "  0  done\n"
        "  1  bad arguments or a bad action file: nothing run (or nothing after the bad line)\n"
        "  2  a frame failed to be drawn or written\n"
        "  3  done, but a command raised or answered false\n",
        stdout);
    return kEditorDone;
  }
  try {
    return Run(argc, argv);
  } catch (const Failure& failure) {
    // Failure has a handler of its own because it does not derive from std::exception and carries
    // its status with it.
    std::fprintf(stderr, "glimmora editor: %s\n", failure.reason.c_str());
    return failure.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "glimmora editor: %s\n", e.what());
  }
  // Reached after any other standard exception, whose status is the same as for bad arguments.
  return kEditorRefused;
}

}  // namespace glimmora::host
