#include "response/cookbook_sections.h"

#include <cmath>
#include <numbers>

namespace oberin {

Biquad cookbookSection(CookbookKind kind, double fs, double f0, double gainDb, double q) {
    const double w0 = 2.0 * std::numbers::pi * f0 / fs;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double big = std::pow(10.0, gainDb / 40.0);
    const double root = 2.0 * std::sqrt(big) * alpha;
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (kind) {
        case CookbookKind::Peaking:
            b0 = 1 + alpha * big, b1 = -2 * c, b2 = 1 - alpha * big;
            a0 = 1 + alpha / big, a1 = -2 * c, a2 = 1 - alpha / big;
            break;
        case CookbookKind::LowShelf:
            b0 = big * ((big + 1) - (big - 1) * c + root);
            b1 = 2 * big * ((big - 1) - (big + 1) * c);
            b2 = big * ((big + 1) - (big - 1) * c - root);
            a0 = (big + 1) + (big - 1) * c + root;
            a1 = -2 * ((big - 1) + (big + 1) * c);
            a2 = (big + 1) + (big - 1) * c - root;
            break;
        case CookbookKind::HighShelf:
            b0 = big * ((big + 1) + (big - 1) * c + root);
            b1 = -2 * big * ((big - 1) + (big + 1) * c);
            b2 = big * ((big + 1) + (big - 1) * c - root);
            a0 = (big + 1) - (big - 1) * c + root;
            a1 = 2 * ((big - 1) - (big + 1) * c);
            a2 = (big + 1) - (big - 1) * c - root;
            break;
        case CookbookKind::LowPass:
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case CookbookKind::HighPass:
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case CookbookKind::Notch:
            b0 = 1, b1 = -2 * c, b2 = 1;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
        case CookbookKind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            break;
    }
    return {{b0 / a0, b1 / a0, b2 / a0}, {1.0, a1 / a0, a2 / a0}};
}

}  // namespace oberin
