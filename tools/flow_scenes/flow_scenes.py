#!/usr/bin/env python3
"""Writes the scenes of the game's loop outside the missions: the start-up scene with the studio
logo, the privacy dialog, the loaders, the main menu with its showroom and the two steering
offers. Layouts are fractions of the screen; pictures come from the art pipeline at LD/MD/HD."""

import argparse
import json
import os

LANGS = ("English", "German", "French", "Russian")


def caption(*alts):
    """Caption records; each alt is (en, de, fr, ru) or one text for all languages."""
    out = []
    for alt in alts:
        if isinstance(alt, str):
            alt = (alt, "", "", "")
        out.append(dict(zip(LANGS, alt)))
    return {"alts": out}


def text_button(name, alts, x, y, font="Menu", color="#ffffff", side="Left", z=10, distance=0.6,
                speed=3.0, shown=False):
    return {
        "name": name,
        "transform": {"scale": [0, 0, 1]},
        "components": [
            {"type": "ScreenText", "fields": {"anchor": "MiddleCenter", "alignment": "Center"}},
            {"type": "MenuTextButton", "fields": {
                "caption": caption(*alts),
                "Position": {"x": x, "y": y, "zOrder": z},
                "FontColor": color,
                "FontName": font,
                "ShowForPlacing": shown,
                "shwubbleParameter": {"fromToSide": side, "DriveSpeed": speed,
                                      "DistanceInPercent": distance, "CallOffset": 0.0},
            }},
        ],
    }


def fitted(name, picture, x, y, z=1, pivot=(0.5, 0.5), offset=(0, 0), screen_size=None, color=None,
           active=True, enabled=True, extra=None, screen_offset=(0, 0), language=False):
    """A screen texture sized by ScreenFit: the picture at its class size, or stretched."""
    fit = {"Picture": picture, "pivot": list(pivot), "pixelOffset": list(offset), "screenOffset": list(screen_offset),
           "LanguageCheck": language}
    if screen_size is not None:
        fit.update({"mode": "Screen", "size": list(screen_size)})
    tex = {"type": "ScreenTexture", "enabled": enabled}
    if color is not None:
        tex["fields"] = {"color": list(color)}
    obj = {"name": name, "active": active, "transform": {"position": [x, y, z], "scale": [0, 0, 1]},
           "components": [tex, {"type": "ScreenFit", "fields": fit}]}
    if extra:
        obj["components"].extend(extra)
    return obj


def hud(name, stem, x, y, anchor="Center", z=10, text=None, blend="DefaultOutside", outside=1.0,
        sound=None, custom=None):
    """A HudElement over an Interface picture (LD/HD), optionally with a number label."""
    texture = {"LdName": stem + "_LD", "HdName": stem + "_HD"}
    if custom:
        texture.update({"mode": "UseCustomSizes", "CustomLdSizeInPx": custom[0], "CustomHdSizeInPx": custom[1]})
    fields = {
        "texture": texture,
        "position": {"anchor": anchor, "x": x, "y": y, "zOrder": z, "blendMode": blend,
                     "outsideFactor": outside, "waitTime": 0},
    }
    if text is not None:
        fields["enableAttachedText"] = True
        fields["attachedText"] = text
    comps = [{"type": "ScreenTexture"}, {"type": "HudElement", "fields": fields}]
    return {"name": name, "transform": {"scale": [0, 0, 1]}, "components": comps}


def fade_with(text_path, alpha=0.5):
    return {"type": "FadeWithText", "fields": {"Source": text_path, "alpha": alpha}}


def camera(name="cam", background=(0.03, 0.05, 0.12, 1), extra=None, position=(0, 1, -10), rotation=(0, 0, 0),
           fov=40):
    comps = [
        {"type": "Camera", "fields": {"fieldOfView": fov, "nearClipPlane": 0.3, "farClipPlane": 200,
                                      "clearFlags": "SolidColor", "backgroundColor": list(background)}},
        {"type": "AudioListener"},
    ]
    if extra:
        comps.extend(extra)
    return {"name": name, "tag": "MainCamera",
            "transform": {"position": list(position), "rotation": list(rotation)}, "components": comps}


def backdrop(name="Backdrop"):
    return fitted(name, "Interface/menu_background", 0.5, 0.5, z=0, screen_size=(1, 1))


# ---------------------------------------------------------------------------------------------
# Start-up: the studio logo over its jingle.

def startup_scene(settings):
    logo = {
        "name": "_teaser",
        "components": [
            {"type": "TeaserController", "fields": {"setBackLink": settings.get("setBackLink", "GooglePlay")}},
            {"type": "QxLogoController", "fields": {
                "Icon": "Logo/Icon", "Glow": "Logo/Glow", "FxA": "Logo/FxA", "FxB": "Logo/FxB",
                "TypeA": "Logo/TypeA", "TypeB": "Logo/TypeB",
                "GlowColA": [0.5, 0.42, 0.2, 0.25], "GlowColB": [0.55, 0.5, 0.3, 0.6],
                "Audio": "Jingle"}},
        ],
    }
    layers = {
        "name": "Logo",
        "children": [
            fitted("Glow", "Interface/logo_glow", 0.5, 0.58, z=1),
            fitted("FxA", "Interface/logo_fx_a", 0.5, 0.58, z=2, color=(0.5, 0.5, 0.5, 0)),
            fitted("FxB", "Interface/logo_fx_b", 0.5, 0.58, z=3, color=(0.5, 0.5, 0.5, 0)),
            fitted("Icon", "Interface/logo_icon", 0.5, 0.58, z=4),
            fitted("TypeA", "Interface/logo_type_a", 0.5, 0.3, z=5, color=(0.5, 0.5, 0.5, 0)),
            fitted("TypeB", "Interface/logo_type_b", 0.5, 0.21, z=5, color=(0.5, 0.5, 0.5, 0)),
        ],
    }
    jingle = {"name": "Jingle", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/logo_jingle", "playOnAwake": True, "volume": 1.0}},
        {"type": "AudioLevelMeter"},
    ]}
    # the full-screen mode starts with the launch and lives on through every scene
    immersive = {"prefab": "Prefabs/Ads/ImmersiveMode"}
    return {"objects": [camera(background=(0.02, 0.03, 0.07, 1)), logo, layers, jingle, immersive]}


# ---------------------------------------------------------------------------------------------
# The privacy and terms dialog.

WINDOW = (0.86, 0.66)  # the text window of the privacy dialog, in screen fractions


def policy_scene(settings):
    controller = {"type": "PolicyController", "fields": {
        "Headline": "Dialog/Headline", "Header": "Dialog/Header", "ScrollBar": "Dialog/ScrollBar",
        "ScrollBucket": "Dialog/ScrollBucket", "ScrollBackground": "Dialog/ScrollBackground",
        "txField": "Dialog/Text", "Agree": "Dialog/Agree", "Info": "Dialog/Info"}}
    faded = (0.5, 0.5, 0.5, 0)
    dialog = {
        "name": "Dialog",
        "children": [
            fitted("ScrollBackground", "Interface/policy_background", 0.5, 0.52, z=1, color=faded,
                   screen_size=WINDOW),
            fitted("Header", "Interface/policy_header", 0.5, 1.0, z=2, pivot=(0.5, 1), screen_size=(1, 0.14),
                   color=faded),
            fitted("Headline", "Interface/policy_headline", 0.5, 0.93, z=3, color=faded, language=True),
            fitted("ScrollBar", "Interface/policy_scrollbar", 0.5, 0.52, z=2, color=faded, screen_size=(0, 0.58)),
            # the controller moves the thumb from the window's centre down by 0.715 of its height;
            # drawn a quarter of the screen higher, it runs inside the window
            fitted("ScrollBucket", "Interface/policy_bucket", 0.5, 0.52, z=3, color=faded, offset=(0, 0),
                   screen_offset=(0, 0.25)),
            # the controller puts the buttons on the window's lower corners: agree hangs below
            # the right one, more information below the left one
            fitted("Agree", "Interface/policy_agree", 0.5, 0.1, z=2, color=faded, pivot=(1, 1), language=True),
            fitted("Info", "Interface/policy_info", 0.5, 0.1, z=2, color=faded, pivot=(0, 1), language=True),
            {"name": "Text", "transform": {"position": [0.5, 0.485, 4], "scale": [0, 0, 1]},
             "components": [{"type": "ScreenText", "fields": {
                 "anchor": "MiddleCenter", "alignment": "Left",
                 "richText": True, "color": [0, 0, 0, 0], "lineSpacing": 1.0}},
                 # fifteen lines and their headings fill the window at every class
                 {"type": "ClassFont", "fields": {"FontName": "Text", "ldSize": 11, "mdSize": 18, "hdSize": 24}}]},
        ],
    }
    base = fitted("base", "Interface/policy_base", 0.5, 0.52, z=2, color=(0.5, 0.5, 0.5, 0.5), screen_size=WINDOW)
    return {"objects": [camera(background=(0.04, 0.04, 0.04, 0.5), extra=[controller]), base, dialog]}


# ---------------------------------------------------------------------------------------------
# The loaders: a caption counting to 100 % over the menu backdrop.

LOADING = ("Loading", "Lädt", "Chargement", "Загрузка")


def loader_scene(menu_only, count_aic, settings):
    controller = {"type": "LoadingController", "fields": {
        "LoadMenuOnly": menu_only, "applyQualityLevel": True, "UnloadAll": True, "CnAic": count_aic,
        "FontName": "Title", "caption": dict(zip(LANGS, LOADING))}}
    objects = [
        camera(),
        {"name": "_loader", "components": [controller]},
        backdrop(),
        fitted("Title", "UI/Menu/title", 0.5, 0.62, z=2),
        fitted("Shade", "Interface/load_overlay", 0.5, 0.25, z=1, screen_size=(1, 0.16),
               color=(0.5, 0.5, 0.5, 0.35)),
    ]
    return {"objects": objects}


# ---------------------------------------------------------------------------------------------
# The steering offers.

def steer_scene(switch_to, picture):
    objects = [
        camera(),
        backdrop(),
        fitted("Question", picture, 0.5, 0.5, z=2),
        {"name": "_steering", "components": [{"type": "CheckSteeringMenu", "fields": {"SwitchTo": switch_to}}]},
    ]
    return {"objects": objects}


# ---------------------------------------------------------------------------------------------
# The tutorial's offer after the first agreement: its notice, then the question (yes plays the
# tutorial, skip goes on to the menu's loader).

def tutorial_offer_scene():
    return {"objects": [camera(), backdrop(), {"prefab": "Prefabs/Tutorial/TutorialFirstScreen"}]}


# ---------------------------------------------------------------------------------------------
# The main menu.

CARS = ("Common", "Cargo", "Strong", "Rapid", "Law", "Bolt")
BACK = ("Back", "Zurück", "Retour", "Назад")
AMBER = "#ffcf5c"


def main_menu_objects():
    screen = {"name": "MainMenu", "children": [
        fitted("Title", "UI/Menu/title", 0.5, 0.83, z=5, color=(0.5, 0.5, 0.5, 0),
               extra=[fade_with("MainMenu/Start")]),
        text_button("Start", [("Play", "Spielen", "Jouer", "Играть")], 0.5, 0.58, font="Title", color=AMBER,
                    side="Left"),
        text_button("Options", [("Options", "Optionen", "Options", "Настройки")], 0.5, 0.46, side="Right"),
        text_button("Credits", [("Credits", "Mitwirkende", "Crédits", "Авторы")], 0.5, 0.36, side="Left"),
        text_button("Exit", [("Exit", "Beenden", "Quitter", "Выход")], 0.5, 0.26, side="Right"),
        {"name": "Version", "transform": {"position": [0.01, 0.02, 20], "scale": [0, 0, 1]},
         "components": [{"type": "ScreenText", "fields": {
             "anchor": "LowerLeft", "alignment": "Left", "color": [0.8, 0.85, 1, 0.8]}},
             {"type": "ClassFont", "fields": {"FontName": "Mono", "ldSize": 10, "mdSize": 14}}]},
        hud("More", "more_games", 0.985, 0.03, anchor="BottomRight", z=12),
        # the promotion picture hangs below and left of this point and takes its colour, so it
        # comes and goes with the main menu; the point itself has no size
        {"name": "PromoAnchor", "transform": {"position": [0.95, 0.66, 12], "scale": [0, 0, 1]},
         "components": [{"type": "ScreenTexture", "fields": {"texture": "Interface/load_overlay_LD",
                                                             "pixelInset": [0, 0, 0, 0],
                                                             "color": [0.5, 0.5, 0.5, 0]}},
                        fade_with("MainMenu/Start")]},
        # left of the more-games button and clear of it: 0.13 of the width holds the larger of
        # the two pictures (96 px at 800 px, 206 px at 1920 px) with a few pixels between them
        hud("Fakkebuk", "social", 0.855, 0.03, anchor="BottomRight", z=12),
    ]}
    return screen


OPTION_ROWS = [
    ("MusicMenu", ("Music", "Musik", "Musique", "Музыка"),
     [("Off", "Aus", "Non", "Выкл."), ("On", "An", "Oui", "Вкл.")]),
    ("Quality", ("Graphics", "Grafik", "Graphismes", "Графика"),
     [("Fastest", "Schnellste", "Rapide", "Минимум"), ("Fast", "Schnell", "Normal", "Низкая"),
      ("Good", "Gut", "Bon", "Хорошая"), ("Beautiful", "Schön", "Superbe", "Высокая")]),
    ("MirrorHud", ("Controls side", "Steuerung", "Côté commandes", "Сторона"),
     [("Normal", "Normal", "Normal", "Обычная"), ("Mirrored", "Gespiegelt", "Inversé", "Зеркально")]),
    ("InputHud", ("Steering", "Lenkung", "Direction", "Руль"),
     [("Wheel", "Lenkrad", "Volant", "Руль"), ("Tilt", "Neigen", "Inclinaison", "Наклон"),
      ("Arrows", "Pfeile", "Flèches", "Стрелки")]),
    ("Difficulty", ("Difficulty", "Schwierigkeit", "Difficulté", "Сложность"),
     [("Easy", "Leicht", "Facile", "Легко"), ("Normal", "Normal", "Normal", "Средне"),
      ("Hard", "Schwer", "Difficile", "Сложно")]),
    ("Cam", ("Camera", "Kamera", "Caméra", "Камера"),
     [("Far", "Weit", "Loin", "Дальняя"), ("Near", "Nah", "Près", "Ближняя"), ("Top", "Oben", "Dessus", "Сверху")]),
    ("AutoRev", ("Reverse view", "Rückwärtsblick", "Vue arrière", "Вид назад"),
     [("Off", "Aus", "Non", "Выкл."), ("On", "An", "Oui", "Вкл.")]),
    ("Sensors", ("Parking sensors", "Parksensoren", "Radar de recul", "Парктроник"),
     [("Off", "Aus", "Non", "Выкл."), ("On", "An", "Oui", "Вкл.")]),
]


def options_objects():
    children = [fitted("Panel", "Interface/menu_panel", 0.5, 0.5, z=2, screen_size=(0.62, 0.9),
                       color=(0.5, 0.5, 0.5, 0), extra=[fade_with("Options/Back")])]
    top, step = 0.86, 0.07
    for i, (name, label, values) in enumerate(OPTION_ROWS):
        y = top - i * step
        children.append(text_button(name, [label], 0.37, y, side="Left"))
        children.append(text_button(name + "Switch", values, 0.66, y, color=AMBER, side="Right"))
    y = top - len(OPTION_ROWS) * step
    children.append(text_button("SetControlSize", [("Control size", "Steuerungsgröße", "Taille des commandes",
                                                    "Размер кнопок")], 0.5, y, side="Left"))
    children.append(text_button("Tutorial", [("Tutorial", "Tutorial", "Didacticiel", "Обучение")], 0.5, y - step,
                                side="Right"))
    children.append(text_button("Back", [BACK], 0.5, y - 2 * step, color=AMBER, side="Bottom", distance=0.3))
    return {"name": "Options", "children": children}


def control_objects():
    def size_button(name, y, caption_text):
        return {"name": name, "children": [
            fitted("Graphic", "Interface/spin_area", 0.5, y, z=12, active=True, enabled=False),
            {"name": "Value", "transform": {"position": [0.5, y, 13], "scale": [0, 0, 1]},
             "components": [{"type": "ScreenText", "enabled": False, "fields": {
                 "anchor": "MiddleCenter", "alignment": "Center", "color": [1, 1, 1, 1]}},
                 {"type": "ClassFont", "fields": {"FontName": "Menu"}}]},
            dict(text_button("Caption", [caption_text], 0.5, y + 0.1, font="Menu", shown=True),
                 components=text_button("Caption", [caption_text], 0.5, y + 0.1, font="Menu", shown=True)[
                     "components"] + [fade_with("ControlSize/Back", 1.0)]),
        ]}

    node = {"type": "SetupControlSizes", "fields": {
        "ButtonScaleButtons": {"Graphic": "ControlSize/PedalSize/Graphic", "Message": "ControlSize/PedalSize/Value"},
        "ButtonScaleWheel": {"Graphic": "ControlSize/WheelSize/Graphic", "Message": "ControlSize/WheelSize/Value"},
        "Gas": "ControlSize/Gas", "Brake": "ControlSize/Brake", "Reverse": "ControlSize/Reverse",
        "Wheel": {"texture": "Interface/steering_wheel_HD"}}}
    pedal = {"type": "ScreenTexture", "enabled": False}
    return {"name": "ControlSize", "components": [node], "children": [
        size_button("PedalSize", 0.7, ("Pedal size", "Pedalgröße", "Taille des pédales", "Размер педалей")),
        size_button("WheelSize", 0.46, ("Wheel size", "Lenkradgröße", "Taille du volant", "Размер руля")),
        {"name": "Gas", "transform": {"position": [0.92, 0.2, 10], "scale": [0, 0, 1]},
         "components": [dict(pedal, fields={"texture": "Interface/pedal_throttle_HD"})]},
        {"name": "Brake", "transform": {"position": [0.77, 0.2, 10], "scale": [0, 0, 1]},
         "components": [dict(pedal, fields={"texture": "Interface/pedal_brake_HD"})]},
        {"name": "Reverse", "transform": {"position": [0.62, 0.2, 10], "scale": [0, 0, 1]},
         "components": [dict(pedal, fields={"texture": "Interface/pedal_reverse_HD"})]},
        text_button("Back", [BACK], 0.5, 0.08, color=AMBER, side="Bottom", distance=0.3),
    ]}


def credits_objects():
    return {"name": "Credits", "children": [
        text_button("header", [("Made by", "Gemacht von", "Réalisé par", "Сделано")], 0.5, 0.86, font="Title",
                    color=AMBER, side="Left"),
        text_button("names", [("Quillon Studios team", "Das Team von Quillon Studios",
                               "L'équipe de Quillon Studios", "Команда Quillon Studios")], 0.5, 0.77, side="Right"),
        text_button("stHeader", [("Sound and art", "Ton und Grafik", "Son et images", "Звук и графика")],
                    0.5, 0.65, font="Title", color=AMBER),
        text_button("stNames", [("Made with our own tools", "Mit eigenen Werkzeugen gemacht",
                                 "Faits avec nos propres outils", "Сделаны нашими инструментами")], 0.5, 0.56),
        text_button("disclaimer", [("All cars are free artistic interpretations.",
                                    "Alle Autos sind freie künstlerische Nachbildungen.",
                                    "Toutes les voitures sont des interprétations libres.",
                                    "Все машины — свободные художественные образы.")], 0.5, 0.44, font="Text",
                    side="Bottom", distance=0.4),
        fitted("logoA", "Interface/credits_logo_a", 0.3, 0.26, z=10),
        fitted("logoB", "Interface/credits_logo_b", 0.5, 0.26, z=10),
        fitted("logoC", "Interface/credits_logo_c", 0.7, 0.26, z=10),
        text_button("back", [BACK], 0.5, 0.08, color=AMBER, side="Bottom", distance=0.3),
    ]}


def rank_label(offset=62):
    return {"anchor": "MiddleLeft", "xPixelOffset": offset, "yPixelOffset": 0, "FontName": "Hud"}


def car_selection_objects():
    return {"name": "CarSelection", "children": [
        text_button("carName", [CARS[0]], 0.5, 0.9, font="Title", side="Top", distance=0.3),
        text_button("previous", [("<", "<", "<", "<")], 0.07, 0.5, font="Title", color=AMBER, side="Left",
                    distance=0.3),
        text_button("next", [(">", ">", ">", ">")], 0.93, 0.5, font="Title", color=AMBER, side="Right",
                    distance=0.3),
        text_button("start", [("Choose", "Wählen", "Choisir", "Выбрать"),
                              ("Locked", "Gesperrt", "Verrouillée", "Закрыто")], 0.5, 0.13, font="Title",
                    color=AMBER, side="Bottom", distance=0.4),
        text_button("locked", [(" stars needed", " Sterne nötig", " étoiles requises", " звёзд нужно"),
                               (" stars needed to unlock", " Sterne zum Freischalten",
                                " étoiles pour débloquer", " звёзд для открытия")], 0.5, 0.23, font="Text",
                    side="Bottom", distance=0.4),
        text_button("back", [BACK], 0.08, 0.06, color=AMBER, side="Left", distance=0.3),
        hud("rankBase", "rank_star", 0.03, 0.96, anchor="TopLeft", z=12, text=rank_label()),
        hud("rankRequired", "rank_star", 0.03, 0.96, anchor="TopLeft", z=12, text=rank_label()),
    ]}


def theme_objects():
    # caption 1 holds the English text for a language whose caption 0 is empty
    theme_lock = (("stars to unlock", "Sterne zum Freischalten", "étoiles pour débloquer", "звёзд для открытия"),
                  ("stars to unlock", "", "", ""))
    return {"name": "ThemeSelection", "children": [
        text_button("title", [("Choose the place", "Wähle den Ort", "Choisis le lieu", "Выбери место")],
                    0.5, 0.88, font="Title", side="Top", distance=0.3),
        text_button("lockText", list(theme_lock), 0.72, 0.21, font="Text", side="Bottom", distance=0.4),
        text_button("back", [BACK], 0.08, 0.06, color=AMBER, side="Left", distance=0.3),
        hud("underlay", "selection_underlay", 0.5, 0.5, z=4, blend="None"),
        hud("carpark", "theme_carpark", 0.28, 0.52, z=8),
        hud("channel", "theme_channel", 0.72, 0.52, z=8),
        hud("rankCarpark", "rank_star", 0.25, 0.21, z=9, text=rank_label()),
        hud("rankChannel", "rank_star", 0.69, 0.21, z=9, text=rank_label()),
    ]}


def mission_objects():
    # a tile shows its base only while the mission page shows it (the base is its glow)
    tiles = []
    for k, letter in enumerate("ABCDEF"):
        col, row = k % 3, k // 3
        x = 0.3 + col * 0.2
        y = 0.62 - row * 0.3
        tiles.append({"prefab": "Prefabs/Gui/mission_tile", "name": "Tile" + letter,
                      "overrides": {".": {"components": {"HudElement": {"fields": {"position": {
                          "anchor": "Center", "x": x, "y": y, "zOrder": 10}}}}}}})
    return {"name": "MissionSelection", "children": [
        text_button("name", [("", "", "", ""), ("Missions", "Missionen", "Missions", "Миссии")], 0.5, 0.9,
                    font="Title", side="Top", distance=0.3),
        text_button("previous", [("<", "<", "<", "<")], 0.07, 0.47, font="Title", color=AMBER, side="Left",
                    distance=0.3),
        text_button("next", [(">", ">", ">", ">")], 0.93, 0.47, font="Title", color=AMBER, side="Right",
                    distance=0.3),
        text_button("back", [BACK], 0.08, 0.06, color=AMBER, side="Left", distance=0.3),
    ] + tiles}


def showroom_objects():
    objects = []
    stage = {"name": "Stage", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "fields": {"size": [120, 1, 40]}}],
             "children": [{"name": "Surface", "transform": {"position": [0, 0.5, 0], "scale": [120, 1, 40]},
                           "components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/Props/shadow_blob"}},
                                          {"type": "MeshRenderer",
                                           "fields": {"materials": ["Materials/Carpark/floor_concrete"]}}]}]}
    objects.append(stage)
    points = {"name": "Points", "children": [
        {"name": "Menu_Cam", "transform": {"position": [0, 6, -14]}},
        {"name": "Menu_Tar", "transform": {"position": [0, 1, 6]}},
    ]}
    for i, car in enumerate(CARS):
        x = (i - 2.5) * 14.0
        points["children"] += [
            {"name": car + "_Spawn", "transform": {"position": [x, 1.2, 0]}},
            {"name": car + "_Store", "transform": {"position": [x, -30, 0]}},
            {"name": car + "_Cam", "transform": {"position": [x + 4.6, 2.1, 6.2]}},
            {"name": car + "_Tar", "transform": {"position": [x + 1.5, 0.9, 0.6]}},
        ]
        # a showroom car stands still: no driver, no engine sound
        quiet = {t: {"enabled": False} for t in ("AxisCarController", "InputSwitch", "MobileCarController",
                                                  "CarBehavior", "CarSoundController")}
        objects.append({"prefab": "Prefabs/Cars/" + car, "name": "Show_" + car,
                        "transform": {"position": [x, -30, 0]},
                        "overrides": {"Car": {"components": quiet}}})
    objects.append(points)
    return objects


def entries():
    out = [{"name": "Menu", "CamPos": "Points/Menu_Cam", "TarPos": "Points/Menu_Tar"}]
    for car in CARS:
        out.append({"name": car, "visual": "Show_" + car, "rigidbody": "Show_" + car + "/Car",
                    "shadow": "Show_" + car + "/Car/shadow",
                    "spawnPoint": "Points/" + car + "_Spawn", "storePoint": "Points/" + car + "_Store",
                    "CamPos": "Points/" + car + "_Cam", "TarPos": "Points/" + car + "_Tar"})
    return out


def menu_scene(settings):
    opts = {r[0]: "Options/" + r[0] for r in OPTION_ROWS}
    opts.update({r[0] + "Switch": "Options/" + r[0] + "Switch" for r in OPTION_ROWS})
    opts.update({"SetControlSize": "Options/SetControlSize", "Tutorial": "Options/Tutorial", "Back": "Options/Back"})
    tiles = {"mButton" + c: "MissionSelection/Tile" + c for c in "ABCDEF"}
    mission = {"overlay": "Interface/menu_overlay_LD", "name": "MissionSelection/name",
               "back": "MissionSelection/back", "previous": "MissionSelection/previous",
               "next": "MissionSelection/next"}
    mission.update(tiles)
    controller = {"type": "MainMenuController", "fields": {
        "Version": settings["version"], "BlendInOffset": 0.12, "MenuOutTime": 0.3, "Music": "Music",
        "versionNotice": settings["versionNotice"], "laa": settings.get("usageReportBase", ""),
        "mainMenu": {k: "MainMenu/" + k for k in ("Start", "Options", "Credits", "Exit", "Version", "More",
                                                    "Fakkebuk")},
        "optionMenu": opts,
        "controlMenu": {"Back": "ControlSize/Back", "Node": "ControlSize"},
        "creditsMenu": {k: "Credits/" + k for k in ("header", "names", "stHeader", "stNames", "disclaimer",
                                                      "back", "logoA", "logoB", "logoC")},
        "carSelectionMenu": {k: "CarSelection/" + k for k in ("carName", "next", "previous", "start", "locked",
                                                               "back", "rankBase", "rankRequired")},
        "themeMenu": {k: "ThemeSelection/" + k for k in ("title", "lockText", "back", "underlay", "carpark",
                                                          "channel", "rankCarpark", "rankChannel")},
        "MissionMenu": mission,
        "entry": entries(),
        "camTarget": "Points/CamTarget",
    }}
    rig = camera("MenuCam", background=(0.16, 0.22, 0.36, 1), position=(0, 6, -14), fov=45,
                 extra=[controller])
    music = {"name": "Music", "tag": "Music", "components": [
        {"type": "AudioSource", "fields": {"clip": "Sounds/music_menu_loop", "playOnAwake": True, "volume": 0.0,
                                           "loop": True}}]}
    sun = {"name": "Sun", "transform": {"rotation": [45, 215, 0]},
           "components": [{"type": "Light", "fields": {"type": "Directional", "color": [1.0, 0.96, 0.9],
                                                         "intensity": 0.85}}]}
    ads = {"name": "_ads", "components": [
        {"type": "BannerAd", "fields": {"MyAdUnit": settings["bannerAdUnitId"]}},
        {"type": "qxSuperAd", "fields": {"AdMode": "SmartRefAlign", "ReferenceField": "MainMenu/PromoAnchor",
                                         "aa": settings.get("promotionQuery", ""),
                                         "aar": settings.get("promotionBase", ""),
                                         "laa": settings.get("usageReportBase", "")}},
    ]}
    # the full-screen mode lives on from the start-up scene; this one is for a menu opened by name,
    # and on its own object, since a second one removes its object along with itself
    immersive = {"prefab": "Prefabs/Ads/ImmersiveMode"}
    objects = [rig, {"name": "CamTarget", "transform": {"position": [0, 1, 6]}}, sun, music, ads, immersive,
               main_menu_objects(), options_objects(), control_objects(), credits_objects(),
               car_selection_objects(), theme_objects(), mission_objects()]
    objects += showroom_objects()
    # the camera target lives among the showroom points so that entry paths stay together
    objects[-1]["children"].append(objects.pop(1))
    return {"objects": objects}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--settings", required=True, help="the build settings of the menus")
    parser.add_argument("--ads", required=True, help="the build's ad settings (ad unit ids)")
    parser.add_argument("--out", required=True, help="generated content root")
    args = parser.parse_args()
    with open(args.settings, encoding="utf-8") as f:
        settings = json.load(f)
    with open(args.ads, encoding="utf-8") as f:
        settings["bannerAdUnitId"] = json.load(f)["bannerAdUnitId"]
    scenes = {
        "startup": startup_scene(settings),
        "loader_policy": policy_scene(settings),
        "loader": loader_scene(False, True, settings),
        "loader_aml": loader_scene(True, False, settings),
        "loader_mm": loader_scene(True, False, settings),
        "menu": menu_scene(settings),
        "tutorial_offer": tutorial_offer_scene(),
        "_changeSteer_wheel": steer_scene("Wheel", "UI/Menu/steer_offer_wheel"),
        "_changeSteer_arrow": steer_scene("Arrows", "UI/Menu/steer_offer_arrows"),
    }
    folder = os.path.join(args.out, "Scenes")
    os.makedirs(folder, exist_ok=True)
    for name, scene in scenes.items():
        path = os.path.join(folder, name + ".json")
        text = json.dumps(scene, indent=1, ensure_ascii=False) + "\n"
        # unchanged scenes keep their time stamps, so nothing downstream rebuilds
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
