#pragma once

#include <array>

namespace oberin {

// One second-order section: numerator b0, b1, b2 and denominator 1, a1, a2. The leading
// denominator coefficient is always taken as 1; a[0] is never read.
struct Biquad {
    std::array<double, 3> b{};
    std::array<double, 3> a{1.0, 0.0, 0.0};
    bool operator==(const Biquad&) const = default;
};

struct ComplexValue {
    double re;
    double im;
};

// p0 + p1*x + p2*x^2 at x = e^(-jw) = cos w - j sin w, by Horner's rule from the highest power
// down. The operations are those of the complex form, in the same order, so the result carries
// the same rounding as a complex evaluation.
inline ComplexValue evalSectionPolynomial(double p0, double p1, double p2, double cosW,
                                          double sinW) {
    const double tRe = p2 * cosW + p1;
    const double tIm = -(p2 * sinW);
    return {tRe * cosW + tIm * sinW + p0, tIm * cosW - tRe * sinW};
}

// The squared magnitude of the polynomial at e^(-jw), in real arithmetic; the numerator's
// over the denominator's is |H|^2.
inline double polynomialPower(double p0, double p1, double p2, double cosW, double sinW) {
    const ComplexValue v = evalSectionPolynomial(p0, p1, p2, cosW, sinW);
    return v.re * v.re + v.im * v.im;
}

}  // namespace oberin
