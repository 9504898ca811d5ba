#pragma once

#include <QString>

#include "ui/skin_dialog.h"

namespace oberin {

// What the about window knows of the unit: -1 in `modelCode` when no unit is identified.
struct AboutIdentity {
    int modelCode = -1;
    int masterVersion = -1;
    int slaveVersion = -1;
};

// The version of the firmware images carried by the application.
inline constexpr int kEmbeddedFirmwareMajor = 15;
inline constexpr int kEmbeddedFirmwareMinor = 1;

// The about window: the unit's model and firmware, the application's version and the version
// of the firmware it carries. "confirm_btn" closes it with 1, "cancel_btn" with 0.
class CAboutWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    CAboutWnd(QWidget* owner, const AboutIdentity& identity);

    // The texts of the four lines, with language keys resolved in the current language.
    static QString firmwareLine(const AboutIdentity& identity);
    static QString softwareLine();
    static QString embeddedFirmwareLine();
};

}  // namespace oberin
