#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "ui/notification.h"

namespace oberin::ui {

// How a route's name is compared with the sender's name.
enum class NameMatch {
    Is,          // equal
    IsNoCase,    // equal, ignoring case
    StartsWith,  // the sender's name begins with it (case-sensitive)
};

struct Route {
    QStringList types;  // notification types the route takes
    NameMatch match;
    QStringList names;  // any of these names matches
    std::function<void(const Notification&)> action;
};

// A window's routing of notifications, tested in order: the first route whose type and name
// match acts.
class RouteTable {
public:
    RouteTable& add(QStringList types, NameMatch match, QStringList names,
                    std::function<void(const Notification&)> action) {
        routes_.push_back(Route{std::move(types), match, std::move(names), std::move(action)});
        return *this;
    }

    // Runs the first matching route; false when none matched.
    bool dispatch(const Notification& n) const {
        const Route* r = find(n.type, n.senderName());
        if (r == nullptr) {
            return false;
        }
        if (r->action) {
            r->action(n);
        }
        return true;
    }

    const Route* find(const QString& type, const QString& name) const {
        for (const Route& r : routes_) {
            if (r.types.contains(type) && matches(r, name)) {
                return &r;
            }
        }
        return nullptr;
    }

    static bool matches(const Route& r, const QString& name) {
        for (const QString& candidate : r.names) {
            switch (r.match) {
                case NameMatch::Is:
                    if (name == candidate) {
                        return true;
                    }
                    break;
                case NameMatch::IsNoCase:
                    if (name.compare(candidate, Qt::CaseInsensitive) == 0) {
                        return true;
                    }
                    break;
                case NameMatch::StartsWith:
                    if (name.startsWith(candidate)) {
                        return true;
                    }
                    break;
            }
        }
        return false;
    }

private:
    std::vector<Route> routes_;
};

}  // namespace oberin::ui
