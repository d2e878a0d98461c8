#!/usr/bin/env python3
"""Writes the explosive templates (data/templates/explosives/*.json): the thrown grenade, the
launcher's rocket, an explosive barrel and a gas tank; and the barrel yard
(data/scenes/BarrelChain.json): the soldier with a rifle (one round in it) in front of three barrels in a row and
a car parked beside the last one. One shot at the first barrel sets off the chain: each barrel's
blast reaches the next one only, the crates and a dummy fly, and the last blast wrecks the car.

The grenade and the rocket are pool originals: a scene's object pool holds them, and sets their
objectPoolIndex to their place in the pool. The rocket flies at about 100 m/s (the launcher's
throw of 40 on a mass of 0.4) and blasts 2 s after it is fired: the launcher's range of 200 m.
Run it from anywhere:

  python3 tools/gen-scenes/explosives.py [--check]
"""

import pathlib
import sys

from gameplay import comp, mesh, obj
from menus import write_outputs
from weapons import FLASH, OLIVE, holder, tracer, weapon_range

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "data" / "templates" / "explosives"
YARD = ROOT / "data" / "scenes" / "BarrelChain.json"

# What a blast reaches: the props and targets (0), the shootable props (1), vehicles (10), the
# player (11) and other characters (13).
BLAST_MASK = [0, 1, 10, 11, 13]


def blast_sound():
    return comp("AudioSource", clip="explosion", play_on_awake=False, volume=1.0, spatial_blend=0.0)


def smoke_trail():
    return obj("Smoke", (0, 0, -0.25), active=False, comps=[
        comp("ParticleEmitter", emission_rate=30, lifetime=0.8, max_particles=48, start_speed=0.3, start_size=0.12,
             start_color=[0.75, 0.75, 0.72, 0.5], spread_angle=15),
        comp("Renderer", materials=[{"name": "smoke", "color": "#c0c0bc", "colors": {"_TintColor": [1, 1, 1, 0.5]}}])])


def grenade():
    return {"comment": "A thrown grenade: bounces while its fuse burns, then blasts (tools/gen-scenes/explosives.py).",
            "objects": [obj("Grenade", active=False, layer=2, comps=[
                mesh((0.07, 0.09, 0.07), OLIVE, "sphere"), comp("SphereCollider", radius=0.045, bounciness=0.35),
                comp("Rigidbody", mass=0.4, angular_drag=0.3), comp("GrenadeProjectile"),
                comp("ExplosiveObject", hitPoints=100, explosionDamage=200, damageDelay=0.05, blastForce=15, radius=7,
                     blastMask=BLAST_MASK, isGrenade=True),
                blast_sound()])]}


def rocket():
    return {"comment": "The launcher's rocket: armed when fired, it blasts 2 s later wherever it is "
                       "(tools/gen-scenes/explosives.py).",
            "objects": [obj("Rocket", active=False, layer=2, comps=[
                mesh((0.07, 0.07, 0.3), "#6b6f5a", "capsule"), comp("SphereCollider", radius=0.06),
                comp("Rigidbody", mass=0.4, use_gravity=False), comp("ArrowProjectile", damage=100, maxFlightTime=5),
                comp("ExplosiveObject", hitPoints=100, explosionDamage=250, damageDelay=2.0, blastForce=15, radius=8,
                     blastMask=BLAST_MASK, isGrenade=False, smokeEmitter="./Smoke"),
                blast_sound()],
                children=[obj("Exhaust", (0, 0, -0.2), [mesh((0.06, 0.06, 0.12), FLASH, "sphere")]), smoke_trail()])]}


def standing(name, size, color, hit_points, damage, radius, force, delay, comment):
    """A standing explosive prop: shootable (layer 0), static, destroyed once its sound ends."""
    return {"comment": comment + " (tools/gen-scenes/explosives.py).",
            "objects": [obj(name, layer=0, tag="Metal", comps=[
                mesh(size, color, "cylinder"), comp("BoxCollider", size=list(size)),
                comp("ExplosiveObject", hitPoints=hit_points, explosionDamage=damage, damageDelay=delay,
                     blastForce=force, radius=radius, blastMask=BLAST_MASK, isGrenade=True),
                blast_sound()])]}


def barrel():
    # One bullet sets it off; its blast sets off another barrel up to about 6 m away.
    return standing("ExplosiveBarrel", (0.7, 1.2, 0.7), "#a02a1a", 15, 200, 7, 15, 0.3,
                    "An explosive barrel: one bullet sets it off")


def gas_tank():
    return standing("GasTank", (0.9, 1.8, 0.9), "#d8d8d0", 40, 260, 8, 18, 0.5,
                    "A gas tank: a few bullets set it off, and it blasts farther than a barrel")


TEMPLATE_LIST = [("Grenade", grenade), ("Rocket", rocket), ("ExplosiveBarrel", barrel), ("GasTank", gas_tank)]


def parked_car(pos):
    """A car on layer 10 that a blast wrecks: it is pushed, and its fire and smoke come on."""
    flames = [obj(f"Flame{i}", (x, 0.9, z), active=False, comps=[
        comp("ParticleEmitter", emission_rate=40, lifetime=0.7, max_particles=64, start_speed=1.6, start_size=0.35,
             start_color=[1, 0.55, 0.15, 0.9], spread_angle=20),
        comp("Renderer", materials=[{"name": "fire", "color": "#ff8a30", "colors": {"_TintColor": [1, 1, 1, 0.9]}}]),
        mesh((0.5, 0.7, 0.5), "#ff7a20", "sphere")], rot=(-90, 0, 0))
        for i, (x, z) in enumerate(((0, 0.8), (0.3, -0.6)))]
    glow = obj("FireLight", (0, 1.6, 0), active=False, comps=[
        comp("Light", light_type="point", color=[1, 0.55, 0.2, 1], intensity=4, range=12)])
    smoke = obj("Smoke", (0, 1.4, 0), active=False, rot=(-90, 0, 0), comps=[
        comp("ParticleEmitter", emission_rate=12, lifetime=2.5, max_particles=64, start_speed=1.2, start_size=0.8,
             start_color=[0.15, 0.15, 0.15, 0.6], spread_angle=15),
        comp("Renderer", materials=[{"name": "smoke", "color": "#303030", "colors": {"_TintColor": [1, 1, 1, 0.6]}}])])
    return obj("ParkedCar", pos, layer=10, rot=(0, 75, 0), comps=[
        mesh((1.8, 0.7, 4.0), "#2f5f8f"), comp("BoxCollider", size=[1.8, 1.2, 4.0]), comp("Rigidbody", mass=1100),
        comp("CrashController", fire="ParkedCar/Fire", shouldDestroyGameObject=False)], children=[
        obj("Cabin", (0, 0.6, -0.2), [mesh((1.6, 0.55, 2.0), "#27496b")]),
        obj("Fire", children=flames + [glow, smoke])])


def armed_pools(path, shells):
    """The soldier's object pool of spent cases (index 0), live rockets (1) and live grenades
    (2): the rockets and grenades are the explosive templates, so they blast."""
    shell = obj("Shell", active=False, layer=2, comps=[
        mesh((0.012, 0.035, 0.012), "#c8a040", "cylinder"), comp("BoxCollider", size=[0.012, 0.035, 0.012]),
        comp("Rigidbody", mass=0.1, angular_drag=0.5), comp("ShellEjection", lifetime=2.5)])

    def pooled(name, index):
        return {"name": name, "template": "explosives/" + name,
                "components": [{"type": "ExplosiveObject", "override": True, "fields": {"objectPoolIndex": index}},
                               {"type": "GrenadeProjectile" if name == "Grenade" else "ArrowProjectile",
                                "override": True, "fields": {"objectPoolIndex": index}}]}
    return obj(path.split("/")[-1], comps=[comp("ObjectPool", pooledObjects=[f"{path}/Shell", f"{path}/Rocket",
                                                                            f"{path}/Grenade"],
                                                poolSizes=[shells, 3, 4])],
               children=[shell, pooled("Rocket", 1), pooled("Grenade", 2)])


def barrel_yard():
    body = "Soldier/Body"
    camera = body + "/FPSCamera"
    weapons_path = camera + "/Shake/Weapons"
    slots = ["Rifle", "RocketLauncher", "Grenade"]
    fps_camera = holder(weapons_path, body, camera, slots, grenade_slot=2, hud="Soldier/WeaponHud/Ammo",
                        grenade_count="Soldier/WeaponHud/GrenadeCount")
    for c in fps_camera["components"]:
        if c["type"] == "CameraControl":
            c["fields"]["pitch"] = 8  # down at the first barrel's middle, 8 m ahead
    for w in fps_camera["children"][0]["children"][0]["children"]:
        if w["name"] == "Rifle":
            # One round and none spare: a trigger held from the start fires the yard's one shot.
            w["components"][0]["fields"].update(bulletsLeft=1, ammo=0)
        if w["name"] == "RocketLauncher":
            w["components"][0]["fields"]["projectilePoolIndex"] = 1
        if w["name"] == "Grenade":
            w["components"][0]["fields"]["projectilePoolIndex"] = 2
    effect_pools = armed_pools("Soldier/EffectPools", shells=8)

    def placed(template, name, pos):
        return {"name": name, "template": "explosives/" + template, "position": list(pos)}

    # The row leads away from the soldier: 4.5 m from barrel to barrel, so each blast (7 m) sets
    # off the next barrel only; the car stands 3.5 m past the last one, beyond the middle one's reach.
    row_y = 0.6
    props = [placed("ExplosiveBarrel", f"Barrel{i + 1}", (0, row_y, 8 + 4.5 * i)) for i in range(3)]
    props.append(placed("GasTank", "GasTank", (-9, 0.9, 22)))
    crates = [obj(f"Crate{i}", (x, 0.35, z), [mesh((0.7, 0.7, 0.7), "#7a5a30"), comp("BoxCollider", size=[0.7, 0.7, 0.7]),
                                              comp("Rigidbody", mass=20)], layer=0, tag="Wood")
              for i, (x, z) in enumerate(((-1.6, 9.5), (1.5, 11), (-1.2, 14.5), (1.4, 16.5)))]
    dummy = obj("Dummy", (-2.2, 1.0, 18), layer=13, tag="Flesh", comps=[
        mesh((0.5, 1.8, 0.3), "#9a8060", "capsule"), comp("CapsuleCollider", radius=0.25, height=1.8),
        comp("Rigidbody", mass=70), comp("CharacterDamage", hitPoints=100)])
    # The range's soldier and hub, with the yard's weapons, pools and explosion effects.
    range_parts = {o["name"]: o for o in weapon_range()["objects"]}
    soldier = range_parts["Soldier"]
    for part in soldier["children"]:
        if part["name"] == "Body":
            part["components"].append(comp("ExplosionEffects"))
            part["children"] = [tracer(), fps_camera]
    soldier["children"] = [effect_pools if c["name"] == "EffectPools" else c for c in soldier["children"]]
    sound_manager = obj("SoundManager", comps=[comp("SoundManager", LevelCompleteClips=["jingle_level_complete"])])
    return {
        "comment": "The barrel yard: one shot, three barrels go off in turn, a parked car is wrecked "
                   "(tools/gen-scenes/explosives.py).",
        "objects": [
            obj("Moon", (0, 30, 0), rot=(50, 30, 0), comps=[comp("Light", light_type="directional", intensity=0.5)]),
            obj("YardLight", (4, 7, 12), comps=[comp("Light", light_type="point", intensity=1.5, range=30)]),
            obj("Ground", (0, -0.5, 12), [mesh((40, 1, 50), "#2e3129"), comp("BoxCollider", size=[40, 1, 50])]),
            obj("Fence", (0, 1.5, 32), [mesh((30, 3, 0.3), "#3b3024"), comp("BoxCollider", size=[30, 3, 0.3])]),
            obj("Explosives", children=props),
            obj("Crates", children=crates + [dummy]),
            parked_car((2.2, 0.6, 20.5)),
            range_parts["Hub"],
            sound_manager,
            obj("Listener", comps=[comp("AudioListener")]),
            soldier,
        ],
    }


def outputs():
    files = {TEMPLATES / f"{name}.json": make() for name, make in TEMPLATE_LIST}
    files[YARD] = barrel_yard()
    return files


def main(argv):
    return write_outputs(outputs(), argv, "tools/gen-scenes/explosives.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
