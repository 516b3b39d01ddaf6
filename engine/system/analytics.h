#pragma once
// The analytics client. Before use it checks, and where it can repairs, what it depends on: that
// check runs on a worker thread and its continuations run on the main thread (MainThread queue).
// Events are recorded by name through a backend; the local backend appends one JSON line per event
// to "analytics.log" in the data folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/system/wall_clock.h"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsEvent {
    std::string name;
    LocalTime time;
};

class AnalyticsBackend {
  public:
    virtual ~AnalyticsBackend() = default;
    // On a worker thread; `data_folder` is where the backend may keep its files.
    virtual DependencyStatus CheckDependencies(const std::filesystem::path& data_folder) = 0;
    // On the main thread.
    virtual void Record(const AnalyticsEvent& event) = 0;
};

class LocalAnalyticsBackend : public AnalyticsBackend {
  public:
    static constexpr const char* kFileName = "analytics.log";
    DependencyStatus CheckDependencies(const std::filesystem::path& data_folder) override;
    void Record(const AnalyticsEvent& event) override;

  private:
    bool warned_ = false;  // one warning per run of failures, not one per event
};

// The pending or finished result of a dependency check.
class DependencyTask {
  public:
    bool IsCompleted() const;
    DependencyStatus Result() const;  // UnavailableOther until completed
    // `then` runs on the main thread at a drain after the check completed, also when attached late.
    void ContinueWith(std::function<void(DependencyStatus)> then) const;

    struct State;
    explicit DependencyTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

  private:
    std::shared_ptr<State> state_;
};

class Analytics {
  public:
    static DependencyTask CheckAndFixDependenciesAsync();
    static Analytics& DefaultInstance();
    const std::string& Name() const { return name_; }

    // Records an event now (local time). Events are dropped while the last finished check reported
    // the service unavailable.
    static void LogEvent(std::string_view name);

    // The backend used from now on (the local one by default).
    static void SetBackend(std::shared_ptr<AnalyticsBackend> backend);
    // Blocks until every started check has finished on its worker; its continuations are then queued
    // for the main thread. Tests use it to step deterministically; shutdown uses it to end cleanly.
    static void WaitForChecks();

    static void ResetForTests();

  private:
    explicit Analytics(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace engine
