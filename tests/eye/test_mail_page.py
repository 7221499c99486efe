"""The "Почта" page against a real POP3 server: the mailbox listed, one message ticked from the
keyboard and deleted from the server."""

import unittest

from eye import DesktopTest, MailServer, Program, control, keys, nodes, page, press, press_by_keyboard, wait_for


def subjects(table):
    cells = table.queryTable()
    return [cells.getAccessibleAt(row, 3).name for row in range(cells.nRows)]


class MailPage(DesktopTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.server = MailServer(cls.desktop, cls.machine)
        cls.addClassCleanup(cls.server.close)

    def answer(self, program, text, button):
        """Waits for the program's box that says `text` and presses its button."""
        box = wait_for(f'the box "{text}"', lambda: next(
            (w for w in program.app if w is not None and any(l.name == text for l in nodes(w, "label"))), None))
        press(control(box, "push button", button))
        return box

    def test_a_message_ticked_in_the_listing_is_deleted_from_the_server(self):
        before = self.server.messages()
        program = Program(self.desktop, self.machine, seed=("--demo-data", f"--mail={self.server.port}"))
        self.addCleanup(program.end)
        window = program.window()
        page(window, "Почта")
        press_by_keyboard(control(window, "push button", "Проверить почту"))
        self.answer(program, f"Сообщений на сервере: {before}", "OK")
        table = control(window, "table", "Сообщения на сервере")
        listed = wait_for("the listing", lambda: len(subjects(table)) == before and subjects(table))
        self.assertIn("Встреча в пятницу", listed)

        # Some are ticked already (another's mail, a mailing list); Space ticks the row the focus is
        # on, the first, when the listing is entered from the button before it.
        def ticked():
            cells = table.queryTable()
            return [row for row in range(cells.nRows) if cells.getAccessibleAt(row, 0).getState().contains(_checked())]
        offered = ticked()
        self.assertNotIn(0, offered)
        delete = control(window, "push button", "Удалить с сервера отмеченное")
        press(delete, "SetFocus")
        keys("Tab", "space")
        chosen = wait_for("the first message ticked", lambda: 0 in ticked() and ticked())
        press_by_keyboard(delete)
        self.answer(program, "Восстановить сообщения будет невозможно. Продолжить?", "Да")
        wait_for("the ticked messages gone from the server", lambda: self.server.messages() == before - len(chosen),
                 shown=self.server.messages)


def _checked():
    import pyatspi
    return pyatspi.STATE_CHECKED


if __name__ == "__main__":
    unittest.main()
