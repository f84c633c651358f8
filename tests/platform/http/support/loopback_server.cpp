#include "platform/http/support/loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace glimmora::testing {
namespace {

// A socket bound to 127.0.0.1 on a port the system picks; its port in `port`.
int BoundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot bind a loopback port");
  }
  // `address` still holds port 0 after the bind; getsockname fills in the number the system chose,
  // in network byte order.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Waits up to `ms` for the descriptor to be readable.
bool Readable(int fd, int ms) {
  pollfd waiting{fd, POLLIN, 0};
  // poll also returns above 0 for a hang-up or an error, which the following recv then reports. A
  // time-out (0) and a failed poll (-1) both count as not readable.
  return ::poll(&waiting, 1, ms) > 0;
}

// The value of the content-length header in a request head (any case), 0 without one.
std::size_t ContentLength(const std::string& head) {
  std::string lower;
  for (char c : head) lower += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
  // The leading line break lets the name match only at the start of a line. The searched text is
  // 17 characters long, hence the 17 below; strtoull skips the blank after the colon and stops at
  // the line's end.
  const std::size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos) return 0;
  return static_cast<std::size_t>(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
}

}  // namespace

ScriptedAnswer Json(int status, std::string body) {
  ScriptedAnswer answer;
  answer.status = status;
  answer.pieces.push_back(std::move(body));
  return answer;
}

LoopbackServer::LoopbackServer(Script script)
    : script_(std::move(script)), server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received;
    received.method = request.method;
    received.target = request.target;
    received.path = request.path;
    for (const auto& [name, value] : request.headers) received.headers.emplace(name, value);
    received.body = request.body;
    {
      // The lock covers only the recording, so a slow script does not block Requests().
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(received);
    }
    const ScriptedAnswer answer = script_(received);
    response.status = answer.status;
    // Up to one piece goes out as plain content of known length; several go out chunked, one write
    // per piece.
    if (answer.pieces.size() <= 1) {
      response.set_content(answer.pieces.empty() ? std::string() : answer.pieces.front(), answer.contentType);
      return;
    }
    // httplib calls the provider after this handler has returned, when `answer` is gone, so the
    // pieces live in a shared copy.
    auto pieces = std::make_shared<std::vector<std::string>>(answer.pieces);
    response.set_chunked_content_provider(answer.contentType, [pieces](size_t, httplib::DataSink& sink) {
      for (const std::string& piece : *pieces) sink.write(piece.data(), piece.size());
      sink.done();
      return true;
    });
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() ends a server that runs; one stopped before its loop began would run on for good.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // listen_after_bind returns only once the server is stopped, so the join must come second.
  server_->stop();
  thread_.join();
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

RawServer::RawServer(std::string answer) : answer_(std::move(answer)) {
  listener_ = BoundSocket(port_);
  ::listen(listener_, 8);
  thread_ = std::thread([this] { Serve(); });
}

RawServer::~RawServer() {
  // Serve looks at the flag at least every 20 ms while it waits. The listener is closed after the
  // join, so that the thread never polls a closed descriptor.
  stopping_ = true;
  thread_.join();
  ::close(listener_);
}

void RawServer::Serve() {
  std::vector<int> held;
  while (!stopping_) {
    if (!Readable(listener_, 20)) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string bytes;
    // npos stands for a head not yet complete. Once the blank line is found, the full size is
    // known: a head ending at 40 with a content length of 6 gives 40 + 4 + 6 = 50 bytes to wait
    // for.
    std::size_t wanted = std::string::npos;
    char buffer[8192];
    while (!stopping_ && bytes.size() != wanted) {
      if (!Readable(connection, 20)) continue;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
      const std::size_t headEnd = bytes.find("\r\n\r\n");
      if (wanted == std::string::npos && headEnd != std::string::npos)
        wanted = headEnd + 4 + ContentLength(bytes.substr(0, headEnd + 2));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.push_back(bytes);
    }
    if (answer_.empty()) {
      // Closing here would tell the client at once that no answer comes; kept open until the
      // server stops, the connection makes it wait.
      held.push_back(connection);
      continue;
    }
    ::send(connection, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    ::shutdown(connection, SHUT_WR);
    ::close(connection);
  }
  for (int connection : held) ::close(connection);
}

std::vector<std::string> RawServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// The port is bound but never listened on, then released, so a connection to it finds no listener
// as long as no other socket takes the number.
int ClosedPort() {
  int port = 0;
  ::close(BoundSocket(port));
  return port;
}

}  // namespace glimmora::testing
