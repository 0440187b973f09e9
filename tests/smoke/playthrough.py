#!/usr/bin/env python3
"""Plays the game in a real window with real X input, as a new player would, in one language.

Usage: playthrough.py --game KARVELL --out DIR --lang ru|en [--content DIR] [--budget S] [--slow X] [--verbose]

Run it inside an X server (run_playthrough.sh starts one under Xvfb). The game writes what it
shows to a state file (karvell --state-file); before every click the script waits until the
widget it aims at is shown, enabled and not covered, and after every action it waits until the
state shows the action's result. Every step leaves a screenshot in DIR. Waits are bounded; a
step that does not reach its state fails with the reason, the last listing of the widgets and
the end of the game's log.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import time

# The widgets of the flow, by their paths in the scene.
LANG_BUTTON = {"ru": "LoadScripts/buttons/btn_rus", "en": "LoadScripts/buttons/btn_eng"}
PRIVACY = "MainMenu/mm_privacypanel/Box"
START_TAP = "MainMenu/StartScreen/btn_touch"
AD_CARD = "Ads/HouseAd/Box"
COMPANY = "MainMenu/Shell/Content/PanelPlay/gamepanel_company"
GROUPS = COMPANY + "/area/panel_groups/list/Content"
DIFFICULTY = GROUPS + "/panel_difficulty"
SECTOR_ITEM = "Dropdown List/List/Content/Item {}"
HUD = "GameUI"
SQUAD_PANEL = HUD + "/SidePanel/PanelSquade"
INVENTORY = HUD + "/Inventory/Box"
PDA = HUD + "/PdaPanel/Box"
PAUSE = HUD + "/PausePanel/Box"
SAVES = PAUSE + "/panel_savefile"
NAME_FIELD = SAVES + "/spn_newfile/ipf_namesavegame"
# A name of the player's own, typed on the keyboard: Cyrillic in the Russian run.
SAVE_NAME = {"ru": "Поход на хутор 1", "en": "Farm run 1"}

# A start sector away from the group's home: the squad arrives beside a free local at an exit,
# so the capture does not wait for a long walk. Sector s is scene s + 1.
START_SECTOR = 2
GROUP = 0


class StepFailed(Exception):
    pass


class State:
    def __init__(self, data):
        self.data = data
        self.widgets = {w["path"]: w for w in data["widgets"]}

    @property
    def seq(self):
        return self.data["seq"]

    @property
    def settled(self):
        return self.data["settled"]

    @property
    def scene(self):
        return self.data["scene"]["index"]

    def scene_name(self):
        return self.data["scene"]["name"]

    @property
    def dump(self):
        return self.data["dump"]

    def widget(self, path):
        return self.widgets.get(path)

    def shown(self, path):
        return path in self.widgets

    def text(self, path):
        w = self.widgets.get(path)
        return w.get("text") if w else None

    def state_of(self, path):
        w = self.widgets.get(path)
        return w["state"] if w else None

    def pressable(self, path):
        w = self.widgets.get(path)
        return bool(w and w.get("reachable") and " enabled" in w["state"] and "rect" in w)

    def listing(self):
        return "\n".join(self.data["texts"])


class Window:
    def __init__(self, args, log):
        self.args = args
        self.log = log
        self.out = args.out
        self.state_path = os.path.join(self.out, "state.json")
        self.log_path = os.path.join(self.out, "game.log")
        self.proc = None
        self.wid = None
        self.last = None
        self._mtime = None
        self.shots = 0
        self.last_press = None  # (path, seq of the state it was pressed in)
        self.deadline = time.monotonic() + args.budget

    # --- the game process

    def start(self):
        # A state left by an earlier run would be read as this one's (its seq counts from 1).
        if os.path.exists(self.state_path):
            os.remove(self.state_path)
        log = open(self.log_path, "w")
        self.proc = subprocess.Popen([self.args.game, "--seed", "7", "--state-file", self.state_path],
                                     stdout=log, stderr=subprocess.STDOUT)
        # The first state is written once frames run, when the window is the one the game keeps.
        self.wait("the game's first state", lambda s: True, timeout=60, settled=False, ads=False)
        self.find_window()
        self.set_keyboard()

    def find_window(self):
        end = time.monotonic() + 30 * self.args.slow
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise StepFailed("the game ended (status %d)" % self.proc.returncode)
            # This process's shown window: another game on the same display must not take the clicks.
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid), "--name", "Karvell"],
                               capture_output=True, text=True)
            if r.returncode == 0 and r.stdout.split():
                self.wid = r.stdout.split()[-1]
                return
            time.sleep(0.1)
        raise StepFailed("the game shows no window named Karvell")

    def set_keyboard(self):
        """The keyboard of the language's player, so that typed Cyrillic is on the keymap and
        xdotool sends plain key presses (it would otherwise remap a spare key for each character,
        and the window may read a key before the change). Set while the game is connected: an X
        server with no client left resets its keymap."""
        layout = "ru" if self.args.lang == "ru" else "us"
        if subprocess.run(["setxkbmap", "-layout", layout], capture_output=True).returncode != 0:
            self.log("setxkbmap could not set the %s keyboard; typed text may lose characters" % layout)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    # --- reading the state

    def read(self):
        try:
            st = os.stat(self.state_path)
        except FileNotFoundError:
            return self.last
        key = (st.st_mtime_ns, st.st_size, st.st_ino)
        if key != self._mtime:
            with open(self.state_path, encoding="utf-8") as f:
                self.last = State(json.load(f))
            self._mtime = key
        return self.last

    def wait(self, what, pred, timeout=20, settled=True, after=None, ads=True):
        """The first state (newer than `after`, settled unless told) for which pred holds. A card
        of the stand-in ads network that comes up meanwhile is closed as a player would."""
        began = time.monotonic()
        end = min(began + timeout * self.args.slow, self.deadline)
        while True:
            if self.proc.poll() is not None:
                raise StepFailed("the game ended (status %d) while waiting for %s" % (self.proc.returncode, what))
            s = self.read()
            if s and (not settled or s.settled) and (after is None or s.seq > after):
                try:
                    if pred(s):
                        if time.monotonic() - began > (0 if self.args.verbose else 3):
                            self.log("waited %.1f s for %s" % (time.monotonic() - began, what))
                        return s
                except (KeyError, TypeError, IndexError, StopIteration):
                    pass
                if ads and s.settled and s.shown(AD_CARD + "/btn_close"):
                    self.close_ad(s)
                    self.press_again_after_ad(pred, after)
                    continue
            if time.monotonic() > end:
                raise StepFailed("timed out after %.0f s waiting for %s" % (time.monotonic() - began, what))
            time.sleep(0.05)

    def close_ad(self, s):
        self.log("an advertisement came up: " + json.dumps(s.dump["ads"].get("showing"), ensure_ascii=False))
        self.screenshot("advertisement")
        left = (s.dump["ads"].get("showing") or {}).get("seconds_left", 0)
        # Closed while it surely stays long enough for the click; a card about to close itself is
        # left to do so, so that the click cannot land on what lies behind it.
        seq = s.seq
        if left > 1.5:
            x, y, w, h = s.widget(AD_CARD + "/btn_close")["rect"]
            self.click_at(x + w // 2, y + h // 2)
        self.wait("the advertisement to close", lambda s: not s.shown(AD_CARD + "/btn_close"), after=seq, ads=False)

    def press_again_after_ad(self, pred, after):
        """The card may have come up just before the click that this wait is the result of, and
        taken it: when the result does not follow and the widget is still there to press, it is
        pressed once more."""
        if not self.last_press or self.last_press[1] != after:
            return
        path = self.last_press[0]
        self.last_press = None
        try:
            self.wait("the result of pressing %s" % path, pred, timeout=2, ads=False)
            return
        except StepFailed:
            pass
        s = self.read()
        if s.pressable(path):
            self.log("the advertisement took the click on %s; pressing it again" % path)
            x, y, w, h = s.widget(path)["rect"]
            self.click_at(x + w // 2, y + h // 2)

    # --- real input

    def xdo(self, *cmd):
        cmd = list(map(str, cmd))
        r = subprocess.run(["xdotool", *cmd], capture_output=True, text=True)
        if r.returncode != 0 and "--window" in cmd:
            # The window may have been made anew (a renderer change): aim at the one shown now.
            old = self.wid
            self.find_window()
            cmd = [self.wid if c == old else c for c in cmd]
            r = subprocess.run(["xdotool", *cmd], capture_output=True, text=True)
        if r.returncode != 0:
            raise StepFailed("xdotool %s failed: %s" % (" ".join(cmd[:4]), r.stderr.strip()))

    def click_at(self, x, y):
        self.xdo("mousemove", "--window", self.wid, x, y, "sleep", "0.05", "mousedown", "1", "sleep", "0.06", "mouseup", "1")

    def press(self, path, timeout=20):
        """Clicks the centre of the widget once it can be pressed; the state seen before it."""
        s = self.wait("%s to be pressable" % path, lambda s: s.pressable(path), timeout)
        x, y, w, h = s.widget(path)["rect"]
        self.click_at(x + w // 2, y + h // 2)
        self.last_press = (path, s.seq)
        return s.seq

    def drag(self, a, b, steps=8):
        cmd = ["mousemove", "--window", self.wid, a[0], a[1], "sleep", "0.05", "mousedown", "1", "sleep", "0.1"]
        for i in range(1, steps + 1):
            t = i / steps
            cmd += ["mousemove", "--window", self.wid, round(a[0] + (b[0] - a[0]) * t), round(a[1] + (b[1] - a[1]) * t),
                    "sleep", "0.04"]
        cmd += ["sleep", "0.1", "mouseup", "1"]
        self.xdo(*cmd)

    def key(self, *names):
        self.xdo("key", "--delay", "40", *names)

    def type(self, text):
        self.xdo("type", "--delay", "40", text)

    def screenshot(self, name):
        self.shots += 1
        path = os.path.join(self.out, "%02d-%s.png" % (self.shots, name))
        began = time.monotonic()
        # The fastest zlib level: a busy map takes seconds to pack at the default one.
        r = subprocess.run(["import", "-window", "root", "-quality", "10", path], capture_output=True, text=True)
        if r.returncode != 0:
            raise StepFailed("no screenshot %s: %s" % (path, r.stderr.strip()))
        if self.args.verbose:
            self.log("screenshot %s took %.1f s" % (os.path.basename(path), time.monotonic() - began))
        return path


class Texts:
    """The lines of each language's text files, to see that the window shows the chosen one."""

    def __init__(self, content, lang):
        self.own = self.lines(os.path.join(content, "text", lang))
        other = "en" if lang == "ru" else "ru"
        self.other = self.lines(os.path.join(content, "text", other)) - self.own

    @staticmethod
    def lines(folder):
        out = set()
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for line in f.read().split("\n"):
                    for part in line.split("&"):
                        part = re.sub(r"<[^>]*>", "", part).strip()
                        if len(part) >= 3 and re.search(r"[^\W\d_]", part):
                            out.add(part.casefold())
        return out

    def foreign(self, state):
        """Shown texts that are lines of the other language's files only."""
        bad = []
        for w in state.data["widgets"]:
            t = (w.get("text") or "").strip().casefold()
            if t and t in self.other:
                bad.append("%s %r" % (w["path"], w["text"]))
        return bad


class Playthrough:
    def __init__(self, args):
        self.args = args
        self.win = Window(args, self.log)
        self.texts = Texts(args.content, args.lang)
        self.step_no = 0
        self.started = time.monotonic()

    def log(self, line):
        print("playthrough[%s]: %s" % (self.args.lang, line), flush=True)

    def check(self, ok, why):
        if not ok:
            raise StepFailed(why)

    def done(self, name, state=None):
        """Checks the language of what is shown and keeps a screenshot of the step."""
        s = state or self.win.read()
        foreign = self.texts.foreign(s)
        self.check(not foreign, "texts of the other language are shown: " + "; ".join(foreign[:5]))
        shot = self.win.screenshot(name)
        self.step_no += 1
        self.log("step %d %s: ok at %.1f s (%s)" % (self.step_no, name, time.monotonic() - self.started,
                                                     os.path.basename(shot)))

    # --- the steps

    def language(self):
        w = self.win
        s = w.wait("the language screen", lambda s: s.scene == 0 and s.pressable(LANG_BUTTON["ru"])
                   and s.pressable(LANG_BUTTON["en"]), timeout=60)
        self.check(s.text(LANG_BUTTON["ru"]) == "РУССКИЙ" and s.text(LANG_BUTTON["en"]) == "ENGLISH",
                   "the language buttons read %r and %r" % (s.text(LANG_BUTTON["ru"]), s.text(LANG_BUTTON["en"])))
        # Nothing is chosen yet: both languages are on this screen, so no language check here.
        self.win.screenshot("language")
        self.step_no += 1
        self.log("step %d language screen: ok" % self.step_no)
        w.press(LANG_BUTTON[self.args.lang])

    def consent(self):
        w = self.win
        want = 0 if self.args.lang == "ru" else 1
        s = w.wait("the privacy panel", lambda s: s.pressable(PRIVACY + "/tgl_agree"))
        self.check(s.dump["profile"]["lang_id"] == want, "the stored language is %r" % s.dump["profile"]["lang_id"])
        self.check(s.state_of(PRIVACY + "/tgl_agree").endswith(" off"), "the agree toggle starts on")
        self.check(s.state_of(PRIVACY + "/btn_go") == "button disabled", "play is pressable before the agreement")
        self.done("consent", s)
        seq = w.press(PRIVACY + "/tgl_agree")
        s = w.wait("the agreement to enable play", lambda s: s.state_of(PRIVACY + "/tgl_agree").endswith(" on")
                   and s.pressable(PRIVACY + "/btn_go"), after=seq)
        self.done("consent-agreed", s)
        seq = w.press(PRIVACY + "/btn_go")
        s = w.wait("the start screen", lambda s: not s.shown(PRIVACY + "/tgl_agree") and s.pressable(START_TAP), after=seq)
        self.check(bool(s.dump["profile"].get("consent")), "the consent is not stored: %r" % s.dump["profile"].get("consent"))
        self.done("start-screen", s)

    def main_menu(self):
        w = self.win
        seq = w.press(START_TAP)
        s = w.wait("the campaign panel", lambda s: s.pressable(COMPANY + "/btn_new_game") and not s.shown(START_TAP), after=seq)
        self.check(s.state_of(COMPANY + "/btn_continue") == "button disabled", "continue is offered with no save")
        self.check(s.dump["menu"]["panel"] == "gamepanel_company", "the menu shows %r" % s.dump["menu"]["panel"])
        self.done("main-menu", s)

    def new_campaign(self):
        w = self.win
        seq = w.press(COMPANY + "/btn_new_game")
        dd = DIFFICULTY + "/dpdn_sector"
        s = w.wait("the new-campaign choices", lambda s: s.pressable(GROUPS + "/btn_group_%d" % GROUP) and s.pressable(dd),
                   after=seq)
        self.check(s.dump["menu"]["campaign"]["id_group_new_game"] == GROUP, "the group chosen is not %d" % GROUP)
        self.done("new-campaign", s)
        seq = w.press(dd)
        item = SECTOR_ITEM.format(START_SECTOR)
        s = w.wait("the sector list", lambda s: s.pressable(item), after=seq)
        self.done("sector-list", s)
        seq = w.press(item)
        s = w.wait("sector %d chosen" % START_SECTOR,
                   lambda s: s.state_of(dd).endswith("value=%d" % START_SECTOR) and not s.shown(item), after=seq)
        self.sector_name = s.text(dd)
        self.done("sector-chosen", s)
        seq = w.press(DIFFICULTY + "/btn_start")
        s = w.wait("the sector to run", lambda s: s.scene == START_SECTOR + 1 and s.pressable(HUD + "/TopBar/btn_pause")
                   and s.dump["sector"] is not None, timeout=60, after=seq)
        sector = s.dump["sector"]
        self.check(sector["IdSector"] == START_SECTOR and sector["IdGame"] == 1 and sector["IdGroup"] == GROUP,
                   "the sector started as %r" % sector)
        self.check(s.dump["save"]["saves"] >= 1, "the new campaign was not saved at once")
        self.group = GROUP
        self.done("sector", s)

    def player_warrior(self, s):
        for x in s.data["map"]["warriors"]:
            if x["group"] == self.group and x["Health"] > 0:
                return x
        return None

    def move_squad(self):
        w = self.win
        # The camera glides to the squad first; the state settles once it stands.
        s = w.wait("a warrior of the player on the map", lambda s: (p := self.player_warrior(s)) and p["on_screen"]
                   and not p["under_widget"])
        warrior = self.player_warrior(s)
        free = [l for l in s.data["map"]["locals"] if l["owner"] is None and l["on_screen"] and not l["under_widget"]]
        self.check(free, "no free local on the screen")
        target = min(free, key=lambda l: math.dist(l["ground"], warrior["ground"]))
        self.target = target["LocalId"]
        self.squad = warrior["squad"]
        self.money = self.player_group(s)["money"]
        seq = s.seq
        w.drag(warrior["screen"], target["screen"])

        def ordered(s):
            for x in s.dump["warriors"]:
                if x["squad"] == self.squad:
                    return math.dist(x["MovePosition"], target["ground"]) < 0.35
            return False

        s = w.wait("the squad to be ordered to local %d" % self.target, ordered, after=seq, settled=False)
        self.done("squad-ordered", s)

    def player_group(self, s):
        return next(g for g in s.dump["groups"] if g["player"])

    def capture(self):
        w = self.win

        def local(s):
            return next(l for l in s.dump["locals"] if l["LocalId"] == self.target)

        s = w.wait("the capture of local %d to begin" % self.target,
                   lambda s: any(c["local"] == self.target for c in s.dump["captures"]) or local(s)["owner"] == self.group,
                   timeout=60, settled=False)
        if local(s)["owner"] != self.group:
            self.done("capturing", s)
        s = w.wait("local %d to be the player's" % self.target, lambda s: local(s)["owner"] == self.group, timeout=60,
                   settled=False)
        s = w.wait("the money for the local", lambda s: self.player_group(s)["money"] > self.money, timeout=10, settled=False)
        self.check(self.player_group(s)["LocalCapture"] >= 1, "the player's LocalCapture did not count the local")
        self.done("captured", s)

    def select_squad(self):
        w = self.win

        def standing(s):
            p = self.player_warrior(s)
            x = next(x for x in s.dump["warriors"] if x["id"] == p["id"])
            return p["on_screen"] and not p["under_widget"] and math.dist(x["MovePosition"], x["ground_position"]) < 0.05

        s = w.wait("the warrior to stand on the screen", standing, timeout=30)
        p = self.player_warrior(s)
        seq = s.seq
        w.click_at(*p["screen"])
        s = w.wait("the squad's side panel", lambda s: (s.dump["hud"]["selection"] or {}).get("id") == self.squad
                   and s.pressable(SQUAD_PANEL + "/pnss_mysq/btn_invent"), after=seq)
        name = next(q["name"] for q in s.dump["squads"] if q["id"] == self.squad)
        self.squad_name = name
        self.check(s.text(SQUAD_PANEL + "/psq_t_namesquade").casefold() == name.casefold(),
                   "the side panel names %r, the squad is %r" % (s.text(SQUAD_PANEL + "/psq_t_namesquade"), name))
        self.done("side-panel", s)

    def inventory(self):
        w = self.win
        seq = w.press(SQUAD_PANEL + "/pnss_mysq/btn_invent")
        s = w.wait("the inventory", lambda s: s.dump["inventory_panel"] is not None and s.pressable(INVENTORY + "/btn_close"),
                   after=seq)
        panel = s.dump["inventory_panel"]
        self.check(panel["squad"] == self.squad_name, "the inventory is of %r" % panel["squad"])
        squad = next(q for q in s.dump["squads"] if q["id"] == self.squad)
        self.check(len(panel["buttons"]) == len(squad["Inventory"]),
                   "the inventory shows %d items, the squad carries %d" % (len(panel["buttons"]), len(squad["Inventory"])))
        for i in range(len(panel["buttons"])):
            self.check(s.shown(INVENTORY + "/grid_frame/Scroll/Content/item_%d" % i), "item %d is not shown" % i)
        self.done("inventory", s)
        seq = w.press(INVENTORY + "/btn_close")
        s = w.wait("the inventory to close", lambda s: s.dump["inventory_panel"] is None and not s.shown(INVENTORY + "/btn_close"),
                   after=seq)
        self.done("inventory-closed", s)

    def hud_money(self, s):
        return s.text(HUD + "/TopBar/money_plate/ui_moneycounter")

    @staticmethod
    def money_text(amount):
        return "{:,}".format(amount).replace(",", ".") + " RUB"

    def pda(self):
        w = self.win
        seq = w.press(HUD + "/BottomBar/btn_pda")
        s = w.wait("the PDA", lambda s: s.pressable(PDA + "/btn_close"), after=seq)
        self.check(s.dump["clock"]["time_scale"] == 0, "the game runs while the PDA is open")
        money = self.money_text(self.player_group(s)["money"])
        self.check(s.text(PDA + "/t_money").strip() == money, "the PDA shows %r, the group has %s" % (s.text(PDA + "/t_money"), money))
        self.check(s.text(PDA + "/t_time") == s.text(HUD + "/TopBar/clock_plate/t_clock"),
                   "the PDA's time %r is not the clock's %r" % (s.text(PDA + "/t_time"), s.text(HUD + "/TopBar/clock_plate/t_clock")))
        self.done("pda", s)
        seq = w.press(PDA + "/btn_info")
        s = w.wait("the PDA's tasks page", lambda s: s.state_of(PDA + "/btn_info") == "button disabled"
                   and s.state_of(PDA + "/btn_squades") == "button enabled", after=seq)
        self.done("pda-tasks", s)
        seq = w.press(PDA + "/btn_close")
        s = w.wait("the PDA to close", lambda s: not s.shown(PDA + "/btn_close"), after=seq)
        self.check(s.dump["clock"]["time_scale"] == 1, "the game speed after the PDA is %r" % s.dump["clock"]["time_scale"])

    def pause_save(self):
        w = self.win
        seq = w.press(HUD + "/TopBar/btn_pause")
        s = w.wait("the pause menu", lambda s: s.pressable(PAUSE + "/main_page/btn_savefiles"), after=seq)
        self.check(s.dump["clock"]["time_scale"] == 0, "the game runs under the pause menu")
        self.done("pause-menu", s)
        seq = w.press(PAUSE + "/main_page/btn_savefiles")
        s = w.wait("the save files", lambda s: s.pressable(NAME_FIELD) and s.pressable(SAVES + "/spn_newfile/btn_save"), after=seq)
        saves_before = s.dump["save"]["saves"]
        listed = [x for x in s.widgets if re.fullmatch(re.escape(SAVES) + r"/files/Content/save_\d+", x)]
        self.check(len(listed) == saves_before, "the list shows %d saves, the folder holds %d" % (len(listed), saves_before))
        # The player's own name: the field is emptied by the keyboard, then typed into.
        w.press(NAME_FIELD)
        name = SAVE_NAME[self.args.lang]
        s = self.type_into(NAME_FIELD, name)
        self.done("save-name", s)
        self.money = self.player_group(s)["money"]
        seq = w.press(SAVES + "/spn_newfile/btn_save")

        def saved(s):
            return s.dump["save"]["saves"] == saves_before + 1 and any(
                s.text(p) == name for p in s.widgets if p.startswith(SAVES + "/files/Content/save_"))

        s = w.wait("the save %r in the list" % name, saved, after=seq)
        path = os.path.join(os.environ["KARVELL_DATA_DIR"], "savefileskv", name + ".kvf")
        self.check(os.path.getsize(path) > 0, "no save file " + path)
        self.save_name = name
        self.done("saved", s)

    def field_value(self, s, path):
        m = re.search(r'value="(.*)"$', s.state_of(path) or "")
        return m.group(1) if m else None

    def type_into(self, path, text):
        """Replaces the field's text by the keyboard: End, backspaces, then the text typed."""
        w = self.win
        s = w.read()
        value = self.field_value(s, path)
        w.key("End", *["BackSpace"] * (len(value) + 1))
        s = w.wait("the field to be empty", lambda s: self.field_value(s, path) == "", after=s.seq)
        w.type(text)
        return w.wait("%r in the field" % text, lambda s: self.field_value(s, path) == text, after=s.seq)

    def to_menu(self):
        w = self.win
        seq = w.press(SAVES + "/btn_back")
        s = w.wait("the pause menu's main page", lambda s: s.pressable(PAUSE + "/main_page/btn_exit"), after=seq)
        seq = w.press(PAUSE + "/main_page/btn_exit")
        # Back through the language screen, which goes on by itself once a language is stored.
        s = w.wait("the main menu", lambda s: s.scene_name() == "MainMenuScene" and s.pressable(START_TAP), timeout=60, after=seq)
        self.done("back-in-menu", s)

    def continue_campaign(self):
        w = self.win
        seq = w.press(START_TAP)
        s = w.wait("continue to be offered", lambda s: s.pressable(COMPANY + "/btn_continue"), after=seq)
        seq = w.press(COMPANY + "/btn_continue")
        play = COMPANY + "/area/panel_info/btn_play"
        s = w.wait("the last save's card", lambda s: s.pressable(play), after=seq)
        card = s.text(COMPANY + "/area/panel_info/t_sector") or ""
        self.check(self.sector_name.casefold() in card.casefold(), "the card of the last save reads %r" % card)
        self.done("continue", s)
        seq = w.press(play)
        s = w.wait("the saved sector to run", lambda s: s.scene == START_SECTOR + 1 and s.pressable(HUD + "/TopBar/btn_pause")
                   and s.dump["sector"] is not None, timeout=60, after=seq)
        local = next(l for l in s.dump["locals"] if l["LocalId"] == self.target)
        self.check(local["owner"] == self.group, "local %d belongs to %r after loading" % (self.target, local["owner"]))
        self.check(self.player_group(s)["money"] == self.money,
                   "the group has %d RUB after loading, %d when saved" % (self.player_group(s)["money"], self.money))
        names = [q["name"] for q in s.dump["squads"] if q["group"] == self.group]
        self.check(self.squad_name in names, "the squad %r is missing after loading: %r" % (self.squad_name, names))
        self.done("continued", s)

    def run(self):
        steps = [self.language, self.consent, self.main_menu, self.new_campaign, self.move_squad, self.capture,
                 self.select_squad, self.inventory, self.pda, self.pause_save, self.to_menu, self.continue_campaign]
        current = "start"
        try:
            self.win.start()
            for step in steps:
                current = step.__name__
                step()
        except StepFailed as e:
            self.fail(current, str(e))
            return 1
        finally:
            self.win.stop()
        self.log("passed: %d steps in %.1f s, screenshots in %s" % (self.step_no, time.monotonic() - self.started, self.args.out))
        return 0

    def fail(self, step, why):
        self.log("FAILED in step %s: %s" % (step, why))
        try:
            self.log("screenshot of the failure: " + self.win.screenshot("failed"))
        except (StepFailed, OSError):
            pass
        s = self.win.last
        if s:
            self.log("last state (seq %d, %s, scene %d):\n%s" % (s.seq, "settled" if s.settled else "not settled", s.scene,
                                                                 s.listing()))
        try:
            with open(self.win.log_path, encoding="utf-8", errors="replace") as f:
                tail = f.read().splitlines()[-20:]
            self.log("end of the game's log:\n" + "\n".join(tail))
        except OSError:
            pass


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--game", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--lang", choices=["ru", "en"], required=True)
    p.add_argument("--content", default=os.environ.get("KARVELL_CONTENT_DIR",
                                                      os.path.join(os.path.dirname(__file__), "..", "..", "content")))
    p.add_argument("--budget", type=float, default=240, help="seconds the whole run may take")
    p.add_argument("--slow", type=float, default=1, help="multiplies every wait (a slow machine)")
    p.add_argument("--verbose", action="store_true", help="log every wait and screenshot with its time")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for f in os.listdir(args.out):
        if f.endswith(".png"):
            os.remove(os.path.join(args.out, f))
    return Playthrough(args).run()


if __name__ == "__main__":
    sys.exit(main())
