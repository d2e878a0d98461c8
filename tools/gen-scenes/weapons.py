#!/usr/bin/env python3
"""Writes the soldier's six weapon templates (data/templates/weapons/*.json) and the weapon range
(data/scenes/WeaponRange.json): the soldier with all six weapons in front of a few targets.

The weapons are the operations' six, in the weapon row's order: rifle, pistol, shotgun,
rocket launcher, grenade, knife. Each template is one weapon object for a soldier's weapon
holder: its tuning, sounds, the sprint pose on the weapon, the draw, fire and reload clips on its
model, and a model built from primitives. gameplay.py builds the ten levels' soldier from the
same templates and the same holder (holder()). Run it from anywhere:

  python3 tools/gen-scenes/weapons.py [--check]
"""

import json
import pathlib
import sys

from gameplay import SKY, comp, mesh, obj

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "data" / "templates" / "weapons"
RANGE = ROOT / "data" / "scenes" / "WeaponRange.json"

GUNMETAL = "#2b2d30"
STEEL = "#55595e"
WOOD = "#5a3a22"
OLIVE = "#4b5320"
BLADE = "#b8bcc2"
FLASH = "#ffd27f"

# What a player's shot meets: everything but the player himself (11), his lean collider (20)
# and what ignores rays (2).
BULLET_MASK = [0, 1, 4, 10, 13, 18]


def part(name, pos, size, color, shape="box", rot=None):
    return obj(name, pos, [mesh(size, color, shape)], rot=rot)


def barrel(name, pos, length, radius, color):
    """A cylinder along the weapon's forward axis."""
    return part(name, pos, (radius * 2, length, radius * 2), color, "cylinder", rot=(90, 0, 0))


def key(t, v):
    return {"time": t, "value": list(v)}


def track(prop, keys, path=""):
    t = {"property": prop, "keys": keys}
    if path:
        t["path"] = path
    return t


def clip(name, length, tracks=(), wrap=None):
    c = {"name": name, "length": length, "tracks": list(tracks)}
    if wrap:
        c["wrap_mode"] = wrap
    return c


def model_clips(reload_dip=-0.12, reload_length=1.0):
    """The weapon model's clips: positions of the model, rotations of its parts."""
    rest = (0, 0, 0)
    return [
        clip("Ready", 0.45, [track("local_position", [key(0, (0, -0.25, -0.05)), key(0.45, rest)]),
                             track("local_rotation", [key(0, (35, 0, 0)), key(0.45, rest)], "Parts")]),
        clip("Fire", 0.12, [track("local_position", [key(0, rest), key(0.03, (0, 0.004, -0.035)), key(0.12, rest)]),
                            track("local_rotation", [key(0, rest), key(0.03, (-4, 0, 0)), key(0.12, rest)], "Parts")]),
        clip("Reload", reload_length, [
            track("local_position", [key(0, rest), key(0.25 * reload_length, (0, reload_dip, 0)),
                                     key(0.8 * reload_length, (0, reload_dip, 0)), key(reload_length, rest)]),
            track("local_rotation", [key(0, rest), key(0.25 * reload_length, (20, 0, 25)),
                                     key(0.8 * reload_length, (20, 0, 25)), key(reload_length, rest)], "Parts")]),
        clip("Neutral", 0.2, [track("local_position", [key(0, rest), key(0.2, rest)]),
                              track("local_rotation", [key(0, rest), key(0.2, rest)], "Parts")]),
        clip("Pull", 0.5, [track("local_position", [key(0, rest), key(0.5, (0.05, 0.08, -0.15))])], "clamp_forever"),
        clip("Melee", 0.3, [track("local_rotation", [key(0, rest), key(0.1, (-30, -40, 0)), key(0.3, rest)], "Parts")]),
        clip("MeleeSwingLeft", 0.3, [track("local_rotation", [key(0, rest), key(0.12, (10, 60, 20)), key(0.3, rest)],
                                           "Parts")]),
        clip("MeleeSwingRight", 0.3, [track("local_rotation", [key(0, rest), key(0.12, (10, -60, -20)), key(0.3, rest)],
                                            "Parts")]),
    ]


def sprint_clips():
    """The sprint poses on the weapon object: the model swung down and aside."""
    rest = (0, 0, 0)
    return [clip(n, 0.5, [track("local_position", [key(0, rest), key(0.5, off)], "Pose"),
                          track("local_rotation", [key(0, rest), key(0.5, rot)], "Pose")], "clamp_forever")
            for n, off, rot in (("RifleSprinting", (0.06, -0.08, -0.04), (25, -45, 15)),
                                ("PistolSprinting", (0.02, -0.1, -0.02), (45, -10, 0)))]


def muzzle(z, light=True):
    kids = [obj("MuzzleFlash", (0, 0.01, z), [
        mesh((0.09, 0.09, 0.16), FLASH, "sphere"),
        comp("Renderer", materials=[{"name": "flash", "color": FLASH, "colors": {"_TintColor": [1, 1, 1, 0.5]}}])])]
    if light:
        kids.append(obj("MuzzleLight", (0, 0.02, z + 0.1), [
            comp("Light", light_type="point", color=[1, 0.8, 0.5, 1], intensity=6, range=9)]))
    return kids


def smoke(name, rate, lifetime, size, alpha):
    """A smoke emitter the weapon places and puffs on each shot (or after a volley)."""
    return obj(name, comps=[
        comp("ParticleEmitter", emission_rate=rate, duration=1, loop=False, play_on_awake=False, lifetime=lifetime,
             max_particles=64, start_speed=0.25, start_size=size, start_color=[0.82, 0.82, 0.8, alpha],
             spread_angle=25),
        comp("Renderer", materials=[{"name": "smoke", "color": "#d0d0cc", "colors": {"_TintColor": [1, 1, 1, alpha]}}])])


def flashlight(z):
    """A flash-light under the barrel: a spot and a soft point light, both off until switched on."""
    return obj("FlashLight", (0, -0.03, z), children=[
        obj("Spot", comps=[comp("Light", enabled=False, light_type="spot", color=[1, 0.96, 0.85, 1], intensity=3,
                                range=25, spot_angle=35)]),
        obj("Glow", (0, 0, 0.3), comps=[comp("Light", enabled=False, light_type="point", color=[1, 0.96, 0.85, 1],
                                             intensity=0.6, range=4)])])


def weapon(name, number, model_parts, tuning, sounds, muzzle_z=None, eject=None, pistol=False, reload_length=1.0,
           light_z=None):
    pose_children = [obj("Model", comps=[comp("Animation", clips=model_clips(reload_length=reload_length),
                                               play_automatically=False)],
                         children=[obj("Parts", children=model_parts)])]
    extra = {}
    weapon_children = []
    if muzzle_z is not None:
        pose_children[0]["children"] += muzzle(muzzle_z)
        extra.update(muzzleFlash="./Pose/Model/MuzzleFlash", muzzleLightObj="./Pose/Model/MuzzleLight",
                     muzzleSmokeParticles="./MuzzleSmoke", barrelSmokeParticles="./BarrelSmoke",
                     muzzleSmokeOffset=[0.2, -0.15, 0.5], barrelSmokeOffset=[0.2, -0.14, 0.45],
                     tracerOffset=[0.2, -0.16, 0.6], barrelSmokeDuration=2.5, shellDuration=3)
        weapon_children = [smoke("MuzzleSmoke", 2, 0.4, 0.025, 0.25), smoke("BarrelSmoke", 2, 1.2, 0.02, 0.15)]
    if light_z is not None:
        pose_children[0]["children"].append(flashlight(light_z))
        model = "./Pose/Model/FlashLight"
        extra.update(useLight=True, lightBaseObj=model, spot=model + "/Spot", point=model + "/Glow")
    if eject is not None:
        pose_children[0]["children"].append(obj("ShellEject", eject))
        extra.update(shellEjectPosition="./Pose/Model/ShellEject")
    fields = dict(weaponNumber=number, haveWeapon=True, weaponMesh="./Pose/Model", bulletMask=BULLET_MASK,
                  PistolSprintAnim=pistol, noammoSnd="empty_click", readySnd="weapon_ready", meleeSnd="knife_swing")
    fields.update(sounds)
    fields.update(extra)
    fields.update(tuning)
    return {"comment": f"The soldier's {name.lower()}: one weapon for a weapon holder (tools/gen-scenes/weapons.py).",
            "objects": [obj(name, (0.2, -0.2, 0.42), [
                comp("WeaponBehavior", **fields),
                comp("Animation", clips=sprint_clips(), play_automatically=False),
            ], children=[obj("Pose", children=pose_children)] + weapon_children)]}


def rifle():
    parts = [part("Receiver", (0, 0, 0), (0.06, 0.08, 0.32), GUNMETAL),
             barrel("Barrel", (0, 0.015, 0.3), 0.3, 0.013, STEEL),
             part("Magazine", (0, -0.08, 0.05), (0.035, 0.12, 0.06), GUNMETAL, rot=(12, 0, 0)),
             part("Stock", (0, -0.02, -0.22), (0.045, 0.07, 0.16), GUNMETAL),
             part("Sight", (0, 0.055, 0.02), (0.02, 0.03, 0.08), STEEL),
             part("Grip", (0, -0.07, -0.07), (0.03, 0.08, 0.035), GUNMETAL, rot=(-15, 0, 0))]
    return weapon("Rifle", 0, parts, dict(
        ammo=120, bulletsLeft=30, bulletsPerClip=30, bulletsToReload=30, maxAmmo=240, damage=25, force=250,
        range=150, fireRate=0.1, fireModeSelectable=True, shotSpread=0.015, kickUp=1.5, kickSide=0.6,
        reloadTime=1.8, readyTime=0.6, spawnShell=True, shellRBPoolIndex=0, offhandMeleeAttack=True,
        barrelSmokeShots=8), dict(fireSnd="rifle_shot", reloadSnd="reload_click"),
        muzzle_z=0.48, eject=(0.04, 0.03, 0.05), reload_length=1.8, light_z=0.3)


def pistol():
    parts = [part("Slide", (0, 0.02, 0.04), (0.035, 0.045, 0.19), STEEL),
             part("Frame", (0, -0.005, 0.03), (0.033, 0.02, 0.16), GUNMETAL),
             part("Grip", (0, -0.065, -0.025), (0.032, 0.1, 0.045), GUNMETAL, rot=(-15, 0, 0))]
    return weapon("Pistol", 1, parts, dict(
        ammo=48, bulletsLeft=12, bulletsPerClip=12, bulletsToReload=12, maxAmmo=96, damage=18, force=150,
        range=80, fireRate=0.18, semiAuto=True, shotSpread=0.01, kickUp=2.5, kickSide=0.8, reloadTime=1.3,
        readyTime=0.35, spawnShell=True, shellRBPoolIndex=0, offhandMeleeAttack=True),
        dict(fireSnd="pistol_shot", reloadSnd="reload_click"),
        muzzle_z=0.15, eject=(0.03, 0.04, 0.05), pistol=True, reload_length=1.3)


def shotgun():
    parts = [part("Receiver", (0, 0, 0), (0.055, 0.07, 0.22), GUNMETAL),
             barrel("Barrel", (0, 0.02, 0.32), 0.46, 0.016, STEEL),
             barrel("Tube", (0, -0.015, 0.28), 0.38, 0.013, GUNMETAL),
             part("Pump", (0, -0.015, 0.24), (0.045, 0.045, 0.14), WOOD),
             part("Stock", (0, -0.03, -0.2), (0.045, 0.08, 0.2), WOOD, rot=(-8, 0, 0))]
    return weapon("Shotgun", 2, parts, dict(
        ammo=24, bulletsLeft=6, bulletsPerClip=6, bulletsToReload=1, maxAmmo=48, damage=12, force=120,
        range=40, fireRate=0.85, semiAuto=True, projectileCount=8, shotSpread=0.09, kickUp=6, kickSide=1.5,
        reloadTime=0.5, readyTime=0.6, spawnShell=True, shellRBPoolIndex=0, offhandMeleeAttack=True),
        dict(fireSnd="shotgun_shot", reloadSnd="shell_insert", reloadLastSnd="shotgun_pump"),
        muzzle_z=0.56, eject=(0.04, 0.03, 0.02), reload_length=0.5)


def rocket_launcher():
    parts = [barrel("Tube", (0, 0.02, 0.05), 0.75, 0.055, OLIVE),
             part("Rocket", (0, 0.02, 0.45), (0.07, 0.1, 0.07), "#6b6f5a", "sphere"),
             part("Grip", (0, -0.07, 0.0), (0.03, 0.09, 0.04), GUNMETAL, rot=(-10, 0, 0)),
             part("Sight", (-0.06, 0.06, 0.1), (0.04, 0.05, 0.06), GUNMETAL)]
    return weapon("RocketLauncher", 3, parts, dict(
        ammo=4, bulletsLeft=1, bulletsPerClip=1, bulletsToReload=1, maxAmmo=8, damage=200, force=800, range=200,
        fireRate=1.2, semiAuto=True, projectilePoolIndex=1, projectileForce=40, kickUp=8, reloadTime=2.2,
        readyTime=0.8, useTracers=False, offhandMeleeAttack=True), dict(fireSnd="rocket_launch",
                                                                        reloadSnd="reload_click"),
        muzzle_z=0.45, reload_length=2.2)


def grenade():
    parts = [part("Body", (0, 0, 0), (0.07, 0.09, 0.07), OLIVE, "sphere"),
             part("Lever", (0.025, 0.05, 0), (0.012, 0.05, 0.02), STEEL),
             part("Pin", (-0.02, 0.05, 0), (0.02, 0.02, 0.005), BLADE, "sphere")]
    return weapon("Grenade", 4, parts, dict(
        ammo=3, bulletsLeft=1, bulletsPerClip=1, bulletsToReload=1, maxAmmo=6, doReload=False,
        nonReloadWeapon=True, damage=150, force=600, fireRate=1.0, fireOnRelease=True, projectilePoolIndex=2,
        projectileForce=14, pullProjectileForce=True, minimumProjForce=5, pullTime=0.4, releaseTime=0.3,
        fuseTime=2.5, useWeaponKick=False, useTracers=False, useMuzzleSmoke=False, useBarrelSmoke=False,
        canZoom=False, readyTime=0.4), dict(fireSnd="knife_swing", pullSnd="grenade_pin"))


def knife():
    parts = [part("Blade", (0, 0.01, 0.09), (0.008, 0.03, 0.16), BLADE),
             part("Guard", (0, 0, 0.0), (0.02, 0.05, 0.012), STEEL),
             part("Handle", (0, -0.005, -0.06), (0.022, 0.03, 0.1), "#1c1c1c")]
    return weapon("Knife", 5, parts, dict(
        ammo=1, bulletsLeft=1, bulletsPerClip=1, bulletsToReload=1, doReload=False, nonReloadWeapon=True,
        meleeSwingDelay=0.12, damage=60, force=80, range=1.8, fireRate=0.45, semiAuto=False, canZoom=False,
        useTracers=False, useMuzzleSmoke=False, useBarrelSmoke=False, useWeaponKick=False, readyTime=0.3),
        dict(fireSnd="knife_swing"))


# In the operations' order (OPERATIONS.md's weapon row).
WEAPONS = [("Rifle", rifle), ("Pistol", pistol), ("Shotgun", shotgun), ("RocketLauncher", rocket_launcher),
           ("Grenade", grenade), ("Knife", knife)]


PICKUPS = ROOT / "data" / "templates" / "pickups"
# The ammunition crates, one per weapon in the row's order: (name, the slot it refills, rounds
# (0: one magazine), colour). The knife needs no ammunition, so its crate holds two grenades.
PICKUP_LIST = [("AmmoRifle", 0, 0, "#c8a040"), ("AmmoPistol", 1, 0, "#a0c040"), ("AmmoShotgun", 2, 0, "#c06040"),
               ("AmmoRockets", 3, 2, "#c0c040"), ("AmmoGrenades", 4, 2, "#80c060"), ("AmmoKnife", 4, 2, "#80c060")]


def pickup(name, slot, rounds, color):
    """A glowing crate, pulsing; walking into it takes it."""
    return {"comment": f"An ammunition crate for weapon slot {slot} (tools/gen-scenes/weapons.py).",
            "objects": [obj(name, tag="PickObj", comps=[
                mesh((0.7, 0.45, 0.45), color),
                comp("Renderer", materials=[{"name": "crate", "color": color, "colors": {"_EmissionColor": [0, 0, 0, 1]}}]),
                comp("AmmoIndicator", floor=0.2, ceiling=1),
                comp("BoxCollider", is_trigger=True, size=[1.6, 1.6, 1.6]),
                comp("AmmoPickup", weaponNumber=slot, rounds=rounds)],
                children=[obj("Lid", (0, 0.26, 0), [mesh((0.74, 0.06, 0.49), OLIVE)])])]}


def camera_clips():
    """The first-person camera's clips: they move its Shake child, which carries the weapons."""
    rest = (0, 0, 0)

    def nod(name, length, rot):
        return clip(name, length, [track("local_rotation", [key(0, rest), key(length * 0.3, rot),
                                                            key(length * 0.8, rot), key(length, rest)], "Shake")])
    return [nod("CameraReloadMP5", 1.6, (4, 0, 3)), nod("CameraReloadAK47", 1.6, (5, 0, -3)),
            nod("CameraReloadPistol", 1.2, (3, 0, 2)), nod("CameraReloadSingle", 0.5, (2, 0, 1)),
            nod("CameraSwitch", 0.4, (6, 0, 0)), nod("CameraMeleeSwingLeft", 0.3, (0, -4, 3)),
            nod("CameraMeleeSwingRight", 0.3, (0, 4, -3))]


def ammo_hud(name="WeaponHud"):
    """The ammunition counter at the lower right: a shadow text with the bright one as its child."""
    def text_box(tname, dx, dy, color, children=()):
        return obj(tname, comps=[
            comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], offsetMin=[-260 + dx, 30 + dy],
                 offsetMax=[-30 + dx, 90 + dy]) if tname == "Ammo" else
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[dx, dy], offsetMax=[dx, dy]),
            comp("Text", text="", fontSize=40, color=color, alignment="MiddleRight", raycastTarget=False),
            comp("AmmoText", horizontalOffset=0, verticalOffset=0)], children=children)
    grenades = obj("GrenadeCount", comps=[
        comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], offsetMin=[-260, 95], offsetMax=[-30, 135]),
        comp("Text", text="", fontSize=28, color="#c8d08a", alignment="MiddleRight", raycastTarget=False)],
        children=[obj("OutOfGrenades", active=False, comps=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[-200, 0], offsetMax=[-60, 0]),
            comp("Text", text="NO GRENADES", fontSize=22, color="#d05050", alignment="MiddleRight",
                 raycastTarget=False)])])
    return obj(name, comps=[comp("Canvas", referenceResolution=[1280, 720], sortingOrder=5)], children=[
        text_box("Ammo", 0, 0, "#000000c0", [text_box("Counter", -2, 2, "#f0e6c8")]), grenades])


def holder(weapon_paths, body, camera, slots, grenade_slot=-1, hud=None, grenade_count=None):
    """The soldier's first-person camera with the weapon holder and its weapons (template copies).

    `slots` names the templates in slot order; `weapon_paths` is the holder's path in the scene.
    """
    weapons = []
    for i, w in enumerate(slots):
        fields = {"weaponNumber": i}
        if i == grenade_slot and grenade_count:
            fields["grenadeCount"] = grenade_count
        weapons.append({"name": w, "template": "weapons/" + w, "active": i == 0,
                        "components": [{"type": "WeaponBehavior", "override": True, "fields": fields}]})
    return obj("FPSCamera", (0, 0.7, 0), comps=[
        comp("Camera", field_of_view=65, near_clip=0.05, far_clip=300, background=SKY),
        comp("CameraControl", playerObj=body, weaponObj=weapon_paths),
        comp("MouseLook"),
        comp("WeaponPivot"),
        comp("Animation", clips=camera_clips(), play_automatically=False),
    ], children=[obj("Shake", children=[obj("Weapons", comps=[
        comp("PlayerWeapons", weaponOrder=[weapon_paths + "/" + w for w in slots], grenadeWeapon=grenade_slot,
             ammoGuiObjInstance=hud),
        comp("AudioSource", play_on_awake=False),
        comp("AudioSource", play_on_awake=False),
        comp("AudioSource", play_on_awake=False),
    ], children=weapons)])])


def effect_pools(path):
    """The object pool of the soldier's spent cases (index 0), rockets (1) and grenades (2).

    Index 0 doubles as "no projectile" for hitscan guns, so the shells take it.
    """
    shell = obj("Shell", active=False, layer=2, comps=[
        mesh((0.012, 0.035, 0.012), "#c8a040", "cylinder"), comp("BoxCollider", size=[0.012, 0.035, 0.012]),
        comp("Rigidbody", mass=0.1, angular_drag=0.5), comp("ShellEjection", lifetime=2.5)])
    rocket = obj("Rocket", active=False, layer=2, comps=[
        mesh((0.07, 0.07, 0.3), "#6b6f5a", "capsule"), comp("SphereCollider", radius=0.06),
        comp("Rigidbody", mass=2, use_gravity=False), comp("ArrowProjectile", damage=200, maxFlightTime=5)],
        children=[obj("Exhaust", (0, 0, -0.2), [mesh((0.06, 0.06, 0.12), FLASH, "sphere")])])
    grenade = obj("Grenade", active=False, layer=2, comps=[
        mesh((0.07, 0.09, 0.07), OLIVE, "sphere"), comp("SphereCollider", radius=0.045, bounciness=0.35),
        comp("Rigidbody", mass=0.4, angular_drag=0.3), comp("GrenadeProjectile", objectPoolIndex=2)])
    return obj(path.split("/")[-1], comps=[comp("ObjectPool", pooledObjects=[f"{path}/Shell", f"{path}/Rocket", f"{path}/Grenade"],
                                 poolSizes=[24, 3, 4])], children=[shell, rocket, grenade])


def tracer():
    return obj("Tracer", active=False, comps=[mesh((0.012, 0.012, 0.9), "#ffe08a")])


def write(path, data, check):
    text_out = json.dumps(data, indent=1) + "\n"
    if check:
        if not path.exists() or path.read_text() != text_out:
            print(f"{path.relative_to(ROOT)} is out of date: run python3 tools/gen-scenes/weapons.py")
            return False
        return True
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text_out)
    print(f"wrote {path.relative_to(ROOT)}")
    return True


def weapon_range():
    """The soldier on a floodlit range with all six weapons, facing targets 10 to 25 m away."""
    body = "Soldier/Body"
    camera = body + "/FPSCamera"
    weapons_path = camera + "/Shake/Weapons"
    hud = "Soldier/WeaponHud/Ammo"
    # Falling targets in a row, a crate to break, a steel plate, a wooden post, a water trough with
    # a target under its surface, and a dummy to knife close by.
    targets = [obj(f"Target{i}", (x, 1.0, z), [mesh((0.8, 1.8, 0.2), "#c8b078"), comp("BoxCollider", size=[0.8, 1.8, 0.2]),
                                                 comp("FallingTarget", hitPoints=60, reset_time=3)], layer=0, tag="Wood")
               for i, (x, z) in enumerate(((-3, 10), (0, 15), (3, 20), (0, 25)))]
    targets += [
        obj("Crate", (-1.5, 0.4, 8), [mesh((0.8, 0.8, 0.8), "#7a5a30"), comp("BoxCollider", size=[0.8, 0.8, 0.8]),
                                      comp("Rigidbody", mass=2), comp("BreakableObject", hitPoints=60)], layer=1,
            tag="Wood"),
        obj("SteelPlate", (5, 1.2, 12), [mesh((1.2, 1.2, 0.05), "#8a9096"), comp("BoxCollider", size=[1.2, 1.2, 0.05])],
            tag="Metal"),
        obj("Trough", (-5, 0.3, 12), [mesh((2, 0.02, 2), "#3a6a8a"), comp("BoxCollider", size=[2, 0.02, 2])],
            layer=18, tag="Water"),
        obj("SunkenTarget", (-5, 0.1, 12), [mesh((1.6, 0.2, 1.6), "#c8b078"), comp("BoxCollider", size=[1.6, 0.2, 1.6]),
                                            comp("FallingTarget", hitPoints=10, reset_time=0)], layer=0),
        obj("AmmoCrate", (-2.5, 0.3, 2), [mesh((0.6, 0.4, 0.4), "#4b5320"), comp("BoxCollider", size=[0.6, 0.4, 0.4])],
            tag="Usable"),
        obj("Dummy", (2.5, 1.0, 3), [mesh((0.5, 1.8, 0.3), "#9a8060"), comp("BoxCollider", size=[0.5, 1.8, 0.3]),
                                       comp("BreakableObject", hitPoints=200)], layer=1, tag="Flesh"),
    ]
    return {
        "comment": "The weapon range: the soldier with his six weapons (tools/gen-scenes/weapons.py).",
        "objects": [
            obj("Moon", (0, 30, 0), rot=(50, 30, 0), comps=[comp("Light", light_type="directional", intensity=0.8)]),
            obj("Floodlight", (0, 6, 8), comps=[comp("Light", light_type="point", intensity=2.5, range=30)]),
            obj("Ground", (0, -0.5, 10), [mesh((40, 1, 60), "#2a3322"), comp("BoxCollider", size=[40, 1, 60])]),
            obj("Berm", (0, 2, 32), [mesh((30, 4, 2), "#3b3024"), comp("BoxCollider", size=[30, 4, 2])]),
            obj("Targets", children=targets),
            obj("Hub", comps=[comp("GameController", fpsCamera=camera, Player="Soldier")]),
            obj("Soldier", children=[
                obj("Body", (0, 1, 0), tag="Player", layer=11, comps=[
                    comp("Rigidbody", mass=80),
                    comp("CapsuleCollider", radius=0.35, height=1.8),
                    comp("FirstPersonBody"),
                    comp("FPSRigidBodyWalker"),
                    comp("FPSPlayer", PlayerWeaponsComponent=weapons_path, CameraControlComponent=camera,
                         UsePickupButton="Soldier/PickUp"),
                    comp("InputControl"),
                    comp("Ironsights"),
                    comp("WeaponEffects", tracer=body + "/Tracer"),
                ], children=[tracer(), holder(weapons_path, body, camera, [w for w, _ in WEAPONS], grenade_slot=4, hud=hud,
                                  grenade_count="Soldier/WeaponHud/GrenadeCount")]),
                ammo_hud(),
                obj("PickUp", active=False, comps=[
                    comp("Canvas", referenceResolution=[1280, 720], sortingOrder=6)], children=[
                    obj("Label", comps=[
                        comp("RectTransform", anchorMin=[0.5, 0], anchorMax=[0.5, 0], offsetMin=[-160, 150],
                             offsetMax=[160, 190]),
                        comp("Text", text="PICK UP", fontSize=30, color="#f0e6c8", alignment="MiddleCenter",
                             raycastTarget=False)])]),
                effect_pools("Soldier/EffectPools"),
                obj("Controls", comps=[comp("WalkingControls", body=body, view=camera)]),
            ]),
        ],
    }


def main():
    check = "--check" in sys.argv[1:]
    ok = True
    for name, make in WEAPONS:
        ok = write(TEMPLATES / f"{name}.json", make(), check) and ok
    for name, slot, rounds, color in PICKUP_LIST:
        ok = write(PICKUPS / f"{name}.json", pickup(name, slot, rounds, color), check) and ok
    ok = write(RANGE, weapon_range(), check) and ok
    if check and ok:
        print("weapon templates and the weapon range are up to date")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
