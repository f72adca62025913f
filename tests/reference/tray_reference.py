#!/usr/bin/env python3
"""Independent reference model of the tray hydraulics calculation.

Written directly from the calculation's formulas (relation solver, common
hydraulics pass, downcomer geometry, tray-type pass), without looking at the
C++ engine, so that the engine tests can be checked against values produced
by a second, separate transcription.  Standard library only.

Usage:
    python3 tests/reference/tray_reference.py            # writes expected.json beside this file
    python3 tests/reference/tray_reference.py -o FILE     # writes FILE ("-" = stdout)
    python3 tests/reference/tray_reference.py --table     # also prints a summary table to stderr

Every field is kept in SI (unit factor 1), so a field's value is simply its
text read as a number.
"""

import argparse
import json
import math
import os
import sys

# ---------------------------------------------------------------------------
# Colours (field state memory)
# ---------------------------------------------------------------------------
WINDOW = "window"
RED = "#FF0000"      # relation 1
PURPLE = "#800080"   # relation 2
TEAL = "#008080"     # relation 3
GREEN = "#008000"    # relation 4
LIME = "#00FF00"     # relation 5
OLIVE = "#808000"    # relations 6 and 7
SILVER = "#C0C0C0"   # computed by a formula

# ---------------------------------------------------------------------------
# Settings value lists (default rows)
# ---------------------------------------------------------------------------
DSVL = [("100", "10"), ("500", "50"), ("1000", "50"), ("2000", "100"),
        ("3000", "100"), ("4000", "100"), ("4800", "200")]
DEF_HT = [("500", "300"), ("800", "350"), ("1600", "450"), ("2400", "600"),
          ("3200", "750"), ("4000", "900"), ("4800", "1000")]
BLOCK_VL = [("800", "1"), ("1200", "2"), ("1600", "3"), ("2000", "4"),
            ("2400", "5"), ("2800", "6"), ("3200", "7"), ("4000", "8"),
            ("4800", "9")]
DEFAULT_VL = [
    ("基本参数", ""),
    ("降液管数", "1"),
    ("安定区", "0.070"),
    ("边缘区", "0.050"),
    ("降液管停留时间", "5"),
    ("操作点", "70"),
    ("降液管塔板间隙", "0.025"),
    ("堰长塔径比", "70"),
    ("堰上液头最小", "0.006"),
    ("最大液流强度", "100"),
    ("泡沫因子", "0.6"),
    ("负荷性能图", ""),
    ("水平珊格", "无"),
    ("垂直珊格", "无"),
    ("筛板塔参数", ""),
    ("筛板孔动能因子", "20.0"),
    ("斜孔动能因子", "13.0"),
    ("浮阀参数", ""),
    ("轻阀漏液动能因子", "7.0"),
    ("重阀漏液动能因子", "5.0"),
    ("轻阀全开动能因子", "8.0"),
    ("重阀全开动能因子", "11.0"),
    ("固阀参数", ""),
    ("20固阀漏液动能因子", "6.0"),
    ("30固阀漏液动能因子", "9.7"),
    ("60固阀漏液动能因子", "8.5"),
    ("20固阀动能因子", "16.0"),
    ("30固阀动能因子", "20.0"),
    ("60固阀动能因子", "20.0"),
    ("梯形导向浮阀动能因子", "15"),
    ("斜孔梯形浮阀动能因子", "15"),
]


def parse_number(text):
    """The number parser: decimal point '.', optional exponent, blanks around."""
    s = text.strip()
    if s == "":
        raise ValueError("'' is not a valid floating point value")
    # reject forms Python accepts but a plain decimal parser would not
    low = s.lower()
    if low in ("inf", "+inf", "-inf", "nan", "infinity", "+infinity", "-infinity") or "_" in s:
        raise ValueError("'%s' is not a valid floating point value" % text)
    return float(s)


def default_value(key):
    """Value text of the DefaultVL row with this key (empty when missing), as a number."""
    for k, v in DEFAULT_VL:
        if k.lower() == key.lower():
            return parse_number(v)
    return parse_number("")


def lookup_value(rows, x):
    """Interval lookup, match 'at least' (first key >= x), fallback 'last row'."""
    result = parse_number(rows[-1][1])
    for k, v in rows:
        if x <= parse_number(k):
            return parse_number(v)
    return result


# ---------------------------------------------------------------------------
# Number formatting
# ---------------------------------------------------------------------------
def general15(x):
    """x written in general decimal format with 15 significant digits.

    Shortest form (no trailing zeros); plain notation unless the magnitude is
    below 0.00001 or has more than 15 integer digits, then scientific with
    'E', no '+' and no leading zeros in the exponent (1.5E-6, 1E20).
    """
    if x != x or x in (float("inf"), float("-inf")):
        raise ValueError("not a finite number")
    if x == 0:
        return "0"
    s = "%.14e" % x
    mant, exp = s.split("e")
    exp = int(exp)
    neg = mant.startswith("-")
    digits = mant.lstrip("-").replace(".", "").rstrip("0")
    if digits == "":
        digits = "0"
    sign = "-" if neg else ""
    if exp < -5 or exp >= 15:
        body = digits[0]
        if len(digits) > 1:
            body += "." + digits[1:]
        return sign + body + "E" + str(exp)
    if exp >= 0:
        if len(digits) <= exp + 1:
            return sign + digits + "0" * (exp + 1 - len(digits))
        return sign + digits[:exp + 1] + "." + digits[exp + 1:]
    return sign + "0." + "0" * (-exp - 1) + digits


# ---------------------------------------------------------------------------
# Fields and form
# ---------------------------------------------------------------------------
# The 53 numeric fields in the order the main window creates them.
CREATION_ORDER = [
    "DCN", "Flv", "HT", "Hl", "Lw", "Hw", "Hn", "How", "Uf", "kf", "Ur", "kwd",
    "kfa", "D", "Ws", "Wc", "Wd", "Aa", "Hr", "Ho", "Hdf", "LMin", "LMax",
    "Tao", "Wdc", "Ha", "Wd1", "l1", "Denv", "Vs", "Wv", "kb", "Denl", "Wl",
    "Ls", "Sl", "D0", "OsU", "OsD", "Fo", "Fall", "FaF", "n", "koa", "t", "Uo",
    "Hd", "hp", "TT", "nb", "Do", "ktd", "F1",
]
assert len(CREATION_ORDER) == 53 and len(set(CREATION_ORDER)) == 53

# Fields only the user fills (MyResolved false).
MUST = {"HT", "DCN", "Ws", "Wc", "kf", "kwd", "Hw", "Hn", "Ho", "Denv", "kb",
        "Denl", "Sl", "TT"}
READ_ONLY_AT_START = {"Aa", "n", "koa", "Uo", "Hd", "hp"}
DISABLED_AT_START = {"Wdc", "Wd1", "l1", "F1"}
SKIPPED_BY_SCAN = {"OsU", "OsD", "D0", "Fall", "FaF"}

LAYOUT_KEYS = ["R", "r", "x", "Wc", "Ws", "Wd", "Wd1", "Wdc", "o", "l1"]

WEIR_CLAMP = {1: (100.0, 85.0), 2: (91.0, 71.0), 3: (77.0, 57.0)}

OFF_CENTRE_FACTOR = 0.298
FIXED_C20 = 0.08          # capacity factor returned by the fake source, m/s


class Field:
    def __init__(self, stem):
        self.stem = stem
        self.text = "1" if stem == "nb" else ""
        self.colour = WINDOW
        self.readonly = stem in READ_ONLY_AT_START
        self.enabled = stem not in DISABLED_AT_START
        self.resolved = stem not in MUST

    def value_si(self):
        return parse_number(self.text) * 1.0

    def set_value_si(self, x):
        self.text = general15(x / 1.0)

    def blank(self):
        """Text with blanks removed is empty."""
        return self.text.strip() == ""


class PassStop(Exception):
    """Expected end of a pass (silent abort after a message or box)."""


class Form:
    def __init__(self, tray_type=0, arrangement=0, valve_weight=0):
        self.f = {s: Field(s) for s in CREATION_ORDER}
        self.tray_type = tray_type
        self.arrangement = arrangement
        self.valve_weight = valve_weight
        self.cbvh_enabled = False
        self.sbt_enabled = False
        self.sbd_enabled = False
        self.sbf1_enabled = False
        self.messages = []
        self.boxes = []
        self.requests = []
        self.restarts = []
        self.restart_field = None
        self.recalc_pending = False
        self.calc_enabled = True
        self.results_valid = False
        self.last_h = 0.0
        self.last_flv = 0.0
        self.layout = {k: 0.0 for k in LAYOUT_KEYS}

    # -- small helpers ------------------------------------------------------
    def v(self, stem):
        return self.f[stem].value_si()

    def filled(self, *stems):
        return all(self.f[s].text != "" for s in stems)

    def box(self, text):
        self.boxes.append(text)

    def mark(self, step, result, stem=None):
        """Note a loop restart (for diagnosis) and pass the result through."""
        if result:
            if stem is None and isinstance(result, Field):
                stem = result.stem
            self.restarts.append("%s: %s" % (step, stem))
        return result

    # -- write primitives -----------------------------------------------------
    def set_computed(self, stem, colour, tol, value):
        fld = self.f[stem]
        if not fld.blank():
            old = fld.value_si()
            if old == 0:
                change = abs(value - old)
            else:
                change = abs((value - old) / old)
            if change < tol:
                return None
        fld.set_value_si(value)
        fld.colour = colour
        fld.readonly = True
        return fld

    def clear_computed(self, stem):
        fld = self.f[stem]
        if fld.text == "" and fld.colour == WINDOW:
            return None
        fld.text = ""
        fld.colour = WINDOW
        fld.readonly = False
        return fld

    def set_silver(self, stem, value, tol=1e-6):
        return self.set_computed(stem, SILVER, tol, value)

    # -- relation solver ------------------------------------------------------
    @staticmethod
    def secant_solve(work, i, residual, step, start):
        vec = list(work)
        vec[i] = start
        counter = 0
        while True:
            d = vec[i]
            f0 = residual(vec)
            vec[i] = d * (1 + step)
            f1 = residual(vec)
            if abs(f1 - f0) <= 1e-50:
                delta = 0.0
            else:
                delta = step * d * f0 / (f1 - f0)
            vec[i] = d - delta
            counter += 1
            if counter > 20:
                step = step * 0.1
                counter = 0
            if abs(delta) < 1e-8:
                break
        return vec[i]

    def solve_relation(self, members, colour, residual):
        open_idx = None
        n_open = 0
        owned_idx = None
        for i, s in enumerate(members):
            fld = self.f[s]
            if fld.blank():
                n_open += 1
                open_idx = i
            if fld.colour == colour and fld.resolved:
                owned_idx = i
        if n_open > 1:
            return None
        try:
            work = [0.0] * 201
            for i, s in enumerate(members):
                if not self.f[s].blank():
                    work[i] = self.v(s)
            if n_open == 1:
                if owned_idx is not None:
                    return self.clear_computed(members[owned_idx])
                if self.f[members[open_idx]].resolved:
                    x = self.secant_solve(work, open_idx, residual, 0.0001, 1.2345)
                    return self.set_computed(members[open_idx], colour, 2e-6, x)
                return None
            if owned_idx is None:
                return None
            for i, s in enumerate(members):
                if i != owned_idx:
                    work[i] = self.v(s)
            start = self.v(members[owned_idx])
            x = self.secant_solve(work, owned_idx, residual, 0.0001, start)
            return self.set_computed(members[owned_idx], colour, 2e-6, x)
        except Exception:
            self.box("发现错误，可能是输入数据错误！")
            raise

    # -- residuals --------------------------------------------------------------
    @staticmethod
    def r_product(x):
        return x[0] * x[1] - x[2]

    @staticmethod
    def r_flow_parameter(x):
        return math.sqrt(x[2] / x[3]) * (x[0] / x[1]) - x[4]

    @staticmethod
    def r_downcomer_area(x):
        b = x[1] / 100
        return (math.asin(b) - b * math.sqrt(1 - b * b)) * x[0] / math.pi - x[2] / 100

    @staticmethod
    def r_percent_flood(x):
        return 0.01 * x[0] * x[1] - x[2]

    @staticmethod
    def r_diameter(x):
        return math.sqrt(4 * x[0] / math.pi / x[1] / (1 - 0.01 * x[2])) - x[3]

    # -- capacity factor --------------------------------------------------------
    def query_capacity_factor(self, h, flv):
        self.requests.append([h, flv])
        return FIXED_C20

    # -- geometry helpers -------------------------------------------------------
    @staticmethod
    def segment_area(c, d):
        e = math.sqrt(c * (d - c))
        return math.asin(2 * e / d) * d * d / 4 - e * (d / 2 - c)

    def place_side_downcomers(self, n, D, m, Wc):
        if n != 4:
            return
        f = OFF_CENTRE_FACTOR
        self.layout["l1"] = float(round(1000 * (0.5 - f) * D))
        o = Wc + (D - 2 * Wc) * f
        self.layout["o"] = o * 1000
        T = 2 * (D * D / 4) * (math.asin(m) - m * math.sqrt(1 - m * m))
        t = self.layout["Wdc"] / 2000
        iterations = 0
        while True:
            u0 = self.segment_area(o + t, D) - self.segment_area(o - t, D) - T
            t1 = t + 1e-8
            u1 = self.segment_area(o + t1, D) - self.segment_area(o - t1, D) - T
            delta = u0 / (u1 - u0) * 1e-8
            t = t - 0.1 * delta
            iterations += 1
            if abs(delta / t) < 1e-5:
                break
            if iterations > 1000000:
                raise RuntimeError("off-centre downcomer width does not converge")
        self.layout["Wd1"] = float(round(2000 * t))

    def weir_and_side_widths(self):
        """Loop step 14; returns True when the loop must restart."""
        if not self.filled("kwd", "D"):
            return False
        m = self.v("kwd") / 100
        D = self.v("D")
        Wd = (1 - math.sqrt(1 - m * m)) * D / 2
        Wd = round(500 * Wd) / 500
        self.set_silver("Wd", Wd)
        lw_old = self.v("Lw")
        lw = m * D
        self.set_silver("Lw", lw)
        return abs((lw_old - lw) / lw_old) > 0.001

    def active_area(self, n_current):
        """Loop step 15; returns (restart, n)."""
        if not self.filled("D", "Wd", "Ws", "Wc", "DCN", "kwd"):
            return False, n_current
        D = self.v("D")
        Wd = self.v("Wd")
        Ws = self.v("Ws")
        Wc = self.v("Wc")
        n = round(self.v("DCN"))
        m = self.v("kwd") / 100
        x = D / 2 - (Wd + Ws)
        r = D / 2 - Wc
        self.layout["Wc"] = Wc * 1000
        self.layout["Ws"] = Ws * 1000
        self.layout["Wd"] = Wd * 1000
        self.layout["R"] = D / 2 * 1000
        self.layout["r"] = r * 1000
        self.layout["x"] = x * 1000
        Aa = 2 * (x * math.sqrt(r * r - x * x) + r * r * math.asin(x / r))
        if n > 1:
            A = math.asin(m) - m * math.sqrt(1 - m * m)

            def F(y):
                return A - (math.pi / 2 - (math.asin(y) - y * math.sqrt(1 - y * y)))

            y = 0.9
            iterations = 0
            while True:
                F0 = F(y)
                F1 = F(y + 1e-8)
                delta = F0 / (F1 - F0) * 1e-8
                y = y - 0.1 * delta
                iterations += 1
                if abs(delta / y) < 1e-5:
                    break
                if iterations > 1000000:
                    raise RuntimeError("central downcomer width does not converge")
            Wdc = math.sqrt(1 - y * y) * D
            Wdc = round(500 * Wdc) / 500
            self.layout["Wdc"] = Wdc * 1000
            self.restart_field = "Wdc"
            if self.set_silver("Wdc", Wdc) is not None:
                return True, n
            w2 = Wdc / 2 + Ws
            S = r * r * math.asin(w2 / r) + w2 * math.sqrt(r * r - w2 * w2)
            Aa = Aa - (n - 1) * S
            self.place_side_downcomers(n, D, m, Wc)
            if n == 4:
                self.restart_field = "Wd1"
                if self.set_silver("Wd1", self.layout["Wd1"] / 1000) is not None:
                    return True, n
                self.restart_field = "l1"
                if self.set_silver("l1", self.layout["l1"] / 1000) is not None:
                    return True, n
        self.set_silver("Aa", Aa)
        return False, n

    # -- common hydraulics pass -----------------------------------------------
    def common_pass(self, sender=None):
        if not (self.recalc_pending and self.calc_enabled):
            return
        f = self.f
        # before the loop
        if f["HT"].blank() and self.filled("Vs"):
            dest = math.sqrt(4 * self.v("Vs") / (math.pi * 1.35)) * 1000
            f["HT"].set_value_si(lookup_value(DEF_HT, dest) / 1000)
        n = round(self.v("DCN"))
        if n > 4:
            self.box("目前流型数不能超过4.")
            raise PassStop("目前流型数不能超过4.")
        u = n if n <= 2 else n // 2 + 1
        if u in WEIR_CLAMP and self.filled("kwd"):
            limit, reset = WEIR_CLAMP[u]
            if self.v("kwd") >= limit:
                f["kwd"].set_value_si(reset)
        self.messages.clear()
        self.messages.append("计算开始...")
        n = self.run_loop(n)
        self.after_loop()
        # The downcomer backup reads hp, which only the tray-type pass writes: while that pass
        # moves hp, the loop runs again (at most three more rounds).
        ok, moved = self.tray_pass_moving_hp()
        rounds = 0
        while ok and moved and rounds < 3:
            rounds += 1
            n = self.run_loop(n)
            self.after_loop()
            ok, moved = self.tray_pass_moving_hp()
        # The scan of the last round tells whether the case is complete.
        if not self.results_valid:
            self.messages.append("计算未完成!")
        if ok:
            # (the load-diagram repaint would run here; it is not modelled)
            self.messages.append("计算成功!")
        else:
            self.messages.append("计算未完成!")

    def tray_pass_moving_hp(self):
        before = self.f["hp"].text
        try:
            self.tray_pass(None)
        except Exception:
            return False, False
        return True, self.f["hp"].text != before

    def run_loop(self, n):
        f = self.f
        while True:
            if self.mark("relation 1", self.solve_relation(["Vs", "Denv", "Wv"], RED, self.r_product)):
                continue
            if self.mark("relation 2", self.solve_relation(["Ls", "Denl", "Wl"], PURPLE, self.r_product)):
                continue
            if self.mark("relation 3", self.solve_relation(["Ls", "Vs", "Denl", "Denv", "Flv"], TEAL,
                                                         self.r_flow_parameter)):
                continue
            # 4 weir length guess
            if self.filled("Vs") and f["Lw"].text == "":
                self.set_silver("Lw", 0.7 * math.sqrt(4 * self.v("Vs") / (math.pi * 1.2)))
            # 5 weir crest and lower liquid limit
            if self.filled("Hn", "Ls", "Lw", "kwd", "Hw"):
                Ls = self.v("Ls")
                Lw = self.v("Lw")
                Hn = self.v("Hn")
                kwd = self.v("kwd")
                Lh = 3600 * Ls
                E = 0.948157 * (Lh / Lw ** 2.5) ** 0.0229343 * (kwd / 100) ** (-0.123192)
                if Hn < 1e-5:
                    How = 0.6671 * E * (Ls / Lw) ** (2 / 3)
                    hmin = default_value("堰上液头最小")
                    LMin = Lw * (1000 * hmin / (2.84 * E)) ** 1.5 / 3600
                else:
                    How = 1.17 * (Ls * Hn / Lw) ** 0.4
                    LMin = 1.883e-6 * Lw / Hn
                self.set_silver("How", How)
                self.set_silver("LMin", LMin)
            # 6 liquid on the tray
            if self.filled("Hw", "How", "Vs", "kfa", "Denv", "Denl", "D", "Ls", "Lw", "Aa"):
                Hw = self.v("Hw")
                How = self.v("How")
                Vs = self.v("Vs")
                kfa = self.v("kfa")
                Denv = self.v("Denv")
                Denl = self.v("Denl")
                D = self.v("D")
                Ls = self.v("Ls")
                Lw = self.v("Lw")
                Aa = self.v("Aa")
                AT = math.pi * D * D / 4
                Un = Vs / ((1 - 0.01 * kfa) * AT)
                Ua = Vs / Aa
                Fn = Un * math.sqrt(Denv)
                Ha = Hw + How
                if self.tray_type == 5:
                    LI5 = 7200 * Ls / (Lw + D) / self.v("DCN")
                    beta = math.exp(-1.959 * (Ua * math.sqrt(Denv / (Denl - Denv))) ** 1.668
                                    * LI5 ** (-0.52))
                    Hl = beta * Hw + How
                else:
                    beta = (-0.0377778 * Fn ** 3 + 0.256667 * Fn ** 2
                            - 0.574603 * Fn + 1.00095)
                    Hl = beta * Ha
                if self.mark("liquid head", self.set_silver("Ha", Ha)):
                    continue
                if self.mark("liquid head", self.set_silver("Hl", Hl)):
                    continue
            # 7 default liquid head
            if f["Hl"].text == "":
                self.set_silver("Hl", 0.036)
            # 8 flooding velocity
            if self.filled("Flv", "HT", "Hl", "Sl", "Denv", "Denl"):
                h = self.v("HT") - self.v("Hl")
                Flv = self.v("Flv")
                if abs(h - self.last_h) + abs(Flv - self.last_flv) > 1e-5:
                    C20 = self.query_capacity_factor(h, Flv)
                    C = C20 * (self.v("Sl") / 0.02) ** 0.2
                    Denl = self.v("Denl")
                    Denv = self.v("Denv")
                    Uf = C * math.sqrt((Denl - Denv) / Denv)
                    self.set_silver("Uf", Uf)
                    self.last_h = h
                    self.last_flv = Flv
            if self.mark("relation 4", self.solve_relation(["DCN", "kwd", "kfa"], GREEN, self.r_downcomer_area)):
                continue
            if self.mark("relation 5", self.solve_relation(["kf", "Uf", "Ur"], LIME, self.r_percent_flood)):
                continue
            if self.mark("relation 6", self.solve_relation(["Vs", "Ur", "kfa", "D"], OLIVE, self.r_diameter)):
                continue
            # 12 diameter to whole millimetres
            if f["D"].text != "":
                f["D"].set_value_si(round(self.v("D") * 1000) / 1000)
            # 13 passes rule
            if self.filled("Ls", "Lw", "D"):
                LI = 7200 * self.v("Ls") / (self.v("Lw") + self.v("D"))
                if LI > default_value("最大液流强度"):
                    raised = 2 if n == 1 else n + 2
                    if raised > 4:
                        self.box("目前流型数不能超过4.")
                        raise PassStop("目前流型数不能超过4.")
                    n = raised
                    changed = self.set_computed("DCN", WINDOW, 1e-4, n)
                    if self.mark("passes rule", changed):
                        continue
            # 14 weir and side downcomer widths
            if self.mark("weir widths", self.weir_and_side_widths(), "Lw"):
                continue
            # 15 active area, central and off-centre downcomers
            restart, n = self.active_area(n)
            if self.mark("active area", restart, self.restart_field):
                continue
            # 16 residence time and downcomer head loss
            if self.filled("Ls", "kfa", "D", "Lw", "Ho", "HT"):
                Ls = self.v("Ls")
                kfa = self.v("kfa")
                D = self.v("D")
                Lw = self.v("Lw")
                Ho = self.v("Ho")
                HT = self.v("HT")
                tau_min = default_value("降液管停留时间")
                AT = math.pi * D * D / 4
                Af = 0.01 * kfa * AT
                self.set_silver("LMax", Af * HT / tau_min)
                Hr = 0.153 * (Ls / (Lw * Ho)) ** 2 + 0.1 * (Ls / Af) ** 2
                tau = Af * HT / Ls
                if tau - tau_min < 1e-4:
                    self.messages.append("降液管停留时间太短!")
                self.set_silver("Tao", tau, 1e-4)
                self.set_silver("Hr", Hr, 1e-4)
            # 17 downcomer backup
            if self.filled("Hw", "How", "Hr", "hp"):
                Hdf = self.v("Hw") + self.v("How") + self.v("Hr") + self.v("hp")
                if self.mark("downcomer backup", self.set_silver("Hdf", Hdf, 1e-4)):
                    continue
            return n

    def after_loop(self):
        f = self.f
        if self.filled("Hdf", "HT", "Hw", "kb"):
            if (self.v("HT") + self.v("Hw")) - self.v("Hdf") / self.v("kb") < 1e-4:
                self.messages.append("降液管液泛!")
                raise PassStop("降液管液泛!")
        if len(self.messages) > 100:
            self.messages.clear()
        self.results_valid = True
        self.recalc_pending = False
        for s in CREATION_ORDER:
            if s in SKIPPED_BY_SCAN:
                continue
            fld = f[s]
            if fld.enabled and fld.blank():
                self.results_valid = False
                self.recalc_pending = True
                break

    # -- tray-type pass ---------------------------------------------------------
    def alpha(self):
        if self.arrangement == 0:
            return math.pi / (2 * math.sqrt(3))
        return math.pi / 4

    @staticmethod
    def orifice_coefficient(phi, s):
        if s < 0.1:
            c = 0.589
        elif s < 0.2:
            c = 0.644
        elif s < 0.6:
            c = 0.674
        elif s < 0.8:
            c = 0.704
        elif s < 1.0:
            c = 0.774
        else:
            c = 0.814
        return 0.713 * phi + c

    def update_tray_controls(self):
        f = self.f
        tt = self.tray_type
        if not f["ktd"].blank() and self.v("ktd") < 1.1:
            self.box("孔距/孔径必须≥1.1")
        if f["DCN"].blank():
            f["DCN"].set_value_si(1)
        dcn = self.v("DCN")
        f["Wdc"].enabled = dcn > 1
        f["Wd1"].enabled = dcn > 3
        f["l1"].enabled = dcn > 3
        for s in ("Wdc", "Wd1"):
            if not f[s].enabled and f[s].text != "":
                f[s].text = ""
        self.cbvh_enabled = tt == 2
        self.sbt_enabled = tt in (2, 3, 5, 6, 7)
        if self.sbt_enabled and f["t"].blank():
            f["t"].set_value_si(0.075)
        if f["TT"].blank() and self.cbvh_enabled:
            f["TT"].set_value_si(0.002 if self.valve_weight == 0 else 0.0015)
        f["F1"].enabled = tt == 1
        self.sbf1_enabled = tt == 1
        if f["F1"].enabled and f["F1"].blank():
            f["F1"].text = "10.00"
        self.sbd_enabled = tt in (0, 2, 3, 5, 6, 7)
        if self.sbd_enabled and f["Do"].blank():
            f["Do"].set_value_si(0.05)

    def tray_pass(self, sender=None):
        if not self.calc_enabled:
            return
        f = self.f
        tt = self.tray_type
        self.update_tray_controls()
        # panels
        if f["nb"].blank() and self.filled("D"):
            f["nb"].set_value_si(lookup_value(BLOCK_VL, 1000 * self.v("D")))
        # first pitch estimate
        if (tt in (0, 1, 4) and self.filled("Denv", "Aa", "Vs", "Do") and f["t"].text == ""
                and f["ktd"].text == ""):
            if tt == 4:
                F0d = default_value("斜孔动能因子") * math.sqrt(self.v("Denl") / 1000)
            else:
                F0d = default_value("筛板孔动能因子")
            Uo = F0d / math.sqrt(self.v("Denv"))
            ktd = math.sqrt(self.alpha() * Uo * self.v("Aa") / self.v("Vs"))
            t = ktd * self.v("Do")
            t = round(1000 * t) / 1000
            f["t"].set_value_si(t)
        # relation 7
        self.solve_relation(["ktd", "Do", "t"], OLIVE, self.r_product)
        # hole count
        if self.filled("ktd", "Aa", "Do", "Vs", "Wd", "Ws", "nb", "D", "t", "DCN", "Denv"):
            ktd = self.v("ktd")
            Aa = self.v("Aa")
            Do = self.v("Do")
            Vs = self.v("Vs")
            Wd = self.v("Wd")
            Ws = self.v("Ws")
            nb = self.v("nb")
            D = self.v("D")
            t = self.v("t")
            Denv = self.v("Denv")
            phi = self.alpha() / (ktd * ktd)
            n0 = round(4 * phi * Aa / (math.pi * Do * Do))
            passes = round(self.v("DCN"))
            if passes == 1:
                Lb = D - 2 * (Wd + Ws)
            elif passes == 2:
                Lb = D - 2 * (Wd + Ws) - (2 * Ws + self.v("Wdc"))
            elif passes == 4:
                Lb = (D - 2 * (Wd + Ws) - (2 * Ws + self.v("Wdc"))
                      - 2 * (2 * Ws + self.v("Wd1")))
            elif passes == 3:
                Lb = 0.0
            else:
                raise ValueError("no tray width rule for %d passes" % passes)
            if t - Do < 0.02 and nb > 1:
                loss = (nb - 1) * Lb / t
            else:
                loss = 0.0
            n = round(n0 - loss)
            koa = 100 * n * math.pi * Do * Do / (4 * Aa)
            Uo = 4 * Vs / (math.pi * n * Do * Do)
            Fo = Uo * math.sqrt(Denv)
            self.set_silver("n", n)
            self.set_silver("koa", koa)
            self.set_silver("Uo", Uo)
            self.set_silver("Fo", Fo)
        # tray pressure drop
        if self.filled("Vs", "n", "Do", "kfa", "D", "Denv", "Denl", "Hl", "TT", "Hw",
                       "Ls", "Lw"):
            Vs = self.v("Vs")
            n = self.v("n")
            Do = self.v("Do")
            kfa = self.v("kfa")
            D = self.v("D")
            Denv = self.v("Denv")
            Denl = self.v("Denl")
            Hl = self.v("Hl")
            TT = self.v("TT")
            Hw = self.v("Hw")
            Ls = self.v("Ls")
            Lw = self.v("Lw")
            Uo = 4 * Vs / (math.pi * n * Do * Do)
            Fo = Uo * math.sqrt(Denv)
            phin = n * Do * Do / ((1 - 0.01 * kfa) * D * D)
            if tt == 0:
                C = self.orifice_coefficient(phin, TT / Do)
            elif tt == 1:
                C = self.orifice_coefficient(phin, TT / Do) * (1 + 0.00145 * self.v("F1"))
            elif tt == 2:
                C = 0.433
            elif tt == 3:
                C = -200 * Do * Do + 15 * Do + 0.35
            elif tt == 4:
                C = 0.69
            elif tt == 5:
                C = Fo ** 0.255 / 4.155
            elif tt == 6:
                C = math.sqrt(Fo ** 0.843 / 28.918)
            else:
                C = 0.433 * math.sqrt((Fo + 3.5) / Fo)
            Hd = (Uo / C) ** 2 * Denv / (19.62 * Denl)
            hp = Hl + Hd
            if tt in (5, 6):
                LI5 = 7200 * Ls / (Lw + D) / self.v("DCN")
                hp = Fo ** 0.493 * 413 / (9.8 * Denl) * Hw ** 0.321 * LI5 ** 0.169
                Hl = hp - Hd
                self.set_silver("Hl", Hl)
            self.set_silver("Hd", Hd)
            self.set_silver("hp", hp)
        if sender is not None:
            self.common_pass(sender)


# ---------------------------------------------------------------------------
# Cases
# ---------------------------------------------------------------------------
COMMON_INPUTS = [
    ("Denv", "2.85"), ("Vs", "0.9"), ("kb", "0.6"), ("Denl", "800"),
    ("Sl", "0.02"), ("Ls", "0.002"), ("HT", "0.45"), ("DCN", "1"),
    ("Ws", "0.07"), ("Wc", "0.05"), ("kf", "70"), ("kwd", "70"),
    ("Hw", "0.05"), ("Hn", "0"), ("Ho", "0.025"),
]

TRAY_INPUTS = {
    0: [("Do", "0.005"), ("TT", "0.003")],
    1: [("Do", "0.005"), ("TT", "0.003")],
    2: [("Do", "0.039")],
    3: [("Do", "0.03"), ("TT", "0.002")],
    4: [("Do", "0.01"), ("TT", "0.002")],
    5: [("Do", "0.039"), ("TT", "0.002")],
    6: [("Do", "0.039"), ("TT", "0.002")],
    7: [("Do", "0.039"), ("TT", "0.002")],
}

CASE_NAMES = {
    0: "T0_sieve", 1: "T1_guided_sieve", 2: "T2_float_valve_heavy",
    3: "T3_fixed_valve", 4: "T4_slant_hole", 5: "T5_trapezoid_guided_float_valve",
    6: "T6_slant_hole_trapezoid_float_valve", 7: "T7_ADV",
}


def build_cases():
    cases = []
    for tt in range(8):
        cases.append((CASE_NAMES[tt], tt, dict(TRAY_INPUTS[tt]), {}))
    cases.append(("G2_sieve_2_passes", 0, dict(TRAY_INPUTS[0]),
                  {"DCN": "2", "Ls": "0.01"}))
    cases.append(("G4_float_valve_4_passes", 2, dict(TRAY_INPUTS[2]),
                  {"DCN": "4", "Ls": "0.03", "Vs": "3.0"}))
    cases.append(("G3_float_valve_3_passes", 2, dict(TRAY_INPUTS[2]),
                  {"DCN": "3", "Ls": "0.02", "Vs": "2.0"}))
    # Extra variants: the panel field emptied before the first pass, so that
    # the panel count comes from the diameter table and the panel-joint loss
    # of holes is exercised.
    cases.append(("T0_sieve_nb_empty", 0, dict(TRAY_INPUTS[0]), {"nb": ""}))
    cases.append(("G2_sieve_2_passes_nb_empty", 0, dict(TRAY_INPUTS[0]),
                  {"DCN": "2", "Ls": "0.01", "nb": ""}))
    return cases


def snapshot(form, index, error):
    return {
        "pass": index,
        "messages": list(form.messages),
        "fields": {s: form.f[s].text for s in CREATION_ORDER},
        "layout": dict(form.layout),
        "error": error,
        "boxes": list(form.boxes),
        "capacity_requests": list(form.requests),
        "restarts": list(form.restarts),
        "states": {s: {"colour": form.f[s].colour, "readonly": form.f[s].readonly,
                       "enabled": form.f[s].enabled} for s in CREATION_ORDER},
        "recalc_pending": form.recalc_pending,
        "results_valid": form.results_valid,
    }


def run_case(tray_type, tray_inputs, overrides, passes=4, arrangement=0, valve_weight=0):
    form = Form(tray_type, arrangement, valve_weight)
    inputs = dict(COMMON_INPUTS)
    inputs.update(tray_inputs)
    inputs.update(overrides)
    for stem, text in inputs.items():
        form.f[stem].text = text
    form.update_tray_controls()
    records = []
    for i in range(1, passes + 1):
        form.boxes = []
        form.requests = []
        form.restarts = []
        form.recalc_pending = True
        error = None
        try:
            form.common_pass(None)
        except PassStop as e:
            error = "stop: " + str(e)
        except Exception as e:  # an error reaching the window's error report
            error = "error: %s: %s" % (type(e).__name__, e)
        records.append(snapshot(form, i, error))
    return {"tray_type": tray_type, "arrangement": arrangement, "valve_weight": valve_weight,
            "inputs": inputs, "passes": records}


TABLE_STEMS = ["D", "Aa", "n", "koa", "Uo", "Hd", "hp", "Hdf", "Hl", "Uf", "Wd",
               "Lw", "Wdc", "Wd1", "l1", "t", "ktd"]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "expected.json")
    ap.add_argument("-o", "--output", default=default_out,
                    help="output file, '-' for stdout (default: expected.json beside this script)")
    ap.add_argument("--table", action="store_true", help="print a summary table to stderr")
    args = ap.parse_args()

    result = {}
    for name, tt, tray_inputs, overrides in build_cases():
        result[name] = run_case(tt, tray_inputs, overrides)

    text = json.dumps(result, ensure_ascii=False, indent=1) + "\n"
    if args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output, "w", encoding="utf-8") as fh:
            fh.write(text)

    if args.table:
        for name, case in result.items():
            recs = case["passes"]
            last = recs[-1]
            print("== %s" % name, file=sys.stderr)
            for r in recs:
                print("  pass %d: %s%s%s" % (r["pass"], r["messages"],
                                              "  boxes=%s" % r["boxes"] if r["boxes"] else "",
                                              "  error=%s" % r["error"] if r["error"] else ""),
                      file=sys.stderr)
            for s in TABLE_STEMS:
                print("  %-4s %s" % (s, last["fields"][s]), file=sys.stderr)


if __name__ == "__main__":
    main()
