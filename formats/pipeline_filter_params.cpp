#include "formats/pipeline_filter_params.h"

#include <array>
#include <cmath>

#include "formats/number_text.h"
#include "formats/text_lines.h"
#include "formats/value_limits.h"

namespace oberin {
namespace {

using P = PipelineParam;
using T = PipelineFilterType;

constexpr std::uint32_t kBiquadCoefficients =
    paramBit(P::B0) | paramBit(P::B1) | paramBit(P::B2) | paramBit(P::A1) | paramBit(P::A2);
constexpr std::uint32_t kFreqQ = paramBit(P::Freq) | paramBit(P::Q);
constexpr std::uint32_t kFreqGain = paramBit(P::Freq) | paramBit(P::Gain);
constexpr std::uint32_t kQOrSlope = paramBit(P::Q) | paramBit(P::Slope);
constexpr std::uint32_t kFreqOrder = paramBit(P::Freq) | paramBit(P::Order);

constexpr std::array kTypes{
    PipelineTypeRow{T::FreeBiquad, "Biquad", "Free", kBiquadCoefficients, 0},
    PipelineTypeRow{T::Peaking, "Biquad", "Peaking", kFreqGain | paramBit(P::Q), 0},
    PipelineTypeRow{T::Highpass, "Biquad", "Highpass", kFreqQ, 0},
    PipelineTypeRow{T::Lowpass, "Biquad", "Lowpass", kFreqQ, 0},
    PipelineTypeRow{T::Highshelf, "Biquad", "Highshelf", kFreqGain, kQOrSlope},
    PipelineTypeRow{T::Lowshelf, "Biquad", "Lowshelf", kFreqGain, kQOrSlope},
    PipelineTypeRow{T::ButterworthHighpass, "BiquadCombo", "ButterworthHighpass", kFreqOrder, 0},
    PipelineTypeRow{T::ButterworthLowpass, "BiquadCombo", "ButterworthLowpass", kFreqOrder, 0},
    PipelineTypeRow{T::LinkwitzRileyHighpass, "BiquadCombo", "LinkwitzRileyHighpass", kFreqOrder,
                    0},
    PipelineTypeRow{T::LinkwitzRileyLowpass, "BiquadCombo", "LinkwitzRileyLowpass", kFreqOrder, 0},
    PipelineTypeRow{T::Delay, "Delay", "", paramBit(P::Delay), paramBit(P::Unit)},
    PipelineTypeRow{T::Gain, "Gain", "", paramBit(P::Gain), paramBit(P::Inverted)},
};

constexpr std::array<std::string_view, kPipelineParamCount> kParamNames{
    "b0", "b1",    "b2",    "a1",    "a2",   "freq",     "gain",
    "q",  "slope", "order", "delay", "unit", "inverted",
};

// Filter orders the combos are built for: one to eight sections.
constexpr int kMaxOrder = 16;

std::string numberParam(P param, const std::string& text, Quantity quantity, double& out) {
    const std::string name(pipelineParamName(param));
    const std::optional<double> value = parseNumber(text);
    if (!value) {
        return name + " is not a number: '" + text + "'";
    }
    if (std::string problem = rangeProblem(name, quantity, *value); !problem.empty()) {
        return problem;
    }
    out = *value;
    return {};
}

std::string optionalParam(P param, const std::string& text, Quantity quantity,
                          std::optional<double>& out) {
    double value = 0;
    std::string problem = numberParam(param, text, quantity, value);
    if (problem.empty()) {
        out = value;
    }
    return problem;
}

std::string orderParam(const std::string& text, int& out) {
    const std::optional<double> value = parseNumber(text);
    if (!value || *value != std::floor(*value) || *value < 1 || *value > kMaxOrder) {
        return "order must be a whole number within 1.." + std::to_string(kMaxOrder) + ", not '" +
               text + "'";
    }
    out = static_cast<int>(*value);
    return {};
}

}  // namespace

const PipelineTypeRow* pipelineTypeByNames(std::string_view kind, std::string_view subtype) {
    for (const PipelineTypeRow& row : kTypes) {
        if (row.kind == kind && row.subtype == subtype) {
            return &row;
        }
    }
    return nullptr;
}

const PipelineTypeRow& pipelineTypeRow(PipelineFilterType type) {
    for (const PipelineTypeRow& row : kTypes) {
        if (row.type == type) {
            return row;
        }
    }
    return kTypes[0];
}

bool pipelineKindHasSubtype(std::string_view kind) {
    return kind == "Biquad" || kind == "BiquadCombo";
}

std::string_view pipelineParamName(PipelineParam param) {
    return kParamNames[static_cast<std::size_t>(param)];
}

std::optional<PipelineParam> pipelineParamByName(std::string_view name) {
    for (std::size_t k = 0; k < kParamNames.size(); ++k) {
        if (kParamNames[k] == name) {
            return static_cast<PipelineParam>(k);
        }
    }
    return std::nullopt;
}

std::string readPipelineParam(PipelineParam param, const std::string& text,
                              PipelineFilter& filter) {
    Biquad& c = filter.coefficients;
    switch (param) {
        case P::B0:
        case P::B1:
        case P::B2:
            return numberParam(
                param, text, Quantity::Coefficient,
                c.b[static_cast<std::size_t>(param) - static_cast<std::size_t>(P::B0)]);
        case P::A1:
        case P::A2:
            return numberParam(
                param, text, Quantity::Coefficient,
                c.a[1 + static_cast<std::size_t>(param) - static_cast<std::size_t>(P::A1)]);
        case P::Freq:
            return numberParam(param, text, Quantity::FilterFrequency, filter.frequencyHz);
        case P::Gain:
            return numberParam(param, text, Quantity::Gain, filter.gainDb);
        case P::Q:
            return optionalParam(param, text, Quantity::Q, filter.q);
        case P::Slope:
            return optionalParam(param, text, Quantity::ShelfSlope, filter.slope);
        case P::Order:
            return orderParam(text, filter.order);
        case P::Delay:
            // Its range depends on the unit, which may come later: pipelineFilterProblem checks it.
            return numberParam(param, text, Quantity::DelaySamples, filter.delay);
        case P::Unit:
            if (text != "ms" && text != "samples") {
                return "unit must be ms or samples, not '" + text + "'";
            }
            filter.delayUnit =
                text == "ms" ? PipelineDelayUnit::Milliseconds : PipelineDelayUnit::Samples;
            return {};
        case P::Inverted:
            if (text != "true" && text != "false") {
                return "inverted must be true or false, not '" + text + "'";
            }
            filter.inverted = text == "true";
            return {};
    }
    return {};
}

std::optional<std::string> pipelineParamText(PipelineParam param, const PipelineFilter& filter) {
    const Biquad& c = filter.coefficients;
    switch (param) {
        case P::B0:
        case P::B1:
        case P::B2:
            return shortestText(
                c.b[static_cast<std::size_t>(param) - static_cast<std::size_t>(P::B0)]);
        case P::A1:
        case P::A2:
            return shortestText(
                c.a[1 + static_cast<std::size_t>(param) - static_cast<std::size_t>(P::A1)]);
        case P::Freq:
            return shortestText(filter.frequencyHz);
        case P::Gain:
            return shortestText(filter.gainDb);
        case P::Q:
            return filter.q ? std::optional(shortestText(*filter.q)) : std::nullopt;
        case P::Slope:
            return filter.slope ? std::optional(shortestText(*filter.slope)) : std::nullopt;
        case P::Order:
            return std::to_string(filter.order);
        case P::Delay:
            return shortestText(filter.delay);
        case P::Unit:
            return std::string(filter.delayUnit == PipelineDelayUnit::Milliseconds ? "ms"
                                                                                   : "samples");
        case P::Inverted:
            return std::string(filter.inverted ? "true" : "false");
    }
    return std::nullopt;
}

std::string pipelineFilterProblem(const PipelineFilter& filter) {
    const bool shelf = filter.type == T::Highshelf || filter.type == T::Lowshelf;
    if (shelf && filter.q.has_value() == filter.slope.has_value()) {
        return "a shelf takes either q or slope";
    }
    const bool linkwitzRiley =
        filter.type == T::LinkwitzRileyHighpass || filter.type == T::LinkwitzRileyLowpass;
    if (linkwitzRiley && filter.order % 2 != 0) {
        return "a Linkwitz-Riley order must be even, not " + std::to_string(filter.order);
    }
    if (filter.type == T::Delay) {
        return rangeProblem("delay",
                            filter.delayUnit == PipelineDelayUnit::Milliseconds
                                ? Quantity::DelayMs
                                : Quantity::DelaySamples,
                            filter.delay);
    }
    return {};
}

}  // namespace oberin
