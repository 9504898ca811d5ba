#pragma once

#include <string>
#include <string_view>

namespace oberin {

// Numbers in the texts of edit boxes, independent of the process locale: the GUI toolkit
// switches the C locale to the user's, under which printf and strtod would read and write
// "2,5" where the boxes and the unit's logs use "2.5".

// The leading real number of a text as the usual C conversion reads it (blanks, a sign, digits
// with one decimal point, an exponent); 0 when the text starts with none ("abc", "", ".").
double leadingReal(std::string_view text);

// `value` with `decimals` digits after the point, rounded as printf's "%.Nf" rounds; a value
// that rounds to zero is written without a minus sign ("0.0", never "-0.0").
std::string fixedText(double value, int decimals);

}  // namespace oberin
