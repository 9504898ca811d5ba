/*
 * Checks judgeIdentity against a table. Any model other than 34 is WrongModel. Model 34 needs an
 * upgrade when its version is below 15.1, and a major version of 14 or a minor of -1 also counts
 * as below.
 */
#include <gtest/gtest.h>

#include "device/device_identity.h"

namespace oberin {
namespace {

TEST(IdentityRule, FirmwareOlderThan15Point1NeedsAnUpgrade) {
    struct Case {
        IdentityReport identity;
        IdentityVerdict verdict;
    };
    const Case cases[] = {
        {{0, 34, 15, 0}, IdentityVerdict::NeedsUpgrade},
        {{0, 34, 15, 1}, IdentityVerdict::Supported},
        {{0, 34, 16, 0}, IdentityVerdict::Supported},
        {{0, 34, 14, 99}, IdentityVerdict::NeedsUpgrade},
        {{0, 34, 15, -1}, IdentityVerdict::NeedsUpgrade},
        {{0, 35, 16, 1}, IdentityVerdict::WrongModel},
        {{0, 33, 1, 0}, IdentityVerdict::WrongModel},
    };
    for (const Case& c : cases) {
        // On failure, prints the model and the version as master.slave.
        EXPECT_EQ(judgeIdentity(c.identity), c.verdict)
            << c.identity.model << " " << c.identity.masterVersion << "."
            << c.identity.slaveVersion;
    }
}

}  // namespace
}  // namespace oberin
