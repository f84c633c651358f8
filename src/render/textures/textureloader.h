#pragma once
// textureloader: the script thread's front of the texture-load service (one service per runtime,
// made by the first Initialize and kept until the runtime ends; Clear does not end it).
//
//   Initialize ()  makes the service when none exists, with the warnings "texture loader service
//                  setup " before and "texture loader service done " after.
//   CreateTexture  forwards a request (see textureloadservice); the path is resolved here, on the
//                  script thread, and handed along with it.
//   Wait (), Clear ()  the service's answers; false when no service exists.
//
// Back-pressure: at most kMostInFlight requests are under way at once, counted from their sending
// until their answers have been delivered on the script thread (a decoded picture waiting for the
// next frame's delivery still counts). Past it a request waits in the loader's own queue (a path and
// a few numbers, nothing decoded) and is sent, in order, once answers have made room: at the next
// request, at Pump (each frame) or at Wait. A loader slower than the requests therefore holds at most
// kMostInFlight decoded pictures, never a queue that grows with the time it falls behind. Clear drops
// the requests still waiting.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/corelib/services/service_value.h"

namespace glimmora::render::textureloader {

inline constexpr std::size_t kMostInFlight = 16;

void Initialize();
bool HasService();
void CreateTexture(const corelib::AgentPtr& agent, std::int64_t index, std::int64_t frame, int channel,
                   const std::string& path, bool premultiplied = false, bool keep = false);
// Sends the requests that wait, as far as there is room (the frame loop calls it).
void Pump();
// Requests under way (sent, answer not yet delivered) and requests waiting for room.
std::size_t InFlight();
std::size_t Deferred();
bool Wait();
bool Clear();

}  // namespace glimmora::render::textureloader
