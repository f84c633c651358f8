#pragma once
// The new-frame function a face-lift driver hands the detection source: made on first request and
// kept by the driver, so that every later request (and the source's removal of it) meets the same
// function until the driver lets it go.
#include <functional>
#include <string>

#include "value/function.h"

namespace glimmora::facelift {

// The function kept in `kept`, made under `name` when there is none: each call of it runs `step`
// and answers nothing.
const value::FunctionPtr& KeptFrameCallback(value::FunctionPtr& kept, std::string name,
                                            std::function<void()> step);

}  // namespace glimmora::facelift
