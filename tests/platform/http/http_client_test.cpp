// The HTTP client against loopback servers: requests as they reach the server, answers as the
// client receives them (pieces included), bodies streamed from their sources, refusals and failures.
#include "platform/http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/http/body_source.h"
#include "platform/http/support/loopback_server.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::http {
namespace {

using testing::Json;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::ScriptedAnswer;

// Reads the source to its end through a buffer of `capacity` bytes. No value from Read means a
// failure and 0 means the end. The failure mark is added after the bytes already delivered, so one
// string comparison checks both what arrived and how it ended.
std::string Drain(BodySource& source, std::size_t capacity) {
  std::string out;
  std::vector<char> buffer(capacity);
  for (;;) {
    const std::optional<std::size_t> got = source.Read(buffer.data(), buffer.size());
    if (!got) return out + "<failed>";
    if (*got == 0) return out;
    out.append(buffer.data(), *got);
  }
}

// Looked up anew at each call; the tests count on reaching the same client again, as when
// time-outs set through one call must hold for the Send of the next.
HttpClient& Client() {
  return runtime::Current().Get<HttpClient>();
}

Request To(int port, std::string method, std::string target) {
  Request request;
  request.method = std::move(method);
  request.host = "127.0.0.1";
  request.port = port;
  request.target = std::move(target);
  return request;
}

TEST(BodySource, SourcesConcatenateInOrderWhateverTheReadSize) {
  testing::TempDir dir;
  // The length 20 is given because of the zero byte inside: built from the literal alone, the
  // string would stop after its first 16 characters.
  const std::string file = dir.Write("photo.bin", std::string("0123456789abcdef\0xyz", 20));
  // One byte at a time, then sizes that do not divide the parts of 5, 20 and 5 bytes evenly, then
  // a buffer larger than the whole body. The file is opened anew each round because its source is
  // moved into the body.
  for (std::size_t capacity : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
    std::optional<BodySource> photo = BodySource::File(file);
    ASSERT_TRUE(photo);
    // The empty text in the middle must be passed over: if its end were reported as a read of 0,
    // Drain would stop after 25 of the 30 bytes.
    BodySource body =
        BodySource::Text("head|") + std::move(*photo) + BodySource::Text("") + BodySource::Text("|tail");
    EXPECT_EQ(body.Length(), 5u + 20u + 5u);
    EXPECT_EQ(Drain(body, capacity), "head|" + std::string("0123456789abcdef\0xyz", 20) + "|tail")
        << capacity;
  }
}

TEST(BodySource, FilesThatCannotBeSentAreRefusedOrFailTheBody) {
  testing::TempDir dir;
  EXPECT_FALSE(BodySource::File(dir / "missing.jpg"));
  std::filesystem::create_directories(dir / "folder.jpg");
  EXPECT_FALSE(BodySource::File(dir / "folder.jpg")) << "a folder is no file to send";

  const std::string file = dir.Write("shrinks.jpg", std::string(100, 'x'));
  std::optional<BodySource> body = BodySource::File(file);
  ASSERT_TRUE(body);
  // Shrunk after opening and before the first read, so the length of 100 is already promised when
  // only 10 bytes can be had.
  std::filesystem::resize_file(file, 10);
  EXPECT_EQ(body->Length(), 100u) << "the size when opened";
  EXPECT_EQ(Drain(*body, 64), std::string(10, 'x') + "<failed>")
      << "a file that shrank ends the body with a failure";
}

TEST(HttpClient, StartsWithTheLibraryTimeouts) {
  const Timeouts& timeouts = Client().timeouts();
  EXPECT_DOUBLE_EQ(timeouts.connectSeconds, 300.0);
  EXPECT_DOUBLE_EQ(timeouts.readSeconds, 5.0);
  EXPECT_DOUBLE_EQ(timeouts.writeSeconds, 5.0);
}

TEST(HttpClient, SendsTheRequestAndAnswersStatusHeadersAndBody) {
  LoopbackServer server([](const ReceivedRequest& request) {
    // The answer carries the proof of the request: 201 comes only for a POST, and the body is
    // echoed, so "abcdef" shows that both text sources arrived joined.
    ScriptedAnswer answer = Json(request.method == "POST" ? 201 : 404, "{\"seen\":\"" + request.body + "\"}");
    answer.contentType = "application/json";
    return answer;
  });
  Request post = To(server.port(), "POST", "/v0/items?x=1&y=a%2Fb");
  post.headers.emplace("X-Mark", "one");
  post.headers.emplace("content-type", "text/plain");
  post.body = BodySource::Text("abc") + BodySource::Text("def");
  const std::optional<Response> answer = Client().Send(std::move(post));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 201);
  EXPECT_EQ(answer->Header("Content-Type"), "application/json");
  EXPECT_EQ(answer->Header("CONTENT-TYPE"), "application/json") << "header names without regard to case";
  EXPECT_FALSE(answer->Header("x-absent"));
  ASSERT_EQ(answer->pieces.size(), 1u);
  EXPECT_EQ(answer->pieces.front(), "{\"seen\":\"abcdef\"}");

  const std::vector<ReceivedRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/v0/items?x=1&y=a%2Fb") << "the target goes as it was given";
  EXPECT_EQ(requests[0].path, "/v0/items");
  const auto mark = requests[0].headers.find("X-Mark");
  ASSERT_NE(mark, requests[0].headers.end());
  EXPECT_EQ(mark->second, "one");
  EXPECT_EQ(requests[0].headers.count("Content-Length"), 1u);
  // The sum of the two sources' lengths, 3 + 3.
  EXPECT_EQ(requests[0].headers.find("Content-Length")->second, "6");
}

TEST(HttpClient, AnswersTheBodyInThePiecesItArrivedIn) {
  struct Case {
    std::vector<std::string> sent;
    std::size_t fewestPieces;
    std::size_t mostPieces;
  };
  const Case cases[] = {
      {{}, 0, 0},                 // an empty body has no piece
      {{"{}"}, 1, 1},             // a small body arrives whole
      {{"{\"a\":", "1}"}, 2, 2},  // chunks arrive one by one
      {{"[", "1", ",", "2", "]"}, 5, 5},
  };
  for (const Case& c : cases) {
    // The lambda may hold `c` by reference because the server is destroyed at the end of each
    // round, and its destructor joins the serving thread.
    LoopbackServer server([&](const ReceivedRequest&) {
      ScriptedAnswer answer;
      answer.pieces = c.sent;
      return answer;
    });
    const std::optional<Response> answer = Client().Send(To(server.port(), "GET", "/"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Both bounds are equal in each row, so the number of pieces is checked exactly.
    EXPECT_GE(answer->pieces.size(), c.fewestPieces);
    EXPECT_LE(answer->pieces.size(), c.mostPieces);
    std::string joined;
    for (const std::string& piece : c.sent) joined += piece;
    EXPECT_EQ(answer->Body(), joined);
  }
}

TEST(HttpClient, NoAnswerWhenThePeerCannotBeReachedOrKeepsSilent) {
  EXPECT_FALSE(Client().Send(To(testing::ClosedPort(), "GET", "/"))) << "nothing listens";

  testing::RawServer silent("");
  Timeouts quick = Client().timeouts();
  // Shortens the wait for the silent server. The limit of 4 seconds below lies under the default
  // read time-out of 5, so the check fails if the new value is not used.
  quick.readSeconds = 0.3;
  Client().SetTimeouts(quick);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(Client().Send(To(silent.port(), "GET", "/never")));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4))
      << "within the read time-out";

  // The head promises 100 bytes, but only the 5 of "short" follow before the server ends its side
  // of the connection.
  testing::RawServer broken("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
  EXPECT_FALSE(Client().Send(To(broken.port(), "GET", "/"))) << "a body cut short is no answer";
}

TEST(HttpClient, RefusesRequestsThatCannotBeWrittenAndSendsNothing) {
  // A server that would answer 200. A refusal by the client can thus be told from a failed
  // connection, and anything sent to it would be found in Requests() at the end.
  LoopbackServer server([](const ReceivedRequest&) { return Json(200, "{}"); });
  struct Case {
    const char* why;
    Request request;
  };
  std::vector<Case> cases;
  cases.push_back({"an unknown method", To(server.port(), "BREW", "/")});
  cases.push_back({"a target without its slash", To(server.port(), "GET", "v0/tasks")});
  // Written out as it stands, the line break would end the request line and make the rest a header
  // of its own.
  cases.push_back({"a line break in the target", To(server.port(), "GET", "/a\r\nX-Injected: 1")});
  Request header = To(server.port(), "GET", "/");
  header.headers.emplace("x-note", "a\r\nX-Injected: 1");
  cases.push_back({"a line break in a header", std::move(header)});
  cases.push_back({"no port", To(0, "GET", "/")});
  // Not a const loop, since Send takes each request by move.
  for (Case& c : cases) EXPECT_FALSE(Client().Send(std::move(c.request))) << c.why;
  EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClient, SleepsThroughItsSleeper) {
  std::vector<double> slept;
  // The sleeper writes to a local vector, so it must be taken out again before the test returns;
  // SetSleeper(nullptr) below does that as well as bringing back the real sleep.
  Client().SetSleeper([&slept](double seconds) { slept.push_back(seconds); });
  Client().sleep(0.2);
  Client().sleep(0.0);
  Client().sleep(-1.0);
  Client().sleep(1.5);
  EXPECT_EQ(slept, (std::vector<double>{0.2, 1.5})) << "nothing to sleep for zero or less";

  Client().SetSleeper(nullptr);
  const auto started = std::chrono::steady_clock::now();
  Client().sleep(0.05);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(50))
      << "the thread sleep is back";
}

}  // namespace
}  // namespace glimmora::http
