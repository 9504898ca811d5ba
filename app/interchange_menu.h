#pragma once

#include <QWidget>
#include <functional>

#include "app/overlay_files.h"
#include "app/profile_file_chooser.h"
#include "formats/tune_export.h"
#include "ui/route_table.h"

namespace oberin {

class EqualizerManager;
class UserPrompt;

// The advanced menu's items for other tools' files, all about the current output: a measurement
// and a target curve shown over its curve (with the response the measurement predicts), its
// filters written as filter text, biquad coefficients or pipeline YAML, and filters of another
// tool imported into its bands and crossover as one step of the history.
class InterchangeMenu {
public:
    struct Setup {
        QWidget* window = nullptr;
        EqualizerManager* manager = nullptr;
        UserPrompt* prompt = nullptr;
        // The file dialogs unless a test answers them.
        ProfileFileChooser* chooser = nullptr;
        // The history changed (its buttons show the steps).
        std::function<void()> historyChanged;
        // Where "config.ini" keeps the files shown over each output.
        QString configDir;
    };

    explicit InterchangeMenu(const Setup& setup) : setup_(setup) {}

    void addRoutes(ui::RouteTable& menuRoutes);

    // Shows again the files the last session showed; a file gone or no longer readable is
    // forgotten.
    void restoreFiles();

    void loadMeasurement();
    void loadTarget();
    void clearOverlays();
    void exportFilters(ExportFormat format);
    void importFilters();

private:
    ProfileFileChooser& chooser() { return setup_.chooser ? *setup_.chooser : dialogs_; }
    // Reads and shows a file over `channel`; the error when it cannot.
    std::string showMeasurement(int channel, const QString& path);
    std::string showTarget(int channel, const QString& path);
    using ShowFile = std::string (InterchangeMenu::*)(int channel, const QString& path);
    // Asks for a file of `kind` and shows it over the current output.
    void loadOverlay(ProfileKind kind, ShowFile show);
    void rememberFiles();

    Setup setup_;
    DialogFileChooser dialogs_;
    OverlayFiles files_;
};

}  // namespace oberin
