/*
 * Checks a request, sends it with a cpp-httplib client that lives for that one call, and gathers
 * the answer. Send refuses bad input before it connects, then lets two callbacks move the data:
 * one pulls the request body from the BodySource, the other appends response pieces as they
 * arrive. Status and headers are copied once the exchange has succeeded. Waiting is separate and
 * goes through a replaceable sleeper.
 */
#include "platform/http/http_client.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>

namespace glimmora::http {
namespace {

constexpr std::array<std::string_view, 7> kMethods = {"GET",   "HEAD",   "POST",   "PUT",
                                                      "PATCH", "DELETE", "OPTIONS"};
// The most a body source hands the connection at once.
constexpr std::size_t kWriteChunk = 64 * 1024;

// Folds ASCII letters only, so header order does not depend on the locale.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whole seconds and microseconds of a time-out, never negative.
std::pair<time_t, time_t> Split(double seconds) {
  // The negated comparison also catches a value that is not a number. Otherwise 2.5 gives 2
  // seconds and 500000 microseconds.
  if (!(seconds > 0.0)) return {0, 0};
  const double whole = std::floor(seconds);
  return {static_cast<time_t>(whole), static_cast<time_t>(std::lround((seconds - whole) * 1e6))};
}

// A text that can stand in a request line or a header: no control characters.
bool PrintableLine(std::string_view text) {
  // A line break inside a target or header value would end its line early and start another one.
  // Bytes from 0x80 up pass, so UTF-8 text is accepted.
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

std::optional<std::string> Response::Header(const std::string& name) const {
  auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

std::string Response::Body() const {
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  return joined;
}

void ThreadSleep(double seconds) {
  if (!(seconds > 0.0)) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

HttpClient::HttpClient() : sleeper_(ThreadSleep) {}

void HttpClient::sleep(double seconds) const {
  if (!(seconds > 0.0)) return;
  sleeper_(seconds);
}

void HttpClient::SetSleeper(Sleeper sleeper) {
  // An empty function would throw when called; replacing it here lets sleep call sleeper_
  // unchecked.
  sleeper_ = sleeper ? std::move(sleeper) : Sleeper(ThreadSleep);
}

std::optional<Response> HttpClient::Send(Request request) const {
  if (std::find(kMethods.begin(), kMethods.end(), request.method) == kMethods.end()) return std::nullopt;
  if (request.target.empty() || request.target.front() != '/' || !PrintableLine(request.target))
    return std::nullopt;
  if (request.host.empty() || !PrintableLine(request.host) || request.port <= 0 || request.port > 65535)
    return std::nullopt;
  for (const auto& [name, value] : request.headers)
    if (!PrintableLine(name) || !PrintableLine(value)) return std::nullopt;

  httplib::Client client(request.host, request.port);
  const auto [connectS, connectUs] = Split(timeouts_.connectSeconds);
  const auto [readS, readUs] = Split(timeouts_.readSeconds);
  const auto [writeS, writeUs] = Split(timeouts_.writeSeconds);
  client.set_connection_timeout(connectS, connectUs);
  client.set_read_timeout(readS, readUs);
  client.set_write_timeout(writeS, writeUs);

  httplib::Request sent;
  sent.method = request.method;
  sent.path = request.target;
  for (const auto& [name, value] : request.headers) sent.headers.emplace(name, value);

  Response answer;
  // With a receiver set, the library hands the body over here instead of storing it in `received`.
  // Returning true keeps the transfer going.
  sent.content_receiver = [&answer](const char* data, size_t length, std::uint64_t, std::uint64_t) {
    answer.pieces.emplace_back(data, length);
    return true;
  };
  if (request.body) {
    // The provider is stored in a std::function, which may be copied; the shared pointer makes
    // copies advance the same read position.
    auto body = std::make_shared<BodySource>(std::move(*request.body));
    sent.content_length_ = static_cast<size_t>(body->Length());
    // The library calls this until content_length_ bytes have gone out. The offset is ignored
    // because the BodySource remembers where it stopped. With full reads, 150000 bytes go as
    // 65536, 65536 and 18928.
    sent.content_provider_ = [body](size_t, size_t length, httplib::DataSink& sink) {
      std::array<char, kWriteChunk> buffer{};
      const std::optional<std::size_t> got = body->Read(buffer.data(), std::min(length, buffer.size()));
      // Ending before the announced length would leave the peer waiting for the rest, so false
      // aborts the request.
      if (!got || *got == 0) return false;
      return sink.write(buffer.data(), *got);
    };
  }

  httplib::Response received;
  httplib::Error error = httplib::Error::Success;
  // Only a failed exchange counts as no answer; a status such as 404 is returned like any other.
  if (!client.send(sent, received, error) || error != httplib::Error::Success) return std::nullopt;
  answer.status = received.status;
  for (const auto& [name, value] : received.headers) answer.headers.emplace(name, value);
  return answer;
}

}  // namespace glimmora::http
