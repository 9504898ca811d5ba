#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <span>

#include "graph/graph_overlays.h"
#include "graph/label_text_style.h"
#include "model/audio_constants.h"
#include "response/calibration_plot_geometry.h"
#include "ui/skin_control.h"

namespace oberin {

// The calibration graph: display only. It shows, per output channel, the correction curve the
// unit proposes (512 points on the response grid) and the response it measured (121 points),
// on a 20 Hz - 20 kHz, +20 to -20 dB plot with its axis values and a legend. It keeps its own
// copy of what it shows.
class UIEqualizerAc : public ui::SkinControl {
    Q_OBJECT

public:
    static constexpr int kMaxChannels = 8;
    // Correction colours of channels 0-7; the measured colours are a shade darker.
    static constexpr std::array<uint32_t, kMaxChannels> kCorrectionColors = {
        0xFFFF0000, 0xFFFF8040, 0xFFFFFF37, 0xFFB7FF4A,
        0xFF00AEAE, 0xFF0000E3, 0xFF8600FF, 0xFFF00078};
    static constexpr std::array<uint32_t, kMaxChannels> kMeasuredColors = {
        0xFFEF0000, 0xFFEF7030, 0xFFEFEF27, 0xFFA7EF3A,
        0xFF009E9E, 0xFF0000D3, 0xFF7600EF, 0xFFE00068};

    explicit UIEqualizerAc(QWidget* parent = nullptr);

    static QString className() { return QStringLiteral("UIEqualizerAc"); }

    // `n` channels of 512 points, channel c at offset c x 512; `visible` one flag per channel.
    // Ignored when n <= 0. The unused integer of the skin's call is left out.
    void SetEqCurves(std::span<const double> freq, std::span<const double> db, int n,
                     std::span<const uint8_t> visible);
    // `n` channels of 121 points, channel c at offset c x 121. Ignored when n <= 0.
    void SetMeasuredCurves(std::span<const double> freq, std::span<const double> db, int n,
                           std::span<const uint8_t> visible);
    void SetAttribute(const QString& name, const QString& value);

    int measuredChannelCount() const { return measured_.count; }
    bool eqVisible(int channel) const { return eq_.visible.at(static_cast<size_t>(channel)) != 0; }
    bool measuredVisible(int channel) const {
        return measured_.visible.at(static_cast<size_t>(channel)) != 0;
    }
    const LabelTextStyle& textStyle() const { return text_; }
    PlotRect plotRect() const { return {0, 0, width(), height()}; }
    // The legend: for each channel shown, its correction (solid) and its measurement (dashed).
    const GraphOverlays& legend() const { return legend_; }
    std::vector<PlotRect> legendRows() const;
    // The axis texts with their boxes: level on the left, frequency along the bottom.
    std::vector<std::pair<QString, PlotRect>> axisTexts() const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    template <size_t Points>
    struct CurveSet {
        int count = 0;
        std::array<uint8_t, kMaxChannels> visible{};
        std::array<std::array<double, Points>, kMaxChannels> freq{};
        std::array<std::array<double, Points>, kMaxChannels> db{};

        void assign(std::span<const double> f, std::span<const double> d, int n,
                    std::span<const uint8_t> flags);
    };

    void updateLegend();
    QFont smallFont() const;

    LabelTextStyle text_;
    GraphOverlays legend_;
    CurveSet<kResponsePoints> eq_;
    CurveSet<kMeasuredPoints> measured_;
};

}  // namespace oberin
