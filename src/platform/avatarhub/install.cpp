/*
 * Offers the message hub as a service of a runtime, through the step kLibrary points to.
 */
#include "platform/avatarhub/install.h"

#include "platform/avatarhub/vtuber_msg_hub.h"
#include "runtime/runtime.h"

namespace glimmora::avatarhub {

constexpr runtime::Library kLibrary{"avatarhub", {}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<vtuber_msg_hub>();
}

}  // namespace glimmora::avatarhub
