// The cartoon client's photo upload: the multipart body streamed from the file beside the same body
// built in memory, and the upload of a 1 MB photo to a loopback server beside cpp-httplib's own
// multipart upload of the same bytes (the file read into memory, as its form items take it).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "avatar/cartoon/encoder.h"
#include "avatar/cartoon/install.h"
#include "core/helpers/shared_random.h"
#include "platform/http/http_client.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

// Four benchmarks run in two pairs, one pair for building the body and one for sending it, and
// each makes its own Photo before its timed loop. The encoding pair needs no network. The upload
// pair posts to a Service, which answers on its own thread for as long as the benchmark function
// runs. Each iteration reads the file afresh, so file access counts on both sides of a pair.
// Throughput is reckoned from the photo's 1,048,576 bytes alone, without the multipart framing,
// which keeps the figures comparable.
constexpr std::size_t kPhotoBytes = 1 << 20;

// A 1 MB photo in the temporary folder, removed at the end.
class Photo {
 public:
  Photo() {
    // The process id keeps two runs at the same time from writing and removing each other's file.
    path_ = (std::filesystem::temp_directory_path() /
             ("glimmora_cartoon_bench_" + std::to_string(::getpid()) + ".jpg"))
                .string();
    std::ofstream out(path_, std::ios::binary);
    // The bytes repeat every 251 positions and stay within 0 to 250: i = 8 gives 248, i = 9 gives
    // 279 % 251 = 28. The stream is local, so it is flushed and closed before anyone asks for the
    // path.
    for (std::size_t i = 0; i < kPhotoBytes; ++i) out.put(static_cast<char>(i * 31 % 251));
  }
  ~Photo() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Sized from the file system first, so that one allocation and one read do, with no growing on
  // the way.
  std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The loopback service: every upload's body read whole, then a task id.
class Service {
 public:
  Service() {
    // httplib has parsed the whole multipart body by the time this handler runs. No status is set,
    // so a handled request goes out as 200, the value the upload benchmarks test for.
    server_.Post("/v0/tasks", [](const httplib::Request& request, httplib::Response& response) {
      benchmark::DoNotOptimize(request.files.size());
      response.set_content(R"({"task_id":"t"})", "application/json");
    });
    // Binding before the thread starts makes the port known to the constructor, and a failure
    // throws while there is no thread to join yet.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no loopback port");
    // listen_after_bind blocks until the server is stopped, hence a thread of its own. The
    // constructor then waits until the server runs, so that the first upload finds it listening.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Service() {
    // stop makes listen_after_bind return, which lets join finish. A std::thread destroyed while
    // still joinable would end the program.
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

void BM_CartoonEncodeStreamed(benchmark::State& state) {
  // Declared first and so destroyed last, after the encoder made from its random source.
  runtime::OwnedRuntime owned;
  (*owned).Install(avatar::cartoon::kLibrary);
  const Photo photo;
  avatar::cartoon::Encoder encoder((*owned).Get<core::SharedRandom>());
  std::string sink(64 * 1024, '\0');
  for (auto _ : state) {
    std::string error;
    // A body is read through to its end, so every iteration needs a new one. The time for the
    // boundary and for encode is thus part of the figure.
    std::optional<avatar::cartoon::EncodedBody> body =
        avatar::cartoon::Encoder::encode("file", photo.path(), encoder.gen_boundary(), error);
    std::size_t total = 0;
    // The sink is reused, so memory stays at 64 KB whatever the photo's size. The photo alone
    // fills it 16 times, and the framing makes at least one more read.
    while (const std::optional<std::size_t> got = body->body.Read(sink.data(), sink.size())) {
      if (*got == 0) break;
      total += *got;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoBytes));
}
BENCHMARK(BM_CartoonEncodeStreamed)->Unit(benchmark::kMicrosecond);

// The reference: the same body built in memory from the file read whole.
void BM_CartoonEncodeInMemoryReference(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  (*owned).Install(avatar::cartoon::kLibrary);
  const Photo photo;
  avatar::cartoon::Encoder encoder((*owned).Get<core::SharedRandom>());
  for (auto _ : state) {
    const std::string boundary = encoder.gen_boundary();
    // A boundary line, the part's headers and an empty line come before the bytes. The closing
    // boundary carries two more dashes at its end.
    std::string body = "--" + boundary +
                       "\r\ncontent-disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                       "content-type: image/jpeg\r\n\r\n";
    body += ReadAll(photo.path());
    body += "\r\n--" + boundary + "--\r\n";
    benchmark::DoNotOptimize(body.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoBytes));
}
BENCHMARK(BM_CartoonEncodeInMemoryReference)->Unit(benchmark::kMicrosecond);

void BM_CartoonUpload(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  (*owned).Install(avatar::cartoon::kLibrary);
  const Photo photo;
  const Service service;
  avatar::cartoon::Encoder encoder((*owned).Get<core::SharedRandom>());
  http::HttpClient& client = (*owned).Get<http::HttpClient>();
  for (auto _ : state) {
    // Kept in a variable because the same boundary has to stand in the body and in the
    // content-type header; with two different ones the server could not find the part.
    const std::string boundary = encoder.gen_boundary();
    std::string error;
    std::optional<avatar::cartoon::EncodedBody> body =
        avatar::cartoon::Encoder::encode("file", photo.path(), boundary, error);
    http::Request request;
    request.method = "POST";
    request.host = "127.0.0.1";
    request.port = service.port();
    request.target = "/v0/tasks";
    request.headers.emplace("content-length", std::to_string(body->contentLength));
    request.headers.emplace("content-type", "multipart/form-data; boundary=" + boundary);
    // The body is moved out and the request handed over whole, so both are built again for each
    // upload.
    request.body = std::move(body->body);
    const std::optional<http::Response> answer = client.Send(std::move(request));
    if (!answer || answer->status != 200) state.SkipWithError("the upload failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoBytes));
}
BENCHMARK(BM_CartoonUpload)->Unit(benchmark::kMicrosecond);

// The reference: cpp-httplib's own multipart upload of the same file.
void BM_CartoonUploadHttplibReference(benchmark::State& state) {
  const Photo photo;
  const Service service;
  for (auto _ : state) {
    // Made inside the loop, so opening the connection is part of each measured upload.
    httplib::Client client("127.0.0.1", service.port());
    const httplib::MultipartFormDataItems items = {{"file", ReadAll(photo.path()), "a.jpg", "image/jpeg"}};
    const httplib::Result answer = client.Post("/v0/tasks", items);
    if (!answer || answer->status != 200) state.SkipWithError("the upload failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoBytes));
}
BENCHMARK(BM_CartoonUploadHttplibReference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::bench
