#pragma once
// A page's OnTouch operation over its handler of touch records, for Bind: the handler gets the
// call's record; a call without one is refused with the error `who` + "OnTouch needs a touch record"
// and reaches no handler.
#include <memory>
#include <string>
#include <utility>

#include "core/logging.h"
#include "platform/tamrixcore/touch_info.h"

namespace glimmora::pages::shell {

template <class F>
auto TouchHandler(std::string who, F handle) {
  return [who = std::move(who),
          handle = std::move(handle)](const std::shared_ptr<tamrixcore::TouchInfo>& touch) {
    if (touch)
      handle(*touch);
    else
      core::ERROR(who + "OnTouch needs a touch record");
  };
}

}  // namespace glimmora::pages::shell
