#include "app/interchange_menu.h"
#include "app/file_locations.h"

#include <QFileInfo>
#include <filesystem>
#include <string>
#include <vector>

#include "common/debug_log.h"
#include "dialogs/msg_wnd.h"
#include "formats/measurement_text.h"
#include "formats/target_curve.h"
#include "formats/tune_import.h"
#include "manager/equalizer_manager.h"
#include "manager/user_prompt.h"
#include "model/atomic_file.h"
#include "response/channel_response.h"

namespace oberin {
namespace {

// Imported filters further from the file's curve than this are refused.
constexpr double kImportLimitDb = 0.5;

std::string fileName(const QString& path) {
    return QFileInfo(path).fileName().toStdString();
}

}  // namespace

void InterchangeMenu::addRoutes(ui::RouteTable& menuRoutes) {
    const QStringList click{ui::notify::kClick};
    const auto on = [&](const char* item, std::function<void()> action) {
        menuRoutes.add(click, ui::NameMatch::Is, {QLatin1String(item)},
                       [action = std::move(action)](const ui::Notification&) { action(); });
    };
    on("advance_item_load_measurement", [this] { loadMeasurement(); });
    on("advance_item_load_target", [this] { loadTarget(); });
    on("advance_item_clear_overlays", [this] { clearOverlays(); });
    on("advance_item_export_filters", [this] { exportFilters(ExportFormat::FilterText); });
    on("advance_item_export_biquads", [this] { exportFilters(ExportFormat::BiquadText); });
    on("advance_item_export_yaml", [this] { exportFilters(ExportFormat::PipelineYaml); });
    on("advance_item_import_filters", [this] { importFilters(); });
}

std::string InterchangeMenu::showMeasurement(int channel, const QString& path) {
    const auto read = readMeasurementFile(toPath(path));
    if (!read) {
        return fileName(path) + ": " + read.error;
    }
    OLOG("measurement %s for channel %d\n", qPrintable(path), channel);
    const auto grid = StandardFrequencyGrid();
    setup_.manager->graph().overlays().setMeasurement(
        channel,
        {measurementDbAt(*read.value, grid), read.value->phaseDeg.empty()
                                                 ? std::vector<double>{}
                                                 : measurementPhaseAt(*read.value, grid)},
        fileName(path));
    files_.measurement[static_cast<std::size_t>(channel)] = path;
    return {};
}

std::string InterchangeMenu::showTarget(int channel, const QString& path) {
    const auto read = readTargetCurveFile(toPath(path));
    if (!read) {
        return fileName(path) + ": " + read.error;
    }
    setup_.manager->graph().overlays().setTarget(
        channel, targetDbAt(*read.value, StandardFrequencyGrid()), fileName(path));
    files_.target[static_cast<std::size_t>(channel)] = path;
    return {};
}

void InterchangeMenu::rememberFiles() {
    if (!setup_.configDir.isEmpty() && !writeOverlayFiles(setup_.configDir, files_)) {
        OLOG("the files shown over the outputs could not be remembered\n");
    }
}

void InterchangeMenu::restoreFiles() {
    if (setup_.configDir.isEmpty()) {
        return;
    }
    const OverlayFiles saved = readOverlayFiles(setup_.configDir);
    files_ = {};
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        for (const auto& [path, show] :
             {std::pair<QString, ShowFile>{saved.measurement[i], &InterchangeMenu::showMeasurement},
              std::pair<QString, ShowFile>{saved.target[i], &InterchangeMenu::showTarget}}) {
            if (path.isEmpty()) {
                continue;
            }
            const std::string error = (this->*show)(c, path);
            if (!error.empty()) {
                OLOG("not shown again: %s\n", error.c_str());
            }
        }
    }
    if (files_ != saved) {
        rememberFiles();
    }
    setup_.manager->refreshAll();
}

void InterchangeMenu::loadMeasurement() {
    loadOverlay(ProfileKind::Measurement, &InterchangeMenu::showMeasurement);
}

void InterchangeMenu::loadTarget() {
    loadOverlay(ProfileKind::Target, &InterchangeMenu::showTarget);
}

void InterchangeMenu::loadOverlay(ProfileKind kind, ShowFile show) {
    const QString path = chooser().openPath(setup_.window, kind);
    if (path.isEmpty()) {
        return;
    }
    EqualizerManager& m = *setup_.manager;
    if (const std::string error = (this->*show)(m.currentChannel(), path); !error.empty()) {
        setup_.prompt->tell("${tips}", error);
        return;
    }
    rememberFiles();
    m.refreshAll();
}

void InterchangeMenu::clearOverlays() {
    EqualizerManager& m = *setup_.manager;
    m.graph().overlays().clear(m.currentChannel());
    files_.measurement[static_cast<std::size_t>(m.currentChannel())].clear();
    files_.target[static_cast<std::size_t>(m.currentChannel())].clear();
    rememberFiles();
    m.refreshAll();
}

void InterchangeMenu::exportFilters(ExportFormat format) {
    const ProfileKind kind = format == ExportFormat::FilterText   ? ProfileKind::FilterText
                             : format == ExportFormat::BiquadText ? ProfileKind::Biquads
                                                                  : ProfileKind::Yaml;
    const QString path = chooser().savePath(setup_.window, kind);
    if (path.isEmpty()) {
        return;
    }
    EqualizerManager& m = *setup_.manager;
    const ExportedText out = exportTune(m.data().live, {format, {m.currentChannel()}, true});
    if (!out.error.empty() || !writeFileAtomically(toPath(path), out.text)) {
        setup_.prompt->tell("${tips}", out.error.empty() ? "${profile_create_error}" : out.error);
        return;
    }
    std::string said = "${export_done} " + fileName(path);
    if (format == ExportFormat::FilterText) {
        char deviation[64];
        std::snprintf(deviation, sizeof deviation, "%.3f dB", out.worstDeviationDb);
        said += "\n${export_deviation} " + std::string(deviation);
    }
    setup_.prompt->tell("${tips}", said);
}

void InterchangeMenu::importFilters() {
    const QString path = chooser().openPath(setup_.window, ProfileKind::FilterText);
    if (path.isEmpty()) {
        return;
    }
    EqualizerManager& m = *setup_.manager;
    const int channel = m.currentChannel();
    std::string error;
    const auto items = readImportItems(toPath(path), filterFileForm(toPath(path)), channel, error);
    if (!items) {
        setup_.prompt->tell("${tips}", fileName(path) + ": " + error);
        return;
    }
    const ImportPlan plan = planImport(m.data().live, channel, *items, kImportLimitDb);
    if (plan.rows.empty()) {
        setup_.prompt->tell("${tips}", "${import_nothing}");
        return;
    }
    // What each filter became, then whether to take them: one step, sent as its difference.
    QString text = QStringLiteral("${import_tips}");
    for (const ImportRow& row : plan.rows) {
        char worst[32];
        std::snprintf(worst, sizeof worst, " (%.2f dB)", row.worstDb);
        text += QStringLiteral("\n") + QString::fromStdString(row.what) + QStringLiteral(": ") +
                QString::fromStdString(row.refused ? "${import_refused} " + row.reason
                                                   : row.became + worst);
    }
    if (plan.accepted == 0) {
        CMsgWnd::ask(setup_.window, QStringLiteral("${import_title}"), text,
                     {QStringLiteral("${confirm}")});
        return;
    }
    const int take = CMsgWnd::ask(setup_.window, QStringLiteral("${import_title}"), text,
                                  {QStringLiteral("${import_apply}"), QStringLiteral("${cancel}")});
    if (take == 1) {
        m.takeTune(*plan.result, "${tune_step_import}");
        if (setup_.historyChanged) {
            setup_.historyChanged();
        }
    }
}

}  // namespace oberin
