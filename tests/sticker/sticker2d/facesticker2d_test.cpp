// The 2D managers over real parts: which parts they load, the stickers they hand to the render queue
// with their orders, what a failing part cuts off, and the names they answer.
#include "sticker/sticker2d/facesticker2d.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/element_managers.h"
#include "sticker/vocabulary/sticker2ddefine.h"
#include "sticker_fixture.h"

namespace glimmora::sticker::testing {
namespace {

namespace type = sticker2ddefine::positionType;

// Feeds the managers small JSON configs with real frame files and checks which parts become
// stickers, what lands in the render queue and with which order. The fixture prepares the queue
// with a camera first, then each test writes frames for the parts that should load, joins part
// entries into a config and calls ParseConfig. A part left without frames serves as the failing
// one. The version 1 and version 3 managers are tested separately because they treat such a
// failure differently.
class ManagerTest : public StickerTest {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    auto camera = std::make_shared<render::CameraNode>();
    camera->CreateRealCameraProjection(0.01f, 20.0f);
    // The queue is set up before any manager exists, since parsing hands stickers to it.
    queue().Initialize(camera);
    parameters.folder = folder.path().string();
  }
  static render::RenderQueue& queue() { return runtime::Current().Get<render::RenderQueue>(); }
  // Lists the orders as the queue holds them, unsorted, so position matters in comparisons. A
  // sticker without an order appears as 0, which no expected list here contains.
  std::vector<double> PendingOrders() const {
    std::vector<double> orders;
    for (const auto& object : queue().GetPendingObjects())
      orders.push_back(object.Ordered()->GetRenderOrder().value_or(0));
    return orders;
  }
  // A config whose parts map holds the given entries ("name": {...}).
  static value::Value Config(const std::string& version, const std::string& parts) {
    // The version is pasted in as raw JSON, so the caller decides its type: 1 yields a number,
    // while "3.0" with its quotes yields a string.
    return Json(R"({"version": )" + version + R"(, "parts": {)" + parts + "}}");
  }
  static std::string Entry(const std::string& name, const std::string& part) {
    return "\"" + name + "\": " + part;
  }

  ParseParameters parameters;
};

TEST_F(ManagerTest, VersionOneOrdersFollowTypeZPositionAndPlaceInTheList) {
  for (const char* part : {"fg", "bg", "third"}) WriteFrames(part, 1);
  facesticker2d manager(runtime::Current(), nullptr);
  const std::string parts = Entry("fg", PartJson(type::ForeGround, 0, R"(, "zPosition": 5)")) + "," +
                            Entry("bg", PartJson(type::Background, 0, R"(, "zPosition": 5)")) + "," +
                            Entry("third", PartJson(type::PosSize, 1));
  ASSERT_TRUE(manager.ParseConfig(Config("1", parts), parameters));
  // The names keep the order of the config; sorted by name, "bg" would come first.
  EXPECT_EQ(manager.facesticker2dnames, (std::vector<std::string>{"fg", "bg", "third"}));
  // With zPosition 5 the foreground lands at -2000 + 5 and the background at -3000 + 5. The third
  // entry adds no zPosition and lands at -2000 + 3, matching its place in the list.
  EXPECT_EQ(PendingOrders(), (std::vector<double>{-1995, -2995, -1997}));
  EXPECT_EQ(manager.GetSticker("third")->addIndex, 3);
  EXPECT_EQ(manager.GetSticker("none"), nullptr);
}

TEST_F(ManagerTest, AVersionOneFailureParsesNothingAfterItButRegistersEveryPart) {
  WriteFrames("a", 1);
  // "c" does have frames, so if it stays unparsed the reason is the failure of "b" before it.
  WriteFrames("c", 1);  // "b" has no frames
  facesticker2d manager(runtime::Current(), nullptr);
  const std::string part = PartJson(type::PosSize, 1);
  EXPECT_FALSE(manager.ParseConfig(
      Config("1", Entry("a", part) + "," + Entry("b", part) + "," + Entry("c", part)), parameters));
  // All three stickers exist and are queued even though the parse returned false, so callers can
  // meet registered stickers whose bParse is false.
  ASSERT_EQ(manager.facesticker2ds.size(), 3u);
  EXPECT_TRUE(manager.facesticker2ds[0]->bParse);
  EXPECT_FALSE(manager.facesticker2ds[1]->bParse);
  EXPECT_FALSE(manager.facesticker2ds[2]->bParse);
  EXPECT_EQ(manager.facesticker2ds[2]->part(), std::nullopt);  // never read
  EXPECT_EQ(queue().GetPendingObjects().size(), 3u);
}

TEST_F(ManagerTest, AStickerGroupPartLoadsOnlyInItsPersonsHeadTarget) {
  for (const char* part : {"all", "second"}) WriteFrames(part, 1);
  // "all" names no group, "second" belongs to index 1, and "off" lacks the enable flag and so
  // loads for nobody.
  const std::string parts =
      Entry("all", PartJson(type::PosSize, 1, R"(, "enable": true)")) + "," +
      Entry("second", PartJson(type::PosSize, 1, R"(, "enable": true, "stickerGroup": {"index": 1})")) + "," +
      Entry("off", PartJson(type::PosSize, 1));
  struct Case {
    std::optional<std::int64_t> groupID;
    // Group 0 gets only the ungrouped part, group 1 gets both, and no group at all applies no
    // filter, so it gets both as well.
    std::vector<std::string> names;
  } cases[] = {{0, {"all"}}, {1, {"all", "second"}}, {std::nullopt, {"all", "second"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groupID ? std::to_string(*c.groupID) : "shared");
    facesticker2d3 manager(runtime::Current(), nullptr);
    // The parameters belong to the fixture and carry over between rounds, so the group is set anew
    // each time, including back to empty.
    parameters.groupID = c.groupID;
    ASSERT_TRUE(manager.ParseConfig(Config("\"3.0\"", parts), parameters));
    EXPECT_EQ(manager.facesticker2dnames, c.names);
    ASSERT_NE(manager.getAsset("all"), nullptr);
    EXPECT_EQ(manager.getAsset("all")->name(), "all");
    EXPECT_EQ(manager.getAsset("off"), nullptr);
  }
}

TEST_F(ManagerTest, AVersionThreeFailureStopsTheManagerAndNamesThePart) {
  WriteFrames("a", 1);
  facesticker2d3 manager(runtime::Current(), nullptr);
  const std::string part = PartJson(type::PosSize, 1, R"(, "enable": true)");
  EXPECT_FALSE(manager.ParseConfig(Config("\"3.0\"", Entry("a", part) + "," + Entry("b", part)), parameters));
  // Two messages are expected: one gives the reason, the next names the part that failed.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "sticker 2d: file count failed or ext not matched"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "2d sticker parse failed: b"));
  // Only "a" remains, as an agent and in the queue. Version 1 would have registered "b" as well.
  EXPECT_EQ(manager.agents.size(), 1u);
  EXPECT_EQ(queue().GetPendingObjects().size(), 1u);
}

TEST_F(ManagerTest, TheRuntimesManagersServeThePartsOfEitherVersion) {
  auto& managers = runtime::Current().Get<ElementManagers>();
  ManagerRequest request;
  request.kind = ElementKind::Parts;
  request.version3 = true;
  EXPECT_NE(std::dynamic_pointer_cast<facesticker2d3>(managers.Make(request)), nullptr);
  request.version3 = false;
  auto version1 = managers.Make(request);
  EXPECT_NE(std::dynamic_pointer_cast<facesticker2d>(version1), nullptr);
  // The cast above would also succeed for a class derived from facesticker2d, so this one makes
  // sure that version 1 does not get the version 3 manager.
  EXPECT_EQ(std::dynamic_pointer_cast<facesticker2d3>(version1), nullptr);
  EXPECT_TRUE(version1->ParseConfig(Config("1", ""), parameters));  // an empty map registers nothing
  EXPECT_TRUE(queue().GetPendingObjects().empty());
}

}  // namespace
}  // namespace glimmora::sticker::testing
