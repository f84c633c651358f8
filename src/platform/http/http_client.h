#pragma once
// HttpClient: the platform's HTTP client as the runtime's features call it. One blocking request at
// a time, over plain HTTP: the method, the host and port, the path with its query, the headers and a
// body streamed from a BodySource. The answer is the status code, the response headers and the body
// as the list of pieces in which the client received it (an empty body has none), or no answer at all
// when the peer cannot be reached, the connection breaks, a time-out passes or the body source fails.
//
// The connect, read and write time-outs are settings; they start as the HTTP library's own
// defaults. `sleep` blocks the calling thread through the sleeper, which tests replace so that they
// do not wait. The client is a service of the runtime (install.h).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/body_source.h"

namespace glimmora::http {

// Header names compare without regard to case; a name may appear more than once.
struct HeaderNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using Headers = std::multimap<std::string, std::string, HeaderNameLess>;

struct Request {
  std::string method = "GET";  // GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS
  std::string host;
  int port = 80;
  std::string target = "/";  // the path with its query, as it goes into the request line
  Headers headers;
  std::optional<BodySource> body;
};

struct Response {
  int status = 0;
  Headers headers;
  std::vector<std::string> pieces;

  // The first value of the header, absent when the answer has none.
  std::optional<std::string> Header(const std::string& name) const;
  // The pieces joined.
  std::string Body() const;
};

struct Timeouts {
  // The HTTP library's defaults.
  double connectSeconds = 300.0;
  double readSeconds = 5.0;
  double writeSeconds = 5.0;
};

using Sleeper = std::function<void(double seconds)>;

class HttpClient {
 public:
  HttpClient();

  // The answer, or absent (see above). A request whose method is not known, or whose target does
  // not begin with "/", is not sent.
  std::optional<Response> Send(Request request) const;

  // Blocks for `seconds` through the sleeper (at once for zero or less).
  void sleep(double seconds) const;
  // The sleeper; none puts back the thread sleep.
  void SetSleeper(Sleeper sleeper);

  const Timeouts& timeouts() const { return timeouts_; }
  void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }

 private:
  Timeouts timeouts_;
  Sleeper sleeper_;
};

// The sleeper of a new client: the calling thread sleeps.
void ThreadSleep(double seconds);

}  // namespace glimmora::http
