#pragma once
// Event: a list of listeners with add and remove, raised synchronously in the order added.
// Adding or removing listeners while raising is safe: the raise works on the list as it was
// when it began, and skips listeners removed meanwhile.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Remove. `key` identifies the handler for remove-by-key (a component method
    // subscribed with the same key twice is two listeners, as with delegates).
    ListenerId Add(Handler handler, const void* key = nullptr) {
        const ListenerId id = ++next_id_;
        listeners_->push_back({id, key, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    void Remove(ListenerId id) {
        auto& l = *listeners_;
        auto it = std::find_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; });
        if (it != l.end()) Erase(it);
    }
    // Removes the most recently added listener with this key, as removing a delegate does.
    void RemoveByKey(const void* key) {
        auto& l = *listeners_;
        auto it = std::find_if(l.rbegin(), l.rend(), [key](const Entry& e) { return e.key == key; });
        if (it != l.rend()) Erase(std::next(it).base());
    }
    void Clear() { listeners_->clear(); }
    bool HasListeners() const { return !listeners_->empty(); }
    size_t Count() const { return listeners_->size(); }
    size_t CountKey(const void* key) const {
        return std::count_if(listeners_->begin(), listeners_->end(), [key](const Entry& e) { return e.key == key; });
    }

    void Raise(Args... args) const {
        if (listeners_->empty()) return;
        const std::vector<Entry> snapshot = *listeners_;
        for (const Entry& e : snapshot) {
            if (!Contains(e.id)) continue;  // removed by an earlier listener of this raise
            (*e.handler)(args...);
        }
    }

    Event() = default;
    // Copying an object copies its events without their listeners: listeners belong to live objects.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

private:
    struct Entry {
        ListenerId id;
        const void* key;
        std::shared_ptr<Handler> handler;
    };
    void Erase(typename std::vector<Entry>::iterator it) { listeners_->erase(it); }
    bool Contains(ListenerId id) const {
        return std::any_of(listeners_->begin(), listeners_->end(), [id](const Entry& e) { return e.id == id; });
    }
    std::unique_ptr<std::vector<Entry>> listeners_ = std::make_unique<std::vector<Entry>>();
    ListenerId next_id_ = 0;
};

}  // namespace engine
