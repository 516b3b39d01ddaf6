#include "game/presentation/analytics_inicializade.h"

#include <string>

#include "engine/core/ref.h"
#include "engine/system/log.h"

namespace game {

void AnalyticsInicializade::Start() {
    const engine::Ref<AnalyticsInicializade> self(this);
    // The continuation comes later, on the main thread; the component may be gone by then.
    engine::Analytics::CheckAndFixDependenciesAsync().ContinueWith([self](engine::DependencyStatus status) {
        if (status != engine::DependencyStatus::Available) {
            engine::Log::Error(std::string(kUnavailableLine) + engine::DependencyStatusName(status));
            return;
        }
        if (AnalyticsInicializade* component = self.get())
            component->app = &engine::Analytics::DefaultInstance();
    });
}

}  // namespace game
