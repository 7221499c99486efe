"""A new user's first minutes: a price typed into the tariff window, a session priced at it whose
figures move every second, its hang-up, the call in the panel and in the report window, and the
pages turned by the keyboard once it closes."""

import time
import unittest

from eye import (ENTRIES, DesktopTest, Program, after, control, find, keys, nodes, press, press_by_keyboard,
                 showing, top_level, type_into, wait_for)


def figures(window):
    """What the page shows of the running session, as a screen reader reads it."""
    def inside(panel):
        return find(control(window, "panel", panel), "label").name
    return {
        "session time": inside("Время сеанса"),
        "bytes": next(l.name for l in nodes(window, "label") if l.name.startswith("Байт принято:")),
        "balance": next(l.name for l in nodes(window, "label") if l.name.startswith("Сумма на счете - ")),
        "forecast": inside("Прогноз отключения"),
    }


class FirstMinutes(DesktopTest):
    def test_a_price_saved_in_the_tariff_window_prices_the_session_that_the_panel_and_the_report_count(self):
        program = Program(self.desktop, self.machine)
        self.addCleanup(program.end)
        window = program.window()

        # Every row's price the same (the weekend's and the holiday's too), so that whatever day and
        # hour the test runs at is priced by it.
        press(control(window, "push button", "Настройки тарифов"))
        editor = program.window("Настройки провайдера " + ENTRIES[0])
        prices = [f for f in nodes(editor, "text") if f.name.startswith("Стоимость часа, строка") or
                  f.name == "Стоимость часа"]
        self.assertTrue(prices)
        for field in prices:
            type_into(field, "36")
        press_by_keyboard(control(editor, "push button", "Сохранить изменения"))
        keys("Escape")
        wait_for("the tariff window to close", lambda: top_level(program.app, editor.name) is None)

        self.machine.dial(ENTRIES[0])
        wait_for("the session at the new price", lambda: find(window, "label", "Текущий тариф - 36.000"),
                 shown=lambda: [label.name for label in nodes(window, "label")])
        # Four seconds of the session, each read as its time changes. The figures come from the
        # real clock: on a loaded machine two ticks may fall less than a second apart, and a
        # forecast in whole seconds may then stand still once; a figure that moves only now and
        # then, or not at all, shows fewer than three values.
        seconds = [figures(window)]
        for _ in range(3):
            previous = seconds[-1]["session time"]
            wait_for("the next second", lambda: figures(window)["session time"] != previous, 4)
            seconds.append(figures(window))
        for what in ("session time", "bytes", "balance", "forecast"):
            values = [second[what] for second in seconds]
            self.assertGreaterEqual(len(set(values)), 3, f"{what}: {values}")

        press(control(window, "push button", "Разорвать связь"))
        wait_for("the link to go down", lambda: not self.machine.link_up())
        wait_for("the call counted in the panel", lambda: after(window, "Число звонков:") == "1")

        press_by_keyboard(control(window, "push button", "Отчеты"))
        reports = wait_for("the report window", lambda: next(
            (w for w in program.app if w is not None and w.name.startswith("Статистика, отчеты") and showing(w)), None))
        # The panel unfolded and the provider chosen from the keyboard in the list under it.
        press_by_keyboard(control(reports, "push button", "Развернуть настройку отображения данных"))
        # End first: entering the list may mark its first row already, and Home alone then does nothing.
        keys("Tab", "End", "Home")
        listing = control(reports, "table", "Таблица отчета").queryTable()
        today = time.strftime("%d.%m.%Y")

        def todays_calls():
            rows = [[listing.getAccessibleAt(row, column).name for column in range(4)] for row in range(listing.nRows)]
            return [row for row in rows if row[0].startswith(today)]
        calls = wait_for("the call in the report", todays_calls)
        self.assertEqual(len(calls), 1, calls)
        self.assertGreater(float(calls[0][3].replace(",", ".")), 0, calls)
        keys("Escape")

        # The focus is back on "Отчеты", outside the pages: Ctrl+Tab and Ctrl+Shift+Tab turn them.
        reports_button = control(window, "push button", "Отчеты")
        wait_for('the focus back on "Отчеты"', lambda: reports_button.getState().contains(_focused()))

        def in_front():
            return find(window, "page tab list").name
        keys("ctrl+Tab")
        wait_for("the next page in front", lambda: in_front() == "Сеть", shown=in_front)
        keys("ctrl+shift+Tab")
        wait_for("the first page in front again", lambda: in_front() == "Модем", shown=in_front)
        self.assertEqual(program.end(), 0)


def _focused():
    import pyatspi
    return pyatspi.STATE_FOCUSED


if __name__ == "__main__":
    unittest.main()
