/*
 * Judges a handshake identity. The model is checked before the firmware, so another model is
 * WrongModel whatever its versions; for example, 15.0 gives NeedsUpgrade and 15.1 gives Supported.
 */
#include "device/device_identity.h"

namespace oberin {

IdentityVerdict judgeIdentity(const IdentityReport& identity, int expectedModel) {
    if (identity.model != expectedModel) {
        return IdentityVerdict::WrongModel;
    }
    if (identity.masterVersion < 15 ||
        (identity.masterVersion == 15 && identity.slaveVersion <= 0)) {
        return IdentityVerdict::NeedsUpgrade;
    }
    return IdentityVerdict::Supported;
}

}  // namespace oberin
