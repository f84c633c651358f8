/*
 * Files the render engine's services with a runtime and then installs the component types that
 * depend on them. kLibrary lists the libraries that must be installed first and points to Install.
 * Inside Install the services are provided before they are fetched, and the class table that the
 * component installers fill comes from the value library.
 */
#include "platform/tamrixcore/install.h"

#include <filesystem>

#include "platform/corelib/file_system.h"
#include "platform/corelib/install.h"
#include "platform/material_text/install.h"
#include "platform/spine/install.h"
#include "platform/tamrixcore/audio_player_component.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/cloth_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/sdf_text_component.h"
#include "platform/tamrixcore/sdf_text_system.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/text_set.h"
#include "platform/text/install.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/install.h"

namespace glimmora::tamrixcore {

// The extern declaration in install.h gives this constant external linkage; constexpr alone would
// keep it local to this file.
constexpr runtime::Library kLibrary{
    "tamrixcore",
    {&value::kLibrary, &corelib::kLibrary, &material_text::kLibrary, &text::kLibrary, &spine::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<Engine>();
  runtime.Provide<ShaderEntity>();
  runtime.Provide<ISDFTextSystem>();
  runtime.Provide<OrvelCache>();
  runtime.Provide<IGraphicSystem>();
  // Fetched for its effect only: the engine is made now instead of at first use.
  runtime.Get<Engine>();
  // The default font is the runtime's own file, wherever the system keeps it.
  runtime.Get<corelib::IFileSystem>().AddRuntimeFolder(
      std::filesystem::path(DefaultFontFile()).parent_path().string());
  InstallSDFTextComponent(runtime.Get<value::ClassTable>(), runtime.Get<ISDFTextSystem>());
  InstallPreprocessComponent(runtime.Get<value::ClassTable>());
  InstallClothComponent(runtime.Get<value::ClassTable>());
  // The runtime and the audio player component share this one journal.
  auto journal = std::make_shared<AudioPlayerJournal>();
  runtime.Provide(journal);
  InstallAudioPlayer(runtime.Get<value::ClassTable>(), journal);
}

}  // namespace glimmora::tamrixcore
