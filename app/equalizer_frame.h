#pragma once

#include <QFrame>

namespace oberin {

// Stands in the place named "equalizer" until the graph control is built: the empty response
// plot (logarithmic 20 Hz - 20 kHz, -20 to +20 dB) so the window keeps its proportions.
class EqualizerFrame : public QFrame {
    Q_OBJECT

public:
    explicit EqualizerFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace oberin
