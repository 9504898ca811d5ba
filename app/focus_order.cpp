#include "app/focus_order.h"

#include <QLineEdit>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "ui/arrow_edit.h"
#include "ui/notification.h"
#include "ui/widget_controls.h"

namespace oberin {
namespace {

// A run of typing fields: `count` numbered fields ("eq_freq_0" ...), or the one field named
// `prefix` when count is 0.
struct FieldRun {
    std::string_view prefix;
    int count;
};

constexpr int kBands = 31;
constexpr int kChannels = 6;

// Left and Right walk this ring: the main volume, the three EQ columns band by band, the two
// crossover corners, then the channel levels and delays channel by channel, back to the main
// volume. So Left from the first frequency field goes to the main volume, Right from the last
// gain field to the high-pass corner, and Right from the main volume to the first frequency
// field (or, while the frequency and Q fields are disabled, the first gain field).
constexpr std::array<FieldRun, 8> kFieldRing = {{
    {"edit_main_volume", 0},
    {"eq_freq_", kBands},
    {"eq_q_", kBands},
    {"eq_gain_", kBands},
    {"hp_freq", 0},
    {"lp_freq", 0},
    {"edit_ch_volume_", kChannels},
    {"edit_ch_delay_", kChannels},
}};

// Return walks the EQ fields band by band: frequency, Q, gain of one band, then the next band,
// after the last band the first.
constexpr std::array<std::string_view, 3> kBandRow = {"eq_freq_", "eq_q_", "eq_gain_"};

std::vector<std::string> ringFields() {
    std::vector<std::string> out;
    for (const FieldRun& run : kFieldRing) {
        if (run.count == 0) {
            out.emplace_back(run.prefix);
        }
        for (int i = 0; i < run.count; ++i) {
            out.push_back(std::string(run.prefix) + std::to_string(i));
        }
    }
    return out;
}

std::vector<std::string> rowFields() {
    std::vector<std::string> out;
    for (int band = 0; band < kBands; ++band) {
        for (std::string_view column : kBandRow) {
            out.push_back(std::string(column) + std::to_string(band));
        }
    }
    return out;
}

// The next field from `field` in `order` (cyclic) that can take the focus.
std::string stepThrough(const std::vector<std::string>& order, std::string_view field, int step,
                        const std::function<bool(std::string_view)>& canFocus) {
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == field) {
            at = i;
            break;
        }
    }
    if (!at) {
        return {};
    }
    const auto n = static_cast<long>(order.size());
    long i = static_cast<long>(*at);
    for (long tried = 1; tried < n; ++tried) {
        i = ((i + step) % n + n) % n;
        if (canFocus(order[static_cast<std::size_t>(i)])) {
            return order[static_cast<std::size_t>(i)];
        }
    }
    return {};
}

}  // namespace

std::string focusTarget(std::string_view field, FocusMove move,
                        const std::function<bool(std::string_view)>& canFocus) {
    static const std::vector<std::string> ring = ringFields();
    static const std::vector<std::string> row = rowFields();
    switch (move) {
        case FocusMove::Previous:
            return stepThrough(ring, field, -1, canFocus);
        case FocusMove::Next:
            return stepThrough(ring, field, 1, canFocus);
        case FocusMove::Return:
            return stepThrough(row, field, 1, canFocus);
    }
    return {};
}

bool moveTypingFocus(const ui::Notification& n, ui::WidgetControls& controls) {
    std::optional<FocusMove> move;
    if (n.type == ui::notify::kValueChangedLeft) {
        move = FocusMove::Previous;
    } else if (n.type == ui::notify::kValueChangedRight) {
        move = FocusMove::Next;
    } else if (n.type == ui::notify::kReturn) {
        move = FocusMove::Return;
    }
    if (!move) {
        return false;
    }
    const auto canFocus = [&controls](std::string_view name) {
        const QWidget* w = controls.widget(name);
        return w != nullptr && w->isVisible() && w->isEnabled();
    };
    const std::string target = focusTarget(n.senderName().toStdString(), *move, canFocus);
    QWidget* w = target.empty() ? nullptr : controls.widget(target);
    if (w == nullptr) {
        return false;
    }
    w->setFocus(Qt::OtherFocusReason);
    // Arriving from the right the cursor stands at the end, from the left at the start, so a
    // held arrow key runs on through the fields; after Return the value is selected to be typed
    // over.
    if (auto* arrow = qobject_cast<ui::UIArrowEdit*>(w)) {
        QLineEdit* edit = arrow->lineEdit();
        switch (*move) {
            case FocusMove::Previous:
                edit->setCursorPosition(static_cast<int>(edit->text().size()));
                break;
            case FocusMove::Next:
                edit->setCursorPosition(0);
                break;
            case FocusMove::Return:
                edit->selectAll();
                break;
        }
    }
    return true;
}

}  // namespace oberin
