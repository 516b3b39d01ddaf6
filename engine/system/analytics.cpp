/*
 * Checks on a worker thread whether events can be recorded, and records them through an
 * exchangeable backend. A check and its tasks share one state guarded by a mutex: the worker
 * stores the result there and posts the continuations to the main-thread queue, where the first
 * one copies the status into the client. LogEvent reads that copy, so a finished check affects
 * events only once the queue has been drained.
 */
#include "engine/system/analytics.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/system/data_folder.h"
#include "engine/system/log.h"
#include "engine/system/main_thread.h"
#include "engine/system/threads.h"

namespace engine {

// Owned jointly by the worker and every copy of the task. Once result is set, continuations stays
// empty, as later ones are posted directly.
struct DependencyTask::State {
    mutable std::mutex mutex;
    std::optional<DependencyStatus> result;
    std::vector<std::function<void(DependencyStatus)>> continuations;

    void Complete(DependencyStatus status) {
        std::vector<std::function<void(DependencyStatus)>> ready;
        {
            // Storing the result and taking the list under one lock means that a continuation
            // attached meanwhile either is in the list or sees the result, so none is lost or run
            // twice.
            std::lock_guard lock(mutex);
            result = status;
            ready.swap(continuations);
        }
        // Posted after the lock is released, in the order they were attached.
        for (auto& then : ready) MainThread::Post([then = std::move(then), status] { then(status); });
    }
};

namespace {
// Has no mutex: the check itself touches only the task state, and last_status is set from the
// main-thread queue.
struct ClientState {
    std::shared_ptr<AnalyticsBackend> backend;
    std::optional<DependencyStatus> last_status;  // of the last check whose result reached the main thread
    std::vector<std::thread> workers;

    ClientState() {
        // The workers post to the main-thread queue, so it must be built first and outlive them.
        (void)MainThread::Pending();
    }
    // Destroying a thread that is still joinable would terminate the program.
    ~ClientState() { JoinWorkers(); }
    void JoinWorkers() {
        // Workers that have finished also stay in the list, still joinable, until this runs.
        for (std::thread& t : workers)
            if (t.joinable()) t.join();
        workers.clear();
    }
};
ClientState& Client() {
    static ClientState state;
    return state;
}
std::shared_ptr<AnalyticsBackend> Backend() {
    ClientState& c = Client();
    // Also the way back to the local backend after SetBackend was given null.
    if (!c.backend) c.backend = std::make_shared<LocalAnalyticsBackend>();
    return c.backend;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

// ---- local backend

DependencyStatus LocalAnalyticsBackend::CheckDependencies(const std::filesystem::path& data_folder) {
    // What the local log needs is a folder it can append to: make it, and prove it by opening the log.
    std::error_code ec;
    std::filesystem::create_directories(data_folder, ec);
    // The error code is asked because create_directories also returns false for a folder that
    // already exists.
    if (ec)
        return ec == std::errc::permission_denied ? DependencyStatus::UnavailablePermission
                                                  : DependencyStatus::UnavailableMissing;
    std::ofstream log(data_folder / kFileName, std::ios::binary | std::ios::app);
    return log.is_open() ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

void LocalAnalyticsBackend::Record(const AnalyticsEvent& event) {
    const nlohmann::json line = {{"time", WallClock::IsoText(event.time.ticks)}, {"name", event.name}};
    // Line breaks in a name are escaped, so an event stays on one line. Invalid UTF-8 is replaced,
    // where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool written = false;
    if (const auto path = DataFolder::Path(kFileName)) {
        std::error_code ec;
        std::filesystem::create_directories(path->parent_path(), ec);
        std::ofstream out(*path, std::ios::binary | std::ios::app);
        out << text;
        // Without the flush, a full disk might show only when the stream closes, after good() was
        // read.
        out.flush();
        written = out.good();
    }
    if (!written && !warned_)
        Log::Warning("Cannot append to the analytics log in " + DataFolder::Dir().string());
    // Failure, failure, success, failure warns at the first and the fourth event.
    warned_ = !written;
}

// ---- task

bool DependencyTask::IsCompleted() const {
    std::lock_guard lock(state_->mutex);
    return state_->result.has_value();
}

DependencyStatus DependencyTask::Result() const {
    std::lock_guard lock(state_->mutex);
    return state_->result.value_or(DependencyStatus::UnavailableOther);
}

void DependencyTask::ContinueWith(std::function<void(DependencyStatus)> then) const {
    if (!then) return;
    std::optional<DependencyStatus> done;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->result) {
            state_->continuations.push_back(std::move(then));
            return;
        }
        done = state_->result;
    }
    // Even with the result known, `then` is queued and not called here, so a caller sees the same
    // order either way.
    MainThread::Post([then = std::move(then), status = *done] { then(status); });
}

// ---- client

DependencyTask Analytics::CheckAndFixDependenciesAsync() {
    ClientState& c = Client();
    // No one else holds the state until the worker starts, so it is filled without its lock.
    auto state = std::make_shared<DependencyTask::State>();
    // Queued first, so the client knows the status before any continuation reads it.
    state->continuations.push_back([](DependencyStatus status) { Client().last_status = status; });
    // Everything the worker needs is taken here on the main thread; it shares only the task state.
    std::shared_ptr<AnalyticsBackend> backend = Backend();
    std::filesystem::path folder = DataFolder::Dir();
    auto check = [state, backend = std::move(backend), folder = std::move(folder)] {
        DependencyStatus status = DependencyStatus::UnavailableOther;
        // An exception leaving a thread's function would terminate the program; this way the task
        // still completes.
        try {
            status = backend->CheckDependencies(folder);
        } catch (...) {
            status = DependencyStatus::UnavailableOther;
        }
        state->Complete(status);
    };
    // Without threads the check runs here; its continuations still wait for the main-thread queue.
    if constexpr (kWorkerThreads)
        c.workers.emplace_back(std::move(check));
    else
        check();
    return DependencyTask(std::move(state));
}

Analytics& Analytics::DefaultInstance() {
    static Analytics instance("[DEFAULT]");
    return instance;
}

void Analytics::LogEvent(std::string_view name) {
    if (name.empty()) {
        Log::Warning("Ignoring an analytics event without a name");
        return;
    }
    const ClientState& c = Client();
    // Until a first result has arrived there is no status, and events are recorded.
    if (c.last_status && *c.last_status != DependencyStatus::Available) return;
    Backend()->Record({std::string(name), WallClock::Now()});
}

void Analytics::SetBackend(std::shared_ptr<AnalyticsBackend> backend) {
    // A running check holds its own reference, so the old backend lives until that check is done.
    Client().backend = std::move(backend);
}

void Analytics::WaitForChecks() {
    Client().JoinWorkers();
}

void Analytics::ResetForTests() {
    ClientState& c = Client();
    // A continuation already queued would set last_status again when drained, so ResetEngineState
    // empties the queue after this.
    c.JoinWorkers();
    c.backend.reset();
    c.last_status.reset();
}

}  // namespace engine
