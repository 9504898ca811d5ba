#pragma once

#include <QPointer>
#include <QWidget>

#include "manager/link_chooser.h"

namespace oberin {

// The manager's link choice asked with the link-selection window, owned by the window it
// belongs to.
class LinkSelChooser final : public LinkChooser {
public:
    explicit LinkSelChooser(QWidget* owner) : owner_(owner) {}

    std::optional<Pairs> choose(const SceneProfile& live) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace oberin
