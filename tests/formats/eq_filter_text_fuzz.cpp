// Feeds arbitrary text to the equalizer filter reader: what it accepts holds only finite
// numbers, reads back equal from what the writer makes of it, and imports into an output
// without a NaN or an infinity in its curve.
#include <cstddef>
#include <cstdint>

#include "formats/eq_filter_text.h"
#include "tests/formats/import_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    const Parsed<EqFilterText> parsed = parseEqFilterText(test::fuzzText(data, size));
    if (!parsed) {
        test::require(!parsed.error.empty(), "a refusal without a reason");
        return 0;
    }
    for (const EqFilterGroup& group : parsed.value->groups) {
        test::require(std::isfinite(group.preampDb), "preamp");
        for (const EqFilter& f : group.filters) {
            test::require(std::isfinite(f.frequencyHz) && test::finiteOrAbsent(f.gainDb) &&
                              test::finiteOrAbsent(f.q),
                          "filter values");
        }
    }
    const Parsed<EqFilterText> again = parseEqFilterText(eqFilterText(*parsed.value));
    test::require(again && *again.value == *parsed.value, "written text reads back equal");
    test::requireFiniteImport(importItems(*parsed.value, 0));
    return 0;
}
