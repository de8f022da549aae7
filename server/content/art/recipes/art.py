"""Drawn objects and kitchen scenes for the recipe photos.

Every picture is a flat illustration on one canvas size, one outline colour
and one line weight, built from the objects below. Objects are drawn around
their own origin and placed with translate/scale; the stroke width is
divided by the scale so every line on the canvas is equally thick.
"""

import math

W, H = 640, 435
LINE = 3.0

INK = "#3d2c29"
C = {
    "wall": "#f6e7cf", "wall2": "#e8f0e6", "wall3": "#f3e1dc", "tile": "#ecd8b8",
    "table": "#e2b98a", "edge": "#c9965f", "wood": "#d9a066", "wood2": "#b87b45",
    "white": "#ffffff", "cream": "#fbf3e4", "grey": "#b7c0c7", "steel": "#8e9aa5",
    "dark": "#5b6670", "red": "#e0533d", "orange": "#f0923a", "yellow": "#f6c945",
    "gold": "#e9a93b", "green": "#6bab4f", "dgreen": "#3f7d3a", "lgreen": "#a9d37a",
    "brown": "#9a5b34", "lbrown": "#d39b5c", "pink": "#f2a7a0", "beet": "#8b2f52",
    "blue": "#5d9bd1", "lblue": "#cfe6f5", "purple": "#5e3a78", "flame": "#f4a23a",
}


def g(body, x=0, y=0, s=1.0, rot=0):
    """A group placed at (x, y), scaled by s and turned by rot degrees."""
    t = f"translate({x:.1f} {y:.1f})"
    if rot:
        t += f" rotate({rot})"
    if s != 1:
        t += f" scale({s:.3f})"
    return (f'<g transform="{t}" stroke="{INK}" stroke-width="{LINE / s:.2f}" '
            f'stroke-linejoin="round" stroke-linecap="round">{body}</g>')


def el(cx, cy, rx, ry, fill, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" {extra}/>'


def path(d, fill="none", extra=""):
    return f'<path d="{d}" fill="{fill}" {extra}/>'


def rect(x, y, w, h, fill, r=0, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" {extra}/>'


NOSTROKE = 'stroke="none"'


# --- ingredients: each drawn about 60 units wide around (0, 0) ------------

def tomato():
    return (el(0, 4, 30, 26, C["red"]) + path("M-14 -16 Q-4 -8 0 -20 Q4 -8 14 -16 Q6 -6 0 -8 Q-6 -6 -14 -16Z", C["green"])
            + path("M-14 0 Q-12 -10 -4 -12", extra='stroke="#f7b3a6"'))


def cucumber():
    return (path("M-34 6 Q-36 -14 -10 -14 L26 -12 Q38 -10 36 2 Q34 14 20 14 L-20 16 Q-32 16 -34 6Z", C["green"])
            + "".join(el(x, 0, 2, 2, C["lgreen"], NOSTROKE) for x in (-18, -6, 6, 18)))


def carrot():
    return (path("M-34 -6 Q-30 -14 -18 -12 L34 -2 Q38 0 34 2 L-18 12 Q-30 14 -34 6Z", C["orange"])
            + path("M-34 -2 Q-46 -16 -50 -8 M-34 0 Q-50 -2 -48 8 M-34 2 Q-44 14 -38 16", extra=f'stroke="{C["dgreen"]}"')
            + path("M-6 -8 L-4 -2 M10 -4 L12 2"))


def onion():
    return (path("M0 -30 Q6 -18 22 -6 Q32 10 16 24 Q0 30 -16 24 Q-32 10 -22 -6 Q-6 -18 0 -30Z", "#e9b96e")
            + path("M0 -22 Q10 0 0 24 M0 -22 Q-10 0 0 24") + path("M-6 28 L-4 32 M0 28 L0 33 M6 28 L4 32"))


def potato():
    return path("M-30 2 Q-32 -18 -6 -20 Q22 -24 30 -4 Q34 16 8 20 Q-26 24 -30 2Z", "#d7b16a") + \
        "".join(el(x, y, 2, 1.5, C["brown"], NOSTROKE) for x, y in ((-12, -6), (8, -10), (14, 8), (-6, 10)))


def egg():
    return path("M0 -28 Q20 -28 22 4 Q22 26 0 26 Q-22 26 -22 4 Q-20 -28 0 -28Z", C["cream"]) + \
        path("M-12 -6 Q-10 -16 -4 -20", extra='stroke="#e6d8bd"')


def egg_cracked():
    return (el(0, 8, 30, 18, C["white"]) + el(2, 6, 12, 10, C["yellow"])
            + path("M-8 2 Q-4 -2 2 0", extra='stroke="#fff3b0"'))


def cheese():
    return (path("M-30 14 L-30 -4 L26 -22 L30 -10 L30 14Z", C["yellow"]) + path("M-30 -4 L30 -10")
            + el(-12, 4, 4, 3, C["gold"]) + el(10, 6, 5, 4, C["gold"]) + el(18, -2, 3, 2, C["gold"]))


def bread():
    return (path("M-30 22 L-30 -6 Q-36 -26 -14 -26 Q0 -34 14 -26 Q36 -26 30 -6 L30 22Z", C["lbrown"])
            + path("M-22 18 L-22 -4 Q-26 -18 -10 -18 Q0 -24 10 -18 Q26 -18 22 -4 L22 18Z", C["cream"], NOSTROKE))


def apple():
    return (path("M0 -16 Q20 -30 28 -4 Q32 22 8 26 Q0 22 -8 26 Q-32 22 -28 -4 Q-20 -30 0 -16Z", C["red"])
            + path("M0 -16 Q2 -26 6 -30") + path("M4 -24 Q16 -34 20 -22 Q10 -18 4 -24Z", C["green"]))


def banana():
    return path("M-34 -8 Q-10 20 32 -12 Q36 -14 36 -8 Q10 30 -30 6 Q-38 0 -34 -8Z", C["yellow"]) + path("M32 -12 L38 -16")


def berries():
    return "".join(el(x, y, 9, 9, C["purple"]) + el(x - 3, y - 3, 2, 2, "#9c7bc0", NOSTROKE)
                   for x, y in ((-14, 6), (4, 8), (-4, -8), (16, -4), (20, 14)))


def strawberry():
    return (path("M0 26 Q-26 6 -22 -10 Q-10 -20 0 -14 Q10 -20 22 -10 Q26 6 0 26Z", C["red"])
            + path("M-12 -14 L0 -22 L12 -14 L0 -10Z", C["green"])
            + "".join(el(x, y, 1.5, 2, C["yellow"], NOSTROKE) for x, y in ((-8, -2), (6, -4), (0, 8), (-4, 14), (10, 6))))


def fish():
    return (path("M-34 0 Q-10 -24 18 -8 L36 -20 L32 0 L36 20 L18 8 Q-10 24 -34 0Z", "#9fb8c8")
            + el(-20, -3, 3, 3, INK, NOSTROKE) + path("M-8 -10 Q-2 0 -8 10"))


def fillet():
    return path("M-34 6 Q-30 -16 0 -14 Q30 -16 34 0 Q30 16 0 14 Q-30 20 -34 6Z", "#f4b9a2") + \
        path("M-18 -8 Q-12 0 -18 10 M0 -12 Q6 0 0 12 M16 -10 Q22 0 16 10", extra='stroke="#e58e73"')


def chicken():
    return (path("M-10 -26 Q26 -30 24 0 Q22 18 0 16 L-16 26 Q-24 30 -26 24 Q-32 22 -28 16 Q-24 12 -18 14 L-14 2 Q-30 -20 -10 -26Z",
                 "#e6a55c") + path("M-4 -14 Q8 -18 12 -8", extra='stroke="#f5cf95"'))


def meat():
    return (path("M-32 -4 Q-30 -22 0 -20 Q30 -22 32 0 Q30 20 0 20 Q-34 20 -32 -4Z", "#c8504a")
            + path("M-20 -6 Q0 -16 20 -4 Q6 2 -6 10", extra='stroke="#f3d0c4"'))


def sausage():
    return path("M-34 4 Q-34 -10 -20 -10 L22 -10 Q34 -10 34 2 Q34 12 22 12 L-20 12 Q-34 12 -34 4Z", "#d47a74") + \
        path("M-34 2 L-40 0 M34 2 L40 0")


def grains(color="#f2ead6"):
    dots = "".join(el(x, y, 3.5, 2.2, color, f'stroke-width="1" transform="rotate({(x * 7) % 60} {x} {y})"')
                   for x, y in ((-14, 4), (-6, -2), (2, 4), (10, -2), (-10, 10), (0, 12), (12, 8), (-2, -8), (6, -10), (18, 4)))
    return path("M-28 14 Q-20 -16 0 -16 Q20 -16 28 14Z", color) + dots


def buckwheat():
    return grains("#b5774a")


def pasta():
    return "".join(g(rect(-12, -5, 24, 10, C["gold"], 2), x, y, 1, r) for x, y, r in
                   ((-14, 6, 20), (10, 8, -30), (0, -6, 70), (-18, -10, -10), (18, -8, 40)))


def herb():
    return (path("M0 30 Q2 0 -4 -28", extra=f'stroke="{C["dgreen"]}"')
            + "".join(path(f"M-2 {y} Q{sx * 16} {y - 10} {sx * 22} {y - 2} Q{sx * 12} {y + 6} {-2} {y}Z", C["green"])
                      for y, sx in ((14, 1), (2, -1), (-10, 1), (-20, -1))))


def lemon():
    return (el(0, 0, 30, 30, "#f7e27a") + el(0, 0, 24, 24, "#fbf0a8", 'stroke-width="1.5"')
            + "".join(path(f"M0 0 L{24 * math.cos(a):.1f} {24 * math.sin(a):.1f}", extra='stroke-width="1.5"')
                      for a in [i * math.pi / 4 for i in range(8)]))


def milk():
    return (path("M-18 -16 L-10 -30 L10 -30 L18 -16 L18 30 L-18 30Z", C["white"]) + path("M-18 -16 L18 -16")
            + rect(-12, -2, 24, 16, C["blue"], 3) + rect(-8, -36, 16, 6, C["blue"], 1))


def kefir():
    return (path("M-12 -24 L-12 -30 L12 -30 L12 -24 Q22 -16 22 0 L22 30 L-22 30 L-22 0 Q-22 -16 -12 -24Z", C["white"])
            + rect(-22, 2, 44, 14, C["green"]))


def flour():
    return (path("M-24 30 L-26 -18 Q-20 -30 -14 -22 Q-6 -32 0 -22 Q8 -32 14 -22 Q20 -30 26 -18 L24 30Z", "#f1e6cf")
            + path("M-10 0 Q0 -8 10 0 Q0 8 -10 0Z", C["gold"]))


def butter():
    return (path("M-30 6 L-18 -10 L30 -10 L18 6Z", "#fbe49a") + path("M-30 6 L18 6 L18 18 L-30 18Z", "#f6d670")
            + path("M18 6 L30 -10 L30 2 L18 18Z", "#e9c45a"))


def cabbage():
    return (el(0, 0, 30, 28, "#b8dc8c") + path("M-20 -16 Q0 -6 -4 26 M18 -18 Q2 -4 6 26 M-28 4 Q-10 2 0 -26", extra=f'stroke="{C["green"]}"'))


def pepper():
    return (path("M-20 -14 Q-28 10 -14 26 Q-6 30 0 24 Q6 30 14 26 Q28 10 20 -14 Q10 -20 0 -14 Q-10 -20 -20 -14Z", C["red"])
            + path("M0 -14 Q0 -24 8 -28", extra=f'stroke="{C["dgreen"]}" stroke-width="5"'))


def mushroom():
    return (path("M-8 0 L-10 22 Q0 28 10 22 L8 0Z", C["cream"]) + path("M-30 2 Q-28 -26 0 -26 Q28 -26 30 2Z", "#b98557")
            + el(-10, -12, 3, 2, "#e2c29c", NOSTROKE) + el(10, -16, 4, 2, "#e2c29c", NOSTROKE))


def beet():
    return (path("M0 -20 Q28 -20 26 4 Q22 24 2 30 L0 36 L-2 30 Q-22 24 -26 4 Q-28 -20 0 -20Z", C["beet"])
            + path("M-4 -20 Q-12 -36 -20 -38 M2 -20 Q4 -36 12 -40", extra=f'stroke="{C["dgreen"]}" stroke-width="4"'))


def garlic():
    return (path("M0 -28 Q4 -16 18 -8 Q32 8 16 22 Q0 28 -16 22 Q-32 8 -18 -8 Q-4 -16 0 -28Z", C["cream"])
            + path("M0 -16 Q-10 4 -6 24 M0 -16 Q10 4 6 24"))


def curd():
    return (path("M-28 8 Q-32 -6 -18 -10 Q-14 -22 0 -18 Q14 -24 20 -10 Q34 -6 28 8 Q20 16 0 14 Q-20 16 -28 8Z", C["white"])
            + "".join(el(x, y, 3, 2, "#efe7d6", NOSTROKE) for x, y in ((-14, -2), (2, -8), (14, 0), (-4, 6))))


def sugar():
    return "".join(g(rect(-10, -10, 20, 20, C["white"], 2), x, y, 1, r) for x, y, r in ((-12, 8, 8), (12, 8, -6), (0, -10, 14)))


def honey():
    return (path("M-20 -14 L20 -14 L22 28 Q0 32 -22 28Z", C["gold"]) + rect(-24, -26, 48, 12, C["lbrown"], 3)
            + path("M-12 4 Q0 -2 12 4", extra='stroke="#f7d98a"'))


def pumpkin():
    return (path("M0 -20 Q24 -26 32 0 Q32 24 0 24 Q-32 24 -32 0 Q-24 -26 0 -20Z", C["orange"])
            + path("M0 -20 Q-10 0 0 24 M0 -20 Q10 0 0 24") + path("M0 -20 Q2 -28 8 -32", extra=f'stroke="{C["dgreen"]}" stroke-width="5"'))


def zucchini():
    return path("M-36 4 Q-36 -12 -14 -12 L28 -8 Q36 -6 34 2 Q32 10 24 10 L-14 14 Q-36 16 -36 4Z", C["dgreen"]) + \
        path("M34 0 L40 -2") + path("M-24 -2 L20 0", extra=f'stroke="{C["lgreen"]}"')


def peas():
    return (path("M-34 4 Q-30 -14 0 -12 Q30 -14 34 4 Q20 14 0 12 Q-20 14 -34 4Z", C["green"])
            + "".join(el(x, 0, 7, 7, C["lgreen"]) for x in (-18, -4, 10, 22)))


def corn():
    return (path("M-14 -30 Q0 -36 14 -30 L12 26 Q0 32 -12 26Z", C["yellow"])
            + "".join(path(f"M-12 {y} L12 {y}", extra='stroke-width="1.5"') for y in (-20, -10, 0, 10, 20))
            + path("M-14 -10 Q-26 10 -12 30 M14 -10 Q26 10 12 30", C["lgreen"]))


def beans():
    return "".join(path(f"M{x - 10} {y} Q{x - 10} {y - 9} {x} {y - 8} Q{x + 10} {y - 9} {x + 10} {y} Q{x + 2} {y + 2} {x} {y + 8} Q{x - 10} {y + 9} {x - 10} {y}Z",
                        "#b2413a") for x, y in ((-14, 4), (8, 8), (-2, -10), (18, -6)))


def nuts():
    return "".join(el(x, y, 11, 9, "#c48a52") + path(f"M{x - 10} {y} Q{x} {y - 4} {x + 10} {y}") for x, y in ((-12, 4), (10, 6), (0, -10)))


def oil():
    return (path("M-8 -36 L8 -36 L8 -22 Q18 -14 18 0 L18 30 L-18 30 L-18 0 Q-18 -14 -8 -22Z", "#f5e27d")
            + rect(-10, -44, 20, 8, C["red"], 2) + rect(-18, 2, 36, 14, C["white"]))


def sourcream():
    return (path("M-24 -12 L24 -12 L20 26 L-20 26Z", C["white"]) + el(0, -12, 24, 6, C["cream"])
            + rect(-20, 0, 40, 12, C["blue"], 2))


def salt():
    return (path("M-12 -18 L12 -18 L16 28 L-16 28Z", C["white"]) + path("M-12 -18 Q0 -36 12 -18Z", C["steel"])
            + "".join(el(x, -24, 1.5, 1.5, INK, NOSTROKE) for x in (-4, 0, 4)))


def cocoa():
    return rect(-20, -26, 40, 54, C["brown"], 4) + rect(-20, -6, 40, 16, C["cream"]) + el(0, 2, 6, 4, C["brown"], NOSTROKE)


def raisins():
    return "".join(el(x, y, 6, 4, "#6b3b2c") for x, y in ((-12, 4), (0, 8), (10, 0), (-4, -6), (14, 10), (-16, -6)))


def jam():
    return (path("M-20 -16 L20 -16 Q24 0 22 26 Q0 30 -22 26 Q-24 0 -20 -16Z", "#c7344a")
            + path("M-24 -28 L24 -28 L22 -16 L-22 -16Z", C["red"]) + path("M-24 -28 L24 -28 L22 -22 L-22 -22Z", C["white"], NOSTROKE))


def cutlet():
    return path("M-30 2 Q-30 -16 0 -16 Q30 -16 30 2 Q30 16 0 16 Q-30 16 -30 2Z", "#a0603a") + \
        "".join(el(x, y, 2, 1.5, "#c98a55", NOSTROKE) for x, y in ((-14, -4), (4, -8), (16, 2), (-4, 6)))


ITEMS = {
    "tomato": (tomato, C["red"]), "cucumber": (cucumber, C["green"]), "carrot": (carrot, C["orange"]),
    "onion": (onion, "#f3e3b8"), "potato": (potato, "#f1dca0"), "egg": (egg, C["yellow"]),
    "cheese": (cheese, C["yellow"]), "bread": (bread, C["lbrown"]), "apple": (apple, "#f7e6a8"),
    "banana": (banana, "#fbeaa0"), "berries": (berries, C["purple"]), "strawberry": (strawberry, C["red"]),
    "fish": (fish, "#f6ddd0"), "fillet": (fillet, "#f4b9a2"), "chicken": (chicken, "#f1d3b3"),
    "meat": (meat, "#c8504a"), "sausage": (sausage, "#d47a74"), "rice": (grains, C["white"]),
    "oats": (lambda: grains("#e6d3a8"), "#e6d3a8"), "buckwheat": (buckwheat, "#b5774a"), "pasta": (pasta, C["gold"]),
    "herb": (herb, C["green"]), "lemon": (lemon, "#f7e27a"), "milk": (milk, C["white"]), "kefir": (kefir, C["white"]),
    "flour": (flour, "#f1e6cf"), "butter": (butter, "#fbe49a"), "cabbage": (cabbage, "#cfe7a8"),
    "pepper": (pepper, C["red"]), "mushroom": (mushroom, "#d7b08a"), "beet": (beet, C["beet"]),
    "garlic": (garlic, C["cream"]), "curd": (curd, C["white"]), "sugar": (sugar, C["white"]), "honey": (honey, C["gold"]),
    "pumpkin": (pumpkin, C["orange"]), "zucchini": (zucchini, C["lgreen"]), "peas": (peas, C["lgreen"]),
    "corn": (corn, C["yellow"]), "beans": (beans, "#b2413a"), "nuts": (nuts, "#c48a52"), "oil": (oil, "#f5e27d"),
    "sourcream": (sourcream, C["white"]), "salt": (salt, C["white"]), "cocoa": (cocoa, C["brown"]),
    "raisins": (raisins, "#6b3b2c"), "jam": (jam, "#c7344a"), "cutlet": (cutlet, "#a0603a"),
    "eggc": (egg_cracked, C["yellow"]),
}


def item(name, x, y, s=1.0, rot=0):
    return g(ITEMS[name][0](), x, y, s, rot)


def piece_colour(name):
    return ITEMS[name][1]


def scatter(cx, cy, rx, ry, n, seed):
    """n repeatable points spread evenly over an ellipse."""
    k = seed * 7919
    for _ in range(n):
        k = (k * 1103515245 + 12345) & 0x7FFFFFFF
        a = (k % 628) / 100.0
        k = (k * 1103515245 + 12345) & 0x7FFFFFFF
        r = ((k % 1000) / 1000.0) ** 0.5
        yield cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)


def pieces(names, cx, cy, rx, ry, n=14, size=7, seed=1, shape="cube"):
    """Chopped bits of the given ingredients scattered inside an ellipse."""
    out = []
    for i, (x, y) in enumerate(scatter(cx, cy, rx, ry, n, seed)):
        col = piece_colour(names[i % len(names)])
        if shape == "fleck":
            out.append(el(round(x, 1), round(y, 1), size, size * 0.6, col, NOSTROKE))
        elif shape == "round":
            out.append(el(round(x, 1), round(y, 1), size, size * 0.8, col, f'stroke-width="{LINE * 0.6}"'))
        else:
            out.append(g(rect(-size, -size * 0.8, size * 2, size * 1.6, col, 2), x, y, 1, (i * 37) % 90))
    return "".join(out)


# --- kitchenware ------------------------------------------------------------

def plate(cx, cy, w):
    return g(el(0, 0, 100, 36, C["white"]) + el(0, 0, 74, 24, "#f3f6f8", 'stroke-width="1.5"'), cx, cy, w / 200)


def bowl_back(cx, cy, w, fill):
    return g(el(0, 0, 100, 26, C["white"]) + el(0, 2, 90, 20, fill), cx, cy, w / 200)


def bowl_front(cx, cy, w, colour):
    return g(path("M-100 0 Q-96 80 0 84 Q96 80 100 0 Q96 30 0 28 Q-96 30 -100 0Z", colour)
             + path("M-60 56 Q0 70 60 56", extra='stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"'), cx, cy, w / 200)


def bowl(cx, cy, w, fill, inner="", colour=C["blue"]):
    return bowl_back(cx, cy, w, fill) + inner + bowl_front(cx, cy, w, colour)


def pot(cx, cy, w, fill, inner="", lid=False):
    body = (rect(-90, -10, 180, 120, "#c95b4a", 14) + rect(-112, 4, 24, 12, INK, 6) + rect(88, 4, 24, 12, INK, 6)
            + path("M-80 20 L-80 90", extra='stroke="#e98b7b" stroke-width="6"'))
    top = el(0, -10, 90, 20, fill) if not lid else (el(0, -14, 94, 18, C["steel"]) + rect(-14, -40, 28, 14, INK, 5))
    return g(body + top, cx, cy, w / 200) + ("" if lid else inner)


def pan(cx, cy, w, fill, inner=""):
    return (g(rect(96, -8, 110, 16, INK, 8) + el(0, 0, 100, 34, C["dark"]) + el(0, -2, 88, 27, fill), cx, cy, w / 200)
            + inner)


def stove(cx, cy, w):
    flames = "".join(path(f"M{x} 0 Q{x - 10} -14 {x} -30 Q{x + 10} -14 {x} 0Z", C["flame"], 'stroke-width="2"') for x in (-50, -25, 0, 25, 50))
    return g(rect(-120, 0, 240, 26, C["dark"], 6) + flames, cx, cy, w / 240)


def steam(cx, cy, n=3):
    return "".join(path(f"M{cx + i * 28} {cy} q-10 -16 0 -30 q10 -14 0 -30", extra='stroke="#ffffff" stroke-width="5" opacity="0.9"')
                   for i in range(-(n // 2), n - n // 2))


def board(cx, cy, w):
    return g(rect(-120, -50, 240, 100, C["wood"], 18) + rect(120, -12, 40, 24, C["wood"], 10)
             + el(140, 0, 5, 5, C["table"]) + path("M-100 -30 L60 -30 M-90 20 L80 20", extra=f'stroke="{C["wood2"]}" stroke-width="2"'),
             cx, cy, w / 280)


def knife(x, y, rot=0, s=1.0):
    return g(path("M0 -8 L110 -8 Q96 12 0 10Z", "#e8eef2") + rect(-70, -9, 72, 20, "#4a3a36", 8), x, y, s, rot)


def whisk(x, y, rot=0, s=1.0):
    wires = "".join(path(f"M0 0 Q{k} 60 0 110 Q{-k} 60 0 0", extra='stroke-width="2.5"') for k in (16, 32, 46))
    return g(wires + rect(-7, -80, 14, 80, C["red"], 6), x, y, s, rot)


def spoon(x, y, rot=0, s=1.0):
    return g(rect(-5, -110, 10, 100, C["wood"], 5) + el(0, 10, 18, 26, C["wood"]), x, y, s, rot)


def spatula(x, y, rot=0, s=1.0):
    return g(rect(-5, -110, 10, 90, INK, 5) + rect(-22, -22, 44, 46, C["steel"], 6), x, y, s, rot)


def fork(x, y, rot=0, s=1.0):
    return g(rect(-4, -10, 8, 100, C["steel"], 4) + path("M-14 -10 L-14 -50 M-5 -10 L-5 -50 M5 -10 L5 -50 M14 -10 L14 -50 M-14 -10 Q0 4 14 -10"),
             x, y, s, rot)


def grater(cx, cy, s=1.0):
    holes = "".join(el(x, y, 5, 3, INK, NOSTROKE) for x in (-22, 0, 22) for y in (-40, -14, 12, 38))
    return g(path("M-40 60 L-30 -70 L30 -70 L40 60Z", "#d7dee3") + holes + rect(-24, -96, 48, 26, INK, 10) + rect(-14, -90, 28, 14, "#d7dee3", 6),
             cx, cy, s)


def oven(cx, cy, w, inner):
    body = (rect(-140, -150, 280, 300, "#e6e9ec", 16) + rect(-140, -150, 280, 44, C["dark"], 16)
            + "".join(el(x, -128, 10, 10, C["grey"]) for x in (-90, -50, 50, 90))
            + rect(-110, -80, 220, 190, "#4b3a36", 12) + rect(-96, -68, 192, 166, "#f1a450", 8)
            + path("M-96 80 L96 80", extra='stroke-width="4"') + rect(-80, -100, 160, 12, C["grey"], 6))
    return g(body, cx, cy, w / 280) + inner


def baking_dish(cx, cy, w, fill, inner=""):
    return g(rect(-100, -30, 200, 60, "#e8eef2", 10) + rect(-88, -24, 176, 40, fill, 8), cx, cy, w / 200) + inner


def glass(cx, cy, h, fill, level=0.75):
    w = h * 0.55
    top = cy - h
    liq = cy - h * level
    return (path(f"M{cx - w / 2} {top} L{cx - w * 0.4} {cy} L{cx + w * 0.4} {cy} L{cx + w / 2} {top}", "#eef7fb")
            + path(f"M{cx - w * 0.5 + (liq - top) / h * w * 0.1:.1f} {liq:.1f} L{cx - w * 0.4} {cy} L{cx + w * 0.4} {cy} L{cx + w * 0.5 - (liq - top) / h * w * 0.1:.1f} {liq:.1f}Z", fill)
            + path(f"M{cx - w * 0.3:.1f} {top + 10:.1f} L{cx - w * 0.26:.1f} {cy - 10:.1f}", extra='stroke="#ffffff" stroke-width="5"'))


def mug(cx, cy, s, fill):
    return g(rect(-40, -50, 80, 90, C["white"], 10) + path("M40 -30 Q70 -30 70 -6 Q70 20 40 20", extra='stroke-width="8"')
             + el(0, -50, 40, 10, fill) + rect(-40, -10, 80, 18, C["red"]), cx, cy, s)


def jug(cx, cy, s, fill, rot=0):
    return g(path("M-40 -70 L40 -70 L50 60 Q0 72 -50 60Z", "#eef7fb") + path("M-38 -20 L38 -20 L48 58 Q0 68 -48 58Z", fill)
             + path("M-40 -70 L-58 -84 L-36 -64") + path("M40 -50 Q76 -40 64 10 Q58 34 46 40", extra='stroke-width="8"'),
             cx, cy, s, rot)


def blender(cx, cy, s, fill):
    return g(path("M-46 -120 L46 -120 L36 40 L-36 40Z", "#eef7fb") + path("M-42 -60 L42 -60 L36 40 L-36 40Z", fill)
             + rect(-52, -136, 104, 18, C["dark"], 6) + rect(-52, 40, 104, 60, C["red"], 10) + el(0, 70, 10, 10, C["white"]), cx, cy, s)


def colander(cx, cy, w, inner=""):
    holes = "".join(el(x, y, 4, 3, INK, NOSTROKE) for x in (-50, -25, 0, 25, 50) for y in (30, 52) if abs(x) < 70 - y * 0.4)
    return (g(el(0, 0, 100, 24, C["steel"]), cx, cy, w / 200) + inner
            + g(path("M-100 0 Q-90 76 0 80 Q90 76 100 0 Q90 28 0 26 Q-90 28 -100 0Z", "#d7dee3") + holes
                + rect(-130, -6, 30, 12, INK, 6) + rect(100, -6, 30, 12, INK, 6), cx, cy, w / 200))


def drops(cx, cy):
    return "".join(path(f"M{cx + dx} {cy + dy} q-6 10 0 14 q6 -4 0 -14Z", C["lblue"]) for dx, dy in ((-40, -60), (-10, -80), (24, -66), (50, -90), (6, -110)))


def napkin(cx, cy):
    return g(path("M-60 -20 L60 -30 L70 30 L-50 36Z", C["pink"]) + path("M-40 -12 L50 -20 M-36 10 L56 4", extra='stroke="#ffffff" stroke-width="4"'), cx, cy)


# --- scene ------------------------------------------------------------------

def background(wall):
    tiles = "".join(f'<path d="M0 {y} L{W} {y}" stroke="{C["tile"]}" stroke-width="2"/>' for y in range(40, TABLE, 52))
    tiles += "".join(f'<path d="M{x + (26 if (x // 52) % 2 else 0)} 0 L{x + (26 if (x // 52) % 2 else 0)} {TABLE}" stroke="{C["tile"]}" stroke-width="2"/>'
                     for x in range(52, W, 104))
    return (f'<rect width="{W}" height="{H}" fill="{C[wall]}"/>' + tiles
            + f'<rect y="{TABLE}" width="{W}" height="{H - TABLE}" fill="{C["table"]}"/>'
            + f'<path d="M0 {TABLE} L{W} {TABLE}" stroke="{INK}" stroke-width="{LINE * ZOOM}"/>'
            + f'<path d="M0 {TABLE + 14} L{W} {TABLE + 14}" stroke="{C["edge"]}" stroke-width="8"/>'
            + DECOR[wall])


def _shelf():
    jars = "".join(rect(x, 70 - h, 30, h, col, 5) + rect(x - 2, 64 - h, 34, 8, C["wood2"], 3)
                   for x, h, col in ((40, 44, C["yellow"]), (82, 56, C["red"]), (124, 38, C["green"])))
    return g(jars + rect(24, 70, 160, 10, C["wood"], 3), 0, 20, 1)


def _window():
    return g(rect(30, 24, 150, 120, C["lblue"], 6) + path("M105 24 L105 144 M30 84 L180 84", extra='stroke-width="5"')
             + el(70, 60, 14, 10, C["white"], NOSTROKE) + el(150, 110, 18, 10, C["white"], NOSTROKE)
             + rect(22, 144, 166, 10, C["white"], 3), 0, 0, 1)


def _rail():
    tools = (g(rect(-4, 0, 8, 70, C["wood"], 4) + el(0, 80, 14, 12, C["wood"]), 60, 40)
             + g(rect(-4, 0, 8, 64, C["steel"], 4) + path("M-14 64 L14 64 L10 92 L-10 92Z", C["steel"]), 110, 40)
             + g(rect(-4, 0, 8, 60, C["dark"], 4) + el(0, 78, 18, 20, C["steel"]), 160, 40))
    return g(rect(30, 30, 160, 10, C["steel"], 5) + tools, 0, 0, 1)


DECOR = {"wall": _shelf(), "wall2": _window(), "wall3": _rail()}


ZOOM = 1.25
TABLE = 200


def svg(body, wall="wall"):
    # The scenes are laid out on a wide stage and looked at from closer up.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            + background(wall) + f'<g transform="translate(320 292) scale({ZOOM}) translate(-320 -330)">' + body + "</g></svg>")


def side_items(names, slots):
    return "".join(item(n, x, y, s) for n, (x, y, s) in zip(names, slots))


SIDE = [(130, 330, 1.1), (515, 340, 1.1), (130, 400, 0.9), (515, 400, 0.9)]


# Each action draws one step: the kitchenware at work and the ingredients it handles.

def act_chop(items, fill):
    whole = items[0]
    out = board(300, 340, 360) + pieces(items, 250, 345, 70, 26, 16, 8, seed=len(items))
    out += item(whole, 380, 335, 1.2) + knife(420, 300, -25, 0.9)
    out += side_items(items[1:3], [(130, 360, 1.0), (515, 380, 1.0)])
    return out


def act_grate(items, fill):
    out = board(300, 350, 380) + pieces(items, 220, 360, 60, 20, 22, 4, seed=3, shape="round")
    out += grater(330, 300, 0.9) + item(items[0], 420, 340, 1.1)
    out += side_items(items[1:3], [(130, 360, 1.0), (515, 380, 1.0)])
    return out


def act_whisk(items, fill):
    out = bowl(320, 310, 280, fill, g(path("M-60 4 Q0 -14 60 4 M-40 12 Q0 0 40 12", extra='stroke="#ffffff" stroke-width="4" opacity="0.8"'), 320, 310))
    out += whisk(350, 230, 25, 1.0)
    out += side_items(items[:3], [(130, 350, 1.1), (515, 350, 1.0), (150, 410, 0.8)])
    return out


def act_mix(items, fill):
    inner = pieces(items, 320, 312, 110, 16, 18, 8, seed=5)
    out = bowl(320, 310, 300, fill, inner) + spoon(390, 270, 30, 0.9)
    out += side_items(items[:2], [(130, 350, 1.1), (515, 360, 1.0)])
    return out


def act_boil(items, fill):
    inner = pieces(items, 320, 232, 70, 10, 12, 7, seed=2)
    out = stove(320, 412, 300) + steam(320, 196) + pot(320, 255, 240, fill, inner)
    out += side_items(items[:2], [(130, 360, 1.0), (515, 370, 1.0)])
    if len(items) > 2:
        out += item(items[2], 320, 150, 0.8, 20)
    return out


def act_simmer(items, fill):
    out = stove(320, 412, 300) + steam(330, 180, 2) + pot(320, 255, 240, fill, lid=True)
    out += side_items(items[:2], [(130, 360, 1.0), (515, 370, 1.0)])
    return out


def act_fry(items, fill):
    inner = pieces(items, 300, 318, 70, 16, 14, 9, seed=4, shape="round")
    out = stove(300, 392, 260) + pan(300, 320, 250, fill, inner) + spatula(330, 300, -20, 0.8)
    out += side_items(items[:2], [(130, 300, 0.9), (130, 400, 0.9)])
    return out


def act_bake(items, fill):
    inner = baking_dish(320, 306, 150, fill, pieces(items, 320, 302, 56, 10, 10, 6, seed=6, shape="round"))
    out = oven(320, 270, 250, inner)
    out += side_items(items[:2], [(130, 360, 1.1), (515, 370, 1.1)])
    return out


def act_pour(items, fill):
    out = jug(420, 250, 1.0, fill, -35) + path("M322 216 Q298 228 296 330", extra=f'stroke="{fill}" stroke-width="10"')
    out += glass(290, 400, 160, fill, 0.55)
    out += side_items(items[:2], [(150, 360, 1.0), (530, 400, 0.9)])
    return out


def act_blend(items, fill):
    out = blender(320, 300, 1.0, fill) + pieces(items, 320, 210, 30, 20, 6, 7, seed=8)
    out += side_items(items[:3], [(150, 350, 1.1), (530, 350, 1.1), (515, 410, 0.8)])
    return out


def act_wash(items, fill):
    inner = "".join(item(n, 300 + i * 40 - 30, 234 - (i % 2) * 8, 0.9) for i, n in enumerate(items[:3]))
    out = colander(320, 260, 280, inner) + drops(320, 250)
    out += side_items(items[3:4], [(515, 380, 1.0)])
    return out


def act_shape(items, fill):
    out = board(300, 345, 400)
    out += "".join(g(el(0, 0, 30, 18, fill) + el(-8, -6, 8, 4, "#ffffff", 'stroke="none" opacity="0.4"'), x, y) for x, y in ((190, 340), (260, 350), (330, 340), (400, 352)))
    out += side_items(items[:2], [(130, 300, 0.9), (515, 290, 0.9)])
    return out


def act_spread(items, fill):
    out = board(300, 345, 380) + g(path("M-70 40 L-70 -20 Q-80 -60 -30 -60 Q0 -76 30 -60 Q80 -60 70 -20 L70 40Z", C["lbrown"])
                                   + path("M-58 30 L-58 -16 Q-64 -48 -24 -48 Q0 -60 24 -48 Q64 -48 58 -16 L58 30Z", fill), 280, 340, 0.9)
    out += knife(360, 300, -35, 0.8) + side_items(items[:2], [(130, 360, 1.0), (515, 380, 1.0)])
    return out


def act_slice(items, fill):
    cuts = path("M-30 -24 L-30 16 M30 -24 L30 16 M-88 -4 L88 -4", extra='stroke-width="3"')
    out = baking_dish(310, 330, 340, fill, g(cuts, 310, 330, 1.7)) + knife(420, 280, -30, 0.9)
    out += side_items(items[:1], [(130, 300, 0.9)])
    return out


ACTIONS = {
    "slice": act_slice,
    "chop": act_chop, "grate": act_grate, "whisk": act_whisk, "mix": act_mix, "boil": act_boil, "simmer": act_simmer,
    "fry": act_fry, "bake": act_bake, "pour": act_pour, "blend": act_blend, "wash": act_wash, "shape": act_shape,
    "spread": act_spread,
}


# --- finished dishes ----------------------------------------------------------

def dish_soup(fill, tops):
    inner = pieces(tops, 320, 290, 100, 16, 16, 7, seed=9, shape="round") + pieces(["herb"], 320, 290, 90, 14, 10, 4, seed=10, shape="fleck")
    return plate(320, 330, 360) + bowl(320, 288, 270, fill, inner, C["white"]) + spoon(520, 330, 60, 0.9)


def dish_bowlfood(fill, tops):
    inner = g(path("M-100 2 C-84 -46 84 -46 100 2Z", fill), 320, 288, 1.2) + pieces(tops, 320, 270, 90, 16, 14, 8, seed=11)
    return plate(320, 330, 360) + bowl(320, 288, 270, fill, inner, C["white"]) + spoon(520, 330, 60, 0.9)


def dish_salad(fill, tops):
    # a heap in the colour of what holds it together (leaves, dressing, beet), the pieces all over it
    inner = g(path("M-100 2 C-86 -62 86 -62 100 2Z", fill), 320, 288, 1.2) + pieces(tops, 320, 262, 104, 28, 34, 9, seed=12)
    return bowl(320, 288, 300, fill, inner, C["cream"]) + fork(540, 320, 70, 0.9)


def dish_stack(fill, tops):
    # thin pancakes, every other one a shade lighter
    layers = "".join(el(320 + (i % 3 - 1) * 4, 326 - i * 8, 120, 26, fill if i % 2 else "#f3cf7e") for i in range(9))
    return plate(320, 330, 380) + layers + pieces(tops, 320, 245, 60, 12, 8, 8, seed=13, shape="round") + fork(540, 340, 70, 0.9)


def dish_patties(fill, tops):
    ps = "".join(g(el(0, 0, 44, 22, fill) + el(0, -4, 34, 14, "#f6c982", 'stroke="none" opacity="0.6"'), x, y) for x, y in ((250, 320), (340, 330), (300, 290), (390, 298)))
    return plate(320, 330, 380) + ps + pieces(tops, 330, 330, 60, 10, 4, 8, seed=14, shape="round") + fork(545, 340, 70, 0.9)


def dish_plate(fill, tops):
    # the side dish as a mound with grains, the main piece beside it, a sprig on top
    mound = g(path("M-80 14 Q-70 -34 0 -38 Q70 -34 80 14 Q0 30 -80 14Z", fill)
              + "".join(el(x, y, 4, 2.5, "#ffffff", 'stroke="none" opacity="0.5"') for x, y in ((-40, -6), (-10, -18), (24, -10), (48, 2), (0, 6), (-56, 6))),
              380, 318)
    main = item(tops[0], 258, 322, 1.6) if tops else ""
    side = pieces(tops[1:] or ["herb"], 385, 306, 44, 12, 10, 7, seed=15)
    return (plate(320, 330, 420) + mound + side + main + item("herb", 420, 290, 0.6, 60)
            + fork(560, 340, 70, 0.9) + knife(120, 385, 20, 0.8))


def dish_casserole(fill, tops):
    return (baking_dish(320, 310, 320, fill, pieces(tops, 320, 300, 120, 14, 14, 7, seed=16, shape="round"))
            + g(rect(-34, -20, 68, 40, fill, 4) + rect(-34, -20, 68, 10, C["gold"], 4), 520, 380) + spoon(100, 360, -50, 0.8))


def dish_drink(fill, tops):
    out = glass(260, 400, 190, fill) + glass(380, 400, 160, fill)
    out += "".join(item(t, x, y, s) for t, (x, y, s) in zip(tops, [(300, 205, 0.7), (520, 360, 1.1), (150, 370, 1.0)]))
    return out


def dish_mug(fill, tops):
    return mug(320, 320, 1.5, fill) + steam(320, 230, 2) + side_items(tops, [(120, 360, 1.1), (520, 370, 1.1)])


def dish_sandwich(fill, tops):
    def slice_(x, y):
        return g(path("M-70 40 L-70 -20 Q-80 -60 -30 -60 Q0 -76 30 -60 Q80 -60 70 -20 L70 40Z", C["lbrown"])
                 + path("M-58 30 L-58 -16 Q-64 -48 -24 -48 Q0 -60 24 -48 Q64 -48 58 -16 L58 30Z", fill), x, y, 0.8)
    return (plate(320, 340, 420) + slice_(250, 320) + slice_(390, 326)
            + pieces(tops, 250, 316, 36, 16, 6, 9, seed=17, shape="round") + pieces(tops, 390, 322, 36, 16, 6, 9, seed=18, shape="round"))


def dish_pasta(fill, tops):
    # penne heaped on the plate, the sauce or mince in crumbs between them
    mound = g(path("M-110 16 Q-110 -40 0 -44 Q110 -40 110 16 Q0 36 -110 16Z", "#f3d58a"), 320, 322)
    penne = "".join(g(rect(-15, -6, 30, 12, C["gold"], 4) + el(-15, 0, 2, 5, "#c98a2e", NOSTROKE), x, y, 1, (i * 53) % 180)
                    for i, (x, y) in enumerate(scatter(320, 306, 96, 24, 38, 21)))
    crumbs = "".join(el(round(x, 1), round(y, 1), 6, 5, fill, 'stroke-width="1.5"') for x, y in scatter(320, 306, 84, 20, 16, 22))
    return (plate(320, 330, 420) + mound + penne + crumbs + pieces(tops[1:] or ["herb"], 320, 300, 70, 14, 10, 4, seed=23, shape="fleck")
            + fork(560, 340, 70, 0.9))



def dish_omelette(fill, tops):
    fold = path("M-120 10 Q-110 -40 -40 -36 Q0 -50 40 -36 Q110 -40 120 10 Q60 40 0 34 Q-60 40 -120 10Z", fill)
    return (plate(320, 330, 400) + g(fold, 320, 318) + pieces(tops, 320, 306, 80, 12, 12, 7, seed=20, shape="round")
            + fork(555, 340, 70, 0.9))


DISHES = {
    "omelette": dish_omelette,
    "soup": dish_soup, "porridge": dish_bowlfood, "salad": dish_salad, "stack": dish_stack, "patties": dish_patties,
    "plate": dish_plate, "casserole": dish_casserole, "drink": dish_drink, "mug": dish_mug, "sandwich": dish_sandwich,
    "pasta": dish_pasta,
}


def cover(kind, fill, tops, wall="wall"):
    return svg(napkin(150, 405) + DISHES[kind](fill, tops), wall)


def serve(kind, fill, tops, items, wall="wall"):
    """The finished dish being served: what goes with it waits at the back of the table."""
    back = side_items(items[:2], [(120, 272, 0.8), (525, 276, 0.8)])
    return svg(back + DISHES[kind](fill, tops), wall)


def step(action, items, fill, wall="wall"):
    return svg(ACTIONS[action](items, fill), wall)
