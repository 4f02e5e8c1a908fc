"""The JSON Schema of `velkaro schema --json` against the program itself:
every release's dump and diff patch is valid, and for a table of patches the
schema refuses exactly what `velkaro apply` refuses. TOML patches are read
with tomllib into the same data a JSON patch gives.

Usage: schema_check.py VELKARO GEN WORKDIR
"""
import json
import os
import subprocess
import sys
import tomllib

import jsonschema

velkaro, gen, work = sys.argv[1:4]
os.chdir(work)
failures = []


def run(*args, stdin=None):
    return subprocess.run([velkaro, *args], input=stdin, capture_output=True)


schema = json.loads(run("schema", "--json").stdout)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

RELEASES = ["1.0", "1.1", "1.1a", "1.2"]
for release in RELEASES:
    subprocess.run([gen, "overlay", release, f"X{release}.OVL", "--seed", "7"], check=True,
                   capture_output=True)
    subprocess.run([gen, "overlay", release, f"Y{release}.OVL", "--seed", "8"], check=True,
                   capture_output=True)
subprocess.run([gen, "pilot", "LUKE.PLT"], check=True, capture_output=True)

# Every release's dump, as JSON and as TOML, and the patches diff makes.
for release in RELEASES:
    a, b = f"X{release}.OVL", f"Y{release}.OVL"
    docs = {
        "dump --json": json.loads(run("dump", "--json", a).stdout),
        "dump": tomllib.loads(run("dump", a).stdout.decode()),
        "diff --patch": tomllib.loads(run("diff", "--patch", a, b).stdout.decode()),
        "diff --patch --json": json.loads(run("diff", "--patch", "--json", a, b).stdout),
        "diff --patch to 1.2": json.loads(run("diff", "--patch", "--json", a, "X1.2.OVL").stdout),
    }
    for what, doc in docs.items():
        for error in validator.iter_errors(doc):
            failures.append(f"{release} {what}: {error.message}")
# A revert patch, which may put back what the editor does not store.
with open("mod.toml", "w", encoding="utf-8") as f:
    f.write('[craft."Tug"]\nhull = 5\nenergy_weapons.0 = { type = "R Lasers", start_rack = 0, '
            'end_rack = 1 }\n')
subprocess.run([velkaro, "apply", "--output", "MOD.OVL", "--revert-patch", "undo.toml",
                "X1.2.OVL", "mod.toml"], check=True)
for error in validator.iter_errors(tomllib.loads(open("undo.toml", encoding="utf-8").read())):
    failures.append(f"revert patch: {error.message}")
for error in validator.iter_errors(json.loads(run("dump", "--json", "LUKE.PLT").stdout)):
    failures.append(f"pilot dump: {error.message}")

# (what, patch text, good): TOML unless it starts with "{".
X = '[craft."X-Wing"]\n'
PATCHES = [
    ("a hull at the editor's top", X + "hull = 32000\n", True),
    ("a hull of 0", X + "hull = 0\n", True),
    ("a hull past the editor's top", X + "hull = 32001\n", False),
    ("a hull below 0", X + "hull = -1\n", False),
    ("a hull past 16 bits", X + "hull = 32768\n", False),
    ("a link mode the dialog stores", X + "laser_link_mode = 2\n", True),
    ("a link mode it does not", X + "laser_link_mode = 3\n", False),
    ("the link mode's second byte not 0", X + "laser_link_mode_byte2 = 1\n", False),
    ("a rack past 11", X + "energy_weapons.1 = { start_rack = 12 }\n", False),
    ("more projectiles than the rack dialog stores", X + "racks.2 = { projectiles = 256 }\n", False),
    ("a negative rack position", X + "racks.2 = { x = -32768 }\n", True),
    ("a byte below 0", X + "roll = -1\n", False),
    ("a byte at 255", X + "pitch = 255\n", True),
    ("a short name of three", X + 'short_name = "XWX"\n', True),
    ("a short name of four", X + 'short_name = "XWXW"\n', False),
    ("the game's characters and a NUL", X + 'long_name = "R\u00e9\\u0000\u25a0"\n', True),
    ("a character the game lacks", X + 'long_name = "\u20ac"\n', False),
    ("a text as a number", X + "long_name = 5\n", False),
    ("an unknown key", X + "hul = 3\n", False),
    ("an unknown craft", '[craft."X-Wang"]\nhull = 3\n', False),
    ("an energy weapon by name", X + 'energy_weapons.0 = { type = "Ion Cannons" }\n', True),
    ("a tracer in an energy slot", X + 'energy_weapons.0 = { type = "R Tracers" }\n', False),
    ("a tracer in a projectile slot", X + 'projectile_weapons.1 = { type = "R Tracers" }\n', True),
    ("a type by its code", X + "energy_weapons.3 = { type = 20 }\n", True),
    ("a code the dialog does not offer", X + "energy_weapons.3 = { type = 255 }\n", False),
    ("a torpedo in an energy slot", X + 'energy_weapons.3 = { type = "Torpedos" }\n', False),
    ("emptying a slot", X + "projectile_weapons.1 = { type = 0 }\n", True),
    ("a type past a byte", X + "energy_weapons.3 = { type = 256 }\n", False),
    ("a slot past the list", X + "energy_weapons.4 = { type = 18 }\n", False),
    ("a rack keyed 03", X + "racks.03 = { x = 1 }\n", True),
    ("a rack keyed 12", X + "racks.12 = { x = 1 }\n", False),
    ("a rack keyed -1", X + 'racks."-1" = { x = 1 }\n', False),
    ("an unknown rack key", X + "racks.3 = { w = 1 }\n", False),
    ("twelve racks", X + "racks = [" + "{}, " * 11 + "{ projectiles = 9 }]\n", True),
    ("eleven racks", X + "racks = [" + "{}, " * 10 + "{}]\n", False),
    ("racks as a number", X + "racks = 3\n", False),
    ("a revert patch with what the editor does not store",
     "revert = true\n" + X + "hull = -5\nenergy_weapons.3 = { type = 255 }\n", True),
    ("a revert patch past 16 bits", "revert = true\n" + X + "hull = 32768\n", False),
    ("revert as a number", "revert = 1\n" + X + "hull = 5\n", False),
    ("a patch that is no revert", "revert = false\n" + X + "hull = -5\n", False),
    ("a setting", "[settings]\nunlimited_projectiles = true\n", True),
    ("a setting as 1", "[settings]\nunlimited_projectiles = 1\n", False),
    ("an unknown setting", "[settings]\ninvincible = true\n", False),
    ("another release", 'release = "1.1"\n' + X + "hull = 1\n", True),
    ("a release as a number", "release = 1.2\n", False),
    ("the B-Wing on 1.2", 'release = "1.2"\n[craft."B-Wing"]\nhull = 1\n', True),
    ("the B-Wing on 1.0", 'release = "1.0"\n[craft."B-Wing"]\nhull = 1\n', False),
    ("a mod header", '[mod]\nname = "Red"\nversion = "2"\nurl = "https://example.org"\n', True),
    ("a mod version as a number", "[mod]\nversion = 2\n", False),
    ("an unknown mod key", '[mod]\nlicence = "any"\n', False),
    ("a mod as a text", 'mod = "Red"\n', False),
    ("an unknown top key", "colour = 3\n", False),
    ("nothing", "", True),
    ("JSON naming its schema", '{"$schema": "./velkaro.schema.json", "craft": {"Tug": {"hull": 3}}}', True),
    ("JSON hull 2.0", '{"craft": {"Tug": {"hull": 2.0}}}', True),
    ("JSON hull 2.5", '{"craft": {"Tug": {"hull": 2.5}}}', False),
    ("JSON null", '{"settings": null}', False),
    ("JSON racks as a list", '{"craft": {"Tug": {"racks": [' + "{}," * 11 + '{"x": -5}]}}}', True),
    ("a pilot's rank by name", '[pilot]\nrank = "General"\n', True),
    ("a pilot's rank by number", "[pilot]\nrank = 9\n", True),
    ("an unknown rank", '[pilot]\nrank = "Admiral"\n', False),
    ("a score past 32 bits", "[pilot]\nscore = 2147483648\n", False),
    ("rating points at the top", "[pilot]\nrating_points = 65535\n", True),
    ("rating points below 0", "[pilot]\nrating_points = -1\n", False),
    ("a pilot and a craft", '[pilot]\nkilled = true\n[craft."Tug"]\nhull = 1\n', False),
]

# What apply refuses by comparing two values of a weapon slot, as the weapons
# dialog does: no JSON Schema can say that, so the schema takes these; the
# schema's description says so.
APPLY_ONLY = [
    ("a start after the end", X + "energy_weapons.0 = { type = 18, start_rack = 5, end_rack = 3 }\n"),
    ("a projectile weapon on three racks",
     X + "projectile_weapons.0 = { type = 24, start_rack = 2, end_rack = 4 }\n"),
]
if "weapons dialog" not in schema["description"]:
    failures.append("the schema's description does not tell what it cannot check")

for what, text in APPLY_ONLY:
    with open("patch.toml", "w", encoding="utf-8") as f:
        f.write(text)
    if not validator.is_valid(tomllib.loads(text)):
        failures.append(f"{what}: the schema refuses it; it cannot compare values")
    if run("apply", "--dry-run", "X1.2.OVL", "patch.toml").returncode != 2:
        failures.append(f"{what}: apply takes it")

for what, text, good in PATCHES:
    is_json = text.startswith("{")
    try:
        data = json.loads(text) if is_json else tomllib.loads(text)
        schema_says = validator.is_valid(data)
    except (ValueError, tomllib.TOMLDecodeError):
        schema_says = False
    release = data.get("release", "1.2") if isinstance(data, dict) else "1.2"
    target = "LUKE.PLT" if "pilot" in text else f"X{release if release in RELEASES else '1.2'}.OVL"
    name = "patch.json" if is_json else "patch.toml"
    with open(name, "w", encoding="utf-8") as f:
        f.write(text)
    result = run("apply", "--dry-run", target, name)
    apply_says = result.returncode != 2
    if schema_says != good or apply_says != good:
        failures.append(f"{what}: expected {'taken' if good else 'refused'}; the schema "
                        f"{'takes' if schema_says else 'refuses'} it, apply "
                        f"{'takes' if apply_says else 'refuses'} it "
                        f"({result.stderr.decode().strip()})")

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
