#pragma once

#include <variant>

#include "device/calibration_records.h"
#include "device/records.h"

namespace oberin {

// Every record the unit's reports decode to; the alternative says what the unit reported.
using UnitRecord = std::variant<
    // The live profile and the stored scenes
    SourceReport, MainVolumeReport, SubwooferVolumeReport, MainMuteReport, InputThresholdReport,
    FilterReport, EqBandReport, InputEqBandReport, DelayReport, TrimReport, MuteReport, PhaseReport,
    SpeakerTypeReport, EqBypassReport, InputPhaseReport, MixReport, LinkReport, TrimLinkReport,
    DelayLinkReport, LockReport, InputTrimsReport, InputMutesReport, MixTrimReport, NoiseReport,
    // Calibration
    CalibrationStepReport, CalibrationSpectrumReadyReport, CalibrationEqReadyReport,
    CalibrationDataReport, CalibrationDoneReport, CalibrationExitReport, CalibrationFailedReport,
    IrcDistanceReport, IrcTrimReport, IrcSpeakerSizeReport, IrcSpeakerPhaseReport,
    IrcSpeakerLevelReport, IrcNoiseLevelReport, IrcEqReport, IrcSpectrumReport,
    // Scenes
    SceneSavedReport, SceneDeletedReport, SceneNameReport, CurrentSceneReport,
    // The unit itself
    IdentityReport, HandshakeRefusedReport, FlashVersionReport, PasswordReport, PowerOffDelayReport,
    KtvReport>;

}  // namespace oberin
