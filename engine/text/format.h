// Number formatting as the game's screens and diagnostic lines show numbers: cash in general
// notation, countdowns and best times as minutes:seconds, whole numbers, shortest doubles.
//
// Rules (those of the common component engine's default number-to-text conversion):
// - format_g7(float): general decimal notation with up to 7 significant digits. The float's
//   value is first written to 15 significant digits and that decimal is rounded to 7, halves
//   away from zero (1234566.5 → "1234567"). Trailing zeros are dropped. Fixed notation while the
//   decimal exponent e of the rounded value has -5 < e < 7 (0.0001 → "0.0001", 1234567 →
//   "1234567"), otherwise scientific with a capital E, a sign and at least two exponent digits
//   (12345678 → "1.234568E+07", 0.00001 → "1E-05"). NaN → "NaN", infinities → "Infinity" and
//   "-Infinity". Negative zero shows as "0": a screen never shows "-0".
// - format_min_sec(int): minutes, a colon, seconds; each at least two digits ("02:05",
//   "100:00"). A negative count shows "00:00" (a countdown that passed zero this frame).
//   format_min_sec(double) takes whole seconds by truncation first (125.7 → "02:05"); NaN and
//   negatives show "00:00", values past the int range clamp to it.
// - format_int: plain decimal, a minus sign when negative, no grouping, no leading zeros.
// - format_shortest(double): the shortest decimal that reads back as the same double
//   (std::from_chars or strtod), in fixed or scientific form, whichever is shorter; the exponent
//   is written with a capital E like the float form ("1E+20"). "-0" stays "-0" so that it reads
//   back exactly; NaN and infinities as in format_g7 (they read back too).
//
// Every function has a variant that writes into the caller's string, replacing its contents and
// reusing its capacity: once a widget's string has grown to the text's length, a steady-state
// frame formats into it without touching the heap. append_int adds to the end instead (composed
// preference keys such as "Star" + level).
#pragma once

#include <cstdint>
#include <string>

namespace nr {

std::string format_g7(float value);
void format_g7(float value, std::string& out);

std::string format_min_sec(int total_seconds);
void format_min_sec(int total_seconds, std::string& out);
std::string format_min_sec(double seconds);
void format_min_sec(double seconds, std::string& out);

std::string format_int(int64_t value);
void format_int(int64_t value, std::string& out);
void append_int(std::string& out, int64_t value);

std::string format_shortest(double value);
void format_shortest(double value, std::string& out);

}  // namespace nr
