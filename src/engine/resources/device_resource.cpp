#include "engine/resources/device_resource.h"

#include <map>

#include "core/object_model.h"
#include "core/value/error.h"
#include "core/value/function.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::engine {
namespace {

using core::Value;

// Engine type name to the names pushed for it, each once, in the order of their first push.
std::map<std::string, core::TablePtr, std::less<>>& ResourceList() {
  static std::map<std::string, core::TablePtr, std::less<>> list;
  return list;
}

std::string TypeNameOf(const core::NativePtr& entity) {
  if (!entity) return "nil";
  return entity->GetTypeName();
}

void List(const std::string& typeName, std::string_view name) {
  core::TablePtr& names = ResourceList()[typeName];
  if (!names) names = core::Table::Make();
  for (std::int64_t i = 1, n = names->length(); i <= n; ++i) {
    const Value listed = names->rawget(i);
    if (const std::string* s = listed.asString(); s && *s == name) return;
  }
  names->push(core::Value(name));
}

void PushTexture(std::string_view name, const core::NativePtr& entity) {
  const std::string typeName = TypeNameOf(entity);
  const core::NativeTypeRecord* type = entity ? entity->RTTI() : nullptr;
  auto texture = std::dynamic_pointer_cast<TextureEntity>(entity);
  if (!texture || !type || !type->isType(TextureEntity::Type()))
    throw core::Error("unsupport resource type " + typeName);
  // A texture described by the name, redirected to the pushed one: the resource system then binds
  // the name itself, so textures made by the name before and after resolve to the pushed texture.
  auto byName = std::make_shared<TextureEntity>();
  byName->PushMetadata(std::make_shared<TextureReferenceMetadata>(std::string(name)));
  byName->CreateResource();
  Engine::Instance().GetResourceSystem().RedirectResource(byName, texture);
  List(typeName, name);
}

}  // namespace

std::string_view DeviceResource::AIFaceStyleName(int n) {
  return n >= 1 && n <= kAIFaceStyles ? DEVICE_AIFACETRANSFER_STYLES[static_cast<std::size_t>(n - 1)]
                                      : std::string_view();
}

std::string_view DeviceResource::AIFaceBackgroundName(int n) {
  return n >= 1 && n <= kAIFaceStyles ? DEVICE_AIFACETRANSFERBK_STYLES[static_cast<std::size_t>(n - 1)]
                                      : std::string_view();
}

void DeviceResource::PushDeviceResource(std::string_view name, const core::Value& entity) {
  if (core::NativePtr handle = entity.asHandle()) return PushTexture(name, handle);
  std::string typeName = core::GetTypeNameText(entity);
  if (typeName.empty()) typeName = std::string(core::KindName(entity.kind()));
  throw core::Error("unsupport resource type " + typeName);
}

core::Value DeviceResource::GetDeviceResources(const core::NativeTypeRecord* typeRtti) {
  if (!typeRtti) return {};
  auto& list = ResourceList();
  auto it = list.find(typeRtti->name());
  return it == list.end() ? core::Value() : core::Value(it->second);
}

core::Value DeviceResource::GetDeviceResources(const core::Value& typeRtti) {
  return GetDeviceResources(dynamic_cast<const core::NativeTypeRecord*>(typeRtti.asHandle().get()));
}

void DeviceResource::PushLayerInput(std::string_view stageName, const core::NativePtr& texture) {
  Engine::Instance().GetResourceSystem().ResourcekeyRedirect(std::string(LAST_QUEUE_TEXTURE),
                                                             std::string(stageName));
  PushTexture(stageName, texture);
}

void DeviceResource::Reset() {
  ResourceList().clear();
}

const core::TablePtr& DeviceResource::Module() {
  static const core::TablePtr module = [] {
    auto m = core::Table::Make();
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
    for (const auto& [key, name] : names) m->rawset(key, core::Value(name));
    for (int n = 1; n <= kAIFaceStyles; ++n) {
      m->rawset("DEVICE_AIFACETRANSFER" + std::to_string(n), core::Value(AIFaceStyleName(n)));
      m->rawset("DEVICE_AIFACETRANSFERBK" + std::to_string(n), core::Value(AIFaceBackgroundName(n)));
    }
    // Operations are called with the module as receiver (DeviceResource:PushDeviceResource(...)).
    m->rawset("PushDeviceResource", core::Value(core::MakeFunction(
                                        "PushDeviceResource", [](const core::Values& args) -> core::Values {
                                          const std::string* name = core::Arg(args, 1).asString();
                                          if (!name)
                                            throw core::Error("PushDeviceResource: the name must be a text");
                                          PushDeviceResource(*name, core::Arg(args, 2));
                                          return {};
                                        })));
    m->rawset("GetDeviceResources", core::Value(core::MakeFunction(
                                        "GetDeviceResources", [](const core::Values& args) -> core::Values {
                                          return {GetDeviceResources(core::Arg(args, 1))};
                                        })));
    return m;
  }();
  return module;
}

void InstallDeviceResource(EngineModule& engineModule) {
  engineModule.members()->rawset("DeviceResource", core::Value(DeviceResource::Module()));
}

}  // namespace glimmora::engine
