// PhotoUpload on a node of a scene of its own, with the transaction centre's requests caught by the
// test in place of a host: the request text, the pictures published under "PHOTO_UPLOAD1", the
// PhotoUploadResponse events, the per-sticker cache across a destroy and the next awake, the
// recall through the node tree and the files the behaviour names for packaging.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/tressel3/photo_upload_behavior.h"
#include "behaviors/tressel3/screen_image_behaviors.h"
#include "blueprint_events/event_dispatcher.h"
#include "blueprint_events/transaction_center.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "engine/resources/device_resource.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/screen_transform_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"
#include "value/function.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using tamrixcore::NodePtr;
using Json = nlohmann::json;

// Upload() keys the behaviour by this id and Listen() registers under it. The two must stay equal,
// or no event is counted and tests that expect zero events would pass without proving anything.
constexpr const char* kHostId = "photo-host";
constexpr const char* kBlank = "comm:documents/texture/material/blank.jpg";

// One call of the centre's request hook. SetUp fills it by position, and type and id are both
// integers, so swapping the fields would still compile and quietly mix them up.
struct Request {
  std::int64_t type, id;
  double timeoutMs;
  std::string json;
};

// Counts what a waiter is asked; it never answers anything itself.
struct Holder : blueprint_events::TransactionWaiter {
  // The three answers are fixed: never timed out, always ready. The ten transactions held in the
  // id test therefore don't depend on any state of the waiter.
  bool _IsTimeOut(double) override { return false; }
  void _TimeOut() override {}
  bool _Ready(const std::string&) override { return true; }
};

// Scene, folder, request list and event count are new for each test, but the engine, file system,
// transaction centre and cache belong to the current runtime and outlive the fixture. Whatever a
// test changes there has to be undone or kept under a key of its own.
class PhotoUploads : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("photo upload");
    host = Node("host", scene->GetRootNode());
    // Makes the temporary folder the package folder. StickerPath() then gives this folder with a
    // trailing slash, and that exact text is the key of the picture cache.
    Files().SetRoot("proj:", dir.path().string());
    // The lambda captures the fixture, so TearDown has to remove the hook before the fixture is
    // gone.
    Centre().SetOnRequest([this](std::int64_t type, std::int64_t id, double ms, const std::string& json) {
      requests.push_back({type, id, ms, json});
    });
    listener = value::Table::Make();
  }
  void TearDown() override {
    Centre().SetOnRequest(nullptr);
    // Puts an empty value back after the editor test. With the flag left on, later tests would see
    // no request at Awake.
    core::SetFlag(core::kEditorFlag, value::Value());
    engine::DeviceResource::Reset(runtime::Current());
    Engine().GetSceneManager().DeleteScene(scene);
  }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }
  static corelib::IFileSystem& Files() { return runtime::Current().Get<corelib::IFileSystem>(); }
  static blueprint_events::TransactionCenter& Centre() {
    return runtime::Current().Get<blueprint_events::TransactionCenter>();
  }
  static tamrixcore::OrvelCache& Cache() { return runtime::Current().Get<tamrixcore::OrvelCache>(); }

  NodePtr Node(const std::string& name, const NodePtr& parent) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    return node;
  }
  // A picture file of that size in the test's folder.
  std::string Picture(const std::string& name, int width, int height) {
    // The expectation reports a failed write but doesn't stop the test. Tests compare the returned
    // path, and the recall test also depends on the width and height.
    const std::string path = dir / name;
    EXPECT_TRUE(gpu::WritePng(path, gpu::MakeImage(width, height, 4, 200)));
    return path;
  }
  // Awake is left to the caller, because the request is built there and members set with rawset
  // must be in place first. Each call makes a new instance on the same host node, which is how a
  // reload is played out.
  std::shared_ptr<PhotoUpload> Upload() {
    auto upload = PhotoUpload::Make(glimmora::testing::Classes());
    upload->rawset("Node", value::Value(host));
    upload->SetUniqueKey(value::Value(kHostId), value::Value(kPhotoUploadPath));
    return upload;
  }
  // Counts the PhotoUploadResponse events under the host id from now on.
  void Listen() {
    listenerFunc = value::MakeFunction("response", [this](const value::Values&) -> value::Values {
      ++events;
      return {};
    });
    // When a test calls this matters: an event is counted only if it is pushed after the
    // registration. Tests place the call before Awake, between Awake and Start, or after Start to
    // tell these cases apart.
    runtime::Current().Get<blueprint_events::EventDispatcher>().RegisterCallback(
        value::Value(kHostId), value::Value("PhotoUploadResponse"), listenerFunc, value::Value(listener));
  }
  // The path of the picture "PHOTO_UPLOAD1" shows now; empty when none is bound.
  static std::string Shown() {
    // Makes a new entity holding only the name and resolves it at each call, so a picture replaced
    // since the last call is seen.
    auto named = std::make_shared<tamrixcore::TextureEntity>();
    named->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>("PHOTO_UPLOAD1"));
    named->CreateResource();
    auto shown = named->Resolve();
    return shown ? shown->GetPath() : std::string();
  }
  static std::string Answer(const std::string& path) { return Json{{"path", path}}.dump(); }

  glimmora::testing::TempDir dir;
  tamrixcore::ScenePtr scene;
  NodePtr host;
  // Grows with each Awake that sends a request, so a test with several instances either clears it
  // or counts across them.
  std::vector<Request> requests;
  value::TablePtr listener;
  value::FunctionPtr listenerFunc;
  int events = 0;
};

// ---------------------------------------------------------------- the request

TEST_F(PhotoUploads, TheDefaultRequestAsksForAPhotoWithinSizeAndRatio) {
  // Has to exist before Awake, which is when the request line is logged.
  corelib::LogCapture log;
  auto upload = Upload();
  upload->Awake();
  ASSERT_EQ(requests.size(), 1u);
  const Request& r = requests.front();
  EXPECT_EQ(r.type, 0) << "TextureType's default";
  EXPECT_EQ(r.timeoutMs, 0);
  // Compared as an optional, so a missing id fails the expectation instead of being dereferenced.
  EXPECT_EQ(std::optional<std::int64_t>(r.id), upload->TransactionId());
  EXPECT_TRUE(Centre().HasTransaction(r.id));
  // Both sides are compared as parsed JSON: key order and spacing don't matter and 360 equals
  // 360.0, but the order of the restrictions does, with size before ratio.
  const Json expected = Json::parse(R"({"rec_source": [], "restrictions": [
      {"type": "size", "restrict": [{"width_min": 360, "width_max": 99999, "height_min": 480, "height_max": 99999}]},
      {"type": "ratio", "restrict": [{"min": 0.2, "max": 5}]}]})");
  EXPECT_EQ(Json::parse(r.json), expected) << r.json;
  EXPECT_NE(r.json.find("\"rec_source\":[]"), std::string::npos) << "an empty list written []";
  // The outgoing text itself is logged at Error level, so an Error line alone doesn't mean the
  // request failed.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "PhotoUpload " + r.json));
  EXPECT_EQ(upload->StickerPath(), dir.path().string() + "/");
}

TEST_F(PhotoUploads, TheRequestFollowsTheMembers) {
  // Each case names only the members it changes; the rest keep their defaults. AspectLimit as the
  // integer 1 counts as on. The four numbers of SizeRange are read as width min, width max, height
  // min, height max: (100, 200, 300, 400.5) gives widths 100 to 200 and heights 300 to 400.5.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, value::Value>> members;
    std::int64_t type;
    // Of the two inner lists in the last case only the first reaches the request: a.png and b.png
    // are sent, c.png is not. "proj:pics/a.png" becomes the folder plus "pics/a.png", and the
    // doubled colon of "proj::b.png" leaves no trace in the path.
    const char* recSource;  // with $P for the package folder
    // A limit that is off leaves its entry out altogether, so with every limit off the list is
    // empty. The face entry comes after the ratio.
    const char* restrictions;
  } cases[] = {
      {"a face asked for",
       {{"FaceLimit", value::Bool(true)}, {"SizeLimit", value::Bool(false)}},
       0,
       "[]",
       R"([{"type": "ratio", "restrict": [{"min": 0.2, "max": 5}]}, {"type": "face", "restrict": {"exists": true}}])"},
      {"no limits, a video",
       {{"SizeLimit", value::Bool(false)},
        {"AspectLimit", value::Bool(false)},
        {"TextureType", value::Int(3)}},
       3,
       "[]",
       "[]"},
      {"ranges of the author's",
       {{"SizeRange", value::Value(maths::vector4(100, 200, 300, 400.5f))},
        {"AspectRange", value::Value(maths::vector2(0.75f, 1.5f))},
        {"AspectLimit", value::Int(1)}},
       0,
       "[]",
       R"([{"type": "size", "restrict": [{"width_min": 100, "width_max": 200, "height_min": 300, "height_max": 400.5}]},
           {"type": "ratio", "restrict": [{"min": 0.75, "max": 1.5}]}])"},
      {"suggested pictures",
       {{"RecommendTexturePathSet",
         value::Value(value::Table::List({value::Value(value::Table::List({value::Value("proj:pics/a.png"),
                                                                           value::Value("proj::b.png")})),
                                          value::Value(value::Table::List({value::Value("proj:c.png")}))}))},
        {"TextureType", value::Int(4)}},
       4,
       R"(["$Ppics/a.png", "$Pb.png"])",
       R"([{"type": "size", "restrict": [{"width_min": 360, "width_max": 99999, "height_min": 480, "height_max": 99999}]},
           {"type": "ratio", "restrict": [{"min": 0.2, "max": 5}]}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    requests.clear();
    auto upload = Upload();
    for (const auto& [name, v] : c.members) upload->rawset(name, v);
    upload->Awake();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].type, c.type);
    std::string sources = c.recSource;
    // Searches from the start after each replacement, so it ends only because the folder's own
    // path holds no "$P". With the folder /tmp/x, "$Ppics/a.png" becomes "/tmp/x/pics/a.png".
    for (std::size_t at = sources.find("$P"); at != std::string::npos; at = sources.find("$P"))
      sources.replace(at, 2, dir.path().string() + "/");
    const Json expected{{"rec_source", Json::parse(sources)}, {"restrictions", Json::parse(c.restrictions)}};
    EXPECT_EQ(Json::parse(requests[0].json), expected) << requests[0].json;
    // Closes this case's transaction, so the next case doesn't start with one still open.
    upload->Destroy();
  }
}

TEST_F(PhotoUploads, AllTenDrawsPendingLogTheIdErrorAndSendNothing) {
  const std::uint64_t seed = 1234;
  // A second generator with the same seed foretells the ids the behaviour will draw. The formula
  // in the loop must match the behaviour's own: a draw of 0.1234567 gives the id 123457, rounded
  // up.
  core::SharedRandom draws;
  draws.Seed(seed);
  auto holder = std::make_shared<Holder>();
  for (int i = 0; i < 10; ++i)
    Centre().Request(holder, static_cast<std::int64_t>(std::ceil(draws.Uniform() * 1000000.0)), 2, 0, "{}");
  // Drops anything the hook caught from the ten holding calls, so an empty list below speaks for
  // Awake alone.
  requests.clear();
  // Seeded right before the behaviour runs. Any other draw from the shared generator in between
  // would shift the sequence, and the tenth try could then find a free id.
  runtime::Current().Get<core::SharedRandom>().Seed(seed);
  corelib::LogCapture log;
  auto upload = Upload();
  upload->Awake();
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(upload->TransactionId());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, kPhotoUploadIdError));
  EXPECT_EQ(Shown(), Files().PathAssembly(kBlank).value()) << "the default picture stays";
}

// ---------------------------------------------------------------- pictures and events

TEST_F(PhotoUploads, TheDefaultPictureIsShownWithoutAnEvent) {
  // Registered before Awake, so an event pushed for the default picture at either step would be
  // counted.
  Listen();
  auto upload = Upload();
  upload->Awake();
  upload->Start();
  EXPECT_EQ(Shown(), Files().PathAssembly(kBlank).value());
  EXPECT_FALSE(upload->NeedPushEvent());
  EXPECT_EQ(events, 0);
  // The default picture is not recorded as a pick, which keeps it apart from a picture the user
  // chose.
  EXPECT_TRUE(upload->CachePath().empty());
}

TEST_F(PhotoUploads, EachAnswerWithAFileReplacesThePictureAndPushesTheEvent) {
  const std::string first = Picture("first.png", 40, 20), second = Picture("second.png", 10, 30);
  Listen();
  auto upload = Upload();
  upload->Awake();
  upload->Start();
  ASSERT_EQ(requests.size(), 1u);
  const std::int64_t id = requests[0].id;
  Centre().Response(2, id, Answer(first));
  EXPECT_EQ(Shown(), first);
  EXPECT_EQ(events, 1);
  // Answers the same id a second time: the first answer doesn't use up the transaction.
  // CachePath() then holds the latest pick only.
  Centre().Response(2, id, Answer(second));
  EXPECT_EQ(Shown(), second);
  EXPECT_EQ(events, 2);
  EXPECT_EQ(upload->CachePath(), second);
  EXPECT_TRUE(Centre().HasTransaction(id)) << "open for the next pick";
}

TEST_F(PhotoUploads, AnswersWithoutAnExistingFileChangeNothing) {
  const std::string good = Picture("good.png", 8, 8);
  Listen();
  auto upload = Upload();
  upload->Awake();
  const std::int64_t id = requests.at(0).id;
  // In turn: a file that doesn't exist, an object without a path, text that isn't JSON, an array
  // in place of an object, a path that is a number, and a folder that does exist. The last shows
  // that existing isn't enough; it has to be a file. All six go to the same id, so each must leave
  // the transaction open for the next.
  for (const std::string& answer :
       {Answer(dir / "missing.png"), std::string("{}"), std::string("not json"), std::string("[1, 2]"),
        Json{{"path", 5}}.dump(), Answer(dir.path().string())}) {
    SCOPED_TRACE(answer);
    Centre().Response(2, id, answer);
    EXPECT_EQ(Shown(), Files().PathAssembly(kBlank).value());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(upload->CachePath().empty());
    EXPECT_TRUE(Centre().HasTransaction(id));
  }
  Centre().Response(2, id, Answer(good));
  EXPECT_EQ(Shown(), good) << "a later good answer is taken";
  EXPECT_EQ(events, 1);
}

// ---------------------------------------------------------------- across a reload

TEST_F(PhotoUploads, TheLastPictureIsCachedAtDestroyAndShownAtTheNextAwake) {
  const std::string picked = Picture("picked.png", 30, 60);
  auto upload = Upload();
  upload->Awake();
  const std::int64_t id = requests.at(0).id;
  Centre().Response(2, id, Answer(picked));
  // Destroy does two things checked below: it closes the transaction and stores the last pick
  // under the package folder.
  upload->Destroy();
  EXPECT_FALSE(Centre().HasTransaction(id)) << "the request is cleared";
  const std::string key = dir.path().string() + "/";
  EXPECT_EQ(Cache().GetStickerTexCache(key), std::vector<std::string>{picked});
  // Drops the device resources but not the picture cache, so the next instance has to get the
  // picture from its cached path.
  engine::DeviceResource::Reset(runtime::Current());

  // The next load of the same folder: shown at once, the cache entry cleared, the event owed.
  auto again = Upload();
  again->Awake();
  EXPECT_EQ(Shown(), picked);
  EXPECT_EQ(again->CachePath(), picked);
  EXPECT_TRUE(again->NeedPushEvent());
  EXPECT_TRUE(Cache().GetStickerTexCache(key).empty());
  EXPECT_EQ(requests.size(), 2u) << "and the user is asked again";
  // Registering between Awake and Start is early enough, because Awake only notes the event as
  // owed and Start pushes it.
  Listen();
  again->Start();
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(again->NeedPushEvent());
}

TEST_F(PhotoUploads, TheOwedEventIsPushedAtStartOnlyWhenListenedToThen) {
  const std::string picked = Picture("picked.png", 30, 60);
  // Fills the cache directly, standing in for an earlier instance that was destroyed after a pick.
  Cache().PushStickerTexCache(dir.path().string() + "/", picked);
  auto upload = Upload();
  upload->Awake();
  upload->Start();
  // Start without a listener leaves the flag set, yet neither a later Update nor a second Start
  // makes up for the event.
  EXPECT_TRUE(upload->NeedPushEvent());
  Listen();
  upload->Update(0.03);
  upload->Start();  // started already: nothing again
  EXPECT_EQ(events, 0) << "no listener at start: the event for the cached picture is not pushed";
}

TEST_F(PhotoUploads, AnotherFolderFindsNothingCached) {
  Cache().PushStickerTexCache("/elsewhere/", Picture("picked.png", 4, 4));
  auto upload = Upload();
  upload->Awake();
  EXPECT_EQ(Shown(), Files().PathAssembly(kBlank).value());
  EXPECT_FALSE(upload->NeedPushEvent());
  // The entry under the other folder is still there: Awake takes out only what is stored under its
  // own key.
  EXPECT_EQ(Cache().GetStickerTexCache("/elsewhere/").size(), 1u);
}

TEST_F(PhotoUploads, AVanishedCachedPictureIsShownBlackWithAnErrorLine) {
  Cache().PushStickerTexCache(dir.path().string() + "/", dir / "gone.png");
  corelib::LogCapture log;
  auto upload = Upload();
  upload->Awake();
  // A cached path is bound even though its file is gone, unlike an answer from the host, which is
  // ignored when the file is missing.
  EXPECT_EQ(Shown(), dir / "gone.png");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "gone.png"));
  EXPECT_EQ(requests.size(), 1u) << "the request goes out all the same";
}

TEST_F(PhotoUploads, TheEditorSendsNoRequestAndCachesNothing) {
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  const std::string picked = Picture("picked.png", 30, 60);
  const std::string key = dir.path().string() + "/";
  Cache().PushStickerTexCache(key, picked);
  auto upload = Upload();
  upload->Awake();
  EXPECT_EQ(Shown(), picked) << "a cached picture is still shown";
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(upload->TransactionId());
  upload->Destroy();
  // Empty takes two things: the entry was taken out when the picture was shown, and Destroy didn't
  // write it back.
  EXPECT_TRUE(Cache().GetStickerTexCache(key).empty());
}

// ---------------------------------------------------------------- the recall

TEST_F(PhotoUploads, TheRecallReachesScreenImagesAndNamedStickersOfTheTree) {
  const int mainTex = Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
  const auto sticker = [&](const NodePtr& node, const std::string& bound, const char* material) {
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(material));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    EXPECT_TRUE(render->CreateResource());
    // The material gets a texture that carries only a name, not a picture. That name is what
    // separates the stickers the recall updates from those it leaves alone.
    auto named = std::make_shared<tamrixcore::TextureEntity>();
    named->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(bound));
    named->CreateResource();
    render->GetMaterial(1)->SetTexture(mainTex, named);
    return render;
  };
  constexpr const char* kSticker = "comm:documents/editor_shaders/2d/sticker_quad.material";
  constexpr const char* kImage = "comm:documents/editor_shaders/2d/screen_image.material";
  // child and grandchild test the depth of the walk. The other two nodes each differ from them in
  // one respect, the texture name or the material, so a wrong match points to its cause.
  const NodePtr child = Node("child", host), grandchild = Node("grandchild", child),
                other = Node("other", host);
  auto onChild = sticker(child, "PHOTO_UPLOAD1", kSticker);
  auto onGrandchild = sticker(grandchild, "PHOTO_UPLOAD1", kSticker);
  auto onOther = sticker(other, "PHOTO_UPLOAD2", kSticker);
  const NodePtr plain = Node("plain", host);
  auto onPlain = sticker(plain, "PHOTO_UPLOAD1", kImage);  // not a head-tracked sticker

  // A background on the host node, its picture known as "PHOTO_UPLOAD1".
  auto background =
      sticker(host, "PHOTO_UPLOAD1", "comm:documents/editor_shaders/2d/screen_image_bg.material");
  // Gives the blend slot the very entity already bound as _MainTex, so the background refers to
  // the uploaded picture by name as well.
  background->GetMaterial(1)->SetTexture(
      Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "_BlendTex"),
      background->GetUniformValue(1, "_MainTex").asHandleOf<tamrixcore::TextureEntity>());
  host->CreateComponent(tamrixcore::CT_SCREENTRANSFORM);
  auto bg = ScreenImageBG::Make(glimmora::testing::Classes());
  bg->rawset("Node", value::Value(host));
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT));
  // The background is registered with the node's script component under its path, which lets the
  // recall reach it from the node. Its own Awake is never called here.
  script->AddInstance(kScreenImageBGPath, value::Value(std::static_pointer_cast<value::Table>(bg)));

  // 90 by 30 gives an aspect of 3, which can't be confused with a swapped division (a third) or a
  // square.
  const std::string picked = Picture("wide.png", 90, 30);
  auto upload = Upload();
  upload->Awake();
  // The recall runs on this answer, so the whole tree has to be built before it.
  Centre().Response(2, requests.at(0).id, Answer(picked));
  const auto real = [](const tamrixcore::RenderComponent& r, const char* name) {
    const value::Value held =
        r.GetParameter(Engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, name));
    const maths::vector1* v = held.as<maths::vector1>();
    // -1 stands for a parameter that was never set or is of another type. No width over height can
    // be negative, so it marks a node the recall passed by.
    return v ? v->x : -1.0f;
  };
  const auto aspect = [&real](const tamrixcore::RenderComponent& r) { return real(r, "_TexAspect"); };
  EXPECT_FLOAT_EQ(aspect(*onChild), 3.0f);
  EXPECT_FLOAT_EQ(aspect(*onGrandchild), 3.0f) << "depth first through the children";
  EXPECT_EQ(aspect(*onOther), -1.0f) << "another name";
  EXPECT_EQ(aspect(*onPlain), -1.0f) << "another material";
  EXPECT_FLOAT_EQ(real(*background, "_TextureRatio"), 3.0f) << "the background's PhotoUploadRecall ran";
}

// ---------------------------------------------------------------- packaging

TEST_F(PhotoUploads, ResourceDependenciesNameEachPictureAndItsDescription) {
  const std::string a = Picture("a.png", 2, 2), b = Picture("b.png", 2, 2), c = Picture("c.png", 2, 2);
  // Only a and c get a description file; b goes without, to show that a missing one is left out of
  // the list.
  dir.Write("a.png.meta", "{}");
  dir.Write("c.png.meta", "{}");
  auto upload = Upload();
  upload->rawset("DefaultTexturePathSet", value::Value(value::Table::List({value::Value(a)})));
  upload->rawset("RecommendTexturePathSet",
                 value::Value(value::Table::List({value::Value(value::Table::List({value::Value(b)})),
                                                  value::Value(value::Table::List({value::Value(c)}))})));
  std::vector<std::string> named;
  for (const value::Value& v : upload->GetResourceDependencies()) named.push_back(*v.asString());
  // Defaults come first, then the suggestions, each picture followed directly by its description.
  // Both inner lists are named here, while the request sends only the first. Awake isn't needed
  // for this call.
  EXPECT_EQ(named, (std::vector<std::string>{a, a + ".meta", b, c, c + ".meta"}));
}

TEST_F(PhotoUploads, TheBehaviourComesFromItsFileWithItsDefaults) {
  EXPECT_TRUE(core::LoadBehavior(kPhotoUploadPath));
  auto upload = Upload();
  EXPECT_EQ(*upload->rawget("DefaultTexturePathSet").asTable()->rawget(1).asString(), kBlank);
  // One inner list is there by default, although the default request carries an empty rec_source.
  EXPECT_EQ(upload->rawget("RecommendTexturePathSet").asTable()->length(), 1u);
  EXPECT_EQ(upload->rawget("TextureNum").asNumber(), 1.0);
  std::vector<std::string> members;
  const value::Value list = PhotoUpload::Class(glimmora::testing::Classes())->rawget("__members");
  ASSERT_TRUE(list.tablePointer());
  // Table indices start at 1 and run up to and including the length. Entries that aren't strings
  // are skipped.
  for (std::int64_t i = 1; i <= static_cast<std::int64_t>(list.tablePointer()->length()); ++i)
    if (const value::Value entry = list.tablePointer()->rawget(i); const std::string* name = entry.asString())
      members.push_back(*name);
  // Compares the order as well as the names, so moving a member in the declaration fails here too.
  EXPECT_EQ(members, (std::vector<std::string>{"TextureType", "SizeLimit", "SizeRange", "AspectLimit",
                                               "AspectRange", "FaceLimit", "TextureNum",
                                               "DefaultTexturePathSet", "RecommendTexturePathSet"}));
}

}  // namespace
}  // namespace glimmora::behaviors::tressel3
