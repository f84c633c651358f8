#pragma once
// The host entry table of the camera entry `main`: every entry a host may call, by name, and how each
// answers while the feature behind it is not part of this build. Only the entries of this table are
// host entries; `Exec` and `CallEntry` reach nothing else. The list below is the one place the names
// are written: the enum `Entry` (what the runtime's own code binds and calls, checked at compile
// time) and the table of names, answers and flags are both made from it.
//
// A feature module binds the entries it serves (HostEntries::Bind(Entry::SetShowSharpen, ...)); an
// entry nobody bound answers its `unbuilt` answer, the answer the entry gives for an absent feature
// ("false without the sharpen effect", "" without a mini-game, no value while no comic sticker is
// loaded), and logs once per runtime that its feature is not built.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace glimmora::feature {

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

// Each entry: its name (the host's), its answer without its feature, its flags.
// clang-format off
#define GLIMMORA_HOST_ENTRIES(X) \
  /* The callback registry and the command entry. */ \
  X(RegisterCallback, Nothing, kOutsideEditor) \
  X(CallbackFunction, True, kOutsideEditor) \
  X(Exec, False, kOutsideEditor) \
  /* Start-up, exit and the frame callbacks. */ \
  X(Initialize, True, kEffectCode) \
  X(Exit, True, kNone) \
  X(SyncUpdate, Nothing, kEffectCode) \
  X(Update, Nothing, kEffectCode) \
  X(Ontime, Nothing, kEffectCode) \
  X(OnTouch, Nothing, kNone) \
  X(OnKeyboard, True, kEffectCode) \
  X(Timespan, Zero, kNone) \
  /* The package load chain. */ \
  X(GlimmoraLoadResource, False, kEffectCode) \
  X(GlimmoraUnloadResource, True, kEffectCode) \
  X(GetTriggerFlags, Zero, kNone) \
  X(GetStickerResult, EmptyText, kNone) \
  X(ResetStickerEffect, Nothing, kNone) \
  X(ResetTimeline, True, kNone) \
  /* Beauty. */ \
  X(SetFaceliftLevel, True, kNone) \
  X(SetFaceliftLevelforType, True, kNone) \
  X(InitFaceLift, True, kNone) \
  X(ReleaseFaceLift, True, kNone) \
  X(SetParameterOfFaceLift, False, kNone) \
  X(SetParameterOfFaceLiftEye, False, kNone) \
  X(SetParameterOfFaceLiftFace, False, kNone) \
  X(SetParameterOfFaceLiftChin, False, kNone) \
  X(SetShowFaceLift, False, kNone) \
  X(InitSharpen, False, kNone) \
  X(ReleaseSharpen, True, kNone) \
  X(SetParameterOfSharpen, False, kNone) \
  X(SetShowSharpen, False, kNone) \
  X(LoadSkinSmooth, False, kNone) \
  X(UnLoadSkinSmooth, True, kNone) \
  X(SetStrengthForSkinSmooth, False, kNone) \
  X(SetMeanSkinRGBForSkinSmooth, False, kNone) \
  X(SetShowSkinSmooth, False, kNone) \
  X(LoadFaceBeauty, False, kNone) \
  X(UnLoadFaceBeauty, True, kNone) \
  X(SetStrengthForFaceBeauty, False, kNone) \
  X(SetShowFaceBeauty, False, kNone) \
  X(LoadFaceReshape, False, kNone) \
  X(UnLoadFaceReshape, True, kNone) \
  X(SetFaceReshapeStrengthWithType, False, kNone) \
  X(SetShowFaceReshape, False, kNone) \
  /* Makeup, filters, stylish filters and backgrounds. */ \
  X(SetMakeupForType, True, kNone) \
  X(RemoveMakeupByType, True, kNone) \
  X(SetStrengthForType, True, kNone) \
  X(GetMakeupStrengthByType, Nothing, kNone) \
  X(UpdateMakeup, Nothing, kNone) \
  X(SetStrengthForFilter, True, kNone) \
  X(LoadStylishFilter, True, kNone) \
  X(UnloadStylishFilter, True, kNone) \
  X(SetShowStylishFilter, False, kNone) \
  X(SetBackground, False, kNone) \
  X(RemoveBackground, False, kNone) \
  /* Output, input, templates and runtime control. */ \
  X(AttachRenderTarget, True, kNone) \
  X(AttachExtraRenderTarget, True, kNone) \
  X(SetVideoTexture, True, kNone) \
  X(SetMaskVideoTexture, True, kNone) \
  X(DoMorph, Nothing, kNone) \
  X(UpdateTessalyMaterial, Nothing, kNone) \
  X(SetElapsedTime, True, kNone) \
  X(SetLyric, True, kNone) \
  X(SetQuotation, True, kNone) \
  X(ShowLyric, True, kNone) \
  X(ShowQuotation, True, kNone) \
  X(ClearLyric, True, kNone) \
  X(ClearQuotation, True, kNone) \
  X(EnablePostEffect, True, kNone) \
  X(SetDebugPointShow, Nothing, kNone) \
  X(GetNewFaceLandMark, Nothing, kNone) \
  X(ResetFaceDetector, True, kNone) \
  X(EnableMainScript, True, kNone) \
  X(CollectScriptGarbage, Nothing, kNone) \
  X(ThreadExit, True, kNone) \
  X(OnResizeView, Nothing, kNone) \
  X(PreloadingMaterial, Nothing, kNone) \
  /* Recording, user calls and the host's answers. */ \
  X(OnRecordStart, True, kNone) \
  X(OnRecordStop, True, kNone) \
  X(UserCall, True, kNone) \
  X(PushResponse, Nothing, kNone)
// clang-format on

enum class Entry : std::uint8_t {
#define GLIMMORA_ENTRY_NAME(name, unbuilt, flags) name,
  GLIMMORA_HOST_ENTRIES(GLIMMORA_ENTRY_NAME)
#undef GLIMMORA_ENTRY_NAME
};

struct EntryInfo {
  std::string_view name;
  Unbuilt unbuilt;
  std::uint8_t flags = entry_flags::kNone;
};

inline constexpr std::array kHostEntries = {
#define GLIMMORA_ENTRY_INFO(name, unbuilt, flags) EntryInfo{#name, Unbuilt::unbuilt, entry_flags::flags},
    GLIMMORA_HOST_ENTRIES(GLIMMORA_ENTRY_INFO)
#undef GLIMMORA_ENTRY_INFO
};
inline constexpr std::size_t kHostEntryCount = kHostEntries.size();

constexpr std::size_t IndexOf(Entry entry) {
  return static_cast<std::size_t>(entry);
}
constexpr const EntryInfo& InfoOf(Entry entry) {
  return kHostEntries[IndexOf(entry)];
}

// The entry of a name, or nothing for a name that is not a host entry.
std::optional<Entry> FindHostEntry(std::string_view name);

// The operations of a page entry (feature/page_entry.h): one enum class per page, made from the page's
// list as the camera entry's are, so that a binding to a misspelt operation does not compile
// (PageEntry::Bind(FacemorphMainEntry::Initialize, ...)). Each operation: its name (the host's) and
// its flags (entry_flags: bracketed by the debug hooks, present outside editor mode only).
struct PageOperationInfo {
  std::string_view name;
  std::uint8_t flags = entry_flags::kNone;
};

// PageOperations<E>::kOperations: the table of the page whose enum is E (GLIMMORA_PAGE_TABLE).
template <class E>
struct PageOperations;

template <class E>
concept PageOperation = std::is_enum_v<E> && requires {
  PageOperations<E>::kOperations;
};

template <PageOperation E>
constexpr const PageOperationInfo& OperationInfoOf(E operation) {
  return PageOperations<E>::kOperations[static_cast<std::size_t>(operation)];
}

#define GLIMMORA_PAGE_OPERATION_NAME(name, flags) name,
#define GLIMMORA_PAGE_OPERATION_INFO(name, flags) PageOperationInfo{#name, entry_flags::flags},
// Declares the enum class `Enum` of a page and its table (inside namespace glimmora::feature).
#define GLIMMORA_PAGE_TABLE(Enum, LIST)                                          \
  enum class Enum : std::uint8_t { LIST(GLIMMORA_PAGE_OPERATION_NAME) };         \
  template <>                                                                    \
  struct PageOperations<Enum> {                                                  \
    static constexpr std::array kOperations{LIST(GLIMMORA_PAGE_OPERATION_INFO)}; \
  };

// The pages' tables, one each.
// clang-format off
/* What every page of the shell (pages/shell/page.h) offers outside editor mode: its callback registry
   and the command entry. */
#define GLIMMORA_PAGE_SHELL_ENTRIES(X) \
  X(RegisterCallback, kOutsideEditor) \
  X(CallbackFunction, kOutsideEditor) \
  X(Exec, kOutsideEditor)
GLIMMORA_PAGE_TABLE(PageShellEntry, GLIMMORA_PAGE_SHELL_ENTRIES)

/* shell_check: the shell's check page (pages/shell/check_page.h). */
#define GLIMMORA_SHELL_CHECK_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(Update, kEffectCode) \
  X(OnTouch, kNone) \
  X(OnKeyboard, kEffectCode) \
  X(Exit, kEffectCode) \
  X(AttachRenderTarget, kNone) \
  X(SetVideoTexture, kNone) \
  X(Capture, kNone) \
  X(GetTextureStream, kNone) \
  X(OpenWindow, kNone) \
  X(CloseWindow, kNone)
GLIMMORA_PAGE_TABLE(ShellCheckEntry, GLIMMORA_SHELL_CHECK_ENTRIES)

/* facemorph_main: the face morph's test page. */
#define GLIMMORA_FACEMORPH_MAIN_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(Update, kEffectCode) \
  X(Abort, kEffectCode)
GLIMMORA_PAGE_TABLE(FacemorphMainEntry, GLIMMORA_FACEMORPH_MAIN_ENTRIES)

/* blendshapetransfer_main: the shape-model head's demo page. */
#define GLIMMORA_BLENDSHAPETRANSFER_MAIN_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(Update, kEffectCode) \
  X(Ontime, kEffectCode) \
  X(Abort, kEffectCode) \
  X(ReceiveBlendShapeDatas, kEffectCode) \
  X(ReceiveLookAtPoints, kEffectCode) \
  X(ReceiveTransMatrix, kEffectCode) \
  X(Timespan, kNone) \
  X(CreateCameras, kNone) \
  X(AttachRenderTarget, kNone)
GLIMMORA_PAGE_TABLE(BlendshapeTransferMainEntry, GLIMMORA_BLENDSHAPETRANSFER_MAIN_ENTRIES)

/* main_test: the camera and sub-window test page (pages/tests/main_test.h); _SetupSubViewAndScene is
   bound by its name. */
#define GLIMMORA_MAIN_TEST_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(SyncUpdate, kNone) \
  X(Update, kNone) \
  X(GlimmoraLoadResource, kNone) \
  X(GlimmoraUnloadResource, kNone) \
  X(Exit, kNone) \
  X(CreateCR, kNone) \
  X(Timespan, kNone) \
  X(linkEmptyTexture, kNone) \
  X(CamOpen, kNone) \
  X(CamClose, kNone) \
  X(CamStartPreview, kNone) \
  X(GetCameraStatus, kNone) \
  X(ExecuteParameter, kNone) \
  X(CamGetDevice, kNone) \
  X(QueryParameter, kNone) \
  X(CamGetAPI, kNone) \
  X(CamSetListener, kNone) \
  X(SetOutputSize, kNone) \
  X(SetFaceSmoothParams, kNone) \
  X(SetVornParams, kNone)
GLIMMORA_PAGE_TABLE(MainTestEntry, GLIMMORA_MAIN_TEST_ENTRIES)

/* main_test_metal: the render test page (pages/tests/main_test_metal.h); _CreateQuad is bound by its
   name. */
#define GLIMMORA_MAIN_TEST_METAL_ENTRIES(X) \
  X(Initialize, kNone) \
  X(SyncUpdate, kNone) \
  X(Update, kNone) \
  X(OnResizeView, kNone) \
  X(AttachRenderTarget, kNone) \
  X(GlimmoraLoadResource, kNone) \
  X(GlimmoraUnloadResource, kNone) \
  X(Exit, kNone) \
  X(CreateCR, kNone) \
  X(Timespan, kNone)
GLIMMORA_PAGE_TABLE(MainTestMetalEntry, GLIMMORA_MAIN_TEST_METAL_ENTRIES)

/* The avatar test entries' shared host plumbing (avatar/entries/avatar_test_page.h); each entry binds
   its own Initialize and SyncUpdate. */
#define GLIMMORA_AVATAR_TEST_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(SyncUpdate, kEffectCode) \
  X(OnTouch, kEffectCode) \
  X(GlimmoraLoadResource, kEffectCode) \
  X(Abort, kNone) \
  X(Timespan, kNone) \
  X(CreateCameras, kNone)
GLIMMORA_PAGE_TABLE(AvatarTestEntry, GLIMMORA_AVATAR_TEST_ENTRIES)

/* tavia_output: the soft-body bind baker (avatar/entries/tavia_output.h), whose preview frame is its
   Update, beside the avatar test entries' shared operations. */
#define GLIMMORA_TAVIA_OUTPUT_ENTRIES(X) \
  X(Update, kEffectCode)
GLIMMORA_PAGE_TABLE(TaviaOutputEntry, GLIMMORA_TAVIA_OUTPUT_ENTRIES)

/* halveye: the eye-model test entry (avatar/entries/halveye.h). */
#define GLIMMORA_HALVEYE_ENTRIES(X) \
  X(Initialize, kEffectCode) \
  X(Update, kNone) \
  X(OnTouch, kEffectCode) \
  X(Abort, kNone) \
  X(Timespan, kNone) \
  X(CreateCameras, kNone)
GLIMMORA_PAGE_TABLE(HalveyeEntry, GLIMMORA_HALVEYE_ENTRIES)

/* tavia_test: the dressed-avatar pose test entry (avatar/entries/tavia_test.h), beside the avatar test
   entries' shared operations. */
#define GLIMMORA_TAVIA_TEST_ENTRIES(X) \
  X(AttachRenderTarget, kNone) \
  X(SetVideoTexture, kNone)
GLIMMORA_PAGE_TABLE(TaviaTestEntry, GLIMMORA_TAVIA_TEST_ENTRIES)
// clang-format on

}  // namespace glimmora::feature
