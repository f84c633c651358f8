#pragma once
// web: the client of the cartoon analysis service. SendImage uploads one photo as a task and waits
// for the task's result, the detail record of the photo.
//
//   upload  POST /v0/tasks, the photo as the multipart form field "file" (encoder.h), with the
//           headers "content-length" and "content-type" ("multipart/form-data; boundary=" ...).
//           200 {"task_id": id}: the id is logged and polled; 400 or 503 {"task_id": text}: fails
//           with "Error: " text.
//   poll    every 0.2 s (the first time too): GET /v0/tasks?task_id=<id, percent-encoded outside the
//           unreserved characters>. 200 whose "status" contains "processed": "Succeed!" is logged
//           and the answer's "result" is the record; any other 200 asks again; 404 {"msg": text}:
//           fails with "Error: " text.
// Every answer used must have the "content-type" "application/json" exactly and a JSON object body;
// an upload answer must arrive as one piece. Other statuses, or no answer, fail with
// "Unknown exception. Code not expected."; other content with
// "Unknown exception. Response content not expected.". The service bounds no wait, so the poll
// stops after PollBound's rounds or seconds, whichever comes first, with a failure naming the bound.
// Every failure is logged with its text; neither the photo nor the record is ever logged.
//
// The requests and the sleeps block the calling (script) thread until the service answers.
#include <optional>
#include <string>
#include <utility>

#include "avatar/cartoon/encoder.h"
#include "core/helpers/shared_random.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/http/http_client.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::cartoon {

inline constexpr const char* kCodeNotExpected = "Unknown exception. Code not expected.";
inline constexpr const char* kContentNotExpected = "Unknown exception. Response content not expected.";
inline constexpr double kPollSeconds = 0.2;

struct PollBound {
  int rounds = 300;
  double seconds = 60.0;
};

// (true, record), (false, error text) or, when the upload failed, (false) alone.
struct SendResult {
  bool ok = false;
  value::Value result;               // the record
  std::optional<std::string> error;  // the text of a failed poll
};

class Web {
 public:
  explicit Web(runtime::Runtime& runtime);
  Web(corelib::IFileSystem& files, core::OrvelJson& json, core::SharedRandom& random,
      http::HttpClient& client);

  // Keeps the endpoint when both are given (a host text, a port number 1-65535 or its digits).
  bool Initialize(const value::Value& host, const value::Value& port);
  bool Initialize(const std::string& host, int port) {
    return Initialize(value::Value(host), value::Value::integer(port));
  }

  // The photo path may carry a prefix; it is resolved by the file service.
  SendResult SendImage(const std::string& path);

  void SetPollBound(const PollBound& bound) { bound_ = bound; }
  const PollBound& pollBound() const { return bound_; }

  std::string server;
  int port = 0;

 private:
  // The task id, or absent (logged).
  std::optional<std::string> Upload(const std::string& path);
  SendResult Poll(const std::string& taskId);
  // The body's JSON object, absent when it is none.
  value::Value ParseObject(const std::string& text);

  corelib::IFileSystem& files_;
  core::OrvelJson& json_;
  Encoder encoder_;
  http::HttpClient& client_;
  PollBound bound_;
};

// The text with every byte outside A-Z a-z 0-9 "-" "." "_" "~" written as "%XX".
std::string PercentEncode(const std::string& text);

}  // namespace glimmora::avatar::cartoon
