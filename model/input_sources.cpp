#include "model/input_sources.h"

namespace oberin {

int sourceIndexFromDeviceCode(int deviceCode) {
    for (const InputSourceInfo& s : kInputSourceTable) {
        if (s.deviceCode == deviceCode) {
            return s.index;
        }
    }
    return 4;
}

int sourceInputCount(int source) {
    return source == 4 || source == 5 ? 4 : 2;
}

int sourceTrimCount(int source) {
    switch (source) {
        case 2:
            return 2;
        case 5:
            return 4;
        default:
            return 0;
    }
}

}  // namespace oberin
