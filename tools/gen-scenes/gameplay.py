#!/usr/bin/env python3
"""Writes data/scenes/GamePlay.json: Harlow's Crossing, its ten levels, the hub, the panels.

The scene is generated because its ten levels share one town, one roster of cars, one soldier,
three enemies and one set of panels; the level table further down is what designers edit (each row carries the brief its level
follows). Run it from anywhere:

  python3 tools/gen-scenes/gameplay.py [--check]

--check writes nothing and fails when the file on disk differs from what would be written.

Coordinates: x east, z north, y up; the ground's top is y = 0. A rotation of [0, yaw, 0] faces
the compass heading yaw (0 north, 90 east). Destination objects sit at the origin, so the
positions of their children (trigger volumes, pickables, the pilot's way points) are world
positions.
"""

import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "data" / "scenes" / "GamePlay.json"

# ---------------------------------------------------------------------------------- palette

SKY = [0.02, 0.03, 0.08, 1]
GROUND = "#1b2416"
ROAD = "#4a5057"
ROAD_LINE = "#8a8f6a"
WATER = "#0d2233"
BUILDING = "#4a3f38"
BUILDING_DARK = "#2f2a28"
WINDOW_WARM = "#e0a64a"
SODIUM = "#ffb347"
MARKER = "#22e5ffb0"
CORN = "#5d6b2a"
TREE = "#1f3a22"
UI_NIGHT = "#0d1b2a"
UI_PANEL = "#1b263bd8"
UI_BUTTON = "#415a77"
UI_ACCENT = "#e0a100"
UI_LIGHT = "#e0e1dd"
UI_DIM = "#778da9"
UI_SHADE = "#000000b0"
UI_RED = "#b23a3a"
# The banner ad's strip along the bottom edge (50 px at 1280 x 720) and a margin: nothing the
# player taps or reads sits in it.
BANNER_STRIP = 64

# ---------------------------------------------------------------------------------- helpers


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def obj(name, pos=None, comps=(), children=(), active=True, rot=None, scale=None, tag=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if pos is not None and any(pos):
        o["position"] = [round(float(v), 3) for v in pos]
    if rot is not None and any(rot):
        o["rotation"] = [round(float(v), 3) for v in rot]
    if scale:
        o["scale"] = list(scale)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def mesh(size, color, shape="box"):
    return comp("PrimitiveMesh", shape=shape, size=list(size), color=color)


def solid(name, pos, size, color, shape="box", rot=None, layer=None, tag=None, active=True, extra=()):
    """A static prop that cars and people bump into."""
    return obj(name, pos, [mesh(size, color, shape), comp("BoxCollider", size=list(size))] + list(extra),
               rot=rot, layer=layer, tag=tag, active=active)


def flat(name, pos, size, color, active=True, rot=None):
    """A shape to look at only (road paint, water, glow)."""
    return obj(name, pos, [mesh(size, color)], active=active, rot=rot)


def trigger_box(size, center=None):
    f = {"size": list(size), "is_trigger": True}
    if center:
        f["center"] = list(center)
    return comp("BoxCollider", **f)


def heading(frm, to):
    return math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2]))


def look_rotation(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


def shot_camera(name, at, look, depth=10, active=True, fov=55):
    """A staged camera: drawn over the play cameras while it is on (depth above theirs)."""
    return obj(name, at, [comp("Camera", field_of_view=fov, far_clip=400, depth=depth, background=SKY)],
               rot=look_rotation(at, look), active=active)


def rect(amin=(0, 0), amax=(1, 1), omin=(0, 0), omax=(0, 0)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax), offsetMin=list(omin),
                offsetMax=list(omax))


def box_at(cx, cy, w, h, anchor=(0.5, 0.5)):
    """A fixed-size rectangle centred (cx, cy) canvas units from the anchor point."""
    return rect(anchor, anchor, (cx - w / 2, cy - h / 2), (cx + w / 2, cy + h / 2))


def stretch():
    return rect()


def text(name, value, size, layout, color=UI_LIGHT, align="MiddleCenter", active=True, extra=()):
    return obj(name, comps=[layout, comp("Text", text=value, fontSize=size, color=color, alignment=align,
                                         raycastTarget=False)] + list(extra), active=active)


def image(name, layout, color, sprite="", children=(), active=True, raycast=True):
    f = {"sprite": sprite, "color": color}
    if not raycast:
        f["raycastTarget"] = False
    return obj(name, comps=[layout, comp("Image", **f)], children=children, active=active)


def handler(target, component, operation, argument=None):
    h = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        h["argument"] = argument
    return h


def button(name, label, layout, on_click, size=28, color=UI_BUTTON, sprite="ui/button", label_color=UI_LIGHT,
           active=True, children=()):
    kids = [text("Label", label, size, stretch(), color=label_color)] if label else []
    kids += list(children)
    return obj(name, comps=[layout, comp("Image", sprite=sprite, color=color), comp("Button", onClick=on_click)],
               children=kids, active=active)


# ---------------------------------------------------------------------------------- the hub's paths

HUB = "Hub"
GC = HUB + "/Controller/General"
SOUND = HUB + "/Controller/Sound"
CANVAS = HUB + "/Canvas"
PANELS = CANVAS + "/Panels"
CONTROLS = PANELS + "/Controls"
CAPTIONS = CANVAS + "/Captions"
CLICK = handler(SOUND, "SoundController", "ButtonClick")


def btn_event(name, label, layout, arg=None, **kw):
    return button(name, label, layout, [handler(GC, "GeneralController", "btnEvents", arg or name), CLICK], **kw)


# ---------------------------------------------------------------------------------- the town

def tiles(name, center, size, y, height, color, tile=32.0):
    """A flat shape cut into tiles of at most `tile` units: the window fogs each shape by its
    corners' distances, so one long road far longer than the fog would read as fog all along."""
    nx, nz = max(1, math.ceil(size[0] / tile)), max(1, math.ceil(size[1] / tile))
    w, d = size[0] / nx, size[1] / nz
    x0, z0 = center[0] - size[0] / 2 + w / 2, center[1] - size[1] / 2 + d / 2
    parts = [flat(f"{name}{i}_{j}", (x0 + i * w, y, z0 + j * d), (round(w, 3), height, round(d, 3)), color)
             for i in range(nx) for j in range(nz)]
    return obj(name, children=parts)


def road(name, center, size):
    return tiles(name, center, size, 0.02, 0.04, ROAD)


ROADS = [
    ("MainStreet", (0, 0), (540, 16)),
    ("Route9", (200, 100), (16, 216)),
    ("FarmLane", (245, 100), (90, 12)),
    ("BridgeRoad", (0, -100), (16, 216)),
    ("RiverRoad", (130, -110), (260, 12)),
    ("SouthRoad", (-30, -200), (420, 14)),
    ("WoodsRoad", (-100, 140), (14, 280)),
    ("RidgeRoad", (-180, 220), (170, 14)),
    ("FerryDeck", (150, -150), (12, 48)),
    ("MallLot", (60, 10), (40, 6)),
    ("MotelLot", (-60, 12), (50, 10)),
]

BUILDINGS = [
    # name, centre (x, z), size (w, h, d), colour
    ("Diner", (-180, 24), (30, 7, 16), BUILDING),
    ("DinerSign", (-180, 12), (8, 3, 0.4), WINDOW_WARM),
    ("MotelBlock", (-60, 37), (44, 8, 14), BUILDING),
    ("Hardware", (-130, 26), (24, 9, 14), BUILDING_DARK),
    ("Church", (-20, 30), (16, 14, 20), BUILDING_DARK),
    ("Bank", (120, 26), (22, 10, 14), BUILDING),
    ("Shops", (150, -24), (40, 7, 14), BUILDING),
    ("Cinema", (60, -26), (30, 11, 16), BUILDING_DARK),
    ("School", (-60, -30), (40, 9, 18), BUILDING),
    ("Garage", (-180, -26), (30, 7, 16), BUILDING_DARK),
    ("GasStation", (180, 180), (16, 6, 12), BUILDING),
    ("GasCanopy", (182, 166), (14, 0.6, 10), "#c0c0c0"),
    ("LumberYard", (-230, -225), (30, 6, 16), BUILDING_DARK),
    ("LumberStack", (-205, -230), (10, 3, 6), "#6b4f2a"),
    ("PowerStation", (-200, 245), (30, 10, 20), BUILDING_DARK),
    ("FerryHouse", (176, -100), (10, 5, 8), BUILDING),
    ("Warehouse", (240, -40), (40, 10, 30), BUILDING_DARK),
]


def windows(name, center, size):
    """A warm strip of windows on the street side of a building."""
    x, z = center
    w, h, d = size
    face = z - d / 2 - 0.15 if z > 0 else z + d / 2 + 0.15
    # Lit rooms behind them: the strip glows warm whatever light falls on it.
    strip = flat(name + "Windows", (x, h * 0.55, face), (w * 0.8, h * 0.25, 0.2), WINDOW_WARM)
    strip["components"].append(comp("Renderer", materials=[{"name": "LitRoom",
                                                             "colors": {"_EmissionColor": [0.45, 0.28, 0.08, 1]}}]))
    return strip


def mall():
    """The mall: a hollow building with a hall and two locked rooms (doors 2 and 3)."""
    h, t = 6, 0.6
    walls = [
        ("SouthWest", (43.5, h / 2, 20), (27, h, t)), ("SouthEast", (76.5, h / 2, 20), (27, h, t)),
        ("North", (60, h / 2, 56), (60, h, t)), ("West", (30, h / 2, 38), (t, h, 36)),
        ("East", (90, h / 2, 38), (t, h, 36)),
        # room 2 in the west, its door at x 46 between z 44 and 47
        ("Room2South", (38, h / 2, 36), (16, h, t)), ("Room2EastSouth", (46, h / 2, 40), (t, h, 8)),
        ("Room2EastNorth", (46, h / 2, 51.5), (t, h, 9)),
        # room 3 in the east, its door at x 74
        ("Room3South", (82, h / 2, 36), (16, h, t)), ("Room3EastSouth", (74, h / 2, 40), (t, h, 8)),
        ("Room3EastNorth", (74, h / 2, 51.5), (t, h, 9)),
    ]
    parts = [solid("Wall" + n, p, s, BUILDING) for n, p, s in walls]
    parts.append(flat("Sign", (60, 7.5, 19.6), (20, 2, 0.3), "#3a6fb0"))
    parts.append(flat("Floor", (60, 0.03, 38), (59, 0.02, 35), "#34363a"))
    return obj("Mall", children=parts)


def motel_room():
    """Room 1 of the motel: an open-top hut south of the block, its door in the south wall."""
    h, t = 4, 0.4
    walls = [("West", (-50, h / 2, 22), (t, h, 8)), ("East", (-42, h / 2, 22), (t, h, 8)),
             ("North", (-46, h / 2, 26), (8, h, t)), ("SouthWest", (-48.75, h / 2, 18), (2.5, h, t)),
             ("SouthEast", (-43.25, h / 2, 18), (2.5, h, t))]
    return obj("MotelRoom1", children=[solid("Wall" + n, p, s, BUILDING) for n, p, s in walls] +
               [flat("Number", (-46, 3.5, 17.7), (1, 0.6, 0.1), WINDOW_WARM)])


def farm():
    """The farm: the farmhouse with its main door, the barn with its loft ramp, the cornfield."""
    parts = [
        # farmhouse: walls round a yard-facing front, the door at x 232 on the south wall (z 122)
        solid("FarmhouseBack", (232, 4, 134), (14, 8, 0.6), BUILDING),
        solid("FarmhouseWest", (225, 4, 128), (0.6, 8, 12), BUILDING),
        solid("FarmhouseEast", (239, 4, 128), (0.6, 8, 12), BUILDING),
        solid("FarmhouseFrontWest", (227.75, 4, 122), (5.5, 8, 0.6), BUILDING),
        solid("FarmhouseFrontEast", (236.25, 4, 122), (5.5, 8, 0.6), BUILDING),
        flat("FarmhouseRoof", (232, 8.2, 128), (15, 0.4, 13), "#5a2a22"),
        solid("Barn", (270, 6, 132), (24, 12, 20), "#7a2e22"),
        # the loft: a ramp up to a platform on the barn's west side
        solid("LoftRamp", (252, 1.0, 111), (5, 0.3, 10.3), "#6b4f2a", rot=(-11.3, 0, 0)),
        solid("LoftPlatform", (252, 1.85, 119), (5, 0.3, 6), "#6b4f2a"),
        solid("Silo", (284, 8, 112), (6, 16, 6), "#8a8a8a", shape="cylinder"),
    ]
    # corn rows along x with lanes between them; the west ends leave a path along the field
    for i, z in enumerate(range(36, 93, 8)):
        parts.append(solid(f"CornRow{i}", (254, 1.4, z), (72, 2.8, 2), CORN))
    return obj("Farm", children=parts)


def river():
    parts = [tiles("Water", (0, -150), (640, 40), 0.01, 0.02, WATER)]
    for t in parts[0]["children"]:
        t["tag"] = "Water"
    # low banks keep cars out of the water except on the bridge and the ferry
    for name, x0, x1 in (("West", -320, -9), ("Middle", 9, 144), ("East", 156, 320)):
        for side, z in (("North", -129), ("South", -171)):
            w = x1 - x0
            parts.append(solid(f"Bank{side}{name}", ((x0 + x1) / 2, 0.5, z), (w, 1, 1), "#3b3b33"))
    parts.append(flat("Bridge", (0, 0.08, -150), (18, 0.1, 46), "#5a5a5a"))
    parts.append(solid("BridgeRailWest", (-8.5, 0.6, -150), (0.4, 1.2, 46), "#8a8a8a"))
    parts.append(solid("BridgeRailEast", (8.5, 0.6, -150), (0.4, 1.2, 46), "#8a8a8a"))
    parts.append(flat("Pontoon", (150, 0.06, -150), (13, 0.08, 40), "#5b4a3a"))
    return obj("River", children=parts)


def woods():
    trees = []
    n = 0
    for z in range(30, 281, 18):
        for x in (-124, -76, -140, -60):
            if (x in (-140, -60)) and (z // 18) % 2:
                continue
            trees.append(solid(f"Tree{n}", (x, 4, z + (x % 7)), (2.2, 8, 2.2), TREE, shape="cylinder"))
            n += 1
    return obj("Woods", children=trees)


# Street lamps: a sodium lamp every LAMP_STEP units along every road, on alternate sides, its
# head over the kerb, so that the road at night reads in pools of warm light.
LAMP_STEP = 36
LAMP_HEIGHT = 6.2


def lamp(name, pos, yaw):
    """A post with a head that overhangs the road towards `yaw`; the light hangs under the head."""
    return obj(name, pos, [mesh((0.3, LAMP_HEIGHT, 0.3), "#555555", "cylinder")], rot=(0, yaw, 0), children=[
        obj("Glow", (0, LAMP_HEIGHT / 2 + 0.2, 1), [mesh((0.6, 0.3, 1.2), SODIUM)], children=[
            obj("Light", (0, -0.4, 0.6), [comp("Light", light_type="point", color=SODIUM, intensity=2.0,
                                                range=19)])])])


def street_lights():
    lamps = []
    for name, (cx, cz), (sx, sz) in ROADS:
        along_x = sx >= sz
        length, width = (sx, sz) if along_x else (sz, sx)
        n = max(1, int(length // LAMP_STEP))
        first = -(n - 1) * LAMP_STEP / 2
        for k in range(n):
            t = first + k * LAMP_STEP
            side = 1 if k % 2 == 0 else -1
            off = side * (width / 2 + 0.8)
            if along_x:
                pos, yaw = (cx + t, LAMP_HEIGHT / 2, cz + off), 180 if side > 0 else 0
            else:
                pos, yaw = (cx + off, LAMP_HEIGHT / 2, cz + t), -90 if side > 0 else 90
            lamps.append(lamp(f"{name}Lamp{k}", pos, yaw))
    return obj("StreetLights", children=lamps)


def town():
    parts = [obj("Ground", (0, -0.5, 0), [comp("BoxCollider", size=[640, 1, 640])]),
             tiles("GroundTiles", (0, 0), (640, 640), -0.01, 0.02, GROUND, tile=40.0)]
    parts += [road(n, c, s) for n, c, s in ROADS]
    parts.append(tiles("CentreLine", (0, 0), (540, 0.3), 0.05, 0.02, ROAD_LINE))
    for name, (x, z), size, color in BUILDINGS:
        parts.append(solid(name, (x, size[1] / 2, z), size, color))
        if size[1] >= 6 and size[0] >= 16 and name != "PowerStation":
            parts.append(windows(name, (x, z), size))
    parts += [mall(), motel_room(), farm(), river(), woods(), street_lights()]
    parts.append(solid("RadioTower", (-250, 30, 262), (3, 60, 3), "#6a6a6a"))
    parts.append(town_edge())
    return obj("Town", children=parts)


# The town's edge: a wall all round the ground, so that no car or soldier leaves the map.
EDGE = 318
EDGE_HEIGHT = 4


def town_edge():
    walls = []
    for name, pos, size in (("North", (0, EDGE), (2 * EDGE + 2, 2)), ("South", (0, -EDGE), (2 * EDGE + 2, 2)),
                            ("East", (EDGE, 0), (2, 2 * EDGE + 2)), ("West", (-EDGE, 0), (2, 2 * EDGE + 2))):
        walls.append(solid("Wall" + name, (pos[0], EDGE_HEIGHT / 2, pos[1]), (size[0], EDGE_HEIGHT, size[1]),
                           "#3a3530"))
    return obj("Edge", children=walls)


# Where a stuck car is put back: points along the middle of every road, turned along it, kept out
# of every trigger volume of every level (a reset never completes or fails anything).
RESET_SPACING = 20
RESET_CLEARANCE = 4  # metres kept between a point and any trigger volume (half a car and more)


def trigger_volumes(o, at=(0, 0, 0), out=None):
    """Every trigger box of an object tree: (centre, size) in world units (no trigger is turned)."""
    out = [] if out is None else out
    p = o.get("position", [0, 0, 0])
    here = (at[0] + p[0], at[1] + p[1], at[2] + p[2])
    for c in o.get("components", []):
        f = c.get("fields", {})
        if c["type"] == "BoxCollider" and f.get("is_trigger"):
            cen = f.get("center", [0, 0, 0])
            out.append(((here[0] + cen[0], here[1] + cen[1], here[2] + cen[2]), f["size"]))
    for k in o.get("children", []):
        trigger_volumes(k, here, out)
    return out


def reset_points(levels_obj):
    volumes = trigger_volumes(levels_obj)

    def clear(x, z):
        for (cx, _, cz), (w, _, d) in volumes:
            if abs(x - cx) < w / 2 + RESET_CLEARANCE and abs(z - cz) < d / 2 + RESET_CLEARANCE:
                return False
        return True

    points = []
    for name, (cx, cz), (w, d) in ROADS:
        if name == "FerryDeck":
            continue  # the ferry's deck is part of a level's crossing
        along_x = w >= d
        length = w if along_x else d
        n = max(1, int(length // RESET_SPACING))
        for i in range(n + 1):
            t = -length / 2 + 4 + (length - 8) * i / max(n, 1)
            x, z = (cx + t, cz) if along_x else (cx, cz + t)
            if clear(x, z):
                points.append(obj(f"{name}{i}", (x, CAR_Y, z), rot=(0, 90 if along_x else 0, 0)))
    return obj("ResetPoints", children=points)


# ---------------------------------------------------------------------------------- the cars

# The garage's five cars (LEVELS.md): name, colour, top speed (km/h), acceleration, mass, grip.
# In the garage's price order (tools/gen-scenes/menus.py): each dearer car is faster, picks up
# quicker and grips at least as well.
CARS = [
    ("Rustbucket Hatch", "#8c6d46", 100, 5.5, 1100, 1.3),
    ("Night Courier", "#2f6fb0", 115, 6.5, 1050, 1.3),
    ("Ridge Pickup", "#5c7a3a", 130, 7.0, 1500, 1.35),
    ("Iron Van", "#6b6b6b", 145, 8.0, 1700, 1.4),
    ("Vulture GT", "#b02f2f", 170, 9.0, 1200, 1.45),
]
CAR_SIZE = (2, 0.8, 4.2)
CAR_Y = 1.0


def car(i):
    name, color, speed, accel, mass, grip = CARS[i]
    path = f"Vehicles/Car{i}"
    wheels = []
    for w, (x, z) in enumerate(((-0.95, 1.3), (0.95, 1.3), (-0.95, -1.3), (0.95, -1.3))):
        wheels.append(obj(f"Wheel{w}", (x, -0.3, z), [mesh((0.7, 0.7, 0.3), "#151515", "cylinder")],
                          rot=(0, 0, 90)))
    return obj(f"Car{i}", (0, CAR_Y, -280 + 6 * i), tag="Player", layer=10, active=False, comps=[
        mesh(CAR_SIZE, color),
        comp("BoxCollider", size=list(CAR_SIZE)),
        comp("Rigidbody", mass=mass, drag=0.05, angular_drag=0.5),
        comp("VehicleController", max_speed_kmh=speed, acceleration=accel, grip=grip),
        comp("ExtraFeatures", CameraAngle=path + "/CameraAngles"),
        comp("PickAbleObjectsPicker"),
    ], children=[
        flat("Cabin", (0, 0.7, -0.3), (1.8, 0.6, 2.2), "#1a2230"),
        flat("Headlights", (0, 0.1, 2.12), (1.6, 0.25, 0.05), "#fff4c0"),
        flat("Taillights", (0, 0.1, -2.12), (1.6, 0.2, 0.05), "#ff2020"),
        obj("Lamp", (0, 0.3, 3), [comp("Light", light_type="spot", color="#fff4c0", intensity=2, range=40,
                                       spot_angle=50)], rot=(8, 0, 0)),
        *wheels,
        # The viewpoints the camera button cycles through; child 0 is the standard chase view.
        obj("CameraAngles", children=[obj("Chase"), obj("Hood", (0, 0.2, 4)), obj("High", (0, 3, -2))]),
        # The car's own chase camera: on while the car is the player's body.
        obj("ChaseCam", (0, 3, -8), tag="MainCamera", comps=[
            comp("Camera", field_of_view=60, far_clip=400, background=SKY),
            comp("VehicleCamera", target=path + "/CameraAngles/Chase",
                 # Pulled in before the town's walls and buildings, not before an enemy at the bumper.
                 smooth_follow={"distance": 8, "height": 3, "look_height": 1, "wall_mask": ["Default"]}),
        ]),
    ])


def vehicles():
    return obj("Vehicles", children=[car(i) for i in range(len(CARS))])


# ---------------------------------------------------------------------------------- the soldier

SOLDIER = "Soldier"
BODY = SOLDIER + "/Body"
FPS_CAMERA = BODY + "/FPSCamera"
WEAPONS = FPS_CAMERA + "/Shake/Weapons"
# The ten levels' slot order (level 9 draws slot 3, the rifle); the weapons are the shared
# templates of tools/gen-scenes/weapons.py.
WEAPON_SLOTS = ["Pistol", "Knife", "Shotgun", "Rifle"]
WEAPON_HUD = SOLDIER + "/WeaponHud"


def soldier():
    import weapons  # the weapon templates' generator; it takes its helpers from here
    return obj(SOLDIER, (0, 0, -292), active=False, children=[
        obj("Body", (0, 1, 0), tag="Player", layer=11, comps=[
            mesh((0.7, 1.8, 0.7), "#4d5a32", "capsule"),
            comp("Rigidbody", mass=80),
            comp("CapsuleCollider", radius=0.35, height=1.8),
            comp("FirstPersonBody"),
            comp("FPSRigidBodyWalker", leanObj=BODY + "/Lean"),
            comp("FPSPlayer", PlayerWeaponsComponent=WEAPONS, CameraControlComponent=FPS_CAMERA),
            comp("InputControl"),
            comp("Ironsights"),
            comp("WeaponEffects", tracer=BODY + "/Tracer"),
            comp("PickAbleObjectsPicker"),
        ], children=[
            obj("Lean", (0, 0.6, 0), layer=20, comps=[comp("SphereCollider", radius=0.25), comp("LeanColliderDamage")]),
            weapons.tracer(),
            weapons.holder(WEAPONS, BODY, FPS_CAMERA, WEAPON_SLOTS, hud=WEAPON_HUD + "/Ammo"),
        ]),
        weapons.ammo_hud(),
        weapons.effect_pools(SOLDIER + "/EffectPools"),
    ])


# ---------------------------------------------------------------------------------- the enemies

ENEMIES = "Enemies"
# name, tag, colour, size, eye height, run speed, attack range, melee
ENEMY_KINDS = [
    ("Jason", "Flesh", "#5a1010", (0.8, 1.95, 0.8), 1.6, 4.5, 10, False),
    ("Dog", "dog", "#6b4423", (0.6, 0.7, 1.2), 0.5, 5.5, 3, True),
    ("Clown", "clown", "#f0f0f0", (0.75, 1.8, 0.75), 1.5, 4.5, 10, False),
]
ENEMY_PARK = [(280, 0, 290), (286, 0, 290), (292, 0, 290)]


def enemy(i):
    name, tag, color, size, eye, run, reach, melee = ENEMY_KINDS[i]
    path = f"{ENEMIES}/{name}"
    shape = "box" if name == "Dog" else "capsule"
    children = [obj("Flash", (0.3, eye - 0.2, 0.6), [mesh((0.2, 0.2, 0.2), "#ffd27f", "sphere"),
                                                     comp("Renderer", enabled=False)])]
    if name == "Clown":
        children.append(flat("Nose", (0, 1.55, 0.4), (0.18, 0.18, 0.18), "#e01010"))
    if name == "Jason":
        children.append(flat("Mask", (0, 1.65, 0.38), (0.35, 0.4, 0.05), "#d8d0b8"))
    return obj(name, ENEMY_PARK[i], tag=tag, layer=13, active=False, comps=[
        comp("PrimitiveMesh", shape=shape, size=list(size), color=color),
        comp("CapsuleCollider", radius=min(size[0], size[2]) / 2, height=max(size[1], 0.7),
             center=[0, size[1] / 2, 0]),
        comp("Rigidbody", is_kinematic=True, use_gravity=False),
        comp("AudioSource", play_on_awake=False, volume=0.8, spatial_blend=0.0),
        comp("AI", walk_speed=2, run_speed=run, sight_range=40, field_of_view=110, eyeHeight=eye,
             attack_range=reach, reaction_time=0.5, attack_interval=1.2, search_time=4),
        comp("CharacterDamage", hitPoints=150),
        comp("NPCAttack", WeaponEffectsComponent=BODY, muzzleFlash=path + "/Flash", firesnd="gun_shot",
             burstShots=1 if melee else 3, randomShots=0 if melee else 2, inaccuracy=0.2 if melee else 0.4,
             isMeleeAttack=melee, damage=25 if melee else 10),
    ], children=children)


def enemies():
    return obj(ENEMIES, children=[enemy(i) for i in range(3)])


def death_scenes():
    """One staged catch per enemy kind, moved to the catching enemy: a camera over the spot."""
    scenes = []
    for name, color in (("JasonCatch", "#8a0000"), ("DogCatch", "#6b4423"), ("ClownCatch", "#f0f0f0")):
        scenes.append(obj(name, active=False, children=[
            flat("Splash", (0, 0.05, 0), (3, 0.05, 3), color),
            shot_camera("Camera", (0, 5, -7), (0, 1, 0), depth=20),
        ]))
    return obj("DeathScenes", children=scenes)


# ---------------------------------------------------------------------------------- levels

def briefing(story, mission, line1, line2, b1="Follow the marker.", b2="Beat the clock for three medals.",
             b3="Drive safe."):
    return {"Story": story, "missionLine": mission, "line1": line1, "line2": line2, "bullet1": b1, "bullet2": b2,
            "bullet3": b3}


def marker(pos, height=14):
    """The current destination, as the player sees it: a tall pulsing cyan column."""
    return obj("Marker", (pos[0], height / 2, pos[2]), [
        mesh((1.6, height, 1.6), MARKER, "cylinder"),
        comp("Animator", motions=[{"kind": "enable", "property": "local_scale", "off": [0.6, 1, 0.6],
                                   "on": [1.4, 1, 1.4], "duration": 1.2}]),
        comp("Light", light_type="point", color="#22e5ff", intensity=1.2, range=12),
    ])


class Dest:
    """One destination of a level: how it is reached and the DestinationInfo fields it sets."""

    def __init__(self, text, reach, pos=None, route=(), size=None, item=None, fields=None, children=()):
        self.text = text
        self.reach = reach          # "drive" / "walk" (a trigger volume), "pick" (a pickable), "door", "loft"
        self.pos = pos
        self.route = list(route)
        self.size = size
        self.item = item            # (name, size, colour) of a pickable
        self.fields = dict(fields or {})
        self.children = list(children)

    def build(self, index, level_path):
        path = f"{level_path}/Destinations/D{index}"
        kids = []
        f = {"ObjText": self.text}
        f.update(self.fields)
        if self.reach in ("drive", "walk"):
            size = self.size or ((14, 5, 14) if self.reach == "drive" else (3, 3, 3))
            x, y, z = self.pos
            kids.append(obj("Trigger", (x, y if y else 1.5, z), [trigger_box(size), comp("LevelCompleteTrigger")]))
            kids.append(marker(self.pos))
        elif self.reach == "pick":
            name, size, color = self.item
            x, y, z = self.pos
            kids.append(obj(name, (x, y if y else size[1] / 2 + 0.6, z), [mesh(size, color)], children=[
                obj("PickVolume", tag="PickObj", comps=[trigger_box((2.4, 3, 2.4))])]))
            kids.append(marker(self.pos, height=6))
        elif self.reach == "door":
            kids.append(marker(self.pos, height=6))
        if self.route:
            kids.append(obj("PilotRoute", children=[obj(f"P{i}", (p[0], 1, p[1])) for i, p in enumerate(self.route)]))
        kids += self.children
        for key, value in list(f.items()):
            if isinstance(value, list):
                f[key] = [v if "/" in v else f"{level_path}/{v}" for v in value]
            elif key == "CustomVehiclePosition":
                f[key] = f"{path}/{value}"
        return obj(f"D{index}", active=False, comps=[comp("DestinationInfo", **f)], children=kids)


def controls_back(name):
    """Brings the controls panel back at the end of a mid-level camera shot (switched on by the
    destination's delayed Activation)."""
    return obj(name, active=False, comps=[comp("StartEvents", onStart=[
        handler(GC, "GeneralController", "activatingPanels", 0)])])


def opening(level_path, start, shots, captions=()):
    """The opening sequence: staged shots of the level's start, then the hand-over."""
    effects, children = [], []
    for i, (at, look) in enumerate(shots):
        children.append(shot_camera(f"Shot{i}", at, look, active=False))
        effects.append(f"{level_path}/Opening/Shot{i}")
    return obj("Opening", active=False, comps=[comp("StartingEffect", Effects=effects,
                                                    timeToActive=[2.0] * len(shots), isStartingEffect=True)],
               children=children)


def ending(level_path, shots, times):
    effects, children = [], []
    for i, (at, look) in enumerate(shots):
        children.append(shot_camera(f"Shot{i}", at, look, active=False))
        effects.append(f"{level_path}/Props/Ending/Shot{i}")
    return obj("Ending", active=False, comps=[comp("StartingEffect", Effects=effects, timeToActive=times,
                                                   isStartingEffect=False)], children=children)


def mid_scene(level_path, name, shots, caption_paths):
    """A mid-level sequence of camera shots with typed captions (ActivateMidScene)."""
    path = f"{level_path}/Props/{name}"
    shot_objs, effects, times = [], [], []
    for i, (cam1, cam2, obj1, obj2, light_off) in enumerate(shots):
        sp = f"{path}/Shot{i}"
        shot_objs.append(obj(f"Shot{i}", active=False, comps=[comp(
            "StartingEffectSmall", cam1=sp + "/Cam1", cam2=sp + "/Cam2", TextShow=caption_paths[i], obj1=obj1,
            obj2=obj2, camTime=1.6, objective_speed1=0.8, objective_speed2=0.8, isLightOff=light_off)],
            children=[shot_camera("Cam1", *cam1), shot_camera("Cam2", *cam2, active=False)]))
        effects.append(sp)
        times.append(3.4)
    return obj(name, active=False, comps=[comp("ActivateMidScene", Effects=effects, timeToActive=times)],
               children=shot_objs), sum(times)


def start_shots(start):
    """Two shots of the start: behind and above it, then from the side."""
    x, _, z, yaw = start
    r = math.radians(yaw)
    fx, fz = math.sin(r), math.cos(r)
    target = (x, 1, z)
    return [((x - fx * 22, 9, z - fz * 22), target), ((x + fz * 14 + fx * 10, 4, z - fx * 14 + fz * 10), target)]


# The ten levels. Each entry: name, start (x, y, z, heading), base reward, the briefing, the
# destinations, and what the level adds to the town (props, doors, enemies).

# The autoplay pilot's time per level with car 0, in seconds of countdown (nightrun --headless
# --autoplay --level N prints it). Each countdown is 1.65 times it (never more than twice), the
# two-medal mark 0.45 and the one-medal mark 0.2 of the countdown (LEVELS.md): the steady pilot
# finishes with two medals, a good player with three. Measure again after moving a destination.
PILOT_SECONDS = [39.9, 42.0, 97.0, 32.9, 73.7, 38.2, 49.8, 58.0, 70.2, 35.2]


def countdown(n):
    return float(math.ceil(1.65 * PILOT_SECONDS[n]))


def level_0():
    return dict(
        name="Last Shift", start=(-240, CAR_Y, 0, 90), cash=300,
        brief=briefing("Dispatch here. The diner's freezer died and the Crossing needs ice before the storm.",
                       "LAST SHIFT", "Pick up the ice at Gillan's Diner.", "Deliver it to the gas station on Route 9.",
                       b3="Drive safe."),
        dests=[
            Dest("Pick up the ice at Gillan's Diner.", "drive", (-180, 0, 0),
                 fields={"Cash": 50, "isDisplayCashBox": True, "CashBoxDisplayTime": 2.5}),
            Dest("Take Main Street east.", "drive", (60, 0, 0),
                 fields={"isDisplayBox": True, "MessageToDisplay": "Ice loaded. Keep it cold.",
                         "HintBoxDisplayTime": 3.0}),
            Dest("Turn north on Route 9.", "drive", (200, 0, 40), route=[(196, 0)]),
            Dest("Deliver the ice to the gas station.", "drive", (198, 0, 168),
                 fields={"Cash": 100, "isDisplayCashBox": True, "isDisplayBox": True,
                         "MessageToDisplay": "Delivered. The Crossing thanks you."}),
        ])


def level_1():
    return dict(
        name="The Key", start=(-240, CAR_Y, 0, 90), cash=400,
        brief=briefing("Dispatch. The motel's night clerk left a key for room one. There's a parcel inside.",
                       "THE KEY", "Get the key at the motel office.", "Take the parcel to the bridge.",
                       b3="Mind the dog."),
        dog=((-60, 0, 56), [(-80, 56), (-40, 56)], False),
        dests=[
            Dest("Park at the motel.", "drive", (-60, 0, 9), size=(10, 5, 8)),
            Dest("Pick up the room key at the office.", "pick", (-70, 0, 17), item=("Key", (0.3, 0.1, 0.5), UI_ACCENT),
                 fields={"isPlayerChange": True, "isDogAllowed": True}),
            Dest("Open room one.", "door", (-46, 0, 15),
                 fields={"roomDoor1Permission": True, "isDestinationRoom1Open": True, "isDogAllowed": True}),
            Dest("Take the parcel.", "pick", (-46, 0, 23), route=[(-46, 19)],
                 item=("Parcel", (0.6, 0.4, 0.6), "#a07040"), fields={"isDogAllowed": True}),
            Dest("Back to the car.", "walk", (-58, 0, 9), route=[(-46, 16)], fields={"isDogAllowed": True}),
            Dest("Drive the parcel to the bridge.", "drive", (0, 0, -122), route=[(-10, 3), (0, -10)],
                 fields={"isPlayerChange": True, "Cash": 150, "isDisplayCashBox": True}),
        ],
        props=lambda lp: [door("Room1Door", "roomdoor1", (-47.5, 0, 18), 3, 0, -100,
                               volume=((-46, 1.5, 15.5), (4, 3, 3), (0, 0, 3.5), (9, 3, 11)))])


def level_2(lp):
    mid, length = mid_scene(lp, "LightsOutShots", [
        (((-170, 12, 205), (-200, 5, 245)), ((-215, 30, 215), (-200, 3, 245)),
         "The breaker is thrown.", "Lights out at the power station.", False),
        (((-150, 20, 260), (-200, 4, 245)), ((-185, 3, 226), (-200, 5, 240)),
         "Something moves by the fence.", "The tow truck is waiting.", False),
    ], [CAPTIONS + "/Caption0", CAPTIONS + "/Caption1"])
    return dict(
        name="Lights Out", start=(-100, CAR_Y, 30, 0), cash=500,
        brief=briefing("Dispatch. A transformer at the power station is arcing. Shut it down and tow it out.",
                       "LIGHTS OUT", "Throw the breaker at the power station.",
                       "Tow the dead transformer to the lumber yard.", b3="Keep clear of the transformers."),
        dests=[
            Dest("Drive up to the power station.", "drive", (-172, 0, 220), route=[(-100, 216)], size=(10, 5, 10)),
            Dest("Throw the breaker.", "pick", (-192, 0, 231), route=[(-180, 226)],
                 item=("Breaker", (0.8, 1.4, 0.4), "#c0c040"),
                 fields={"isPlayerChange": True, "isTempActivation": True, "TempActivationObjects": ["LightsOutShots"],
                         "TempDeActivationObjects": ["StationLamps"], "isFadeOutEffect": True, "FadeInOutTime": 1.2,
                         "Activation": ["ControlsBack"], "isActivationDeactivationDelay": True,
                         "delayTime": round(length + 0.3, 2)}),
            Dest("Walk over to the tow truck.", "walk", (-150, 0, 226), route=[(-176, 226)],
                 fields={"Deactivation": ["TowTruckProp"]}),
            Dest("Tow the transformer to the lumber yard.", "drive", (-200, 0, -200),
                 route=[(-104, 220), (-100, 4), (-4, 0), (0, -196)],
                 fields={"isPlayerChange": True, "isCustomVehicle": True, "CustomVehicleNumber": 2,
                         "CustomVehiclePosition": "TowTruckSpot", "Cash": 200, "isDisplayCashBox": True},
                 children=[obj("TowTruckSpot", (-150, CAR_Y, 230), rot=(0, 90, 0))]),
        ],
        props=lambda lp_: [
            obj("StationLamps", children=[
                flat("Windows", (-200, 5.5, 234.8), (24, 2.5, 0.2), WINDOW_WARM)] + [
                obj(f"Lamp{i}", (-212 + 8 * i, 9, 234), [mesh((1, 1, 1), "#fff0a0", "sphere"),
                                                       comp("Light", light_type="point", color="#fff0a0",
                                                            intensity=2, range=18)]) for i in range(4)]),
            obj("Transformers", children=[solid(f"Transformer{i}", (-184 + 4 * i, 1.5, 233.5), (2.5, 3, 2),
                                                "#707070") for i in range(2)] + [
                obj("DangerZone", (-182, 1.5, 228), [trigger_box((8, 3, 6)), comp("DangerousArea")])]),
            solid("TowTruckProp", (-150, CAR_Y + 0.3, 230), (2.2, 1.6, 5), CARS[2][1], rot=(0, 90, 0)),
            mid, controls_back("ControlsBack")])


def level_3():
    return dict(
        name="Roadblock", start=(-100, CAR_Y, 262, 180), cash=550,
        brief=briefing("Dispatch. State police closed Main Street west. Don't argue with the spikes.",
                       "ROADBLOCK", "Come down the woods road.", "Get across the bridge before he finds you.",
                       b3="Stay east of the roadblock."),
        jason=((30, 0, -60), [(30, -40), (30, -100)], True),
        dests=[
            Dest("Come down the woods road.", "drive", (-100, 0, 130),
                 fields={"Activation": ["Barriers"], "isActivationDeactivationDelay": True, "delayTime": 3.0}),
            Dest("Turn east on Main Street. Mind the spikes.", "drive", (-45, 0, 0), route=[(-100, 6)],
                 fields={"isDisplayBox": True, "MessageToDisplay": "Roadblock on the west side. Stay east.",
                         "isBoxDelay": True, "HintBoxDelayTime": 1.5, "HintBoxDisplayTime": 3.0}),
            Dest("Last stretch: the bridge.", "drive", (0, 0, -122), route=[(-4, 0), (0, -10)],
                 fields={"isJasonAllowed": True, "Cash": 150, "isDisplayCashBox": True}),
        ],
        props=lambda lp: [
            obj("Barriers", active=False, children=[
                solid(f"Barrier{i}", (-132, 0.6, -6 + 4 * i), (1, 1.2, 3.4), "#d8d8d8") for i in range(4)] + [
                flat("Beacon", (-132, 1.6, 0), (0.6, 0.6, 0.6), "#2040ff")]),
            obj("SpikeLine", (-122, 0.5, 0), [mesh((1, 0.1, 16), "#303030"), trigger_box((2, 2, 16)),
                                              comp("LevelFailTrigger")])])


def level_4():
    return dict(
        name="Cornfield", start=(205, CAR_Y, 20, 0), cash=650,
        brief=briefing("Dispatch. Farmer Dale dropped his house key in the corn. Go in on foot. Quietly.",
                       "CORNFIELD", "Find the farmer's key in the corn.", "Let yourself into the farmhouse.",
                       b1="Two of them are out in the rows.", b3="Keep low, keep moving."),
        dog=((264, 0, 40), [(240, 40), (286, 40)], False),
        clown=((272, 0, 72), [(258, 72), (288, 72)], False),
        dests=[
            Dest("Drive up to the farm.", "drive", (212, 0, 100), route=[(200, 80)], size=(10, 5, 10)),
            Dest("Find the farmer's key in the corn.", "pick", (262, 0, 56), route=[(211, 92), (211, 56)],
                 item=("FarmKey", (0.3, 0.1, 0.5), UI_ACCENT),
                 fields={"isPlayerChange": True, "isDogAllowed": True, "isClownAllowed": True}),
            Dest("Climb to the barn loft.", "loft", (252, 2.8, 119), route=[(214, 56), (214, 100), (252, 103),
                                                                            (252, 112)],
                 fields={"isDogAllowed": True, "isClownAllowed": True}),
            Dest("Open the farmhouse door.", "door", (232, 0, 119), route=[(252, 110), (252, 104), (232, 110)],
                 fields={"mainDoorPermission": True, "isDestinationDoorOpen": True, "isClownAllowed": True}),
            Dest("Drive back to Route 9.", "drive", (200, 0, 60), route=[(232, 104), (204, 100)],
                 fields={"isPlayerChange": True, "Cash": 250, "isDisplayCashBox": True}),
        ],
        props=lambda lp: [
            door("FarmhouseDoor", "maindoor", (230.5, 0, 122), 3, 0, -100,
                 volume=((232, 1.5, 119.5), (5, 3, 3), (0, 0, 0), None)),
            obj("LoftEdge", (252, 1.5, 105), [trigger_box((5, 3, 2)), comp("EdgeClimbTriggerActivate",
                                                                            triggerToActivate=lp + "/Destinations/D2/Loft")])])


def level_5(lp):
    return dict(
        name="Ferry", start=(20, CAR_Y, -110, 90), cash=700,
        brief=briefing("Dispatch. The lumber yard needs fuel and the bridge is iced. Take the ferry.",
                       "FERRY", "Drive onto the ferry when the ramp is down.", "Deliver the fuel to the lumber yard.",
                       b3="Wait for the ramp."),
        start_delay=9.0, change_time=5.0,
        first_group=["RiverMist"], second_group=["FerryLights"],
        end_time=6.5,
        dests=[
            Dest("Head for the ferry.", "drive", (100, 0, -110)),
            Dest("Wait for the ramp, then drive aboard.", "drive", (150, 0, -146), route=[(146, -110), (150, -122)],
                 size=(10, 5, 8),
                 fields={"isObjectsInStart": True, "delayTime": 3.0, "Deactivation": ["FerryGate"],
                         "Activation": ["RampLights"], "isCompletedSkip": False}),
            Dest("Drive off at the south landing.", "drive", (150, 0, -184)),
            Dest("Deliver the fuel to the lumber yard.", "drive", (-196, 0, -200), route=[(150, -196)],
                 fields={"Cash": 250, "isDisplayCashBox": True, "Activation": ["Ending"],
                         "isActivationDeactivationDelay": True, "delayTime": 1.0}),
        ],
        props=lambda lp_: [
            solid("FerryGate", (150, 0.6, -123), (12, 1.2, 0.6), "#d8c020"),
            obj("RampLights", active=False, children=[
                obj(f"Light{i}", (144 + 12 * i, 1.5, -126), [mesh((0.4, 0.4, 0.4), "#40ff40", "sphere"),
                                                             comp("Light", color="#40ff40", intensity=1.5, range=10)])
                for i in range(2)]),
            obj("RiverMist", active=False, children=[flat("Mist", (150, 1.2, -150), (60, 2, 40), "#8aa0b840")]),
            obj("FerryLights", active=False, children=[
                obj("Horn", (150, 3, -150), [mesh((0.6, 0.6, 0.6), "#ff4040", "sphere"),
                                             comp("Light", color="#ff4040", intensity=2, range=25)])]),
            ending(lp_, [((-170, 10, -180), (-200, 2, -200)), ((-215, 4, -185), (-230, 3, -225))], [2.5, 2.5])])


def level_6():
    return dict(
        name="Blackout Mall", start=(-40, CAR_Y, 0, 90), cash=800,
        brief=briefing("Dispatch. The mall's generator is down and the fuse is locked in room three.",
                       "BLACKOUT MALL", "Find the keys to rooms two and three.", "Bring back the generator fuse.",
                       b1="Locked doors stay locked without a key.", b3="Watch the dark corners."),
        dests=[
            Dest("Park at the mall.", "drive", (60, 0, 10), size=(10, 5, 8)),
            Dest("Find the key to room two.", "pick", (68, 0, 52), route=[(60, 17), (60, 30), (71.5, 45.5)],
                 item=("Key2", (0.3, 0.1, 0.5), UI_ACCENT), fields={"isPlayerChange": True}),
            Dest("Open room two.", "door", (48.5, 0, 45.5), route=[(60, 46)],
                 fields={"roomDoor2Permission": True, "isDestinationRoom2Open": True}),
            Dest("Take the key to room three.", "pick", (38, 0, 46), route=[(44, 45.5)],
                 item=("Key3", (0.3, 0.1, 0.5), UI_ACCENT)),
            Dest("Open room three.", "door", (71.5, 0, 45.5), route=[(47, 45.5), (60, 45.5)],
                 fields={"roomDoor3Permission": True, "isDestinationRoom3Open": True}),
            Dest("Take the generator fuse.", "pick", (82, 0, 46), route=[(76, 45.5)],
                 item=("Fuse", (0.4, 0.6, 0.4), "#c04040"),
                 fields={"Cash": 350, "isDisplayCashBox": True, "isCashBoxDelay": True, "CashBoxDelayTime": 2.0,
                         "CashBoxDisplayTime": 3.0}),
            Dest("Get out of the mall.", "walk", (60, 0, 14), route=[(73, 45.5), (62, 40), (60, 28), (60, 19)],
                 size=(6, 3, 3)),
        ],
        props=lambda lp: [
            door("Room2Door", "roomdoor2", (46, 0, 44), 3, 0, -100, axis_z=True,
                 volume=((48.5, 1.5, 45.5), (5, 3, 3), (-9.5, 0, 0.5), (22, 3, 20))),
            door("Room3Door", "roomdoor3", (74, 0, 44), 3, 0, 100, axis_z=True,
                 volume=((71.5, 1.5, 45.5), (5, 3, 3), (9.5, 0, 0.5), (22, 3, 20)))])


def level_7(lp):
    mid, length = mid_scene(lp, "BeaconShots", [
        (((-230, 40, 230), (-250, 55, 262)), ((-265, 20, 230), (-250, 58, 262)),
         "The beacon goes dark.", "The tower is blind tonight.", True),
        (((-210, 6, 215), (-245, 2, 238)), ((-236, 3, 226), (-244, 1.5, 238)),
         "Power back on the ridge.", "Time to report in.", False),
    ], [CAPTIONS + "/Caption0", CAPTIONS + "/Caption1"])
    return dict(
        name="Radio Tower", start=(-100, CAR_Y, 30, 0), cash=850,
        brief=briefing("Dispatch. The tower's beacon is jamming the county radio. Switch it off by hand.",
                       "RADIO TOWER", "Drive up to the radio tower.", "Switch off the beacon, then report back.",
                       b3="It's a long way up."),
        dests=[
            Dest("Drive up to the radio tower.", "drive", (-230, 0, 220), route=[(-100, 216)], size=(10, 5, 10)),
            Dest("Switch off the beacon.", "pick", (-244, 0, 238), route=[(-236, 226)],
                 item=("BeaconSwitch", (0.8, 1.2, 0.4), "#c04040"),
                 fields={"isPlayerChange": True, "isTempActivation": True, "TempActivationObjects": ["BeaconShots"],
                         "TempDeActivationObjects": ["Beacon"], "Deactivation": ["WarningLamps"],
                         "Activation": ["ControlsBack"], "isActivationDeactivationDelay": True,
                         "delayTime": round(length + 0.3, 2)}),
            Dest("Back to the car.", "walk", (-232, 0, 222), route=[(-238, 228)]),
            Dest("Report back on Main Street.", "drive", (-100, 0, 12), route=[(-200, 220), (-104, 220)],
                 fields={"isPlayerChange": True, "Cash": 400, "isDisplayCashBox": True,
                         "isDisplayBox": True, "MessageToDisplay": "County radio is back. Good work."}),
        ],
        props=lambda lp_: [
            obj("Beacon", children=[obj("Lamp", (-250, 61, 262), [mesh((1.5, 1.5, 1.5), "#ff2020", "sphere"),
                                                                comp("Light", color="#ff2020", intensity=3,
                                                                     range=60)])]),
            obj("WarningLamps", children=[flat(f"Lamp{i}", (-250, 15 + 15 * i, 260.4), (0.6, 0.6, 0.3), "#ff6020")
                                          for i in range(3)]),
            mid, controls_back("ControlsBack")])


def level_8():
    return dict(
        name="Dead End", start=(-20, CAR_Y, -200, 270), cash=950,
        brief=briefing("Dispatch. All three are out on the woods road. Swap to something fast at the lumber yard.",
                       "DEAD END", "Swap cars at the lumber yard.", "Outrun them up to the ridge.",
                       b1="Don't stop in the woods.", b3="Floor it."),
        jason=((-128, 0, 110), [(-128, 80), (-128, 140)], True),
        dog=((-70, 0, 60), [(-70, 40), (-70, 90)], True),
        clown=((-70, 0, 170), [(-72, 150), (-72, 200)], True),
        dests=[
            Dest("Swap cars at the lumber yard.", "drive", (-200, 0, -200), size=(10, 5, 12)),
            Dest("Outrun them up the woods road.", "drive", (-100, 0, 200),
                 route=[(-4, -200), (0, -4), (-96, 0)],
                 fields={"isCustomVehicle": True, "CustomVehicleNumber": 4, "CustomVehiclePosition": "FastCar",
                         "isJasonAllowed": True, "isDogAllowed": True, "isClownAllowed": True},
                 children=[obj("FastCar", (-210, CAR_Y, -200), rot=(0, 90, 0))]),
            Dest("Dead end. Make the ridge.", "drive", (-215, 0, 220), route=[(-100, 216)],
                 fields={"isJasonAllowed": True, "isDogAllowed": True, "isClownAllowed": True, "Cash": 600,
                         "isDisplayCashBox": True, "isCashBoxDelay": True, "CashBoxDelayTime": 1.0}),
        ])


def level_9(lp):
    return dict(
        name="Dawn", start=(10, CAR_Y, -110, 90), cash=1000,
        brief=briefing("Dispatch. Last call of the night. Hold the ferry landing until the flare goes up.",
                       "DAWN", "Grab the flare gun at the landing.", "Light the flare, then drive into the sunrise.",
                       b1="You're armed this time.", b3="Make it to morning."),
        jason=((80, 0, -196), [(60, -196), (100, -196)], True),
        end_time=7.5,
        dests=[
            Dest("Get to the ferry landing.", "drive", (135, 0, -110), size=(10, 5, 10)),
            Dest("Grab the flare gun.", "pick", (158, 0, -117), item=("FlareGun", (0.3, 0.3, 0.6), "#ff6020"),
                 fields={"isPlayerChange": True}),
            Dest("Light the flare on the jetty.", "walk", (150, 0, -140), route=[(150, -124)],
                 fields={"isJasonAllowed": True}),
            Dest("Drive into the sunrise.", "drive", (250, 0, -110), route=[(150, -105)],
                 fields={"isPlayerChange": True, "Cash": 900, "isDisplayCashBox": True, "Activation": ["Ending"],
                         "isActivationDeactivationDelay": True, "delayTime": 1.0}),
        ],
        props=lambda lp_: [
            ending(lp_, [((230, 8, -130), (290, 12, -110)), ((260, 3, -100), (320, 20, -100))], [3.0, 3.0]),
            obj("Sunrise", (330, 25, -110), [mesh((30, 30, 2), "#ff9040", "sphere")], active=False)])


def door(name, tag, hinge, width, yaw, open_angle, volume, axis_z=False):
    """A door: the object carries the door's tag and its Animator ("OpenDoor" swings its hinge);
    beside it the trigger volume with the DoorScript. `volume` is (front spot, size, centre
    offset, size when the volume covers the room behind)."""
    spot, size, center, room_size = volume
    panel_at = (0, 1.5, width / 2) if axis_z else (width / 2, 1.5, 0)
    panel_size = (0.15, 3, width) if axis_z else (width, 3, 0.15)
    door_obj = obj(name, hinge, tag=tag, rot=(0, yaw, 0), comps=[
        comp("Animator", parameters=[{"name": "OpenDoor", "type": "bool"}],
             motions=[{"parameter": "OpenDoor", "kind": "bool", "target": "./Hinge", "property": "local_rotation",
                       "off": [0, 0, 0], "on": [0, open_angle, 0], "duration": 0.8}]),
    ], children=[obj("Hinge", children=[solid("Panel", panel_at, panel_size, "#6b3f22")])])
    vol = obj(name + "Volume", spot, [trigger_box(room_size or size, center if room_size else None),
                                      comp("DoorScript", anim=f"@LEVEL@/{name}Set/{name}")])
    return obj(name + "Set", children=[door_obj, vol])


LEVEL_FUNCS = [level_0, level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9]


def resolve_level_paths(o, lp):
    s = json.dumps(o).replace("@LEVEL@", lp + "/Props")
    return json.loads(s)


def level_object(n):
    lp = f"Levels/Level{n}"
    f = LEVEL_FUNCS[n]
    spec = f(lp) if f.__code__.co_argcount else f()
    dests = spec["dests"]
    total = countdown(n)
    start = spec["start"]
    children = [obj("StartingPoint", start[:3], rot=(0, start[3], 0))]
    children.append(opening(lp, start, start_shots(start)))
    dest_objs = []
    for i, d in enumerate(dests):
        built = d.build(i, lp)
        if d.reach == "loft":
            # The loft volume starts switched off; the climb edge below it arms it.
            built["children"].insert(0, obj("Loft", (d.pos[0], d.pos[1], d.pos[2]), [
                dict(trigger_box((4, 2, 4)), enabled=False), comp("LevelCompleteTrigger")]))
            built["children"].insert(1, marker((d.pos[0], 0, d.pos[2]), height=8))
        dest_objs.append(built)
    children.append(obj("Destinations", children=dest_objs))
    props = spec.get("props")
    prop_objs = props(lp) if props else []
    children.append(obj("Props", children=prop_objs))
    # Enemy patrol routes and starting placements of the enemies this level lets loose.
    enemy_fields = {}
    routes = []
    for key, route_field, place_field, force_field in (("jason", "WaypointPath", "EnemyPosition", "isForcePosition"),
                                                       ("clown", "WaypointPathClown", "EnemyClownPosition",
                                                        "isForcePositionClown"),
                                                       ("dog", "WaypointPathDog", "EnemyDogPosition",
                                                        "isForcePositionDog")):
        if key in spec:
            place, points, force = spec[key]
            rname = key.capitalize() + "Route"
            routes.append(obj(rname, children=[obj(f"W{i}", (p[0], 0, p[1])) for i, p in enumerate(points)]))
            routes.append(obj(key.capitalize() + "Start", place))
            enemy_fields[route_field] = f"{lp}/EnemyRoutes/{rname}"
            enemy_fields[place_field] = f"{lp}/EnemyRoutes/{key.capitalize()}Start"
            if force:
                enemy_fields[force_field] = True
    children.append(obj("EnemyRoutes", children=routes))

    start_delay = spec.get("start_delay", 4.6)
    # The opening, and the level's title card over it.
    first = [f"{lp}/Opening", f"{CANVAS}/Titles/Level{n}"] + [f"{lp}/Props/{p}" for p in spec.get("first_group", [])]
    second = [f"{lp}/Props/{p}" for p in spec.get("second_group", [])]
    fields = dict(
        StartingPoint=f"{lp}/StartingPoint", Destinations=f"{lp}/Destinations", currentDestination=0,
        TotalTime=total, OneStarDeductionTime=round(total * 0.45, 1), TwoStarDeductionTime=round(total * 0.2, 1),
        isStartDelay=True, StartDelayTime=start_delay, StartingEffectObjects=first, StartingEffectObjects2=second,
        ChangeBetweenObjectsTime=spec.get("change_time", 0.0), EarnedCash=float(spec["cash"]),
        StartingEffects=f"{lp}/Opening", levelEndTime=spec.get("end_time", 0.0),
        LevelStartActivation=[f"{lp}/Props"])
    if any(c["name"] == "Ending" for c in prop_objs):
        fields["EndingEffects"] = f"{lp}/Props/Ending"
    else:
        fields["EndingEffects"] = f"{lp}/Opening"
    fields.update(enemy_fields)
    level = obj(f"Level{n}", active=False, comps=[comp("LevelView", **fields)], children=children)
    level = resolve_level_paths(level, lp)
    # Props that the destinations name by short path live under Props.
    text_ = json.dumps(level)
    for short in ("LightsOutShots", "StationLamps", "ControlsBack", "Barriers", "FerryGate", "RampLights", "Ending",
                  "BeaconShots", "Beacon", "WarningLamps", "TowTruckProp"):
        text_ = text_.replace(f'"{lp}/{short}"', f'"{lp}/Props/{short}"')
    return json.loads(text_), spec


def levels():
    objs, specs = [], []
    for n in range(10):
        o, s = level_object(n)
        objs.append(o)
        specs.append(s)
    return obj("Levels", comps=[comp("Levels")], children=objs), specs


# ---------------------------------------------------------------------------------- the canvas

def medal_row(name, layout, size=44):
    return obj(name, comps=[layout], children=[
        image(f"Medal{i}", box_at(-60 + 60 * i, 0, size, size), UI_ACCENT, sprite="ui/star", raycast=False)
        for i in range(3)])


DRIVING = CONTROLS + "/DrivingControls"
STEERS = DRIVING + "/Steers"
FOOT = CONTROLS + "/FootControls"
GUIDE = CONTROLS + "/Guide"
MINIMAP = CONTROLS + "/Minimap"
STEER_SCHEMES = ["Wheel", "Arrows", "Tilt"]  # by the stored "Steer": 0 wheel, 1 arrows, 2 tilt


def hold(name, label, layout, control, color=UI_BUTTON, sprite="ui/panel", size=26, active=True, children=()):
    """An on-screen button that holds a named control while a finger is on it."""
    kids = [text("Label", label, size, stretch())] if label else []
    return obj(name, active=active, comps=[layout, comp("Image", sprite=sprite, color=color),
                                           comp("HoldControl", control=control)], children=kids + list(children))


def steering_schemes():
    """One steering set per scheme (GeneralModel.GamePlaySteers), bottom left; ActivateVehicle
    shows the stored one."""
    wheel = obj("Wheel", comps=[box_at(165, 200, 240, 240, anchor=(0, 0)),
                                comp("Image", sprite="ui/ring", color="#c8ccd4d0"),
                                comp("SteeringWheel", rim=STEERS + "/Wheel/Spoke")], children=[
        image("Spoke", rect((0.06, 0.45), (0.94, 0.55)), "#c8ccd4d0", raycast=False),
        image("Hub", box_at(0, 0, 56, 56), UI_ACCENT, sprite="ui/dot", raycast=False),
    ])
    arrows = obj("Arrows", active=False, comps=[stretch(), comp(
        "SteerArrows", left=STEERS + "/Arrows/Left", right=STEERS + "/Arrows/Right")], children=[
        image("Left", box_at(85, 170, 130, 150, anchor=(0, 0)), UI_LIGHT, sprite="ui/arrow_left"),
        image("Right", box_at(220, 170, 130, 150, anchor=(0, 0)), UI_LIGHT, sprite="ui/arrow"),
    ])
    tilt = obj("Tilt", active=False, comps=[stretch(), comp("TiltSteer", indicator=STEERS + "/Tilt/Phone")], children=[
        image("Phone", box_at(165, 190, 200, 100, anchor=(0, 0)), "#c8ccd4a0", sprite="ui/panel", raycast=False,
              children=[image("Screen", rect((0.08, 0.14), (0.92, 0.86)), "#24405ee0", raycast=False)]),
        text("Label", "Tilt to steer", 22, box_at(165, 110, 260, 30, anchor=(0, 0)), color=UI_DIM),
    ])
    return obj("Steers", comps=[stretch()], children=[wheel, arrows, tilt])


def controls_panel():
    driving = obj("DrivingControls", comps=[stretch(), comp("DrivingControls"), comp(
        "VehicleReset", resetPoints="ResetPoints", button=DRIVING + "/ResetButton")], children=[
        button("CameraButton", "View", box_at(-170, -60, 110, 64, anchor=(1, 1)),
               [handler(HUB + "/Controller/Camera", "CameraController", "changeCameraAngle"), CLICK], size=24),
        steering_schemes(),
        hold("Gas", "GAS", box_at(-85, 200, 120, 210, anchor=(1, 0)), "Throttle", color="#3a7d44"),
        hold("Brake", "BRAKE", box_at(-220, 165, 120, 140, anchor=(1, 0)), "Brake", color=UI_RED, size=22),
        hold("ResetButton", "Reset (R)", box_at(0, -110, 240, 70), "Reset", color=UI_ACCENT, active=False),
        text("Keys", "W / S: gas and brake    A / D: steer    R: reset when stuck", 20,
             box_at(0, BANNER_STRIP + 20, 700, 30, anchor=(0.5, 0)), color=UI_DIM),
    ])
    on_foot = obj("FootControls", active=False, comps=[
        stretch(), comp("WalkingControls", body=BODY, view=FPS_CAMERA)], children=[
        obj("MoveStick", comps=[box_at(165, 200, 220, 220, anchor=(0, 0)), comp("Image", sprite="ui/round",
                                                                                   color="#c8ccd440"),
                                comp("MoveStick", knob=FOOT + "/MoveStick/Knob")], children=[
            image("Knob", box_at(0, 0, 90, 90), "#e0e1ddc0", sprite="ui/knob", raycast=False)]),
        hold("JumpButton", "Jump", box_at(-110, 170, 130, 130, anchor=(1, 0)), "Jump", sprite="ui/round"),
        hold("CrouchButton", "Crouch", box_at(-255, 130, 110, 110, anchor=(1, 0)), "Crouch", sprite="ui/round",
             size=22),
        hold("FireButton", "Fire", box_at(-120, 330, 130, 130, anchor=(1, 0)), "Fire", sprite="ui/round",
             color=UI_RED, active=False, children=[
                 hold("ReloadButton", "Reload", box_at(-145, -10, 100, 100), "Reload", sprite="ui/round", size=20)]),
        text("Keys", "W / S: walk    A / D: step aside    Q / E or drag: turn    Shift: run", 20,
             box_at(0, BANNER_STRIP + 20, 640, 30, anchor=(0.5, 0)), color=UI_DIM),
    ])
    enemy_cams = obj("EnemyCameras", active=False, comps=[box_at(130, -200, 220, 150, anchor=(0, 1))], children=[
        image(f"{n}Cam", stretch(), c, sprite="ui/panel", active=False, children=[
            text("Label", f"{n.upper()} CAM", 20, box_at(0, -60, 200, 30)),
            image("Figure", box_at(0, 0, 40, 70), c, sprite="ui/round", raycast=False)])
        for n, c in (("Jason", "#5a1010d0"), ("Dog", "#6b4423d0"), ("Clown", "#c8c8c8d0"))] + [
        button("Switch", "Next cam", box_at(0, -105, 160, 50), [
            handler(HUB + "/Controller/Change", "PlayerChange", "ChangeCamera"), CLICK], size=22, active=False)])
    return obj("Controls", active=False, comps=[stretch()], children=[
        obj("Timer", comps=[comp("Timer", timerText=CONTROLS + "/TimerText", DialogueTimeText=PANELS +
                                 "/LevelComplete/Window/TimeUsed", Medals=[CONTROLS + f"/Medals/Medal{i}" for i in range(3)],
                                 DialogueMedals=[PANELS + f"/LevelComplete/Window/Medals/Medal{i}" for i in range(3)])]),
        text("TimerText", "00:00", 40, box_at(0, -40, 200, 56, anchor=(0.5, 1))),
        medal_row("Medals", box_at(0, -95, 200, 44, anchor=(0.5, 1)), size=34),
        text("ObjectiveLine", "", 26, box_at(0, -140, 900, 36, anchor=(0.5, 1)), color=UI_ACCENT),
        # What this level has paid so far, and the cash in the bank; the controller fills both.
        image("CashIcon", box_at(30, -40, 26, 26, anchor=(0, 1)), UI_ACCENT, sprite="ui/coin_round", raycast=False),
        text("CashLabel", "Earned", 18, box_at(90, -40, 90, 30, anchor=(0, 1)), color=UI_DIM, align="MiddleLeft"),
        text("Cash", "0", 26, box_at(230, -40, 180, 36, anchor=(0, 1)), color=UI_ACCENT, align="MiddleLeft"),
        image("TotalCashIcon", box_at(30, -76, 22, 22, anchor=(0, 1)), UI_DIM, sprite="ui/bank_round", raycast=False),
        text("TotalCashLabel", "Cash", 18, box_at(90, -76, 90, 30, anchor=(0, 1)), color=UI_DIM, align="MiddleLeft"),
        text("TotalCash", "0", 20, box_at(230, -76, 180, 30, anchor=(0, 1)), align="MiddleLeft"),
        btn_event("Pause", "", box_at(-60, -60, 80, 80, anchor=(1, 1)), sprite="ui/pause"),
        driving, on_foot, enemy_cams, guide(), minimap(),
        button("PickButton", "Pick up", box_at(0, 200, 200, 80, anchor=(0.5, 0)),
               [handler(GC, "GeneralController", "PickItem"), CLICK], color=UI_ACCENT, label_color=UI_NIGHT,
               active=False),
        button("OpenButton", "Open", box_at(0, 290, 200, 80, anchor=(0.5, 0)),
               [handler(GC, "GeneralController", "OpenIt"), CLICK], color=UI_ACCENT, label_color=UI_NIGHT,
               active=False),
        obj("Ambience", comps=[comp("StartEvents", onStart=[handler(SOUND, "SoundController", "OtherSource1")])]),
        # The first time the controls show (the opening has put the player in the chosen car):
        # only that car stays out, and the stored steering scheme's controls come up.
        obj("FirstDrive", comps=[comp("StartEvents", onStart=[handler(GC, "GeneralController", "ActivateVehicle")])]),
    ])


def guide():
    """The arrow to the current destination and the distance left, at the top of the screen."""
    return obj("Guide", comps=[box_at(0, -205, 230, 64, anchor=(0.5, 1)), comp("Image", sprite="ui/panel",
                                                                            color="#0d1b2ab0", raycastTarget=False),
                               comp("DestinationGuide", arrow=GUIDE + "/Arrow", distanceText=GUIDE + "/Distance")],
               children=[image("Arrow", box_at(-70, 0, 48, 48), MARKER[:7], sprite="ui/arrow", raycast=False),
                         text("Distance", "", 28, box_at(35, 0, 140, 40), align="MiddleLeft")])


MAP_SIZE = 200  # canvas units of the minimap's side
MAP_SPAN = 640  # metres it shows: the whole town


def map_patches():
    """The minimap's drawing of the town: the river and the roads, north up."""
    k = MAP_SIZE / MAP_SPAN

    def patch(name, center, size, color):
        return image(name, box_at(center[0] * k, center[1] * k, max(size[0] * k, 2), max(size[1] * k, 2)), color,
                     raycast=False)
    return [patch("River", (0, -150), (640, 40), "#1d4a6ad0")] + [patch(n, c, sz, "#8a9099e0") for n, c, sz in ROADS]


def map_dot(name, size, color, sprite="ui/dot"):
    return image(name, box_at(0, 0, size, size), color, sprite=sprite, raycast=False, active=False)


def minimap():
    """A north-up map of the town in the top-right corner: roads, river, the player, the
    destination and the enemies that roam."""
    parts = map_patches()
    dot = map_dot
    parts += [dot("Destination", 18, MARKER[:7])]
    parts += [dot(e[0], 11, c) for e, c in zip(ENEMY_KINDS, ("#ff3030", "#c08040", "#ffffff"))]
    parts += [dot("Player", 24, UI_ACCENT, sprite="ui/arrow")]
    return obj("Minimap", comps=[box_at(-20 - MAP_SIZE / 2, -130 - MAP_SIZE / 2, MAP_SIZE, MAP_SIZE, anchor=(1, 1)),
                                 comp("Image", sprite="ui/panel", color="#0d1b2ac0", raycastTarget=False),
                                 comp("Minimap", center=[0, 0, 0], size=MAP_SPAN, guide=GUIDE,
                                      playerDot=MINIMAP + "/Player", destinationDot=MINIMAP + "/Destination",
                                      enemies=[ENEMIES + "/" + e[0] for e in ENEMY_KINDS],
                                      enemyDots=[MINIMAP + "/" + e[0] for e in ENEMY_KINDS])],
               children=parts)


def slider(path, name, layout, on_change):
    return obj(name, comps=[layout, comp("Slider", value=0.5, fillRect=path + "/Fill Area/Fill",
                                         handleRect=path + "/Handle Slide Area/Handle",
                                         targetGraphic=path + "/Handle Slide Area/Handle",
                                         onValueChanged=on_change)], children=[
        image("Background", rect((0, 0.35), (1, 0.65)), UI_NIGHT, sprite="ui/track"),
        obj("Fill Area", comps=[rect((0, 0.35), (1, 0.65), (10, 0), (-10, 0))], children=[
            image("Fill", stretch(), UI_ACCENT, sprite="ui/fill", raycast=False)]),
        obj("Handle Slide Area", comps=[rect((0, 0), (1, 1), (10, 0), (-10, 0))], children=[
            image("Handle", rect((0, 0), (0, 1), (-22, 0), (22, 0)), UI_LIGHT, sprite="ui/knob")]),
    ])


def window(title, children, color=UI_PANEL, size=(760, 520)):
    return image("Window", box_at(0, 0, *size), color, sprite="ui/panel", children=[
        text("Title", title, 48, box_at(0, -50, 700, 70, anchor=(0.5, 1)), color=UI_ACCENT)] + children)


def panels():
    pause = obj("PausePanel", active=False, comps=[stretch()], children=[
        image("Backdrop", stretch(), UI_SHADE), window("PAUSED", [
            btn_event("Resume", "Resume", box_at(0, 120, 260, 70)),
            btn_event("Restart", "Restart", box_at(0, 40, 260, 70)),
            btn_event("Home", "Home", box_at(0, -40, 260, 70)),
            text("MusicLabel", "Music", 24, box_at(-250, -120, 140, 40), align="MiddleLeft"),
            slider(PANELS + "/PausePanel/Window/Musics", "Musics", box_at(60, -120, 420, 44),
                   [handler(SOUND, "SoundController", "onMusicVolumeChange")]),
            text("SoundLabel", "Sound", 24, box_at(-250, -180, 140, 40), align="MiddleLeft"),
            slider(PANELS + "/PausePanel/Window/Sounds", "Sounds", box_at(60, -180, 420, 44),
                   [handler(SOUND, "SoundController", "onSoundVolumeChange")]),
        ], size=(760, 560))])
    complete = obj("LevelComplete", active=False, comps=[stretch()], children=[
        image("Backdrop", stretch(), UI_SHADE), window("LEVEL COMPLETE", [
            medal_row("Medals", box_at(0, 130, 200, 60), size=56),
            text("TimeUsed", "00:00", 30, box_at(0, 70, 400, 40)),
            text("EarnedLabel", "Earned", 24, box_at(-120, 20, 200, 36), color=UI_DIM),
            text("Earned", "0", 30, box_at(100, 20, 240, 40)),
            text("TotalLabel", "Total cash", 24, box_at(-120, -25, 200, 36), color=UI_DIM),
            text("Total", "0", 30, box_at(100, -25, 240, 40)),
            text("Extra", "", 24, box_at(0, -75, 700, 36), color=UI_DIM, active=False),
            btn_event("Home", "Home", box_at(-140, 70, 220, 70, anchor=(0.5, 0))),
            btn_event("Next", "Next", box_at(140, 70, 220, 70, anchor=(0.5, 0)), color=UI_ACCENT,
                      label_color=UI_NIGHT),
        ])])
    failed = obj("LevelFailed", active=False, comps=[stretch()], children=[
        image("Backdrop", stretch(), "#2a0b0bd0"), window("LEVEL FAILED", [
            # What ended the level, written by the level flow from the reason its loser gave.
            text("Reason", "", 34, box_at(0, 110, 700, 50), color=UI_LIGHT, active=False),
            # Shown only when a loss pays cash.
            obj("CashLines", active=False, comps=[stretch()], children=[
                text("EarnedLabel", "Earned", 24, box_at(-120, 50, 200, 36), color=UI_DIM),
                text("Earned", "0", 30, box_at(100, 50, 240, 40)),
                text("TotalLabel", "Total cash", 24, box_at(-120, 5, 200, 36), color=UI_DIM),
                text("Total", "0", 30, box_at(100, 5, 240, 40)),
            ]),
            text("Extra", "", 24, box_at(0, -40, 700, 36), color=UI_DIM, active=False),
            btn_event("Home", "Home", box_at(-140, 70, 220, 70, anchor=(0.5, 0))),
            btn_event("Restart", "Restart", box_at(140, 70, 220, 70, anchor=(0.5, 0)), color=UI_ACCENT,
                      label_color=UI_NIGHT),
        ])])
    reward = PANELS + "/TimeUp/Window/RewardVideoPanel"
    time_up = obj("TimeUp", active=False, comps=[stretch()], children=[
        image("Backdrop", stretch(), UI_SHADE), window("TIME'S UP", [
            text("Reason", "The clock ran out before you got there.", 30, box_at(0, 125, 700, 44)),
            text("EarnedCash", "", 24, box_at(-120, 120, 200, 36), color=UI_DIM),
            text("TotalCash", "", 24, box_at(120, 120, 200, 36), color=UI_DIM),
            image("RewardVideoPanel", box_at(0, 10, 620, 170), "#24405ee0", sprite="ui/panel", active=False, children=[
                text("Offer", "Watch a video for 40 more seconds?", 26, box_at(0, 40, 580, 40)),
                button("Watch", "Watch", box_at(-130, -40, 220, 64), [handler(GC, "GeneralController",
                                                                             "ShowRewardVideo"), CLICK],
                       color=UI_ACCENT, label_color=UI_NIGHT),
                button("Close", "No thanks", box_at(130, -40, 220, 64), [
                    handler(GC, "GeneralController", "CloseRewardPanelAndShowAd", reward), CLICK]),
            ]),
            btn_event("Home", "Home", box_at(-140, 70, 220, 70, anchor=(0.5, 0))),
            btn_event("Restart", "Restart", box_at(140, 70, 220, 70, anchor=(0.5, 0))),
        ])])
    last = obj("LastLevelComplete", active=False, comps=[stretch()], children=[
        image("Backdrop", stretch(), "#3a2a0bb0"), window("DAWN. YOU MADE IT.", [
            text("Body", "The sun is up over Harlow's Crossing. Shift's over.", 26, box_at(0, 40, 680, 80)),
            btn_event("Home", "Home", box_at(0, 70, 240, 70, anchor=(0.5, 0)), color=UI_ACCENT, label_color=UI_NIGHT),
        ])])
    cut = obj("CutScene", active=False, comps=[stretch()], children=[
        image("TopBar", rect((0, 0.88), (1, 1)), "#000000ff", raycast=False),
        image("BottomBar", rect((0, 0), (1, 0.12)), "#000000ff", raycast=False),
        button("Skip", "Skip", box_at(-90, BANNER_STRIP + 40, 140, 56, anchor=(1, 0)), [handler(GC, "GeneralController",
                                                                                "StopEffect"), CLICK],
               size=24, active=False),
    ])
    objective = obj("Objective", active=False, comps=[stretch(), comp(
        "ObjectiveController", Objectives=[s["brief"] for s in LEVEL_SPECS],
        StoryText=PANELS + "/Objective/Window/Story", bullet1Text=PANELS + "/Objective/Window/Bullet1",
        bullet2Text=PANELS + "/Objective/Window/Bullet2", bullet3Text=PANELS + "/Objective/Window/Bullet3",
        missionLineText=PANELS + "/Objective/Window/Mission", line1Text=PANELS + "/Objective/Window/Line1",
        line2Text=PANELS + "/Objective/Window/Line2")], children=[
        image("Backdrop", stretch(), "#05101ce8"),
        image("Window", box_at(0, 0, 1000, 600), UI_PANEL, sprite="ui/panel", children=[
            text("Mission", "", 52, box_at(0, -55, 900, 70, anchor=(0.5, 1)), color=UI_ACCENT),
            text("Story", "", 26, box_at(0, 150, 960, 80)),
            text("Line1", "", 28, box_at(0, 80, 900, 40)),
            text("Line2", "", 28, box_at(0, 35, 900, 40)),
            text("Bullet1", "", 22, box_at(0, -25, 900, 32), color=UI_DIM),
            text("Bullet2", "", 22, box_at(0, -60, 900, 32), color=UI_DIM),
            text("Bullet3", "", 22, box_at(0, -95, 900, 32), color=UI_DIM),
            btn_event("Ok", "Ok", box_at(0, 70, 260, 80, anchor=(0.5, 0)), color=UI_ACCENT, label_color=UI_NIGHT,
                      size=36),
        ])])
    return obj("Panels", comps=[stretch()], children=[controls_panel(), pause, complete, failed, time_up, last, cut,
                                                       objective])


PANEL_NAMES = ["Controls", "PausePanel", "LevelComplete", "LevelFailed", "TimeUp", "LastLevelComplete", "CutScene",
               "Objective"]


def canvas():
    # A dialog of its own over the win panel: the panel dims behind it and takes no tap until the
    # player answers, and the panel's figures do not show through the words.
    rate = obj("RateUs", active=False, comps=[stretch()], children=[
        image("Backdrop", stretch(), UI_SHADE),
        image("Window", box_at(0, 0, 700, 300), "#24405e", sprite="ui/panel", children=[
            text("Title", "Enjoying Nightrun?", 36, box_at(0, -45, 600, 50, anchor=(0.5, 1)), color=UI_ACCENT),
            text("Body", "A rating helps the night shift.", 24, box_at(0, 20, 600, 40)),
            btn_event("LikeIt", "Love it", box_at(-220, 60, 180, 64, anchor=(0.5, 0))),
            # Off to the store's page, and the dialog goes with it: the win panel is there on return.
            button("RateUs", "Rate us", box_at(0, 60, 180, 64, anchor=(0.5, 0)),
                   [handler(GC, "GeneralController", "btnEvents", "RateUs"),
                    handler(GC, "GeneralController", "btnEvents", "Dismiss"), CLICK],
                   color=UI_ACCENT, label_color=UI_NIGHT),
            btn_event("Dismiss", "Later", box_at(220, 60, 180, 64, anchor=(0.5, 0))),
        ])])
    captions = obj("Captions", comps=[stretch()], children=[
        obj(f"Caption{i}", active=False, comps=[
            box_at(0, 130, 1000, 50, anchor=(0.5, 0)),
            comp("Text", text="", fontSize=30, color=UI_LIGHT, alignment="MiddleCenter", raycastTarget=False),
            comp("UITextTypeWriter", txt=f"{CAPTIONS}/Caption{i}")]) for i in range(2)])
    # The full-screen fade: shown while a destination's fade plays.
    fade = obj("Fade", active=False, comps=[stretch(), comp("Image", color="#000000d8", raycastTarget=False), comp(
        "Animator", parameters=[{"name": "isAgain", "type": "bool"}])])
    titles = obj("Titles", comps=[stretch()], children=[
        obj(f"Level{n}", active=False, comps=[stretch()], children=[
            text("Number", f"LEVEL {n + 1}", 28, box_at(0, -150, 600, 40, anchor=(0.5, 1)), color=UI_DIM),
            text("Name", spec["name"].upper(), 64, box_at(0, -210, 900, 80, anchor=(0.5, 1)), color=UI_ACCENT)])
        for n, spec in enumerate(LEVEL_SPECS)])
    # The hint and cash boxes are drawn under the panels: a result panel's backdrop dims them.
    return obj("Canvas", comps=[rect(), comp("Canvas", referenceResolution=[1280, 720])], children=[
        image("HintBox", box_at(0, 170, 700, 70, anchor=(0.5, 0)), "#102030e0", sprite="ui/panel", active=False,
              raycast=False, children=[text("HintText", "", 26, stretch())]),
        image("CashBox", box_at(-170, -200, 260, 64, anchor=(1, 1)), "#1f4020e0", sprite="ui/panel", active=False,
              raycast=False, children=[text("Label", "+ cash", 18, box_at(0, 18, 240, 24), color=UI_DIM),
                                       text("CashBoxText", "", 28, box_at(0, -8, 240, 36), color=UI_ACCENT)]),
        panels(),
        titles,
        captions,
        rate,
        fade,
    ])


# ---------------------------------------------------------------------------------- the hub

def audio():
    src = lambda name, loop=False: obj(name, comps=[comp("AudioSource", play_on_awake=False, loop=loop)])
    return obj("Audio", comps=[comp("AudioListener")], children=[
        src("CameraSource", True), src("PanelsSource", True), src("LevelsSource"), src("ButtonSource"),
        src("OtherSource1", True), src("OtherSource2", True)])


def hub():
    a = HUB + "/Audio/"
    general = comp(
        "GeneralModel",
        panels=[PANELS + "/" + n for n in PANEL_NAMES],
        RateUsDialogue=CANVAS + "/RateUs",
        player=[f"Vehicles/Car{i}" for i in range(len(CARS))],
        GamePlaySteers=[STEERS + "/" + n for n in STEER_SCHEMES],
        timer=CONTROLS + "/Timer",
        TotalCashComplete=PANELS + "/LevelComplete/Window/Total",
        EarnedCashComplete=PANELS + "/LevelComplete/Window/Earned",
        TotalCashFailed=PANELS + "/LevelFailed/Window/CashLines/Total",
        EarnedCashFailed=PANELS + "/LevelFailed/Window/CashLines/Earned",
        FailedReasonText=PANELS + "/LevelFailed/Window/Reason",
        FailedCashLines=PANELS + "/LevelFailed/Window/CashLines",
        TotalCashTimeUp=PANELS + "/TimeUp/Window/TotalCash",
        EarnedCashTimeUp=PANELS + "/TimeUp/Window/EarnedCash",
        isCalculateAwardOnFailed=False,
        GamePlayCash=CONTROLS + "/Cash", GamePlayTotalCash=CONTROLS + "/TotalCash",
        OpenButton=CONTROLS + "/OpenButton",
        skipButton=PANELS + "/CutScene/Skip",
        pickbtn=CONTROLS + "/PickButton",
        Enemy=ENEMIES + "/Jason", EnemyClown=ENEMIES + "/Clown", EnemyDog=ENEMIES + "/Dog",
        RewardVideoPanel=PANELS + "/TimeUp/Window/RewardVideoPanel",
        ScreenObjText=CONTROLS + "/ObjectiveLine",
        EnemyCameraObj=CONTROLS + "/EnemyCameras",
        MyDirectionalLight="Moon",
        btnFire=CONTROLS + "/FootControls/FireButton")
    level_model = comp(
        "LevelModel", isLevelEndTime=True, isGameOverDelay=True, GameOverDelay=2.5,
        FadeInAndOut=CANVAS + "/Fade",
        isLevelFailedExtraText=True, levelFailedText=PANELS + "/LevelFailed/Window/Extra",
        FailedText="Dispatch: we lost you out there. Try again.",
        isLevelCompleteExtraText=True, levelCompleteText=PANELS + "/LevelComplete/Window/Extra",
        CompletedText="Dispatch: nice work. Stay on the radio.")
    sounds = comp(
        "SoundModel", CameraSource=a + "CameraSource", PanelsSource=a + "PanelsSource", LevelsSource=a + "LevelsSource",
        ButtonSource=a + "ButtonSource", OtherSource1=a + "OtherSource1", OtherSource2=a + "OtherSource2",
        GamePlay="music_gameplay", PauseMenu="music_pause", LevelComplete="jingle_level_complete",
        LevelFailed="jingle_level_failed", LevelFailedJason="jingle_level_failed_jason",
        LevelFailedDog="jingle_level_failed_dog", ButtonClick="button_click", ObjectiveMenu="music_objective",
        OtherClip1="warning_beep", OtherClip2="danger_alarm")
    hints = comp("HintModel", HintBox=CANVAS + "/HintBox", hintText=CANVAS + "/HintBox/HintText",
                 CashBox=CANVAS + "/CashBox", CashBoxText=CANVAS + "/CashBox/CashBoxText")
    change = comp(
        "PlayerChange", Players=["Vehicles/Car0", SOLDIER], Enemies=[ENEMIES + "/" + e[0] for e in ENEMY_KINDS],
        UI=[CONTROLS + "/DrivingControls", CONTROLS + "/FootControls"], ThirdPersonCam="ThirdPersonCam",
        EnemyCameras=[CONTROLS + f"/EnemyCameras/{n}Cam" for n in ("Jason", "Dog", "Clown")],
        DeathAnimations=["DeathScenes/JasonCatch", "DeathScenes/DogCatch", "DeathScenes/ClownCatch"],
        CameraScitchBtn=CONTROLS + "/EnemyCameras/Switch")
    m = HUB + "/Model/"
    c = HUB + "/Controller/"
    return obj(HUB, comps=[comp("Game", model=HUB + "/Model", view=HUB + "/View", controller=HUB + "/Controller")],
               children=[
                   obj("Model", comps=[comp("Model", general=m + "General", ui=m + "UI", level=m + "Level",
                                            sounds=m + "Sounds", hints=m + "Hints")],
                       children=[obj("General", comps=[general]),
                                 obj("UI", comps=[comp("UIModel", musics=PANELS + "/PausePanel/Window/Musics",
                                                       sounds=PANELS + "/PausePanel/Window/Sounds")]),
                                 obj("Level", comps=[level_model]), obj("Sounds", comps=[sounds]),
                                 obj("Hints", comps=[hints])]),
                   obj("View", comps=[comp("View", level="Levels")]),
                   obj("Controller", comps=[comp("Controller", general=c + "General", level=c + "Level",
                                                 sound=c + "Sound", camera=c + "Camera", hint=c + "Hint",
                                                 change=c + "Change")],
                       children=[obj("General", comps=[comp("GeneralController")]),
                                 obj("Level", comps=[comp("LevelController")]),
                                 obj("Sound", comps=[comp("SoundController")]),
                                 obj("Camera", comps=[comp("CameraController")]),
                                 obj("Hint", comps=[comp("HintController")]),
                                 obj("Change", comps=[change])]),
                   obj("GameController", comps=[comp("GameController", fpsCamera=FPS_CAMERA, Player=SOLDIER)]),
                   audio(),
                   canvas(),
               ])


LEVELS_OBJ, LEVEL_SPECS = None, None


def scene():
    global LEVELS_OBJ, LEVEL_SPECS
    LEVELS_OBJ, LEVEL_SPECS = levels()
    return {
        "comment": "Harlow's Crossing and its ten levels. Generated by tools/gen-scenes/gameplay.py; edit the "
                   "level table there.",
        "objects": [
            obj("Moon", rot=(50, -30, 0), comps=[comp("Light", light_type="directional", color="#8fa6d9",
                                                       intensity=0.55)]),
            # A darker sky light than the window's own, so the street lamps' pools read on the road.
            obj("Night", comps=[comp("RenderSettings", ambient="#2e3448")]),
            # Shown when neither the car nor the soldier is: the end of a level, a catch.
            obj("ThirdPersonCam", (0, 70, -60), rot=(50, 0, 0), comps=[
                comp("Camera", field_of_view=60, far_clip=400, depth=-10, background=SKY)]),
            town(),
            reset_points(LEVELS_OBJ),
            vehicles(),
            soldier(),
            enemies(),
            death_scenes(),
            LEVELS_OBJ,
            hub(),
            # The player's graphics options, applied as the scene starts.
            obj("SceneOptions", comps=[comp("UMP_SceneOptions")]),
        ],
    }


def main():
    text_out = json.dumps(scene(), indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        if not OUT.exists() or OUT.read_text() != text_out:
            print(f"{OUT.relative_to(ROOT)} is out of date: run python3 tools/gen-scenes/gameplay.py")
            return 1
        print(f"{OUT.relative_to(ROOT)} is up to date")
        return 0
    OUT.write_text(text_out)
    print(f"wrote {OUT.relative_to(ROOT)} ({len(text_out) // 1024} KiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
