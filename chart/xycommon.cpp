/*
 * Converts project colours to Qt colours, clamps coordinates to 16-bit pixels, chooses tick steps
 * and ranges for an axis, formats tick labels and lays a picture out on a printed page.
 * ChooseTicks is the core: it normalises any requested step, shrinks a trial step until at least
 * two major ticks land on the axis, then, if the range mode asks, widens the ends with WidenLow or
 * WidenHigh. The print helpers are meant to run in order: PrintOrientation and ComputePrintLayout
 * give the enlargement k and origin that PrintRuns turns into page rectangles. No state is shared;
 * each result depends only on the arguments.
 */
#include "chart/xycommon.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace kolvane::chart {

// Only the three system colours in the switch get fixed RGB values; every other value,
// clAxisBackground included, is unpacked byte by byte below.
QRgb ToRgb(TColor colour) {
  switch (colour) {
    case clWindow:
      return qRgb(255, 255, 255);
    case clWindowText:
      return qRgb(0, 0, 0);
    case clBtnFace:
      return qRgb(240, 240, 240);
    default:
      break;
  }
  // The low byte is red, the next green, the third blue, and any top byte is dropped: 0x0000FF
  // gives qRgb(255, 0, 0).
  const auto c = static_cast<std::uint32_t>(colour);
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QColor ToQColor(TColor colour) {
  return QColor::fromRgb(ToRgb(colour));
}

int ClampToPixel(double v) {
  // Converting NaN to int is undefined, and std::clamp passes NaN through, so NaN is mapped to the
  // high end here.
  if (std::isnan(v)) return 32767;
  // nearbyint rounds half to even in the default mode: 2.5 gives 2, -1.5 gives -2, and 40000.7 is
  // clamped to 32767.
  return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}

namespace {

// 10^e computed so that negative powers are exact quotients (0.05 stays the double nearest 0.05).
double Pow10(int e) {
  double p = 1;
  for (int i = 0; i < std::abs(e); ++i)
    p *= 10;
  return e >= 0 ? p : 1 / p;
}

// Negative exponents divide by a whole power of ten, so Scaled(5, -2) is 5 / 100 and stays the
// double nearest 0.05.
double Scaled(double mantissa, int e) {
  return e >= 0 ? mantissa * Pow10(e) : mantissa / Pow10(-e);
}

}  // namespace

double NormaliseStep(double step) {
  // The inverted test also turns NaN into 0.
  if (!(step > 0) || !std::isfinite(step)) return 0;
  double m = step;
  int e = 0;
  // Brings the mantissa into [0.7, 7] while counting the exponent. Example: 0.03 becomes m = 3
  // with e = -2, which rounds to 2 and gives 0.02; 25 becomes 2.5 with e = 1, giving 20.
  while (m > 7 && e < 400) {
    m /= 10;
    ++e;
  }
  while (m < 0.7 && e > -400) {
    m *= 10;
    --e;
  }
  // (0.7, 1.4] rounds to 1, (1.4, 3.2] to 2 and (3.2, 7] to 5.
  const double rounded = m <= 1.4 ? 1 : m <= 3.2 ? 2 : 5;
  return Scaled(rounded, e);
}

int StepDecimals(double step) {
  if (step == 0) return 99;
  const double a = std::fabs(step);
  // The 1.001 factor keeps an exact power of ten from losing a digit: log10(0.1) is -1 and would
  // give 2 decimals, while log10(0.1001) truncates to 0 and gives 1. A step of 0.05 gives 2, and a
  // step of 20 gives -1.
  const int t = static_cast<int>(std::trunc(std::log10(1.001 * a)));
  return a >= 1 ? -t : 1 - t;
}

namespace {

int PixelAlong(double value, double lo, double hi, int len) {
  return ClampToPixel(len * (value - lo) / (hi - lo));
}

// Whether some multiple of step lands on the given pixel of the axis.
bool TickOnPixel(double step, double end, double lo, double hi, int len, int pixel) {
  if (!(step > 0)) return false;
  // Division can land one multiple off, so the neighbours on both sides are checked as well.
  const double k = std::floor(end / step);
  for (double m : {k - 1, k, k + 1}) {
    if (PixelAlong(m * step, lo, hi, len) == pixel) return true;
  }
  return false;
}

double WidenLow(double lo, double step) {
  if (lo == 0) return 0;
  // Truncation goes toward zero, so negative ends take one extra step down: lo -3.2 with step 1
  // gives -4, and lo 2.5 gives 2.
  double v = step * std::trunc(lo / step);
  if (lo < 0) v -= step;
  return v;
}

double WidenHigh(double hi, double step) {
  if (hi == 0) return 0;
  // hi 7.3 with step 2 truncates to 6, then rises to 8.
  double v = step * std::trunc(hi / step);
  if (hi > 0) v += step;
  return v;
}

}  // namespace

TickChoice ChooseTicks(double lo, double hi, double step, int rangeMode, int slot, int len) {
  if (lo > hi) std::swap(lo, hi);
  TickChoice t;
  t.lo = lo;
  t.hi = hi;
  const double span = hi - lo;
  // A zero, NaN or infinite span, or an empty axis, returns the ordered range with the default
  // ticks from TickChoice.
  if (!(span > 0) || !std::isfinite(span) || len <= 0) return t;

  // n is how many label slots fit on the axis; a slot below 1 counts as 1.
  const int n = len / std::max(slot, 1);
  const double s = NormaliseStep(step);
  double f = 1;
  // 0.8^200 leaves far more ticks than pixels; the bound only guards against a degenerate axis.
  for (int iteration = 0; iteration < 200; ++iteration) {
    // The trial step is scaled into [0.5, 5), and d counts the decimal shift, so w = 10^-d.
    // Example: span 100 over 400 pixels with 40-pixel slots gives n = 10 and v = 10. That becomes
    // v = 1 with d = -1 and w = 10, so major is 20 and minor 5. Majors from -20 to 100 then count
    // 6 on the axis, and the loop stops.
    double v = f * span / (std::max(n, 1) + 1e-6);
    int d = 0;
    while (v >= 5 && d > -400) {
      v /= 10;
      --d;
    }
    while (v < 0.5 && d < 400) {
      v *= 10;
      ++d;
    }
    const double w = Pow10(-d);
    double major, minor;
    if (v >= 2) {
      major = 5 * w;
      minor = w;
    } else if (v >= 1) {
      major = 2 * w;
      minor = w / 2;
    } else {
      major = w;
      minor = w / 5;
    }
    int count = 0;
    // Bounded by steps, not by ticks found: far from zero ++k stops moving k.
    double k = std::trunc(lo / major - 1);
    for (int step = 0; step < 100000; ++step, ++k) {
      const int p = PixelAlong(k * major, lo, hi, len);
      if (p > len) break;
      if (p >= 0) ++count;
    }
    // A requested step is a floor for both spacings. If raising the minor leaves the major at 2.5
    // minors, for example 5 and 2, the major doubles to 10 so that minors divide it evenly.
    if (minor < s) minor = s;
    if (major >= s && major > 2.4 * minor && major < 2.6 * minor) major *= 2;
    if (major < s) major = s;
    t.major = major;
    t.minor = minor;
    // d is the decimals of w (w = 0.1 gives d = 1, w = 10 gives -1), capped by the requested step;
    // FormatTickLabel later clamps a negative value to 0.
    t.decimals = std::min(d, StepDecimals(s));
    // With fewer than two majors on the axis, the step is tried again at 0.8 of its size.
    if (count > 1) break;
    f *= 0.8;
  }

  if (rangeMode == 1 || rangeMode == 2) {
    const double widen = rangeMode == 1 ? t.minor : t.major;
    // An end already on a tick pixel stays where it is. Mode 1 accepts a major or a minor tick
    // there; mode 2 accepts only a major.
    auto onEnd = [&](double end, int pixel) {
      const bool onMajor = TickOnPixel(t.major, end, lo, hi, len, pixel);
      const bool onMinor = TickOnPixel(t.minor, end, lo, hi, len, pixel);
      return rangeMode == 1 ? onMajor || onMinor : onMajor;
    };
    if (!onEnd(lo, 0)) t.lo = WidenLow(lo, widen);
    if (!onEnd(hi, len)) t.hi = WidenHigh(hi, widen);
  }
  return t;
}

std::string FormatTickLabel(double value, int decimals, bool plain, const std::string& suffix) {
  // The window runs in the user's C locale; the labels keep the decimal point all the same.
  const int digits = std::clamp(decimals, 0, 20);
  std::string text =
      plain ? FormatFixed(value, digits) : FormatScientific(value, std::min(digits, 6));
  // A value that rounds to zero is written without a sign.
  if (text[0] == '-' && text.find_first_of("123456789", 1) == std::string::npos) text.erase(0, 1);
  return text + suffix;
}

AxisTitle SplitAxisTitle(const std::string& text) {
  // Only the first bar splits the text: "a|b|c" gives title "a" and suffix "b|c", and text without
  // a bar has an empty suffix.
  const auto bar = text.find('|');
  if (bar == std::string::npos) return {text, {}};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

PageOrientation PrintOrientation(QSize picture) {
  // A square picture, or one of zero width, prints landscape.
  return picture.width() > 0 && static_cast<double>(picture.height()) / picture.width() > 1
             ? PageOrientation::Portrait
             : PageOrientation::Landscape;
}

PrintLayout ComputePrintLayout(QSize picture, QSize page) {
  PrintLayout layout;
  layout.orientation = PrintOrientation(picture);
  if (picture.width() <= 0 || picture.height() <= 0) return layout;
  // The fit is floored to an integer so each picture pixel becomes a k by k block. Example:
  // 800x600 on a 4960x7016 page gives min(5.58, 10.5), so k = 5 and the origin is (480, 2008). A
  // fit below 1 gives k = 0.
  const double fit =
      std::min(0.9 * page.width() / picture.width(), 0.9 * page.height() / picture.height());
  layout.k = fit > 0 ? static_cast<int>(std::floor(fit)) : 0;
  layout.origin = QPoint((page.width() - layout.k * picture.width()) / 2,
                         (page.height() - layout.k * picture.height()) / 2);
  return layout;
}

std::vector<PrintRun> PrintRuns(const QImage& picture, const PrintLayout& layout) {
  std::vector<PrintRun> runs;
  if (layout.k <= 0) return runs;
  // RGB32 makes every scanline an array of QRgb words.
  const QImage img = picture.convertToFormat(QImage::Format_RGB32);
  const int k = layout.k;
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < img.width()) {
      // Alpha is forced to opaque so pixels that differ only in alpha join one run.
      const QRgb c = row[x] | 0xFF000000u;
      int end = x + 1;
      while (end < img.width() && (row[end] | 0xFF000000u) == c)
        ++end;
      if (c != white) {
        // Example: pixels 10 to 14 of row 3 with k = 5 give a 25x5 rectangle at origin + (50, 15);
        // white runs produce no rectangle.
        runs.push_back(
            {QRect(layout.origin.x() + k * x, layout.origin.y() + k * y, k * (end - x), k), c});
      }
      x = end;
    }
  }
  return runs;
}

}  // namespace kolvane::chart
