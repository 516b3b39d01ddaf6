#pragma once
// Subscribing a component's method to an event. Handlers test their component's handle before each
// call, so an event that outlives its listener never reaches a freed object. The listener itself is the
// key: a component puts at most one of its methods on any one event.
#include <functional>
#include <utility>

#include "engine/core/events.h"
#include "engine/core/ref.h"

namespace Extentions {

template <class T, class... Args>
std::function<void(Args...)> AliveHandler(T& self, void (T::*method)(Args...)) {
    const engine::Ref<T> ref(&self);
    return [ref, method](Args... args) {
        if (T* listener = ref.get()) (listener->*method)(std::forward<Args>(args)...);
    };
}

// Removes this listener's handler first, so that however often it runs the handler is attached once.
template <class T, class... Args>
void Resubscribe(engine::Event<Args...>& event, T& self, void (T::*method)(Args...)) {
    event.RemoveByKey(&self);
    event.Add(AliveHandler(self, method), &self);
}

template <class T, class... Args>
void Unsubscribe(engine::Event<Args...>& event, T& self) {
    event.RemoveByKey(&self);
}

}  // namespace Extentions
