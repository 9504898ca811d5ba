#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "manager/time_alignment.h"
#include "ui/route_table.h"

namespace oberin {

class EqualizerManager;

// The distances, unit and temperature of the time alignment, kept in "config.ini" (section
// "alignment") with the tune, so that the assistant opens with what was measured last.
AlignmentInput readAlignmentInput(const QString& configDir);
bool writeAlignmentInput(const QString& configDir, const AlignmentInput& input);

// Advanced > Time alignment…: the assistant, whose accepted delays become one step of the
// history, sent to the unit as their difference.
class AlignmentMenu {
public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        QString configDir;
        // The history changed (its buttons show the steps).
        std::function<void()> historyChanged;
    };

    explicit AlignmentMenu(Setup setup) : setup_(std::move(setup)) {}

    void addRoutes(ui::RouteTable& menuRoutes);
    void open();

private:
    Setup setup_;
};

}  // namespace oberin
