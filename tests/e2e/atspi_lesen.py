#!/usr/bin/env python3
"""Reads the program's accessibility tree over AT-SPI, as a screen reader does.

atspi_lesen.py fenster CAPTION   (a regular expression) every object of that window: role|name|description|text
atspi_lesen.py fokus CAPTION     waits until an object of that window has the focus; prints it
atspi_lesen.py ereignisse [TYPE...]  prints, until ended, the events a screen reader speaks
                                 on (type|role|name|detail): by default window activation
                                 and focus, otherwise the AT-SPI event types given
Each call is a fresh client, so nothing is read from an old cache. Exits 1 on timeout.
"""
import re
import sys
import time

import pyatspi


def anwendung():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "memorato":
            return app
    return None


def fenster(caption):
    app = anwendung()
    if app is None:
        return None
    for kind in app:
        if kind is not None and re.fullmatch(caption, kind.name or "") and kind.getState().contains(pyatspi.STATE_SHOWING):
            return kind
    return None


def text(obj):
    try:
        t = obj.queryText()
    except NotImplementedError:
        return "-"
    return t.getText(0, -1)


def zeile(obj):
    felder = [obj.getRoleName(), obj.name or "", obj.description or "", text(obj)]
    return "|".join(f.replace("\n", "\\n") for f in felder)


def alle(obj):
    yield obj
    for i in range(obj.childCount):
        kind = obj.getChildAtIndex(i)
        if kind is not None:
            yield from alle(kind)


def ereignisse(arten):
    def melden(e):
        try:
            quelle = "%s|%s" % (e.source.getRoleName(), e.source.name or "")
        except Exception:  # the object may be gone already
            quelle = "?|?"
        print("%s|%s|%d" % (e.type, quelle, e.detail1), flush=True)

    pyatspi.Registry.registerEventListener(
        melden, *(arten or ["window:activate", "object:state-changed:focused"]))
    print("bereit", flush=True)
    pyatspi.Registry.start()
    return 0


def main():
    if sys.argv[1] == "ereignisse":
        return ereignisse(sys.argv[2:])
    art, caption = sys.argv[1], sys.argv[2]
    frist = time.monotonic() + 20
    while time.monotonic() < frist:
        f = fenster(caption)
        if f is not None:
            if art == "fenster":
                for obj in alle(f):
                    print(zeile(obj))
                return 0
            for obj in alle(f):
                if obj.getState().contains(pyatspi.STATE_FOCUSED):
                    print(zeile(obj))
                    return 0
        time.sleep(0.2)
    print("no %s for window %r" % (art, caption), file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
