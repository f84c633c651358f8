#pragma once
// Loopback servers for the HTTP client's tests, on 127.0.0.1 and a free port the system picks; each
// test starts its own and stops it when it goes out of scope.
//   LoopbackServer  cpp-httplib's server, answering every request with what the test's script says
//                   (status, content type, the body in one piece, in several chunks, or none) and
//                   keeping what it received.
//   RawServer       reads each request's bytes exactly as they arrive (head and the body its
//                   content-length announces) and answers them with fixed bytes; or never answers.
//   ClosedPort      a port nothing listens on.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace glimmora::testing {

struct ReceivedRequest {
  std::string method;
  std::string target;  // as it stood in the request line
  std::string path;
  std::multimap<std::string, std::string> headers;
  std::string body;
};

struct ScriptedAnswer {
  int status = 200;
  std::string contentType = "application/json";
  // The body; more than one piece is sent chunked, one piece per chunk. None: an empty body.
  std::vector<std::string> pieces;
};

// An answer of one JSON piece.
ScriptedAnswer Json(int status, std::string body);

class LoopbackServer {
 public:
  using Script = std::function<ScriptedAnswer(const ReceivedRequest&)>;
  explicit LoopbackServer(Script script);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::vector<ReceivedRequest> Requests() const;

 private:
  Script script_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
};

class RawServer {
 public:
  // Answers every request with `answer`; an empty answer never answers (the connection is held open
  // until the server stops).
  explicit RawServer(std::string answer);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int port() const { return port_; }
  // The bytes of every request read so far, each whole.
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
};

// A free port of 127.0.0.1 with nothing listening on it.
int ClosedPort();

}  // namespace glimmora::testing
