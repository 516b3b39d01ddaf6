#pragma once
// Base fixture: clean process-wide state, a headless world on a manual clock, captured log lines.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/headless_runner.h"
#include "engine/setup/engine_setup.h"
#include "engine/system/log.h"
#include "engine/system/random.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine::ResetEngineState();
        engine::Log::StartCapture();
        engine::Random::Seed(12345);
        engine::RegisterEngineTypes();
        run = std::make_unique<engine::HeadlessRunner>();
        engine::AddStandardSystems(run->world());
    }
    ~EngineTest() override {
        run.reset();
        engine::ResetEngineState();
    }
    engine::Scene& scene() { return run->scene(); }
    engine::World& world() { return run->world(); }

    std::unique_ptr<engine::HeadlessRunner> run;
};

}  // namespace testing_support
