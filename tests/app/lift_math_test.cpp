// Arithmetic of the lift-planning tools, by tables of cases.
#include <functional>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/ToolsPages/PadSize/padSizeMath.hpp"
#include "tools/ToolsPages/ReadyReckoner/readyReckonerMath.hpp"
#include "tools/ToolsPages/SailWind/sailWindMath.hpp"
#include "tools/ToolsPages/SlingerSelector/slingerMath.hpp"
#include "shell/numberText.hpp"

using namespace app;

// The cases fit a factor of 9.81: 10 t gives 98.1 kN, and 100 kN gives 100 / 9.81 = 10.1937, shown
// as 10.19. An empty text or a lone point converts to an empty text, while zero is a value and
// shows "0".
TEST(PadSizeMath, Converter) {
  struct Case {
    std::string typed, tToKn, knToT;
  } cases[] = {{"10", "98.1", "1.02"}, {"100", "981", "10.19"}, {"98.1", "962.36", "10"},
               {"", "", ""},        {".", "", ""},           {"0", "0", "0"}};
  for (auto& c : cases) {
    EXPECT_EQ(padSize::tonnesToKnText(c.typed), c.tToKn) << c.typed;
    EXPECT_EQ(padSize::knToTonnesText(c.typed), c.knToT) << c.typed;
  }
}

// The text is rounded to two decimals but the number is not, because the later force calculations
// start from 164.808 rather than 164.81. One unreadable input empties the whole text; four zeros
// are valid and still show a moment.
TEST(PadSizeMath, MomentTextAndUnroundedValue) {
  EXPECT_EQ(padSize::momentText("10", "1000", "1", "2000"), "164.81 kNm");
  EXPECT_DOUBLE_EQ(padSize::grossMoment(10, 1000, 1, 2000), 164.808);
  EXPECT_EQ(padSize::momentText("10", "1000", "1", ""), "");
  EXPECT_EQ(padSize::momentText("10", ".", "1", "2000"), "");
  EXPECT_EQ(padSize::momentText("0", "0", "0", "0"), "0 kNm");
}

TEST(PadSizeMath, OffsetClamp) {
  struct Case {
    std::string span, offset;
    std::optional<std::string> out;  // nothing: left as typed
  } cases[] = {
      {"3", "2", "1.49"},     {"3", "1.234", "1.23"}, {"3", "1.499", "1.49"}, {"3", "1.0", "1"},
      {"3", "1.20", "1.2"},   {"3", "2.", std::nullopt}, {"3", ".", std::nullopt}, {"3", "", std::nullopt},
      {"3.05", "2", "1.515"}, {"0", "5", "-0.01"},    {"0", "0", "-0.01"},    {"", "1", ""},
      {".", "1", ""},         {"2", "1.49", "0.99"},  {"6", "2.5", "2.5"},    {"5", "1.999", "2"},
  };
  for (auto& c : cases) EXPECT_EQ(padSize::clampOffset(c.span, c.offset), c.out) << c.span << " / " << c.offset;
}

// The cap replaces offsets of 2 and more with 1.99, yet leaves 1.999 as it is. Presence of the
// auxiliary is decided on the text, not its value: only "0" among these means none, while "0.0"
// and an empty text count as present.
TEST(PadSizeMath, CapAndAuxPresence) {
  EXPECT_EQ(padSize::cappedOffset(2), 1.99);
  EXPECT_EQ(padSize::cappedOffset(2.5), 1.99);
  EXPECT_EQ(padSize::cappedOffset(1.999), 1.999);
  for (const char* t : {"0.0", "00", "0.", "", "4"}) EXPECT_TRUE(padSize::auxPresent(t)) << t;
  EXPECT_FALSE(padSize::auxPresent("0"));
}

// The main force is Ma / (S/2 - e): 164.808 / (2.5 - 0.5) = 82.404. The auxiliary one divides by
// the diagonal of Sa/2 - e and d: for 4, 0.5 and 3 that is sqrt(1.5² + 3²) = 3.354, giving 49.14.
// Where both reach 329.62 kN, the tonnes and areas still differ in the last digit, so one set of
// expected values cannot serve for both.
TEST(PadSizeMath, ForcesAndPads) {
  const double Ma = 164.808, GBP = 200;
  struct Case {
    double S, Sa, e, d;
    padSize::Forces main, aux;
  } cases[] = {
      {5, 0, 0.5, 0, {82.4, 8.4, 0.41}, {329.62, 33.58, 1.65}},
      {5, 4, 0.5, 3, {82.4, 8.4, 0.41}, {49.14, 5, 0.25}},
      {6, 4, 2.5, 0.5, {329.62, 33.59, 1.64}, {233.07, 23.75, 1.17}},
  };
  for (auto& c : cases) {
    auto m = padSize::mainForces(Ma, c.S, c.e, GBP);
    auto a = padSize::auxForces(Ma, c.Sa, c.e, c.d, GBP);
    EXPECT_EQ(plainNumber(m.kN), plainNumber(c.main.kN));
    EXPECT_EQ(plainNumber(m.t), plainNumber(c.main.t));
    EXPECT_EQ(plainNumber(m.area), plainNumber(c.main.area));
    EXPECT_EQ(plainNumber(a.kN), plainNumber(c.aux.kN));
    EXPECT_EQ(plainNumber(a.t), plainNumber(c.aux.t));
    EXPECT_EQ(plainNumber(a.area), plainNumber(c.aux.area));
  }
  // The final page: areas from the shown main force and the capped offset.
  auto crane = padSize::padFor(82.4 / GBP);
  // The side is the root of the area, sqrt(0.412) = 0.642, and the diameter is that of a circle of
  // equal area, 2 * sqrt(0.412 / pi) = 0.724.
  EXPECT_EQ(plainNumber(crane.side), "0.64");
  EXPECT_EQ(plainNumber(crane.diameter), "0.72");
  auto aux = padSize::padFor(padSize::auxForce(Ma, 4, 0.5, 3) / GBP);
  EXPECT_EQ(plainNumber(aux.side), "0.5");
  EXPECT_EQ(plainNumber(aux.diameter), "0.56");
  // Capping matters here: offset 1.99 leaves a diagonal of about 0.5 and a side of 1.28, whereas
  // 2.5 uncapped would give 0.707 and a side of 1.08.
  auto capped = padSize::padFor(padSize::auxForce(Ma, 4, padSize::cappedOffset(2.5), 0.5) / GBP);
  EXPECT_EQ(plainNumber(capped.side), "1.28");
  EXPECT_EQ(plainNumber(capped.diameter), "1.45");
}

// A value that is not finite is shown as a dash, and only where it arises: zero ground pressure
// spoils the area but not the force. Half the span equal to the offset makes the main divisor
// zero, and the auxiliary one also needs a distance of 0. A negative area has no real root.
TEST(PadSizeMath, DivisorsOfZeroShowNoInfOrNan) {
  auto zeroGround = padSize::mainForces(164.808, 5, 0.5, 0);
  EXPECT_EQ(plainNumber(zeroGround.area), "\u2014");
  EXPECT_EQ(plainNumber(zeroGround.kN), "82.4");
  EXPECT_EQ(plainNumber(padSize::mainForces(164.808, 3, 1.5, 200).kN), "\u2014");
  EXPECT_EQ(plainNumber(padSize::mainForces(0, 3, 1.5, 0).area), "\u2014");
  EXPECT_EQ(plainNumber(padSize::auxForces(164.808, 3, 1.5, 0, 200).t), "\u2014");
  auto neg = padSize::padFor(-1);
  EXPECT_EQ(plainNumber(neg.side), "\u2014");
  EXPECT_EQ(plainNumber(neg.diameter), "\u2014");
}

// The cases fit vmax * sqrt(1.2 * m / (Ap * Cw)), never above vmax: 12.5 * sqrt(2.4 / 8) = 6.85.
// With no area the cap decides, unless mass or vmax is zero too, which leaves an undefined product
// or quotient. A capped 12.345 keeps its third decimal.
TEST(SailWindMath, PermissibleSpeed) {
  struct Case {
    double Cw, m, Ap, vmax;
    std::string shown;
  } cases[] = {
      {2, 2, 4, 12.5, "6.85"},     {0.1, 10, 1, 12, "12"},  {0.1, 10, 1, 12.345, "12.345"},
      {0.1, 10, 1, 12.5, "12.5"},  {1, 0, 4, 12, "0"},      {1, 5, 0, 12, "12"},
      {1, 0, 0, 12, "\u2014"},     {1, 5, 0, 0, "\u2014"},  {0, 0, 0, 0, "\u2014"},
  };
  for (auto& c : cases)
    EXPECT_EQ(plainNumber(sailWind::permissibleSpeed(c.m, c.Ap, c.Cw, c.vmax)), c.shown)
        << c.Cw << " " << c.m << " " << c.Ap << " " << c.vmax;
  EXPECT_EQ(sailWind::sailShapeCoefficients[5], 0.1);
}

// Each band includes its upper end: 10 keeps the speed, 10.01 already raises it to 11, and 60 is
// the last height with a result. Zero, infinity and NaN give no value.
TEST(SailWindMath, HeightBands) {
  struct Case {
    double h;
    std::optional<std::string> shown;
  } cases[] = {{25, "11.7"}, {10, "10"},   {10.01, "11"}, {60, "12.9"},      {60.01, std::nullopt},
               {0, std::nullopt}, {0.001, "10"}, {40, "12.2"}, {50, "12.6"}, {30, "11.7"}};
  for (auto& c : cases) {
    auto v = sailWind::revisedSpeed(10, c.h);
    // This must stop the test on a mismatch, since the expected text is dereferenced below
    // whenever a speed came back.
    ASSERT_EQ(v.has_value(), c.shown.has_value()) << c.h;
    if (v) EXPECT_EQ(plainNumber(*v), *c.shown) << c.h;
  }
  EXPECT_FALSE(sailWind::revisedSpeed(10, std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(sailWind::revisedSpeed(10, std::nan("")));
}

TEST(ReadyReckonerMath, ClassTenAcrossTheBands) {
  struct Case {
    double C, s;
    std::string shown;
  } cases[] = {{10, 6, "53.58"},    {10, 4.99, "58.85"}, {10, 5, "60.50"},  {10, 5.5, "57.52"},
               {10, 6.5, "50.25"},  {10, 6.51, "48.43"}, {10, 7, "45.64"},  {10, 7.01, "43.83"},
               {80, 6, "428.66"},   {0, 3, "0.00"},      {10, 0, "\u2014"}, {0, 0, "\u2014"}};
  for (auto& c : cases)
    EXPECT_EQ(formatTwoDecimals(readyReckoner::stabiliserLoad(c.C, c.s)), c.shown) << c.C << " " << c.s;
}

// Each product and sum rounded on its own, in the order written: a fused
// multiply-add skips a rounding and changes these last digits.
TEST(ToolMath, EveryStepRoundsOnItsOwn) {
  // These inputs sit where the last bit decides the shown text. The baseline of 0.1 and 0.105 is
  // exactly 0.145, halfway between two texts; equal length and baseline must cancel to zero, as a
  // tiny negative remainder under the root would show a dash.
  struct Case {
    std::function<double()> value;
    std::string shown, fusedShows;
  } cases[] = {
      {[] { return readyReckoner::stabiliserLoad(7, 5); }, "42.34", "42.35"},
      {[] { return readyReckoner::stabiliserLoad(14, 5); }, "84.69", "84.70"},
      {[] { return readyReckoner::stabiliserLoad(14, 2.5); }, "155.05", "155.04"},
      {[] { return slinger::baseline(0.1, 0.105); }, "0.15", "0.14"},
      {[] { return slinger::baseline(0.315, 0.42); }, "0.53", "0.52"},
      {[] { return slinger::hookHeight(0.05, 0.05); }, "0.00", "\u2014"},
  };
  for (auto& c : cases) EXPECT_EQ(formatTwoDecimals(c.value()), c.shown) << "a fused build shows " << c.fusedShows;
}

TEST(SlingerMath, LengthsAnglesAndCapacities) {
  EXPECT_EQ(formatTwoDecimals(slinger::baseline(3, 4)), "5.00");
  EXPECT_EQ(formatTwoDecimals(slinger::sling90(5)), "7.07");
  EXPECT_EQ(formatTwoDecimals(slinger::baseline(1, 1)), "1.41");
  // Feeding in the rounded baseline 1.41 gives 1.99; the unrounded root of 2 would give 2.00.
  EXPECT_EQ(formatTwoDecimals(slinger::sling90(1.41)), "1.99");

  // The height is sqrt(L² - c²) and the angle 2 * asin(c / L) in degrees: 10 and 5 give 8.66 and
  // 60. A sling shorter than c has neither. With both zero the height is 0 but the angle is 0 / 0,
  // hence the dash.
  struct Hook {
    double L, c;
    std::string height, angle;
  } hooks[] = {{7.07, 5, "5.00", "90"},         {10, 5, "8.66", "60"},          {5, 5, "0.00", "180"},
               {1.99, 1.41, "1.40", "90"},      {4, 5, "\u2014", "\u2014"},     {0, 5, "\u2014", "\u2014"},
               {0, 0, "0.00", "\u2014"},        {3, 0, "3.00", "0"}};
  for (auto& h : hooks) {
    EXPECT_EQ(formatTwoDecimals(slinger::hookHeight(h.L, h.c)), h.height) << h.L << " " << h.c;
    EXPECT_EQ(plainNumber(slinger::includedAngle(h.c, h.L)), h.angle) << h.L << " " << h.c;
  }

  struct Load {
    double W;
    std::string perSling, choked;
  } loads[] = {{10, "4.76", "5.95"}, {2.1, "1.00", "1.25"}, {1, "0.48", "0.60"}, {0, "0.00", "0.00"}};
  for (auto& l : loads) {
    double p = slinger::capacityPerSling(l.W);
    EXPECT_EQ(formatTwoDecimals(p), l.perSling) << l.W;
    // The choked figure is worked from the shown text read back, not from the unrounded capacity:
    // 10 / 2.1 shows 4.76, and 4.76 * 1.25 = 5.95.
    EXPECT_EQ(formatTwoDecimals(slinger::chokedCapacity(*readNumber(formatTwoDecimals(p)))), l.choked);
  }
}
