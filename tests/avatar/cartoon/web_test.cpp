// The analysis client against loopback services: the upload as the service receives it, the answers
// of the upload and of the poll, the bound on the poll and the failures of the photo itself.
#include "avatar/cartoon/web.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "core/helpers/shared_random.h"
#include "platform/corelib/log.h"
#include "platform/http/http_client.h"
#include "platform/http/support/loopback_server.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::avatar::cartoon {
namespace {

using testing::Json;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::ScriptedAnswer;

// A service whose upload answer and poll answers the test scripts; the poll answers are used in
// order, the last one for ever after.
class ScriptedService {
 public:
  // The handler refers to this object, so the service must stay where it was built while the
  // server runs.
  ScriptedService(ScriptedAnswer upload, std::vector<ScriptedAnswer> polls)
      : upload_(std::move(upload)),
        polls_(polls.begin(), polls.end()),
        server_([this](const ReceivedRequest& request) { return Answer(request); }) {}

  int port() const { return server_.port(); }
  std::vector<ReceivedRequest> Requests() const { return server_.Requests(); }
  // Counts from the server's own record of requests: a GET is a poll, a POST the upload.
  std::size_t Polls() const {
    std::size_t count = 0;
    for (const ReceivedRequest& request : Requests()) count += request.method == "GET";
    return count;
  }

 private:
  ScriptedAnswer Answer(const ReceivedRequest& request) {
    // Reading the front and removing it must be one step, or two requests handled at once could
    // get the same answer or skip one.
    std::lock_guard<std::mutex> lock(mutex_);
    if (request.method == "POST") return upload_;
    // An empty script gives a 500, so an unplanned poll ends in a failure and does not read from
    // an empty queue.
    if (polls_.empty()) return Json(500, "{}");
    ScriptedAnswer next = polls_.front();
    // The last answer stays in the queue, which is how a single pending answer can serve 300
    // polls.
    if (polls_.size() > 1) polls_.pop_front();
    return next;
  }
  std::mutex mutex_;
  ScriptedAnswer upload_;
  std::deque<ScriptedAnswer> polls_;
  // Declared last on purpose: members are built in order and destroyed in reverse, so the mutex
  // and the script exist before the first request and outlive the server.
  LoopbackServer server_;
};

// Works on its own copy, so the shared constants below can be passed in and stay unchanged.
ScriptedAnswer WithType(ScriptedAnswer answer, std::string type) {
  answer.contentType = std::move(type);
  return answer;
}

// The pieces form one body that is sent in parts; an empty list gives an answer without a body.
ScriptedAnswer InPieces(int status, std::vector<std::string> pieces) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.pieces = std::move(pieces);
  return answer;
}

const ScriptedAnswer kAccepted = Json(200, R"({"task_id":"t1"})");
const ScriptedAnswer kPending = Json(200, R"({"status":"pending"})");
const ScriptedAnswer kProcessed = Json(200, R"({"status":"processed","result":{"appearance":{"male":1}}})");

class WebTest : public ::testing::Test {
 protected:
  WebTest() {
    std::string bytes = "PHOTO-BYTES-";
    // 12 marked bytes filled up with 'p' to 1000. Together with the name a.jpg this gives the
    // total length of 1171 that the upload test expects.
    bytes.resize(1000, 'p');
    photo_ = dir_.Write("a.jpg", bytes);
    // Records the requested pauses and returns at once, so tests can check the waiting time
    // without spending it. The lambda holds the fixture, so the client must not sleep after the
    // fixture is gone.
    client().SetSleeper([this](double seconds) { slept_.push_back(seconds); });
  }
  static http::HttpClient& client() { return runtime::Current().Get<http::HttpClient>(); }
  static Web& web() { return runtime::Current().Get<Web>(); }
  SendResult SendTo(int port) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a result.
    EXPECT_TRUE(web().Initialize("127.0.0.1", port));
    return web().SendImage(photo_);
  }

  testing::TempDir dir_;
  std::string photo_;
  std::vector<double> slept_;
  corelib::LogCapture log_;
};

TEST_F(WebTest, InitializeKeepsTheEndpointOnlyWhenBothAreGiven) {
  ASSERT_TRUE(web().Initialize("first.host", 81));
  struct Case {
    value::Value host;
    value::Value port;
    bool kept;
    const char* server;
    int number;
  };
  // A port may be a number or a text of digits, but the whole text has to be a number: "80a" is
  // refused, not read as 80. Port 0 and 70000 lie outside 1 to 65535. The host must be a text that
  // is not empty.
  const Case cases[] = {
      {value::Value("svc.local"), value::Int(8080), true, "svc.local", 8080},
      {value::Value("svc.local"), value::Value("9090"), true, "svc.local", 9090},
      {value::Value(), value::Int(80), false, "first.host", 81},
      {value::Value("svc.local"), value::Value(), false, "first.host", 81},
      {value::Value(""), value::Int(80), false, "first.host", 81},
      {value::Value("svc.local"), value::Int(0), false, "first.host", 81},
      {value::Value("svc.local"), value::Int(70000), false, "first.host", 81},
      {value::Value("svc.local"), value::Value("80a"), false, "first.host", 81},
      {value::Int(5), value::Int(80), false, "first.host", 81},
  };
  for (const Case& c : cases) {
    // Setting the first endpoint again in each round keeps an accepted case from leaking into the
    // next, where a refused one must leave first.host:81 in place.
    ASSERT_TRUE(web().Initialize("first.host", 81));
    EXPECT_EQ(web().Initialize(c.host, c.port), c.kept)
        << value::ToText(c.host) << ":" << value::ToText(c.port);
    EXPECT_EQ(web().server, c.server);
    EXPECT_EQ(web().port, c.number);
  }
}

TEST_F(WebTest, UploadReachesTheServiceByteForByte) {
  const std::string answer = "{\"task_id\":\"busy\"}";
  // The answer is written out by hand, and its length is taken from the text so that the two
  // agree. A 503 ends the exchange after the upload, which leaves exactly one request to examine.
  testing::RawServer raw(
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
      std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer);
  // Fixes the boundary that the upload is going to draw. The same seed is set again below to
  // compute the expected one, so nothing else may draw from this generator before the boundary
  // does.
  runtime::Current().Get<core::SharedRandom>().Seed(9);
  const SendResult sent = SendTo(raw.port());
  EXPECT_FALSE(sent.ok);
  EXPECT_FALSE(sent.error) << "a failed upload answers false alone";
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, "Error: busy"));

  const std::vector<std::string> requests = raw.Requests();
  ASSERT_EQ(requests.size(), 1u) << "no poll after a failed upload";
  const std::string& bytes = requests[0];
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  // The head keeps the line break of its last header, because the patterns below expect one after
  // each value. The body begins behind the blank line, 4 bytes after the position found.
  const std::string head = bytes.substr(0, headEnd + 2);
  const std::string body = bytes.substr(headEnd + 4);
  EXPECT_EQ(head.rfind("POST /v0/tasks HTTP/1.1\r\n", 0), 0u) << head;

  Encoder again(runtime::Current().Get<core::SharedRandom>());
  runtime::Current().Get<core::SharedRandom>().Seed(9);
  const std::string boundary = again.gen_boundary();
  // 129 bytes before the photo, 1000 of photo and 42 after it make 1171.
  const std::regex length("\r\ncontent-length: 1171\r\n", std::regex::icase);
  // The boundary consists of capitals and hyphens, so it can go into the pattern unescaped.
  // Ignoring case is meant for the header name; the body comparison below checks the boundary
  // exactly.
  const std::regex type("\r\ncontent-type: multipart/form-data; boundary=" + boundary + "\r\n",
                        std::regex::icase);
  EXPECT_TRUE(std::regex_search(head, length)) << head;
  // A search finds the right length even when a second header contradicts it, so the headers are
  // counted too.
  const std::regex anyLength("\r\ncontent-length:", std::regex::icase);
  EXPECT_EQ(std::distance(std::sregex_iterator(head.begin(), head.end(), anyLength), std::sregex_iterator()),
            1)
      << "one content-length: " << head;
  EXPECT_TRUE(std::regex_search(head, type)) << head << " wants " << boundary;

  std::string photo = "PHOTO-BYTES-";
  photo.resize(1000, 'p');
  EXPECT_EQ(body, "--" + boundary +
                      "\r\ncontent-disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n" +
                      "content-type: image/jpeg\r\n\r\n" + photo + "\r\n--" + boundary + "--\r\n");
}

TEST_F(WebTest, UploadAnswers) {
  struct Case {
    const char* what;
    ScriptedAnswer upload;
    bool polled;
    const char* logged;  // the failure text, or the logged task id
  };
  // For 400 and 503 the task_id member carries the service's reason, which is logged; 302 and 500
  // fail on their code even with a valid body. The content type must match without a character
  // set. An upload answer in two pieces is refused although the joined text would be valid JSON,
  // unlike a poll answer, which may come in pieces.
  const Case cases[] = {
      {"accepted", kAccepted, true, "t1"},
      {"refused", Json(400, R"({"task_id":"bad photo"})"), false, "Error: bad photo"},
      {"busy", Json(503, R"({"task_id":"busy"})"), false, "Error: busy"},
      {"moved", Json(302, R"({"task_id":"t1"})"), false, kCodeNotExpected},
      {"failed", Json(500, R"({"task_id":"t1"})"), false, kCodeNotExpected},
      {"a character set", WithType(kAccepted, "application/json; charset=utf-8"), false, kContentNotExpected},
      {"text", WithType(kAccepted, "text/plain"), false, kContentNotExpected},
      {"an empty body", InPieces(200, {}), false, kContentNotExpected},
      {"not JSON", Json(200, "oops"), false, kContentNotExpected},
      {"two pieces", InPieces(200, {R"({"task_id":)", R"("t1"})"}), false, kContentNotExpected},
      {"a list", Json(200, R"(["t1"])"), false, kContentNotExpected},
      {"no task id", Json(200, R"({"id":"t1"})"), false, kContentNotExpected},
      {"a number for the id", Json(200, R"({"task_id":5})"), false, kContentNotExpected},
      {"a refusal without text", Json(400, R"({"error":"x"})"), false, kContentNotExpected},
  };
  for (const Case& c : cases) {
    log_.Clear();
    ScriptedService service(c.upload, {kProcessed});
    const SendResult sent = SendTo(service.port());
    EXPECT_EQ(sent.ok, c.polled) << c.what;
    // An accepted upload leads to one poll, since the script answers "processed" at once; the
    // others must not poll.
    EXPECT_EQ(service.Polls(), c.polled ? 1u : 0u) << c.what;
    if (!c.polled) {
      EXPECT_FALSE(sent.error) << c.what << ": false alone";
    }
    EXPECT_TRUE(log_.Contains(c.logged)) << c.what;
  }
}

TEST_F(WebTest, NoAnswerAtAllIsAnUnexpectedCode) {
  EXPECT_FALSE(SendTo(testing::ClosedPort()).ok);
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, kCodeNotExpected));

  log_.Clear();
  testing::RawServer silent("");
  // The other limits are kept and just the read limit is shortened to 0.3 s. The 4 s allowed below
  // leave room for a slow machine but still show that the shorter limit was applied.
  http::Timeouts quick = client().timeouts();
  quick.readSeconds = 0.3;
  client().SetTimeouts(quick);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendTo(silent.port()).ok);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
  EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, kCodeNotExpected));
}

TEST_F(WebTest, PollAnswers) {
  struct Case {
    const char* what;
    std::vector<ScriptedAnswer> polls;
    std::size_t rounds;
    const char* error;  // null: succeeds
  };
  // A status that contains "processed" ends the polling, while another text or no status at all
  // leads to a further round. The code is judged before the body: a 500 that says "processed"
  // still fails. A 404 takes its text from the msg member, and a status that is a number is an
  // error, not a reason to wait.
  const Case cases[] = {
      {"processed at once", {kProcessed}, 1, nullptr},
      {"pending, then processed", {kPending, kPending, kProcessed}, 3, nullptr},
      {"processed within a longer status",
       {Json(200, R"({"status":"task already processed!","result":{"appearance":{"male":1}}})")},
       1,
       nullptr},
      {"no status yet", {Json(200, R"({"progress":5})"), kProcessed}, 2, nullptr},
      {"the answer in pieces",
       {kPending, InPieces(200, {R"({"status":"proc)", R"(essed","result":{"appearance":{"male":1}}})"})},
       2,
       nullptr},
      {"no such task", {kPending, Json(404, R"({"msg":"no such task"})")}, 2, "Error: no such task"},
      {"a server error", {Json(500, R"({"status":"processed"})")}, 1, kCodeNotExpected},
      {"a redirect", {Json(302, R"({"status":"processed"})")}, 1, kCodeNotExpected},
      {"a character set", {WithType(kProcessed, "application/json; charset=utf-8")}, 1, kContentNotExpected},
      {"an empty body", {InPieces(200, {})}, 1, kContentNotExpected},
      {"not JSON", {Json(200, "<html>")}, 1, kContentNotExpected},
      {"a status that is no text", {Json(200, R"({"status":3})")}, 1, kContentNotExpected},
      {"a missing task without its text", {Json(404, R"({"error":"x"})")}, 1, kContentNotExpected},
  };
  for (const Case& c : cases) {
    log_.Clear();
    slept_.clear();
    ScriptedService service(kAccepted, c.polls);
    const SendResult sent = SendTo(service.port());
    EXPECT_EQ(service.Polls(), c.rounds) << c.what;
    // The pause comes before the request, so three rounds mean three pauses of 0.2 s, the first of
    // them ahead of the first poll.
    EXPECT_EQ(slept_, std::vector<double>(c.rounds, 0.2)) << c.what << ": 0.2 s before every request";
    if (c.error == nullptr) {
      // Stops here on a failure, because the next line looks into the result's tables without
      // checking them.
      ASSERT_TRUE(sent.ok) << c.what;
      EXPECT_EQ(value::ToText(sent.result.asTable()->rawget("appearance").asTable()->rawget("male")), "1");
      EXPECT_TRUE(log_.Contains("Succeed!")) << c.what;
    } else {
      EXPECT_FALSE(sent.ok) << c.what;
      // Unlike a failed upload, a failed poll hands its text to the caller as well as to the log.
      EXPECT_EQ(sent.error, c.error) << c.what;
      EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, c.error)) << c.what;
    }
  }
}

TEST_F(WebTest, EndlessPendingStopsAtTheBound) {
  // The two bounds agree: 300 rounds of 0.2 s make 60 s. The sleeper returns at once in these
  // tests, so the round count is reached first.
  EXPECT_EQ(web().pollBound().rounds, 300);
  EXPECT_DOUBLE_EQ(web().pollBound().seconds, 60.0);
  {
    ScriptedService service(kAccepted, {kPending});
    const SendResult sent = SendTo(service.port());
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(service.Polls(), 300u);
    EXPECT_EQ(slept_.size(), 300u);
    ASSERT_TRUE(sent.error);
    EXPECT_NE(sent.error->find("300 polls"), std::string::npos) << *sent.error;
    EXPECT_TRUE(log_.Contains(corelib::LogLevel::Error, *sent.error));
  }
  // With no time allowed, the round count of 1000 cannot be what stops the loop. One poll is still
  // made, so the time is checked after a round and not before the first.
  web().SetPollBound({1000, 0.0});
  ScriptedService service(kAccepted, {kPending});
  const SendResult sent = SendTo(service.port());
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(service.Polls(), 1u) << "the time bound ends the wait after the first round";
  ASSERT_TRUE(sent.error);
  EXPECT_NE(sent.error->find("0 seconds"), std::string::npos) << *sent.error;
}

TEST_F(WebTest, TaskIdIsPercentEncodedInTheRequestLine) {
  struct Case {
    const char* json;  // the id as the service writes it in JSON
    const char* id;
    const char* sent;
  };
  // Letters, digits and the signs - . _ ~ stay as they are; other bytes become % and two capital
  // hex digits. The accented letter is two bytes in UTF-8 and so gives %C3%A9. An unencoded & or #
  // would change the query, and a raw line break would end the request line early.
  const Case cases[] = {
      {"a/../b?x", "a/../b?x", "a%2F..%2Fb%3Fx"},
      {"t&task_id=other #1", "t&task_id=other #1", "t%26task_id%3Dother%20%231"},
      {"Az09-._~", "Az09-._~", "Az09-._~"},
      {"\\u00e9\\r\\n", "\xc3\xa9\r\n", "%C3%A9%0D%0A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentEncode(c.id), c.sent);
    // The id goes into the JSON in its escaped form, so the client has to decode it first and then
    // encode the decoded bytes for the request.
    ScriptedService service(Json(200, std::string(R"({"task_id":")") + c.json + "\"}"), {kProcessed});
    ASSERT_TRUE(SendTo(service.port()).ok) << c.id;
    const std::vector<ReceivedRequest> requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, std::string("/v0/tasks?task_id=") + c.sent);
    EXPECT_EQ(requests[1].path, "/v0/tasks");
  }
}

TEST_F(WebTest, APhotoThatCannotBeSentFailsBeforeAnythingIsSent) {
  ScriptedService service(kAccepted, {kProcessed});
  // The endpoint is set here directly, since SendTo would send the fixture's valid photo. With a
  // service that would accept the upload, the photo is the one thing that can fail.
  ASSERT_TRUE(web().Initialize("127.0.0.1", service.port()));
  const std::string gif = dir_.Write("a.gif", "GIF89a");
  for (const std::string& path : {gif, dir_ / "missing.jpg"}) {
    log_.Clear();
    const SendResult sent = web().SendImage(path);
    EXPECT_FALSE(sent.ok) << path;
    EXPECT_FALSE(sent.error) << path;
    EXPECT_FALSE(log_.Lines().empty()) << path << ": the failure is logged";
  }
  // Checked after both paths: neither the unsupported type nor the missing file may cause a
  // request.
  EXPECT_TRUE(service.Requests().empty());
}

TEST_F(WebTest, NeitherThePhotoNorTheResultIsLogged) {
  ScriptedService service(
      kAccepted, {kPending, Json(200, R"({"status":"processed","result":{"secret":"RESULT-MARK"}})")});
  // Success is required first: it shows that the photo was sent and the marked result received, so
  // their absence from the log means something.
  ASSERT_TRUE(SendTo(service.port()).ok);
  for (const corelib::LogCapture::Line& line : log_.Lines()) {
    EXPECT_EQ(line.text.find("PHOTO-BYTES"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("RESULT-MARK"), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace glimmora::avatar::cartoon
