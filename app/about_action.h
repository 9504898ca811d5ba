#pragma once

#include <QWidget>

#include "dialogs/about_wnd.h"

namespace oberin {

class DspDevice;
class JobThread;
struct SceneProfile;

// What the about window may ask of the unit: with `connected`, the unit's DSP flash and
// bootloader versions are asked on the job thread while the window is up. The flash version
// comes back as a record into `live`, the bootloader version is kept by the device.
struct AboutUnit {
    DspDevice* device = nullptr;
    JobThread* jobs = nullptr;
    const SceneProfile* live = nullptr;
    bool connected = false;
};

// Runs the about window modally; its result.
int openAbout(QWidget* owner, const AboutIdentity& identity, const AboutUnit& unit);

}  // namespace oberin
