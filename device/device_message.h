#pragma once

#include "device/records.h"

namespace oberin {

// The four windows that receive the unit's reports. The application registers a receiver for
// each with its MessageSink: the main window at start-up, the scene, calibration and
// noise-threshold dialogs while they run.
enum class TargetWindow { Main, Scene, Calibration, Auxiliary };

// Message numbers of the reports.
inline constexpr int kMsgDspReport = 1234;         // group 1: wparam item
inline constexpr int kMsgSystemReport = 1235;      // group 3: wparam 8, 11, 13 or 145
inline constexpr int kMsgSceneSaved = 1237;        // to the scene window: wparam scene byte
inline constexpr int kMsgSceneInfo = 1237;         // to the main window: wparam 11 name, 14 current
inline constexpr int kMsgSceneDeleted = 1238;      // to the scene window: wparam scene byte
inline constexpr int kMsgHandshakeRefused = 1239;  // to the main window
inline constexpr int kMsgCalibrationReport = 1241;  // to the calibration window
inline constexpr int kMsgKtvReport = 1246;          // to the main window: wparam KTV item

// One posted message: where it goes, its number, its wparam and its payload. The payload is
// an owned value; moving the message moves the record with it.
struct DeviceMessage {
    TargetWindow target = TargetWindow::Main;
    int message = 0;
    int wparam = 0;
    ReportPayload payload;
};

// Where the decoders post their messages. post() is called on the thread that read the report
// (the device worker or a thread making a synchronous request) and must not block on the
// receiver. The GUI's sink wraps each message in a QEvent and hands it to
// QCoreApplication::postEvent for the window registered for message.target, dropping it when
// none is; tests and the command-line tool record them (RecordingMessageSink).
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void post(DeviceMessage message) = 0;
};

}  // namespace oberin
