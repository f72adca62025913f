// One complete repaint of the load performance diagram on the example case of every tray type:
// both lines with their crossings, the operating limits, the tray plan and the diagram.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "core/CommonPass.h"
#include "core/SmithCorrelation.h"
#include "core/TrayTypePass.h"
#include "diagrams/LoadDiagramPainter.h"
#include "tests/support/CaseOnForm.h"
#include "tests/support/SieveCase.h"

namespace {

using namespace kolvane;

// Text needs a GUI application; the offscreen platform needs no display.
void EnsureGuiApplication() {
  static std::unique_ptr<QGuiApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kolvane_bench";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
  }();
}

struct PaintedCase : test::CaseOnForm<SmithCapacityFactor> {
  LoadDiagramPainter painter{env};

  PaintedCase(int trayType, const char* Do, const char* TT) {
    test::EnterSieveCase(form);
    form.TrayType().SetItemIndex(trayType);
    form.Field(Var::Do).SetText(Do);
    form.Field(Var::TT).SetText(TT);
    UpdateTrayControls(env);
    for (int i = 0; i < 3; ++i)
      Pass();
  }
};

void BM_Repaint(benchmark::State& state) {
  EnsureGuiApplication();
  static const char* const holes[][2] = {{"0.005", "0.003"}, {"0.005", "0.003"}, {"0.039", ""},
                                         {"0.03", "0.002"},  {"0.01", "0.002"},  {"0.039", "0.002"},
                                         {"0.039", "0.002"}, {"0.039", "0.002"}};
  int type = static_cast<int>(state.range(0));
  PaintedCase c(type, holes[type][0], holes[type][1]);
  for (auto _ : state)
    c.painter.LoadDiagramPaint();
  if (!c.painter.Drawn()) state.SkipWithError("the case does not draw");
}
BENCHMARK(BM_Repaint)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
