/*
 * Draws the active cameras of a set of scenes in sequence order, each through its post effects
 * when it has some. RenderFrame prepares a pass per camera, plans over all passes when economy_ is
 * on, then draws those not culled; the plan has to see the whole frame before the first draw. It
 * leaves its outcome in the passes (a decision, or a picture the effects start from) and in
 * in_place_, whose views DrawRenderable swaps in for textures. Such views last one frame, while
 * scratch targets are kept per camera id from frame to frame.
 */
#include "platform/gpu/frame_renderer.h"

#include <algorithm>
#include <set>
#include <variant>

#include "platform/corelib/log.h"
#include "platform/material_text/engine_materials.h"

namespace glimmora::gpu {
namespace {

// A width or height of 0 or less stands for the whole target: 640x0 is whole, 640x360 is a part.
bool Whole(const Viewport& viewport) {
  return viewport.width <= 0 || viewport.height <= 0;
}

// The texture a draw binds to a slot: the draw's own value (a later entry wins), else the material's.
TextureHandle TextureIn(const ParameterList& parameters, std::string_view slot) {
  TextureHandle found;
  for (const auto& [name, value] : parameters)
    if (name == slot)
      if (const TextureHandle* texture = std::get_if<TextureHandle>(&value)) found = *texture;
  // Null when no entry of that name holds a texture. A later entry of another kind leaves an
  // earlier texture standing.
  return found;
}

// Where a renderable's vertices land: through the camera and its world matrix, or as given for a
// screen-space renderable.
maths::Matrix44 PlacementOf(const CameraView& camera, const Renderable& r) {
  return r.screen ? maths::Matrix44(1.0f) : camera.view_projection * r.world;
}

}  // namespace

FrameRenderer::FrameRenderer(IDevice& device) : device_(device), context_(device) {}

// Views made for a frame are destroyed at its end, so only what outlives a frame is left to
// release. The device is held by reference and must still be alive here.
FrameRenderer::~FrameRenderer() {
  for (auto& [id, scratch] : scratch_) ReleaseScratch(scratch);
  if (blit_) device_.DestroyMaterial(blit_);
}

// False when a camera could not be prepared; the others are still drawn. Entries and passes point
// into the given scenes, which must stay as they are until the call returns.
bool FrameRenderer::RenderFrame(std::span<const SceneView> scenes) {
  device_.StartFrame();
  const DeviceStats before = device_.GetStats();
  struct Entry {
    const SceneView* scene;
    const CameraView* camera;
  };
  std::vector<Entry> cameras;
  for (const SceneView& scene : scenes)
    for (const CameraView& camera : scene.cameras)
      if (camera.active) cameras.push_back({&scene, &camera});
  // Stable, so cameras of equal sequence keep the order they are listed in: with sequences 2, 0, 0
  // the second draws first, then the third, then the first.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Entry& a, const Entry& b) { return a.camera->sequence < b.camera->sequence; });
  drawn_.clear();
  bool ok = true;
  std::vector<CameraPass> passes;
  passes.reserve(cameras.size());
  for (const Entry& entry : cameras) {
    CameraPass pass;
    // Called before its result is joined to ok, so that one failed camera does not keep the later
    // ones from being prepared.
    const bool prepared = Prepare(*entry.scene, *entry.camera, pass);
    ok = ok && prepared;
    // A camera whose effects cannot run is listed as drawn, as it was reached; it draws nothing.
    if (prepared || pass.failed) passes.push_back(std::move(pass));
  }
  // Without economy_ the decisions keep their defaults: nothing is culled and each pass draws into
  // its own target.
  if (economy_) Plan(passes);
  for (size_t i = 0; i < passes.size(); ++i) {
    if (passes[i].decision.culled) continue;
    drawn_.push_back(passes[i].camera->name);
    if (!passes[i].failed) DrawCamera(passes[i], FinalOf(passes, i), RenderingOf(passes, i));
  }

  // Cameras that are gone (not merely inactive) give their scratch targets back.
  std::set<uint64_t> present;
  for (const SceneView& scene : scenes)
    for (const CameraView& camera : scene.cameras) present.insert(camera.id);
  // Comes after the drawing, because the passes hold pointers into scratch_.
  for (auto it = scratch_.begin(); it != scratch_.end();) {
    if (present.contains(it->first)) {
      ++it;
      continue;
    }
    ReleaseScratch(it->second);
    render_sizes_.erase(it->first);
    it = scratch_.erase(it);
  }
  // A camera without effects has a remembered size but no scratch entry, so the loop above does
  // not reach it.
  std::erase_if(render_sizes_, [&](const auto& entry) { return !present.contains(entry.first); });
  // The draws above sampled these views, so they can go only now. Both lists must be empty before
  // the next frame plans its own.
  for (RenderTargetHandle view : views_) device_.DestroyRenderTarget(view);
  views_.clear();
  for (const auto& [storage, view] : in_place_) device_.DestroyTexture(view);
  in_place_.clear();
  stats_ = device_.GetStats() - before;
  return ok;
}

// Gathers all that planning and drawing need of one camera. False comes in two forms: with an
// unknown target pass.failed stays unset and RenderFrame drops the camera; without scratch targets
// or the blit material it is set, and the camera is listed but draws nothing.
bool FrameRenderer::Prepare(const SceneView& scene, const CameraView& camera, CameraPass& pass) {
  pass.scene = &scene;
  pass.camera = &camera;
  pass.target = camera.targets.empty() ? device_.GetOutputTarget() : camera.targets.back();
  pass.size = device_.GetTargetSize(pass.target);
  if (pass.size.width == 0) {
    corelib::LogError("camera " + camera.name + ": its render target is unknown");
    return false;
  }
  for (const auto& entity : camera.post_effects)
    if (entity && entity->Active() && entity->IsInitialised()) pass.effects.push_back(entity.get());
  // Lower queues run first, and effects of one queue keep the order in which the camera lists
  // them.
  std::stable_sort(
      pass.effects.begin(), pass.effects.end(),
      [](const PostEffectEntity* a, const PostEffectEntity* b) { return a->Queue() < b->Queue(); });

  // Effects learn of a new render size before they next run.
  const maths::vector2 size_vector(static_cast<float>(pass.size.width), static_cast<float>(pass.size.height));
  auto known = render_sizes_.find(camera.id);
  // A camera met for the first time only has its size recorded. A change from 1280x720 to 640x360
  // calls Resize once on each effect, inactive ones included, since the change is not reported
  // again when they are switched on.
  if (known != render_sizes_.end() && !(known->second == pass.size))
    for (const auto& entity : camera.post_effects)
      if (entity) entity->Resize(size_vector);
  render_sizes_[camera.id] = pass.size;

  pass.renderables = Visible(scene, camera);
  if (economy_) DropHidden(pass);
  if (pass.effects.empty()) return true;
  // The scratch picture takes a second colour when the camera asks for one or its target has one.
  const int colours =
      camera.colour_attachments > 1 || device_.GetAttachment(pass.target, Attachment::Color1) ? 2 : 1;
  pass.scratch = ScratchFor(camera, pass.size, colours);
  // Made when first needed and then shared by the cameras; while it is null, the next camera with
  // effects tries again.
  if (!blit_) blit_ = device_.CreateMaterialFromFile(material_text::kImageBlitForwardMaterial);
  if (!pass.scratch || !blit_) {
    corelib::LogError("camera " + camera.name + ": post effects cannot run");
    pass.failed = true;
    return false;
  }
  return true;
}

// Picks the renderables a camera sees and puts them in drawing order, on which DropHidden and the
// test for a first copy both rely.
std::vector<const Renderable*> FrameRenderer::Visible(const SceneView& scene,
                                                      const CameraView& camera) const {
  struct Item {
    const Renderable* renderable;
    material_text::RenderQueue queue;
    int queueOffset;
  };
  std::vector<Item> items;
  for (const Renderable& r : scene.renderables) {
    if (!r.show || !r.material) continue;
    if (camera.sequence_culling && r.sequence != camera.sequence) continue;
    // One shared bit is enough: layer 4 is seen through mask 6 but not through mask 3.
    if ((r.layer & camera.layer_mask) == 0) continue;
    // Read once per renderable rather than in each comparison. A material without a state sorts as
    // Opaque with offset 0.
    auto state = device_.GetRenderState(r.material);
    items.push_back(
        {&r, state ? state->queue : material_text::RenderQueue::Opaque, state ? state->queueOffset : 0});
  }
  // Queue decides first, then offset, then order. Full ties keep the scene's order, so overlapping
  // renderables do not swap places between frames.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queueOffset != b.queueOffset) return a.queueOffset < b.queueOffset;
    return a.renderable->order < b.renderable->order;
  });
  std::vector<const Renderable*> sorted;
  sorted.reserve(items.size());
  for (const Item& item : items) sorted.push_back(item.renderable);
  return sorted;
}

// Reduces a pass to what PlanPasses weighs: the storages it draws into, copies and samples. A
// sampled texture missing from reads could let the graph cull or redirect a picture that is still
// needed.
PassNode FrameRenderer::NodeOf(const CameraPass& pass) const {
  PassNode node;
  if (pass.failed) return node;  // nothing known: nothing continues it, nothing is sent into it
  const CameraView& camera = *pass.camera;
  node.target = device_.DescribeTarget(pass.target);
  node.has_effects = !pass.effects.empty();
  if (node.has_effects) node.rendering = device_.DescribeTarget(pass.scratch->scene[0]);
  node.whole = Whole(camera.viewport);
  node.clears_colour = (camera.clear_flags & clear::kColor) != 0;
  const auto read = [this, &node](TextureHandle texture) {
    // Storage 0 means unknown and is not recorded. Repeated entries do no harm, as reads is only
    // searched.
    if (const uint64_t storage = device_.StorageOf(texture)) node.reads.push_back(storage);
  };
  for (size_t i = 0; i < pass.renderables.size(); ++i) {
    const Renderable& r = *pass.renderables[i];
    if (auto state = device_.GetRenderState(r.material);
        state && (state->depth.test || state->stencil.enabled))
      node.needs_depth = true;
    const TextureHandle diffuse = TextureIn(r.parameters, "TEXTURE_DIFFUSE");
    bool copy = false;
    // Only the first renderable can be the copy, and only with the Identity mapping, because a
    // pass that continues another shows the producer's pixels as they lie. The draw's own blend is
    // tested apart, since CopiesDiffuse is asked about the material alone.
    if (i == 0 && node.whole && diffuse && device_.CopiesDiffuse(r.material) &&
        !(r.blend && r.blend->enabled) &&
        device_.MappingOf(r.mesh, PlacementOf(camera, r), r.range) == PictureMapping::Identity) {
      node.copies = device_.StorageOf(diffuse);
      copy = node.copies != 0;
    }
    // The copy's own input is what the graph decides about; every other texture is a read.
    for (const auto& [name, value] : r.parameters)
      if (const TextureHandle* texture = std::get_if<TextureHandle>(&value))
        if (!copy || name != "TEXTURE_DIFFUSE") read(*texture);
    if (!copy)
      for (TextureHandle texture : device_.MaterialTextures(r.material)) read(texture);
  }
  for (PostEffectEntity* effect : pass.effects)
    for (MaterialHandle material : effect->Host().GetMaterials())
      for (TextureHandle texture : device_.MaterialTextures(material)) read(texture);
  return node;
}

// The graph goes first, because the two later steps read its decisions and then cull more passes.
// Nodes and passes share their indices, so a failed pass gets a node too.
void FrameRenderer::Plan(std::vector<CameraPass>& passes) {
  std::vector<PassNode> nodes;
  nodes.reserve(passes.size());
  for (const CameraPass& pass : passes) nodes.push_back(NodeOf(pass));
  const std::vector<PassDecision> decisions = PlanPasses(nodes);
  for (size_t i = 0; i < passes.size(); ++i) passes[i].decision = decisions[i];
  PlanPictures(passes);
  PlanCopiedPictures(passes, nodes);
}

// Spares a pass that does nothing but copy a picture into a scratch target: later passes sample a
// view of the picture instead, and the copy is culled. This holds only if each reader would see
// the same pixels through the view, so a pass is kept as soon as one reader cannot be switched
// over.
void FrameRenderer::PlanCopiedPictures(std::vector<CameraPass>& passes, const std::vector<PassNode>& nodes) {
  std::vector<uint64_t> drawn;
  for (const PassNode& node : nodes) {
    drawn.insert(drawn.end(), node.target.attachments.begin(), node.target.attachments.end());
    drawn.insert(drawn.end(), node.rendering.attachments.begin(), node.rendering.attachments.end());
  }
  const auto sampled = [&nodes](size_t k, uint64_t storage) {
    const PassNode& node = nodes[k];
    return node.copies == storage ||
           std::find(node.reads.begin(), node.reads.end(), storage) != node.reads.end();
  };
  for (size_t i = 0; i < passes.size(); ++i) {
    CameraPass& pass = passes[i];
    const PassNode& node = nodes[i];
    if (pass.failed || !pass.effects.empty() || pass.decision.culled || pass.decision.continues ||
        pass.decision.into >= 0 || !node.target.known || !node.target.transient || node.target.host)
      continue;
    const auto copy = OnlyCopy(pass);
    if (!copy || !(device_.GetSize(copy->first) == pass.size)) continue;
    const uint64_t picture = device_.StorageOf(copy->first);
    const uint64_t target = node.target.attachments[0];
    // This pass must be the only one to draw its target, and no pass may draw the picture. Readers
    // look at the picture later than the copy would have been made, so a change in between would
    // show.
    if (picture == 0 || target == 0 || std::count(drawn.begin(), drawn.end(), target) != 1 ||
        std::find(drawn.begin(), drawn.end(), picture) != drawn.end())
      continue;
    // OnlyCopy answers an upright or a mirrored copy; a mirrored one needs a view that is sampled
    // upside down.
    const bool turned = copy->second == PictureMapping::MirroredV;
    bool fits = true;
    for (size_t k = 0; k < passes.size() && fits; ++k) {
      if (k == i) continue;
      if (passes[k].decision.into == static_cast<int>(i)) fits = false;
      // Its depth and second colour are never sampled; its picture only after it, and by renderables.
      for (size_t a = 1; a < node.target.attachments.size(); ++a)
        if (node.target.attachments[a] != 0 && sampled(k, node.target.attachments[a])) fits = false;
      if (!sampled(k, target) || passes[k].decision.culled) continue;
      // A reader that draws before this pass wants what the frame before left in the target: with
      // the copy at index 2, a reader at index 0 keeps it alive.
      if (k < i || nodes[k].copies == target || passes[k].failed) fits = false;
      // The view is swapped in only for textures in a renderable's own parameters. One that an
      // effect's material holds would still point at the undrawn target, so it rules the shortcut
      // out.
      for (PostEffectEntity* effect : passes[k].effects)
        for (MaterialHandle material : effect->Host().GetMaterials())
          for (TextureHandle texture : device_.MaterialTextures(material))
            if (device_.StorageOf(texture) == target) fits = false;
      for (const Renderable* r : passes[k].renderables) {
        bool reads = false;
        for (const auto& [name, value] : r->parameters)
          if (const TextureHandle* texture = std::get_if<TextureHandle>(&value))
            reads = reads || device_.StorageOf(*texture) == target;
        // The same goes for a texture held by the renderable's material: DrawRenderable does not
        // replace it.
        for (TextureHandle texture : device_.MaterialTextures(r->material))
          if (device_.StorageOf(texture) == target) fits = false;
        if (reads && turned && !device_.SamplesTurned(r->material)) fits = false;
      }
    }
    if (!fits) continue;
    // The view takes over the sampling of the target it stands for, so that wraps and filters stay
    // the same for the readers.
    const std::optional<Sampling> sampling =
        device_.GetSampling(device_.GetAttachment(pass.target, Attachment::Color0));
    const TextureHandle view = device_.CreateTextureView(copy->first, turned, sampling);
    if (!view) continue;
    in_place_.emplace_back(target, view);
    pass.decision.culled = true;
  }
}

// The view that stands in for a texture this frame, or null when it is to be sampled as it is. A
// texture of unknown storage matches nothing, because targets of storage 0 are not entered.
TextureHandle FrameRenderer::InPlaceOf(TextureHandle texture) const {
  if (in_place_.empty()) return {};
  const uint64_t storage = device_.StorageOf(texture);
  for (const auto& [target, view] : in_place_)
    if (storage == target) return view;
  return {};
}

// The texture and mapping of a pass that consists of one copy over its whole target, else nothing.
// Unlike the copy NodeOf records, a mirrored one counts here too; callers have to handle the turn.
std::optional<std::pair<TextureHandle, PictureMapping>> FrameRenderer::OnlyCopy(
    const CameraPass& pass) const {
  if (pass.renderables.size() != 1 || !Whole(pass.camera->viewport)) return std::nullopt;
  const Renderable& r = *pass.renderables.front();
  const TextureHandle texture = TextureIn(r.parameters, "TEXTURE_DIFFUSE");
  if (!texture || !device_.CopiesDiffuse(r.material) || (r.blend && r.blend->enabled)) return std::nullopt;
  const std::optional<PictureMapping> mapping =
      device_.MappingOf(r.mesh, PlacementOf(*pass.camera, r), r.range);
  if (!mapping) return std::nullopt;
  return std::pair{texture, *mapping};
}

// Spares the copy under a camera with effects: when its rendering would hold only a picture that
// no pass draws, the effects start from that picture through a target view.
void FrameRenderer::PlanPictures(std::vector<CameraPass>& passes) {
  // What the frame draws into: a picture drawn by none of its passes is the same all frame long.
  std::vector<uint64_t> drawn;
  for (const CameraPass& pass : passes) {
    for (uint64_t s : device_.DescribeTarget(pass.target).attachments) drawn.push_back(s);
    if (pass.scratch)
      for (uint64_t s : device_.DescribeTarget(pass.scratch->scene[0]).attachments) drawn.push_back(s);
  }
  for (size_t b = 0; b < passes.size(); ++b) {
    CameraPass& consumer = passes[b];
    if (consumer.effects.empty() || consumer.failed) continue;
    // Back through the passes it continues, each holding only the copy it does not draw.
    size_t first = b;
    // If pass 2 has effects and continues 1, which continues 0, the walk ends at 0, the pass that
    // really draws the copy. One extra renderable along the way means the rendering is more than
    // the picture.
    bool only_copies = true;
    while (passes[first].decision.continues && first > 0) {
      only_copies = only_copies && passes[first].renderables.size() == 1;
      --first;
    }
    const auto copy = OnlyCopy(passes[first]);
    if (!only_copies || !copy) continue;
    const auto [texture, mapping] = *copy;
    // Pixel for pixel only: a copy into a target of another size resamples the picture.
    if (!(device_.GetSize(texture) == consumer.size)) continue;
    const uint64_t storage = device_.StorageOf(texture);
    if (storage == 0 || std::find(drawn.begin(), drawn.end(), storage) != drawn.end()) continue;
    bool turnable = mapping == PictureMapping::Identity || device_.SamplesTurned(blit_);
    // An effect that draws into Original, or says nothing of what it does, is handed real targets.
    for (PostEffectEntity* effect : consumer.effects)
      turnable = turnable && !effect->Access().writes_original;
    // A mirrored picture is read by the effects' own materials as well as by the blit, so each of
    // them has to be able to sample it turned.
    for (PostEffectEntity* effect : consumer.effects)
      for (MaterialHandle material : effect->Host().GetMaterials())
        turnable = turnable && (mapping == PictureMapping::Identity || device_.SamplesTurned(material));
    if (!turnable) continue;
    // Seen as the camera's scratch picture is sampled (its target's sampling: clamped, linear).
    const TextureHandle view =
        device_.CreateTextureView(texture, mapping == PictureMapping::MirroredV, RenderTargetDesc{}.sampling);
    consumer.picture = view ? device_.CreateTargetView(view) : RenderTargetHandle{};
    if (view) device_.DestroyTexture(view);  // the target holds a view of its own
    if (!consumer.picture) continue;
    views_.push_back(consumer.picture);
    // The producers' only work was the copy that is no longer needed. With first equal to b there
    // is none, and the loop does nothing.
    for (size_t k = first; k < b; ++k) passes[k].decision.culled = true;
  }
}

// Calls FinalOf and is called by it, following the chain of into. If pass 0 goes into 1, 1 into 2,
// and 2 has effects, the final target of 0 is the scratch picture of 2. The recursion ends because
// into always names a later pass.
RenderTargetHandle FrameRenderer::RenderingOf(const std::vector<CameraPass>& passes, size_t i) const {
  return passes[i].effects.empty() ? FinalOf(passes, i) : passes[i].scratch->scene[0];
}

RenderTargetHandle FrameRenderer::FinalOf(const std::vector<CameraPass>& passes, size_t i) const {
  const int into = passes[i].decision.into;
  return into < 0 ? passes[i].target : RenderingOf(passes, static_cast<size_t>(into));
}

// Handles are nulled as they are destroyed, since ScratchTarget takes a handle that is set for a
// target it can reuse.
void FrameRenderer::ReleaseScratch(Scratch& scratch) {
  for (RenderTargetHandle& t : scratch.scene) {
    device_.DestroyRenderTarget(t);
    t = {};
  }
  device_.DestroyRenderTarget(scratch.original);
  scratch.original = {};
}

void FrameRenderer::DrawRenderables(const CameraPass& pass, RenderTargetHandle target, size_t first) {
  for (size_t i = first; i < pass.renderables.size(); ++i) DrawRenderable(pass, *pass.renderables[i], target);
}

// Issues one draw and answers whether the device accepted it, which DrawCamera needs when it has
// left out a clear on the strength of this draw.
bool FrameRenderer::DrawRenderable(const CameraPass& pass, const Renderable& r, RenderTargetHandle target) {
  const CameraView& camera = *pass.camera;
  DrawCall call;
  call.material = r.material;
  call.mesh = r.mesh;
  call.parameters = r.parameters;
  // Works on the call's copy of the parameters, so the scene's renderable keeps its own textures.
  for (auto& [name, value] : call.parameters)
    if (TextureHandle* texture = std::get_if<TextureHandle>(&value))
      if (const TextureHandle view = InPlaceOf(*texture)) *texture = view;
  call.mvp = PlacementOf(camera, r);
  call.world = r.world;
  call.blend = r.blend;
  call.range = r.range;
  call.target = target;
  call.viewport = camera.viewport;
  return device_.Draw(call);
}

bool FrameRenderer::Overwrites(const CameraView& camera, const Renderable& r) const {
  // The device is asked about material, mesh, matrix and range only, so the viewport and the
  // draw's own blend have to be tested here.
  if (!Whole(camera.viewport) || (r.blend && r.blend->enabled)) return false;
  return device_.Overwrites(r.material, r.mesh, PlacementOf(camera, r), r.range);
}

// Removes the renderables that lie wholly under a later one. If those at indices 1 and 3 of five
// overwrite the target, 0 to 2 go and 3 and 4 stay. With a second colour nothing is dropped, as
// the covering draw need not replace what the hidden ones write there.
void FrameRenderer::DropHidden(CameraPass& pass) const {
  const CameraView& camera = *pass.camera;
  if (pass.renderables.size() < 2 || camera.colour_attachments > 1 ||
      device_.GetAttachment(pass.target, Attachment::Color1))
    return;
  size_t last = pass.renderables.size() - 1;
  while (last > 0 && !Overwrites(camera, *pass.renderables[last])) --last;
  if (last == 0) return;
  for (size_t i = 0; i < last; ++i) {
    const auto state = device_.GetRenderState(pass.renderables[i]->material);
    // A hidden draw that writes depth or uses stencil can still decide what later draws show, and
    // an unknown state may do either, so the whole list is kept.
    if (!state || (state->depth.test && state->depth.write) || state->stencil.enabled) return;
  }
  pass.renderables.erase(pass.renderables.begin(),
                         pass.renderables.begin() + static_cast<std::ptrdiff_t>(last));
}

// Tells DrawCamera that the first draw makes a colour clear needless. Either the device vouches
// for the overwrite and there is no second colour, or the draw is a plain copy over the whole
// target, upright or mirrored.
bool FrameRenderer::FirstDrawCovers(const CameraPass& pass) const {
  if (!economy_ || pass.renderables.empty() || !Whole(pass.camera->viewport)) return false;
  const Renderable& r = *pass.renderables.front();
  if (Overwrites(*pass.camera, r) && !device_.GetAttachment(pass.target, Attachment::Color1)) return true;
  if (!TextureIn(r.parameters, "TEXTURE_DIFFUSE") || !device_.CopiesDiffuse(r.material) ||
      (r.blend && r.blend->enabled))
    return false;
  return device_.MappingOf(r.mesh, PlacementOf(*pass.camera, r), r.range).has_value();
}

// Index -1 is Original, 0 the camera's rendering, 1 and 2 the ping-pong targets. Each is made on
// first request and kept; a failed creation leaves the handle null, so a later call tries again.
// Original goes without depth and stencil, and only the rendering can have two colours.
RenderTargetHandle FrameRenderer::ScratchTarget(Scratch& scratch, int which) {
  RenderTargetHandle& target = which < 0 ? scratch.original : scratch.scene[which];
  if (target) return target;
  RenderTargetDesc desc;
  desc.width = scratch.size.width;
  desc.height = scratch.size.height;
  desc.depth_stencil = which >= 0;
  desc.resize_with_view = false;  // sized after the camera's target, frame by frame
  if (which == 0) desc.color_attachments = scratch.colours;
  target = device_.CreateRenderTarget(desc);
  return target;
}

FrameRenderer::Scratch* FrameRenderer::ScratchFor(const CameraView& camera, TextureSize size, int colours) {
  Scratch& scratch = scratch_[camera.id];
  // A new entry has no rendering yet, so it falls through to creation. A change of size or colour
  // count rebuilds the whole set, because the targets of one chain must match.
  if (scratch.size == size && scratch.colours == colours && scratch.scene[0]) return &scratch;
  ReleaseScratch(scratch);
  scratch.size = size;
  scratch.colours = colours;
  // The camera's rendering and the first ping-pong target; Original and a third target when asked.
  if (!ScratchTarget(scratch, 0) || !ScratchTarget(scratch, 1)) {
    ReleaseScratch(scratch);
    scratch_.erase(camera.id);
    return nullptr;
  }
  return &scratch;
}

// False when either handle is null or the draw fails. It relies on blit_, which Prepare has made
// for each pass that gets this far.
bool FrameRenderer::Copy(TextureHandle from, RenderTargetHandle to) {
  FullScreenPass copy;
  copy.material = blit_;
  copy.target = to;
  copy.inputs = {{"TEXTURE_DIFFUSE", from}};
  return from && to && device_.DrawFullScreen(copy);
}

// Draws one prepared pass. The final target and the rendering may belong to a later pass that this
// one was sent into; without effects only the final target is used.
void FrameRenderer::DrawCamera(const CameraPass& pass, RenderTargetHandle final_target,
                               RenderTargetHandle rendering) {
  const CameraView& camera = *pass.camera;
  const bool continues = pass.decision.continues;
  if (pass.picture) {  // its rendering is a picture drawn by no pass: the effects start from it
    RunEffects(pass, pass.picture, final_target);
    return;
  }
  // A first draw that overwrites the whole target leaves nothing of the colour under it.
  const bool covers = !continues && FirstDrawCovers(pass);
  if (pass.effects.empty()) {
    // Continuing the pass before: its picture is here already; depth and stencil start afresh.
    uint32_t flags = continues ? camera.clear_flags & ~clear::kColor : camera.clear_flags;
    const bool boxed = camera.clear_box.has_value();
    // An empty clear box turns off the whole clear, depth and stencil included.
    if (boxed && (camera.clear_box->width <= 0 || camera.clear_box->height <= 0)) flags = 0;
    const Viewport cleared = boxed && flags ? *camera.clear_box : camera.viewport;
    // Noted before the colour flag is removed, so that the fallback below knows whether a clear
    // was left out.
    const bool clears_colour = (flags & clear::kColor) != 0;
    if (covers) flags &= ~clear::kColor;
    device_.ClearViewport(final_target, cleared, flags, camera.clear_color);
    // If the covering draw is refused, the omitted colour clear is made up for; otherwise the
    // target's old content would show through.
    if (covers && !DrawRenderable(pass, *pass.renderables.front(), final_target) && clears_colour)
      device_.ClearViewport(final_target, cleared, clear::kColor, camera.clear_color);
    DrawRenderables(pass, final_target, continues || covers ? 1 : 0);
    return;
  }
  // The camera renders over what its target holds, as it would without effects (outside its
  // viewport the target's content passes through the effects).
  const bool part = !Whole(camera.viewport);
  const auto underlay = [&] {
    if ((camera.clear_flags & clear::kColor) == 0 || part)
      Copy(device_.GetAttachment(final_target, Attachment::Color0), rendering);
  };
  // The copy fills the whole rendering, so it must come before the clear, which stays within the
  // viewport. In a continued pass it would wipe out the picture already drawn there.
  if (!continues && !covers) underlay();
  device_.ClearViewport(rendering, camera.viewport,
                        continues || covers ? camera.clear_flags & ~clear::kColor : camera.clear_flags,
                        camera.clear_color);
  // The covering draw failed, so the underlay and the colour clear that were skipped for it are
  // done now, in their usual order.
  if (covers && !DrawRenderable(pass, *pass.renderables.front(), rendering)) {
    underlay();
    if (camera.clear_flags & clear::kColor)
      device_.ClearViewport(rendering, camera.viewport, clear::kColor, camera.clear_color);
  }
  DrawRenderables(pass, rendering, continues || covers ? 1 : 0);
  RunEffects(pass, rendering, final_target);
}

// Runs the effects in turn, each sampling the result of the one before. Three effects that leave
// Original alone go from the rendering to scene[1], back into the rendering, then to the final
// target. The pass must have scratch targets and at least one effect.
void FrameRenderer::RunEffects(const CameraPass& pass, RenderTargetHandle rendering,
                               RenderTargetHandle final_target) {
  Scratch& scratch = *pass.scratch;
  std::vector<EffectAccess> access;
  access.reserve(pass.effects.size());
  bool reads_original = false, writes_original = false;
  for (PostEffectEntity* effect : pass.effects) {
    // Without economy_ the effects are not asked, and the default EffectAccess stands for each of
    // them.
    access.push_back(economy_ ? effect->Access() : EffectAccess{});
    reads_original = reads_original || access.back().reads_original;
    writes_original = writes_original || access.back().writes_original;
  }
  // Original: a copy of its own for effects that draw into it; the rendering itself, kept out of the
  // ping-pong, for effects that only read it.
  // A picture seen as a target is never drawn into.
  RenderTargetHandle original = rendering;
  // The rendering can serve as an output again once the first effect has read it. When the effects
  // start from a picture, scene[0] is unused and takes that place.
  std::vector<RenderTargetHandle> ping = {scratch.scene[1], pass.picture ? scratch.scene[0] : rendering};
  if (writes_original) {
    original = ScratchTarget(scratch, -1);
    Copy(device_.GetAttachment(rendering, Attachment::Color0), original);
  } else if (reads_original && !pass.picture) {
    // The third target replaces the rendering as an output, so an effect late in the chain still
    // finds Original untouched.
    ping = {scratch.scene[1], ScratchTarget(scratch, 2)};
  }
  // A rendering of two attachments keeps its second for the whole chain: never an Output.
  if (scratch.colours > 1 && !pass.picture) ping = {scratch.scene[1], ScratchTarget(scratch, 2)};
  // The camera's second attachment, lent to every Scene of the chain.
  const TextureHandle colour1 = scratch.colours > 1 && !pass.picture
                                    ? device_.GetAttachment(rendering, Attachment::Color1)
                                    : TextureHandle{};
  RenderTargetHandle current = rendering;
  size_t next = 0;
  for (size_t i = 0; i < pass.effects.size(); ++i) {
    RenderTargetHandle output = ping[next % 2];
    // An effect must not sample the target it draws into, so if both are the same the ping-pong
    // moves on by one.
    if (output == current) output = ping[++next % 2];
    const bool last = i + 1 == pass.effects.size();
    // An effect that reads its Output back cannot be handed a target it cannot sample.
    const bool through_scratch =
        last && access[i].reads_output && !device_.GetAttachment(final_target, Attachment::Color0);
    // The last effect draws straight into the final target, which saves a copy, unless it had to
    // be given a scratch target.
    if (last && !through_scratch) output = final_target;
    // The second colour stays that of the camera's rendering, so it is lent again at each step to
    // whichever target is now the Scene.
    pass.effects[i]->Host().LendSceneColour1(current, colour1);
    pass.effects[i]->Process(context_, original, current, output);
    if (through_scratch) Copy(device_.GetAttachment(output, Attachment::Color0), final_target);
    current = output;
    ++next;
  }
}

}  // namespace glimmora::gpu
