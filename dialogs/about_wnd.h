#pragma once

#include <QString>
#include <array>
#include <optional>

#include "ui/skin_dialog.h"

namespace oberin {

// What the about window knows of the unit: -1 in `modelCode` when no unit is identified.
struct AboutIdentity {
    int modelCode = -1;
    int masterVersion = -1;
    int slaveVersion = -1;
};

// The versions only the unit itself can tell, asked for when the window opens: the DSP flash
// version (four bytes) and the bootloader version; none where the unit did not answer.
struct UnitVersions {
    std::optional<std::array<int, 4>> flash;
    std::optional<int> bootloader;
};

// The version of the firmware images carried by the application.
inline constexpr int kEmbeddedFirmwareMajor = 15;
inline constexpr int kEmbeddedFirmwareMinor = 1;

// The about window: the unit's model and controller firmware, its DSP flash and bootloader
// versions, the application's version and the version of the firmware it carries. "confirm_btn"
// closes it with 1, "cancel_btn" with 0.
class CAboutWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    CAboutWnd(QWidget* owner, const AboutIdentity& identity);

    // The lines of the unit's DSP flash and bootloader versions: "…" while the unit is asked,
    // then what it answered. A window of no unit shows neither.
    void showAskingUnit();
    void showUnitVersions(const UnitVersions& versions);

    // The texts of the lines, with language keys resolved in the current language.
    static QString firmwareLine(const AboutIdentity& identity);
    static QString softwareLine();
    static QString embeddedFirmwareLine();
    static QString flashLine(const std::optional<std::array<int, 4>>& flash);
    static QString bootloaderLine(const std::optional<int>& bootloader);

private:
    void showVersionLines(const QString& flash, const QString& bootloader);
};

}  // namespace oberin
