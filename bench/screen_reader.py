"""A stand-in for a screen reader on the accessibility bus: it listens to every event of every
program, as Orca does, so that a program's bridge has someone to send them to."""
import pyatspi


def heard(event):
    pass


pyatspi.Registry.registerEventListener(heard, "object:", "window:", "focus:")
pyatspi.Registry.start()
