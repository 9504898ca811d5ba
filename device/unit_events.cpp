/*
 * Keeps the handlers of UnitEvents in a registry that each Subscription holds only weakly, so a
 * subscription can still be reset after its UnitEvents is gone. add() appends an entry and hands
 * back its subscription, reset() marks the entry inactive and erases it, and dispatch() walks a
 * copy of the list, skipping the inactive entries.
 */
#include "device/unit_events.h"

#include <algorithm>
#include <vector>

namespace oberin {

struct Subscription::Entry {
    std::size_t type;
    std::function<void(const UnitRecord&)> handler;
    bool active = true;
};

struct Subscription::Registry {
    std::vector<std::shared_ptr<Entry>> entries;

    void remove(const std::shared_ptr<Entry>& entry) {
        // A dispatch already under way holds its own copy of the list, where this entry stays, so
        // the flag is what keeps it from being called.
        entry->active = false;
        std::erase(entries, entry);
    }
};

Subscription::Subscription(Subscription&& other) noexcept
    : registry_(std::move(other.registry_)), entry_(std::move(other.entry_)) {}

// Moving into a live subscription drops its own handler first, so the handler it held stops being
// called.
Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        registry_ = std::move(other.registry_);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

void Subscription::reset() {
    if (entry_ == nullptr) {
        return;
    }
    // Once the UnitEvents is destroyed, lock() yields null and only the entry is released.
    if (const auto registry = registry_.lock()) {
        registry->remove(entry_);
    }
    entry_.reset();
    registry_.reset();
}

UnitEvents::UnitEvents() : registry_(std::make_shared<Subscription::Registry>()) {}

Subscription UnitEvents::add(std::size_t type, std::function<void(const UnitRecord&)> handler) {
    auto entry =
        std::make_shared<Subscription::Entry>(Subscription::Entry{type, std::move(handler), true});
    registry_->entries.push_back(entry);
    return Subscription(registry_, std::move(entry));
}

void UnitEvents::dispatch(const UnitRecord& record) {
    // A handler may open a window that subscribes, or close one that unsubscribes: the
    // handlers are those of the moment the record arrived, less the ones gone since.
    const std::vector<std::shared_ptr<Subscription::Entry>> handlers = registry_->entries;
    for (const auto& entry : handlers) {
        // A subscribeAll entry matches every record; any other matches only the alternative index
        // it was registered with.
        if (entry->active && (entry->type == kAllTypes || entry->type == record.index())) {
            entry->handler(record);
        }
    }
}

}  // namespace oberin
