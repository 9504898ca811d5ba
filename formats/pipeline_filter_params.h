#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/pipeline_config.h"

namespace oberin {

// The parameters a pipeline filter can carry, in the order the writer lists them.
enum class PipelineParam : std::uint8_t {
    B0,
    B1,
    B2,
    A1,
    A2,
    Freq,
    Gain,
    Q,
    Slope,
    Order,
    Delay,
    Unit,
    Inverted,
};
inline constexpr int kPipelineParamCount = 13;

// How one filter type is written: the filter's "type", its parameters' "type" (empty for kinds
// without one) and which parameters it must and may have, as bit sets by PipelineParam.
struct PipelineTypeRow {
    PipelineFilterType type;
    std::string_view kind;
    std::string_view subtype;
    std::uint32_t required;
    std::uint32_t optional;
};

constexpr std::uint32_t paramBit(PipelineParam param) {
    return 1u << static_cast<int>(param);
}

const PipelineTypeRow* pipelineTypeByNames(std::string_view kind, std::string_view subtype);
const PipelineTypeRow& pipelineTypeRow(PipelineFilterType type);
// Whether filters of `kind` have a "type" among their parameters.
bool pipelineKindHasSubtype(std::string_view kind);

std::string_view pipelineParamName(PipelineParam param);
// The parameter named `name`, or nothing.
std::optional<PipelineParam> pipelineParamByName(std::string_view name);

// Stores the text of a parameter into `filter`; the problem when it is no fit value.
std::string readPipelineParam(PipelineParam param, const std::string& text, PipelineFilter& filter);
// The text of a parameter, or nothing when the filter leaves it out.
std::optional<std::string> pipelineParamText(PipelineParam param, const PipelineFilter& filter);

// What a complete filter breaks across its parameters (q and slope both or neither given to a
// shelf, an odd Linkwitz-Riley order, a delay beyond its unit's range); empty when nothing.
std::string pipelineFilterProblem(const PipelineFilter& filter);

}  // namespace oberin
