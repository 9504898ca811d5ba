#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>

#include "device/protocol.h"

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace oberin {

// Whether a device path names the unit: it holds "hid" and the vendor and product ids as four
// lower-case hexadecimal digits each (plain substring tests, case-insensitive).
bool isUnitDevicePath(std::string_view path, std::uint16_t vendorId = kUnitVendorId,
                      std::uint16_t productId = kUnitProductId);

// Watches the "hidraw" devices through a libudev monitor and reports the unit being plugged in
// or pulled out. Other devices are logged and ignored.
class HidPlugMonitor : public QObject {
    Q_OBJECT

public:
    explicit HidPlugMonitor(QObject* parent = nullptr);
    ~HidPlugMonitor() override;

    // False when the monitor cannot be set up; plugging is then not noticed.
    bool start();

signals:
    void unitArrived(const QString& devicePath);
    void unitRemoved(const QString& devicePath);

private:
    void readEvents();

    struct UdevUnref {
        void operator()(udev* u) const;
    };
    struct MonitorUnref {
        void operator()(udev_monitor* m) const;
    };
    // Declared in release order reversed: the notifier goes before the monitor it watches.
    std::unique_ptr<udev, UdevUnref> udev_;
    std::unique_ptr<udev_monitor, MonitorUnref> monitor_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace oberin
