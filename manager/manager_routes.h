#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "manager/control_event.h"

namespace oberin {

// How a route's names are compared with the sender's skin name.
enum class RouteMatch {
    Is,          // equal
    StartsWith,  // the sender's name begins with it ("eq_freq_" takes "eq_freq_3")
};

// The manager's routing of control notifications, tested in order: the first route whose type
// and name match acts. The editing concerns each add their rows, so the routing can be tested
// by name without a window.
class ManagerRoutes {
public:
    using Action = std::function<void(const ControlEvent&)>;

    ManagerRoutes& add(std::initializer_list<std::string_view> types, RouteMatch match,
                       std::initializer_list<std::string_view> names, Action action) {
        routes_.push_back(Route{std::vector<std::string>(types.begin(), types.end()), match,
                                std::vector<std::string>(names.begin(), names.end()),
                                std::move(action)});
        return *this;
    }

    // Runs the first matching route; false when none matched.
    bool dispatch(const ControlEvent& e) const {
        for (const Route& r : routes_) {
            if (r.matches(e)) {
                r.action(e);
                return true;
            }
        }
        return false;
    }

private:
    struct Route {
        std::vector<std::string> types;
        RouteMatch match;
        std::vector<std::string> names;
        Action action;

        bool matches(const ControlEvent& e) const {
            if (std::find(types.begin(), types.end(), e.type) == types.end()) {
                return false;
            }
            return std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return match == RouteMatch::Is ? e.sender == n : e.sender.starts_with(n);
            });
        }
    };

    std::vector<Route> routes_;
};

}  // namespace oberin
