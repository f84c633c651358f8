#pragma once
// textureloadservice: the texture-load service, one for the whole runtime (made by textureloader).
// It runs on a service thread and handles its requests one after another:
//
//   CreateTexture (agent, index, frame number, channel, path, premultiplied, keep[, file]) decodes the
//     image file (file: the path resolved on the script thread; the path itself when not given) and
//     answers CallbackFunction (index, frame number, channel, texture) on the agent. An answer goes out
//     for every request, also when the file cannot be read.
//   Wait () -> true: every earlier request has been handled once the caller has this answer.
//   Clear () -> true: releases what the service no longer references (it keeps nothing between
//     requests: each decoded image goes out with its answer).
//
// The texture itself is made on the script thread from the decoded pixels (DecodedTexture), where
// the GPU context lives; the service thread only reads and decodes.
#include <string_view>

#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/services_system.h"

namespace glimmora::render {

inline constexpr std::string_view kTextureLoadServiceModule = "tamrixutility.asynctexture.textureloadservice";

class TextureLoadService : public corelib::ServiceModule {
 public:
  TextureLoadService();

 private:
  corelib::ServiceValues CreateTexture(const corelib::ServiceValues& args);
};

// Registers the module with the services system (once; later calls change nothing).
void RegisterTextureLoadService(corelib::IServicesSystem& services);

}  // namespace glimmora::render
