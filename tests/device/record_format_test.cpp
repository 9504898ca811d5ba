#include "device/record_format.h"

#include <gtest/gtest.h>

namespace oberin {
namespace {

TEST(RecordFormat, OneLinePerRecord) {
    SceneNameReport name{0, 1, {}};
    name.name[0] = 'A';
    PasswordReport password;
    password.passwordLength = 2;
    password.password = {'h', 'i'};
    NoiseReport noise{0, 1, {}};
    noise.noise[0] = -59.5f;
    noise.noise[1] = -60.0f;
    struct Case {
        UnitRecord record;
        std::string line;
    };
    const Case cases[] = {
        {EqBandReport{0, 2, 5, 1000, 5.8f, -3.5f},
         "EqBandReport scene=0 channel=2 band=5 freq=1000 q=5.80 gain=-3.50"},
        {MainVolumeReport{-6}, "DspValue item=2 value=-6"},
        {SceneSavedReport{3}, "SceneSaved scene=3"},
        {CurrentSceneReport{4}, "CurrentScene scene=4"},
        {HandshakeRefusedReport{}, "HandshakeRefused"},
        {CalibrationFailedReport{1}, "CalibrationStatus status=11 value=1"},
        {IdentityReport{0, 34, 15, 1}, "IdentityReport model=34 master=15 slave=1"},
        {name, "SceneNameReport index=1 name=41000000000000000000000000000000"},
        {password, "PasswordReport password=6869 remark="},
        {noise, "NoiseReport first=0 last=1 noise=-59.5,-60.0"},
        {InputTrimsReport{0, 1, 2, 1, {}},
         "InputArrayReport scene=0 source=1 first=2 last=1 values="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatRecord(c.record), c.line);
    }
}

}  // namespace
}  // namespace oberin
