/*
 * Runs a full-view quad in the render queue's denoise layer, with a material that gets the offsets
 * of a pixel's 3 by 3 neighbourhood. Initialize makes the quad and its slots, files it and sets
 * the offsets; the queue then supplies the input texture through SetQueueSequence, and the
 * switches only show or hide the quad.
 */
#include "pages/imageeffect/denoise.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/view_quad.h"
#include "render/queue/queue_object.h"
#include "render/queue/render_queue.h"
#include "value/value.h"

namespace glimmora::pages::imageeffect {
namespace {

// The filter's quad: wherever the queue puts it, it takes its layer's sequence and the layer's input
// texture anew (a relink hands the layers other blitters, and with them other textures).
class DenoiseQuad : public render::QuadNode, public render::QueueObject {
 public:
  // The queue is held by reference and must outlive the quad.
  DenoiseQuad(render::RenderQueue& queue, int diffuseSlot) : queue_(queue), diffuseSlot_(diffuseSlot) {}

  bool SetQueueSequence(int sequence) override {
    SetSequence(sequence);
    // The input texture is set nowhere else, so a quad the queue has not placed has none.
    SetParameter(diffuseSlot_, value::Value(queue_.GetLinkedTexture(kDenoiseLayer)));
    return true;
  }

 private:
  render::RenderQueue& queue_;
  int diffuseSlot_;
};

}  // namespace

void Denoise::Initialize() {
  node = std::make_shared<DenoiseQuad>(
      queue_, engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"));
  // The slot numbers must exist before the SetParameter calls below use them.
  MakeSlots();
  node->CreateResource(kDenoiseMaterial, /*flip=*/true);
  if (const std::shared_ptr<render::CameraNode>& camera = queue_.GetMainCamera())
    render::PlaceToFillView(*node, *camera);
  node->SetShow(true);
  node->SetCull(false);
  FileQuad();
  ReadResolution();
  node->SetParameter(widthSlot_, value::Value::number(wOffset));
  node->SetParameter(heightSlot_, value::Value::number(hOffset));
  node->SetParameter(offsetsSlot_, value::Value(offsets));
  turnUp = 1;
}

void Denoise::MakeSlots() {
  tamrixcore::IMaterialSystem& materials = engine_.GetMaterialSystem();
  const auto make = [&](const char* name) {
    const int slot = materials.NewParameterSlot(tamrixcore::UNIFORM, name);
    vocabulary_.Publish(name, slot);
    return slot;
  };
  widthSlot_ = make(kWidthOffsetSlot);
  heightSlot_ = make(kHeightOffsetSlot);
  offsetsSlot_ = make(kOffsetsSlot);
}

void Denoise::FileQuad() {
  if (!queue_.Queue(kDenoiseLayer, node))
    core::ERROR(std::string("denoise: the quad cannot join the render queue's layer ") +
                std::string(render::LayerName(kDenoiseLayer)) + "; it samples nothing");
}

// Offsets are one pixel in texture coordinates: 1920 by 1080 gives about 0.00052 and 0.00093. A
// zero dimension gives 0 instead of a division by zero. The nine pairs run row by row from +h to
// -h, with the centre at index 4. Only the members change here; Initialize hands them to the
// material.
void Denoise::ReadResolution() {
  resolution = engine_.GetFramework().GetResolution();
  width = resolution.x;
  height = resolution.y;
  hOffset = height > 0 ? 1.0f / height : 0.0f;
  wOffset = width > 0 ? 1.0f / width : 0.0f;
  const float w = wOffset, h = hOffset;
  offsets = maths::vector2array{{-w, h}, {0, h}, {w, h}, {-w, 0}, {0, 0}, {w, 0}, {-w, -h}, {0, -h}, {w, -h}};
}

void Denoise::TurnOn() {
  if (node) node->SetShow(true);
}

void Denoise::TurnOff() {
  if (node) node->SetShow(false);
}

// turnUp alternates between 1 and 0. TurnOn and TurnOff leave it alone, so Switch follows its own
// last state, not the quad's visibility.
void Denoise::Switch() {
  turnUp = 1 - turnUp;
  if (turnUp == 1) {
    TurnOn();
    core::LOG("turn on the denoise node: ");
  } else {
    TurnOff();
    core::LOG("turn off the denoise node: ");
  }
}

}  // namespace glimmora::pages::imageeffect
