#!/usr/bin/env python3
"""Writes the list-based level menu and the graphics options screen as scene data:

  data/scenes/LevelList.json        the level list (ten tiles from the level table), its windows
                                    and dialogs, and the options screen
  data/templates/menus/LevelTile.json   one level tile

The titles and briefs come from the gameplay scene's level table (tools/gen-scenes/gameplay.py),
the widgets from the menu helpers (tools/gen-scenes/menus.py). options_screen() is also placed
in the main menu by menus.py. Run it from anywhere:

  python3 tools/gen-scenes/level_list.py [--check]

--check writes nothing and fails when a file on disk differs from what would be written.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import gameplay  # noqa: E402
from menus import (ACCENT, BANNER_STRIP, BUTTON, CLICK, DIM, LIGHT, NIGHT, PANEL, SCENES, SHADE, TEMPLATES,  # noqa: E402
                   box, button, camera, canvas_root, comp, custom_loading_canvas, handler, image, obj, rect,
                   slider, sound_source, stretch, text, write_outputs)

ROOT_NAME = "LevelList"
TILE = "menus/LevelTile"
QUALITY_NAMES = ["Very low", "Low", "Medium", "High", "Very high", "Ultra"]
RESOLUTIONS = ["1280x720", "1600x900", "1920x1080"]
STORE_URL = "https://play.google.com/store/apps/dev?id=corvane.games"


def preview_sprite(n):
    return f"preview/level{n}"


def level_entries():
    """One level entry per level of the gameplay scene's table, in level order."""
    out = []
    for n, f in enumerate(gameplay.LEVEL_FUNCS):
        spec = f(f"Levels/Level{n}") if f.__code__.co_argcount else f()
        brief = spec["brief"]
        out.append({
            "LevelNumber": n, "LevelName": "Loading", "Title": f"{n + 1}. {spec['name']}",
            "Description": brief["line1"], "Preview": preview_sprite(n),
            "LongDescription": f"{brief['Story']}\n\n{brief['line1']} {brief['line2']}",
        })
    return out


def level_tile():
    return {"comment": "One tile of the level list: title, short description and preview; picking it "
                       "shows the level's brief and checks its lock.",
            "objects": [obj("LevelTile", [
                rect(), comp("Image", sprite="menu/level_card", color=BUTTON),
                comp("Button", onClick=[handler("LevelTile", "LevelTile", "Select")]),
                comp("LevelTile", title_text="LevelTile/Title", description_text="LevelTile/Description",
                     preview_image="LevelTile/Preview"),
            ], [
                image("Preview", "", rect((0.05, 0.38), (0.95, 0.95)), color=LIGHT, raycast=False),
                text("Title", "", 20, rect((0.04, 0.2), (0.96, 0.37)), color=ACCENT),
                text("Description", "", 14, rect((0.04, 0.02), (0.96, 0.2)), color=DIM),
            ])]}


# ---------------------------------------------------------------------------------- options screen

def option_row(holder, name, label, y, choices, width=560):
    """A label and a button group of `choices`; the group is `holder`/Panel/Window/`name`."""
    group_path = f"{holder}/Panel/Window/{name}"
    step = width / len(choices)
    buttons = [button(f"C{i}", c, box(-width / 2 + step * (i + 0.5), 0, step - 8, 44), [
        handler(group_path, "ButtonGroup", "Select", i)], size=18) for i, c in enumerate(choices)]
    return [
        text(name + "Label", label, 22, box(-330, y, 200, 44), color=DIM, align="MiddleLeft"),
        obj(name, [box(110, y, width, 44),
                   comp("ButtonGroup", buttons=[f"{group_path}/C{i}" for i in range(len(choices))])], buttons),
    ]


def options_screen(holder, on_applied=(), after_apply=(), after_close=()):
    """The options window: `holder` is its always-active object (path from the file's roots) that
    carries the OptionsScreen; `on_applied` are the screen's handlers once the options are stored;
    `after_apply` and `after_close` are further handlers of the apply and back buttons."""
    win = f"{holder}/Panel/Window"
    rows = []
    for name, label, y, choices in (
            ("Quality", "Quality", 210, QUALITY_NAMES),
            ("Anisotropic", "Texture filter", 158, ["Off", "On", "Forced"]),
            ("AntiAliasing", "Anti-aliasing", 106, ["Off", "2x", "4x", "8x"]),
            ("VSync", "Vertical sync", 54, ["Off", "Every frame", "Half rate"]),
            ("SkinWeights", "Skinning", 2, ["1 bone", "2 bones", "4 bones"]),
            ("Resolution", "Window size", -50, RESOLUTIONS),
            ("FullScreen", "Display", -102, ["Window", "Full screen"])):
        rows += option_row(holder, name, label, y, choices)
    rows += [
        text("VolumeLabel", "Volume", 22, box(-330, -154, 200, 44), color=DIM, align="MiddleLeft"),
        slider(f"{win}/Volume", "Volume", box(110, -154, 560, 44), 1, []),
    ]
    screen = comp("OptionsScreen", content=f"{holder}/Panel", sound=holder, click=CLICK,
                  quality=f"{win}/Quality", anisotropic=f"{win}/Anisotropic", anti_aliasing=f"{win}/AntiAliasing",
                  vsync=f"{win}/VSync", skin_weights=f"{win}/SkinWeights", resolution=f"{win}/Resolution",
                  full_screen=f"{win}/FullScreen", volume=f"{win}/Volume", resolutions=RESOLUTIONS,
                  on_applied=list(on_applied))
    return obj(holder.split("/")[-1], [stretch(), sound_source(), screen], [
        obj("Panel", [stretch()], [
            image("Backdrop", "", stretch(), color=SHADE),
            # Lifted a little so that Apply and Back stay clear of the banner's strip.
            image("Window", "menu/panel", box(0, 25, 1000, 620), color=PANEL, children=[
                text("Title", "Graphics and sound", 38, box(0, -40, 700, 56, anchor=(0.5, 1)), color=ACCENT),
            ] + rows + [
                button("Apply", "Apply", box(120, 50, 220, 64, anchor=(0.5, 0)),
                       [handler(holder, "OptionsScreen", "Apply")] + list(after_apply), size=28,
                       color=ACCENT, label_color=NIGHT),
                button("Back", "Back", box(-120, 50, 220, 64, anchor=(0.5, 0)),
                       [handler(holder, "OptionsScreen", "Close")] + list(after_close), size=28),
            ]),
        ], active=False),
    ])


# ---------------------------------------------------------------------------------- the level list

def level_list():
    root = ROOT_NAME
    ump = "UMP_Manager"
    windows = root + "/Windows"

    def ump_btn(name, label, layout, op, arg=None, **kw):
        return button(name, label, layout, [handler(root, ump, op, arg)], **kw)

    levels_window = obj("Levels", [stretch(), comp("LevelDetails", title_text=f"{windows}/Levels/Details/Title",
                                                   description_text=f"{windows}/Levels/Details/Brief",
                                                   preview_image=f"{windows}/Levels/Details/Preview")], [
        text("Title", "Choose your night", 52, box(0, -50, 900, 70, anchor=(0.5, 1)), color=ACCENT),
        obj("LevelPanel", [rect((0, 0), (0, 1), (40, 130), (40 + 4 * 194, -100)),
                           comp("GridLayout", columns=4, cell_size=[180, 150], spacing=[14, 14])]),
        image("Details", "menu/panel", rect((0.66, 0.24), (0.98, 0.86)), color=PANEL, children=[
            # The town as the first level starts, until a level is picked.
            image("Preview", preview_sprite(0), rect((0.06, 0.56), (0.94, 0.96)), color=LIGHT, raycast=False),
            text("Title", "Pick a level", 26, rect((0.04, 0.46), (0.96, 0.55)), color=ACCENT),
            text("Brief", "Every level is a run against the clock.", 17, rect((0.06, 0.04), (0.94, 0.45)),
                 align="UpperLeft"),
        ], raycast=False),
        ump_btn("Select", "PLAY", box(-210, BANNER_STRIP + 50, 300, 80, anchor=(1, 0)), "SelectLevel", size=40, color=ACCENT,
                label_color=NIGHT, active=False),
        ump_btn("Locked", "LOCKED", box(-210, BANNER_STRIP + 50, 300, 80, anchor=(1, 0)), "LockedDeteted", size=34, color=DIM,
                active=False),
        ump_btn("Back", "Back", box(110, BANNER_STRIP + 40, 160, 70, anchor=(0, 0)), "BackToHome"),
        button("Options", "Options", box(320, BANNER_STRIP + 40, 200, 70, anchor=(0, 0)),
               [handler(root + "/Options", "OptionsScreen", "Open"), handler(root, ump, "ChangeWindow", 2)],
               size=26),
        ump_btn("About", "About", box(530, BANNER_STRIP + 40, 160, 70, anchor=(0, 0)), "ChangeWindow", 1, size=26),
    ])
    about_window = obj("About", [stretch()], [
        image("Backdrop", "", stretch(), color=NIGHT),
        text("Title", "Nightrun", 60, box(0, -90, 900, 90, anchor=(0.5, 1)), color=ACCENT),
        text("Body", "One long night in Harlow's Crossing.\nMade by Corvane Games.", 28, box(0, 40, 900, 160)),
        ump_btn("Store", "Our games", box(-220, -120, 260, 70), "SocialButton", STORE_URL, size=26),
        ump_btn("Quit", "Quit", box(220, -120, 260, 70), "QuitApp", size=26),
        ump_btn("Back", "Back", box(110, BANNER_STRIP + 40, 160, 70, anchor=(0, 0)), "ChangeWindow", 0),
    ], active=False)
    # The options window's panel is Windows[2]: it opens over the level list.
    # Applying shows the choice at once and says so; closing the options shows the list again.
    back_to_list = [handler(root, ump, "ChangeWindow", 0)]
    options = options_screen(root + "/Options",
                             on_applied=[handler(root + "/Options", "UMP_SceneOptions", "Apply"),
                                         handler(root, ump, "ShowDialog", 0)],
                             after_apply=back_to_list, after_close=back_to_list)
    options["components"].append(comp("UMP_SceneOptions"))

    locked_panel = obj("LockedPanel", [stretch()], [
        image("Backdrop", "", stretch(), color=SHADE),
        image("Window", "menu/panel", box(0, 0, 700, 360), color=PANEL, children=[
            text("Title", "Level locked", 44, box(0, -50, 600, 60, anchor=(0.5, 1)), color=ACCENT),
            text("Body", "Finish the levels before it to open this one.", 26, box(0, 20, 620, 120)),
            ump_btn("Close", "OK", box(0, 70, 200, 70, anchor=(0.5, 0)), "CloseThisPanel", root + "/LockedPanel"),
        ]),
    ], active=False)
    notice = obj("Notice", [stretch(), comp("MenuDialog", text=root + "/Notice/Window/Body")], [
        image("Backdrop", "", stretch(), color=SHADE),
        image("Window", "menu/panel", box(0, 0, 700, 320), color=PANEL, children=[
            text("Body", "Options applied.", 30, box(0, 30, 620, 120)),
            button("Close", "OK", box(0, 60, 200, 70, anchor=(0.5, 0)),
                   [handler(root + "/Notice", "MenuDialog", "Close")]),
        ]),
    ], active=False)

    return {"comment": "The level list: ten level tiles with previews, titles and briefs from the level table, "
                       "the lock check, an about window and the graphics options screen.",
            "objects": [
                camera(),
                canvas_root(root, [
                    sound_source(),
                    comp("UMP_Manager", Levels=level_entries(),
                         Windows=[f"{windows}/Levels", f"{windows}/About", root + "/Options/Panel"],
                         Dialogs=[root + "/Notice"], LevelPrefab=TILE, LevelPanel=f"{windows}/Levels/LevelPanel",
                         MissionText=f"{windows}/Levels/Details/Title",
                         LongDescText=f"{windows}/Levels/Details/Brief",
                         LockedBtn=f"{windows}/Levels/Locked", Selectbtn=f"{windows}/Levels/Select",
                         LockedPanel=root + "/LockedPanel", ad=root, btnclick=CLICK),
                ], [
                    image("Backdrop", "", stretch(), color=NIGHT),
                    obj("Windows", [stretch()], [levels_window, about_window]),
                    options,
                    locked_panel,
                    notice,
                ]),
                custom_loading_canvas(),
            ]}


def outputs():
    return {
        SCENES / "LevelList.json": level_list(),
        TEMPLATES / "LevelTile.json": level_tile(),
    }


def main(argv):
    return write_outputs(outputs(), argv, "tools/gen-scenes/level_list.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
