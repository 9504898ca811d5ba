#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>

#include "manager/control_access.h"

namespace oberin::ui {

// ControlAccess over the widgets of loaded layouts. Calls from another thread are handed to
// the GUI thread: setters are queued in order, getters wait for their answer.
class WidgetControls final : public oberin::ControlAccess {
public:
    // Indexes the named controls under `root`; further roots (a popup menu) can be added.
    explicit WidgetControls(QWidget* root);
    void addRoot(QWidget* root);
    QWidget* widget(std::string_view name) const;

    bool exists(std::string_view name) const override;
    std::string text(std::string_view name) const override;
    void setText(std::string_view name, std::string_view text) override;
    std::string resolve(std::string_view keyText) const override;
    void setTextColor(std::string_view name, unsigned argb) override;
    void setIcon(std::string_view name, std::string_view imageFile) override;
    bool enabled(std::string_view name) const override;
    void setEnabled(std::string_view name, bool on) override;
    bool visible(std::string_view name) const override;
    void setVisible(std::string_view name, bool on) override;
    bool checked(std::string_view name) const override;
    void setChecked(std::string_view name, bool on, bool notify = true) override;
    int value(std::string_view name) const override;
    void setValue(std::string_view name, int value) override;
    int minimum(std::string_view name) const override;
    int maximum(std::string_view name) const override;
    void setRange(std::string_view name, int minimum, int maximum) override;
    void setStep(std::string_view name, int step) override;
    int selectedIndex(std::string_view name) const override;
    void setSelectedIndex(std::string_view name, int index) override;
    std::string userData(std::string_view name) const override;

private:
    template <typename R, typename F>
    R read(std::string_view name, R fallback, F&& f) const;
    template <typename F>
    void write(std::string_view name, F&& f);

    // A named item inside a combo box: its combo's name and row.
    struct Item {
        QString combo;
        int row = -1;
    };
    const Item* item(std::string_view name) const;

    QPointer<QObject> context_;  // lives on the GUI thread
    QHash<QString, QPointer<QWidget>> widgets_;
    QHash<QString, Item> items_;
};

}  // namespace oberin::ui
