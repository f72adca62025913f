#pragma once
// Shared pieces of the XY chart: colour conversion, integer rounding, tick choice, label text and
// the page layout used when a surface is printed. All of it is pure and tested directly.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "core/Colors.h"

namespace kolvane::chart {

// An axis colour that means "draw it in the background colour" (a colour equal to the background
// would hide the axis altogether).
inline constexpr TColor clAxisBackground = -255;

// 0xBBGGRR (or one of the system colours the project files know) to a Qt colour.
QColor ToQColor(TColor colour);
QRgb ToRgb(TColor colour);

// Pixel coordinate of a data value: clamped to the 16-bit range first so that far-away points
// cannot overflow the painter. NaN lands at the high end, off every surface.
int ClampToPixel(double v);

// A requested tick step with its mantissa forced to 1, 2 or 5; 0 for a step of 0 or below.
double NormaliseStep(double step);
// The largest number of label decimals a requested (normalised) step allows; 99 when automatic.
int StepDecimals(double step);

struct TickChoice {
  double lo = 0;  // shown range after the range mode
  double hi = 1;
  double major = 1;
  double minor = 0.2;
  int decimals = 0;
};

// Chooses the ticks of an axis len pixels long whose labels need slot pixels each.
// rangeMode 0 keeps [lo, hi], 1 widens it to the nearest minor tick, 2 to the nearest major tick.
TickChoice ChooseTicks(double lo, double hi, double step, int rangeMode, int slot, int len);

// Tick label: plain decimals (or exponent form), then the unit suffix.
std::string FormatTickLabel(double value, int decimals, bool plain, const std::string& suffix);

// Splits an axis title "Title|unit" into the title and the unit suffix of its labels.
struct AxisTitle {
  std::string title;
  std::string suffix;
};
AxisTitle SplitAxisTitle(const std::string& text);

enum class PageOrientation { Portrait, Landscape };

struct PrintLayout {
  PageOrientation orientation = PageOrientation::Landscape;
  int k = 0;  // integer enlargement; 0 when the picture does not fit
  QPoint origin;
};

// Portrait only when the picture is taller than wide.
PageOrientation PrintOrientation(QSize picture);
// Largest k that keeps k * picture within 90 % of the page, centred on it.
PrintLayout ComputePrintLayout(QSize picture, QSize page);

struct PrintRun {
  QRect rect;  // page pixels
  QRgb colour;
};
// Each row's runs of equal, not pure white pixels as page rectangles k pixels high.
std::vector<PrintRun> PrintRuns(const QImage& picture, const PrintLayout& layout);

}  // namespace kolvane::chart
