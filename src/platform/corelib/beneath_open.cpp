#include "platform/corelib/beneath_open.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glimmora::corelib {
namespace {

int FlagsFor(OpenFor mode) {
  if (mode == OpenFor::Query) return O_PATH | O_CLOEXEC;
  return O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
}

std::string SystemReason() {
  return std::strerror(errno);
}

// The one-step open; -1 with errno ENOSYS where the kernel lacks it.
int OpenAt2(int dir, const char* path, int flags, std::uint64_t resolve = RESOLVE_NO_MAGICLINKS) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags);
  how.resolve = RESOLVE_BENEATH | resolve;
  long fd;
  do {
    fd = syscall(SYS_openat2, dir, path, &how, sizeof how);
  } while (fd < 0 && errno == EAGAIN);  // a rename raced the lookup: the kernel asks to retry
  return static_cast<int>(fd);
}

// Component by component, no link followed: the fallback of kernels without the one-step open.
int OpenWalking(int dir, std::string_view relative, int flags) {
  UniqueFd current(fcntl(dir, F_DUPFD_CLOEXEC, 0));
  if (!current) return -1;
  size_t start = 0;
  while (true) {
    const size_t slash = relative.find('/', start);
    const std::string part(
        relative.substr(start, slash == std::string_view::npos ? relative.npos : slash - start));
    if (slash == std::string_view::npos || slash + 1 == relative.size())
      return openat(current.get(), part.empty() ? "." : part.c_str(), flags | O_NOFOLLOW);
    UniqueFd next(openat(current.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) return -1;
    current = std::move(next);
    start = slash + 1;
  }
}

// An absolute link whose target lies beneath the folder: the kernel refuses it beneath the folder,
// so the path is resolved here and its link-free form opened beneath the folder with links refused.
// A link swapped in meanwhile makes the open fail; it never leads out.
int OpenThroughAbsoluteLinks(int dir, const std::string& folder, const std::string& relative, int flags) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::canonical(folder, ec);
  if (ec) return -1;
  const std::filesystem::path full = std::filesystem::canonical(std::filesystem::path(folder) / relative, ec);
  if (ec) return -1;
  const std::filesystem::path inside = full.lexically_relative(base);
  if (inside.empty() || *inside.begin() == "..") {
    errno = EXDEV;
    return -1;
  }
  return OpenAt2(dir, inside.c_str(), flags, RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS);
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

std::optional<UniqueFd> OpenBeneath(const std::string& folder, std::string_view relative, OpenFor mode,
                                    std::string& error) {
  UniqueFd dir(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir) {
    error = SystemReason();
    return std::nullopt;
  }
  const std::string path = relative.empty() ? std::string(".") : std::string(relative);
  int fd = OpenAt2(dir.get(), path.c_str(), FlagsFor(mode));
  if (fd < 0 && errno == ENOSYS) fd = OpenWalking(dir.get(), path, FlagsFor(mode));
  if (fd < 0 && errno == EXDEV) fd = OpenThroughAbsoluteLinks(dir.get(), folder, path, FlagsFor(mode));
  if (fd < 0) {
    error = errno == EXDEV ? std::string("it leads out of its folder") : SystemReason();
    return std::nullopt;
  }
  return UniqueFd(fd);
}

std::optional<UniqueFd> OpenPlain(const std::string& path, OpenFor mode, std::string& error) {
  UniqueFd fd(open(path.c_str(), FlagsFor(mode)));
  if (!fd) {
    error = SystemReason();
    return std::nullopt;
  }
  return fd;
}

bool IsRegularFile(const UniqueFd& fd) {
  struct stat st {};
  return fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const UniqueFd& fd) {
  struct stat st {};
  return fstat(fd.get(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string KindOfFile(const UniqueFd& fd) {
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return "a file of an unknown kind";
  if (S_ISREG(st.st_mode)) return "a regular file";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a file of an unknown kind";
}

std::optional<std::int64_t> ModificationTime(const UniqueFd& fd) {
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

namespace {

// The file's bytes into a vector of bytes or a text: the size the file reports is read in place,
// then whatever follows (files that report no size, or grew) is read on in small pieces up to the
// limit, so a file read whole is neither copied nor zero-filled twice.
template <class Bytes>
std::optional<Bytes> ReadAll(const UniqueFd& fd, std::uint64_t limit, std::string& error) {
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "it is not a regular file";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    error = "it is too large: larger than the read limit of " + std::to_string(limit) + " bytes";
    return std::nullopt;
  };
  if (static_cast<std::uint64_t>(st.st_size) > limit) return tooLarge();
  Bytes bytes;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t filled = 0;
  char more[4096];
  while (true) {
    const bool inPlace = filled < bytes.size();
    char* into = inPlace ? reinterpret_cast<char*>(bytes.data()) + filled : more;
    const size_t room = inPlace ? bytes.size() - filled : sizeof(more);
    const ssize_t got = read(fd.get(), into, room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = SystemReason();
      return std::nullopt;
    }
    if (got == 0) break;
    if (!inPlace) {
      if (filled + static_cast<size_t>(got) > limit) return tooLarge();
      bytes.insert(bytes.end(), more, more + got);
    }
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadRegularFile(const UniqueFd& fd, std::uint64_t limit,
                                                         std::string& error) {
  return ReadAll<std::vector<std::uint8_t>>(fd, limit, error);
}

std::optional<std::string> ReadRegularFileText(const UniqueFd& fd, std::uint64_t limit, std::string& error) {
  return ReadAll<std::string>(fd, limit, error);
}

std::string ConfinedPath::Shown() const {
  if (folder.empty()) return relative;
  if (!folder.empty() && folder.back() == '/') return folder + relative;
  return folder + "/" + relative;
}

std::optional<UniqueFd> OpenConfined(const ConfinedPath& path, OpenFor mode, std::string& error) {
  if (path.folder.empty()) return OpenPlain(path.relative, mode, error);
  return OpenBeneath(path.folder, path.relative, mode, error);
}

std::optional<std::vector<std::uint8_t>> ReadConfined(const ConfinedPath& path, std::uint64_t limit,
                                                      std::string& error) {
  std::optional<UniqueFd> fd = OpenConfined(path, OpenFor::Reading, error);
  if (!fd) return std::nullopt;
  return ReadRegularFile(*fd, limit, error);
}

}  // namespace glimmora::corelib
