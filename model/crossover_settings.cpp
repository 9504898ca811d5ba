#include "model/crossover_settings.h"

#include "model/value_rules.h"

namespace oberin {

void FilterSettings::setFs(int32_t hz) {
    fs = isValidFrequency(hz) ? hz : kMinFrequency;
}

void FilterSettings::setType(int32_t code) {
    type = (code >= 1 && code <= 3) ? code : 1;
}

void FilterSettings::setSlope(int32_t code) {
    slope = code < 0 ? 0 : code;
    bypass = slope == 0 ? 1 : 0;
}

}  // namespace oberin
