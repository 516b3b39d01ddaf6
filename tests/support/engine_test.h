#pragma once
// Base fixture: clean process-wide state, a headless world on a manual clock, captured log lines.
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/headless/headless_runner.h"
#include "engine/system/log.h"
#include "engine/system/random.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        engine::Log::ResetForTests();
        engine::Log::StartCapture();
        engine::Random::Seed(12345);
        run = std::make_unique<engine::HeadlessRunner>();
    }
    ~EngineTest() override {
        run.reset();
        engine::Log::ResetForTests();
    }
    engine::Scene& scene() { return run->scene(); }
    engine::World& world() { return run->world(); }

    std::unique_ptr<engine::HeadlessRunner> run;
};

}  // namespace testing_support
