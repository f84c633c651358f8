#pragma once
// Opening files without races: a path below a folder is resolved and opened in one step by the
// kernel, so a component swapped for a link while the path is opened cannot lead out of the folder.
// Reading takes regular files only, never waits on special files and stops at a size limit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::corelib {

// An open file descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// How a file is opened: for reading its bytes, or only to ask about it (no access to its content
// is needed, and special files are not touched).
enum class OpenFor : std::uint8_t { Reading, Query };

// `relative` (no leading "/", no ".." that climbs above the folder) opened beneath `folder`. Links
// are followed as long as they stay beneath the folder; one that leads out, an absolute link or a
// ".." above the folder fails. On kernels without the one-step open, every component is opened
// without following links (links are then refused). Absent with the system's reason in `error`.
std::optional<UniqueFd> OpenBeneath(const std::string& folder, std::string_view relative, OpenFor mode,
                                    std::string& error);
// An operating-system path opened as it stands (links followed), never waiting on a special file.
std::optional<UniqueFd> OpenPlain(const std::string& path, OpenFor mode, std::string& error);

// A file named inside a folder that it must not leave: `relative` is opened beneath `folder` with
// OpenBeneath. An empty folder stands for an operating-system path (`relative`) opened as it stands.
struct ConfinedPath {
  std::string folder;
  std::string relative;
  // The path as messages show it.
  std::string Shown() const;
};

// The file opened beneath its folder (or as it stands without one).
std::optional<UniqueFd> OpenConfined(const ConfinedPath& path, OpenFor mode, std::string& error);
// Every byte of the confined file when it is a regular file of at most `limit` bytes: one open for
// reading (never waiting on a FIFO or a device), its kind asked of the open file. Absent with the
// reason in `error`.
std::optional<std::vector<std::uint8_t>> ReadConfined(const ConfinedPath& path, std::uint64_t limit,
                                                      std::string& error);

// Whether the open file is a regular file.
bool IsRegularFile(const UniqueFd& fd);
// Whether the open file is a folder.
bool IsFolder(const UniqueFd& fd);
// What kind of file the open file is, for messages: "a regular file", "a folder", "a FIFO", "a
// device", "a socket" (or "a file of an unknown kind").
std::string KindOfFile(const UniqueFd& fd);
// The modification time of the open file in nanoseconds, absent when it cannot be asked.
std::optional<std::int64_t> ModificationTime(const UniqueFd& fd);
// Every byte of an open regular file, at most `limit` of them. Absent with the reason in `error`
// for a file that is not regular, is larger than the limit or fails to read.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const UniqueFd& fd, std::uint64_t limit,
                                                         std::string& error);
// The same bytes as text, read straight into it.
std::optional<std::string> ReadRegularFileText(const UniqueFd& fd, std::uint64_t limit, std::string& error);

}  // namespace glimmora::corelib
