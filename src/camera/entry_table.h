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
// clang-format off
inline constexpr std::array<EntryInfo, kHostEntryCount> kHostEntries = {{
    // The callback registry and the command entry.
    {"RegisterCallback", Unbuilt::Nothing, entry_flags::kOutsideEditor},
    {"CallbackFunction", Unbuilt::True, entry_flags::kOutsideEditor},
    {"Exec", Unbuilt::False, entry_flags::kOutsideEditor},
    // Start-up, exit and the frame callbacks.
    {"Initialize", Unbuilt::True, entry_flags::kEffectCode},
    {"Exit", Unbuilt::True},
    {"SyncUpdate", Unbuilt::Nothing, entry_flags::kEffectCode},
    {"Update", Unbuilt::Nothing, entry_flags::kEffectCode},
    {"Ontime", Unbuilt::Nothing, entry_flags::kEffectCode},
    {"OnTouch", Unbuilt::Nothing},
    {"OnKeyboard", Unbuilt::True, entry_flags::kEffectCode},
    {"Timespan", Unbuilt::Zero},
    // The package load chain.
    {"GlimmoraLoadResource", Unbuilt::False, entry_flags::kEffectCode},
    {"GlimmoraUnloadResource", Unbuilt::True, entry_flags::kEffectCode},
    {"GetTriggerFlags", Unbuilt::Zero},
    {"GetStickerResult", Unbuilt::EmptyText},
    {"ResetStickerEffect", Unbuilt::Nothing},
    {"ResetTimeline", Unbuilt::True},
    // Beauty.
    {"SetFaceliftLevel", Unbuilt::True},
    {"SetFaceliftLevelforType", Unbuilt::True},
    {"InitFaceLift", Unbuilt::True},
    {"ReleaseFaceLift", Unbuilt::True},
    {"SetParameterOfFaceLift", Unbuilt::False},
    {"SetParameterOfFaceLiftEye", Unbuilt::False},
    {"SetParameterOfFaceLiftFace", Unbuilt::False},
    {"SetParameterOfFaceLiftChin", Unbuilt::False},
    {"SetShowFaceLift", Unbuilt::False},
    {"InitSharpen", Unbuilt::False},
    {"ReleaseSharpen", Unbuilt::True},
    {"SetParameterOfSharpen", Unbuilt::False},
    {"SetShowSharpen", Unbuilt::False},
    {"LoadSkinSmooth", Unbuilt::False},
    {"UnLoadSkinSmooth", Unbuilt::True},
    {"SetStrengthForSkinSmooth", Unbuilt::False},
    {"SetMeanSkinRGBForSkinSmooth", Unbuilt::False},
    {"SetShowSkinSmooth", Unbuilt::False},
    {"LoadFaceBeauty", Unbuilt::False},
    {"UnLoadFaceBeauty", Unbuilt::True},
    {"SetStrengthForFaceBeauty", Unbuilt::False},
    {"SetShowFaceBeauty", Unbuilt::False},
    {"LoadFaceReshape", Unbuilt::False},
    {"UnLoadFaceReshape", Unbuilt::True},
    {"SetFaceReshapeStrengthWithType", Unbuilt::False},
    {"SetShowFaceReshape", Unbuilt::False},
    // Makeup, filters, stylish filters and backgrounds.
    {"SetMakeupForType", Unbuilt::True},
    {"RemoveMakeupByType", Unbuilt::True},
    {"SetStrengthForType", Unbuilt::True},
    {"GetMakeupStrengthByType", Unbuilt::Nothing},
    {"UpdateMakeup", Unbuilt::Nothing},
    {"SetStrengthForFilter", Unbuilt::True},
    {"LoadStylishFilter", Unbuilt::True},
    {"UnloadStylishFilter", Unbuilt::True},
    {"SetShowStylishFilter", Unbuilt::False},
    {"SetBackground", Unbuilt::False},
    {"RemoveBackground", Unbuilt::False},
    // Output, input, templates and runtime control.
    {"AttachRenderTarget", Unbuilt::True},
    {"AttachExtraRenderTarget", Unbuilt::True},
    {"SetVideoTexture", Unbuilt::True},
    {"SetMaskVideoTexture", Unbuilt::True},
    {"DoMorph", Unbuilt::Nothing},
    {"UpdateTessalyMaterial", Unbuilt::Nothing},
    {"SetElapsedTime", Unbuilt::True},
    {"SetLyric", Unbuilt::True},
    {"SetQuotation", Unbuilt::True},
    {"ShowLyric", Unbuilt::True},
    {"ShowQuotation", Unbuilt::True},
    {"ClearLyric", Unbuilt::True},
    {"ClearQuotation", Unbuilt::True},
    {"EnablePostEffect", Unbuilt::True},
    {"SetDebugPointShow", Unbuilt::Nothing},
    {"GetNewFaceLandMark", Unbuilt::Nothing},
    {"ResetFaceDetector", Unbuilt::True},
    {"EnableMainScript", Unbuilt::True},
    {"CollectScriptGarbage", Unbuilt::Nothing},
    {"ThreadExit", Unbuilt::True},
    {"OnResizeView", Unbuilt::Nothing},
    {"PreloadingMaterial", Unbuilt::Nothing},
    // Recording, user calls and the host's answers.
    {"OnRecordStart", Unbuilt::True},
    {"OnRecordStop", Unbuilt::True},
    {"UserCall", Unbuilt::True},
    {"PushResponse", Unbuilt::Nothing},
}};
// clang-format on

// An entry by its place in the table: what the runtime's own calls of an entry name, so that no
// name is looked up on the way (EntryNamed gives it at compile time).
struct EntryId {
  std::size_t index;
};

consteval EntryId EntryNamed(std::string_view name) {
  for (std::size_t index = 0; index < kHostEntryCount; ++index)
    if (kHostEntries[index].name == name) return EntryId{index};
  throw "no host entry of that name";  // a compile error where the name is none
}

// The table's place of a name, or nothing for a name that is not a host entry.
std::optional<EntryId> FindHostEntry(std::string_view name);

}  // namespace glimmora::camera
