#include "correlations/RangeNote.h"

#include "core/Numbers.h"

namespace kolvane::correlations {

namespace {

// A unit after its number: "50 mm", but "5%" as the design checks write it.
void AppendUnit(std::string& text, std::string_view unit) {
  if (unit.empty()) return;
  if (unit != "%") text += ' ';
  text += unit;
}

std::string Quantity(std::string_view what, std::string_view value, std::string_view unit) {
  std::string text(what);
  text += ' ';
  text += value;
  AppendUnit(text, unit);
  return text;
}

std::string Bound(double bound, std::string_view unit) {
  std::string text = FormatGeneral(bound, 4, 0);
  AppendUnit(text, unit);
  return text;
}

}  // namespace

std::string_view CorrelationTitle(Correlation c) {
  switch (c) {
    case Correlation::Fair:
      return "Fair";
    case Correlation::KisterHaas:
      return "Kister-Haas";
    case Correlation::DowncomerCapacity:
      break;
  }
  return "降液管负荷";
}

std::string_view CorrelationSource(Correlation c) {
  switch (c) {
    case Correlation::Fair:
      return "J. R. Fair, Petro/Chem Engineer 33(10), 45 (1961); 拟合: Lygeros, Magoulas, "
             "Hydrocarbon Processing 65(12), 43 (1986)";
    case Correlation::KisterHaas:
      return "H. Z. Kister, J. R. Haas, Chem. Eng. Prog. 86(9), 63 (1990); h_ct: Jeronimo, "
             "Sawistowski, Trans. IChemE 51, 265 (1973)";
    case Correlation::DowncomerCapacity:
      break;
  }
  return "Glitsch Ballast Tray Design Manual, Bulletin 4900 (1993); H. Z. Kister, Distillation "
         "Design (1992), 第 6 章";
}

std::string_view CorrelationKey(Correlation c) {
  switch (c) {
    case Correlation::Fair:
      return "fair";
    case Correlation::KisterHaas:
      return "kisterHaas";
    case Correlation::DowncomerCapacity:
      break;
  }
  return "downcomerCapacity";
}

void RangeCheck::AtLeast(std::string_view what, double value, double low, std::string_view unit) {
  if (value < low) {
    Note(Quantity(what, FormatBesideBound(value, low), unit) + " 低于 " + Bound(low, unit));
  }
}

void RangeCheck::AtMost(std::string_view what, double value, double high, std::string_view unit) {
  if (value > high) {
    Note(Quantity(what, FormatBesideBound(value, high), unit) + " 高于 " + Bound(high, unit));
  }
}

void RangeCheck::AtMostNamed(std::string_view what, double value, std::string_view boundName,
                             double high, std::string_view unit) {
  if (value > high) {
    Note(Quantity(what, FormatBesideBound(value, high), unit) + " 高于" + std::string(boundName) +
         " (" + Bound(high, unit) + ")");
  }
}

void RangeCheck::Within(std::string_view what, double value, double low, double high,
                        std::string_view unit) {
  AtLeast(what, value, low, unit);
  AtMost(what, value, high, unit);
}

}  // namespace kolvane::correlations
