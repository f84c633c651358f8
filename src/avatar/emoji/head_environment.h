#pragma once
// What the expression head and the face-mesh head read alike from their config: the lights and the sky
// box it describes, the confinement of the file paths its parts name to the package, and the start of
// the iris and tongue detectors of the machine-learning service.
#include <functional>
#include <memory>
#include <string_view>

#include "platform/corelib/file_system_fwd.h"
#include "platform/corelib/log.h"
#include "platform/mlservice/machinelearning_service.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/light_node.h"
#include "value/table.h"

namespace glimmora::mlservice {
class ServiceFeed;
}
namespace glimmora::avatar::emoji {

// `path` as a file of the package `files` serves ("ress:" and the path below the package), or left as
// it is when it is no text or names a shared folder ("comm:", "docs:"). Another prefix, an absolute
// path or one that climbs out of the package is refused, logged as "<who>: the path P lies outside the
// package".
bool ConfinePackagePath(value::Value& path, const corelib::IFileSystem& files, std::string_view who);

using PathConfiner = std::function<bool(value::Value&)>;

// The path under `key` of `record`, confined and stored back; an absent record or key is inside.
bool ConfineRecordPath(const value::TablePtr& record, const char* key, const PathConfiner& confine);

// The config's lights: a directional one where "lightdirection" is given (coloured by "lightcolor",
// white without it) and an ambient one where "ambientcolor" is.
void BuildConfigLights(const value::TablePtr& config, std::shared_ptr<render::LightNode>& direct,
                       std::shared_ptr<render::LightNode>& ambient);
// Each light destroyed and dropped.
void ReleaseLights(std::shared_ptr<render::LightNode>& direct, std::shared_ptr<render::LightNode>& ambient);

// The cube of the config's "skybox" (six paths, front first, each confined), or nullptr when there are
// not six texts or one is refused. A cube that did not load is still answered, after the log line
// "<who>: the sky box did not load".
std::shared_ptr<tamrixcore::TextureEntity> LoadSkyBox(const value::TablePtr& config,
                                                      const PathConfiner& confine, std::string_view who);
// The sky box and the config's "env_scale" (1 without it) set as the global parameters "SKY_BOX" and
// "ENV_SCALE"; answers the scale's slot.
int SetSkyBoxGlobals(tamrixcore::IMaterialSystem& materials,
                     const std::shared_ptr<tamrixcore::TextureEntity>& skybox, const value::TablePtr& config);
void EraseSkyBoxGlobals(tamrixcore::IMaterialSystem& materials);

// The iris and tongue detectors made by `feed` and started for a w x h frame (on Windows with the model
// folder "root:" resolves to). A missing service is logged as an error; a detector's failed start goes
// to `report` ("zpt iris init failed: N").
using StartReport = void (*)(std::string_view);
bool StartIrisAndTongue(mlservice::ServiceFeed& feed, const corelib::IFileSystem& files,
                        std::shared_ptr<mlservice::MachinelearningService>& iris,
                        std::shared_ptr<mlservice::MachinelearningService>& tongue, int w, int h,
                        StartReport report);

}  // namespace glimmora::avatar::emoji
