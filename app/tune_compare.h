#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/profile_file_chooser.h"
#include "ui/route_table.h"

namespace oberin {

class DspDevice;
class EqualizerManager;
class JobThread;
class UserPrompt;

// The window's tune compared with the unit's or a file's, value by value, in the compare
// window. Comparing with the unit reads its live setting into the window as one step of the
// history, so "Keep window" is that step undone (the unit gets the window's values back) and
// "Take unit" keeps it; either stays undoable. Comparing with a file changes nothing unless the
// user takes the file, which is one step sent to the unit as its difference.
class TuneCompare : public QObject {
    Q_OBJECT

public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        DspDevice* device = nullptr;
        JobThread* jobs = nullptr;
        UserPrompt* prompt = nullptr;
        // The file dialogs unless a test answers them.
        ProfileFileChooser* chooser = nullptr;
        std::function<bool()> connected;
        // The history changed (its buttons show the steps).
        std::function<void()> historyChanged;
    };

    explicit TuneCompare(const Setup& setup);

    // Adds the scene menu's compare items.
    void addRoutes(ui::RouteTable& menuRoutes);

    void compareWithUnit();
    void compareWithFile();
    // The last step of the history is a readback that found the unit holding another tune: the
    // user keeps the window's or takes the unit's.
    void askAboutUnitRead();

private:
    void unitRead(bool read);

    Setup setup_;
    DialogFileChooser dialogs_;
};

}  // namespace oberin
