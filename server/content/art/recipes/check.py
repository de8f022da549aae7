#!/usr/bin/env python3
"""Checks the recipe site as the app will read it.

    python3 server/content/art/recipes/check.py [--site DIR] [--table FILE]
    python3 server/content/art/recipes/check.py --http            # also over a loopback server of its own
    python3 server/content/art/recipes/check.py --server http://127.0.0.1:8765/recipes/

Every page is cut by the same text markers, in the same way, as the app's
page reader does; the result must be a complete recipe whose calories equal
the app's table. With --http or --server every page, cover and step photo is
then fetched by the address the app would use (the cover percent-encoded as
the reader does it) and must come back byte for byte as it is on disk.
Exits 1 and lists every fault found.
"""

import argparse
import functools
import html.parser
import http.server
import os
import re
import struct
import sys
import threading
import urllib.error
import urllib.parse
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))

COVER = '<span class="main-photo"><img src="'
TITLE, TITLE_END = '<h1 class="fn">', "</h1>"
KKAL, KKAL_END = '<span class="calories">', "</span>"
STEP = '<div class="type step fix">'
STEP_PHOTO = '<span class="step-photo">'
LAZY = 'class="lazy" src="./'
INGREDIENT = '<li class="ingredient">'
NAME, VALUE, TYPE = 'class="name">', '"value">', '"type">'

UNITS = {"стол.&#160;л": " стол. ложки", "стол.&nbsp;л": " стол. ложки", "по&#160;вкусу": " по вкусу",
         "по&nbsp;вкусу": " по вкусу", "чайн.&#160;л": "чайная ложка", "чайн.&nbsp;л": "чайная ложка"}
# The forms the site uses: the entity forms must each appear somewhere, the rest are plain units.
SITE_FORMS = {"стол.&nbsp;л", "стол.&#160;л", "по&#160;вкусу", "чайн.&#160;л"}
PLAIN_UNITS = {"г", "кг", "мл", "л", "шт", "ломт.", "зуб.", "головка", "банка"}

PHOTO_W, PHOTO_H, PHOTO_MAX = 640, 435, 80 * 1024
KKAL_LOW, KKAL_HIGH, PAGES = 57, 601, 41


def after(text, marker):
    """The text after the first marker, up to its next occurrence or the end; None without one."""
    i = text.find(marker)
    if i < 0:
        return None
    rest = text[i + len(marker):]
    j = rest.find(marker)
    return rest if j < 0 else rest[:j]


def before(text, marker):
    i = text.find(marker)
    return text if i < 0 else text[:i]


def read_page(body, folder_url="F/"):
    """What the app's reader hands on for a page, or None when it cannot read it."""
    cover_file = ""
    c = after(body, COVER)
    if c is not None:
        cover_file = before(c, '"').rsplit("/", 1)[-1]
    cover = folder_url + cover_file
    t = after(body, TITLE)
    k = after(body, KKAL)
    if t is None or k is None:
        return None
    title = before(t, TITLE_END).replace("&#8220;", "«").replace("&#8221;", "»")
    kkal = before(k, KKAL_END)
    steps = []
    for piece in body.split(STEP)[1:]:
        sp = after(piece, STEP_PHOTO)
        lazy = after(sp, LAZY) if sp is not None else None
        if lazy is None:
            return None
        photo = before(lazy, '"')
        cover = folder_url + photo.split("/")[0] + "/" + cover_file
        p = after(piece, "<p>")
        desc = "" if p is None else before(p, "</p>")
        if "</strong>" in desc:
            desc = after(desc, "</strong>")
        steps.append([photo, desc])
    if steps:
        steps[-1][0] = None  # the reader shows the cover in its place
    ingredients, broken = [], False
    for piece in body.split(INGREDIENT)[1:]:
        n = after(piece, NAME)
        if n is None or TYPE not in n:
            broken = True
            break
        value = before(after(n, VALUE), "</") if VALUE in n else ""
        unit = before(after(n, TYPE), "</")
        ingredients.append((before(n, "</"), value, UNITS.get(unit, unit), unit))
    return dict(cover=cover, cover_file=cover_file, title=title, kkal=kkal, steps=steps,
                ingredients=ingredients, broken=broken)


VOID = {"meta", "img", "br", "hr", "link", "base", "input", "source", "wbr"}


class Balance(html.parser.HTMLParser):
    """Finds elements left open or closed out of turn."""

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.stack, self.faults = [], []

    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.faults.append(f"</{tag}> at line {self.getpos()[0]} closes {self.stack[-1:] or 'nothing'}")
        else:
            self.stack.pop()

    def close(self):
        super().close()
        if self.stack:
            self.faults.append(f"left open: {self.stack}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def read_table(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.fullmatch(r'\{"([^"]+)", (\d+)\},\s*', line)
            if m:
                if m.group(1) in rows:
                    raise SystemExit(f"{path}: {m.group(1)} twice")
                rows[m.group(1)] = int(m.group(2))
            elif line.strip() and not line.startswith("//"):
                raise SystemExit(f"{path}: a line that is not a row: {line.rstrip()}")
    return rows


def check_page(site, rel, body, faults, forms):
    def fault(msg):
        faults.append(f"{rel}: {msg}")

    folder = rel.split("/")[0]
    # Every marker once where it must be once, and all in order: cover, title, calories, ingredients, steps.
    for m in (COVER, TITLE, KKAL):
        if body.count(m) != 1:
            fault(f"{m!r} occurs {body.count(m)} times")
    firsts = [body.find(m) for m in (COVER, TITLE, KKAL, INGREDIENT, STEP)]
    if -1 in firsts or firsts != sorted(firsts):
        fault("markers missing or out of order (cover, title, calories, ingredients, steps)")
    last_ing = body.rfind(INGREDIENT)
    if last_ing > body.find(STEP):
        fault("an ingredient after the first step")
    # Outside the ingredient list the ingredient markers must not occur: the last ingredient reaches the end.
    tail = body[body.find("</li>", last_ing):]
    for m in (NAME, VALUE, TYPE):
        if m in tail:
            fault(f"{m!r} after the last ingredient")

    b = Balance()
    b.feed(body)
    b.close()
    for f in b.faults:
        fault(f)

    r = read_page(body)
    if r is None:
        fault("the reader cannot read this page")
        return None
    if not r["title"] or "<" in r["title"] or re.search(r"&#?\w+;", r["title"]):
        fault(f"title {r['title']!r} is empty or keeps markup")
    if not re.fullmatch(r"\d+", r["kkal"]):
        fault(f"calories {r['kkal']!r} are not a whole number")
    if r["cover_file"] == "" or not os.path.isfile(os.path.join(site, folder, r["cover_file"])):
        fault(f"cover {r['cover_file']!r} is not in {folder}/")
    if r["cover"] != f"F/{folder}/{r['cover_file']}":
        fault(f"cover rebuilt as {r['cover']!r}, not in the page's folder")
    if r["broken"]:
        fault("an ingredient without its name or unit marker")
    if not 2 <= len(r["ingredients"]) <= 8:
        fault(f"{len(r['ingredients'])} ingredients")
    if not 2 <= len(r["steps"]) <= 6:
        fault(f"{len(r['steps'])} steps")

    # Each ingredient as its own <li> says, to catch a marker cut from somewhere else.
    lis = re.findall(r'<li class="ingredient">(.*?)</li>', body, re.S)
    for (name, value, unit, raw), li in zip(r["ingredients"], lis):
        own = re.fullmatch(r'<span class="name">([^<]+)</span> <span class="amount">'
                           r'(?:<span class="value">([^<]+)</span> )?<span class="type">([^<]+)</span></span>', li)
        if not own:
            fault(f"ingredient {name!r}: unexpected markup")
            continue
        if (name, value, raw) != (own.group(1), own.group(2) or "", own.group(3)):
            fault(f"ingredient {own.group(1)!r} read as {(name, value, raw)!r}")
        if raw not in SITE_FORMS and raw not in PLAIN_UNITS:
            fault(f"ingredient {name!r}: unit {raw!r} is not one the site uses")
        if "&" in name or "&" in value:
            fault(f"ingredient {name!r} holds an entity")
        if not value and raw not in UNITS:
            fault(f"ingredient {name!r} has neither an amount nor a 'to taste' unit")
        forms.add(raw)

    for i, (photo, desc) in enumerate(r["steps"]):
        if not desc.strip() or "<" in desc or "&" in desc:
            fault(f"step {i + 1}: description {desc!r}")
        raw = re.findall(re.escape(LAZY) + r'([^"]*)"', body)[i]
        if raw.split("/")[0] != folder:
            fault(f"step {i + 1}: photo {raw!r} is not in the recipe's folder")
        if not os.path.isfile(os.path.join(site, raw)):
            fault(f"step {i + 1}: photo {raw!r} is missing")
    return r


def check_photo(path, faults):
    size = png_size(path)
    if size != (PHOTO_W, PHOTO_H):
        faults.append(f"{path}: {size} is not a {PHOTO_W}x{PHOTO_H} PNG")
    if os.path.getsize(path) > PHOTO_MAX:
        faults.append(f"{path}: {os.path.getsize(path)} bytes, over {PHOTO_MAX}")


# RFC 3986 unreserved and reserved characters, less "[" and "]": what the reader leaves as it is.
URL_KEEP = "-._~:/?#@!$&'()*+,;="


def app_encoded(address, keep_escapes=False):
    # The cover is encoded by the reader ("%" too); other addresses go to the network as text,
    # which escapes blanks and non-ASCII letters and keeps escapes already there.
    return urllib.parse.quote(address, safe=URL_KEEP + ("%" if keep_escapes else ""))


def fetch_all(base, site, reads, faults):
    """Fetches every page and photo by the app's addresses; counts what came back intact."""
    got = 0
    for rel, r in reads.items():
        folder = rel.split("/")[0]
        wanted = [(app_encoded(base + rel, True), rel)]
        # the reader's cover address: the recipe folder, the steps' folder, the cover's file name
        wanted.append((app_encoded(r["cover"].replace("F/", base, 1)), f"{folder}/{r['cover_file']}"))
        for photo, _ in r["steps"][:-1]:
            wanted.append((app_encoded(base + photo, True), photo))
        for url, path in wanted:
            try:
                with urllib.request.urlopen(url, timeout=10) as reply:
                    body = reply.read()
            except (urllib.error.URLError, OSError) as e:
                faults.append(f"{rel}: {url}: {e}")
                continue
            with open(os.path.join(site, path), "rb") as f:
                if body != f.read():
                    faults.append(f"{rel}: {url} does not serve {path}")
                    continue
            got += 1
    return got


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", default=os.path.join(ROOT, "server", "content", "recipes"))
    ap.add_argument("--table", default=os.path.join(ROOT, "src", "model", "RecipeLinksTable.inc"))
    ap.add_argument("--server", help="the recipe folder address of a running server")
    ap.add_argument("--http", action="store_true", help="serve the site on loopback and fetch it")
    args = ap.parse_args()

    faults, forms, kkals, reads = [], set(), {}, {}
    table = read_table(args.table)
    pages = sorted(f"{d}/{f}" for d in os.listdir(args.site) if os.path.isdir(os.path.join(args.site, d))
                   for f in os.listdir(os.path.join(args.site, d)) if f.endswith(".htm"))
    for rel in pages:
        with open(os.path.join(args.site, rel), encoding="utf-8") as f:
            body = f.read()
        r = check_page(args.site, rel, body, faults, forms)
        if r is not None:
            reads[rel] = r
        if r is not None and r["kkal"].isdigit():
            kkals[rel] = int(r["kkal"])
        if rel not in table:
            faults.append(f"{rel}: no row in the table")
        elif r is not None and kkals.get(rel) != table[rel]:
            faults.append(f"{rel}: page says {r['kkal']} kkal, the table {table[rel]}")
        d = os.path.join(args.site, rel.split("/")[0])
        for name in os.listdir(d):
            if name.endswith(".png"):
                check_photo(os.path.join(d, name), faults)
                if f'/{name}"' not in body:
                    faults.append(f"{rel}: {name} lies in the folder but the page never shows it")
    for rel in table:
        if rel not in pages:
            faults.append(f"table row {rel}: no such page")
    if len(table) != PAGES:
        faults.append(f"the table has {len(table)} rows, not {PAGES}")
    values = list(table.values())
    if values and (min(values) != KKAL_LOW or max(values) != KKAL_HIGH):
        faults.append(f"calories run from {min(values)} to {max(values)}, not {KKAL_LOW} to {KKAL_HIGH}")
    if not SITE_FORMS <= forms:
        faults.append(f"unit forms never used: {sorted(SITE_FORMS - forms)}")
    quoted = 0
    for rel in pages:
        with open(os.path.join(args.site, rel), encoding="utf-8") as f:
            quoted += "&#8220;" in before(after(f.read(), TITLE) or "", TITLE_END)
    if quoted < 2:
        faults.append("fewer than two titles quote with &#8220; &#8221;")
    odd = [p for p in pages if re.search(r"[^a-z0-9-]", p.split("/")[0])]
    if len(odd) < 3:
        faults.append("fewer than three folders with a blank or a Cyrillic letter")

    fetched = ""
    if args.server:
        base = args.server if args.server.endswith("/") else args.server + "/"
        fetched = f", {fetch_all(base, args.site, reads, faults)} files fetched intact from {base}"
    elif args.http:
        # the site's parent folder is served, so the recipe folder is /<name>/ as on the real server
        handler = functools.partial(Quiet, directory=os.path.dirname(os.path.abspath(args.site)))
        with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
            base = f"http://127.0.0.1:{server.server_address[1]}/{os.path.basename(os.path.abspath(args.site))}/"
            fetched = f", {fetch_all(base, args.site, reads, faults)} files fetched intact over loopback"
            server.shutdown()

    for f in faults:
        print(f, file=sys.stderr)
    print(f"{len(pages)} pages, {len(faults)} faults{fetched}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
