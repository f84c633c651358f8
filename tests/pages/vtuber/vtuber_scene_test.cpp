// The avatar entry's scene switch, configuration and avatar operations: which folder a switch reads,
// which managers it finds, what each operation hands them and answers, with and without them.
#include <gtest/gtest.h>

#include <cmath>

#include "core/global_flags.h"
#include "pages/vtuber/avatar_test_root.h"
#include "pages/vtuber/blendshape_text.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "vtuber_fixture.h"

namespace glimmora::pages::vtuber::testing {
namespace {

using corelib::LogLevel;
using value::Value;

Value Text(const std::string& text) {
  return Value(text);
}

std::string TextOf(const Value& table, const char* key) {
  const value::Table* t = table.tablePointer();
  const Value v = t ? t->rawget(key) : Value();
  return v.asString() ? *v.asString() : std::string("<none>");
}

// Counts entries at error level only; the warnings logged beside them don't disturb a check for
// exactly one error.
std::size_t ErrorCount(const corelib::LogCapture& log) {
  std::size_t errors = 0;
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error) ++errors;
  return errors;
}

using Scenes = VtuberTest;

// No separator is put between the two parts: "a/" and "b" read a/b/, while "a" and "b" read ab/.
// Both folders hold a scene, so a wrongly joined path could still load, and the resource path is
// compared as well.
TEST_F(Scenes, ThePrefixIsPutDirectlyBeforeTheFolder) {
  struct Case {
    std::string prefix, folder, loaded;
  } cases[] = {{"a/", "b", "a/b/"}, {"a", "b", "ab/"}};
  WriteScene("a/b");
  WriteScene("ab");
  main_vtuber& vtuber = Entry();
  for (const Case& c : cases) {
    EXPECT_TRUE(vtuber.SwitchScene(dir / c.prefix, c.folder)) << c.prefix << c.folder;
    EXPECT_EQ(rt.Get<corelib::IFileSystem>().GetResourcePath(), dir / c.loaded) << c.prefix << c.folder;
  }
}

TEST_F(Scenes, ASwitchFindsBothManagersAndPreparesTheView) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  EXPECT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  EXPECT_TRUE(vtuber.isloaded);
  ASSERT_TRUE(Manager());
  EXPECT_TRUE(vtuber.photoManager.truthy());
  ASSERT_TRUE(vtuber.defScene);
  EXPECT_EQ(vtuber.rootNode, vtuber.defScene->GetRootNode());
  // Finding a manager is logged as a warning although nothing has failed.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Initialize get vtuberManager"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Initialize get vtuberPhotoMgr"));
  // The switch prepares the view with 0; a game mode passes 0.5 instead.
  EXPECT_EQ(JournalOf("SwitchViewConfig"), std::vector<std::string>{"SwitchViewConfig Prepare 0"});
}

TEST_F(Scenes, TheRootsOwnScriptsAreNotTakenAndALaterManagerReplacesAnEarlierOne) {
  // Fields not named keep their defaults, so this scene still has its photo manager on "avatar".
  const std::string onRoot = WriteScene("root", {.managerOnRoot = true});
  const std::string two = WriteScene("two", {.secondManager = true});
  main_vtuber& vtuber = Entry();
  // The only manager sits on the root, so the switch answers false, yet it keeps the photo manager
  // it came across.
  EXPECT_FALSE(vtuber.SwitchScene(std::nullopt, onRoot));
  EXPECT_FALSE(Manager());
  EXPECT_TRUE(vtuber.photoManager.truthy()) << "a photo manager found stays";
  // Managers on "avatar" and "later" both match; the walk goes on after the first, and the last
  // match stays.
  EXPECT_TRUE(vtuber.SwitchScene(std::nullopt, two));
  EXPECT_EQ(ManagerNode(), "later");
}

TEST_F(Scenes, AFolderWithoutALoadableSceneEndsWithoutManagers) {
  WriteScene("good");
  // Here scene.json is in order and the bundle it names can't be read, whereas the folder "empty"
  // has no scene.json at all.
  dir.Write("broken/scene.json", R"({"scene": "ress:scene.bundle"})");
  dir.Write("broken/scene.bundle", "no bundle");
  dir.Write("empty/readme.txt", "no scene here");
  for (const char* folder : {"empty", "broken"}) {
    SCOPED_TRACE(folder);
    main_vtuber& vtuber = Entry();
    // A good scene comes first so that there are managers to lose; otherwise the checks below
    // would also hold for an entry that never resets them.
    ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, dir / "good"));
    log.Clear();
    EXPECT_FALSE(vtuber.SwitchScene(std::nullopt, dir / folder));
    EXPECT_FALSE(vtuber.vtuberManager.truthy());
    EXPECT_FALSE(vtuber.photoManager.truthy());
    const auto lines = log.Lines();
    ASSERT_GE(lines.size(), 2u);
    // The line count stands for "not found". The first error and the last matching warning are
    // kept.
    std::size_t error = lines.size(), warning = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].level == LogLevel::Error && error == lines.size()) error = i;
      if (lines[i].text.find("main_vtuber SwitchScene vtuberManager is nil") != std::string::npos)
        warning = i;
    }
    // A missing error fails this check, as its index would be the line count. A missing warning
    // would pass it, which is why the next check is needed.
    EXPECT_LT(error, warning) << "the loader's error comes first";
    EXPECT_LT(warning, lines.size());
  }
}

TEST_F(Scenes, SetConfigSwitchesOncePerBaseSceneAndRecordsItEvenWithoutManager) {
  WriteScene("avatar");
  dir.Write("none/readme.txt", "no scene");
  main_vtuber& vtuber = Entry();
  auto config = [this](const std::string& scene) {
    value::TablePtr t = value::Table::Make();
    // The sandbox goes directly before the scene name, so it has to end in a separator; joining
    // with an empty name gives that.
    t->rawset("sandbox", Text(dir / ""));
    t->rawset("basescene", Text(scene));
    return Value(t);
  };
  EXPECT_TRUE(vtuber.SetConfig(config("avatar")));
  // The same base scene again: the configuration is handed over a second time, but no second
  // switch follows.
  EXPECT_TRUE(vtuber.SetConfig(config("avatar")));
  EXPECT_EQ(JournalOf("SwitchViewConfig Prepare").size(), 1u) << "one switch";
  EXPECT_EQ(JournalOf("LoadConfig").size(), 2u);
  EXPECT_EQ(vtuber.scenecache, "avatar");

  // The scene name is recorded although its switch fails, so the repeated call below finds it
  // unchanged and doesn't try to load it again.
  EXPECT_FALSE(vtuber.SetConfig(config("none")));
  EXPECT_EQ(vtuber.scenecache, "none");
  EXPECT_EQ(log.Count("main_vtuber SwitchScene vtuberManager is nil"), 1u);
  EXPECT_FALSE(vtuber.SetConfig(config("none")));
  EXPECT_EQ(log.Count("main_vtuber SwitchScene vtuberManager is nil"), 1u) << "no second switch";
  // Each of the two calls still reports the missing manager, while the switch reported it once.
  EXPECT_EQ(log.Count("main_vtuber setConfig vtuberManager is nil"), 2u);
}

TEST_F(Scenes, ConfigurationTextThatIsNoObjectIsRefusedWithOneError) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  // Gives the manager a valid configuration first, so the loop can show that a refused text leaves
  // it in place.
  ASSERT_TRUE(vtuber.SetConfigStr(Text(R"({"kept": 1})")));
  const Value kept = Manager()->config;
  // Broken JSON, valid JSON that is an array or a number, an absent value and a number that is no
  // text: each must be refused alike.
  const Value texts[] = {Text("not json {"), Text("[1, 2]"), Text("3"), Value(), Value::integer(4)};
  for (const Value& text : texts) {
    SCOPED_TRACE(value::ToText(text));
    log.Clear();
    EXPECT_FALSE(vtuber.SetConfigStr(text));
    // Counted before String2Config and TakePhoto run, since they parse the same text and their
    // errors would add to the one expected here.
    EXPECT_EQ(ErrorCount(log), 1u);
    EXPECT_EQ(Manager()->config, kept);
    EXPECT_TRUE(vtuber.String2Config(text).isAbsent());
    EXPECT_EQ(vtuber.TakePhoto(text, Value::integer(8), Value::integer(8)), Value::boolean(false));
  }
  // The photo manager is loaded and would journal a call, so the false answers came from the entry
  // before it was reached.
  EXPECT_TRUE(JournalOf("TakePhoto").empty());
}

TEST_F(Scenes, GameModesPickTheirViewAndAnswerTrue) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  EXPECT_TRUE(vtuber.SwitchGameMode(100)) << "without manager too";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "SwitchViewConfig failed, vtuberManager == nil !"));
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  // Modes 5, 10 and -1 all give "Prepare", so a mode without a view of its own falls back to it.
  struct Case {
    std::int64_t mode;
    const char* key;
  } cases[] = {{5, "Prepare"},  {10, "Prepare"},  {100, "Dressing"}, {101, "FaceEdit"},
               {200, "ViewBG"}, {1000, "Living"}, {-1, "Prepare"}};
  for (const Case& c : cases) {
    // Emptied for each mode, since the comparison expects exactly one line.
    Journal().clear();
    EXPECT_TRUE(vtuber.SwitchGameMode(c.mode));
    EXPECT_EQ(JournalOf("SwitchViewConfig"),
              std::vector<std::string>{std::string("SwitchViewConfig ") + c.key + " 0.5"})
        << c.mode;
  }
  Manager()->withController = false;
  // Without a controller the view switch itself answers false, but SwitchGameMode doesn't pass
  // that on and still answers true.
  EXPECT_FALSE(vtuber.SwitchViewConfig(Text("Living"), value::Num(1)));
  EXPECT_TRUE(vtuber.SwitchGameMode(1000));
}

TEST_F(Scenes, SwitchModelLoadsOncePerIndexEvenAfterAFailedLoad) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  // A call without a manager doesn't record the index: the same model and index are really loaded
  // once the scene is there.
  EXPECT_EQ(vtuber.SwitchModel(Text("m1"), Value::integer(1)), Value::boolean(false)) << "no manager";
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  EXPECT_EQ(vtuber.SwitchModel(Text("m1"), Value::integer(1)), Value::boolean(true));
  EXPECT_EQ(vtuber.SwitchModel(Text("m1"), Value::integer(1)), Value::boolean(true));
  Manager()->loadAnswer = Value::boolean(false);
  EXPECT_EQ(vtuber.SwitchModel(Text("m2"), Value::integer(2)), Value::boolean(false));
  // The manager would still answer false, so this true can only come from skipping the load. The
  // index 2 was recorded before or despite the failed load.
  EXPECT_EQ(vtuber.SwitchModel(Text("m2"), Value::integer(2)), Value::boolean(true)) << "kept as the index";
  // Four calls with a manager present led to two loads.
  EXPECT_EQ(JournalOf("LoadModel"), (std::vector<std::string>{"LoadModel m1", "LoadModel m2"}));
}

TEST_F(Scenes, AnimationsReachTheManagerFromIndexZero) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  EXPECT_EQ(vtuber.PlayAnimation(Value::integer(0)), Value::boolean(false));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main_vtuber PlayAnimation vtuberManager is nil"));
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  EXPECT_EQ(vtuber.PlayAnimation(Value::integer(0)), Value::boolean(true));
  // Zero is the lowest index let through. -1 is turned down by the entry itself, so the journal
  // below holds the call with 0 alone.
  EXPECT_EQ(vtuber.PlayAnimation(Value::integer(-1)), Value::boolean(false));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main_vtuber PlayAnimation aniIdx error"));
  EXPECT_EQ(JournalOf("ChangeAnimation"), std::vector<std::string>{"ChangeAnimation 0"});
}

// Trailing zeros are dropped (0.25 stays "0.25"), a third is cut to fourteen threes, and small
// numbers take an exponent. In the full text each pair is name, space, weight, space, so a single
// entry also ends in a space.
TEST_F(Scenes, TheBlendshapeTextWritesFourteenSignificantDigits) {
  struct Case {
    double weight;
    const char* text;
  } cases[] = {
      {1, "1"}, {0.25, "0.25"}, {1.0 / 3.0, "0.33333333333333"}, {0.5, "0.5"}, {-2.5e-7, "-2.5e-07"}};
  for (const Case& c : cases) {
    EXPECT_EQ(WeightText(c.weight), c.text);
    value::TablePtr map = value::Table::Make();
    map->rawset("jawOpen", value::Num(c.weight));
    EXPECT_EQ(BlendShapeText(*map), std::string("jawOpen ") + c.text + " ");
  }
  EXPECT_EQ(BlendShapeText(*value::Table::Make()), "");
}

TEST_F(Scenes, BlendshapeWeightsAreReadFromTheManager) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  EXPECT_EQ(vtuber.GetBlendShapeWeights(), "");
  EXPECT_EQ(vtuber.GetBlendShapeNum(), 0);
  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  // The manager's table is changed in place after loading, so the entry has to ask for the weights
  // at each query and can't keep an earlier answer.
  Manager()->weights->rawset("jawOpen", value::Num(0.5));
  EXPECT_EQ(vtuber.GetBlendShapeWeights(), "jawOpen 0.5 ");
  EXPECT_EQ(vtuber.GetBlendShapeNum(), 1);
  Manager()->weights = value::Table::Make();
  EXPECT_EQ(vtuber.GetBlendShapeWeights(), "");
  const auto& names = rt.Get<avatarhub::vtuber_msg_hub>().BSMap();
  // Gives each name of the hub's list a weight from 0/52 up to 51/52; the zero weight counts too.
  for (std::size_t i = 0; i < names.size(); ++i)
    Manager()->weights->rawset(std::string(names[i]), value::Num(static_cast<double>(i) / 52.0));
  EXPECT_EQ(vtuber.GetBlendShapeNum(), 52);
  const std::string text = vtuber.GetBlendShapeWeights();
  // Neither names nor weights contain a space, so 52 pairs with two spaces each make 104.
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 104) << "a name and a weight each";
}

TEST_F(Scenes, TheDesktopsPutTheirTestKeysAndAndroidLeavesTheConfiguration) {
  for (core::Platform platform : {core::Platform::Windows, core::Platform::MacOS, core::Platform::Android}) {
    SCOPED_TRACE(std::string(core::PlatformFlag(platform)));
    // The platform and the test root must be set before Entry(), because Initialize is where a
    // desktop loads its test scene.
    core::SetFlags({.platform = platform});
    rt.Get<AvatarTestRoot>().SetFolder(dir / "root");
    WriteScene("root/vtuberscene");
    main_vtuber& vtuber = Entry();
    if (platform == core::Platform::Android) {
      EXPECT_FALSE(Manager()) << "only the desktops load their test scene";
      // Android has loaded nothing by itself, so the same folder is switched to by hand, and the
      // rest of the loop body can run on each platform.
      ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, dir / "root/vtuberscene"));
    }
    ASSERT_TRUE(Manager());
    value::TablePtr config = value::Table::Make();
    // The same marker goes under each key that a desktop replaces, so a value that was left alone
    // shows up as "host". The key "other" must come through unchanged on all three.
    for (const char* key : {"dress", "hair", "eyematatt", "facebsatt", "basemodel"})
      config->rawset(key, Text("host"));
    config->rawset("other", value::Int(7));
    ASSERT_TRUE(vtuber.SetConfig(Value(config)));
    const Value got = Manager()->config;
    ASSERT_TRUE(got.tablePointer());
    EXPECT_EQ(got.tablePointer()->rawget("other"), value::Int(7));
    // Android hands the host's values on as they are; the checks after this block are for the
    // desktops' replacements.
    if (platform == core::Platform::Android) {
      EXPECT_EQ(TextOf(got, "dress"), "host");
      EXPECT_EQ(TextOf(got, "basemodel"), "host");
      continue;
    }
    // The desktops' paths are full paths below the test root, and each ends in a separator.
    EXPECT_EQ(TextOf(got, "basemodel"), dir / "root/vtuberscene/");
    const Value dress = got.tablePointer()->rawget("dress");
    EXPECT_EQ(TextOf(dress, "cloth"), dir / "root/dress/upperbase/");
    EXPECT_EQ(TextOf(dress, "skirt"), dir / "root/dress/skirt/");
    EXPECT_EQ(TextOf(dress, "socks"), dir / "root/dress/siwa/");
    EXPECT_EQ(TextOf(dress, "shoes"), dir / "root/dress/shoes/");
    EXPECT_EQ(TextOf(got.tablePointer()->rawget("hair"), "wholehair"), dir / "root/hair/shorthair0/");
    const Value eyes = got.tablePointer()->rawget("eyematatt");
    ASSERT_TRUE(eyes.tablePointer());
    const Value colourValue = eyes.tablePointer()->rawget("_Color1");
    const maths::vector4* colour = colourValue.as<maths::vector4>();
    // The colour has to arrive as a vector4 and not as a table or text, or the pointer is null and
    // the test stops here.
    ASSERT_TRUE(colour);
    EXPECT_FLOAT_EQ(colour->z, 0.33725f);
    EXPECT_EQ(got.tablePointer()->rawget("facebsatt").tablePointer()->rawget("face_thin_fat"), value::Int(1));
  }
}

TEST_F(Scenes, ADesktopTestPathThatLeavesItsRootIsRefused) {
  AvatarTestRoot& root = rt.Get<AvatarTestRoot>();
  root.SetFolder(dir / "root");
  // A real file just outside the root, so the refusal below can't be put down to a missing one.
  dir.Write("secret.txt", "outside");
  // The part up to "vtuberscene2nd/" is replaced by the root, then the rest is reduced:
  // "a/./b/../c/" loses "./" and "b/../" and becomes "a/c/". Going up is accepted as long as the
  // path stays inside the root.
  EXPECT_EQ(root.Assemble("test:../../vtuberscene2nd/a/./b/../c/"), dir / "root/a/c/");
  // The first path leaves the root with its first step. In the second, "a/.." returns to the root
  // and the next ".." goes above it.
  for (const char* path :
       {"test:../../vtuberscene2nd/../secret.txt", "test:../../vtuberscene2nd/a/../../x/"}) {
    log.Clear();
    EXPECT_FALSE(root.Assemble(path)) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "leaves the avatar test root")) << path;
  }
  core::SetFlags({.platform = core::Platform::Windows});
  root.SetFolder(dir / "root/deeper");
  log.Clear();
  // Initialize still answers true, as Entry expects, although the test scene can't be found; only
  // a warning tells of it.
  Entry();
  EXPECT_FALSE(Manager()) << "no scene there";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main_vtuber SwitchScene vtuberManager is nil"));
}

TEST_F(Scenes, FaceKneadingPhotosSleepAndQueriesNeedTheirManagers) {
  const std::string folder = WriteScene("avatar");
  main_vtuber& vtuber = Entry();
  // Up to the next switch there is no manager, so each operation must answer false and none may
  // fail on the missing object.
  EXPECT_FALSE(vtuber.KneadFace(Text("jawOpen"), value::Num(0.3)));
  EXPECT_FALSE(vtuber.Sleep(Value::boolean(true)));
  EXPECT_FALSE(vtuber.SetTracking(Value::boolean(true)));
  EXPECT_EQ(vtuber.GetConfig(), Value::boolean(false));
  EXPECT_EQ(vtuber.GetConfigStr(), Value::boolean(false));
  EXPECT_EQ(vtuber.SetSignalFlag(Value::boolean(true)), Value::boolean(false));
  EXPECT_EQ(vtuber.TakePhoto(Text("{}"), Value::integer(8), Value::integer(8)), Value::boolean(false));
  EXPECT_EQ(vtuber.GetTextureStream(), Value::boolean(false));
  for (const char* warning :
       {"main_vtuber Sleep vtuberManager is nil", "main_vtuber vtuberManager is nil",
        "main_vtuber SetSignalFlag vtuberManager is nil", "vtuber main TakePhoto photoManager is nil",
        "vtuber main GetTextureStream photoManager is nil"})
    EXPECT_TRUE(log.Contains(LogLevel::Warning, warning)) << warning;

  ASSERT_TRUE(vtuber.SwitchScene(std::nullopt, folder));
  // Drops the line of the switch, because the whole journal is compared below.
  Journal().clear();
  EXPECT_TRUE(vtuber.KneadFaceConfig(Text("attr")));
  EXPECT_TRUE(vtuber.EnterEditFaceMode());
  EXPECT_TRUE(vtuber.KneadFace(Text("jawOpen"), value::Num(0.3)));
  EXPECT_TRUE(vtuber.ExitEditFaceMode());
  // One call becomes three on the manager, DisplayIcon, IsResetBones and IsCloseEye, each handed
  // the same flag.
  EXPECT_TRUE(vtuber.Sleep(Value::boolean(true)));
  EXPECT_EQ(vtuber.SetSignalFlag(Value::integer(2)), Value::boolean(true));
  EXPECT_EQ(vtuber.TakePhoto(Text(R"({"mode": 1})"), Value::integer(128), Value::integer(64)),
            Value::boolean(true));
  EXPECT_EQ(vtuber.GetTextureStream(), Text("stream"));
  EXPECT_EQ(vtuber.GetConfigStr(), Text("{\"config\": 1}"));
  // Compares order as well as content, so an additional call would fail it. GetTextureStream and
  // GetConfigStr leave no line, and "LoadConfig attr" comes from the face table.
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"LoadConfig attr", "EnterEditFaceMode", "SetFaceValue jawOpen 0.3",
                                      "ExitEditFaceMode", "DisplayIcon true", "IsResetBones true",
                                      "IsCloseEye true", "SetSignalFlag 2", "TakePhoto 128 64"}));
  // The manager stays and only its face table is withheld, so the false below comes from the
  // second lookup and not from a missing manager.
  Manager()->withFace = false;
  EXPECT_FALSE(vtuber.EnterEditFaceMode());
  EXPECT_FALSE(vtuber.SetTracking(Value::boolean(true))) << "the manager has no recognition";
  log.Clear();
  vtuber.SwitchCameraType(Value::integer(3));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main_vtuber: SwitchCameraType 3"));
}

TEST_F(Scenes, AvatarMessagesPassThroughTheHub) {
  main_vtuber& vtuber = Entry();
  auto& hub = rt.Get<avatarhub::vtuber_msg_hub>();
  hub.loopback = false;
  // A third has no exact decimal or binary form; the exact comparison further down shows that
  // weights lose nothing on the way.
  hub.PutBlendShapeWeights(avatarhub::vtuber_msg_hub::SendingId, {0.25, 1.0 / 3.0});
  // Only one of the two rotations is given, to show that an unset eye arrives unset and not as
  // some default rotation.
  hub.PutEyeRotation(avatarhub::vtuber_msg_hub::SendingId, maths::Quaternion(1, 0, 0, 0), std::nullopt);
  const std::string sent = vtuber.GetVtuberSendingMsg();
  EXPECT_EQ(sent, hub.Serialize(avatarhub::vtuber_msg_hub::SendingId));
  vtuber.PutVtuberReceivingMsg(sent);
  const auto* received = hub.Get(avatarhub::vtuber_msg_hub::ReceivingId);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->bsWeightList, (std::vector<double>{0.25, 1.0 / 3.0}));
  ASSERT_TRUE(received->rotLEye);
  EXPECT_EQ(received->rotLEye->w, 1.0f);
  EXPECT_FALSE(received->rotREye);
  // Text without the mark, a message one byte short, one byte too long, and the mark with a
  // non-zero fifth byte and nothing after it. The length 5 is spelled out to fix the byte count.
  for (const std::string& bad :
       {std::string("junk"), sent.substr(0, sent.size() - 1), sent + "x", std::string("VMH1\x08", 5)}) {
    log.Clear();
    vtuber.PutVtuberReceivingMsg(bad);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no avatar message"));
    EXPECT_EQ(hub.Get(avatarhub::vtuber_msg_hub::ReceivingId)->bsWeightList, received->bsWeightList);
  }
  // The length is needed because a plain C string would end before the zero byte. This test has
  // written nothing to slot 7, so only the mark and that byte come out.
  EXPECT_EQ(hub.Serialize(7), std::string("VMH1\0", 5)) << "an empty slot";
}

}  // namespace
}  // namespace glimmora::pages::vtuber::testing
