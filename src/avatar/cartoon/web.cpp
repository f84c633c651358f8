#include "avatar/cartoon/web.h"

#include <chrono>
#include <cstdio>

#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::cartoon {
namespace {

using value::Value;

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::optional<int> PortOf(const Value& port) {
  std::optional<std::int64_t> number;
  if (port.isNumeric()) {
    number = port.asInteger();
  } else if (const std::string* text = port.asString()) {
    if (text->empty() || text->size() > 5) return std::nullopt;
    std::int64_t parsed = 0;
    for (char c : *text) {
      if (c < '0' || c > '9') return std::nullopt;
      parsed = parsed * 10 + (c - '0');
    }
    number = parsed;
  }
  if (!number || *number < 1 || *number > 65535) return std::nullopt;
  return static_cast<int>(*number);
}

SendResult Failure(const std::string& text) {
  core::ERROR(text);
  SendResult failed;
  failed.error = text;
  return failed;
}

bool JsonAnswer(const http::Response& response) {
  const std::optional<std::string> type = response.Header("content-type");
  return type && *type == "application/json";
}

}  // namespace

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (Unreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

Web::Web(runtime::Runtime& runtime)
    : Web(runtime.Get<corelib::IFileSystem>(), runtime.Get<core::OrvelJson>(),
          runtime.Get<core::SharedRandom>(), runtime.Get<http::HttpClient>()) {}

Web::Web(corelib::IFileSystem& files, core::OrvelJson& json, core::SharedRandom& random,
         http::HttpClient& client)
    : files_(files), json_(json), encoder_(random), client_(client) {}

bool Web::Initialize(const Value& host, const Value& portValue) {
  const std::string* hostText = host.asString();
  const std::optional<int> number = PortOf(portValue);
  if (hostText == nullptr || hostText->empty() || !number) return false;
  server = *hostText;
  port = *number;
  return true;
}

Value Web::ParseObject(const std::string& text) {
  if (text.empty()) return {};
  Value decoded = json_.LoadJsonString(std::string_view(text));
  const value::Table* table = decoded.tablePointer();
  if (table == nullptr || (!table->empty() && table->length() > 0)) return {};
  return decoded;
}

std::optional<std::string> Web::Upload(const std::string& path) {
  const std::optional<std::string> resolved = files_.PathAssembly(path);
  if (!resolved) {
    core::ERROR("[CARTOON]: the photo path " + path + " cannot be resolved");
    return std::nullopt;
  }
  const std::string boundary = encoder_.gen_boundary();
  std::string why;
  std::optional<EncodedBody> encoded = Encoder::encode("file", *resolved, boundary, why);
  if (!encoded) {
    core::ERROR("[CARTOON]: " + why + "; nothing is sent");
    return std::nullopt;
  }

  http::Request request;
  request.method = "POST";
  request.host = server;
  request.port = port;
  request.target = "/v0/tasks";
  request.headers.emplace("content-length", std::to_string(encoded->contentLength));
  request.headers.emplace("content-type", "multipart/form-data; boundary=" + boundary);
  request.body = std::move(encoded->body);

  const std::optional<http::Response> response = client_.Send(std::move(request));
  if (!response || (response->status != 200 && response->status != 400 && response->status != 503)) {
    core::ERROR(kCodeNotExpected);
    return std::nullopt;
  }
  if (!JsonAnswer(*response) || response->pieces.size() != 1) {
    core::ERROR(kContentNotExpected);
    return std::nullopt;
  }
  const Value answer = ParseObject(response->pieces.front());
  const Value taskId = answer.isTable() ? answer.asTable()->rawget("task_id") : Value();
  if (!taskId.isString()) {
    core::ERROR(kContentNotExpected);
    return std::nullopt;
  }
  if (response->status != 200) {
    core::ERROR("Error: " + *taskId.asString());
    return std::nullopt;
  }
  core::LOG(taskId);
  return *taskId.asString();
}

SendResult Web::Poll(const std::string& taskId) {
  const std::string target = "/v0/tasks?task_id=" + PercentEncode(taskId);
  const auto started = std::chrono::steady_clock::now();
  for (int round = 0;; ++round) {
    if (round >= bound_.rounds)
      return Failure("Unknown exception. Task not processed within " + std::to_string(bound_.rounds) +
                     " polls.");
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    if (round > 0 && spent.count() >= bound_.seconds) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", bound_.seconds);
      return Failure(std::string("Unknown exception. Task not processed within ") + seconds + " seconds.");
    }
    client_.sleep(kPollSeconds);

    http::Request request;
    request.method = "GET";
    request.host = server;
    request.port = port;
    request.target = target;
    const std::optional<http::Response> response = client_.Send(std::move(request));
    if (!response || (response->status != 200 && response->status != 404)) return Failure(kCodeNotExpected);
    if (!JsonAnswer(*response)) return Failure(kContentNotExpected);
    const Value answer = ParseObject(response->Body());
    if (!answer.isTable()) return Failure(kContentNotExpected);
    const value::Table& fields = *answer.tablePointer();
    if (response->status == 404) {
      const Value message = fields.rawget("msg");
      if (!message.isString()) return Failure(kContentNotExpected);
      return Failure("Error: " + *message.asString());
    }
    const Value status = fields.rawget("status");
    if (status.isAbsent()) continue;
    if (!status.isString()) return Failure(kContentNotExpected);
    if (status.asString()->find("processed") == std::string::npos) continue;
    core::LOG("Succeed!");
    SendResult done;
    done.ok = true;
    done.result = fields.rawget("result");
    return done;
  }
}

SendResult Web::SendImage(const std::string& path) {
  const std::optional<std::string> taskId = Upload(path);
  if (!taskId) return {};
  return Poll(*taskId);
}

}  // namespace glimmora::avatar::cartoon
