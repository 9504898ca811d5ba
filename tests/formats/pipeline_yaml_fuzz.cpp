// Feeds arbitrary text to the configuration reader: accepted filters hold only finite numbers
// and the block-style text the writer makes reads back equal; what they become on an output
// has no NaN or infinity in its curve.
#include <cstddef>
#include <cstdint>

#include "formats/pipeline_config.h"
#include "tests/formats/import_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace oberin;
    const Parsed<PipelineConfig> parsed = parsePipelineYaml(test::fuzzText(data, size));
    if (!parsed) {
        test::require(!parsed.error.empty(), "a refusal without a reason");
        return 0;
    }
    for (const PipelineFilter& f : parsed.value->filters) {
        const std::array<double, 4> values{f.frequencyHz, f.gainDb, f.delay,
                                           static_cast<double>(f.order)};
        test::require(test::allFinite(values) && test::allFinite(f.coefficients.b) &&
                          test::allFinite(f.coefficients.a) && test::finiteOrAbsent(f.q) &&
                          test::finiteOrAbsent(f.slope),
                      "filter values");
    }
    const Parsed<PipelineConfig> again = parsePipelineYaml(pipelineYaml(*parsed.value));
    test::require(again && *again.value == *parsed.value, "written text reads back equal");
    test::requireFiniteImport(importItems(*parsed.value, 0));
    return 0;
}
