#pragma once
// The host entry operations of the camera entry `main`: every name a host may call, and how each
// answers while the feature behind it is not part of this build. Only the names of this table are
// host entries; `Exec` and `CallEntry` reach nothing else.
//
// A feature module binds the entries it serves (CameraEntry::Bind); an entry nobody bound answers
// its `unbuilt` answer, the answer the entry gives for an absent feature ("false without the
// sharpen effect", "" without a mini-game, no value while no comic sticker is loaded), and logs
// once per runtime that its feature is not built.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmora::camera {

enum class Unbuilt : std::uint8_t {
  True,       // the entry always answers true
  False,      // the entry answers false without its feature
  Nothing,    // the entry answers no value
  EmptyText,  // a text query: ""
  Zero,       // a number query: 0
};

namespace entry_flags {
inline constexpr std::uint8_t kNone = 0;
// Runs package or effect code: the body runs between _COROUTINES_ON and _COROUTINES_OFF.
inline constexpr std::uint8_t kEffectCode = 1;
// Exists outside editor mode only (the callback registry and Exec).
inline constexpr std::uint8_t kOutsideEditor = 2;
}  // namespace entry_flags

struct EntryInfo {
  std::string_view name;
  Unbuilt unbuilt;
  std::uint8_t flags = entry_flags::kNone;
};

inline constexpr std::size_t kHostEntryCount = 80;
extern const std::array<EntryInfo, kHostEntryCount> kHostEntries;

// The table's record of a name, or nothing for a name that is not a host entry.
std::optional<EntryInfo> FindHostEntry(std::string_view name);

}  // namespace glimmora::camera
