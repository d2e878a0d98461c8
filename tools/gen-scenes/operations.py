#!/usr/bin/env python3
"""Writes the soldier's operations as scene data (OPERATIONS.md):

  data/scenes/Operations.json          the operations screen: five operations, locked until won
  data/scenes/WeaponSelection.json     build 3: the weapon row, "Deploy" and "Back"
  data/scenes/OperationsLoading.json   build 4: the progress bar, then the gameplay scene by number
  data/scenes/OperationsGamePlay.json  build 5: the town with the five operations as level objects

The town, its colours and the shape helpers come from the gameplay scene's generator
(tools/gen-scenes/gameplay.py), the menu widgets from tools/gen-scenes/menus.py. The
operations table below is the one place to change what a task holds. Run it from anywhere:

  python3 tools/gen-scenes/operations.py [--check]

--check writes nothing and fails when a file on disk differs from what would be written.
"""

import json
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import explosives  # noqa: E402
import weapons  # noqa: E402
import gameplay as g  # noqa: E402
import menus as m  # noqa: E402

SCENES = m.SCENES
BUILD = json.loads((SCENES / "build.json").read_text())["scenes"]


def navigator():
    # Every copy carries the operations screen as its main menu: whichever copy is created first
    # survives, and it must lead back here (menus.py gives the mission screen's copy the same).
    return m.obj("SceneController", [m.comp("SceneController", MainMenuSceneNo=m.OPERATIONS_SCENE_NO)])


# ---------------------------------------------------------------------------------- weapons

# The weapon row, in the order of the buttons and of the soldier's inventory slots.
WEAPONS = ["Rifle", "Pistol", "Shotgun", "Rocket launcher", "Grenade", "Knife"]


# ---------------------------------------------------------------------------------- operations

# The mall roof's stairwell: an opening over the hall (x 48..74, z 23..31) and a ramp down it,
# from the roof's height at its west end to the floor at its east end.
WELL_X, WELL_Z = (48, 74), (23, 31)
RAMP_TOP, RAMP_BOTTOM = (50, 6.3, 27), (72, 0, 27)



# Where things stand in the town (x, y, z); headings in degrees (0 looks along +z, 90 along +x).
OPERATIONS = [
    {"name": "Drop Zone", "brief": "Jump over the ball field, land in the ring, then clear the quarry range.",
     "tasks": [
         {"kind": "ParachuteLanding", "name": "Jump", "from": (60, 40), "ring": (120, 0, 70), "ring_size": 14},
         {"kind": "ShootingLevelTask", "name": "Range", "body": "FPS", "start": (120, 1, 70),
          "targets": [("target", (130 + 4 * i, 0, 100)) for i in range(6)]},
     ]},
    {"name": "Checkpoint", "brief": "Take the jeep down the river road to the checkpoint and hold it.",
     "tasks": [
         {"kind": "DrivingLevelTask", "name": "River", "body": "Jeep1", "start": (10, 1, -110), "heading": 90,
          "destination": (236, 0, -110)},
         {"character": "Sergeant", "at": (244, 0, -102)},
         {"kind": "ShootingLevelTask", "name": "Checkpoint", "body": "FPS", "start": (243, 1, -106),
          "targets": [("dummy", (246 + 3 * i, 0, -92)) for i in range(4)] +
                     [("barrel", (252, 0, -98)), ("barrel", (255, 0, -98))]},
     ]},
    {"name": "Mall", "brief": "Land on the mall roof, reach the three hostages and get them out.",
     "tasks": [
         {"kind": "ParachuteLanding", "name": "Roof", "from": (60, -20), "ring": (60, 6.3, 40), "ring_size": 10},
         {"character": "Hostage1", "at": (40, 0, 28)},
         {"character": "Hostage2", "at": (60, 0, 50)},
         {"character": "Hostage3", "at": (84, 0, 28)},
         {"kind": "RescueLevelTask", "name": "Hostages", "body": "FPS", "start": (60, 1, 14),
          "hostages": ["Hostage1", "Hostage2", "Hostage3"], "exit": (60, 0, 12), "way_down": [RAMP_TOP, RAMP_BOTTOM]},
     ]},
    {"name": "Radio Silence", "brief": "Drive the truck up the ridge road and destroy the jammer.",
     "tasks": [
         {"kind": "DrivingLevelTask", "name": "Ridge", "body": "Jeep2", "start": (-100, 1, 40), "heading": 0,
          "destination": (-100, 0, 214)},
         {"kind": "RocketLevelTask", "name": "Jammer", "body": "FPS", "start": (-110, 1, 220),
          "targets": [("truck", (-170, 0, 232)), ("generator", (-168, 0, 246)), ("generator", (-172, 0, 218))]},
     ]},
    {"name": "Daybreak", "brief": "Land at the farm, clear the barn, bring the farmer out, open the bridge, drive out.",
     "tasks": [
         {"kind": "ParachuteLanding", "name": "Farm", "from": (200, 60), "ring": (245, 0, 104), "ring_size": 14},
         {"kind": "ShootingLevelTask", "name": "Barn", "body": "FPS", "start": (245, 1, 104),
          "targets": [("dummy", (262, 0, 118)), ("dummy", (266, 0, 118)), ("gas", (270, 0, 118))]},
         {"character": "Farmer", "at": (236, 0, 118)},
         {"kind": "RescueLevelTask", "name": "Farmer", "body": "FPS", "start": (245, 1, 110),
          "hostages": ["Farmer"], "exit": (232, 0, 114)},
         {"kind": "RocketLevelTask", "name": "Barricade", "body": "FPS", "start": (0, 1, -100),
          "targets": [("barricade", (0, 0, -126))]},
         {"kind": "DrivingLevelTask", "name": "OutOfTown", "body": "Jeep1", "start": (0, 1, -112), "heading": 180,
          "destination": (0, 0, -200)},
     ]},
]

GAME = "Game"
LEVELS = GAME + "/Levels"
ROSTER = GAME + "/Roster"
MINIMAP = "Minimap"
MARKER = "#22e5ff60"


def level_path(n):
    return f"{LEVELS}/Operation{n + 1}"


def task_name(t):
    return f"{t['name']}_{t['kind']}"


# The parachutist's canopy as the scene sets it (ParachuteBody's defaults): metres a second down
# and forward, and his middle above his feet.
SINK, GLIDE, HALF_HEIGHT = 3.0, 6.0, 0.9


def jump_start(t):
    """Where a jump starts: over `from`, heading for the ring, high enough that a jump left alone
    comes down in its middle."""
    (x, z), (rx, ry, rz) = t["from"], t["ring"]
    distance = ((rx - x) ** 2 + (rz - z) ** 2) ** 0.5
    return (x, round(ry + HALF_HEIGHT + distance * SINK / GLIDE, 2), z), g.heading((x, 0, z), (rx, 0, rz))


def start_point(t):
    if "from" in t:
        at, yaw = jump_start(t)
        return g.obj("Start", at, rot=(0, yaw, 0))
    heading = t.get("heading")
    if heading is None and "targets" in t:  # facing the middle of the targets
        spots = [pos for _, pos in t["targets"]]
        middle = tuple(sum(p[i] for p in spots) / len(spots) for i in range(3))
        heading = g.heading(t["start"], middle)
    return g.obj("Start", t["start"], rot=(0, heading or 0, 0))


def ring_marker(name, pos, size):
    return g.obj(name, pos, [g.mesh((size * 2, 0.05, size * 2), MARKER, "cylinder")])


# The machinery of the rocket tasks: size, colour, and what it takes to set it off (a rocket does
# it at once; bullets take a magazine or more).
MACHINES = {"truck": ((2.6, 2.8, 6), "#5a5f4a", 150), "generator": ((1.6, 1.6, 1.6), "#6a6a3a", 120),
            "barricade": ((8, 2, 1.2), "#6b5a3a", 150)}


def target(name, kind, pos):
    """A target of a shooting or rocket task; it counts as down when knocked over or blown up."""
    if kind in ("barrel", "gas"):  # the explosive props: one set off sets off its neighbours
        template = "ExplosiveBarrel" if kind == "barrel" else "GasTank"
        return {"name": name, "template": "explosives/" + template, "position": [pos[0], 0.6 if kind == "barrel" else 0.9,
                                                                                  pos[2]]}
    if kind in MACHINES:
        size, color, hit_points = MACHINES[kind]
        return g.obj(name, (pos[0], size[1] / 2, pos[2]), layer=0, tag="Metal", comps=[
            g.mesh(size, color), g.comp("BoxCollider", size=list(size)),
            g.comp("ExplosiveObject", hitPoints=hit_points, explosionDamage=150, damageDelay=0.2, blastForce=15,
                   radius=6, blastMask=explosives.BLAST_MASK, isGrenade=True),
            explosives.blast_sound()])
    color = "#f0f0f0" if kind == "dummy" else "#c8c8c8"  # the clowns' white, the range's card
    return g.obj(name, (pos[0], 0.9, pos[2]), tag="Wood", comps=[
        g.mesh((0.8, 1.8, 0.2), color), g.comp("BoxCollider", size=[0.8, 1.8, 0.2]),
        g.comp("FallingTarget", reset_time=0)], children=[
        g.obj("Face", (0, 0.55, -0.11), [g.mesh((0.4, 0.4, 0.02), "#c0392b")])]
        if kind == "dummy" else ())


SUPPLY_INTERVAL = 45  # seconds between the timed crates of a shooting task


def supply(task_path, start):
    """A task's ammunition: a crate for the starting weapon every SUPPLY_INTERVAL seconds and
    when the weapon in hand has no reserve left, dropped in turn beside the starting point."""
    path = task_path + "/Supply"
    drop = [g.handler(path, "SpawnAmmoPickups", "SpawnPickup")]
    x, _, z = start
    points = [g.obj(f"Drop{i}", (x + dx, 0.3, z + dz)) for i, (dx, dz) in enumerate(((0, 3), (3, 2), (-3, 2)))]
    return g.obj("Supply", comps=[g.comp("SpawnAmmoPickups"),
                                  g.comp("AmmoSupply", interval=SUPPLY_INTERVAL, lowReserve=0, onTimer=drop,
                                         onLowAmmo=drop)], children=points)


def task_object(n, t, next_task):
    """A task object: its body's configuration, its starting point first, and its finisher."""
    path = f"{level_path(n)}/{task_name(t)}"
    body = t.get("body", "ParachuteSoldier")
    comps = [g.comp("PlayerConfig", m_playerName=body, hasPlayerStartingPoint=True)]
    children = [start_point(t)]
    kind = t["kind"]
    if kind == "ParachuteLanding":
        fields = {"radius": t["ring_size"], "walkingBody": "FPS"}
        if next_task:
            fields["nextStartingPoint"] = f"{level_path(n)}/{task_name(next_task)}/Start"
        children.append(g.obj("Ring", t["ring"], [g.comp("LandingZone", **fields)],
                              children=[ring_marker("Marker", (0, 0.05, 0), t["ring_size"])]))
    elif kind == "DrivingLevelTask":
        children.append(g.obj("Destination", t["destination"], [g.comp("DestinationReached", body=body, radius=6)],
                              children=[ring_marker("Marker", (0, 0.05, 0), 6)]))
    elif kind == "RescueLevelTask":
        for h in t["hostages"]:
            children.append(g.obj("Reach" + h, None, [g.comp("RescueTrigger", radius=2.5,
                                                                hostage=f"{level_path(n)}/{h}")]))
        if "way_down" in t:  # where the stairs are, top first
            children.append(g.obj("WayDown", children=[g.obj(f"Step{i}", p) for i, p in enumerate(t["way_down"])]))
        children.append(g.obj("Exit", t["exit"], [g.comp("RescueExit", radius=3)],
                              children=[ring_marker("Marker", (0, 0.05, 0), 3)]))
    else:
        names = [f"Target{i}" for i in range(len(t["targets"]))]
        comps.append(g.comp("TargetCounter", targets=[f"{path}/{name}" for name in names]))
        children += [target(name, k, pos) for name, (k, pos) in zip(names, t["targets"])]
        children.append(supply(path, t["start"]))
    return g.obj(task_name(t), comps=comps, children=children)


def character(c):
    return g.obj(c["character"], c["at"], [g.mesh((0.6, 1.7, 0.6), "#b08a5a", "capsule")])


def level_object(n, op):
    entries = op["tasks"]
    tasks = [e for e in entries if "kind" in e]
    children = []
    for e in entries:
        if "character" in e:
            children.append(character(e))
            continue
        i = tasks.index(e)
        children.append(task_object(n, e, tasks[i + 1] if i + 1 < len(tasks) else None))
    return g.obj(f"Operation{n + 1}", active=False, children=children)


# ---------------------------------------------------------------------------------- the bodies

BODIES = "Bodies"


def controls(name, control_set, keys, widgets):
    """A body's controls: a canvas of its own under the body, so it hides with it, with its
    on-screen widgets and a line of its keys."""
    return g.obj("Controls", active=False, comps=[g.rect(), g.comp("Canvas", referenceResolution=[1280, 720]),
                                                  control_set], children=widgets + [
        g.text("Keys", keys, 20, g.box_at(0, g.BANNER_STRIP + 20, 900, 30, anchor=(0.5, 0)), color=g.UI_DIM),
        g.text("Body", name, 24, g.box_at(110, -40, 200, 36, anchor=(0, 1)), color=g.UI_ACCENT, align="MiddleLeft"),
    ])


def steer_arrows(path):
    return g.obj("Arrows", comps=[g.stretch(), g.comp("SteerArrows", left=path + "/Arrows/Left",
                                                      right=path + "/Arrows/Right")], children=[
        g.image("Left", g.box_at(85, 170, 130, 150, anchor=(0, 0)), g.UI_LIGHT, sprite="ui/arrow_left"),
        g.image("Right", g.box_at(220, 170, 130, 150, anchor=(0, 0)), g.UI_LIGHT, sprite="ui/arrow"),
    ])


def jeep(name, color, size, speed, accel, mass):
    path = f"{BODIES}/{name}"
    return g.obj(name, (0, 1, 0), tag="Player", layer=10, active=False, comps=[
        g.mesh(size, color), g.comp("BoxCollider", size=list(size)),
        g.comp("Rigidbody", mass=mass, drag=0.05, angular_drag=0.5),
        g.comp("VehicleController", max_speed_kmh=speed, acceleration=accel, grip=1.0),
    ], children=[
        g.flat("Cabin", (0, size[1] * 0.8, -0.4), (size[0] * 0.9, 0.6, size[2] * 0.4), "#1a2230"),
        g.obj("Lamp", (0, 0.3, size[2] / 2 + 0.5), [g.comp("Light", light_type="spot", color="#fff4c0", intensity=2,
                                                           range=40, spot_angle=50)], rot=(8, 0, 0)),
        controls(name, g.comp("DrivingControls", vehicle=path), "W / S: gas and brake    A / D: steer", [
            steer_arrows(path + "/Controls"),
            g.hold("Gas", "GAS", g.box_at(-85, 200, 120, 210, anchor=(1, 0)), "Throttle", color="#3a7d44"),
            g.hold("Brake", "BRAKE", g.box_at(-220, 165, 120, 140, anchor=(1, 0)), "Brake", color=g.UI_RED, size=22),
        ]),
    ])


def parachutist():
    path = f"{BODIES}/ParachuteSoldier"
    return g.obj("ParachuteSoldier", (0, 40, 0), tag="Player", layer=11, active=False, comps=[
        g.mesh((0.7, 1.8, 0.7), "#4d5a32", "capsule"),
        g.comp("Rigidbody", mass=80), g.comp("CapsuleCollider", radius=0.35, height=1.8),
        g.comp("ParachuteBody", sink_rate=SINK, glide_speed=GLIDE, half_height=HALF_HEIGHT),
    ], children=[
        g.flat("Canopy", (0, 3.2, 0), (5, 0.4, 2.4), "#3a4a2a"),
        controls("Parachute", g.comp("ParachuteControls", canopy=path), "A / D: steer    S: brake", [
            steer_arrows(path + "/Controls"),
            g.hold("Brake", "BRAKE", g.box_at(-110, 170, 140, 140, anchor=(1, 0)), "Brake", color=g.UI_RED, size=22),
        ]),
    ])


SOLDIER = f"{BODIES}/Soldier"
SOLDIER_CAMERA = SOLDIER + "/FPSCamera"
SOLDIER_WEAPONS = SOLDIER_CAMERA + "/Shake/Weapons"
SOLDIER_CONTROLS = SOLDIER + "/Controls"
# The weapon templates in the row's order (tools/gen-scenes/weapons.py); the grenade is slot 4.
WEAPON_SLOTS = ["Rifle", "Pistol", "Shotgun", "RocketLauncher", "Grenade", "Knife"]
GRENADE_SLOT = 4


def weapon_row():
    """The weapon buttons along the top edge, button i drawing weapon i; the manager presses the
    chosen starting weapon's button on the soldier's first frame."""
    path = SOLDIER_CONTROLS + "/WeaponControls"
    row = [g.button(f"W{i}", w, g.box_at(-420 + 140 * i, -100, 132, 44, anchor=(0.5, 1)),
                    [g.handler(path, "LevelsUIManager", "SelectWeapon", i)], size=18)
           for i, w in enumerate(WEAPONS)]
    return g.obj("WeaponControls", comps=[g.stretch(), g.comp("LevelsUIManager", weaponParent=path + "/Row",
                                                               UsePickupButton=SOLDIER_CONTROLS + "/PickUp")],
                 children=[g.obj("Row", comps=[g.stretch()], children=row)])


def soldier():
    hud = SOLDIER + "/WeaponHud"
    camera = weapons.holder(SOLDIER_WEAPONS, SOLDIER, SOLDIER_CAMERA, WEAPON_SLOTS, grenade_slot=GRENADE_SLOT,
                            hud=hud + "/Ammo", grenade_count=hud + "/GrenadeCount")
    camera["tag"] = "MainCamera"  # the view while he is the current body
    return g.obj("Soldier", (0, 1, 0), tag="Player", layer=11, active=False, comps=[
        g.mesh((0.7, 1.8, 0.7), "#4d5a32", "capsule"),
        g.comp("Rigidbody", mass=80), g.comp("CapsuleCollider", radius=0.35, height=1.8),
        g.comp("FirstPersonBody"),
        g.comp("FPSRigidBodyWalker"),
        g.comp("FPSPlayer", PlayerWeaponsComponent=SOLDIER_WEAPONS, CameraControlComponent=SOLDIER_CAMERA,
               UsePickupButton=SOLDIER_CONTROLS + "/PickUp"),
        g.comp("InputControl"),
        g.comp("Ironsights"),
        g.comp("WeaponEffects", tracer=SOLDIER + "/Tracer"),
        g.comp("ExplosionEffects"),
    ], children=[
        weapons.tracer(),
        camera,
        weapons.ammo_hud(),
        explosives.armed_pools(SOLDIER + "/EffectPools", shells=24),
        controls("Soldier", g.comp("WalkingControls", body=SOLDIER, view=SOLDIER_CAMERA),
                 "W / S: walk    A / D: step aside    Q / E or drag: turn    Shift: run    mouse / Fire: shoot    "
                 "R: reload", [
            g.obj("MoveStick", comps=[g.box_at(165, 200, 220, 220, anchor=(0, 0)),
                                      g.comp("Image", sprite="ui/round", color="#c8ccd440"),
                                      g.comp("MoveStick", knob=SOLDIER_CONTROLS + "/MoveStick/Knob")], children=[
                g.image("Knob", g.box_at(0, 0, 90, 90), "#e0e1ddc0", sprite="ui/knob", raycast=False)]),
            g.hold("JumpButton", "Jump", g.box_at(-110, 170, 130, 130, anchor=(1, 0)), "Jump", sprite="ui/round"),
            g.hold("CrouchButton", "Crouch", g.box_at(-255, 130, 110, 110, anchor=(1, 0)), "Crouch",
                   sprite="ui/round", size=22),
            g.hold("FireButton", "Fire", g.box_at(-120, 330, 130, 130, anchor=(1, 0)), "Fire", sprite="ui/round",
                   color=g.UI_RED),
            g.hold("ReloadButton", "Reload", g.box_at(-265, 300, 100, 100, anchor=(1, 0)), "Reload",
                   sprite="ui/round", size=20),
            g.text("PickUp", "PICK UP", 30, g.box_at(0, 170, 320, 40, anchor=(0.5, 0)), color=g.UI_ACCENT,
                   active=False),
            weapon_row(),
        ]),
    ])


ROSTER_BODIES = [("Jeep1", "Jeep1", False), ("Jeep2", "Jeep2", True), ("ParachuteSoldier", "ParachuteSoldier", False),
                 ("FPS", "Soldier", False)]


def bodies():
    return g.obj(BODIES, children=[
        jeep("Jeep1", "#5c6b3a", (1.9, 0.8, 3.8), 110, 9, 1100),
        jeep("Jeep2", "#4a4a42", (2.3, 1.4, 5.2), 70, 5, 2600),
        parachutist(),
        soldier(),
    ])


# ---------------------------------------------------------------------------------- the play screen

HUD = "Hud"
GOAL_DOTS = 6  # the most goals a task marks at once (the range's six targets)


def hud():
    """The map in the top-right corner: the current body and the current task's goals."""
    path = HUD + "/Minimap"
    dots = [g.map_dot(f"Goal{i}", 14, MARKER[:7]) for i in range(GOAL_DOTS)]
    minimap = g.obj("Minimap", comps=[
        g.box_at(-20 - g.MAP_SIZE / 2, -30 - g.MAP_SIZE / 2, g.MAP_SIZE, g.MAP_SIZE, anchor=(1, 1)),
        g.comp("Image", sprite="ui/panel", color="#0d1b2ac0", raycastTarget=False),
        g.comp("Minimap", center=[0, 0, 0], size=g.MAP_SPAN, roster=ROSTER, playerDot=path + "/Player", goals=MINIMAP,
               goalDots=[f"{path}/Goal{i}" for i in range(GOAL_DOTS)])],
        children=g.map_patches() + dots + [g.map_dot("Player", 24, g.UI_ACCENT, sprite="ui/arrow")])
    return g.obj(HUD, comps=[g.rect(), g.comp("Canvas", referenceResolution=[1280, 720], sortingOrder=2)],
                 children=[minimap])


# ---------------------------------------------------------------------------------- the panels

PANELS = "Panels"


def outcome_panels():
    def btn(name, label, op, x, accent=False):
        return g.button(name, label, g.box_at(x, 70, 240, 70, anchor=(0.5, 0)),
                        [g.handler(PANELS, "OperationOutcome", op)], color=g.UI_ACCENT if accent else g.UI_BUTTON,
                        label_color=g.UI_NIGHT if accent else g.UI_LIGHT)

    def panel(name, title, backdrop, children):
        return g.obj(name, active=False, comps=[g.stretch()], children=[
            g.image("Backdrop", g.stretch(), backdrop),
            g.image("Window", g.box_at(0, 0, 760, 420), g.UI_PANEL, sprite="ui/panel", children=[
                g.text("Title", title, 48, g.box_at(0, -50, 700, 70, anchor=(0.5, 1)), color=g.UI_ACCENT)] + children)])

    win = panel("Win", "OPERATION COMPLETE", g.UI_SHADE, [
        g.text("TimeLabel", "Time", 24, g.box_at(0, 60, 300, 36), color=g.UI_DIM),
        g.text("Time", "00:00", 44, g.box_at(0, 10, 300, 56)),
        btn("Operations", "Operations", "Operations", -140),
        btn("Next", "Next operation", "NextOperation", 140, accent=True),
    ])
    loss = panel("Loss", "OPERATION FAILED", "#2a0b0bd0", [
        g.text("Body", "Overwatch here. We lost you. Go again?", 26, g.box_at(0, 20, 680, 80)),
        btn("Operations", "Operations", "Operations", -140),
        btn("Retry", "Retry", "Retry", 140, accent=True),
    ])
    return g.obj(PANELS, comps=[g.rect(), g.comp("Canvas", referenceResolution=[1280, 720], sortingOrder=5),
                                g.comp("OperationOutcome", levels=LEVELS, soldier=SOLDIER, winPanel=PANELS + "/Win",
                                       winTime=PANELS + "/Win/Window/Time", nextButton=PANELS + "/Win/Window/Next",
                                       lossPanel=PANELS + "/Loss")],
                 children=[win, loss])


# ---------------------------------------------------------------------------------- the scene

def mall_roof():
    """The mall's flat roof, for the landing on it (the ten levels walk in under the open sky),
    with a stairwell down into the hall."""
    y, t, color = 6.15, 0.3, "#2a2d33"
    x0, x1, z0, z1 = 29.7, 90.3, 19.7, 56.3

    def slab(name, xa, xb, za, zb):
        return g.solid(name, ((xa + xb) / 2, y, (za + zb) / 2), (xb - xa, t, zb - za), color)
    (wx0, wx1), (wz0, wz1) = WELL_X, WELL_Z
    (tx, ty, tz), (bx, by, _) = RAMP_TOP, RAMP_BOTTOM
    run, rise = bx - tx, ty - by
    ramp = g.solid("Ramp", ((tx + bx) / 2, (ty + by) / 2 - 0.15, tz), (math.hypot(run, rise), 0.3, wz1 - wz0 - 1),
                   "#3a3d44", rot=(0, 0, -math.degrees(math.atan2(rise, run))))
    return g.obj("MallRoof", children=[
        slab("North", x0, x1, wz1, z1), slab("South", x0, x1, z0, wz0),
        slab("West", x0, wx0, wz0, wz1), slab("East", wx1, x1, wz0, wz1), ramp])


def gameplay():
    roster = [{"m_playerName": key, "VehicleObject": f"{BODIES}/{obj_name}",
               "relatedUIs": [f"{BODIES}/{obj_name}/Controls"], "isPressureBrake": brake}
              for key, obj_name, brake in ROSTER_BODIES]
    return {
        "comment": "The soldier's five operations in Harlow's Crossing: each a level object of tasks and "
                   "characters. Generated by tools/gen-scenes/operations.py; edit the operations table there.",
        "objects": [
            navigator(),
            g.obj("Moon", rot=(50, -30, 0), comps=[g.comp("Light", light_type="directional", color="#8fa6d9",
                                                          intensity=0.8)]),
            g.town(),
            mall_roof(),
            bodies(),
            g.obj(GAME, comps=[g.comp("GameController", m_playerController=ROSTER, m_levelController=LEVELS,
                                      fpsCamera=SOLDIER + "/FPSCamera", Player=SOLDIER,
                                      ammoPrefabs=["pickups/" + p[0] for p in weapons.PICKUP_LIST])], children=[
                g.obj("Levels", comps=[g.comp("LevelsController", minimapIconsParent=MINIMAP)],
                      children=[level_object(n, op) for n, op in enumerate(OPERATIONS)]),
                g.obj("Roster", comps=[g.comp("PlayerController", Vehicles=roster),
                                       g.comp("RosterCamera", roster=ROSTER, chaseCamera="Chase")]),
                g.obj("Sound", comps=[g.comp("SoundManager", LevelCompleteClips=["jingle_level_complete"],
                                                    LevelFailClip="jingle_level_failed")]),
            ]),
            g.obj(MINIMAP),
            hud(),
            outcome_panels(),
            g.obj("Chase", (0, 60, -40), tag="MainCamera", comps=[
                g.comp("Camera", field_of_view=60, far_clip=400, background=g.SKY),
                g.comp("VehicleCamera", smooth_follow={"distance": 8, "height": 3, "look_height": 1}),
                g.comp("AudioListener")]),
        ],
    }


# ---------------------------------------------------------------------------------- menus

def operations_menu():
    root = "Operations"

    def handler(op, arg=None):
        return m.handler(root, "OperationsMenu", op, arg)

    tiles = []
    for n, op in enumerate(OPERATIONS):
        x = -460 + 230 * n
        tiles.append(m.button(f"Op{n + 1}", "", m.box(x, 10, 210, 300), [handler("ChooseOperation", n + 1)],
                              sprite="menu/mission_card", children=[
            m.text("Number", str(n + 1), 64, m.box(0, 80, 180, 90), color=m.ACCENT),
            m.text("Name", op["name"], 26, m.box(0, 10, 200, 40)),
            m.text("Brief", op["brief"], 16, m.box(0, -70, 190, 110), color=m.DIM),
            # A locked operation is dimmed as a whole, its brief still readable, "locked" below it.
            m.image("Lock", "menu/lock_shade", m.stretch(), color="#00000080", raycast=False, children=[
                m.text("Locked", "locked", 22, m.box(0, -128, 180, 30), color=m.LIGHT)]),
        ]))
    return m.scene("The operations: five of them, each open once the one before it is won.", [
        m.camera(),
        navigator(),
        m.canvas_root(root, [m.sound_source(), m.comp(
            "OperationsMenu", operations=[f"{root}/Tiles/Op{n + 1}" for n in range(len(OPERATIONS))],
            locks=[f"{root}/Tiles/Op{n + 1}/Lock" for n in range(len(OPERATIONS))], ad=root, btnclick=m.CLICK)], [
            m.image("Backdrop", "", m.stretch(), color=m.NIGHT),
            m.text("Title", "Operations", 64, m.box(0, -90, 1000, 100, anchor=(0.5, 1)), color=m.ACCENT),
            m.obj("Tiles", [m.stretch()], tiles),
            m.button("Back", "Back", m.box(110, m.BANNER_STRIP + 45, 160, 70, anchor=(0, 0)),
                     [handler("Back")]),
        ]),
    ])


def weapon_selection():
    root = "Armoury"

    def handler(op, arg=None):
        return m.handler(root, "WeaponSelectionMenu", op, arg)

    row = [m.button(f"W{i}", w, m.box(-500 + 200 * i, 20, 180, 180), [handler("ChooseWeapon", i)], size=24,
                    children=[m.image("Mark", "menu/weapon_mark", m.box(0, -110, 160, 12), color=m.ACCENT,
                                      raycast=False, active=False)])
           for i, w in enumerate(WEAPONS)]
    return m.scene("The weapon selection: the starting weapon for the operation, then deploy.", [
        m.camera(),
        navigator(),
        m.canvas_root(root, [m.sound_source(), m.comp(
            "WeaponSelectionMenu", marks=[f"{root}/Row/W{i}/Mark" for i in range(len(WEAPONS))], ad=root,
            btnclick=m.CLICK)], [
            m.image("Backdrop", "", m.stretch(), color=m.NIGHT),
            m.text("Title", "Choose your weapon", 60, m.box(0, -90, 1000, 100, anchor=(0.5, 1)), color=m.ACCENT),
            m.obj("Row", [m.stretch()], row),
            m.button("Deploy", "Deploy", m.box(-180, m.BANNER_STRIP + 60, 300, 100, anchor=(1, 0)), [handler("Deploy")], size=40,
                     color=m.ACCENT, label_color=m.NIGHT),
            m.button("Back", "Back", m.box(110, m.BANNER_STRIP + 45, 160, 70, anchor=(0, 0)),
                     [handler("Back")]),
        ]),
    ])


def operations_loading():
    return m.scene("The operations' loading screen: the progress bar while the town loads; no ad here.", [
        m.obj("Loading", [m.comp("OperationsLoading", progressBar="Canvas/Bar/Fill")]),
        navigator(),
        m.camera(music=False),
        m.loading_canvas("Deploying...", "Overwatch here. Land in the ring and keep your head down."),
    ])


def outputs():
    return {
        SCENES / "Operations.json": operations_menu(),
        SCENES / "WeaponSelection.json": weapon_selection(),
        SCENES / "OperationsLoading.json": operations_loading(),
        SCENES / "OperationsGamePlay.json": gameplay(),
    }


def main(argv):
    for number, name in ((3, "WeaponSelection"), (4, "OperationsLoading"), (5, "OperationsGamePlay")):
        if BUILD[number] != name:
            print(f"data/scenes/build.json: build {number} must be {name}, not {BUILD[number]}")
            return 1
    return m.write_outputs(outputs(), argv, "tools/gen-scenes/operations.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
