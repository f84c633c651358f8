/*
 * Decodes one image file per CreateTexture call and sends the result to the agent named in the
 * call, while the call itself returns nothing. Frame number and channel are passed through unread,
 * so the receiver can match an answer to its request. Wait and Clear do no work of their own.
 */
#include "render/services/texture_load_service.h"

#include <exception>

#include "platform/corelib/services/service_agent.h"
#include "platform/corelib/services/service_log.h"
#include "render/services/decoded_texture.h"
#include "render/services/image_request.h"

namespace glimmora::render {

using corelib::ServiceArg;
using corelib::ServiceValue;
using corelib::ServiceValues;

TextureLoadService::TextureLoadService() {
  Define("CreateTexture", [this](const ServiceValues& args) { return CreateTexture(args); });
  Define("Wait", [](const ServiceValues&) { return ServiceValues{ServiceValue::boolean(true)}; });
  Define("Clear", [](const ServiceValues&) { return ServiceValues{ServiceValue::boolean(true)}; });
}

ServiceValues TextureLoadService::CreateTexture(const ServiceValues& args) {
  const corelib::AgentPtr agent = ServiceArg(args, 0).asAgent();
  const auto index = ServiceArg(args, 1).asInteger();
  const std::string* path = ServiceArg(args, 4).asString();
  // With any of these three absent there is nothing to decode or nowhere to send it, so the call
  // ends in the log and no callback goes out.
  if (!agent || !index || !path) {
    corelib::ServiceLogError("textureloadservice: CreateTexture needs an agent, an index and a path");
    return {};
  }
  const std::optional<ImageRequest> request = ImageRequestOf(ServiceArg(args, 7));
  // Only the first two flags are given; wrap and synchronous keep their defaults, TW_CLAMP_TO_EDGE
  // and false.
  const TextureRequestFlags flags{ServiceArg(args, 5).truthy(), ServiceArg(args, 6).truthy()};
  tamrixcore::DecodedImage image;
  try {
    const ImageRequest taken = request.value_or(ImageRequest{{{}, *path}, {}});
    // The same premultiplied flag goes to the decoder and into the DecodedTexture, where it picks
    // the metadata, so the pixels and their description follow one value.
    image = tamrixcore::DecodeImageFile(taken.file, taken.bounds, flags.premultiplied);
  } catch (const std::exception& e) {
    image = tamrixcore::DecodedImage{};
    image.error = e.what();  // out of memory and the like: the frame still gets its answer
  }
  // The loader's in-flight token (when given) goes on with the decoded picture until it is delivered.
  auto texture =
      std::make_shared<const DecodedTexture>(*path, flags, std::move(image), ServiceArg(args, 8).asPayload());
  agent->CallbackFunction(*index, {ServiceArg(args, 2), ServiceArg(args, 3), ServiceValue::payload(texture)});
  return {};
}

void RegisterTextureLoadService(corelib::IServicesSystem& services) {
  if (services.HasModule(kTextureLoadServiceModule)) return;
  services.RegisterModule(std::string(kTextureLoadServiceModule),
                          [] { return std::make_unique<TextureLoadService>(); });
}

}  // namespace glimmora::render
