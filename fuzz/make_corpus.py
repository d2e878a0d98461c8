#!/usr/bin/env python3
"""Seed corpora and dictionaries for the fuzz targets, from data/ and from a generator of deep
and huge inputs (random mutation alone never builds a document 30,000 levels deep).

    python3 fuzz/make_corpus.py OUT     writes OUT/corpus/<target>/ and OUT/dict/<target>.dict
"""
import hashlib
import json
import os
import sqlite3
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
SMALL = 64 * 1024  # seeds stay small so that each run is quick; big shapes come from the generator


def put(out, target, data):
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogatepass")
    d = os.path.join(out, "corpus", target)
    os.makedirs(d, exist_ok=True)
    name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def data_files(ext):
    for base, _, files in os.walk(DATA):
        for f in sorted(files):
            if f.endswith(ext):
                yield os.path.join(base, f)


def walk_json(v, keys, strings):
    stack = [v]
    while stack:
        v = stack.pop()
        if isinstance(v, dict):
            for k, x in v.items():
                keys.add(k)
                stack.append(x)
        elif isinstance(v, list):
            stack.extend(v)
        elif isinstance(v, str) and len(v) < 40:
            strings.add(v)


def deep_inputs():
    """Shapes that crash a recursive reader or a loader without limits."""
    yield "[" * 30000 + "]" * 30000
    yield "[" * 257 + "]" * 257
    yield "[" * 256 + "]" * 256
    yield '{"a":' * 20000 + "1" + "}" * 20000
    yield "[" * 100000
    yield "[1e400]"
    yield '{"seconds": 9223372036854775808}'
    yield '{"seconds": 9223372036854775807}'
    yield '{"seconds": -9223372036854775809}'
    yield '{"x": 1e-400, "y": -0, "z": 123456789012345678901234567890}'
    yield '["\\ud800", "\\udc00\\ud800", "\\u0000"]'
    yield "[" + ",".join(["0"] * 200000) + "]"
    yield '{"' + "k" * 100000 + '": "' + "v" * 100000 + '"}'
    yield "{" + ",".join('"k%d": %d' % (i, i) for i in range(20000)) + "}"
    yield '{"a": 1, "a": 2, "b": 3, "a": 4}'


def deep_scenes():
    child = {"name": "Leaf"}
    text = '{"objects": [' + '{"name": "N", "children": [' * 100000 + '{"name": "Leaf"}' + "]}" * 100000 + "]}"
    yield text
    nested = child
    for _ in range(130):
        nested = {"name": "N", "children": [nested]}
    yield json.dumps({"objects": [nested]})
    yield json.dumps({"objects": [{"name": "A\u0000B"}]})
    yield json.dumps({"objects": [{"name": "T", "layer": 99}]})
    yield json.dumps({"objects": [{"name": "T", "layer": 9223372036854775807}]})
    yield '{"objects": [{"name": "C", "components": [{"type": "Timer", "fields": {"seconds": 1e400}}]}]}'
    yield json.dumps({"objects": [{"name": "P", "position": [1e39, 0, 0]}]})


def sessions():
    yield "until 1e300 NoSuchObject\n"
    yield "pref float K 1e39\nexpect pref K 1e39\n"
    yield "expect pref K " + "[" * 30000 + "]" * 30000 + "\n"
    yield "timescale 1000000\ntimescale 3e38\ntimescale 100\ntimescale 0\n"
    yield "seed 1e300\nmove Demo 1e39 0 0\n"
    yield 'print "unclosed\n'
    yield "set Demo Timer.seconds 9223372036854775808\n"
    yield "global LevelSelection.levelSelected 99\n"
    yield "pref int Level 2147483648\npref string Name \"a b\\\" c\"\n"


def prefs_stores(out):
    """Real stores: ours, a newer build's, another program's, one with odd rows."""
    tmp = os.path.join(out, "tmp-stores")
    os.makedirs(tmp, exist_ok=True)
    made = []
    specs = [
        ("ours", 1, 1314017350, [("Level", 0, 3), ("Cash", 0, 1200), ("SoundVolume", 1, 0.5), ("Name", 2, "x")]),
        ("newer", 2, 1314017350, [("Level", 0, 9)]),
        ("foreign", 1, 0, []),
        ("odd", 1, 1314017350, [("Level", 0, 2**40), ("F", 1, None), ("S", 2, b"\xff\xfe")]),
    ]
    for name, version, app_id, rows in specs:
        path = os.path.join(tmp, name + ".sqlite3")
        if os.path.exists(path):
            os.remove(path)
        db = sqlite3.connect(path)
        if name == "foreign":
            db.execute("CREATE TABLE scores (player TEXT, points INTEGER)")
        else:
            db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL "
                       "CHECK (type IN (0, 1, 2)), value ANY) STRICT, WITHOUT ROWID")
            db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
        db.execute("PRAGMA application_id = %d" % app_id)
        db.execute("PRAGMA user_version = %d" % version)
        db.commit()
        db.close()
        with open(path, "rb") as f:
            made.append(f.read())
    yield from made
    yield b""
    yield b"SQLite format 3\x00" + b"\x00" * 84
    yield made[0][:512]


def dictionary(out, target, words):
    d = os.path.join(out, "dict")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, target + ".dict"), "w") as f:
        for w in sorted(set(words)):
            b = w.encode() if isinstance(w, str) else w
            if not b or len(b) > 64:
                continue
            f.write('"' + "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "\\x%02X" % ord(c)
                                  for c in b.decode("latin-1")) + '"\n')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    json_tokens = ["{", "}", "[", "]", ":", ",", '"', "true", "false", "null", "-", "0", "1e400", "-0",
                   "9223372036854775808", "\\u", "\\ud800", "\\\"", "1.5e-7", "E+", "\xef\xbb\xbf"]
    keys, strings = set(), set()
    for path in data_files(".json"):
        with open(path, "rb") as f:
            raw = f.read()
        try:
            doc = json.loads(raw)
        except ValueError:
            continue
        walk_json(doc, keys, strings)
        if len(raw) <= SMALL:
            put(out, "json", raw)
            if "/scenes/" in path or "/templates/" in path:
                put(out, "scene", raw)
        # Each root object of a big scene is a seed of its own.
        if isinstance(doc, dict) and isinstance(doc.get("objects"), list):
            for obj in doc["objects"]:
                text = json.dumps({"objects": [obj]}, indent=1)
                if len(text) <= SMALL:
                    put(out, "scene", text)
    for text in deep_inputs():
        put(out, "json", text)
        put(out, "config", text)
    for text in deep_scenes():
        put(out, "scene", text)
        put(out, "json", text)
    # Configuration documents as the server sends them.
    ad_keys = ["id", "mobile_app_id", "platform_id", "admob_app_id", "admob_banner_id", "admob_interstitial_id",
               "admob_reward_id", "unity_app_id", "unity_banner_id", "unity_interstitial_id", "unity_reward_id",
               "is_ads", "created_at", "updated_at"]
    full = {"id": 3, "mobile_app_id": 12, "platform_id": 1, "admob_app_id": "ca-app-pub-1~1",
            "admob_banner_id": "ca-app-pub-1/2", "admob_interstitial_id": "ca-app-pub-1/3",
            "admob_reward_id": "ca-app-pub-1/4", "unity_app_id": "7654321", "unity_banner_id": "banner",
            "unity_interstitial_id": "video", "unity_reward_id": "rewardedVideo", "is_ads": True,
            "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-02T00:00:00Z"}
    put(out, "config", json.dumps(full))
    put(out, "config", json.dumps(dict(full, is_ads=False, admob_banner_id=None)))
    put(out, "config", "")
    put(out, "config", "<html><body>Internal Server Error</body></html>")
    # Session scripts: the game's and the tests', and the probes.
    commands = ["load", "frames", "wait", "until", "timescale", "seed", "activate", "deactivate", "move", "call",
                "set", "global", "pref", "pref-delete", "print", "dump", "press", "click", "drag", "input", "key",
                "quit", "expect", "active", "inactive", "missing", "scene", "field", "log", "no-log", "int",
                "float", "string", "down", "up", "#", '"', "\\\""]
    for base in (DATA, os.path.join(ROOT, "tests")):
        for dirpath, _, files in os.walk(base):
            for f in files:
                if f.endswith(".session"):
                    with open(os.path.join(dirpath, f), "rb") as fh:
                        put(out, "session", fh.read())
    for text in sessions():
        put(out, "session", text)
    for store in prefs_stores(out):
        put(out, "prefs", store)
    prefs_words = ["SQLite format 3\x00", "prefs", "key", "type", "value", "STRICT", "WITHOUT ROWID",
                   "NRPF", "CREATE TABLE", "PRIMARY KEY", "Level", "Cash", "SoundVolume"]

    dictionary(out, "json", json_tokens + ['"%s"' % k for k in ad_keys])
    dictionary(out, "scene", json_tokens + ['"%s"' % k for k in keys] + ['"%s"' % s for s in strings
                                                                          if s.isidentifier()])
    dictionary(out, "config", json_tokens + ['"%s"' % k for k in ad_keys])
    dictionary(out, "session", commands + [s for s in strings if s.isidentifier()][:400])
    dictionary(out, "prefs", prefs_words)


if __name__ == "__main__":
    main()
