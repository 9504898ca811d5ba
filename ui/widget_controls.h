#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "manager/control_access.h"

class QComboBox;
class QThread;

namespace oberin::ui {

// ControlAccess over the widgets of loaded layouts, with the threading rule of the interface:
// getters answer on the GUI thread only (elsewhere they assert in debug builds and give the
// empty value at once); setters called on another thread are handed to the GUI thread and
// applied there in order, and dropped if the controls or their widget are gone by then.
class WidgetControls final : public oberin::ControlAccess {
public:
    // Indexes the named controls under `root`; further roots (a popup menu) can be added.
    // Made, used for reads and destroyed on the GUI thread.
    explicit WidgetControls(QWidget* root);
    ~WidgetControls() override;
    WidgetControls(const WidgetControls&) = delete;
    WidgetControls& operator=(const WidgetControls&) = delete;

    void addRoot(QWidget* root);
    QWidget* widget(std::string_view name) const;

    bool exists(std::string_view name) const override;
    std::string text(std::string_view name) const override;
    void setText(std::string_view name, std::string_view text) override;
    std::string resolve(std::string_view keyText) const override;
    void setTextColor(std::string_view name, unsigned argb) override;
    void setIcon(std::string_view name, std::string_view imageFile) override;
    void showRejected(std::string_view name) override;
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
    // Writes handed over by other threads, waiting for the GUI thread.
    struct Mailbox;

    // False, with an assertion in debug builds, when called off the GUI thread.
    bool readable() const;
    template <typename R, typename F>
    R read(std::string_view name, R fallback, F&& f) const;
    // Runs `change` on the GUI thread: at once when called there, otherwise queued behind the
    // changes handed over before it.
    template <typename F>
    void change(F&& apply);
    // Applies `f` to the control `name`, or `onItem` to the combo box and row of the named
    // combo item `name`.
    template <typename F>
    void write(std::string_view name, F&& f);
    template <typename OnItem, typename F>
    void write(std::string_view name, OnItem&& onItem, F&& f);

    // A named item inside a combo box: its combo's name and row.
    struct Item {
        QString combo;
        int row = -1;
    };
    const Item* item(const QString& name) const;
    QComboBox* comboOf(const Item& i) const;

    QThread* guiThread_;
    std::shared_ptr<Mailbox> mailbox_;
    QHash<QString, QPointer<QWidget>> widgets_;
    QHash<QString, Item> items_;
};

}  // namespace oberin::ui
