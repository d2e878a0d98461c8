#!/usr/bin/env python3
"""Writes the menu scenes and their templates as scene data:

  data/scenes/{Splash,MainMenu,MissionSelection,LevelSelection,VehicleSelection,Loading}.json
  data/templates/menus/CustomLoadingPanel.json

The screens repeat the same widgets many times (ten level tiles with medals and times, five
cars, sliders, buttons), so they are laid out here rather than by hand. Run it from anywhere:

  python3 tools/gen-scenes/menus.py [--check]

--check writes nothing and fails when a file on disk differs from what would be written.
"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "data" / "scenes"
TEMPLATES = ROOT / "data" / "templates" / "menus"

CLICK = "button_click"
# The build number of the soldier's operations screen, their navigator's main menu.
OPERATIONS_SCENE_NO = json.loads((SCENES / "build.json").read_text())["scenes"].index("Operations")
MENU_MUSIC = "music_menu"

# Colours of the menus (night blue, amber highlights).
NIGHT = "#0d1b2a"
PANEL = "#1b263b"
BUTTON = "#415a77"
ACCENT = "#e0a100"
LIGHT = "#e0e1dd"
DIM = "#778da9"
SHADE = "#000000b0"
STEER_OFF = "#2b3a4f"

# The banner ad sits along the bottom edge of every screen from the main menu on (50 px high at
# 1280 x 720). Nothing the player taps or reads goes in this strip; bottom-anchored widgets start
# above it. In canvas units of a 1280 x 720 canvas (the level map's 2560 x 1440 canvas doubles it).
BANNER_STRIP = 64


# ---------------------------------------------------------------------------------- widgets

def obj(name, components=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def rect(amin=(0, 0), amax=(1, 1), omin=(0, 0), omax=(0, 0)):
    return comp("RectTransform", anchorMin=list(amin), anchorMax=list(amax), offsetMin=list(omin),
                offsetMax=list(omax))


def box(cx, cy, w, h, anchor=(0.5, 0.5)):
    """A fixed-size rectangle centred (cx, cy) canvas units from the anchor point."""
    return rect(anchor, anchor, (cx - w / 2, cy - h / 2), (cx + w / 2, cy + h / 2))


def stretch():
    return rect()


def text(name, value, size, layout, color=LIGHT, align="MiddleCenter", active=True):
    return obj(name, [layout, comp("Text", text=value, fontSize=size, color=color, alignment=align,
                                   raycastTarget=False)], active=active)


def image(name, sprite, layout, color=LIGHT, children=None, active=True, raycast=True, **image_fields):
    fields = {"sprite": sprite, "color": color}
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(image_fields)
    return obj(name, [layout, comp("Image", **fields)], children, active=active)


def handler(target, component, operation, argument=None):
    h = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        h["argument"] = argument
    return h


def button(name, label, layout, on_click, size=30, sprite="menu/button", color=BUTTON, label_color=LIGHT,
           children=None, active=True, **button_fields):
    kids = [text("Label", label, size, stretch(), color=label_color)] if label else []
    kids += children or []
    fields = {"onClick": on_click}
    fields.update(button_fields)
    return obj(name, [layout, comp("Image", sprite=sprite, color=color), comp("Button", **fields)], kids,
               active=active)


def slider(path, name, layout, value, on_change, handle_sprite="menu/slider_knob"):
    """A horizontal slider; `path` is its own object path (the fill and handle are referenced)."""
    return obj(name, [layout, comp("Slider", value=value, fillRect=path + "/Fill Area/Fill",
                                   handleRect=path + "/Handle Slide Area/Handle",
                                   targetGraphic=path + "/Handle Slide Area/Handle",
                                   onValueChanged=on_change)], [
        image("Background", "menu/slider_track", rect((0, 0.35), (1, 0.65)), color=NIGHT),
        obj("Fill Area", [rect((0, 0.35), (1, 0.65), (10, 0), (-10, 0))], [
            image("Fill", "menu/slider_fill", stretch(), color=ACCENT, raycast=False)]),
        obj("Handle Slide Area", [rect((0, 0), (1, 1), (10, 0), (-10, 0))], [
            image("Handle", handle_sprite, rect((0, 0), (0, 1), (-22, 0), (22, 0)), color=LIGHT)]),
    ])


def canvas_root(name, components, children, reference=(1280, 720), sorting=0, **extra):
    c = comp("Canvas", referenceResolution=list(reference))
    if sorting:
        c["fields"]["sortingOrder"] = sorting
    return obj(name, [comp("RectTransform"), c] + components, children, **extra)


def camera(music=True, position=(0, 1, -10), rotation=(0, 0, 0), background=NIGHT):
    comps = [comp("Camera", background=background)]
    if music:
        comps.append(comp("AudioSource", clip=MENU_MUSIC, loop=True))
    return obj("Main Camera", comps, tag="MainCamera", position=list(position), rotation=list(rotation))


def sound_source():
    return comp("AudioSource", play_on_awake=False)


def level_list_generator():
    """The list menu's generator (level_list.py), which builds on these helpers: imported when
    first needed, since it imports this file."""
    import level_list
    return level_list


def scene(comment, objects):
    return {"comment": comment, "objects": objects}


# ---------------------------------------------------------------------------------- splash

def splash():
    return scene("The start-up splash: the title for five seconds, then the main menu.", [
        obj("Splash", [comp("LoadingSplash")]),
        camera(music=False),
        canvas_root("Canvas", [], [
            image("Backdrop", "", stretch(), color=NIGHT),
            text("Title", "NIGHTRUN", 120, box(0, 60, 1000, 160), color=ACCENT),
            text("Studio", "Corvane Games", 34, box(0, -60, 800, 60), color=DIM),
            text("Hint", "Loading...", 26, box(0, BANNER_STRIP + 40, 600, 50, anchor=(0.5, 0)), color=DIM),
        ]),
    ])


# ---------------------------------------------------------------------------------- main menu

def main_menu():
    menu = "Menu"

    def btn(name, label, layout, **kw):
        return button(name, label, layout, [handler(menu, "MainMenu", "BtnEvents", name)], **kw)

    main_panel = obj("Main", [stretch()], [
        image("Backdrop", "", stretch(), color=NIGHT),
        text("Title", "NIGHTRUN", 96, box(0, -110, 900, 130, anchor=(0.5, 1)), color=ACCENT),
        btn("Play", "PLAY", box(0, 40, 360, 110), size=48, color=ACCENT, label_color=NIGHT),
        btn("Settings", "Settings", box(-300, -110, 240, 80)),
        btn("RateUs", "Rate us", box(0, -110, 240, 80)),
        btn("Share", "Share", box(300, -110, 240, 80)),
        btn("MoreApp", "More games", box(-300, -210, 240, 70), size=26),
        btn("PPOK", "Privacy", box(0, -210, 240, 70), size=26),
        btn("Info", "About", box(300, -210, 240, 70), size=26),
        btn("Exit", "Exit", box(-90, BANNER_STRIP + 50, 140, 64, anchor=(1, 0)), size=26),
        obj("MoreGames", [box(110, BANNER_STRIP + 170, 180, 280, anchor=(0, 0))], [
            text("Caption", "Our games", 22, box(0, 120, 180, 30), color=DIM),
            btn("Game1", "Coming soon", box(0, 60, 150, 70), sprite="menu/game_tile", size=18),
            btn("Game2", "Coming soon", box(0, -20, 150, 70), sprite="menu/game_tile", size=18),
            btn("Game3", "Coming soon", box(0, -100, 150, 70), sprite="menu/game_tile", size=18),
        ]),
    ])

    # (object, label, x, picture of the mode when not chosen). The pictures are drawn from their names,
    # so none says "arrow": a labelled button is drawn as a button.
    steering = [("Steering", "Wheel", -260, "menu/steer_wheel"), ("Buttons", "Arrows", 0, "menu/steer_buttons"),
                ("Tilt", "Tilt", 260, "menu/steer_tilt")]
    settings_panel = obj("Settings", [stretch()], [
        image("Backdrop", "", stretch(), color=SHADE),
        image("Window", "menu/panel", box(0, 0, 900, 600), color=PANEL, children=[
            text("Title", "Settings", 44, box(0, -50, 600, 70, anchor=(0.5, 1)), color=ACCENT),
            text("SteeringLabel", "Steering", 28, box(0, 170, 400, 40), color=DIM),
            obj("Steer", [box(0, 100, 800, 100)], [
                btn(n, label, box(x, 0, 220, 90), transition="None",
                    spriteState={"disabledSprite": picture})
                for n, label, x, picture in steering]),
            text("MusicLabel", "Music", 28, box(-300, 0, 200, 40), align="MiddleLeft"),
            slider(menu + "/Panels/Settings/Window/Musics", "Musics", box(80, 0, 520, 50), 0.5,
                   [handler(menu, "MainMenu", "onMusicVolumeChange")]),
            text("SoundLabel", "Sounds", 28, box(-300, -80, 200, 40), align="MiddleLeft"),
            slider(menu + "/Panels/Settings/Window/Sounds", "Sounds", box(80, -80, 520, 50), 0.5,
                   [handler(menu, "MainMenu", "onSoundVolumeChange")]),
            # Their labels are written by the menu from what plays now.
            button("MusicSwitch", "Music: on", box(-280, -190, 240, 70),
                   [handler(menu, "MainMenu", "BtnEvents", "Music")], size=26),
            button("SoundsSwitch", "Sounds: on", box(0, -190, 240, 70),
                   [handler(menu, "MainMenu", "BtnEvents", "Sounds")], size=26),
            button("Graphics", "Graphics", box(280, -190, 240, 70),
                   [handler("OptionsCanvas/Options", "OptionsScreen", "Open")], size=26),
            btn("Cross", "X", box(-40, -40, 64, 64, anchor=(1, 1)), sprite="menu/close_round", size=30),
        ]),
    ], active=False)

    def dialog(name, title, body, buttons):
        return obj(name, [stretch()], [
            image("Backdrop", "", stretch(), color=SHADE),
            image("Window", "menu/panel", box(0, 0, 760, 420), color=PANEL, children=[
                text("Title", title, 40, box(0, -50, 600, 60, anchor=(0.5, 1)), color=ACCENT),
                text("Body", body, 26, box(0, 20, 660, 200)),
            ] + buttons),
        ], active=False)

    exit_panel = dialog("Exit", "Leaving already?", "Do you want to quit the game?", [
        btn("Yes", "Yes", box(-130, 70, 200, 70, anchor=(0.5, 0))),
        btn("No", "No", box(130, 70, 200, 70, anchor=(0.5, 0)), color=ACCENT, label_color=NIGHT),
    ])
    privacy_panel = dialog("Privacy", "Privacy", "We show ads from our partners. They may use an advertising "
                           "identifier to choose the ads you see. Nothing else leaves your phone.", [
        btn("Cross", "OK", box(0, 70, 200, 70, anchor=(0.5, 0))),
    ])
    info_panel = dialog("Info", "Nightrun", "Drive, run and survive the night.\nMade by Corvane Games.", [
        btn("Cross", "OK", box(0, 70, 200, 70, anchor=(0.5, 0))),
    ])

    consent = obj("Consent", [stretch()], [
        image("Backdrop", "", stretch(), color=SHADE),
        image("Window", "menu/panel", box(0, 0, 820, 460), color=PANEL, children=[
            text("Title", "Before you play", 40, box(0, -50, 600, 60, anchor=(0.5, 1)), color=ACCENT),
            text("Body", "This game shows ads and remembers your progress on this device.\n"
                 "Slide to agree to the privacy policy, then press OK.", 24, box(0, 50, 740, 140)),
            slider(menu + "/Consent/Window/Agree", "Agree", box(0, -60, 520, 60), 0,
                   [handler(menu, "ConsentAgreement", "OnSliderValueChanged")], handle_sprite="menu/agree_arrow"),
            button("Okbtn", "OK", box(0, 70, 220, 70, anchor=(0.5, 0)),
                   [handler(menu, "ConsentAgreement", "ActivateMainMenu")], color=ACCENT, label_color=NIGHT),
        ]),
    ])

    panels = ["Main", "Settings", "Exit", "Privacy", "Info"]
    return scene("The main menu: the consent step, five panels, steering buttons, volume sliders, mute "
                 "switches; the run's ad hub and the ad start-up with its loading overlay.", [
        obj("Monetization", [
            comp("CorvaneMonetization", Android_Package_Name="com.nightrun.game", Title="Nightrun",
                 Description="Drive, run and survive the night. Get Nightrun:",
                 default_UnityGameId="4781236", default_is_ads=True, BannerAdPosition="Bottom"),
            comp("FirebaseHandler"),
            comp("FlurryInitializer")]),
        # The fetch runs after the handler's first-frame defaults, so a reachable server's ids win.
        obj("Configuration", [comp("ConfigurationHandler", appId="nightrun-android"),
                              comp("StartEvents", onStart=[{"target": "Configuration",
                                                            "component": "ConfigurationHandler",
                                                            "operation": "InitializeServerData"}])]),
        camera(),
        canvas_root(menu, [
            sound_source(),
            comp("MainMenu", panels=[menu + "/Panels/" + p for p in panels],
                 steeringControls=[menu + "/Panels/Settings/Window/Steer/" + n for n, *_ in steering],
                 ad=menu, ac=CLICK,
                 pressedSprites=[f"menu/steer_selected_{i}" for i in range(len(steering))],
                 musics=menu + "/Panels/Settings/Window/Musics", sounds=menu + "/Panels/Settings/Window/Sounds",
                 musicSwitchText=menu + "/Panels/Settings/Window/MusicSwitch/Label",
                 soundSwitchText=menu + "/Panels/Settings/Window/SoundsSwitch/Label",
                 selectedColor=ACCENT, unselectedColor=STEER_OFF),
            comp("ConsentAgreement", Agree=menu + "/Consent/Window/Agree", Okbtn=menu + "/Consent/Window/Okbtn",
                 ConsentPanel=menu + "/Consent"),
        ], [
            obj("Panels", [stretch()], [main_panel, settings_panel, exit_panel, privacy_panel, info_panel]),
            consent,
        ]),
        custom_loading_canvas(),
        # The graphics options, opened by the settings panel's "Graphics" button.
        canvas_root("OptionsCanvas", [comp("UMP_SceneOptions")], [
            level_list_generator().options_screen("OptionsCanvas/Options",
                                      on_applied=[handler("OptionsCanvas", "UMP_SceneOptions", "Apply")])],
                    sorting=5),
    ])


def custom_loading_canvas():
    return canvas_root("LoadingCanvas", [comp("CustomLoading", CustomLoadingPanel="menus/CustomLoadingPanel")], [],
                       sorting=10)


def custom_loading_panel():
    return {"comment": "The loading overlay menus show at start-up under the large banner; it removes "
                       "itself after its time.",
            "objects": [obj("CustomLoadingPanel", [stretch(), comp("Image", sprite="", color=NIGHT),
                                                    comp("DestroyMe", Time=4)], [
                text("Title", "NIGHTRUN", 80, box(0, 80, 900, 120), color=ACCENT),
                text("Label", "Loading...", 32, box(0, -20, 600, 60), color=DIM),
            ])]}


# ---------------------------------------------------------------------------------- mission selection

# The mission screen's tiles, side by side and centred, in this order: (button name, title, line
# under the title). Each is bound to MissionSelection.BtnEvents with its name; a new way to play
# (the operations, the list menu) is one more entry here and one more name there.
# (name, title, line, shown): the shown tiles are centred side by side.
MISSION_TILES = [
    ("Levels", "Story levels", "Ten nights in Harlow's Crossing", True),
    ("List", "Level list", "Every level at a glance", True),
    ("Missions", "Operations", "The soldier's five operations", True),
]
MISSION_TILE_SIZE = (340, 300)
MISSION_TILE_GAP = 40


def mission_tile_x(i, count):
    step = MISSION_TILE_SIZE[0] + MISSION_TILE_GAP
    return (i - (count - 1) / 2) * step


def mission_selection():
    root = "Missions"

    def btn(name, label, layout, **kw):
        return button(name, label, layout, [handler(root, "MissionSelection", "BtnEvents", name)], **kw)

    w, h = MISSION_TILE_SIZE
    shown = sum(1 for *_, on in MISSION_TILES if on)
    # The list menu and the operations are scenes of their own; the others are the mission selection's choices.
    on_click = {"List": handler(root, "SceneLink", "Load", level_list_generator().ROOT_NAME),
                "Missions": handler(root, "SceneLink", "Load", "Operations")}
    tiles = [button(name, "", box(mission_tile_x(i, shown), -10, w, h),
                    [on_click.get(name, handler(root, "MissionSelection", "BtnEvents", name))],
                    sprite="menu/mission_card", active=on, children=[
        text("Title", title, 40, box(0, 40, w - 30, 60)),
        text("Line", line, 22, box(0, -30, w - 30, 60), color=DIM),
    ]) for i, (name, title, line, on) in enumerate(MISSION_TILES)]
    return scene("Mission selection: the ways to play, side by side: the level map, the level list and the "
                 "soldier's operations.", [
        camera(),
        # The first navigator of a run survives: its main menu is the operations screen.
        obj("SceneController", [comp("SceneController", MainMenuSceneNo=OPERATIONS_SCENE_NO)]),
        canvas_root(root, [sound_source(), comp("MissionSelection", ad=root, btnclick=CLICK),
                           comp("SceneLink", sound=root, click=CLICK)], [
            image("Backdrop", "", stretch(), color=NIGHT),
            text("Title", "Choose your night", 64, box(0, -100, 1000, 100, anchor=(0.5, 1)), color=ACCENT),
            obj("Tiles", [stretch()], tiles),
            btn("Back", "Back", box(110, BANNER_STRIP + 45, 160, 70, anchor=(0, 0))),
        ]),
    ])


# ---------------------------------------------------------------------------------- level map

LEVELS = 10
# The map is drawn on a 2560 x 1440 canvas. Its content is scrolled by its x insets (left
# 2150 / right -2050 from level 3 on, further from level 6 and 9); the tiles are placed so that
# every unlocked level stays on screen whatever the scroll.
MAP_REF = (2560, 1440)
MAP_LEFT_INSET = 2150.0
MAP_RIGHT_INSET = -2050.0
MAP_PARENT_WIDTH = 8000.0
# How far the player may scroll: from the scene's own position (the first levels) to where the
# last tile sits well inside the right edge.
MAP_MIN_LEFT_INSET = 850.0
MAP_MAX_LEFT_INSET = MAP_LEFT_INSET
# The map band: above the bottom buttons (which sit above the banner strip), below the title.
MAP_BOTTOM = 2 * BANNER_STRIP + 190
MAP_TOP = -200
# The map's side margins, which carry the scroll arrows.
MAP_MARGIN = 190


def level_tile_x(n):
    return 1160 + 255 * n


def level_selection():
    root = "LevelMap"
    levels = root + "/Map/Content/Levels"
    info = root + "/Map/Content/Info"

    tiles, infos = [], []
    for n in range(LEVELS):
        x, y = level_tile_x(n), (140 if n % 2 == 0 else -140)
        tiles.append(button(f"L{n}", "", box(x, y, 200, 200, anchor=(0, 0.5)),
                            [handler(root, "LevelSelection", "makeLevelSelected", n)],
                            sprite="menu/level_tile", color=BUTTON, transition="None", children=[
            image("Lock", "menu/lock_ring", stretch(), color=SHADE, raycast=False, children=[
                text("Locked", "locked", 26, box(0, -60, 180, 40), color=DIM)]),
            text("Number", str(n + 1), 72, box(0, 10, 180, 120)),
        ]))
        medal_children = []
        for k in range(4):
            stars = [image(f"S{i}", "menu/medal_star", box(-70 + 70 * i, 0, 60, 60),
                           color=(ACCENT if i < k else DIM), raycast=False) for i in range(3)]
            medal_children.append(obj(str(k), [stretch()], stars, active=False))
        infos.append(obj(f"I{n}", [box(x, y - 160, 240, 110, anchor=(0, 0.5))], [
            obj("Medals", [rect((0, 0.45), (1, 1))], medal_children),
            text("Time", "00:00", 34, rect((0, 0), (1, 0.45)), color=LIGHT),
        ]))

    road_x = [level_tile_x(0) - 128 * i for i in range(4, 0, -1)] + [level_tile_x(n) + 128 for n in range(LEVELS - 1)]
    road = [image(f"Road{i}", "menu/road_dot", box(x, 70, 30, 30, anchor=(0, 0.5)), color=DIM, raycast=False)
            for i, x in enumerate(road_x)]

    content_fields = rect((0, 0), (1, 1), (MAP_LEFT_INSET, MAP_BOTTOM), (MAP_RIGHT_INSET, MAP_TOP))
    bottom = 2 * BANNER_STRIP  # the banner strip on this double-size canvas
    return scene("The level map: ten level tiles with locks, medals and best times on a map that scrolls "
                 "to the furthest unlocked level.", [
        camera(),
        canvas_root(root, [
            sound_source(),
            comp("LevelSelection", AllLevels=levels,
                 timmer=[f"{info}/I{n}/Time" for n in range(LEVELS)],
                 Medals=[f"{info}/I{n}/Medals" for n in range(LEVELS)],
                 pressedLevels=["menu/level_tile_selected_star"] * LEVELS,
                 LevelsimpleSprites=["menu/level_tile"] * LEVELS,
                 LevelLocked=root + "/LevelLocked", ad=root, btnclick=CLICK, Content=root + "/Map/Content"),
        ], [
            # Not a tap target: a press on the map's background starts a drag.
            image("Backdrop", "", stretch(), color=NIGHT, raycast=False),
            obj("Map", [rect((0, 0), (0, 1), (-MAP_LEFT_INSET, 0), (-MAP_LEFT_INSET + MAP_PARENT_WIDTH, 0))], [
                obj("Content", [content_fields], [
                    image("Ground", "menu/map", stretch(), color=PANEL, raycast=False),
                    obj("Road", [stretch()], road),
                    obj("Levels", [stretch()], tiles),
                    obj("Info", [stretch()], infos),
                ]),
            ]),
            obj("Scroller", [rect((0, 0), (1, 1), (0, MAP_BOTTOM), (0, MAP_TOP)),
                             comp("MapScroller", Content=root + "/Map/Content", minLeftInset=MAP_MIN_LEFT_INSET,
                                  maxLeftInset=MAP_MAX_LEFT_INSET)]),
            # The side arrows stand on margins of their own: the tiles pass under the margins, so
            # no arrow is drawn over a tile and a half-hidden tile takes no tap.
            image("MarginLeft", "", rect((0, 0), (0, 1), (0, MAP_BOTTOM), (MAP_MARGIN, MAP_TOP)), color=NIGHT),
            image("MarginRight", "", rect((1, 0), (1, 1), (-MAP_MARGIN, MAP_BOTTOM), (0, MAP_TOP)), color=NIGHT),
            button("ScrollLeft", "", box(90, -60, 120, 160, anchor=(0, 0.5)),
                   [handler(root + "/Scroller", "MapScroller", "ScrollLeft")], sprite="menu/arrow_left"),
            button("ScrollRight", "", box(-90, -60, 120, 160, anchor=(1, 0.5)),
                   [handler(root + "/Scroller", "MapScroller", "ScrollRight")], sprite="menu/arrow_right"),
            text("Title", "Select a level", 84, box(0, -100, 1400, 130, anchor=(0.5, 1)), color=ACCENT),
            text("Hint", "Drag the map, or use the arrows, to see every level", 40,
                 box(0, bottom + 80, 1300, 60, anchor=(0.5, 0)), color=DIM),
            button("Back", "Back", box(200, bottom + 80, 280, 120, anchor=(0, 0)),
                   [handler(root, "LevelSelection", "ChangeEvents", "Back")], size=48),
            button("Play", "PLAY", box(-260, bottom + 90, 400, 140, anchor=(1, 0)),
                   [handler(root, "LevelSelection", "Select")], size=64, color=ACCENT, label_color=NIGHT),
            obj("LevelLocked", [stretch()], [
                image("Backdrop", "", stretch(), color=SHADE),
                image("Window", "menu/panel", box(0, 0, 1300, 640), color=PANEL, children=[
                    text("Title", "Level locked", 80, box(0, -100, 1100, 120, anchor=(0.5, 1)), color=ACCENT),
                    text("Body", "Finish the levels before it to open this one.", 48, box(0, 20, 1200, 160)),
                    button("Cross", "OK", box(0, 130, 400, 130, anchor=(0.5, 0)),
                           [handler(root, "LevelSelection", "ChangeEvents", "Cross")], size=56),
                ]),
            ], active=False),
        ], reference=MAP_REF),
    ])


# ---------------------------------------------------------------------------------- garage

# Prices a player reaches after a few levels; the last one scales the property bars, and the free
# car's bars are fixed at a fifth of the full length, so every car for sale costs more than a fifth
# of the last price: a dearer car shows longer bars, and drives faster, picks up quicker and holds
# the road better (the tunings of tools/gen-scenes/gameplay.py follow the same order).
# The garage's cars, in roster order: the same names and colours as the gameplay scene's cars.
CARS = [("Rustbucket Hatch", 0, "#8c6d46"), ("Night Courier", 1500, "#2f6fb0"), ("Ridge Pickup", 3000, "#5c7a3a"),
        ("Iron Van", 5000, "#6b6b6b"), ("Vulture GT", 7000, "#b02f2f")]


def car_model(name, color, active):
    wheels = [obj(f"Wheel{i}", [comp("PrimitiveMesh", shape="cylinder", size=[0.7, 0.3, 0.7], color="#111111")],
                  position=[x, 0.35, z], rotation=[0, 0, 90])
              for i, (x, z) in enumerate([(-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3)])]
    return obj(name, [], [
        obj("Body", [comp("PrimitiveMesh", shape="box", size=[1.8, 0.6, 4.2], color=color)], position=[0, 0.75, 0]),
        obj("Cabin", [comp("PrimitiveMesh", shape="box", size=[1.5, 0.5, 2.0], color="#1b263b")],
            position=[0, 1.3, -0.3]),
    ] + wheels, active=active)


def vehicle_selection():
    root = "Garage"
    vs = "VehicleSelection"

    def btn(name, label, layout, op, arg=None, **kw):
        return button(name, label, layout, [handler(root, vs, op, arg)], **kw)

    def bar(name, label, y):
        return obj(name + "Row", [box(-250, y, 420, 40, anchor=(1, 1))], [
            text("Label", label, 24, rect((0, 0), (0.4, 1)), align="MiddleLeft", color=DIM),
            image("Track", "menu/bar", rect((0.4, 0.2), (1, 0.8)), color=PANEL, raycast=False),
            image(name, "menu/bar", rect((0.4, 0.2), (1, 0.8)), color=ACCENT, raycast=False, type="Filled",
                  fillMethod="Horizontal", fillAmount=0),
        ])

    return scene("The garage: five cars on a turntable with their prices, model names, four property bars "
                 "and the player's cash.", [
        camera(music=True, position=(0, 2.6, -7.5), rotation=(14, 0, 0), background="#10151f"),
        obj("SceneOptions", [comp("UMP_SceneOptions")]),
        obj("Sun", [comp("Light", light_type="directional", intensity=1.1)], rotation=[50, -30, 0]),
        obj("Turntable", [], [
            obj("Upright", [], [
                obj("Platform", [comp("PrimitiveMesh", shape="cylinder", size=[6, 0.2, 6], color="#415a77")]),
            ] + [car_model(f"Car{i}", color, i == 0) for i, (_, _, color) in enumerate(CARS)], rotation=[90, 0, 0]),
        ], rotation=[-90, 0, 0]),
        canvas_root(root, [
            sound_source(),
            comp(vs, carRotation="Turntable", RotationSpeed=30, carPrice=[p for _, p, _ in CARS],
                 carModels=[n for n, _, _ in CARS], Cars=[f"Turntable/Upright/Car{i}" for i in range(len(CARS))],
                 CarPriceBox=root + "/PriceBox", CashText=root + "/Cash/Amount", PriceText=root + "/PriceBox/Price",
                 ModelText=root + "/Model", BuyButton=root + "/Buy", PlayButton=root + "/Play",
                 LockedImage=root + "/Locked", NotEnoughCash=root + "/NotEnoughCash",
                 RewardVideoText=root + "/NotEnoughCash/Window/Video/Label",
                 Acceleration=root + "/Bars/AccelerationRow/Acceleration", Speed=root + "/Bars/SpeedRow/Speed",
                 Braking=root + "/Bars/BrakingRow/Braking", Suspension=root + "/Bars/SuspensionRow/Suspension",
                 ac=root, ad=CLICK, btn=root + "/UnlockAll", UnlockAllText=root + "/UnlockAll/Label",
                 NotEnoughCashText=root + "/NotEnoughCash/Window/Body"),
        ], [
            text("Title", "Garage", 56, box(0, -60, 600, 80, anchor=(0.5, 1)), color=ACCENT),
            obj("Cash", [box(-170, -60, 300, 60, anchor=(1, 1))], [
                text("Label", "Cash", 26, rect((0, 0), (0.4, 1)), color=DIM, align="MiddleLeft"),
                text("Amount", "0", 34, rect((0.4, 0), (1, 1)), color=ACCENT, align="MiddleRight"),
            ]),
            text("Model", "", 40, box(0, BANNER_STRIP + 140, 700, 60, anchor=(0.5, 0))),
            obj("Bars", [stretch()], [bar("Speed", "Speed", -130), bar("Acceleration", "Acceleration", -175),
                                      bar("Braking", "Braking", -220), bar("Suspension", "Suspension", -265)]),
            image("Locked", "menu/lock_ring", box(0, 40, 120, 120), color=DIM, raycast=False),
            obj("PriceBox", [box(0, BANNER_STRIP + 210, 300, 60, anchor=(0.5, 0))], [
                image("Back", "menu/panel", stretch(), color=PANEL, raycast=False),
                text("Price", "0", 34, stretch(), color=ACCENT),
            ]),
            btn("Left", "", box(120, 0, 110, 110, anchor=(0, 0.5)), "left", sprite="menu/arrow_left"),
            btn("Right", "", box(-120, 0, 110, 110, anchor=(1, 0.5)), "right", sprite="menu/arrow_right"),
            btn("Buy", "BUY", box(0, BANNER_STRIP + 50, 300, 90, anchor=(0.5, 0)), "BuyButtonClick", size=40,
                color=ACCENT, label_color=NIGHT),
            btn("Play", "PLAY", box(0, BANNER_STRIP + 50, 300, 90, anchor=(0.5, 0)), "Play", size=40, color=ACCENT,
                label_color=NIGHT),
            btn("Back", "Back", box(110, BANNER_STRIP + 45, 160, 70, anchor=(0, 0)), "Back"),
            # Buys every car still for sale at once, for their prices together (shown on it).
            btn("UnlockAll", "Unlock all", box(-150, BANNER_STRIP + 45, 260, 70, anchor=(1, 0)), "UnlockAll", size=24),
            obj("NotEnoughCash", [stretch()], [
                image("Backdrop", "", stretch(), color=SHADE),
                image("Window", "menu/panel", box(0, 0, 700, 380), color=PANEL, children=[
                    text("Title", "Not enough cash", 40, box(0, -50, 600, 60, anchor=(0.5, 1)), color=ACCENT),
                    text("Body", "Win more levels to earn the cash for this car.", 26, box(0, 20, 620, 120)),
                    # Not shown by this screen; laid out beside OK for a screen that shows it.
                    btn("Video", "Watch a video", box(-230, 70, 220, 70, anchor=(0.5, 0)), "ShowRewardedVideo",
                        size=24, active=False),
                    btn("Close", "OK", box(0, 70, 200, 70, anchor=(0.5, 0)), "DeactivePanel",
                        root + "/NotEnoughCash"),
                ]),
            ], active=False),
        ]),
    ])


# ---------------------------------------------------------------------------------- loading screen

def loading_canvas(title, tip):
    """A loading screen's canvas: its title, a tip and the progress bar at "Canvas/Bar/Fill"."""
    return canvas_root("Canvas", [], [
        image("Backdrop", "", stretch(), color=NIGHT),
        text("Title", title, 56, box(0, 120, 800, 90), color=ACCENT),
        text("Tip", tip, 26, box(0, 130, 1100, 50, anchor=(0.5, 0)), color=DIM),
        image("Bar", "menu/bar", box(0, -40, 800, 36), color=PANEL, raycast=False, children=[
            image("Fill", "menu/bar", stretch(), color=ACCENT, raycast=False, type="Filled",
                  fillMethod="Horizontal", fillAmount=0),
        ]),
    ])


def loading():
    return scene("The loading screen: the large banner, the gameplay scene loading with a progress bar, "
                 "one interstitial past half way.", [
        obj("Loading", [comp("Loading", progressBar="Canvas/Bar/Fill")]),
        camera(music=False),
        loading_canvas("Loading...", "Tip: the faster you finish, the more medals you earn."),
    ])


# ---------------------------------------------------------------------------------- output

def outputs():
    return {
        SCENES / "Splash.json": splash(),
        SCENES / "MainMenu.json": main_menu(),
        SCENES / "MissionSelection.json": mission_selection(),
        SCENES / "LevelSelection.json": level_selection(),
        SCENES / "VehicleSelection.json": vehicle_selection(),
        SCENES / "Loading.json": loading(),
        TEMPLATES / "CustomLoadingPanel.json": custom_loading_panel(),
    }


def write_outputs(files, argv, generator):
    """Writes each document of `files` (path: document), or with --check in `argv` only reports
    the ones on disk that differ; `generator` names the script to run in that report."""
    check = "--check" in argv
    stale = []
    for path, doc in files.items():
        text_out = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
        if check:
            if not path.exists() or path.read_text() != text_out:
                stale.append(str(path.relative_to(ROOT)))
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text_out)
        print("wrote", path.relative_to(ROOT))
    if stale:
        print(f"out of date (run {generator}):", ", ".join(stale))
        return 1
    return 0


def main(argv):
    return write_outputs(outputs(), argv, "tools/gen-scenes/menus.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
