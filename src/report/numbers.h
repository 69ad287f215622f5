// The text of the report's shares and decimal averages: plain ASCII, "." as the point, no locale.
#pragma once

#include <cstdint>

// Each writes into out, which holds kValueTextCap bytes or more, and returns out.

// The share of part in whole, in percent with one decimal: "-" for a part of
// 0, "x" when either is negative, "*" for a whole of 0. Not capped at 100.
char* FormatShare(int32_t part, int32_t whole, char* out);
// value rounded to decimals places (see RoundDecimal), shown with exactly that many;
// an exponent form (see NumberText) is left as it is.
char* FormatDecimal(double value, int decimals, char* out);
// Half up for values of 0 or more, cut toward zero for negative ones, the
// decision resting on the one digit after the last kept one.
double RoundDecimal(double value, int decimals);
// The shortest decimal text with at most 15 significant digits: fixed from
// 0.0001 to below 10^15, otherwise d.dddddddddddddde+NNN / e-NN.
char* NumberText(double value, char* out);
