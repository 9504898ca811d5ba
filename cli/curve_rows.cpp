#include "cli/curve_rows.h"

#include <algorithm>
#include <charconv>

#include "cli/profile_files.h"
#include "response/channel_response.h"
#include "response/complex_response.h"

namespace oberin::cli {
namespace {

std::optional<long> wholeNumber(const std::string& text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "0,2": distinct channels 0-5 in the order given.
std::optional<std::vector<int>> channelList(const std::string& text) {
    std::vector<int> channels;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const auto n = wholeNumber(text.substr(from, comma - from));
        if (!n || *n < 0 || *n >= kOutputChannels ||
            std::find(channels.begin(), channels.end(), *n) != channels.end()) {
            return std::nullopt;
        }
        channels.push_back(static_cast<int>(*n));
        from = comma + 1;
    }
    return channels;
}

}  // namespace

std::optional<CurveOptions> parseCurveOptions(std::span<const std::string> args) {
    if (args.empty() || kindOf(args[0]) != ProfileKind::Scene) {
        return std::nullopt;
    }
    CurveOptions options;
    options.file = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--complex") {
            options.complex = true;
        } else if (a == "--repeat" && hasValue) {
            const auto n = wholeNumber(args[++i]);
            if (!n || *n < 1) {
                options.error = "--repeat needs a positive whole number";
                return options;
            }
            options.repeat = *n;
        } else if (a == "--sum" && hasValue) {
            const auto channels = channelList(args[++i]);
            if (!channels) {
                options.error = "--sum needs distinct channels 0-5 separated by commas, as 0,2";
                return options;
            }
            options.sum = *channels;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void printCurves(std::FILE* out, const SceneProfile& profile, const CurveOptions& options) {
    std::fprintf(out, "channel,index,freq_hz,db%s\n",
                 options.complex ? ",phase_deg,group_delay_ms" : "");
    const auto row = [&](const std::string& channel, int p, double hz, double db,
                         const ComplexResponse* response) {
        std::fprintf(out, "%s,%d,%.6f,%.6f", channel.c_str(), p, hz, db);
        if (options.complex && response != nullptr) {
            // + 0.0 turns a negative zero into the zero a reader expects.
            std::fprintf(out, ",%.6f,%.6f", response->phaseDeg(static_cast<std::size_t>(p)) + 0.0,
                         response->groupDelayMs(static_cast<std::size_t>(p)) + 0.0);
        }
        std::fputc('\n', out);
    };
    if (!options.sum.empty()) {
        std::string name;
        for (const int c : options.sum) {
            name += (name.empty() ? "" : "+") + std::to_string(c);
        }
        const ComplexResponse sum = summedResponse(profile, options.sum);
        const auto grid = StandardFrequencyGrid();
        for (int p = 0; p < kResponsePoints; ++p) {
            row(name, p, grid[static_cast<std::size_t>(p)], sum.db(static_cast<std::size_t>(p)),
                &sum);
        }
        return;
    }
    for (int c = 0; c < kOutputChannels; ++c) {
        const ComplexResponse played =
            options.complex ? channelChainResponse(profile, c) : ComplexResponse{};
        for (int p = 0; p < kResponsePoints; ++p) {
            const auto k = static_cast<std::size_t>(c);
            row(std::to_string(c), p, profile.curveFreq[k][static_cast<std::size_t>(p)],
                profile.curveDb[k][static_cast<std::size_t>(p)], &played);
        }
    }
}

}  // namespace oberin::cli
