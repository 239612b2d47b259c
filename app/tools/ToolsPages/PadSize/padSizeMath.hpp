// Arithmetic of the pad size calculator, free of display code.
#pragma once

#include <optional>
#include <string>

namespace app::padSize {

// x to n decimals, halves upward.
double roundTo(double x, int n = 0);

// Quick converter: the other field's text for a typed text ("" when the
// typed text is no number).
std::string tonnesToKnText(const std::string& tonnesText);
std::string knToTonnesText(const std::string& knText);

// Gross lifting moment Ma in kNm from R (m), C (kg), r (m), W (kg).
double grossMoment(double R, double C, double r, double W);
// The live Ma text: "" unless all four texts read as numbers.
std::string momentText(const std::string& R, const std::string& C, const std::string& r, const std::string& W);

// The offset field after an edit: its new text, or nothing when it stays as typed.
std::optional<std::string> clampOffset(const std::string& spanText, const std::string& offsetText);
// The same on Next, where a trailing point no longer spares the offset; an
// offset typed before a span that reads as a number is left for the alert.
std::optional<std::string> clampOffsetOnNext(const std::string& spanText, const std::string& offsetText);
double cappedOffset(double e);
// Auxiliary stabilisers are present unless the aux span text is exactly "0".
bool auxPresent(const std::string& auxSpanText);

struct Forces {
  double kN, t, area;  // as shown, rounded or cut
};
// Page 4: the main (crane) stabiliser.
Forces mainForces(double Ma, double S, double e, double GBP);
// Page 6: the auxiliary stabiliser.
Forces auxForces(double Ma, double Sa, double e, double d, double GBP);
// Unrounded auxiliary force, as the final page works it.
double auxForce(double Ma, double Sa, double e, double d);

struct Pad {
  double side, diameter;  // to two decimals
};
Pad padFor(double area);

}  // namespace app::padSize
