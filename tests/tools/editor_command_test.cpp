// glimmora editor, run as a user runs it over the example scene and action files the tests write:
// the file is checked whole before anything runs, the run writes only inside --out, and a command
// that fails is logged with its line while the run goes on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

namespace fs = std::filesystem;

struct EditorRun {
  int status = -1;
  std::string err;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file below the folder with its contents.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
    if (entry.is_regular_file(ec)) files[fs::relative(entry.path(), folder).string()] = Read(entry.path());
  return files;
}

// The names of the files, for messages (the contents are bundles).
std::string Names(const std::map<std::string, std::string>& files) {
  std::string names;
  for (const auto& [name, contents] : files)
    names += name + " (" + std::to_string(contents.size()) + " bytes) ";
  return names;
}

class EditorCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "work");
    fs::copy_file(fs::path(GLIMMORA_EXAMPLES_DIR) / "editor/cube.scene", dir_.path() / "work/cube.scene");
  }
  // Writes the action file into work/ and runs it with the options; answers the status and stderr.
  EditorRun Run(const std::string& actions, const std::string& options = "") {
    const fs::path file = dir_.path() / "work/edit.txt";
    std::ofstream(file) << actions;
    const std::string err = dir_ / "stderr.txt";
    const std::string command = std::string("'") + GLIMMORA_HOST + "' editor '" + file.string() +
                                "' --out '" + Out().string() + "' --size 64x64 " + options + " 2>'" + err +
                                "' >/dev/null";
    EditorRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = Read(err);
    return run;
  }
  fs::path Out() const { return dir_.path() / "out"; }
  bool Frame(int n) const {
    char name[32];
    std::snprintf(name, sizeof name, "frame%04d.png", n);
    return fs::is_regular_file(Out() / name);
  }

  testing::TempDir dir_;
};

TEST_F(EditorCommand, AnEditIsUndoneAndRedoneFrameByFrameAndSaved) {
  const EditorRun run =
      Run("# an edit\n"
          "open 'cube.scene'\n"
          "frames 1\n"
          "cmd create_component_command 'scene/lamp' 'LightComponent'\n"
          "frames 1\n"
          "undo\n"
          "redo\n"
          "select 'scene/cube'\n"
          "play\n"
          "frames 2\n"
          "stop\n"
          "save 'saved/edit.scene'\n");
  EXPECT_EQ(run.status, 0) << run.err;
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(Frame(n)) << n;
  EXPECT_FALSE(Frame(4));
  EXPECT_TRUE(fs::is_regular_file(Out() / "saved/edit.scene"));
  const std::string log = Read(Out() / "editor.log");
  EXPECT_NE(log.find("edit.txt:4: answer: "), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:6: answer: true"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:7: answer: true"), std::string::npos) << log;
}

struct BadLine {
  const char* what;
  const char* line;     // the third line of the file
  const char* message;  // part of the one message
  bool runsBefore;      // the statements before it ran (the content path is checked as it runs)
};

TEST_F(EditorCommand, ABadLineEndsTheRunWithOneMessageNamingItAndNothingRunsAfterIt) {
  const BadLine cases[] = {
      {"an unknown statement", "jump 3", "unknown statement 'jump'", false},
      {"frames 0", "frames 0", "outside 1 to 100000", false},
      {"frames past the most", "frames 100001", "outside 1 to 100000", false},
      {"frames of a text", "frames 'two'", "one whole number", false},
      {"open of a missing file", "open 'missing.scene'", "no scene file 'missing.scene'", false},
      {"open of an absolute path", "open '/x.scene'", "absolute or leaves its folder", false},
      {"save outside its folder", "save '../x.scene'", "absolute or leaves its folder", false},
      {"save with no file", "save", "one FILE", false},
      {"a module that names no command", "cmd no_such_command", "'no_such_command' names no command", false},
      {"a bare word as an argument", "cmd create_component_command scene", "is no literal", false},
      {"an unclosed text", "select 'scene/cube", "not closed", false},
      {"a catalogue with an argument", "catalogue 'all'", "catalogue takes no argument", false},
      {"a content path that names nothing", "cmd create_component_command @'scene/nothing' 'LightComponent'",
       "'scene/nothing' names nothing in the edit scene", true},
      {"a query of a command without a result field",
       "query create_component_command 'scene/cube' 'LightComponent'",
       "'create_component_command' is no query", false},
      {"a query of a module no command has", "query get_no_such_command 'scene/cube'", "names no command",
       false},
      {"a module of the state-machine folder that no command has",
       "cmd common.script.orvelcore.command.commands.animationcomponent.no_such_command", "names no command",
       false},
      {"an id no earlier line keeps", "cmd change_state_name_command 'scene/cube' $nothing 'A'",
       "$nothing is kept by no earlier 'cmd ... as nothing'", false},
      {"as without a name", "cmd create_state_command 'scene/cube' as", "is no literal", false},
      {"a wrap of an operation the edit wrapper lacks", "wrap 'scene/cube' Jump 1",
       "BlueWrap has no operation 'Jump'", false},
      {"a wrap without an operation", "wrap 'scene/cube'", "wrap takes a quoted CPATH and an OP", false},
      {"a dump of a content path that holds no blueprint", "dump 'scene/cube'",
       "'scene/cube' holds no blueprint in the edit scene", true},
      {"a dump of another scene than the game's", "dump 'scene/cube' edit", "dump takes a quoted CPATH",
       false},
      {"a context dump of two paths", "dumpcontext 'scene/cube' 'scene/lamp'", "one CPATH", false},
      {"a label that is a content", "wraplabel 'scene/cube' @'scene'", "wraplabel takes", false},
      {"a self-test of no steps", "selftest 'scene/cube' step 0", "selftest step takes a count from 1",
       false},
      {"a self-test of neither all nor steps", "selftest 'scene/cube' some", "selftest takes", false},
      {"a self-test of a path that names nothing", "selftest 'scene/nothing' all",
       "'scene/nothing' holds no blueprint in the edit scene", true},
      {"a breakpoint without a node", "break 'scene/cube'", "takes CPATH", false},
      {"a breakpoint on a path with no blueprint", "break 'scene/cube' 1", "holds no blueprint", true},
      {"allowyield of another word", "allowyield maybe", "takes on or off", false},
      {"openprefab of a missing file", "openprefab 'missing.prefab'", "no prefab file 'missing.prefab'",
       false},
      {"a refresh with two files", "refresh 'a.prefab' 'b.prefab'", "at most one EXCLUDE", false},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Out());
    auto before = Files(dir_.path() / "work");
    before.erase("edit.txt");
    const EditorRun run =
        Run(std::string("open 'cube.scene'\nframes 1\n") + c.line + "\nframes 1\nsave 'a.scene'\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("edit.txt:3: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(Frame(0), c.runsBefore);
    EXPECT_FALSE(Frame(1)) << "nothing after the line";
    EXPECT_FALSE(fs::exists(Out() / "a.scene"));
    auto after = Files(dir_.path() / "work");
    after.erase("edit.txt");
    EXPECT_TRUE(after == before) << "nothing written beside the action file: " << Names(after);
    EXPECT_FALSE(fs::exists(dir_.path() / "x.scene"));
  }
}

// The lines of the log holding the text, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < log.size()) {
    const std::size_t end = std::min(log.find('\n', at), log.size());
    const std::string line = log.substr(at, end - at);
    if (line.find(text) != std::string::npos) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The example scene whose cube's blueprint prints its position and moves it 0.25 along x each tick
// (examples/editor/mover.txt): a breakpoint on the move holds the game scene through the frames until
// continue, and the held frame completes first.
TEST_F(EditorCommand, ABreakpointHoldsThePreviewUntilContinue) {
  fs::copy_file(fs::path(GLIMMORA_EXAMPLES_DIR) / "editor/mover.scene", dir_.path() / "work/mover.scene");
  const EditorRun run =
      Run("open 'mover.scene'\n"
          "play\n"
          "frames 2\n"
          "break 'scene/cube' 11\n"
          "frames 4\n"
          "changedata\n"
          "changedata\n"
          "inspect 'scene/cube' 11\n"
          "unbreak 'scene/cube' 11\n"
          "continue\n"
          "frames 2\n"
          "continue\n"
          "allowyield off\n"
          "break 'scene/cube' 11\n"
          "frames 1\n"
          "changedata\n"
          "inspect 'scene/cube' 1\n"
          "inspect 'scene/cube' 1\n"
          "stop\n");
  EXPECT_EQ(run.status, 3) << "the second continue raised: " << run.err;
  for (int n = 0; n < 9; ++n) EXPECT_TRUE(Frame(n)) << n;
  const std::string log = Read(Out() / "editor.log");
  const std::vector<std::string> positions = LinesWith(log, "Print--vector3(");
  const std::vector<std::string> expected = {"0", "0.25", "0.5", "0.75", "1", "1.25"};
  ASSERT_EQ(positions.size(), expected.size()) << log;
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(positions[i].find("Print--vector3(" + expected[i] + ", 0, 0)"), std::string::npos)
        << positions[i];
  EXPECT_NE(log.find("edit.txt:6: answer: changedata = ['scene/cube', 11]"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:7: answer: changedata = []"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:8: answer: IsCallNode = false"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:8: answer: pin 13 colour = (1, 1, 0, 1)"), std::string::npos)
      << "vector3 yellow";
  EXPECT_NE(log.find("edit.txt:8: answer: CheckExecRing = false"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:8: answer: GetInsByNode = the blueprint"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:12: continue raised: running"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:16: answer: changedata = []"), std::string::npos)
      << "nothing held without yielding";
}

// The example project: opening its scene registers the prefab classes beside it, and the stale prefab
// whose class id is the scene blueprint's moves into the recycle bin of the run's copy of the project;
// the given folder stays as it is.
TEST_F(EditorCommand, AStalePrefabMovesIntoTheRecycleBinOfTheProjectCopy) {
  const fs::path project = fs::path(GLIMMORA_EXAMPLES_DIR) / "editor/project";
  const auto given = Files(project);
  const EditorRun run = Run(Read(fs::path(GLIMMORA_EXAMPLES_DIR) / "editor/prefabs.txt"),
                            "--project '" + project.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Files(project) == given) << "the given folder is not written";
  const fs::path copy = Out() / "project";
  EXPECT_FALSE(fs::exists(copy / "assets/a.prefab"));
  EXPECT_FALSE(fs::exists(copy / "assets/a.prefab.meta"));
  EXPECT_EQ(Read(copy / "recycle_bin/a.prefab"), Read(project / "assets/a.prefab"));
  EXPECT_EQ(Read(copy / "recycle_bin/a.prefab.meta"), Read(project / "assets/a.prefab.meta"));
  EXPECT_TRUE(fs::exists(copy / "assets/b.prefab"));
  const std::string log = Read(Out() / "editor.log");
  for (const char* line :
       {"register class from prefab path proj:assets/a.prefab.meta", "prefab does NOT have blueprintClass",
        "   ----- Prefab File Not Match   -----  -", "remove >>>>>>>>>>>>>>>>> proj:assets/a.prefab.meta",
        "----create blueScene/level script!---", "--blueScene/level script setup done--"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_TRUE(Frame(1)) << "the prefab's scene is the edit view";
}

TEST_F(EditorCommand, ACommandThatRaisesOrAnswersFalseIsLoggedAndTheRunGoesOnToExitThree) {
  const EditorRun run =
      Run("open 'cube.scene'\n"
          "cmd create_component_command 'scene/nothing' 'LightComponent'\n"
          "cmd create_component_command 'scene/cube' 'TransformComponent'\n"
          "frames 1\n"
          "undo\n");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_TRUE(Frame(0)) << "the run went on";
  const std::string log = Read(Out() / "editor.log");
  EXPECT_NE(log.find("edit.txt:2: cmd raised: create_component_command: no node under 'scene/nothing'"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("edit.txt:3: cmd answered false"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:5: answer: false"), std::string::npos) << "nothing was recorded to undo";
}

// The inspector's press on an image-button member of a behaviour added through the commands: two
// presses flip it to true and back, as the saved scenes show; a member that is no image button is
// logged and the run ends with exit 3.
TEST_F(EditorCommand, EachPressFlipsAnImageButtonMemberOfTheScriptInstance) {
  const std::string press = "press 'scene/cube/ScriptComponent' 'scrs:behavior/testbehavior' ";
  const EditorRun run =
      Run("open 'cube.scene'\n"
          "cmd create_component_command 'scene/cube' 'ScriptComponent'\n"
          "cmd add_script_command 'scene/cube/ScriptComponent' 'scrs:behavior/testbehavior'\n" +
          press + "'horizontal'\n" + "save 'once.scene'\n" + press + "'horizontal'\n" +
          "save 'twice.scene'\n" + press + "'enum'\n");
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("edit.txt:8: 'enum' is no image-button member"), std::string::npos) << run.err;
  for (const auto& [file, value] : {std::pair{"once", "true"}, std::pair{"twice", "false"}}) {
    SCOPED_TRACE(file);
    const std::string json = dir_ / (std::string(file) + ".json");
    const std::string dump = std::string("'") + GLIMMORA_HOST + "' bundle dump '" + (Out() / file).string() +
                             ".scene' > '" + json + "'";
    ASSERT_EQ(std::system(dump.c_str()), 0);
    EXPECT_NE(Read(json).find(std::string("\"horizontal\": ") + value), std::string::npos);
  }
}

// The state-machine commands on an animation component the run adds: the ids the creating commands
// drew kept by name, the queries' result fields logged (a query runs through the command manager, so
// it leaves nothing to redo: the name is set again by a command of its own).
TEST_F(EditorCommand, QueriesLogTheirResultFieldAndKeptIdsReachLaterLines) {
  const std::string anim = "'scene/cube/AnimationComponent'";
  const EditorRun run = Run(
      "open 'cube.scene'\n"
      "cmd create_component_command 'scene/cube' 'AnimationComponent'\n"
      "cmd create_statemachine_command " +
      anim + "\n" + "cmd create_parameter_command " + anim + " 3 as jump\n" +
      "cmd parameter_property_change_command " + anim + " 0 $jump 'Name' 'jump'\n" +
      "cmd create_parameter_command " + anim + " 1 as speed\n" + "cmd parameter_property_change_command " +
      anim + " 0 $speed 'Name' 'speed'\n" +
      "undo\n"
      "query get_param_names_command " +
      anim + " 0\n" + "cmd parameter_property_change_command " + anim + " 0 $speed 'Name' 'speed'\n" +
      "query get_param_names_command " + anim + " 0\n" + "query get_parameter_name_command " + anim +
      " 0 1\n" + "query get_parameter_type " + anim + " 0 0\n" + "query is_statemachine_running_command " +
      anim + "\n" + "query get_parameters_command " + anim + " 1\n" + "save 'machine.scene'\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string log = Read(Out() / "editor.log");
  for (const char* line :
       {"edit.txt:9: answer: _names = [\"jump\", \"\"]", "edit.txt:10: answer: nil",
        "edit.txt:11: answer: _names = [\"jump\", \"speed\"]", "edit.txt:12: answer: _name = \"speed\"",
        "edit.txt:13: answer: _pt = 3", "edit.txt:14: answer: _isRunning = false",
        "edit.txt:15: answer: _parameters = [Parameter("})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  const std::string json = dir_ / "machine.json";
  const std::string dump = std::string("'") + GLIMMORA_HOST + "' bundle dump '" +
                           (Out() / "machine.scene").string() + "' > '" + json + "'";
  ASSERT_EQ(std::system(dump.c_str()), 0);
  const std::string stored = Read(json);
  EXPECT_NE(stored.find("\"StateMachines\""), std::string::npos) << "the machine is stored";
  EXPECT_NE(stored.find("\"Name\": \"jump\""), std::string::npos);
}

TEST_F(EditorCommand, TheProjectIsCopiedAndTheFolderGivenStaysAsItWas) {
  const fs::path project = dir_.path() / "project";
  fs::create_directories(project / "scenes");
  fs::copy_file(dir_.path() / "work/cube.scene", project / "scenes/cube.scene");
  std::ofstream(project / "notes.txt") << "kept";
  const auto before = Files(project);
  const EditorRun run =
      Run("open 'proj:scenes/cube.scene'\n"
          "cmd create_component_command 'scene/lamp' 'LightComponent'\n"
          "save 'edited.scene'\n",
          "--project '" + project.string() + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Files(project) == before) << "the folder given is never written: " << Names(Files(project));
  EXPECT_TRUE(Files(Out() / "project") == before) << "its copy is proj:: " << Names(Files(Out() / "project"));
  EXPECT_TRUE(fs::is_regular_file(Out() / "edited.scene"));
}

TEST_F(EditorCommand, WithoutAProjectProjIsAnEmptyFolderInsideTheOutput) {
  const EditorRun run = Run("open 'proj:cube.scene'\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("edit.txt:1: no scene file 'proj:cube.scene'"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_directory(Out() / "project"));
  EXPECT_TRUE(Files(Out() / "project").empty());
}

// The example edit (examples/editor/edit.txt) over its cube scene: the white cube (half extent 0.5,
// scenelit.material: vertex colour times (0.3 + light colour * max(n.l, 0))) seen by the editor
// camera from (0, 1, 4) towards the origin, whose centre ray meets the front face (z = 0.5) at
// y = 1 - 3.5 / 4 = 0.125, inside the face. The lamp is turned -60 degrees about x: its white light
// (intensity 1) shines along the turned -z, so the front face's normal (0, 0, 1) sees it at
// cos 60 = 0.5. Frame 0 is before the light, 1 and 2 after it, 3 and 4 after the undo, 5 and 6
// after the redo.
TEST(EditorExample, TheLightItsUndoAndItsRedoShowOnTheCubesFrontFace) {
  testing::TempDir dir;
  const std::string out = dir / "out";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' editor '" + GLIMMORA_EXAMPLES_DIR +
                              "/editor/edit.txt' --out '" + out + "' --size 64x64 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  constexpr double kAmbient = 0.3, kFacing = 0.5;  // cos 60
  const double unlit = 255 * kAmbient, lit = 255 * (kAmbient + 1.0 * kFacing);
  const double expected[] = {unlit, lit, lit, unlit, unlit, lit, lit};
  for (int n = 0; n < 7; ++n) {
    SCOPED_TRACE(n);
    char name[32];
    std::snprintf(name, sizeof name, "/frame%04d.png", n);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(out + name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 64);
    const std::uint8_t* centre = image->at(32, 32);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(centre[c], expected[n], 1.0) << "channel " << c;
    // The ground grid's line x = 0 runs from under the cube towards the camera, straight down the
    // picture's middle: at the bottom row one of the middle pixels has the grid's unlit grey, 0.5.
    const std::uint8_t* bottom = image->at(30, 63);
    bool gridGrey = false;
    for (int x = 0; x < 4; ++x, bottom += image->channels)
      gridGrey = gridGrey ||
                 (std::abs(bottom[0] - 127.5) <= 1.0 && bottom[0] == bottom[1] && bottom[1] == bottom[2]);
    EXPECT_TRUE(gridGrey) << "no grid line under the cube";
  }
  EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "edit.scene"));
  EXPECT_EQ(Read(fs::path(out) / "editor.log").find("cannot find the material"), std::string::npos);
}

// The example catalogue (examples/editor/catalogue.txt): the editor's node catalogue over the node
// library's files, both trees, each entry by its three fields.
TEST(EditorExample, TheCatalogueWritesBothTreesOfTheNodeLibrary) {
  testing::TempDir dir;
  const std::string out = dir / "out";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' editor '" + GLIMMORA_EXAMPLES_DIR +
                              "/editor/catalogue.txt' --out '" + out + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string json = Read(fs::path(out) / "catalogue.json");
  for (const char* part :
       {"\"allNode\"", "\"rttiToNodeNew\"", "\"luaPath\": \"bluecore.bluenodes.event.tick\"",
        "\"blueNodeName\": \"_OnTick\"", "\"__dir\"", "\"__input\"", "\"__output\"", "\"ExecPinType\""})
    EXPECT_NE(json.find(part), std::string::npos) << part;
  const std::string log = Read(fs::path(out) / "editor.log");
  EXPECT_NE(log.find("catalogue.txt:2: answer: catalogue.json"), std::string::npos) << log;
  EXPECT_NE(log.find("BlueSingleInstance.init begin"), std::string::npos);
}

// A blueprint made and edited through cmd statements: the blueprint commands by class name and by
// module name, their answers logged; the saved scenes show the edit, its undo and its redo.
TEST_F(EditorCommand, BlueprintCommandsBuildAndEditAGraphUndoablyFromTheActionFile) {
  const EditorRun run =
      Run("open 'cube.scene'\n"
          "cmd create_component_command 'scene/cube' 'BlueprintComponent'\n"
          "cmd add_blueprint_class_command 'scene/cube/BlueprintComponent' 'comm:script/bluecore/blueprint'\n"
          "cmd add_blue_print_node 'scene/cube' 'main' 'bluecore.math.add' 0 0\n"
          "cmd window.editor.command.commands.blueprintcomponent.add_blue_print_node 'scene/cube' 'main' "
          "'bluecore.math.add' 100 0\n"
          "cmd blue_command.LinkPinToPin 'scene/cube' 'main' 4 6\n"
          "save 'linked.scene'\n"
          "undo\n"
          "save 'unlinked.scene'\n"
          "redo\n"
          "save 'relinked.scene'\n"
          "cmd window.editor.command.commands.blueprintcomponent.blue_command.DeleteBlueNode 'scene/cube' "
          "'main' 99\n");
  EXPECT_EQ(run.status, 3) << "the refused delete answers false: " << run.err;
  const std::string log = Read(Out() / "editor.log");
  EXPECT_NE(log.find("edit.txt:6: answer: "), std::string::npos) << log;
  EXPECT_NE(log.find("[DeleteBlueNode] node_uid not valid 99"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:12: cmd answered false"), std::string::npos) << log;
  const std::string linked = Read(Out() / "linked.scene"), unlinked = Read(Out() / "unlinked.scene");
  EXPECT_FALSE(linked.empty());
  EXPECT_NE(linked, unlinked) << "the undo took the link away";
  EXPECT_TRUE(Read(Out() / "relinked.scene") == linked) << "the redo made the same link again";
}

// The edit wrapper of a content path serves the whole run: its label set once reaches its later
// commands; a refused edit answers false (exit 3) and the run goes on; the game copy a play makes
// holds the edited blueprint.
TEST_F(EditorCommand, TheEditWrapperEditsTheBlueprintAndTheDumpsReadEitherScene) {
  const EditorRun run =
      Run("open 'cube.scene'\n"
          "cmd create_component_command 'scene/cube' 'BlueprintComponent'\n"
          "cmd add_blueprint_class_command 'scene/cube/BlueprintComponent' 'comm:script/bluecore/blueprint'\n"
          "wraplabel 'scene/cube' 'main'\n"
          "wrap 'scene/cube' GetwrapLabel\n"
          "wrap 'scene/cube' AddBluePrintNode 'bluecore.math.add' 0 0\n"
          "wrap 'scene/cube' DeleteBlueLink 99\n"
          "play\n"
          "dump 'scene/cube' game\n"
          "dumpclassify 'scene/cube/BlueprintComponent'\n");
  EXPECT_EQ(run.status, 3) << run.err;
  const std::string log = Read(Out() / "editor.log");
  EXPECT_NE(log.find("edit.txt:5: answer: main"), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:6: answer: "), std::string::npos) << log;
  EXPECT_NE(log.find("edit.txt:7: wrap answered false"), std::string::npos) << log;
  const std::size_t dump = log.find("edit.txt:9: answer: dump done");
  ASSERT_NE(dump, std::string::npos) << log;
  const std::size_t count = log.rfind("info: bluePrintNodeList: ", dump);
  ASSERT_NE(count, std::string::npos);
  EXPECT_EQ(log.substr(count, log.find('\n', count) - count), "info: bluePrintNodeList: 1")
      << "the game copy";
  EXPECT_NE(log.find("warning: |    |    Root"), std::string::npos);
  EXPECT_NE(log.find("edit.txt:10: answer: dumpclassify done"), std::string::npos) << log;
}

}  // namespace
}  // namespace glimmora::host

namespace glimmora::host {
namespace {

// The example wrapper edit (examples/editor/wrapdump.txt): the box's blueprint dumped empty, with its
// two new nodes, and with one once the second is taken back; then both node menus.
TEST(EditorExample, TheWrapperDumpsShowTheEmptyBlueprintTwoNodesThenOne) {
  testing::TempDir dir;
  const std::string out = dir / "out";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' editor '" + GLIMMORA_EXAMPLES_DIR +
                              "/editor/wrapdump.txt' --out '" + out + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = Read(fs::path(out) / "editor.log");
  std::vector<std::string> counts;
  for (std::size_t at = log.find("info: bluePrintNodeList: "); at != std::string::npos;
       at = log.find("info: bluePrintNodeList: ", at + 1))
    counts.push_back(log.substr(at, log.find('\n', at) - at));
  EXPECT_EQ(counts, (std::vector<std::string>{"info: bluePrintNodeList: 0", "info: bluePrintNodeList: 2",
                                              "info: bluePrintNodeList: 1"}));
  const std::size_t empty = log.find(
      "info: UID: 0\ninfo: bluePrintNodeList: 0\ninfo: bluePrintEventGraph: 0\n"
      "info: bluePrintLinkList: 0\ninfo: bluePrintAllList: 0\n"
      "info: variable: (total:0)\n");
  EXPECT_NE(empty, std::string::npos) << "the empty blueprint's six lines";
  EXPECT_NE(log.find("info: node 4,Print"), std::string::npos);
  EXPECT_NE(log.find("wrapdump.txt:8: answer: true"), std::string::npos) << "the undo";
  EXPECT_NE(log.find("warning: |    |    |----NodeName:_OnTick"), std::string::npos) << "the all-nodes menu";
  EXPECT_NE(log.find("warning: |    |    Root"), std::string::npos) << "the classification menu";
}

// The example self-test (examples/editor/selftest.txt): the 27 edits over the box's blueprint, its
// game copy dumped after the first, the edited scene saved.
TEST(EditorExample, TheSelfTestPlaysItsTwentySevenStepsAndSavesTheEditedScene) {
  testing::TempDir dir;
  const std::string out = dir / "out";
  const std::string command = std::string("'") + GLIMMORA_HOST + "' editor '" + GLIMMORA_EXAMPLES_DIR +
                              "/editor/selftest.txt' --out '" + out + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = Read(fs::path(out) / "editor.log");
  const std::size_t end = log.find("warning: End Demo\nwarning: demo tdd end with total step 27\n");
  EXPECT_NE(end, std::string::npos) << "the run's last warnings";
  EXPECT_NE(log.find("selftest.txt:5: answer: done"), std::string::npos);
  EXPECT_NE(log.find("info: Game:"), std::string::npos);
  EXPECT_EQ(log.find("error: [TDD]"), std::string::npos) << "no check failed";
  EXPECT_FALSE(Read(fs::path(out) / "out.scene").empty());
}

// The scene the example self-test saved, played by the camera entry (a package around its bundle) with
// its blueprint running: the variable is false, so every tick takes the position branch and sets the
// box's local position to (x, y, 0.5), x and y drawn from [0, 1). The box, a flat white cube of half
// extent 0.5, is seen by the scene's orthographic camera two units wide over 128 pixels, 64 pixels a
// unit about the view's middle: its left edge at 32 + 64 x, its bottom at 96 - 64 y (both inside the
// view), its right and top edges 63 pixels on, clipped by the view.
TEST(EditorExample, TheSelfTestsSceneMovesTheBoxToARandomPlaceEachTick) {
  testing::TempDir dir;
  const std::string out = dir / "out", package = dir / "package", frames = dir / "frames";
  const std::string edit = std::string("'") + GLIMMORA_HOST + "' editor '" + GLIMMORA_EXAMPLES_DIR +
                           "/editor/selftest.txt' --out '" + out + "' >/dev/null 2>&1";
  int status = std::system(edit.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  fs::create_directories(package);
  fs::create_directories(frames);
  fs::copy_file(fs::path(out) / "out.scene", fs::path(package) / "scene.bundle");
  std::ofstream(fs::path(package) / "config.json") << "{\"scene\": \"ress:scene.bundle\"}\n";
  constexpr int kSide = 128, kFrames = 4;
  gpu::Image black{kSide, kSide, 3, std::vector<std::uint8_t>(kSide * kSide * 3, 0)};
  for (int i = 0; i < kFrames; ++i)
    ASSERT_TRUE(gpu::WritePng((fs::path(frames) / ("f" + std::to_string(i) + ".png")).string(), black));
  const std::string render = std::string("'") + GLIMMORA_HOST + "' render --package '" + package +
                             "' --frames '" + frames + "' --out '" + (dir / "rendered") +
                             "' --quiet >/dev/null 2>&1";
  status = std::system(render.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<int> lefts;
  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const auto image =
        gpu::LoadImageFile((fs::path(dir / "rendered") / ("f" + std::to_string(i) + ".png")).string());
    ASSERT_TRUE(image);
    int left = kSide, bottom = -1, white = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (image->at(x, y)[0] > 128) {
          ++white;
          left = std::min(left, x);
          bottom = std::max(bottom, y);
        }
    ASSERT_GT(white, 0) << "the box shows";
    const double x = (left - 32) / 64.0, y = (96 - bottom) / 64.0;
    EXPECT_GE(x, -0.02);
    EXPECT_LT(x, 1.0);
    EXPECT_GE(y, -0.02);
    EXPECT_LT(y, 1.0);
    const int width = std::min(kSide - 1, left + 63) - left + 1,
              height = bottom - std::max(0, bottom - 63) + 1;
    EXPECT_NEAR(white, width * height, 2 * (width + height)) << "one solid square, clipped by the view";
    lefts.push_back(left);
  }
  std::sort(lefts.begin(), lefts.end());
  EXPECT_GE(std::unique(lefts.begin(), lefts.end()) - lefts.begin(), 2) << "the box moves from tick to tick";
}

// Stepped over two lines, the self-test goes on where it stopped; without a play after the blueprint
// was made, the game copy holds none and the run stops there, not done, which ends the action file.
TEST_F(EditorCommand, TheSelfTestGoesOnStepByStepAndStopsWithoutAGameInstance) {
  const std::string made =
      "open 'cube.scene'\n"
      "cmd create_component_command 'scene/cube' 'BlueprintComponent'\n"
      "cmd add_blueprint_class_command 'scene/cube/BlueprintComponent' 'comm:script/bluecore/blueprint'\n";
  EditorRun run = Run(made + "play\nselftest 'scene/cube' step 2\nselftest 'scene/cube' step 30\n");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string log = Read(Out() / "editor.log");
  EXPECT_NE(log.find("edit.txt:5: answer: not done"), std::string::npos) << log;
  EXPECT_NE(log.find("warning: demo step end with total step 28"), std::string::npos);
  EXPECT_NE(log.find("edit.txt:6: answer: done"), std::string::npos);

  fs::remove_all(Out());
  run = Run(made + "selftest 'scene/cube' all\ncmd create_state_command 'scene/cube'\n");
  EXPECT_EQ(run.status, 1) << "a whole run that stops short ends the file at its line";
  EXPECT_NE(run.err.find("the self-test stopped before its end"), std::string::npos) << run.err;
  log = Read(Out() / "editor.log");
  EXPECT_NE(log.find("error: [_GetGameInstance] blueprint in game not found \n"), std::string::npos);
  EXPECT_NE(log.find("edit.txt:4: answer: not done"), std::string::npos);
  EXPECT_EQ(log.find("demo tdd end"), std::string::npos);
  EXPECT_EQ(log.find("edit.txt:5"), std::string::npos) << "nothing after the stopped run: " << log;
}

// A hand at (x, y) in the figure's own units, seen in the 256 x 256 edit view: the figure is scaled by
// 2 about the origin; the editor camera at (0, 1, 4) looks at the origin, y up, a pinhole whose focal
// length is the view's side in pixels (u = 128 + 256 X / -Z, v = 128 - 256 Y / -Z in camera space).
std::pair<double, double> Seen(double x, double y) {
  const double scale = 2.0, wx = scale * x, wy = scale * y;
  const double eyeY = 1.0, eyeZ = 4.0, length = std::sqrt(eyeY * eyeY + eyeZ * eyeZ);
  // Camera axes: forward (0, -1, -4) / length, right (1, 0, 0), up (0, 4, -1) / length.
  const double dx = wx, dy = wy - eyeY, dz = -eyeZ;
  const double forward = (-dy - 4.0 * dz) / length, up = (4.0 * dy - dz) / length;
  return {128.0 + 256.0 * dx / forward, 128.0 - 256.0 * up / forward};
}

// The mean pixel of the hand's red square, or none without one.
std::optional<std::pair<double, double>> Hand(const gpu::Image& image) {
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      if (p[0] > 150 && p[1] < 120 && p[2] < 100) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++count;
      }
    }
  if (count == 0) return std::nullopt;
  return std::pair{sx / count, sy / count};
}

// examples/editor/statemachine.txt: the figure's hand (examples/animswitch's figure, rest (0.3, 0.1))
// follows "wave" (x = 0.3 + 0.8 t over its first half second) from the run on, one frame of 1/30 s
// each, frame k at t = (k + 1) / 30; the raised parameter starts the 0.2 s transition at frame 10
// (which still shows the first clip, at t = 10 / 30), and from frame 17 on the hand follows "reach"
// (y = 0.1 - 0.8 t, t = (k - 10) / 30), also after the three undos (frames 20 to 24).
TEST(EditorExample, TheStateMachineShowsTheFirstClipThenTheSecondOnceTheTransitionHasPassed) {
  testing::TempDir dir;
  const std::string out = dir / "out";
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string command = std::string("'") + GLIMMORA_HOST + "' editor '" + examples +
                              "/editor/statemachine.txt' --out '" + out + "' --project '" + examples +
                              "/editor/statemachine' --size 256x256 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int k = 0; k < 25; ++k) {
    SCOPED_TRACE(k);
    char name[32];
    std::snprintf(name, sizeof name, "/frame%04d.png", k);
    const std::optional<gpu::Image> image = gpu::LoadImageFile(out + name);
    ASSERT_TRUE(image);
    const auto hand = Hand(*image);
    ASSERT_TRUE(hand);
    const double wave = 0.3 + 0.8 * std::min(k + 1, 10) / 30.0;
    const auto first = Seen(wave, 0.1);
    const auto second = Seen(0.3, 0.1 - 0.8 * (k - 10) / 30.0);
    if (k <= 10) {
      EXPECT_NEAR(hand->first, first.first, 2.0);
      EXPECT_NEAR(hand->second, first.second, 2.0);
    } else if (k >= 17) {
      EXPECT_NEAR(hand->first, second.first, 2.0);
      EXPECT_NEAR(hand->second, second.second, 2.0);
    } else {
      EXPECT_LT(hand->first, first.first + 1.0) << "blending from the first clip's pose";
      EXPECT_GT(hand->first, second.first - 1.0) << "towards the second's";
    }
  }
  const std::string log = Read(fs::path(out) / "editor.log");
  EXPECT_NE(log.find("answer: _names = [\"go\"]"), std::string::npos) << log;
  EXPECT_NE(log.find("answer: _isRunning = true"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "statemachine.scene"));
}

// Runs an example action file of examples/editor into DIR/out (with the project folder when given);
// answers whether the run ended with status 0.
bool RunExample(const testing::TempDir& dir, const std::string& file, const std::string& project = "") {
  const std::string examples = GLIMMORA_EXAMPLES_DIR;
  const std::string command =
      std::string("'") + GLIMMORA_HOST + "' editor '" + examples + "/editor/" + file + "' --out '" +
      (dir / "out") + "'" + (project.empty() ? "" : " --project '" + examples + "/editor/" + project + "'") +
      " --size 64x64 >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// examples/editor/importmat.txt: one press of the importer's button imports the project's dump into
// the run's project copy: the three materials (shared.mat named by both meshes, one file) with their
// mapped shader materials and the dump's values, and the texture's edited meta file (mip maps for
// MipmapCount 4, "Clamp" 1, "Trilinear" 2, anisotropy 2, sRGB); the given project stays as it was.
TEST(EditorExample, TheImportWritesTheDumpsMaterialsIntoTheProjectCopy) {
  testing::TempDir dir;
  const fs::path project = fs::path(GLIMMORA_EXAMPLES_DIR) / "editor/importproject";
  const std::map<std::string, std::string> before = Files(project);
  ASSERT_TRUE(RunExample(dir, "importmat.txt", "importproject"));
  EXPECT_EQ(Files(project), before) << "the project folder is not written";
  const fs::path copy = dir.path() / "out/project/dump";
  const std::string hair = Read(copy / "mat/hair.mat"), body = Read(copy / "mat/body.mat"),
                    shared = Read(copy / "mat/shared.mat");
  EXPECT_NE(hair.find("#MATERIAL_DEFINE CelHairOld"), std::string::npos) << hair;
  EXPECT_NE(hair.find("_Color = 0.9 0.5 0.3 1"), std::string::npos) << hair;
  EXPECT_NE(hair.find("_ShadowColor = 0.5 0.3 0.3 1"), std::string::npos) << hair;
  EXPECT_NE(hair.find("_MainTex_ST = 2 2 0 0"), std::string::npos) << hair;
  EXPECT_EQ(hair.find("_Glossiness"), std::string::npos) << "the cel material declares no gloss";
  EXPECT_NE(body.find("#MATERIAL_DEFINE VtuberBodyOld"), std::string::npos) << body;
  EXPECT_NE(body.find("_ShadowThreshold = RANGE 0 1 0.6"), std::string::npos) << body;
  EXPECT_NE(body.find("_OutlineWidth = RANGE 0 10 2"), std::string::npos) << body;
  EXPECT_NE(shared.find("#MATERIAL_DEFINE CelMetal"), std::string::npos) << shared;
  EXPECT_NE(shared.find("_ShadowThreshold = RANGE 0 1 0.4"), std::string::npos) << shared;
  const std::string meta = Read(copy / "tex/hair.png.meta");
  for (const char* setting : {"\"IsMipMap\":true", "\"SWrap\":1", "\"TWrap\":1", "\"MinFilter\":2",
                              "\"MagFilter\":2", "\"MaxAnisotropy\":2", "\"IsSRGB\":true"})
    EXPECT_NE(meta.find(setting), std::string::npos) << setting << " in " << meta;
  const std::string log = Read(dir.path() / "out/editor.log");
  EXPECT_EQ(log.find("Failed copy"), std::string::npos) << log;
  EXPECT_EQ(log.find("ImportMatParam"), std::string::npos) << log;
}

// examples/editor/copyvtuber.txt: one press of the copier's button gives the target a script
// component holding the source's animationSwitch and track_blendshape_behavior (not its test
// behaviour) beside an animation component; the four steps are taken back one by one.
TEST(EditorExample, TheCopierGivesTheTargetTheAvatarBehavioursAndUndoTakesThemBack) {
  testing::TempDir dir;
  ASSERT_TRUE(RunExample(dir, "copyvtuber.txt"));
  int dumps = 0;
  auto dump = [&](const std::string& scene) {
    const std::string json = dir / ("dump" + std::to_string(++dumps) + ".json");
    const std::string command =
        std::string("'") + GLIMMORA_HOST + "' bundle dump '" + scene + "' >'" + json + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << scene;
    return Read(json);
  };
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const std::string copied = dump(dir / "out/copied.scene"), undone = dump(dir / "out/undone.scene");
  EXPECT_EQ(count(copied, "scrs:behavior/animation/animationSwitch"), 2) << copied;
  EXPECT_EQ(count(copied, "scrs:behavior/tracking_behavior/track_blendshape_behavior"), 2);
  EXPECT_EQ(count(copied, "scrs:behavior/testbehavior"), 1);
  EXPECT_EQ(count(copied, "AnimationComponent"), 1);
  EXPECT_EQ(count(undone, "scrs:behavior/animation/animationSwitch"), 1) << undone;
  EXPECT_EQ(count(undone, "scrs:behavior/tracking_behavior/track_blendshape_behavior"), 1);
  EXPECT_EQ(count(undone, "AnimationComponent"), 0);
  const std::string original = dump(std::string(GLIMMORA_EXAMPLES_DIR) + "/editor/copyvtuber.scene");
  EXPECT_EQ(count(undone, "ScriptComponent"), count(original, "ScriptComponent"));
  const std::string log = Read(dir.path() / "out/editor.log");
  EXPECT_EQ(count(log, "answer: true"), 4) << log;
}

}  // namespace
}  // namespace glimmora::host
