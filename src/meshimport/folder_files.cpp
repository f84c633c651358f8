/*
 * Reads whole files under a size limit, either from inside one folder or, through ReadAssetFile,
 * from any path. FolderFiles::Read resolves the name, opens the result, then asks the descriptor
 * where the opened file lies before any byte is read. Failures come back as an empty optional with
 * a reason in `error`, not as exceptions of their own.
 */
#include "meshimport/folder_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glimmora::meshimport {
namespace {

namespace fs = std::filesystem;

// An open file descriptor, closed when it goes.
class OpenFile {
 public:
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer, O_NOCTTY keeps a terminal
  // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs started
  // later.
  explicit OpenFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Where the opened file really lies (every link resolved), from the descriptor itself.
std::string WhereOpened(int fd) {
  std::error_code ec;
  const fs::path at = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  // An empty result is refused by Inside, so a failed lookup counts as outside.
  return ec ? std::string() : at.string();
}

// Reads all of an open regular file, at most kMostFileBytes.
std::optional<std::vector<std::uint8_t>> ReadOpened(int fd, std::string& error) {
  struct stat info {};
  // Comes first because st_size is the length of the content only for a regular file. A file of
  // exactly the limit passes.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uint64_t>(info.st_size) > kMostFileBytes) {
    error = "larger than " + std::to_string(kMostFileBytes >> 20) + " MB";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // read may return less than asked for, so it is repeated until the size is reached; a signal
  // only causes another try.
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);  // a file that shrank meanwhile is read as it is now
  return bytes;
}

}  // namespace

FolderFiles::FolderFiles(const std::string& folder) {
  std::error_code ec;
  const fs::path canonical = fs::canonical(folder.empty() ? "." : folder, ec);
  if (!ec && fs::is_directory(canonical, ec)) folder_ = canonical.string();
}

bool FolderFiles::Inside(const std::string& canonical) const {
  if (folder_.empty() || canonical.size() <= folder_.size()) return false;
  if (canonical.compare(0, folder_.size(), folder_) != 0) return false;
  // The prefix must end at a path separator: for /assets/car, the path /assets/car2/x.bin shares
  // the prefix but has a 2 at position 11. The root folder already ends in one.
  return folder_.back() == '/' || canonical[folder_.size()] == '/';
}

std::optional<std::string> FolderFiles::Resolve(const std::string& path) const {
  if (folder_.empty() || path.empty()) return std::nullopt;
  const fs::path given(path);
  std::error_code ec;
  // Resolves `..` and links before the comparison. An absolute path is accepted if it ends up
  // inside the folder.
  const fs::path canonical = fs::canonical(given.is_absolute() ? given : fs::path(folder_) / given, ec);
  if (ec || !Inside(canonical.string()) || !fs::is_regular_file(canonical, ec)) return std::nullopt;
  return canonical.string();
}

std::optional<std::vector<std::uint8_t>> FolderFiles::Read(const std::string& path,
                                                           std::string& error) const {
  const std::optional<std::string> resolved = Resolve(path);
  if (!resolved) {
    error = "not a file inside " + folder_;
    return std::nullopt;
  }
  const OpenFile file(*resolved);
  if (file.fd() < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // The path may have come to lead elsewhere since Resolve, so the test is repeated on the file
  // actually open.
  if (!Inside(WhereOpened(file.fd()))) {
    error = "not a file inside " + folder_;
    return std::nullopt;
  }
  return ReadOpened(file.fd(), error);
}

std::optional<std::vector<std::uint8_t>> ReadAssetFile(const std::string& path, std::string& error) {
  const OpenFile file(path);
  if (file.fd() < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return ReadOpened(file.fd(), error);
}

}  // namespace glimmora::meshimport
