#include "app/hid_plug_monitor.h"

#include <libudev.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "common/debug_log.h"

namespace oberin {

bool isUnitDevicePath(std::string_view path, std::uint16_t vendorId, std::uint16_t productId) {
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    char vid[8];
    char pid[8];
    std::snprintf(vid, sizeof vid, "%04x", static_cast<unsigned>(vendorId));
    std::snprintf(pid, sizeof pid, "%04x", static_cast<unsigned>(productId));
    return lower.find("hid") != std::string::npos && lower.find(vid) != std::string::npos &&
           lower.find(pid) != std::string::npos;
}

HidPlugMonitor::HidPlugMonitor(QObject* parent) : QObject(parent) {}

void HidPlugMonitor::UdevUnref::operator()(udev* u) const {
    udev_unref(u);
}

void HidPlugMonitor::MonitorUnref::operator()(udev_monitor* m) const {
    udev_monitor_unref(m);
}

HidPlugMonitor::~HidPlugMonitor() = default;

bool HidPlugMonitor::start() {
    udev_.reset(udev_new());
    if (!udev_) {
        return false;
    }
    monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
    if (!monitor_ ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_.get()) < 0) {
        return false;
    }
    const int fd = udev_monitor_get_fd(monitor_.get());
    if (fd < 0) {
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &HidPlugMonitor::readEvents);
    return true;
}

void HidPlugMonitor::readEvents() {
    struct DeviceUnref {
        void operator()(udev_device* d) const { udev_device_unref(d); }
    };
    while (true) {
        const std::unique_ptr<udev_device, DeviceUnref> dev(
            udev_monitor_receive_device(monitor_.get()));
        if (!dev) {
            break;
        }
        const char* action = udev_device_get_action(dev.get());
        const char* syspath = udev_device_get_syspath(dev.get());
        const std::string act = action ? action : "";
        const std::string path = syspath ? syspath : "";
        if (act == "add") {
            OLOG("Message DBT_DEVICEARRIVAL\n");
        } else if (act == "remove") {
            OLOG("Message DBT_DEVICEREMOVECOMPLETE\n");
        } else {
            OLOG("Message %s\n", act.c_str());
            continue;
        }
        // The hidraw node's path runs through its HID parent "0003:0483:5750.000N".
        if (!isUnitDevicePath(path)) {
            continue;
        }
        const QString qpath = QString::fromStdString(path);
        if (act == "add") {
            emit unitArrived(qpath);
        } else {
            emit unitRemoved(qpath);
        }
    }
}

}  // namespace oberin
