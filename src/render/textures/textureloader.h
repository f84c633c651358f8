#pragma once
// textureloader: the script thread's front of the texture-load service (one service per runtime,
// made by the first Initialize and kept until the runtime ends; Clear does not end it).
//
//   Initialize ()  makes the service when none exists, with the warnings "texture loader service
//                  setup " before and "texture loader service done " after.
//   CreateTexture  forwards a request (see textureloadservice); the path is resolved here, on the
//                  script thread, and handed along with it.
//   Wait (), Clear ()  the service's answers; false when no service exists.
#include <cstdint>
#include <string>

#include "platform/corelib/services/service_value.h"

namespace glimmora::render::textureloader {

void Initialize();
bool HasService();
void CreateTexture(const corelib::AgentPtr& agent, std::int64_t index, std::int64_t frame, int channel,
                   const std::string& path, bool premultiplied = false, bool keep = false);
bool Wait();
bool Clear();

}  // namespace glimmora::render::textureloader
