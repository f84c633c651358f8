/*
 * Builds the function only while the holder is empty; later calls return the kept one and ignore
 * their name and step.
 */
#include "facelift/frame_callback.h"

#include <utility>

namespace glimmora::facelift {

const value::FunctionPtr& KeptFrameCallback(value::FunctionPtr& kept, std::string name,
                                            std::function<void()> step) {
  if (!kept)
    kept = value::MakeFunction(std::move(name), [step = std::move(step)](const value::Values&) {
      step();
      return value::Values{};
    });
  return kept;
}

}  // namespace glimmora::facelift
