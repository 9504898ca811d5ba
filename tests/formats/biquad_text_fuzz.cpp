// Feeds arbitrary text to the coefficient reader: accepted sections are finite and read back
// equal from the writer's text, and import into an output without a NaN or an infinity in its
// curve.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formats/biquad_text.h"
#include "tests/formats/import_fuzz_check.h"

namespace {
bool sameSections(const std::vector<oberin::Biquad>& x, const std::vector<oberin::Biquad>& y) {
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k].b != y[k].b || x[k].a[1] != y[k].a[1] || x[k].a[2] != y[k].a[2]) {
            return false;
        }
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    const Parsed<std::vector<Biquad>> parsed = parseBiquadText(test::fuzzText(data, size));
    if (!parsed) {
        test::require(!parsed.error.empty(), "a refusal without a reason");
        return 0;
    }
    for (const Biquad& s : *parsed.value) {
        test::require(test::allFinite(s.b) && test::allFinite(s.a), "coefficients");
    }
    const Parsed<std::vector<Biquad>> again = parseBiquadText(biquadText(*parsed.value));
    test::require(again && sameSections(*again.value, *parsed.value),
                  "written text reads back equal");
    test::requireFiniteImport(importItems(*parsed.value));
    return 0;
}
