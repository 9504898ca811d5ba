#pragma once

#include <array>

namespace oberin {

// One second-order section: numerator b0, b1, b2 and denominator 1, a1, a2. The leading
// denominator coefficient is always taken as 1; a[0] is never read.
struct Biquad {
    std::array<double, 3> b{};
    std::array<double, 3> a{1.0, 0.0, 0.0};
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

// Squared magnitudes of a section's numerator and denominator, in real arithmetic; |H|^2 is
// their ratio.
struct SectionPowers {
    double num;
    double den;
};

inline SectionPowers sectionPowers(const Biquad& s, double cosW, double sinW) {
    const ComplexValue n = evalSectionPolynomial(s.b[0], s.b[1], s.b[2], cosW, sinW);
    const ComplexValue d = evalSectionPolynomial(1.0, s.a[1], s.a[2], cosW, sinW);
    return {n.re * n.re + n.im * n.im, d.re * d.re + d.im * d.im};
}

}  // namespace oberin
