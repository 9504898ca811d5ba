#include "app/about_action.h"

#include <QPointer>
#include <algorithm>
#include <memory>

#include "app/job_thread.h"
#include "device/dsp_device.h"
#include "device/unit_commands.h"
#include "model/scene_profile.h"

namespace oberin {

int openAbout(QWidget* owner, const AboutIdentity& identity, const AboutUnit& unit) {
    CAboutWnd about(owner, identity);
    if (unit.connected && unit.device != nullptr && unit.jobs != nullptr && unit.live != nullptr) {
        about.showAskingUnit();
        struct Answers {
            bool flash = false;
            std::optional<int> bootloader;
        };
        auto answers = std::make_shared<Answers>();
        DspDevice& device = *unit.device;
        const SceneProfile& live = *unit.live;
        QPointer<CAboutWnd> target(&about);
        unit.jobs->start(
            "Read versions thread",
            [&device, answers] {
                answers->flash = UnitCommands(device).Get_Flash_Version() == DspResult::Ok;
                // The bootloader's answer is kept by the device and not posted.
                if (UnitCommands(device).Get_Bootloader_Version() == DspResult::Ok) {
                    answers->bootloader = device.bootloaderVersion();
                }
            },
            // Runs after the flash version record is in the model; the window may be gone.
            [target, answers, &live] {
                if (!target) {
                    return;
                }
                UnitVersions versions;
                if (answers->flash) {
                    std::array<int, 4> flash{};
                    std::copy_n(live.flashVersion.begin(), flash.size(), flash.begin());
                    versions.flash = flash;
                }
                versions.bootloader = answers->bootloader;
                target->showUnitVersions(versions);
            });
    }
    return about.exec();
}

}  // namespace oberin
