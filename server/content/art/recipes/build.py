#!/usr/bin/env python3
"""Writes the recipe site from recipes.py: every page, every photo, and the app's table.

    python3 server/content/art/recipes/build.py            # pages, photos, table
    python3 server/content/art/recipes/build.py --no-photos

Photos are composed as SVG by art.py and rendered to PNG by rsvg-convert
(Debian package librsvg2-bin), four at a time.
"""

import html
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
SITE = os.path.join(ROOT, "server", "content", "recipes")
TABLE = os.path.join(ROOT, "src", "model", "RecipeLinksTable.inc")
sys.path.insert(0, HERE)

import art  # noqa: E402
from recipes import CATEGORIES, FOOD, RECIPES  # noqa: E402

SITE_NAME = "Простая кухня"


def kkal(recipe):
    total = sum(FOOD[food] * grams / 100.0 for _, _, _, food, grams in recipe["ings"])
    return int(total / recipe["portions"] + 0.5)


def photo_names(recipe):
    return ["cover.png"] + [f"step-{i + 1}.png" for i in range(len(recipe["steps"]))]


def plain_title(title):
    # The page title in the browser tab: the same text, with its quotes as characters.
    return html.unescape(title)


STYLE = """
body{margin:0;font-family:Roboto,Arial,sans-serif;color:#3d2c29;background:#fbf6ee}
.top{background:#e0533d;color:#fff;padding:12px 20px}.top a{color:#fff;text-decoration:none}
.logo{font-size:22px;font-weight:bold}.menu{margin:8px 0 0;padding:0;list-style:none}
.menu li{display:inline-block;margin-right:16px}.wrap{max-width:720px;margin:0 auto;padding:16px}
.crumbs{font-size:13px;color:#7a6a66}.hrecipe img{max-width:100%;height:auto;border-radius:8px}
h1.fn{font-size:28px;margin:12px 0 4px}.facts{color:#7a6a66;margin-bottom:12px}
.nutrition{font-size:18px;margin:8px 0 16px}.ingredients{padding-left:20px}
.ingredient{margin:4px 0}.ingredient .amount{color:#7a6a66}
.instructions .step{margin:20px 0}.step p strong{margin-right:.4em;color:#e0533d}
.more{border-top:1px solid #e2d6c6;margin-top:24px;padding-top:8px}
.foot{background:#3d2c29;color:#f6e7cf;padding:16px 20px;font-size:13px}
"""


def page(recipe, others):
    folder = recipe["folder"]
    rows = []
    for name, value, unit, _, _ in recipe["ings"]:
        amount = (f'<span class="value">{value}</span> ' if value else "") + f'<span class="type">{unit}</span>'
        rows.append(f'          <li class="ingredient"><span class="name">{name}</span> <span class="amount">{amount}</span></li>')
    steps = []
    for i, (_, _, _, text) in enumerate(recipe["steps"]):
        steps.append(
            f'        <div class="type step fix">\n'
            f'          <span class="step-photo"><img class="lazy" src="./{folder}/step-{i + 1}.png" '
            f'alt="Шаг {i + 1}" width="{art.W}" height="{art.H}"></span>\n'
            f'          <p><strong>{i + 1}.</strong>{text}</p>\n'
            f'        </div>')
    # A section's link opens its first recipe; the site has no index page of its own.
    firsts = [next(o for o in RECIPES if o["cat"] == i) for i in range(len(CATEGORIES))]
    menu = "\n".join(f'        <li><a href="./{o["folder"]}/{o["page"]}">{c}</a></li>' for c, o in zip(CATEGORIES, firsts))
    more = "\n".join(f'        <li><a href="./{o["folder"]}/{o["page"]}">{plain_title(o["title"])}</a></li>' for o in others)
    return f"""<!DOCTYPE html>
<html lang="ru">
<head>
  <meta charset="utf-8">
  <base href="../">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>{plain_title(recipe["title"])} — {SITE_NAME}</title>
  <style>{STYLE}</style>
</head>
<body>
  <header class="top">
    <a class="logo" href="./{firsts[0]["folder"]}/{firsts[0]["page"]}">{SITE_NAME}</a>
    <nav>
      <ul class="menu">
{menu}
      </ul>
    </nav>
  </header>
  <main class="wrap">
    <div class="crumbs">Рецепты / {CATEGORIES[recipe["cat"]]}</div>
    <article class="hrecipe">
      <div class="recipe-cover"><span class="main-photo"><img src="./{folder}/cover.png" alt="{plain_title(recipe["title"])}" width="{art.W}" height="{art.H}"></span></div>
      <h1 class="fn">{recipe["title"]}</h1>
      <div class="facts">Порций: {recipe["portions"]} · Время приготовления: {recipe["minutes"]} мин</div>
      <div class="nutrition">Калорийность одной порции: <span class="calories">{kkal(recipe)}</span> ккал</div>
      <section>
        <h2>Ингредиенты</h2>
        <ul class="ingredients">
{chr(10).join(rows)}
        </ul>
      </section>
      <section class="instructions">
        <h2>Приготовление</h2>
{chr(10).join(steps)}
      </section>
    </article>
    <aside class="more">
      <h3>Ещё в разделе</h3>
      <ul>
{more}
      </ul>
    </aside>
  </main>
  <footer class="foot">
    {SITE_NAME}: домашние рецепты на каждый день. Калорийность посчитана по таблицам химического состава продуктов.
  </footer>
</body>
</html>
"""


def write_pages():
    for r in RECIPES:
        os.makedirs(os.path.join(SITE, r["folder"]), exist_ok=True)
        same = [o for o in RECIPES if o["cat"] == r["cat"] and o is not r][:3]
        with open(os.path.join(SITE, r["folder"], r["page"]), "w", encoding="utf-8") as f:
            f.write(page(r, same))


def write_table():
    lines = ["// The shipped recipe pages, one row each: { \"page path under the recipe folder\", kkal per portion },"]
    lines += [f'{{"{r["folder"]}/{r["page"]}", {kkal(r)}}},' for r in RECIPES]
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def scenes(recipe):
    kind, fill, tops = recipe["cover"]
    yield "cover.png", art.cover(kind, fill, tops, recipe["wall"])
    for i, (action, items, fill, _) in enumerate(recipe["steps"]):
        if action == "serve":
            yield f"step-{i + 1}.png", art.serve(kind, fill or recipe["cover"][1], tops, items, recipe["wall"])
        else:
            yield f"step-{i + 1}.png", art.step(action, items, fill or "#ffffff", recipe["wall"])


def write_photos():
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert is missing: apt-get install librsvg2-bin")
    jobs = []
    with tempfile.TemporaryDirectory() as tmp:
        for n, r in enumerate(RECIPES):
            for name, svg in scenes(r):
                src = os.path.join(tmp, f"{n}-{name}.svg")
                with open(src, "w", encoding="utf-8") as f:
                    f.write(svg)
                jobs.append((src, os.path.join(SITE, r["folder"], name)))

        def render(job):
            subprocess.run(["rsvg-convert", "--background-color=white", "-f", "png", "-o", job[1], job[0]], check=True)

        with ThreadPoolExecutor(4) as pool:
            list(pool.map(render, jobs))
    # A step taken out of a recipe leaves its old photo behind: drop it.
    made = {os.path.normpath(j[1]) for j in jobs}
    for r in RECIPES:
        d = os.path.join(SITE, r["folder"])
        for name in os.listdir(d):
            if name.endswith(".png") and os.path.normpath(os.path.join(d, name)) not in made:
                os.remove(os.path.join(d, name))
    return len(jobs)


if __name__ == "__main__":
    known = {r["folder"] for r in RECIPES}
    for d in sorted(os.listdir(SITE)) if os.path.isdir(SITE) else []:
        if os.path.isdir(os.path.join(SITE, d)) and d not in known:
            print(f"not in recipes.py, left alone: {d}/", file=sys.stderr)
    write_pages()
    write_table()
    count = 0 if "--no-photos" in sys.argv else write_photos()
    print(f"{len(RECIPES)} pages, {count} photos, table {os.path.relpath(TABLE, ROOT)}")
