// The resource audit of a models folder and the identity weights fetched from a loopback cartoon
// service.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "model_tool_fixture.h"
#include "platform/http/http_client.h"
#include "platform/http/support/loopback_server.h"

namespace glimmora::editor::modeltool::testing {
namespace {

using ::glimmora::testing::Json;
using ::glimmora::testing::LoopbackServer;
using ::glimmora::testing::ReceivedRequest;
using nlohmann::json;

TEST_F(ModelToolTest, TheAuditReportsMissingMisplacedAndUnusedDataFiles) {
  // The strings sit at several depths, in objects and in an array, next to a number and a boolean
  // that the audit has to ignore.
  WriteJson("root/model.json", {{"t", "data/x.png"},
                                {"n", {{"l", {"data/y.png", "logo.png", 5, true, "data/gone.png"}}}},
                                {"e", "data/noext"},
                                {"deep", {{"a", {{"b", {{"c", "data/deep/z.png"}}}}}}}});
  // A document may also be an array at its top level.
  WriteJson("root/other.json", {"readme", "logo.png", "../outside.png", "data/../logo.png"});
  Write("outside.png", "a file beside the root, not of it");
  Write("root/notes.txt", "data/unused.png is not JSON and not read");
  for (const char* file : {"data/sub/x.png", "data/y.png", "data/unused.png", "data/noext", "data/noext2",
                           "data/deep/z.png", "logo.png", "readme"})
    Write(std::string("root/") + file, "x");
  tool->ShowResourceUsage("test:root");

  struct Case {
    std::string line;
    std::size_t count;
  };
  // A string that begins with "data/" must name an existing data file. Another string is reported
  // only if it names a file of the root: logo.png is, ../outside.png is not. "data/../logo.png"
  // counts as missing although the path would resolve to a file. The line break after "noext"
  // keeps the search from also matching the line for noext2.
  const Case cases[] = {
      {"data file doesn't exist: data/x.png configured in model.json", 1},  // it lies in a sub-folder
      {"data file doesn't exist: data/gone.png configured in model.json", 1},
      {"data file doesn't exist: data/y.png", 0},
      {"data file doesn't exist: data/deep/z.png", 0},
      {"file path format is wrong: logo.png configured in model.json", 1},
      {"file path format is wrong: logo.png configured in other.json", 1},
      {"file path format is wrong: readme configured in other.json", 1},
      {"file path format is wrong: 5", 0},
      {"file path format is wrong: ../outside.png", 0},  // not a file of the root
      {"data file doesn't exist: data/../logo.png configured in other.json", 1},
      {"data resource is not in use: unused.png", 1},
      {"data resource is not in use: noext2", 1},
      {"data resource is not in use: noext\n", 0},
      {"data resource is not in use: x.png", 0},  // used by its last path component
      {"data resource is not in use: y.png", 0},
      {"data resource is not in use: z.png", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(log.Count(c.line), c.count) << c.line;
  // The total rules out unused files beyond the two listed. unused.png is among them although
  // notes.txt mentions it.
  EXPECT_EQ(log.Count("data resource is not in use: "), 2u);
}

// A cartoon service that accepts the first upload and refuses the others (the photos are sent in
// name order); a task it accepted is processed at once with identity weights.
class CartoonService {
 public:
  CartoonService()
      : server_([this](const ReceivedRequest& request) {
          // The counter is read before it is raised, so just the first POST sees zero and gets a
          // task. Requests of other methods ask after a task and are answered as processed.
          if (request.method == "POST")
            return uploads_++ == 0 ? Json(200, R"({"task_id":"t1"})") : Json(400, R"({"task_id":"no face"})");
          return Json(200, R"({"status":"processed","result":{"id_weights":[0.25,0.5],"other":1}})");
        }) {}
  int port() const { return server_.port(); }
  // Moves the count past the first upload, so the next one is refused already.
  void Refuse() { uploads_ = 1; }

 private:
  // Declared before the server, so it exists before the handler can run and outlives the server on
  // destruction. It is atomic because the handler may run on another thread than the test.
  std::atomic<int> uploads_{0};
  LoopbackServer server_;
};

class SendImagesTest : public ModelToolTest {
 protected:
  void SetUp() override {
    ModelToolTest::SetUp();
    // Waits that go through the client's sleeper return at once, so asking for a task's state
    // costs no real time.
    runtime::Current().Get<http::HttpClient>().SetSleeper([](double) {});
    Write("photos/alice.jpg", "photo bytes");
    Write("photos/bob.jpg", "photo bytes");
    Write("photos/carol.png", "not a jpg");
  }
  CartoonService service;
};

TEST_F(SendImagesTest, EachPhotoIsRequestedAndTheAnsweredWeightsAreStored) {
  // The port comes from the running server, so this configuration cannot be a fixed text in the
  // set-up.
  WriteJson("cartoon/cartoon_load.json", {{"host", "127.0.0.1"}, {"port", service.port()}});
  EXPECT_TRUE(tool->SendImages("test:photos"));
  EXPECT_EQ(log.Count("finished requesting image alice.jpg"), 1u);
  // The line is logged for bob as well, though his upload is refused: it marks the end of a
  // request, not its success.
  EXPECT_EQ(log.Count("finished requesting image bob.jpg"), 1u);
  EXPECT_EQ(log.Count("finished requesting image carol"), 0u);
  // Weights are stored under the photo's name without its extension, and the refused bob has no
  // key at all.
  EXPECT_EQ(ReadJson(Path("photos/result.json")), json({{"weights", {{"alice", {0.25, 0.5}}}}}));
}

TEST_F(SendImagesTest, NoSuccessfulPhotoStillWritesAnEmptyWeightsObject) {
  service.Refuse();
  WriteJson("cartoon/cartoon_load.json", {{"host", "127.0.0.1"}, {"port", service.port()}});
  // The answer is true even though both photos were refused; it does not tell whether any weights
  // were obtained.
  EXPECT_TRUE(tool->SendImages("test:photos"));
  EXPECT_EQ(ReadText(Path("photos/result.json")), R"({"weights":{}})");
}

TEST_F(SendImagesTest, WithoutAWebClientNothingIsRequestedOrWritten) {
  // Host and port are both required, and 70000 lies above 65535, the highest port number.
  const std::pair<const char*, const char*> cases[] = {
      {"no configuration", nullptr},
      {"no port", R"({"host": "127.0.0.1"})"},
      {"no host", R"({"port": 8080})"},
      {"a port out of range", R"({"host": "127.0.0.1", "port": 70000})"},
  };
  for (const auto& [what, config] : cases) {
    SCOPED_TRACE(what);
    // Removes the configuration of the case before, which would otherwise still be read where none
    // is written.
    std::filesystem::remove_all(Path("cartoon"));
    if (config) Write("cartoon/cartoon_load.json", config);
    log.Clear();
    EXPECT_FALSE(tool->SendImages("test:photos"));
    EXPECT_TRUE(log.Contains("failed to init web"));
    EXPECT_FALSE(log.Contains("finished requesting image"));
    EXPECT_FALSE(Exists(Path("photos/result.json")));
  }
}

}  // namespace
}  // namespace glimmora::editor::modeltool::testing
