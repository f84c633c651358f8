#pragma once
// DeviceResource: the registry of named device textures. Effects are authored against textures that
// do not exist when the effect is made (the camera frame, segmentation and face-parsing masks,
// style-transfer results, an uploaded photo, the image that enters a render-queue layer); a
// material or feature code makes a texture by name (TextureReferenceMetadata) and the producer
// pushes its texture under that name. The binding itself lives in the engine's resource system:
// after a push, every texture made by the name shows the pushed one, also a texture made before the
// push, until the next push under the name.
//
// The registry keeps, per engine type name, the names pushed for that type in the order of their
// first push, each once. Names are never removed; unloading an effect does not unbind them.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::engine {

class DeviceResource {
 public:
  // The names, exactly as materials and code spell them.
  static constexpr std::string_view DEVICE_CAPTURE = "DEVICE_CAPTURE";
  static constexpr std::string_view DEVICE_SEGMENT = "DEVICE_SEGMENT";
  static constexpr std::string_view DEVICE_SEGMENT_HAIR = "DEVICE_SEGMENT_HAIR";
  static constexpr std::string_view DEVICE_STYLETRANSFER = "DEVICE_STYLE";
  // Face-parsing names; those ending in "_" take a face id directly after them.
  static constexpr std::string_view DEVICE_FACEPARSE_LEFT_BROW = "DEVICE_FACEPARSE_LEFT_BROW_";
  static constexpr std::string_view DEVICE_FACEPARSE_RIGHT_BROW = "DEVICE_FACEPARSE_RIGHT_BROW_";
  static constexpr std::string_view DEVICE_FACEPARSE_LEFT_EYE = "DEVICE_FACEPARSE_LEFT_EYE_";
  static constexpr std::string_view DEVICE_FACEPARSE_RIGHT_EYE = "DEVICE_FACEPARSE_RIGHT_EYE_";
  static constexpr std::string_view DEVICE_FACEPARSE_NOSE = "DEVICE_FACEPARSE_NOSE_";
  static constexpr std::string_view DEVICE_FACEPARSE_EXT_MOUTH = "DEVICE_FACEPARSE_EXT_MOUTH_";
  static constexpr std::string_view DEVICE_FACEPARSE_INT_MOUTH = "DEVICE_FACEPARSE_INT_MOUTH_";
  static constexpr std::string_view DEVICE_FACEPARSE_LIP = "DEVICE_FACEPARSE_LIP_";
  static constexpr std::string_view DEVICE_FACEPARSE_FULL_FACE = "DEVICE_FACEPARSE_FULL_FACE_";
  static constexpr std::string_view DEVICE_FACEPARSE_FORHEAD = "DEVICE_FACEPARSE_FORHEAD_";
  static constexpr std::string_view DEVICE_FACEPARSE_HEAD = "DEVICE_FACEPARSE_HEAD";
  static constexpr std::string_view DEVICE_FABLONTRANSFER = "FABLON_STYLE";
  static constexpr std::string_view DEVICE_FABLONTRANSFERBK = "FABLON_BK";
  static constexpr std::string_view DEVICE_AIFACETRANSFER = "AIFACE_STYLE";
  static constexpr std::string_view DEVICE_AIFACETRANSFERBK = "AIFACE_BK";
  static constexpr std::string_view DEVICE_PHOTOUPLOAD1 = "PHOTO_UPLOAD1";
  static constexpr std::string_view DEVICE_AIMORPH = "AIMORPH";

  // The AI face styles 1 to 15: DEVICE_AIFACETRANSFERn and DEVICE_AIFACETRANSFERBKn.
  static constexpr int kAIFaceStyles = 15;
  static constexpr std::array<std::string_view, kAIFaceStyles> DEVICE_AIFACETRANSFER_STYLES = {
      "OLD_FACE",       "KID_FACE",       "FEMALE_BEAUTY_FACE", "MALE_BEAUTY_FACE", "CG_FACE",
      "BALD_FACE",      "AIFACE_STYLE7",  "AIFACE_STYLE8",      "AIFACE_STYLE9",    "AIFACE_STYLE10",
      "AIFACE_STYLE11", "AIFACE_STYLE12", "AIFACE_STYLE13",     "AIFACE_STYLE14",   "AIFACE_STYLE15"};
  static constexpr std::array<std::string_view, kAIFaceStyles> DEVICE_AIFACETRANSFERBK_STYLES = {
      "OLD_BG",      "KID_BG",      "FEMALE_BEAUTY_BG", "MALE_BEAUTY_BG", "CG_BG",
      "BALD_GB",     "AIFACE_BK7",  "AIFACE_BK8",       "AIFACE_BK9",     "AIFACE_BK10",
      "AIFACE_BK11", "AIFACE_BK12", "AIFACE_BK13",      "AIFACE_BK14",    "AIFACE_BK15"};
  // Style n (1 to 15); empty outside.
  static std::string_view AIFaceStyleName(int n);
  static std::string_view AIFaceBackgroundName(int n);

  // The image that enters a render-queue layer, and the stage names that the scene-bundle managers
  // redirect it to (each name equals its key in the shared defaults table).
  static constexpr std::string_view LAST_QUEUE_TEXTURE = "LAST_QUEUE_TEXTURE";
  static constexpr std::string_view LAST_QUEUE_TEXTURE_FILTER = "LAST_QUEUE_TEXTURE_FILTER";
  static constexpr std::string_view LAST_QUEUE_TEXTURE_STICKER = "LAST_QUEUE_TEXTURE_STICKER";
  static constexpr std::string_view LAST_QUEUE_TEXTURE_FACE_BEAUTY = "LAST_QUEUE_TEXTURE_FACE_BEAUTY";
  static constexpr std::string_view LAST_QUEUE_TEXTURE_BACKGROUND = "LAST_QUEUE_TEXTURE_BACKGROUND";
  static constexpr std::string_view LAST_QUEUE_TEXTURE_EDITORMAKEUP = "LAST_QUEUE_TEXTURE_EDITORMAKEUP";

  // Binds the name to the entity, which must be a texture; anything else raises
  // "unsupport resource type " followed by its type name, binding and listing nothing.
  // (An engine object converts to a value: PushDeviceResource(name, texture).)
  static void PushDeviceResource(std::string_view name, const value::Value& entity);
  // The names pushed for the type in the runtime (the registry's own list, to be read only), or
  // absent. The form without a runtime reads the current runtime's lists.
  static value::Value GetDeviceResources(runtime::Runtime& runtime, const value::NativeTypeRecord* typeRtti);
  static value::Value GetDeviceResources(runtime::Runtime& runtime, const value::Value& typeRtti);
  static value::Value GetDeviceResources(const value::NativeTypeRecord* typeRtti);

  // What a scene-bundle manager does for its layer when it loads: "LAST_QUEUE_TEXTURE" is made to
  // resolve as the stage name (in the texture's engine, or the runtime's for anything else), and the
  // texture that feeds the layer is pushed under the stage name.
  static void PushLayerInput(runtime::Runtime& runtime, std::string_view stageName,
                             const value::NativePtr& texture);

  // Forgets every list of the runtime (the registry otherwise lasts as long as the runtime).
  static void Reset(runtime::Runtime& runtime);

  // The registry of the runtime as scripts reach it: the constants above and the two operations, by
  // name (made once per runtime; GetDeviceResources reads that runtime's lists).
  static const value::TablePtr& Module(runtime::Runtime& runtime);
};

// Sets the member DeviceResource of the engine module to the registry's module table (the engine
// layer's last installation step).
class EngineModule;
void InstallDeviceResource(runtime::Runtime& runtime, EngineModule& engineModule);

}  // namespace glimmora::engine
