#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "manager/control_access.h"
#include "ui/language_keys.h"

namespace oberin {

// A window of fake controls for tests of code that drives controls by name. Controls are
// created with `add`; language keys resolve through a small table the test fills.
class FakeControls final : public ControlAccess {
public:
    struct Control {
        std::string text;
        unsigned textColor = 0xFFFFFFFF;
        std::string icon;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        int value = 0;
        int minimum = 0;
        int maximum = 100;
        int step = 1;
        int selected = -1;
        std::string userData;
        int notifiedChecks = 0;  // setChecked calls that asked for a notification
        int rejections = 0;      // showRejected calls: texts shown as not taken
    };

    Control& add(std::string name, std::string userData = {}) {
        Control& c = controls_[std::move(name)];
        c.userData = std::move(userData);
        return c;
    }
    Control* find(std::string_view name) {
        auto it = controls_.find(name);
        return it == controls_.end() ? nullptr : &it->second;
    }
    const Control* find(std::string_view name) const {
        auto it = controls_.find(name);
        return it == controls_.end() ? nullptr : &it->second;
    }
    void addText(std::string key, std::string text) { texts_[std::move(key)] = std::move(text); }

    bool exists(std::string_view name) const override { return find(name) != nullptr; }
    std::string text(std::string_view name) const override { return get(name, &Control::text); }
    void setText(std::string_view name, std::string_view text) override {
        set(name, &Control::text, resolveAll(text));
    }
    std::string resolve(std::string_view keyText) const override { return resolveAll(keyText); }
    void setTextColor(std::string_view name, unsigned argb) override {
        set(name, &Control::textColor, argb);
    }
    void setIcon(std::string_view name, std::string_view imageFile) override {
        set(name, &Control::icon, std::string(imageFile));
    }
    void showRejected(std::string_view name) override {
        if (Control* c = find(name)) {
            ++c->rejections;
        }
    }
    bool enabled(std::string_view name) const override { return get(name, &Control::enabled); }
    void setEnabled(std::string_view name, bool on) override { set(name, &Control::enabled, on); }
    bool visible(std::string_view name) const override { return get(name, &Control::visible); }
    void setVisible(std::string_view name, bool on) override { set(name, &Control::visible, on); }
    bool checked(std::string_view name) const override { return get(name, &Control::checked); }
    void setChecked(std::string_view name, bool on, bool notify = true) override {
        if (Control* c = find(name)) {
            c->checked = on;
            c->notifiedChecks += notify ? 1 : 0;
        }
    }
    int value(std::string_view name) const override { return get(name, &Control::value); }
    void setValue(std::string_view name, int value) override {
        if (Control* c = find(name)) {
            c->value = value < c->minimum ? c->minimum : (value > c->maximum ? c->maximum : value);
        }
    }
    int minimum(std::string_view name) const override { return get(name, &Control::minimum); }
    int maximum(std::string_view name) const override { return get(name, &Control::maximum); }
    void setRange(std::string_view name, int minimum, int maximum) override {
        if (Control* c = find(name)) {
            c->minimum = minimum;
            c->maximum = maximum;
            setValue(name, c->value);
        }
    }
    void setStep(std::string_view name, int step) override { set(name, &Control::step, step); }
    int selectedIndex(std::string_view name) const override {
        const Control* c = find(name);
        return c ? c->selected : -1;
    }
    void setSelectedIndex(std::string_view name, int index) override {
        set(name, &Control::selected, index);
    }
    std::string userData(std::string_view name) const override {
        return get(name, &Control::userData);
    }

    // What every control shows (text, check, value, selection, enabled, visible), by name, so
    // that a test can compare the whole window before and after.
    std::map<std::string, std::string> shown() const {
        std::map<std::string, std::string> out;
        for (const auto& [name, c] : controls_) {
            out[name] = c.text + "|" + std::to_string(c.checked) + "|" + std::to_string(c.value) +
                        "|" + std::to_string(c.selected) + "|" + std::to_string(c.enabled) + "|" +
                        std::to_string(c.visible);
        }
        return out;
    }

private:
    template <typename T>
    T get(std::string_view name, T Control::*field) const {
        const Control* c = find(name);
        return c ? c->*field : T{};
    }
    template <typename T, typename V>
    void set(std::string_view name, T Control::*field, V value) {
        if (Control* c = find(name)) {
            c->*field = static_cast<T>(value);
        }
    }
    std::string resolveAll(std::string_view in) const {
        return ui::resolveKeys(in, [this](std::string_view key) -> const std::string* {
            auto it = texts_.find(key);
            return it == texts_.end() ? nullptr : &it->second;
        });
    }

    std::map<std::string, Control, std::less<>> controls_;
    std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace oberin
