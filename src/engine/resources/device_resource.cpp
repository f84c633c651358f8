/*
 * Binds names to textures in the resource system of the texture's own engine and keeps, for each
 * runtime, lists of the names bound so far. Script and native callers both end in PushTexture,
 * which checks the type, makes the binding and only then records the name. Readers get a list by
 * type record, and Module offers the same push and read operations to scripts as a table. The
 * lists are a record only: clearing them does not touch the bindings.
 */
#include "engine/resources/device_resource.h"

#include <map>

#include "core/object_model.h"
#include "core/script_class.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using value::Value;

// Engine type name to the names pushed for it, each once, in the order of their first push.
using ResourceLists = std::map<std::string, value::TablePtr, std::less<>>;
ResourceLists& ResourceList(runtime::Runtime& runtime) {
  // Only the address of this static matters, as the key of the runtime's local slot. Module has a
  // static of its own, so the two slots cannot collide.
  static const char key = 0;
  return runtime.Local<ResourceLists>(&key, [] { return ResourceLists{}; });
}

// The lists of the current runtime, for the readers that have no runtime of their own.
ResourceLists& CurrentResourceList() {
  return ResourceList(runtime::Current());
}

// The lookup is by exact type name and does not walk to base types. Lists are filled under
// GetTypeName() and read under the record's name(), so the two texts must agree for a list to be
// found.
value::Value ListedFor(const ResourceLists& lists, const value::NativeTypeRecord* typeRtti) {
  if (!typeRtti) return {};
  auto it = lists.find(typeRtti->name());
  return it == lists.end() ? value::Value() : value::Value(it->second);
}

// The text "nil" for a null entity ends up in the error message of PushTexture.
std::string TypeNameOf(const value::NativePtr& entity) {
  if (!entity) return "nil";
  return entity->GetTypeName();
}

void List(runtime::Runtime& runtime, const std::string& typeName, std::string_view name) {
  // Indexing the map creates an empty slot for a type seen for the first time. Holding the slot by
  // reference lets the next line put the new table straight into the map.
  value::TablePtr& names = ResourceList(runtime)[typeName];
  if (!names) names = value::Table::Make();
  // Table indices run from 1 to the length inclusive. Pushing A, B and then A again leaves the
  // list as A, B.
  for (std::int64_t i = 1, n = names->length(); i <= n; ++i) {
    const Value listed = names->rawget(i);
    if (const std::string* s = listed.asString(); s && *s == name) return;
  }
  names->push(value::Value(name));
}

void PushTexture(std::string_view name, const value::NativePtr& entity) {
  // Taken before the check because the error message needs it, also for a null entity.
  const std::string typeName = TypeNameOf(entity);
  const value::NativeTypeRecord* type = entity ? entity->RTTI() : nullptr;
  auto texture = std::dynamic_pointer_cast<TextureEntity>(entity);
  // The C++ type and the engine's own type record must both say texture; either one failing raises
  // before anything is bound or listed.
  if (!texture || !type || !type->isType(TextureEntity::Type()))
    throw value::Error("unsupport resource type " + typeName);
  // A texture described by the name, redirected to the pushed one: the resource system of the
  // texture's engine then binds the name itself, so textures made by the name before and after
  // resolve to the pushed texture.
  Engine& engine = texture->GetEngine();
  auto byName = std::make_shared<TextureEntity>(engine);
  byName->PushMetadata(std::make_shared<TextureReferenceMetadata>(std::string(name)));
  byName->CreateResource();
  engine.GetResourceSystem().RedirectResource(byName, texture);
  // Listing comes last, so if a step of the binding throws, the name is not recorded.
  List(engine.GetRuntime(), typeName, name);
}

}  // namespace

// Styles count from 1 and the array from 0: 1 reads index 0, 5 reads index 4 ("CG_FACE") and 15
// reads index 14, while 0 and 16 give an empty view.
std::string_view DeviceResource::AIFaceStyleName(int n) {
  return n >= 1 && n <= kAIFaceStyles ? DEVICE_AIFACETRANSFER_STYLES[static_cast<std::size_t>(n - 1)]
                                      : std::string_view();
}

std::string_view DeviceResource::AIFaceBackgroundName(int n) {
  return n >= 1 && n <= kAIFaceStyles ? DEVICE_AIFACETRANSFERBK_STYLES[static_cast<std::size_t>(n - 1)]
                                      : std::string_view();
}

void DeviceResource::PushDeviceResource(std::string_view name, const value::Value& entity) {
  // Any native handle goes to PushTexture, which makes its own type check. What follows only words
  // the error for other values: the script type name if there is one, otherwise the name of the
  // value's kind.
  if (value::NativePtr handle = entity.asHandle()) return PushTexture(name, handle);
  std::string typeName = core::GetTypeNameText(entity);
  if (typeName.empty()) typeName = std::string(value::KindName(entity.kind()));
  throw value::Error("unsupport resource type " + typeName);
}

value::Value DeviceResource::GetDeviceResources(runtime::Runtime& runtime,
                                                const value::NativeTypeRecord* typeRtti) {
  return ListedFor(ResourceList(runtime), typeRtti);
}

value::Value DeviceResource::GetDeviceResources(runtime::Runtime& runtime, const value::Value& typeRtti) {
  // A value that is not a type record casts to null, which the lookup answers with an absent value
  // instead of an error.
  return GetDeviceResources(runtime, dynamic_cast<const value::NativeTypeRecord*>(typeRtti.asHandle().get()));
}

value::Value DeviceResource::GetDeviceResources(const value::NativeTypeRecord* typeRtti) {
  return ListedFor(CurrentResourceList(), typeRtti);
}

void DeviceResource::PushLayerInput(runtime::Runtime& runtime, std::string_view stageName,
                                    const value::NativePtr& texture) {
  // The stage name binds in the resource system of the texture's engine.
  const auto* resource = dynamic_cast<const IResourceEntity*>(texture.get());
  Engine& engine = resource ? resource->GetEngine() : runtime.Get<Engine>();
  // This redirect is made before PushTexture checks the type, so it already stands when that call
  // raises.
  engine.GetResourceSystem().ResourcekeyRedirect(std::string(LAST_QUEUE_TEXTURE), std::string(stageName));
  PushTexture(stageName, texture);
}

void DeviceResource::Reset(runtime::Runtime& runtime) {
  // Textures stay bound to their names. A list handed out earlier is cut off from the registry,
  // and later pushes start a new one.
  ResourceList(runtime).clear();
}

const value::TablePtr& DeviceResource::Module(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<value::TablePtr>(&key, [&runtime] {
    auto m = value::Table::Make();
    const std::pair<std::string_view, std::string_view> names[] = {
        {"DEVICE_CAPTURE", DEVICE_CAPTURE},
        {"DEVICE_SEGMENT", DEVICE_SEGMENT},
        {"DEVICE_SEGMENT_HAIR", DEVICE_SEGMENT_HAIR},
        {"DEVICE_STYLETRANSFER", DEVICE_STYLETRANSFER},
        {"DEVICE_FACEPARSE_LEFT_BROW", DEVICE_FACEPARSE_LEFT_BROW},
        {"DEVICE_FACEPARSE_RIGHT_BROW", DEVICE_FACEPARSE_RIGHT_BROW},
        {"DEVICE_FACEPARSE_LEFT_EYE", DEVICE_FACEPARSE_LEFT_EYE},
        {"DEVICE_FACEPARSE_RIGHT_EYE", DEVICE_FACEPARSE_RIGHT_EYE},
        {"DEVICE_FACEPARSE_NOSE", DEVICE_FACEPARSE_NOSE},
        {"DEVICE_FACEPARSE_EXT_MOUTH", DEVICE_FACEPARSE_EXT_MOUTH},
        {"DEVICE_FACEPARSE_INT_MOUTH", DEVICE_FACEPARSE_INT_MOUTH},
        {"DEVICE_FACEPARSE_LIP", DEVICE_FACEPARSE_LIP},
        {"DEVICE_FACEPARSE_FULL_FACE", DEVICE_FACEPARSE_FULL_FACE},
        {"DEVICE_FACEPARSE_FORHEAD", DEVICE_FACEPARSE_FORHEAD},
        {"DEVICE_FACEPARSE_HEAD", DEVICE_FACEPARSE_HEAD},
        {"DEVICE_FABLONTRANSFER", DEVICE_FABLONTRANSFER},
        {"DEVICE_FABLONTRANSFERBK", DEVICE_FABLONTRANSFERBK},
        {"DEVICE_AIFACETRANSFER", DEVICE_AIFACETRANSFER},
        {"DEVICE_AIFACETRANSFERBK", DEVICE_AIFACETRANSFERBK},
        {"DEVICE_PHOTOUPLOAD1", DEVICE_PHOTOUPLOAD1},
        {"DEVICE_AIMORPH", DEVICE_AIMORPH},
    };
    // A script key can differ from the text it holds: DEVICE_STYLETRANSFER gives "DEVICE_STYLE".
    // The loop's key hides the static of the same name above.
    for (const auto& [key, name] : names) m->rawset(key, value::Value(name));
    for (int n = 1; n <= kAIFaceStyles; ++n) {
      // For n = 3 this sets DEVICE_AIFACETRANSFER3 to "FEMALE_BEAUTY_FACE", and the next line sets
      // DEVICE_AIFACETRANSFERBK3 to "FEMALE_BEAUTY_BG".
      m->rawset("DEVICE_AIFACETRANSFER" + std::to_string(n), value::Value(AIFaceStyleName(n)));
      m->rawset("DEVICE_AIFACETRANSFERBK" + std::to_string(n), value::Value(AIFaceBackgroundName(n)));
    }
    // Operations are called with the module as receiver (DeviceResource:PushDeviceResource(...)).
    m->rawset("PushDeviceResource",
              value::Value(core::BindFunction(
                  "PushDeviceResource",
                  [](const value::Value&, const value::Value& name, const value::Value& resource) {
                    // Must come before the dereference below, which relies on the value being a
                    // text.
                    if (!name.isString()) throw value::Error("PushDeviceResource: the name must be a text");
                    PushDeviceResource(*name.asString(), resource);
                  })));
    // The runtime is captured by reference, so this operation reads the lists of the runtime the
    // module was made for, whichever one is current, and must not be called after that runtime is
    // gone.
    m->rawset("GetDeviceResources",
              value::Value(core::BindFunction("GetDeviceResources",
                                              [&runtime](const value::Value&, const value::Value& name) {
                                                return GetDeviceResources(runtime, name);
                                              })));
    return m;
  });
}

void InstallDeviceResource(runtime::Runtime& runtime, EngineModule& engineModule) {
  // Installing again stores the same table, because Module makes it once per runtime.
  engineModule.members()->rawset("DeviceResource", value::Value(DeviceResource::Module(runtime)));
}

}  // namespace glimmora::engine
