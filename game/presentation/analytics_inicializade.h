#pragma once
// Starts the analytics client: its check of what it depends on runs once at start-up; when the service
// is available the client's default instance is kept, otherwise one error line says why not and the
// game runs on without it.
#include "engine/core/component.h"
#include "engine/system/analytics.h"

namespace game {

class AnalyticsInicializade : public engine::Component {
  public:
    static constexpr const char* kUnavailableLine = "Could not resolve all analytics dependencies: ";

    void Start() override;

    // The client's default instance, once the check found the service available.
    engine::Analytics* app = nullptr;
};

}  // namespace game
