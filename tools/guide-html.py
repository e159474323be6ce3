#!/usr/bin/python3
"""Turns the survey runners' guide (Markdown) into one self-contained HTML page: its pictures are embedded, so the
page can be copied alone and opened on any computer without a network.

Usage: tools/guide-html.py GUIDE.md OUTPUT.html
Needs Python-Markdown (Debian: python3-markdown); run with the system's Python, which has it.
"""
import base64
import html
import pathlib
import re
import sys

import markdown

STYLE = """
body { font-family: Arial, "Liberation Sans", sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; color: #111; }
h1 { color: #000080; font-size: 1.6em; }
h2 { color: #000080; border-bottom: 1px solid #c0c8e0; margin-top: 2em; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #b0b8d0; padding: 0.35em 0.6em; vertical-align: top; text-align: left; }
th { background: #e8ecf8; }
code, pre { font-family: Consolas, "Liberation Mono", monospace; background: #f3f4f8; }
pre { padding: 0.6em 1em; }
img { display: block; margin: 1em 0; border: 1px solid #c0c0c0; max-width: 100%; }
@media print { body { max-width: none; } h2 { page-break-after: avoid; } img { page-break-inside: avoid; } }
"""


def embed_images(body, folder):
    def data_uri(match):
        path = folder / html.unescape(match.group(1))
        if not path.is_file():
            raise SystemExit(f"{path}: the picture the guide shows is missing")
        encoded = base64.b64encode(path.read_bytes()).decode("ascii")
        return f'src="data:image/png;base64,{encoded}"'

    return re.sub(r'src="([^":]+\.png)"', data_uri, body)


def main(source, target):
    source = pathlib.Path(source)
    text = source.read_text(encoding="utf-8")
    body = markdown.markdown(text, extensions=["tables", "fenced_code"], output_format="html")
    body = embed_images(body, source.parent)
    title = re.search(r"^# (.+)$", text, re.MULTILINE)
    page = (
        '<!DOCTYPE html>\n<html lang="ru">\n<head>\n<meta charset="utf-8">\n'
        f"<title>{html.escape(title.group(1) if title else source.stem)}</title>\n"
        f"<style>{STYLE}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n"
    )
    pathlib.Path(target).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    main(sys.argv[1], sys.argv[2])
