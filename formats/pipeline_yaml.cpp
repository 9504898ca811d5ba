#include <algorithm>
#include <array>
#include <cmath>

#include "formats/number_text.h"
#include "formats/pipeline_config.h"
#include "formats/pipeline_filter_params.h"
#include "formats/text_lines.h"
#include "formats/yaml_subset.h"

namespace oberin {
namespace {

// Channels of the largest pipelines; beyond that a number is a typing error.
constexpr int kMaxChannel = 1023;

constexpr std::array<std::string_view, 2> kKeptKeys{"filters", "pipeline"};

bool isEmpty(const YamlNode& node) {
    return node.kind == YamlNode::Kind::Scalar && node.scalar.empty();
}

// The scalar under `key` of `map`, or the problem (naming the map's line) when there is none.
std::string scalarAt(const YamlNode& map, std::string_view key, std::string_view owner,
                     const std::string*& out) {
    const YamlNode* node = map.find(key);
    if (node == nullptr || node->kind != YamlNode::Kind::Scalar || node->scalar.empty()) {
        return lineError(node ? node->line : map.line,
                         std::string(owner) + " needs a " + std::string(key) + " value");
    }
    out = &node->scalar;
    return {};
}

std::string readParameters(const YamlNode& params, const PipelineTypeRow& row,
                           PipelineFilter& filter) {
    const std::string typeName(row.subtype.empty() ? row.kind : row.subtype);
    std::uint32_t seen = 0;
    for (std::size_t k = 0; k < params.keys.size(); ++k) {
        const YamlNode& value = params.items[k];
        if (!row.subtype.empty() && params.keys[k] == "type") {
            continue;
        }
        const std::optional<PipelineParam> param = pipelineParamByName(params.keys[k]);
        if (!param || ((row.required | row.optional) & paramBit(*param)) == 0) {
            return lineError(value.line, typeName + " takes no parameter '" + params.keys[k] + "'");
        }
        if (value.kind != YamlNode::Kind::Scalar) {
            return lineError(value.line, params.keys[k] + " must be a single value");
        }
        if (std::string problem = readPipelineParam(*param, value.scalar, filter);
            !problem.empty()) {
            return lineError(value.line, problem);
        }
        seen |= paramBit(*param);
    }
    for (int p = 0; p < kPipelineParamCount; ++p) {
        const auto param = static_cast<PipelineParam>(p);
        if ((row.required & paramBit(param)) != 0 && (seen & paramBit(param)) == 0) {
            return lineError(params.line,
                             typeName + " needs " + std::string(pipelineParamName(param)));
        }
    }
    if (std::string problem = pipelineFilterProblem(filter); !problem.empty()) {
        return lineError(params.line, problem);
    }
    return {};
}

std::string readFilter(const std::string& name, const YamlNode& node, PipelineFilter& filter) {
    filter.name = name;
    if (node.kind != YamlNode::Kind::Map) {
        return lineError(node.line,
                         "filter '" + name + "' must be a mapping with type and parameters");
    }
    for (std::size_t k = 0; k < node.keys.size(); ++k) {
        if (node.keys[k] != "type" && node.keys[k] != "parameters" &&
            node.keys[k] != "description") {
            return lineError(node.items[k].line, "unexpected key '" + node.keys[k] + "'");
        }
    }
    const std::string* kind = nullptr;
    if (std::string problem = scalarAt(node, "type", "filter '" + name + "'", kind);
        !problem.empty()) {
        return problem;
    }
    const YamlNode* params = node.find("parameters");
    if (params == nullptr || params->kind != YamlNode::Kind::Map) {
        return lineError(params ? params->line : node.line,
                         "filter '" + name + "' needs a parameters mapping");
    }
    const std::string* subtype = nullptr;
    if (pipelineKindHasSubtype(*kind)) {
        if (std::string problem = scalarAt(*params, "type", *kind, subtype); !problem.empty()) {
            return problem;
        }
    }
    const PipelineTypeRow* row = pipelineTypeByNames(*kind, subtype ? *subtype : "");
    if (row == nullptr) {
        const YamlNode* typeNode = subtype ? params->find("type") : node.find("type");
        return lineError(typeNode->line, "unknown filter type '" + *kind +
                                             (subtype ? " " + *subtype : std::string()) + "'");
    }
    filter.type = row->type;
    return readParameters(*params, *row, filter);
}

std::string readChannel(const YamlNode& node, std::vector<int>& channels) {
    const std::optional<double> value =
        node.kind == YamlNode::Kind::Scalar ? parseNumber(node.scalar) : std::nullopt;
    if (!value || *value != std::floor(*value) || *value < 0 || *value > kMaxChannel) {
        return lineError(
            node.line, "a channel must be a whole number within 0.." + std::to_string(kMaxChannel));
    }
    channels.push_back(static_cast<int>(*value));
    return {};
}

std::string readStep(const YamlNode& node, const std::vector<PipelineFilter>& filters,
                     PipelineStep& step) {
    const YamlNode* channel = node.find("channel");
    const YamlNode* channels = node.find("channels");
    if ((channel == nullptr) == (channels == nullptr)) {
        return lineError(node.line, "a Filter step needs either channel or channels");
    }
    if (channels != nullptr && channels->kind != YamlNode::Kind::List) {
        return lineError(channels->line, "channels must be a list");
    }
    for (const YamlNode& item : channel ? std::span(channel, 1) : std::span(channels->items)) {
        if (std::string problem = readChannel(item, step.channels); !problem.empty()) {
            return problem;
        }
    }
    const YamlNode* names = node.find("names");
    if (names == nullptr || names->kind != YamlNode::Kind::List) {
        return lineError(names ? names->line : node.line, "a Filter step needs a names list");
    }
    for (const YamlNode& item : names->items) {
        const bool known = item.kind == YamlNode::Kind::Scalar &&
                           std::any_of(filters.begin(), filters.end(), [&](const auto& filter) {
                               return filter.name == item.scalar;
                           });
        if (!known) {
            return lineError(item.line, "no filter is named '" + item.scalar + "'");
        }
        step.names.push_back(item.scalar);
    }
    return {};
}

std::string readPipeline(const YamlNode& node, PipelineConfig& config) {
    if (isEmpty(node)) {
        return {};
    }
    if (node.kind != YamlNode::Kind::List) {
        return lineError(node.line, "pipeline must be a list of steps");
    }
    for (const YamlNode& item : node.items) {
        const YamlNode* type = item.kind == YamlNode::Kind::Map ? item.find("type") : nullptr;
        if (type == nullptr) {
            return lineError(item.line, "a pipeline step needs a type");
        }
        if (type->scalar != "Filter") {
            continue;  // mixers and processors are not the tuner's business
        }
        PipelineStep step;
        if (std::string problem = readStep(item, config.filters, step); !problem.empty()) {
            return problem;
        }
        config.pipeline.push_back(std::move(step));
    }
    return {};
}

std::string readFilters(const YamlNode& node, PipelineConfig& config) {
    if (isEmpty(node)) {
        return {};
    }
    if (node.kind != YamlNode::Kind::Map) {
        return lineError(node.line, "filters must be a mapping of names to filters");
    }
    for (std::size_t k = 0; k < node.keys.size(); ++k) {
        PipelineFilter filter;
        if (std::string problem = readFilter(node.keys[k], node.items[k], filter);
            !problem.empty()) {
            return problem;
        }
        config.filters.push_back(std::move(filter));
    }
    return {};
}

void writeFilter(const PipelineFilter& filter, std::string& out) {
    const PipelineTypeRow& row = pipelineTypeRow(filter.type);
    out += "  " + yamlScalar(filter.name) + ":\n";
    out += "    type: " + std::string(row.kind) + "\n    parameters:\n";
    if (!row.subtype.empty()) {
        out += "      type: " + std::string(row.subtype) + '\n';
    }
    for (int p = 0; p < kPipelineParamCount; ++p) {
        const auto param = static_cast<PipelineParam>(p);
        if (((row.required | row.optional) & paramBit(param)) == 0) {
            continue;
        }
        if (const std::optional<std::string> text = pipelineParamText(param, filter)) {
            out += "      " + std::string(pipelineParamName(param)) + ": " + *text + '\n';
        }
    }
}

template <typename T, typename Format>
std::string flowList(const std::vector<T>& items, Format format) {
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k) {
        out += (k == 0 ? "" : ", ") + format(items[k]);
    }
    return out + ']';
}

}  // namespace

Parsed<PipelineConfig> parsePipelineYaml(std::string_view text) {
    using Result = Parsed<PipelineConfig>;
    if (std::string problem = textProblem(text); !problem.empty()) {
        return Result::failure(std::move(problem));
    }
    Parsed<YamlNode> document = parseYamlDocument(text, kKeptKeys);
    if (!document) {
        return Result::failure(std::move(document.error));
    }
    const YamlNode* filters = document.value->find("filters");
    const YamlNode* pipeline = document.value->find("pipeline");
    if (filters == nullptr && pipeline == nullptr) {
        return Result::failure("the file has neither filters nor pipeline");
    }
    PipelineConfig config;
    std::string problem = filters ? readFilters(*filters, config) : std::string();
    if (problem.empty() && pipeline != nullptr) {
        problem = readPipeline(*pipeline, config);
    }
    if (!problem.empty()) {
        return Result::failure(std::move(problem));
    }
    return Result::success(std::move(config));
}

Parsed<PipelineConfig> readPipelineYamlFile(const std::filesystem::path& path) {
    return readTextFile(path, kMaxSettingsTextSize, &parsePipelineYaml);
}

std::string pipelineYaml(const PipelineConfig& config) {
    std::string out = config.filters.empty() ? "filters: {}\n" : "filters:\n";
    for (const PipelineFilter& filter : config.filters) {
        writeFilter(filter, out);
    }
    out += config.pipeline.empty() ? "pipeline: []\n" : "pipeline:\n";
    for (const PipelineStep& step : config.pipeline) {
        out += "  - type: Filter\n";
        out += "    channels: " + flowList(step.channels, [](int c) { return std::to_string(c); }) +
               '\n';
        out += "    names: " +
               flowList(step.names, [](const std::string& n) { return yamlScalar(n); }) + '\n';
    }
    return out;
}

}  // namespace oberin
