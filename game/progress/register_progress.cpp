/*
 * Ties the progress components, and two StartNextLevel methods, to the names by which scene files
 * find them.
 */
#include "game/progress/register_progress.h"

#include "engine/core/type_registry.h"
#include "game/progress/boss_moment.h"
#include "game/progress/progress_saver.h"
#include "game/progress/start_next_level.h"
#include "game/progress/ui_text_level.h"

namespace game {

void RegisterProgressTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<UiTextLevel>("UiTextLevel");
    TypeRegistry::Register<StartNextLevel>("StartNextLevel");
    // The strings are what scenes refer to: renaming a method in C++ must leave its string as it
    // is.
    TypeRegistry::Method<StartNextLevel>("StarterNextLevel", &StartNextLevel::StarterNextLevel);
    TypeRegistry::Method<StartNextLevel>("StartBossMusic", &StartNextLevel::StartBossMusic);
    TypeRegistry::Register<ProgressSaver>("ProgressSaver");
    TypeRegistry::Register<BossMoment>("BossMoment");
}

}  // namespace game
