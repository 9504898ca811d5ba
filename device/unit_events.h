#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

#include "device/unit_record.h"

namespace oberin {

// A subscription to the unit's records: the handler is called until this goes (or is reset).
// May outlive the UnitEvents it came from.
class Subscription {
public:
    Subscription() = default;
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void reset();

private:
    friend class UnitEvents;
    struct Entry;
    struct Registry;
    Subscription(std::weak_ptr<Registry> registry, std::shared_ptr<Entry> entry)
        : registry_(std::move(registry)), entry_(std::move(entry)) {}

    std::weak_ptr<Registry> registry_;
    std::shared_ptr<Entry> entry_;
};

// Hands each of the unit's records to whoever subscribed to its type, on the thread that calls
// dispatch(): a window subscribes to the records it shows while it is open, so a new listener
// changes nothing where the records come from. Handlers may subscribe and unsubscribe (and
// dispatch, from a nested event loop) while a record is being dispatched: a handler removed
// meanwhile is not called any more, one added is called from the next record on.
//
// One thread only (the GUI thread in the application).
class UnitEvents {
public:
    UnitEvents();

    template <typename R>
    [[nodiscard]] Subscription subscribe(std::function<void(const R&)> handler) {
        return add(indexOf<R>(),
                   [h = std::move(handler)](const UnitRecord& record) { h(std::get<R>(record)); });
    }

    // Every record, whatever its type.
    [[nodiscard]] Subscription subscribeAll(std::function<void(const UnitRecord&)> handler) {
        return add(kAllTypes, std::move(handler));
    }

    // Calls the handlers of the record's type and those of every record, in the order they
    // subscribed.
    void dispatch(const UnitRecord& record);

private:
    static constexpr std::size_t kAllTypes = std::variant_npos;

    template <typename R, std::size_t I = 0>
    static constexpr std::size_t indexOf() {
        static_assert(I < std::variant_size_v<UnitRecord>, "not a UnitRecord alternative");
        if constexpr (std::is_same_v<std::variant_alternative_t<I, UnitRecord>, R>) {
            return I;
        } else {
            return indexOf<R, I + 1>();
        }
    }

    Subscription add(std::size_t type, std::function<void(const UnitRecord&)> handler);

    std::shared_ptr<Subscription::Registry> registry_;
};

}  // namespace oberin
