// Feeds arbitrary text to the measurement and target readers: what they accept is finite with
// rising frequencies, and so is what interpolation makes of it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/measurement_text.h"
#include "formats/target_curve.h"
#include "tests/formats/interchange_fuzz_check.h"

namespace {

const std::vector<double> kProbe{0.5, 20.0, 1000.0, 20000.0, 1e6};

bool rises(const std::vector<double>& values) {
    for (std::size_t k = 1; k < values.size(); ++k) {
        if (!(values[k] > values[k - 1])) {
            return false;
        }
    }
    return values.size() >= 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    const std::string_view text = test::fuzzText(data, size);
    if (const Parsed<Measurement> m = parseMeasurementText(text)) {
        const Measurement& v = *m.value;
        test::require(test::allFinite(v.frequencyHz) && test::allFinite(v.db) &&
                          test::allFinite(v.phaseDeg) && rises(v.frequencyHz),
                      "measurement values");
        test::require(test::allFinite(measurementDbAt(v, kProbe)) &&
                          test::allFinite(measurementPhaseAt(v, kProbe)),
                      "measurement interpolation");
    }
    if (const Parsed<TargetCurve> t = parseTargetCurveText(text)) {
        test::require(test::allFinite(t.value->frequencyHz) && test::allFinite(t.value->db) &&
                          rises(t.value->frequencyHz) &&
                          test::allFinite(targetDbAt(*t.value, kProbe)),
                      "target values");
    }
    return 0;
}
