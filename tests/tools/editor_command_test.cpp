// glimmora editor, run as a user runs it over the example scene and action files the tests write:
// the file is checked whole before anything runs, the run writes only inside --out, and a command
// that fails is logged with its line while the run goes on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
  }
  EXPECT_TRUE(fs::is_regular_file(fs::path(out) / "edit.scene"));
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

}  // namespace
}  // namespace glimmora::host
