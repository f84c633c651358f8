#include "camera/entry_table.h"

#include <algorithm>

namespace glimmora::camera {
namespace {

using enum Unbuilt;
constexpr std::uint8_t kEffect = entry_flags::kEffectCode;
constexpr std::uint8_t kHostOnly = entry_flags::kOutsideEditor;

}  // namespace

const std::array<EntryInfo, kHostEntryCount> kHostEntries = {{
    // The callback registry and the command entry.
    {"RegisterCallback", Nothing, kHostOnly},
    {"CallbackFunction", True, kHostOnly},
    {"Exec", False, kHostOnly},
    // Start-up, exit and the frame callbacks.
    {"Initialize", True, kEffect},
    {"Exit", True},
    {"SyncUpdate", Nothing, kEffect},
    {"Update", Nothing, kEffect},
    {"Ontime", Nothing, kEffect},
    {"OnTouch", Nothing},
    {"OnKeyboard", True, kEffect},
    {"Timespan", Zero},
    // The package load chain.
    {"GlimmoraLoadResource", False, kEffect},
    {"GlimmoraUnloadResource", True, kEffect},
    {"GetTriggerFlags", Zero},
    {"GetStickerResult", EmptyText},
    {"ResetStickerEffect", Nothing},
    {"ResetTimeline", True},
    // Beauty.
    {"SetFaceliftLevel", True},
    {"SetFaceliftLevelforType", True},
    {"InitFaceLift", True},
    {"ReleaseFaceLift", True},
    {"SetParameterOfFaceLift", False},
    {"SetParameterOfFaceLiftEye", False},
    {"SetParameterOfFaceLiftFace", False},
    {"SetParameterOfFaceLiftChin", False},
    {"SetShowFaceLift", False},
    {"InitSharpen", False},
    {"ReleaseSharpen", True},
    {"SetParameterOfSharpen", False},
    {"SetShowSharpen", False},
    {"LoadSkinSmooth", False},
    {"UnLoadSkinSmooth", True},
    {"SetStrengthForSkinSmooth", False},
    {"SetMeanSkinRGBForSkinSmooth", False},
    {"SetShowSkinSmooth", False},
    {"LoadFaceBeauty", False},
    {"UnLoadFaceBeauty", True},
    {"SetStrengthForFaceBeauty", False},
    {"SetShowFaceBeauty", False},
    {"LoadFaceReshape", False},
    {"UnLoadFaceReshape", True},
    {"SetFaceReshapeStrengthWithType", False},
    {"SetShowFaceReshape", False},
    // Makeup, filters, stylish filters and backgrounds.
    {"SetMakeupForType", True},
    {"RemoveMakeupByType", True},
    {"SetStrengthForType", True},
    {"GetMakeupStrengthByType", Nothing},
    {"UpdateMakeup", Nothing},
    {"SetStrengthForFilter", True},
    {"LoadStylishFilter", True},
    {"UnloadStylishFilter", True},
    {"SetShowStylishFilter", False},
    {"SetBackground", False},
    {"RemoveBackground", False},
    // Output, input, templates and runtime control.
    {"AttachRenderTarget", True},
    {"AttachExtraRenderTarget", True},
    {"SetVideoTexture", True},
    {"SetMaskVideoTexture", True},
    {"DoMorph", Nothing},
    {"UpdateTessalyMaterial", Nothing},
    {"SetElapsedTime", True},
    {"SetLyric", True},
    {"SetQuotation", True},
    {"ShowLyric", True},
    {"ShowQuotation", True},
    {"ClearLyric", True},
    {"ClearQuotation", True},
    {"EnablePostEffect", True},
    {"SetDebugPointShow", Nothing},
    {"GetNewFaceLandMark", Nothing},
    {"ResetFaceDetector", True},
    {"EnableMainScript", True},
    {"CollectScriptGarbage", Nothing},
    {"ThreadExit", True},
    {"OnResizeView", Nothing},
    {"PreloadingMaterial", Nothing},
    // Recording, user calls and the host's answers.
    {"OnRecordStart", True},
    {"OnRecordStop", True},
    {"UserCall", True},
    {"PushResponse", Nothing},
}};

std::optional<EntryInfo> FindHostEntry(std::string_view name) {
  auto found = std::find_if(kHostEntries.begin(), kHostEntries.end(),
                            [name](const EntryInfo& entry) { return entry.name == name; });
  if (found == kHostEntries.end()) return std::nullopt;
  return *found;
}

}  // namespace glimmora::camera
