"""The tray as desktops show it: a click on the StatusNotifier item brings back the window hidden to
it, and a start "into the tray" where there is no tray at all leaves the window reachable."""

import subprocess
import unittest

from eye import DesktopTest, Program, StatusNotifierTray, top_level, wait_for

INTO_THE_TRAY = ("--demo-data", "--start-in-tray")


def window_state(title):
    """The window manager's state of the program's window (ICCCM WM_STATE: "Normal", "Iconic"), or
    None while there is no such window."""
    found = subprocess.run(["xdotool", "search", "--name", f"^{title}$"], capture_output=True, text=True).stdout.split()
    for window in found:
        state = subprocess.run(["xprop", "-id", window, "WM_STATE"], capture_output=True, text=True).stdout
        if "window state:" in state:
            return state.split("window state:")[1].split()[0]
    return None


class Tray(DesktopTest):
    def test_activating_the_item_brings_back_the_window_hidden_to_the_tray(self):
        tray = StatusNotifierTray(self.desktop)
        self.addCleanup(tray.close)
        program = Program(self.desktop, self.machine, seed=INTO_THE_TRAY)
        self.addCleanup(program.end)
        items = wait_for("the program's item in the tray", tray.items)
        self.assertIsNone(top_level(program.app, "Velmora XP"), "started into the tray")
        tray.activate(items[0])
        program.window()
        wait_for("the window shown normally", lambda: window_state("Velmora XP") == "Normal",
                 shown=lambda: window_state("Velmora XP"))

    def test_a_start_into_the_tray_where_there_is_none_leaves_the_window_minimised(self):
        program = Program(self.desktop, self.machine, seed=INTO_THE_TRAY)
        self.addCleanup(program.end)
        # Minimised, the window manager keeps it for its task list and Alt+Tab.
        wait_for("the window minimised", lambda: window_state("Velmora XP") == "Iconic",
                 shown=lambda: window_state("Velmora XP"))


if __name__ == "__main__":
    unittest.main()
