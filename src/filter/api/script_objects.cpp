/*
 * Wraps camera nodes and post effects in tables whose methods forward to them, and finds the
 * native object again when a script hands such a table back. A camera's table is cached here with
 * a strong pointer while its node is held weakly; a post effect goes the other way, its table's
 * methods owning the wrapper and the map here holding both weakly. The maps are keyed by raw
 * address, so a lookup also compares the locked pointer before it trusts an entry.
 */
#include "filter/api/script_objects.h"

#include "core/logging.h"
#include "filter/api/script_method.h"
#include "filter/script_path.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"

namespace glimmora::filter {
namespace {}  // namespace

// Called before the path reaches the wrapper, so a refused path makes CreateResource answer false
// without the effect being touched.
bool PostEffectScriptPathAllowed(const std::string& path) {
  if (AbsoluteOrClimbing(path)) {
    core::ERROR("CreateResource: the post-effect script path " + path +
                " is absolute or leaves its folder; refused");
    return false;
  }
  return true;
}

// The map is keyed by node, so finding a camera by its table takes a walk over the entries. The
// result is null for a value that is no table, for a table not made here, and for a camera that
// has since been destroyed.
std::shared_ptr<render::CameraNode> ScriptObjects::CameraOf(const value::Value& object) const {
  const value::TablePtr table = object.asTable();
  if (!table) return nullptr;
  for (const auto& [node, camera] : cameras_)
    if (camera.object == table) return camera.node.lock();
  return nullptr;
}

value::Value ScriptObjects::CameraObject(const std::shared_ptr<render::CameraNode>& camera) {
  if (!camera) return {};
  if (auto found = cameras_.find(camera.get()); found != cameras_.end()) {
    // An entry under this address may belong to a destroyed camera whose memory a new one now
    // occupies. Only when the weak pointer locks to this same camera is the old table reused;
    // otherwise the entry is dropped and a new table made.
    if (found->second.node.lock() == camera) return value::Value(found->second.object);
    cameras_.erase(found);
  }
  value::TablePtr object = value::Table::Make();
  std::weak_ptr<render::CameraNode> weak = camera;
  // Wraps a method body so that it locks the camera for the length of the call. A script that
  // keeps the object after the camera is destroyed gets an error in the log and no result, and its
  // object does not keep the camera alive.
  const auto with = [weak](auto body) {
    return [weak, body](const value::Values& args) {
      std::shared_ptr<render::CameraNode> node = weak.lock();
      if (!node) {
        core::ERROR("camera: the camera is gone");
        return None();
      }
      return body(*node, args);
    };
  };
  // The body captures this service by plain pointer to record the new effect in effects_, so the
  // service has to outlive calls to the method.
  AddMethod(object, "CreatePostEffect", with([this](render::CameraNode& node, const value::Values&) {
              return One(PostEffectObject(node.CreatePostEffect()));
            }));
  AddMethod(object, "DeletePostEffect", with([this](render::CameraNode& node, const value::Values& args) {
              // A call without an argument looks up an empty value, which gives null and takes the
              // same logged path as a wrong object. The local shared pointer keeps the wrapper
              // alive while the node removes it.
              std::shared_ptr<render::PostEffect> effect =
                  PostEffectOf(args.empty() ? value::Value() : args[0]);
              if (!effect) {
                core::ERROR("camera:DeletePostEffect takes a post effect the camera made");
                return None();
              }
              node.DeletePostEffect(*effect);
              return None();
            }));
  AddMethod(object, "Activate", with([](render::CameraNode& node, const value::Values&) {
              node.Activate();
              return None();
            }));
  AddMethod(object, "Deactivate", with([](render::CameraNode& node, const value::Values&) {
              node.Deactivate();
              return None();
            }));
  AddMethod(object, "GetSequence", with([](render::CameraNode& node, const value::Values&) {
              return One(value::Int(node.GetSequence()));
            }));
  AddMethod(object, "SetSequence", with([](render::CameraNode& node, const value::Values& args) {
              // A missing, fractional or out-of-range number leaves the sequence unchanged: 2.5 is
              // ignored, not rounded.
              if (const std::optional<int> sequence = WholeArg<int>(args, 0)) node.SetSequence(*sequence);
              return None();
            }));
  AddMethod(object, "GetCameraResolution", with([](render::CameraNode& node, const value::Values&) {
              return One(value::Value(node.GetCameraResolution()));
            }));
  cameras_[camera.get()] = {camera, object};
  return value::Value(object);
}

// Builds the table for a fresh effect and records it so that DeletePostEffect can recognise it
// later. Unlike CameraObject it does not look for an earlier table, so it makes a new one per
// call.
value::Value ScriptObjects::PostEffectObject(std::shared_ptr<render::PostEffect> effect) {
  // A camera that refused one more effect (its bound, logged) gives the script nil.
  if (!effect || !effect->GetPostEffect()) return {};
  value::TablePtr object = value::Table::Make();
  std::weak_ptr<value::Table> self = object;
  // The methods hold the wrapper: it lives while the script keeps the object.
  const auto with = [effect](auto body) {
    return [effect, body](const value::Values& args) { return body(*effect, args); };
  };
  AddMethod(object, "CreateResource", with([](render::PostEffect& wrapper, const value::Values& args) {
              const std::string* path = TextArg(args, 0);
              if (!path) {
                core::ERROR("posteffect:CreateResource takes the effect's script path");
                return One(value::Bool(false));
              }
              if (!PostEffectScriptPathAllowed(*path)) return One(value::Bool(false));
              return One(value::Bool(wrapper.CreateResource(*path)));
            }));
  // Registers the slot with the effect and then adds a method of the same name to the object:
  // after RegisterParameter("UNIFORM_SCALE") the script can call object:UNIFORM_SCALE(2). Without
  // a second text argument the wrapper is given no material name.
  AddMethod(object, "RegisterParameter", [effect, self](const value::Values& args) {
    const std::string* slot = TextArg(args, 0);
    if (!slot) {
      core::ERROR("posteffect:RegisterParameter takes the slot name");
      return None();
    }
    const std::string* material = TextArg(args, 1);
    effect->RegisterParameter(*slot, material ? std::optional<std::string>(*material) : std::nullopt);
    // The setter named after the slot, on the object the script holds.
    if (value::TablePtr owner = self.lock()) {
      std::weak_ptr<render::PostEffect> weak = effect;
      const std::string name = *slot;
      AddMethod(owner, name, [weak, name](const value::Values& values) {
        if (std::shared_ptr<render::PostEffect> wrapper = weak.lock())
          wrapper->Set(name, values.empty() ? value::Value() : values[0]);
        return None();
      });
    }
    return None();
  });
  AddMethod(object, "SetScriptParameter", with([](render::PostEffect& wrapper, const value::Values& args) {
              const std::string* name = TextArg(args, 0);
              if (name) wrapper.SetScriptParameter(*name, args.size() > 1 ? args[1] : value::Value());
              return None();
            }));
  AddMethod(object, "SetQueue", with([](render::PostEffect& wrapper, const value::Values& args) {
              if (const std::optional<std::int64_t> queue = WholeArg<std::int64_t>(args, 0))
                wrapper.SetQueue(*queue);
              return None();
            }));
  AddMethod(object, "Enable", with([](render::PostEffect& wrapper, const value::Values&) {
              wrapper.Enable();
              return None();
            }));
  AddMethod(object, "Disable", with([](render::PostEffect& wrapper, const value::Values&) {
              wrapper.Disable();
              return None();
            }));
  // Objects the scripts let go of leave the table as new ones come.
  std::erase_if(effects_, [](const auto& entry) { return entry.second.first.expired(); });
  // Both pointers are weak, so this entry keeps neither the table nor the wrapper alive once the
  // script lets go.
  effects_[object.get()] = {object, effect};
  return value::Value(object);
}

std::shared_ptr<render::PostEffect> ScriptObjects::PostEffectOf(const value::Value& object) const {
  value::TablePtr table = object.asTable();
  if (!table) return nullptr;
  auto found = effects_.find(table.get());
  // The entry must still lock to this very table, since a new table can lie at the address of one
  // already freed.
  if (found == effects_.end() || found->second.first.lock() != table) return nullptr;
  return found->second.second.lock();
}

}  // namespace glimmora::filter
