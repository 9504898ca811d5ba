#!/usr/bin/env python3
"""Generates the skin's layouts (skin/xml/*.ui). Run it after changing a layout here:

    python3 skin/tools/make_layouts.py
"""
import os

from uixml import Enum, Layout, Rect, Set, Size, Spacer, Widget, document, hbox, vbox

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "xml")

BANDS = 31
CHANNELS = 6
ISO = [20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500, 630, 800, 1000,
       1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000]


def label(text, name=None, cls="caption", **props):
    w = Widget("QLabel", name, text=text, **props)
    w.dynamic("class", cls)
    return w


def button(name, text, checkable=False, cls=None, user=None, tip=None, focus=False):
    w = Widget("QPushButton", name, text=text)
    # A notice's buttons take the focus on a click too (Return answers); elsewhere only Tab
    # brings the keyboard to a control, so that a click never leaves the focus where a key would
    # change the unit, and every control is still reached without a mouse.
    w.set("focusPolicy", Enum("Qt::StrongFocus" if focus else "Qt::TabFocus"))
    if checkable:
        w.set("checkable", True)
    if cls:
        w.dynamic("class", cls)
    if user is not None:
        w.dynamic("userData", str(user))
    if tip:
        w.set("toolTip", tip)
    return w


def spoken(w, name, description=None):
    """What a screen reader says of a control its visible text does not name."""
    w.set("accessibleName", name)
    if description:
        w.set("accessibleDescription", description)
    return w


def check(name, text="", user=None, cls=None):
    w = Widget("QCheckBox", name, text=text)
    w.set("focusPolicy", Enum("Qt::TabFocus"))
    if user is not None:
        w.dynamic("userData", str(user))
    if cls:
        w.dynamic("class", cls)
    return w


def arrow_edit(name, text, user=None, on_hover=False, cls=None):
    w = Widget("UIArrowEdit", name, text=text)
    if on_hover:
        w.set("arrowsOnHover", True)
    if user is not None:
        w.dynamic("userData", str(user))
    if cls:
        w.dynamic("class", cls)
    return w


def slider(name, lo, hi, value, vertical=False, user=None, step=1, page=None):
    w = Widget("QSlider", name, minimum=lo, maximum=hi, value=value, singleStep=step,
               pageStep=page or step)
    w.set("orientation", Enum("Qt::Vertical" if vertical else "Qt::Horizontal"))
    w.set("focusPolicy", Enum("Qt::TabFocus"))
    if user is not None:
        w.dynamic("userData", str(user))
    return w


def combo(name, items, current=0, hidden_rows=None, item_names=None):
    w = Widget("QComboBox", name)
    w.items = list(items)
    w.set("currentIndex", current)
    w.set("focusPolicy", Enum("Qt::TabFocus"))
    if hidden_rows:
        w.dynamic("hiddenRows", ",".join(str(r) for r in hidden_rows))
    if item_names:
        w.dynamic("itemNames", ",".join(item_names))
    return w


def panel(name, layout, cls="panel"):
    w = Widget("QFrame", name, layout=layout)
    w.dynamic("class", cls)
    return w


def title_bar(title_name, title_text, close=True):
    parts = [label(title_text, title_name, cls="dialogTitle"), Spacer()]
    if close:
        # Escape is its key, so Tab leaves it out and walks only the window's own controls.
        parts.append(spoken(button("closebtn", "\u2715", cls="closeButton"), "${acc_close}").set(
            "focusPolicy", Enum("Qt::NoFocus")).fixed(28, 24))
    return panel(None, hbox(*parts, margins=(12, 4, 6, 4), spacing=6), cls="titleBar")


# ---------------------------------------------------------------------------------- main
SPEAKER_GROUPS = [
    ("${grp_front_left}", [(1, "${abbr_tweeter}", "${front_left_tweeter}"),
                           (2, "${abbr_midrange}", "${front_left_midrange}"),
                           (3, "${abbr_woofer}", "${front_left_woofer}"),
                           (4, "${abbr_mid_tweeter}", "${front_left_mid_twee}"),
                           (5, "${abbr_mid_woofer}", "${front_left_mid_woof}"),
                           (6, "${abbr_full}", "${front_left_full}")]),
    ("${grp_front_right}", [(7, "${abbr_tweeter}", "${front_right_tweeter}"),
                            (8, "${abbr_midrange}", "${front_right_midrange}"),
                            (9, "${abbr_woofer}", "${front_right_woofer}"),
                            (10, "${abbr_mid_tweeter}", "${front_right_mid_twee}"),
                            (11, "${abbr_mid_woofer}", "${front_right_mid_woof}"),
                            (12, "${abbr_full}", "${front_right_full}")]),
    ("${grp_rear_left}", [(13, "${abbr_tweeter}", "${rear_left_tweeter}"),
                          (14, "${abbr_woofer}", "${rear_left_woofer}"),
                          (15, "${abbr_full}", "${rear_left_full}")]),
    ("${grp_rear_right}", [(16, "${abbr_tweeter}", "${rear_right_tweeter}"),
                           (17, "${abbr_woofer}", "${rear_right_woofer}"),
                           (18, "${abbr_full}", "${rear_right_full}")]),
    ("${center}", [(19, "${abbr_tweeter}", "${center_tweeter}"),
                   (20, "${abbr_woofer}", "${center_woofer}"),
                   (21, "${abbr_full}", "${center_full}")]),
    ("${subwoofer}", [(22, "${abbr_sub_left}", "${left_subwoofer_freq}"),
                      (23, "${abbr_sub_right}", "${right_subwoofer_freq}"),
                      (24, "${abbr_sub_mono}", "${subwoofer_freq}")]),
]


def speaker_panel():
    grid = Layout("QGridLayout", hspacing=3, vspacing=3)
    for row, (group, chips) in enumerate(SPEAKER_GROUPS):
        grid.add(label(group, cls="groupLabel").fixed(62, 20), row, 0)
        for col, (n, text, tip) in enumerate(chips):
            # The chip shows a letter; a screen reader says the speaker's whole name.
            chip = spoken(button(f"speaker_{n}", text, checkable=True, cls="speakerChip",
                                 user=n, tip=tip), tip).fixed(25, 20)
            grid.add(chip, row, col + 1)
    grid.add(Spacer(), 0, 7)
    speakers = panel("panel_speakers", vbox(label("${speaker_positions}", cls="panelTitle"),
                                            Widget("QWidget", "speaker_grid", layout=grid),
                                            Spacer(False),
                                            margins=(10, 6, 10, 6), spacing=5))

    volume_row = hbox(label("${main_volume}", cls="panelTitle"), Spacer(),
                      check("main_mute", "${mute}", cls="muteCheck"),
                      arrow_edit("edit_main_volume", "-5dB", cls="valueEdit").fixed(72, 22),
                      spacing=6)
    volume = panel("panel_main_volume", vbox(
        Widget("QWidget", "main_volume_row", layout=volume_row),
        slider("slider_main_volume", -60, 6, -5).fixed(None, 20),
        margins=(10, 6, 10, 6), spacing=4))
    return Widget("QWidget", "left_column",
                  layout=vbox(speakers, volume, margins=(0, 0, 0, 0), spacing=6,
                              stretch="1,0")).fixed(250, None)


FILTER_TYPES = ["-", "${butterworth}", "${linkwitz_riley}", "${bessel}"]
SLOPES = ["${off}"] + [f"{6 * n} ${{db_per_octave}}" for n in range(1, 9)]


def filter_block(prefix, title, freq):
    grid = Layout("QGridLayout", hspacing=6, vspacing=4)
    grid.add(label(title, cls="groupLabel"), 0, 0)
    grid.add(combo(f"{prefix}_type", FILTER_TYPES, 1, hidden_rows=[0]).fixed(None, 22), 0, 1)
    grid.add(combo(f"{prefix}_slop", SLOPES, 0).fixed(None, 22), 1, 0)
    grid.add(arrow_edit(f"{prefix}_freq", f"{freq}Hz", cls="valueEdit").fixed(None, 22), 1, 1)
    return Widget("QWidget", f"{prefix}_block", layout=grid)


def right_column():
    crossover = panel("panel_crossover", vbox(
        label("${crossover}", cls="panelTitle").fixed(None, 14),
        label("CH1", "crossover_channel", cls="panelChannel").fixed(None, 16),
        filter_block("hp", "${high_pass}", 20),
        filter_block("lp", "${low_pass}", 20000),
        margins=(10, 6, 10, 6), spacing=4))
    eq_buttons = Layout("QGridLayout", hspacing=6, vspacing=4)
    eq_buttons.add(button("btn_arg_eq", "${geq_mode}", checkable=True, cls="toolButton")
                   .fixed(None, 26), 0, 0, 1, 2)
    eq_buttons.add(button("btn_bypass", "${bypass_eq}", cls="toolButton").fixed(None, 26), 1, 0)
    eq_buttons.add(button("btn_reset_eq", "${reset_eq}", cls="toolButton").fixed(None, 26), 1, 1)
    eq = panel("panel_eq_tools", vbox(label("${equalizer_title}", cls="panelTitle").fixed(None, 14),
                                      label("CH1", "eq_channel", cls="panelChannel")
                                      .fixed(None, 16),
                                      Widget("QWidget", "eq_tool_grid", layout=eq_buttons),
                                      margins=(10, 6, 10, 6), spacing=4))
    return Widget("QWidget", "right_column",
                  layout=vbox(crossover, eq, Spacer(False), spacing=4)).fixed(268, None)


def band_panel():
    grid = Layout("QGridLayout", margins=(8, 4, 8, 4), hspacing=1, vspacing=2)
    rows = [("${band}", None), ("${gain_db}", "gain"), ("", None), ("${gain_db}", None),
            ("${q_value}", None), ("${freq_hz}", None)]
    grid.add(label("${band}", cls="rowLabel").fixed(40, 16), 0, 0)
    grid.add(label("", cls="rowLabel").fixed(40, None), 1, 0)
    grid.add(label("${gain_db}", cls="rowLabel").fixed(40, 20), 2, 0)
    grid.add(label("${q_value}", cls="rowLabel").fixed(40, 20), 3, 0)
    grid.add(label("${freq_hz}", cls="rowLabel").fixed(40, 20), 4, 0)
    for b in range(BANDS):
        col = b + 1
        grid.add(check(f"pt_enable_{b}", "", user=b, cls="bandEnable").fixed(36, 16), 0, col)
        grid.add(slider(f"eq_slider_{b}", -180, 120, 0, vertical=True, user=b, step=1, page=10)
                 .fixed(36, 58), 1, col)
        grid.add(arrow_edit(f"eq_gain_{b}", "0.0", user=b, on_hover=True, cls="bandEdit")
                 .fixed(36, 20), 2, col)
        grid.add(arrow_edit(f"eq_q_{b}", "5.80", user=b, on_hover=True, cls="bandEdit")
                 .fixed(36, 20), 3, col)
        grid.add(arrow_edit(f"eq_freq_{b}", str(ISO[b]), user=b, on_hover=True, cls="bandEdit")
                 .fixed(36, 20), 4, col)
    grid.add(Spacer(), 0, BANDS + 1)
    return panel("panel_bands", grid)


def top_bar():
    dpi = Widget("QLineEdit", "edt_dpi", text="96", visible=False).fixed(40, 24)
    return panel("top_bar", hbox(
        label("OBERIN", "company_logo", cls="logo"),
        label("${app_subtitle}", "app_subtitle", cls="subtitle"),
        Spacer(),
        dpi,
        button("btnDpi", "DPI", cls="toolButton").set("visible", False).fixed(40, 26),
        label("${input_source}", cls="barLabel"),
        combo("btn_input_source",
              ["${source_opt}", "${source_coax}", "${source_bt}", "${source_aux}",
               "${source_low}", "${source_hi}", "${source_dmp}"], 5,
              hidden_rows=[0, 1, 3, 4, 6],
              item_names=["source_opt", "source_coax", "source_bt", "source_aux", "source_low",
                          "source_hi", "source_dmp"]).fixed(130, 26),
        Spacer(True, 12, 0, fixed=True),
        button("btn_undo", "${undo}", cls="barButton", tip="${undo_tip}").fixed(None, 26),
        button("btn_redo", "${redo}", cls="barButton", tip="${redo_tip}").fixed(None, 26),
        spoken(button("btn_tune_a", "A", checkable=True, cls="abButton", tip="${ab_empty_tip}"),
               "${acc_tune_a}")
        .fixed(32, 26),
        spoken(button("btn_tune_b", "B", checkable=True, cls="abButton", tip="${ab_empty_tip}"),
               "${acc_tune_b}")
        .fixed(32, 26),
        check("chk_match_loudness", "${ab_match}", cls="barCheck"),
        label("", "ab_offset", cls="barLabel").fixed(48, None),
        Spacer(True, 12, 0, fixed=True),
        button("btn_scene", "${scene}", cls="barButton").fixed(None, 26),
        button("btn_advance", "${advanced}", cls="barButton").fixed(None, 26),
        button("btn_option", "${option}", cls="barButton").fixed(None, 26),
        Spacer(True, 12, 0, fixed=True),
        button("btnConnect", "${btn_disconnected}", checkable=True, cls="connectButton")
        .fixed(128, 26),
        margins=(12, 3, 6, 3), spacing=6), cls="topBar").fixed(None, 36)


def main_layout():
    graph = Widget("Curve", "equalizer")
    graph.dynamic("userData", "-1")
    # The channels' curve colours match their "show" check boxes in the style sheet.
    graph.dynamic("curvecolor", "#FFF59E0B #FF38BDF8 #FF4ADE80 #FFF472B6 #FFA78BFA #FFFACC15")
    graph.set("minimumSize", Size(600, 200))
    middle = Widget("QWidget", "middle_row",
                    layout=hbox(speaker_panel(), graph, right_column(), spacing=6,
                                stretch="0,1,0"))
    channels = Widget("QFrame", "channel_settings", layout=vbox())
    channels.dynamic("class", "panel")
    root = Widget("QWidget", "mainwnd",
                  layout=vbox(top_bar(), middle, band_panel(), channels,
                              margins=(8, 8, 8, 8), spacing=6, stretch="0,1,0,0"))
    root.set("geometry", Rect(1230, 650))
    root.set("windowTitle", "Oberin Audio DSP")
    document(root, "MainWnd", os.path.join(OUT, "main.ui"))


def channel_settings_layout():
    grid = Layout("QGridLayout", margins=(8, 4, 8, 4), hspacing=8, vspacing=2)
    out_tools = hbox(label("${output}", cls="columnHeader"), Spacer(),
                     button("btn_link_output", "${link}", checkable=True, cls="miniButton")
                     .fixed(None, 20),
                     button("btn_lock_output", "${lock}", checkable=True, cls="miniButton")
                     .fixed(None, 20),
                     button("btn_reset_output", "${reset}", cls="miniButton").fixed(None, 20),
                     spacing=4)
    delay_tools = hbox(label("${delay}", cls="columnHeader"), Spacer(),
                       combo("comb_ch_unit", ["${unit_ms}", "${unit_cm}", "${unit_inch}"], 0)
                       .fixed(76, 20), spacing=4)
    headers = [
        (label("${channel}", cls="columnHeader"), 0),
        (Widget("QWidget", "output_header", layout=out_tools), 1),
        (label("${curve}", cls="columnHeader"), 2),
        (label("${level}", cls="columnHeader"), 3),
        (Widget("QWidget", "delay_header", layout=delay_tools), 5),
        (label("${mute}", cls="columnHeader"), 7),
        (label("${phase}", cls="columnHeader"), 8),
        (label("${input_routing}", cls="columnHeader"), 9),
    ]
    for w, col in headers:
        span = 2 if col in (3, 5) else (4 if col == 9 else 1)
        grid.add(w, 0, col, 1, span)
    for c in range(CHANNELS):
        r = c + 1
        chip = button(f"ch_enable_{c}", f"CH{c + 1}", checkable=True, cls="channelChip", user=c)
        chip.dynamic("channel", str(c))
        grid.add(chip.fixed(52, 20), r, 0)
        grid.add(button(f"ch_output_btn_{c}", "${empty}", cls="outputButton", user=c)
                 .fixed(226, 20), r, 1)
        show = check(f"ch_show_{c}", "", user=c, cls="curveCheck")
        show.dynamic("channel", str(c))
        grid.add(show.fixed(44, 20), r, 2)
        grid.add(slider(f"slider_ch_volume_{c}", -600, 0, 0, user=c, step=10, page=10)
                 .fixed(150, 20), r, 3)
        grid.add(arrow_edit(f"edit_ch_volume_{c}", "0dB", user=c, cls="valueEdit")
                 .fixed(68, 20), r, 4)
        grid.add(slider(f"slider_ch_delay_{c}", 0, 15000, 0, user=c, step=21, page=21)
                 .fixed(150, 20), r, 5)
        grid.add(arrow_edit(f"edit_ch_delay_{c}", "0.000", user=c, cls="valueEdit")
                 .fixed(76, 20), r, 6)
        grid.add(check(f"ch_mute_{c}", "${mute}", user=c, cls="muteCheck").fixed(None, 20), r, 7)
        grid.add(check(f"ch_phase_{c}", "${positive_phase}", user=c, cls="phaseCheck")
                 .fixed(None, 20), r, 8)
        for k in range(4):
            grid.add(check(f"option_ch_in{k + 1}_{c}", f"${{input_short}}{k + 1}", user=c,
                           cls="routeCheck").fixed(None, 20), r, 9 + k)
    grid.add(Spacer(), 1, 13)
    root = Widget("QWidget", "channel_settings_panel", layout=grid)
    document(root, "ChannelSettings", os.path.join(OUT, "channel_settings.ui"))


# ---------------------------------------------------------------------------------- menus
class Caption:
    """A line of a menu that names something rather than doing it; hidden until filled."""

    def __init__(self, name):
        self.name = name


def menu(file, cls, items, minimum_width=200):
    lay = vbox(margins=(4, 6, 4, 6), spacing=1)
    for item in items:
        if isinstance(item, Caption):
            lay.add(label("", item.name, cls="menuCurrent").set("visible", False).fixed(None, 24))
        elif item is None:
            sep = Widget("QFrame", None)
            sep.dynamic("class", "menuSeparator")
            lay.add(sep.fixed(None, 1))
        else:
            name, text = item[0], item[1]
            b = button(name, text, cls="menuItem").fixed(None, 28)
            if len(item) > 2 and item[2] is False:
                b.set("visible", False)
            lay.add(b)
    root = Widget("QFrame", f"{cls}_root", layout=lay)
    root.dynamic("class", "menu")
    root.set("minimumSize", Size(minimum_width, 0))
    document(root, cls, os.path.join(OUT, file))


def output_menu():
    groups = [
        ("output_menu_front", "${front}", [
            ("output_menu_front_left", "${left}", [
                ("output_menu_front_left_high_freq", "${tweeter}"),
                ("output_menu_front_left_mid_freq", "${midrange}"),
                ("output_menu_front_left_low_freq", "${woofer}"),
                ("output_menu_front_left_mid_high_freq", "${midrange_tweeter}"),
                ("output_menu_front_left_mid_low_freq", "${midrange_woofer}"),
                ("output_menu_front_left_all_freq", "${full}")]),
            ("output_menu_front_right", "${right}", [
                ("output_menu_front_right_high_freq", "${tweeter}"),
                ("output_menu_front_right_mid_freq", "${midrange}"),
                ("output_menu_front_right_low_freq", "${woofer}"),
                ("output_menu_front_right_mid_high_freq", "${midrange_tweeter}"),
                ("output_menu_front_right_mid_low_freq", "${midrange_woofer}"),
                ("output_menu_front_right_all_freq", "${full}")])]),
        ("output_menu_rear", "${rear}", [
            ("output_menu_rear_left", "${left}", [
                ("output_menu_rear_left_high_freq", "${tweeter}"),
                ("output_menu_rear_left_low_freq", "${woofer}"),
                ("output_menu_rear_left_all_freq", "${full}")]),
            ("output_menu_rear_right", "${right}", [
                ("output_menu_rear_right_high_freq", "${tweeter}"),
                ("output_menu_rear_right_low_freq", "${woofer}"),
                ("output_menu_rear_right_all_freq", "${full}")])]),
        ("output_menu_center", "${center}", [
            (None, None, [
                ("output_menu_center_high_freq", "${tweeter}"),
                ("output_menu_center_low_freq", "${midrange}"),
                ("output_menu_center_all_freq", "${full}")])]),
        ("output_menu_subwoof", "${subwoofer}", [
            (None, None, [
                ("output_menu_subwoof_left", "${left_subwoofer}"),
                ("output_menu_subwoof_right", "${right_subwoofer}"),
                ("output_menu_subwoof_low", "${woofer}")])]),
    ]
    columns = hbox(margins=(0, 0, 0, 0), spacing=8)
    for gname, gtext, subs in groups:
        col = vbox(spacing=2)
        col.add(label(gtext, gname, cls="menuHeader").fixed(None, 22))
        sub_row = hbox(spacing=4)
        for sname, stext, items in subs:
            sub = vbox(spacing=1)
            if sname:
                sub.add(label(stext, sname, cls="menuSubHeader").fixed(None, 20))
            for iname, itext in items:
                sub.add(button(iname, itext, cls="menuItem").fixed(None, 26))
            sub.add(Spacer(False))
            # A lone column carries the longest texts ("Right subwoofer") next to the used mark.
            sub_row.add(Widget("QWidget", None, layout=sub).fixed(128 if sname else 156, None))
        col.add(Widget("QWidget", None, layout=sub_row))
        columns.add(Widget("QWidget", None, layout=col))
    lay = vbox(Widget("QWidget", None, layout=columns), margins=(8, 6, 8, 8), spacing=6)
    sep = Widget("QFrame", None)
    sep.dynamic("class", "menuSeparator")
    lay.add(sep.fixed(None, 1))
    lay.add(button("output_item_empty", "${empty}", cls="menuItem").fixed(None, 26))
    root = Widget("QFrame", "output_menu_root", layout=lay)
    root.dynamic("class", "menu")
    document(root, "OutputMenu", os.path.join(OUT, "output_menu.ui"))


# ---------------------------------------------------------------------------------- dialogs
def dialog(name, cls, body, w, h, title_name="MessageTitle", title="${tips}", close=True):
    root = Widget("QFrame", name,
                  layout=vbox(title_bar(title_name, title, close), body, spacing=0,
                              stretch="0,1"))
    root.dynamic("class", "dialog")
    root.set("minimumSize", Size(w, h))
    root.set("windowTitle", title)
    document(root, cls, os.path.join(OUT, f"{name}.ui"))


def button_row(*buttons):
    return Widget("QWidget", None,
                  layout=hbox(Spacer(), *buttons, Spacer(), spacing=10))


def msg_layout():
    text = label("", "MessageText", cls="messageText", wordWrap=True)
    text.set("alignment", Set("Qt::AlignCenter"))
    # A question may carry one option for the user to tick (hidden otherwise).
    option = Widget("QCheckBox", "option_check", text="")
    option.set("focusPolicy", Enum("Qt::StrongFocus"))
    option.set("visible", False)
    body = panel(None, vbox(text, option, button_row(
        button("confirm_btn", "${confirm}", cls="primaryButton", focus=True).fixed(None, 30),
        button("cancel_btn", "${cancel}", cls="dialogButton", focus=True).fixed(None, 30),
        button("third_btn", "", cls="dialogButton", focus=True).set("visible", False)
        .fixed(None, 30)),
        margins=(20, 16, 20, 16), spacing=14, stretch="1,0,0"), cls="dialogBody")
    dialog("msg", "MsgWnd", body, 420, 190)


def loading_layout():
    bar = Widget("QProgressBar", "loading_progress", minimum=0, maximum=0, textVisible=False)
    body = panel(None, vbox(
        label("${loading}", "loading_text", cls="messageText"),
        bar.fixed(None, 6),
        button_row(button("confirm_btn", "${confirm}", cls="dialogButton")
                   .set("visible", False),
                   button("cancel_btn", "${cancel}", cls="dialogButton").set("visible", False)),
        margins=(24, 18, 24, 18), spacing=12), cls="dialogBody")
    root = Widget("QFrame", "loading",
                  layout=vbox(body, spacing=0))
    root.dynamic("class", "dialog")
    root.set("minimumSize", Size(300, 110))
    root.set("windowTitle", "${loading}")
    # The loading window keeps the user waiting; its close button exists but is not shown.
    root.layout.children.insert(0, (button("closebtn", "\u2715", cls="closeButton")
                                    .set("visible", False), ""))
    document(root, "LoadingWnd", os.path.join(OUT, "loading.ui"))


def link_layout():
    rows = vbox(spacing=6)
    for r in range(4):
        rows.add(check(f"check_box_{r}", f"CH{2 * r + 1} -> CH{2 * r + 2}", cls="linkRow")
                 .fixed(None, 24))
    direction = hbox(
        Widget("QRadioButton", "check_box_left", text="${link_left_to_right}", checked=True),
        Widget("QRadioButton", "check_box_right", text="${link_right_to_left}"),
        Spacer(), spacing=16)
    body = panel(None, vbox(
        label("${link_select_tips}", "link_tips", cls="messageText", wordWrap=True),
        Widget("QWidget", "link_direction", layout=direction),
        Widget("QWidget", "link_rows", layout=rows),
        button_row(button("confirm_btn", "${confirm}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton").fixed(None, 30)),
        margins=(20, 14, 20, 16), spacing=10), cls="dialogBody")
    dialog("link_sel", "CMsgLinkSelWnd", body, 420, 300, title="${link_output}")


def about_layout():
    body = panel(None, vbox(
        label("Oberin Audio DSP", "company_title", cls="aboutTitle"),
        label("", "fw_version", cls="aboutLine"),
        # The unit's DSP flash and bootloader versions, shown while a unit is connected.
        label("", "flash_version", cls="aboutLine").set("visible", False),
        label("", "boot_version", cls="aboutLine").set("visible", False),
        label("", "soft_version", cls="aboutLine"),
        label("", "inner_fw_version", cls="aboutLine").set("visible", False),
        button_row(button("confirm_btn", "${confirm}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton")
                   .set("visible", False).fixed(None, 30)),
        margins=(24, 16, 24, 16), spacing=8), cls="dialogBody")
    dialog("about", "AboutWnd", body, 400, 270, title_name="about_title", title="${about}")


def scene_layout():
    header = panel("list_header", hbox(
        label("${scene_no}", "list_header_no", cls="columnHeader").fixed(44, None),
        label("${scene_name}", "list_header_name", cls="columnHeader"),
        Spacer(), margins=(10, 0, 10, 0), spacing=6), cls="listHeader").fixed(None, 25)
    # The ten rows ("listitem_%d", each with its "value") are added by the window.
    scenes = spoken(Widget("QListWidget", "listview"), "${acc_scene_list}")
    scenes.dynamic("class", "sceneList")
    scenes.set("horizontalScrollBarPolicy", Enum("Qt::ScrollBarAlwaysOff"))
    scenes.set("minimumSize", Size(0, 10 * 26 + 4))
    body = panel(None, vbox(
        Widget("QWidget", "scene_list", layout=vbox(header, scenes, spacing=0)),
        button_row(button("confirm_btn", "${load}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${exit}", cls="dialogButton").fixed(None, 30)),
        margins=(16, 12, 16, 14), spacing=12, stretch="1,0"), cls="dialogBody")
    dialog("sence_profile", "MsgWnd", body, 380, 420, title="${load_scene}")


def name_layout():
    edit = Widget("QLineEdit", "name_edt")
    # A name fills at most the eight UTF-16 units of a scene slot.
    edit.set("maxLength", 8)
    body = panel(None, vbox(
        label("${scene_name_tips}", "name_tips", cls="messageText", wordWrap=True),
        edit.fixed(None, 28),
        button_row(button("confirm_btn", "${confirm}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton").fixed(None, 30),
                   button("third_btn", "", cls="dialogButton").set("visible", False)
                   .fixed(None, 30)),
        margins=(20, 14, 20, 16), spacing=10), cls="dialogBody")
    dialog("msg_name", "NameMsgWnd", body, 360, 180, title="${scene_name_title}")


def compare_layout():
    # Window and unit (or file) side by side, one row per value that differs; the rows and the
    # column captions are filled by the window.
    table = Widget("QTableWidget", "compare_table")
    table.dynamic("class", "compareTable")
    table.set("focusPolicy", Enum("Qt::StrongFocus"))
    table.set("minimumSize", Size(0, 12 * 24 + 30))
    body = panel(None, vbox(
        label("", "compare_summary", cls="messageText", wordWrap=True),
        table,
        button_row(button("confirm_btn", "${keep_window}", cls="primaryButton",
                          focus=True).fixed(None, 30),
                   button("third_btn", "${take_unit}", cls="dialogButton",
                          focus=True).fixed(None, 30)),
        margins=(16, 12, 16, 14), spacing=10, stretch="0,1,0"), cls="dialogBody")
    dialog("compare", "CompareWnd", body, 640, 460, title="${compare_title}")


def snapshots_layout():
    # The snapshots of the session, A and B among them; the rows are filled by the window.
    snapshots = spoken(Widget("QListWidget", "snapshot_list"), "${acc_snapshot_list}")
    snapshots.dynamic("class", "sceneList")
    snapshots.set("focusPolicy", Enum("Qt::StrongFocus"))
    snapshots.set("minimumSize", Size(0, 8 * 26 + 4))
    name = spoken(Widget("QLineEdit", "snapshot_name"), "${acc_snapshot_name}",
                  "${acc_snapshot_name_desc}")
    name.set("placeholderText", "${snapshot_name_hint}")
    name.set("maxLength", 40)
    scenes = combo("scene_combo", ["${limit_stored_scene} %d" % n for n in range(1, 11)])
    scenes.set("focusPolicy", Enum("Qt::StrongFocus"))

    def act(name, text, cls="dialogButton"):
        return button(name, text, cls=cls, focus=True).fixed(None, 28)

    row = lambda *parts: Widget("QWidget", None, layout=hbox(*parts, spacing=8))
    body = panel(None, vbox(
        label("${snapshots_tips}", "snapshots_tips", cls="messageText", wordWrap=True),
        snapshots,
        row(act("snapshot_to_a", "${snapshot_to_a}"), act("snapshot_to_b", "${snapshot_to_b}"),
            act("snapshot_play", "${snapshot_play}"), act("snapshot_delete", "${snapshot_delete}"),
            Spacer()),
        row(name.fixed(None, 28), act("snapshot_take", "${snapshot_take}", "primaryButton")),
        row(scenes.fixed(None, 28), act("snapshot_from_scene", "${snapshot_from_scene}")),
        row(act("snapshot_open", "${snapshot_open}"), act("snapshot_save", "${snapshot_save}"),
            Spacer(), act("cancel_btn", "${exit}")),
        margins=(16, 12, 16, 14), spacing=10, stretch="0,1,0,0,0,0"), cls="dialogBody")
    dialog("snapshots", "SnapshotWnd", body, 520, 520, title="${snapshots_title}")


def analysis_layout():
    # Outputs alone or summed, in level, phase or group delay; the graph is put into
    # "analysis_plot" by the window.
    view = combo("analysis_view", ["${analysis_magnitude}", "${analysis_phase}",
                                   "${analysis_group_delay}"])
    view.set("focusPolicy", Enum("Qt::StrongFocus"))
    outputs = [check(f"analysis_ch{i + 1}", f"CH{i + 1}") for i in range(6)]
    for box in outputs:
        box.set("focusPolicy", Enum("Qt::StrongFocus"))
    plot = Widget("QFrame", "analysis_plot", layout=vbox(margins=(0, 0, 0, 0), spacing=0))
    plot.set("minimumSize", Size(640, 360))
    body = panel(None, vbox(
        Widget("QWidget", None, layout=hbox(
            label("${analysis_show}", cls="groupLabel"), view.fixed(150, 26),
            Spacer(), label("${analysis_outputs}", cls="groupLabel"), *outputs, spacing=8)),
        plot,
        # Room for three lines: what the curves are, and the polarity hint of a pair.
        label("", "analysis_note", cls="messageText", wordWrap=True).set(
            "minimumSize", Size(0, 60)),
        margins=(16, 12, 16, 14), spacing=10, stretch="0,1,0"), cls="dialogBody")
    dialog("analysis", "AnalysisWnd", body, 760, 520, title="${analysis_title}")


def alignment_layout():
    # One row per output: its distance from the listening position, its delay now and the delay
    # proposed; the names and values are filled by the window.
    rows = Layout("QGridLayout", hspacing=10, vspacing=4)
    for col, text in enumerate(["${align_output}", "${align_distance}", "${align_now}",
                                "${align_proposed}"]):
        rows.add(label(text, f"align_head_{col}", cls="groupLabel").fixed(None, 20), 0, col)
    for c in range(6):
        edit = Widget("QLineEdit", f"align_distance_{c}")
        edit.set("focusPolicy", Enum("Qt::StrongFocus"))
        edit.set("maxLength", 8)
        rows.add(label("", f"align_name_{c}", cls="caption").fixed(None, 24), c + 1, 0)
        rows.add(edit.fixed(90, 24), c + 1, 1)
        rows.add(label("", f"align_now_{c}", cls="caption").fixed(90, 24), c + 1, 2)
        rows.add(label("", f"align_proposed_{c}", cls="caption").fixed(None, 24), c + 1, 3)
    unit = combo("align_unit", ["cm", "${align_inches}"])
    unit.set("focusPolicy", Enum("Qt::StrongFocus"))
    temperature = spoken(Widget("QLineEdit", "align_temperature", text="20"),
                         "${acc_align_temperature}", "${acc_align_temperature_desc}")
    temperature.set("focusPolicy", Enum("Qt::StrongFocus"))
    temperature.set("maxLength", 6)
    body = panel(None, vbox(
        label("${align_tips}", "align_tips", cls="messageText", wordWrap=True),
        Widget("QWidget", None, layout=hbox(
            label("${align_unit}", cls="groupLabel"), unit.fixed(90, 26), Spacer(),
            label("${align_temperature}", cls="groupLabel"), temperature.fixed(60, 26),
            label("°C", cls="groupLabel"), spacing=8)),
        Widget("QWidget", "align_rows", layout=rows),
        label("", "align_note", cls="messageText", wordWrap=True),
        button_row(button("confirm_btn", "${align_apply}", cls="primaryButton",
                          focus=True).fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton",
                          focus=True).fixed(None, 30)),
        margins=(20, 14, 20, 16), spacing=10), cls="dialogBody")
    dialog("alignment", "AlignmentWnd", body, 600, 480, title="${align_title}")


def update_fw_layout():
    edit = spoken(Widget("QLineEdit", "file_path_edt"), "${acc_firmware_file}",
                  "${acc_firmware_file_desc}")
    edit.set("placeholderText", "${update_choose_file}")
    bar = Widget("QProgressBar", "progress", minimum=0, maximum=100, value=0, textVisible=False)
    tips = label("", "update_tips", cls="messageText", wordWrap=True)
    body = panel(None, vbox(
        Widget("QWidget", None, layout=hbox(
            edit.fixed(None, 28),
            button("file_btn", "${update_browse}", cls="dialogButton").fixed(None, 28),
            spacing=8)),
        bar.fixed(None, 8),
        tips,
        button_row(button("update_btn", "${update_begin}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton").fixed(None, 30)),
        margins=(20, 14, 20, 16), spacing=10), cls="dialogBody")
    dialog("update_fw", "UpdateFwWnd", body, 460, 220, title="${update_fw_title}")


def force_update_layout():
    def part(name, caption, bar):
        return Widget("QWidget", None, layout=vbox(
            label(caption, cls="groupLabel"),
            label("", name, cls="messageText", wordWrap=True),
            Widget("QProgressBar", bar, minimum=0, maximum=100, value=0, textVisible=False)
            .fixed(None, 8),
            spacing=4))
    body = panel(None, vbox(
        part("mcu_file", "${force_update_mcu}", "mcu_progress"),
        part("flash_file", "${force_update_flash}", "flash_progress"),
        check("check_box_facotry", "${force_update_factory_option}"),
        label("", "update_tips", cls="messageText", wordWrap=True),
        button_row(button("update_btn", "${update_begin}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton").fixed(None, 30)),
        margins=(20, 14, 20, 16), spacing=10), cls="dialogBody")
    dialog("force_update", "ForceUpdateWnd", body, 460, 300, title="${update_fw_title}")


def noise_threshold_layout():
    threshold = hbox(label("${input_threshold}", cls="groupLabel"), Spacer(),
                     arrow_edit("value_edt", "-40dBu", cls="valueEdit").fixed(96, 24), spacing=8)
    rows = Layout("QGridLayout", hspacing=10, vspacing=6)
    for i in range(6):
        rows.add(Widget("QWidget", f"in_{i}", layout=hbox(
            label(f"${{input_short}}{i + 1}", cls="groupLabel"), margins=(0, 0, 0, 0)))
            .fixed(44, 20), i, 0)
        bar = Widget("QProgressBar", f"progress_{i}", minimum=-100, maximum=0, value=-100,
                     textVisible=False)
        rows.add(Widget("QWidget", f"prg_group_{i}", layout=hbox(
            bar.fixed(None, 10), label(" -100.0", f"noise_{i}", cls="caption").fixed(56, 20),
            margins=(0, 0, 0, 0), spacing=8)), i, 1)
    body = panel(None, vbox(
        label("${noise_threshold_tips}", "noise_tips", cls="messageText", wordWrap=True),
        Widget("QWidget", "threshold_row", layout=threshold),
        label("${input_noise}", cls="panelTitle"),
        Widget("QWidget", "noise_rows", layout=rows),
        Spacer(False),
        button_row(button("confirm_btn", "${confirm}", cls="primaryButton").fixed(None, 30),
                   button("cancel_btn", "${cancel}", cls="dialogButton").fixed(None, 30)),
        margins=(20, 14, 20, 16), spacing=10), cls="dialogBody")
    dialog("noise_threshold", "NoiseThresholdWnd", body, 420, 380,
           title="${noise_threshold_title}")


def auto_cal_layout():
    channels = Layout("QGridLayout", hspacing=8, vspacing=4)
    for c in range(CHANNELS):
        channels.add(check(f"ch_checkbox_{c}", f"CH{c + 1}", user=c).fixed(None, 22), c, 0)
        # Shows the distance the unit measured for the channel.
        channels.add(label("", f"ch_{c}: ", cls="caption").set("visible", False)
                     .fixed(90, 22), c, 1)
    corrections = vbox(check("irc_eq", "${irc_opt_eq}").set("checked", True),
                       check("irc_delay", "${irc_opt_delay}").set("checked", True),
                       check("irc_phase", "${irc_opt_phase}").set("checked", True), spacing=4)
    targets = Layout("QGridLayout", hspacing=8, vspacing=4)
    for k in range(9):
        option = Widget("QRadioButton", f"audio_effect_{k}", text=f"${{irc_target}} {k + 1}")
        option.set("focusPolicy", Enum("Qt::TabFocus"))
        targets.add(option.fixed(None, 22), k // 3, k % 3)
    left = vbox(
        label("${irc_channels}", cls="panelTitle"),
        Widget("QWidget", "irc_channel_boxes", layout=channels),
        label("${irc_corrections}", cls="panelTitle"),
        Widget("QWidget", "irc_correction_boxes", layout=corrections),
        label("${irc_target_curve}", cls="panelTitle"),
        Widget("QWidget", "irc_target_options", layout=targets),
        Spacer(False), spacing=6)
    graph = Widget("CurveAc", "equalizer_ac")
    graph.set("minimumSize", Size(560, 300))
    shows = hbox(check("display_eq", "${irc_show_eq}").set("checked", True),
                 check("display_spk", "${irc_show_spk}").set("checked", True), Spacer(),
                 button("irc_export", "${irc_export}", cls="dialogButton").fixed(None, 26),
                 spacing=14)
    progress = Widget("CircleProgress", "progress", minimum=0, maximum=100, value=0,
                      textVisible=False)
    progress.dynamic("bkcolor", "#FF2D3540")
    progress.dynamic("forecolor", "#FFF59E0B")
    start = Widget("SButton", "start_auto_cal", text="${start_irc}")
    start.dynamic("class", "primaryButton")
    start.dynamic("selectedbkcolor", "#FFB91C1C")
    start.dynamic("selectedtextcolor", "#FFFFFFFF")
    start.set("focusPolicy", Enum("Qt::TabFocus"))
    status = hbox(progress.fixed(56, 56),
                  label("", "tips", cls="messageText", wordWrap=True), spacing=12,
                  stretch="0,1")
    actions = hbox(start.fixed(110, 30), Spacer(),
                   button("irc_save_data", "${irc_apply}", cls="primaryButton").fixed(None, 30),
                   button("irc_cancel_data", "${irc_discard}", cls="dialogButton")
                   .fixed(None, 30), spacing=10)
    right = vbox(graph, Widget("QWidget", "irc_show_row", layout=shows),
                 Widget("QWidget", "irc_status_row", layout=status),
                 Widget("QWidget", "irc_action_row", layout=actions), spacing=8,
                 stretch="1,0,0,0")
    body = panel(None, hbox(Widget("QWidget", "irc_choices", layout=left).fixed(270, None),
                            Widget("QWidget", "irc_results", layout=right),
                            margins=(16, 12, 16, 14), spacing=16, stretch="0,1"),
                 cls="dialogBody")
    dialog("auto_cal", "AutoCalWnd", body, 900, 560, title="${auto_cal_title}")


def main():
    os.makedirs(OUT, exist_ok=True)
    main_layout()
    channel_settings_layout()
    output_menu()
    menu("option_menu.ui", "OptionMenu", [
        ("option_item_firmware_upgrade", "${firmware_upgrade}"),
        ("option_item_reset_default", "${reset_default}"),
        None,
        ("option_item_language", "${switch_language}"),
        ("option_item_about", "${about}"),
        ("option_item_sim_plug", "${sim_unplug}", False),
    ])
    menu("scene_menu.ui", "SceneMenu", [
        Caption("scene_current"),
        ("scene_item_load_scene", "${menu_load_scene}"),
        ("scene_item_saveas_scene", "${menu_save_scene}"),
        ("scene_item_delete_scene", "${menu_delete_scene}"),
        None,
        ("scene_item_load_file", "${menu_load_file}"),
        ("scene_item_save_file", "${menu_save_file}"),
        None,
        ("scene_item_load_whole", "${menu_load_whole}"),
        ("scene_item_save_whole", "${menu_save_whole}"),
        None,
        ("scene_item_compare_unit", "${menu_compare_unit}"),
        ("scene_item_compare_file", "${menu_compare_file}"),
        ("scene_item_snapshots", "${menu_snapshots}"),
    ], 230)
    menu("advance_menu.ui", "AdvanceMenu", [
        ("advance_item_autocal", "${auto_calibration}"),
        ("advance_item_mixer", "${mixer}", False),
        ("advance_item_poweroff_delay", "${poweroff_delay}", False),
        ("advance_item_ktv", "${ktv}", False),
        ("advance_item_noise_threshold", "${noise_threshold}"),
        None,
        ("advance_item_load_measurement", "${menu_load_measurement}"),
        ("advance_item_load_target", "${menu_load_target}"),
        ("advance_item_clear_overlays", "${menu_clear_overlays}"),
        ("advance_item_analysis", "${menu_analysis}"),
        ("advance_item_alignment", "${menu_alignment}"),
        None,
        ("advance_item_export_filters", "${menu_export_filters}"),
        ("advance_item_export_biquads", "${menu_export_biquads}"),
        ("advance_item_export_yaml", "${menu_export_yaml}"),
        ("advance_item_import_filters", "${menu_import_filters}"),
    ], 250)
    msg_layout()
    loading_layout()
    link_layout()
    about_layout()
    scene_layout()
    name_layout()
    compare_layout()
    snapshots_layout()
    noise_threshold_layout()
    auto_cal_layout()
    update_fw_layout()
    force_update_layout()
    analysis_layout()
    alignment_layout()


if __name__ == "__main__":
    main()
