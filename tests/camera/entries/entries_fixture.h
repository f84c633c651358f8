#pragma once
// A started camera entry (Initialize run, so the render queue and the detection input exist) for
// the tests of the beauty, makeup, output and control entries, with a short way to call an entry.
#include <gtest/gtest.h>

#include <string_view>

#include "../entry_fixture.h"
#include "platform/tamrixcore/node.h"
#include "render/queue/render_queue.h"

namespace glimmora::camera::entry_testing {

class StartedEntryTest : public EntryTest {
 protected:
  CameraEntry& Start(HostSettings settings = {.platform = Platform::Android}) {
    CameraEntry& main = Make(settings);
    main.Initialize();
    return main;
  }
  value::Value Call(std::string_view name, const value::Values& args = {}) {
    return First(entry->CallEntry(name, args));
  }
  bool LayerOn(std::string_view layer) const {
    return runtime::Current().Get<render::RenderQueue>().IsActive(layer).value_or(false);
  }
  // Whether the quad of the layer's first blitter draws (the layer must be on).
  bool FirstQuadOn(render::RenderLayer layer) const {
    const auto& queue = runtime::Current().Get<render::RenderQueue>();
    return queue.GetBlitter(queue.GetLayer(layer).blitter).render->GetNode()->Active();
  }
};

}  // namespace glimmora::camera::entry_testing
