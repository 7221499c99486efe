"""The "Сеть" page as it runs: a card's figures follow its counters every second at the default
refresh, stand still at a slower one, and freeze while the network is not watched."""

import time
import unittest

from eye import DesktopTest, Program, control, nodes, page, press_by_keyboard, wait_for

MB = 1048576
CARD = "Intel Corporation I211 Gigabit Network Connection (eth0)"


def received_mb(window):
    """The megabytes the page says card 1 received ("МБайт получено/Стоимость: 3.0000/6.000")."""
    card = control(window, "panel", CARD)
    label = next(l.name for l in nodes(card, "label") if "получено/Стоимость" in l.name)
    return label.partition(": ")[2].partition("/")[0]


class NetworkPage(DesktopTest):
    def follows(self, window, megabytes):
        self.machine.card_counters("eth0", megabytes * MB, MB)
        # At the default refresh the next tick shows them; a loaded machine may delay it a little.
        wait_for(f"{megabytes} MB received on the page", lambda: received_mb(window) == f"{megabytes}.0000", 4,
                 shown=lambda: received_mb(window))

    def stands_still(self, window, megabytes):
        shown = received_mb(window)
        self.machine.card_counters("eth0", megabytes * MB, MB)
        # What must not happen can only be watched for a while: two ticks.
        deadline = time.monotonic() + 2.5
        while time.monotonic() < deadline:
            self.assertEqual(received_mb(window), shown)
            time.sleep(0.1)

    def test_the_figures_follow_the_counters_at_the_refresh_chosen_and_freeze_when_not_watched(self):
        program = Program(self.desktop, self.machine)
        self.addCleanup(program.end)
        window = program.window()
        page(window, "Сеть")
        for megabytes in (1000, 1001, 1002):
            self.follows(window, megabytes)

        self.choose(window, "radio button", "1 минута")
        self.stands_still(window, 1003)
        self.choose(window, "radio button", "1 секунда")
        self.follows(window, 1004)

        page(window, "Настройки")
        self.choose(window, "check box", "Отключить слежение за сетью")
        page(window, "Сеть")
        self.stands_still(window, 1005)

    def choose(self, window, role, name):
        """Ticks the control from the keyboard and waits until it shows ticked."""
        choice = control(window, role, name)
        press_by_keyboard(choice)
        wait_for(f'"{name}" ticked', lambda: choice.getState().contains(_checked()))


def _checked():
    import pyatspi
    return pyatspi.STATE_CHECKED


if __name__ == "__main__":
    unittest.main()
