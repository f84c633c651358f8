/*
 * Installs one operation in two places, the queue's Before slot for C++ callers and the script
 * module's Before entry, both of which end in FileHostNode. The destructor empties both places and
 * does not restore earlier contents, so the lifetimes of two such objects must not overlap.
 */
#include "minigame/temporary_before.h"

#include "core/logging.h"
#include "platform/tamrixcore/render_component.h"
#include "render/queue/render_queue.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::minigame {
namespace {

constexpr const char* kQueueModule = "tamrixutility.renderqueue";

void FileHostNode(render::RenderQueue& queue, const std::shared_ptr<tamrixcore::RenderComponent>& render) {
  if (!render) return;
  // Logged before the host node is looked up, so the line also appears for a component that has
  // none.
  core::LOG(kBeforeLogLine);
  if (tamrixcore::NodePtr node = render->GetHostNode()) queue.Queue(render::LayerId("Sticker"), node);
}

}  // namespace

TemporaryBefore::TemporaryBefore(runtime::Runtime& runtime) : runtime_(runtime) {
  render::RenderQueue& queue = runtime_.Get<render::RenderQueue>();
  queue.Before = [&queue](const render::FiledObject& object) {
    // C++ callers hand the node of the render component.
    if (tamrixcore::NodePtr node = object.NativeNode())
      FileHostNode(queue, node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER));
  };
  // The script module is optional: without it only the C++ slot is filled.
  if (value::TablePtr module = runtime_.Get<script::ScriptHost>().Module(kQueueModule).asTable())
    module->rawset("Before", value::Value(value::MakeFunction("Before", [&queue](const value::Values& args) {
                     if (!args.empty())
                       FileHostNode(queue, args[0].asHandleOf<tamrixcore::RenderComponent>());
                     return value::Values{};
                   })));
}

TemporaryBefore::~TemporaryBefore() {
  runtime_.Get<render::RenderQueue>().Before = nullptr;
  if (value::TablePtr module = runtime_.Get<script::ScriptHost>().Module(kQueueModule).asTable())
    module->rawset("Before", value::Value());
}

}  // namespace glimmora::minigame
