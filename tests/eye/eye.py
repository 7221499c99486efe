"""The program seen from outside: started as a process on a private desktop (an X server and a
session bus that carries the accessibility bus) over a made-up machine, read and driven through
the accessibility tree as a screen reader or a user would.

A test module makes one Desktop and may start several programs on it. Nothing is decided by a
fixed sleep: every step waits for a state, within a time limit, and says what it waited for.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

SOURCE = os.environ.get("VELMORA_SOURCE_DIR", os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
BIN = os.environ["VELMORA_BIN_DIR"]
DEMO_TREE = os.path.join(SOURCE, "scripts", "lib", "demo_tree.sh")
DOVECOT = os.path.join(SOURCE, "scripts", "lib", "dovecot.sh")
# The phonebook of the made-up machine, in its own order.
ENTRIES = ["Домашний интернет", "МТС", "Ростелеком"]


def wait_for(what, probe, seconds=15.0, shown=None):
    """probe()'s first true answer within the time limit; else the test fails saying `what` (and
    what shown() returns then)."""
    deadline = time.monotonic() + seconds
    last = None
    while True:
        try:
            answer = probe()
        except Exception as error:  # a control may vanish between two looks at it
            answer, last = None, error
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise AssertionError(f"waited {seconds:g} s for {what}" + (f" (last: {last})" if last else "") +
                                 (f"; shown: {shown()}" if shown else ""))
        time.sleep(0.05)


def _bash(script, *args, **popen):
    return subprocess.Popen(["bash", "-c", script, "bash", *args], **popen)


class Desktop:
    """A private X server with a window manager, and a session bus."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="velmora-eye-")
        self.processes = []
        self.env = {}
        run = os.path.join(self.folder, "run")
        os.mkdir(run, 0o700)
        home = os.path.join(self.folder, "home")
        os.mkdir(home)
        read, write = os.pipe()
        self._start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as display:
            self.env["DISPLAY"] = ":" + display.readline().strip()
        # A window manager, as on a desktop: a window that opens takes the keyboard.
        self._start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env={**os.environ, **self.env}, capture_output=True,
            text=True).stdout.count("window id"))
        bus = self._start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.env.update({
            "XDG_RUNTIME_DIR": run,
            "HOME": home,
            "QT_QPA_PLATFORM": "xcb",
            # Qt's bridge to the accessibility bus, on without a screen reader running.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LC_ALL": "C.UTF-8",
        })
        # The driver reads the tree of this desktop: set before the accessibility library starts.
        os.environ.update(self.env)

    def _start(self, argv, **popen):
        process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, env={**os.environ, **self.env}, **popen)
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class StatusNotifierTray:
    """The tray of a desktop that shows StatusNotifier items (KDE, GNOME with its extension, the
    Wayland desktops): a watcher on the session bus, served by dbusmock."""

    NAME = "org.kde.StatusNotifierWatcher"

    def __init__(self, desktop):
        import dbus
        self.service = subprocess.Popen(["/usr/bin/python3", "-m", "dbusmock", self.NAME, "/StatusNotifierWatcher",
                                         self.NAME], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        env={**os.environ, **desktop.env})
        self.bus = dbus.bus.BusConnection(desktop.env["DBUS_SESSION_BUS_ADDRESS"])
        wait_for("the tray's watcher on the bus", lambda: self.bus.name_has_owner(self.NAME))
        self.mock = dbus.Interface(self.bus.get_object(self.NAME, "/StatusNotifierWatcher"),
                                   "org.freedesktop.DBus.Mock")
        # Qt asks for the property through introspection before it registers an item.
        self.mock.AddProperty(self.NAME, "IsStatusNotifierHostRegistered", True)
        self.mock.AddMethod(self.NAME, "RegisterStatusNotifierItem", "s", "", "")
        self.mock.AddMethod(self.NAME, "RegisterStatusNotifierHost", "s", "", "")

    def items(self):
        """The bus names of the items registered so far."""
        return [str(call[2][0]) for call in self.mock.GetCalls() if call[1] == "RegisterStatusNotifierItem"]

    def activate(self, service):
        """A click on the item, as the desktop's tray tells it."""
        import dbus
        item = dbus.Interface(self.bus.get_object(service, "/StatusNotifierItem"), "org.kde.StatusNotifierItem")
        item.Activate(dbus.Int32(0), dbus.Int32(0))

    def close(self):
        self.bus.close()
        self.service.terminate()
        self.service.wait()


class Machine:
    """The made-up machine: a phonebook of three pppd peers, a modem, two network cards."""

    def __init__(self, desktop):
        self.root = os.path.join(desktop.folder, "root")
        self.dialled = None
        subprocess.run(["bash", "-c", 'source "$1"; demo_tree "$2"', "bash", DEMO_TREE, self.root], check=True)

    def card_counters(self, card, received, sent):
        statistics = os.path.join(self.root, "sys", "class", "net", card, "statistics")
        for name, value in (("rx_bytes", received), ("tx_bytes", sent)):
            temporary = os.path.join(statistics, name + ".new")
            with open(temporary, "w") as f:
                f.write(f"{value}\n")
            os.replace(temporary, os.path.join(statistics, name))

    def dial(self, entry):
        """A pppd session of `entry` whose counters grow all the time, until the program (or
        hang_up) ends its pppd."""
        self.dialled = _bash('source "$1"; demo_dial "$2" "$3"; echo "$DEMO_PPPD"; wait', DEMO_TREE, self.root, entry,
                             stdout=subprocess.PIPE, text=True, start_new_session=True)
        self.pppd = int(self.dialled.stdout.readline())

    def link_up(self):
        return os.path.exists(os.path.join(self.root, "sys", "class", "net", "ppp0"))

    def hang_up(self):
        if self.dialled is not None:
            try:
                os.killpg(self.dialled.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.dialled.wait()
            self.dialled = None


class MailServer:
    """Dovecot on loopback with the demo mailbox ("user"/"secret", three messages)."""

    def __init__(self, desktop, machine):
        self.folder = os.path.join(desktop.folder, "dovecot")
        # The server's own processes (as nobody) go through the desktop's folder to the mailbox.
        os.chmod(desktop.folder, 0o755)
        out = subprocess.run(["bash", "-c", 'source "$1"; start_dovecot "$2" "$3" >/dev/null; echo "$DOVECOT_PORT"',
                              "bash", DOVECOT, self.folder, machine.root], check=True, stdout=subprocess.PIPE, text=True)
        self.port = int(out.stdout.strip().splitlines()[-1])

    def messages(self):
        maildir = os.path.join(self.folder, "home", "user", "Maildir")
        return sum(len(os.listdir(os.path.join(maildir, part))) for part in ("new", "cur"))

    def close(self):
        subprocess.run(["bash", "-c", 'source "$1"; stop_dovecot "$2"', "bash", DOVECOT, self.folder])


class Program:
    """Drovik over a seeded data folder of its own (`seed` options as seed-data takes them)."""

    def __init__(self, desktop, machine, seed=("--demo-data",), prepare=None):
        self.desktop = desktop
        self.data = tempfile.mkdtemp(dir=desktop.folder, prefix="data-")
        env = {**os.environ, **desktop.env, "VELMORA_SYSROOT": machine.root}
        subprocess.run([os.path.join(BIN, "seed-data"), *seed, self.data, *ENTRIES], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        if prepare:
            prepare(self.data)
        self.process = subprocess.Popen([os.path.join(BIN, "drovik")], cwd=self.data, env=env,
                                        stdin=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.app = wait_for("the program in the accessibility tree", lambda: application(self.process.pid))

    def end(self):
        """A stop signal, as a desktop's log-out sends; the exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(20)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()

    def window(self, title="Velmora XP"):
        """The shown window with that title (a top-level child of the application)."""
        return wait_for(f'the window "{title}"', lambda: top_level(self.app, title))


# The accessibility tree. pyatspi is imported once the Desktop has set the bus to read.

def _atspi():
    import pyatspi
    return pyatspi


def application(pid):
    for app in _atspi().Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def top_level(app, title):
    for window in app:
        if window is not None and window.name == title and showing(window):
            return window
    return None


def showing(node):
    return node.getState().contains(_atspi().STATE_SHOWING)


def nodes(root, role=None, name=None, only_showing=True):
    """Every node under `root` (itself included) with the role (as the tree names it: "push button",
    "label"...) and the name, depth first in the tree's order; hidden branches are left out."""
    found = []

    def visit(node):
        if node is None or (only_showing and node is not root and not showing(node)):
            return
        if (role is None or node.getRoleName() == role) and (name is None or node.name == name):
            found.append(node)
        for child in node:
            visit(child)

    visit(root)
    return found


def find(root, role, name=None, only_showing=True):
    hits = nodes(root, role, name, only_showing)
    return hits[0] if hits else None


def control(root, role, name):
    """The one shown control with that role and name; fails when there is none."""
    return wait_for(f'a {role} "{name}"', lambda: find(root, role, name))


def press(node, action="Press"):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            actions.doAction(i)
            return
    raise AssertionError(f'"{node.name}" has no action {action}')


def press_by_keyboard(node):
    """Focus on the control, then Space, as a keyboard user presses it. Unlike the Press action
    (a click Qt animates and makes a moment later), keys typed next come after the press."""
    # Asked again each second: a request made while the window was not yet active (a loaded
    # machine, a notice just shown) can be lost.
    asked = [0.0]

    def focused():
        if node.getState().contains(_atspi().STATE_FOCUSED):
            return True
        if time.monotonic() - asked[0] >= 1.0:
            press(node, "SetFocus")
            asked[0] = time.monotonic()
        return False

    wait_for(f'the focus on "{node.name}"', focused)
    keys("space")


def page(window, title):
    """Brings the page to the front by its tab, as a click on the tab would."""
    press(wait_for(f'the page tab "{title}"', lambda: find(window, "page tab", title)))
    wait_for(f'the page "{title}" in front',
             lambda: find(window, "page tab list").name == title)


def after(root, caption):
    """The text of the label that follows the label `caption` in the tree: how a screen reader,
    reading on, says a figure beside its caption."""
    labels = nodes(root, "label")
    for i, label in enumerate(labels[:-1]):
        if label.name == caption:
            return labels[i + 1].name
    raise AssertionError(f'no label follows "{caption}"')


def keys(*names):
    """Keys pressed on the keyboard (X key names, "ctrl+Tab"), to the window that has the focus."""
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_into(node, text):
    node.queryEditableText().setTextContents(text)


class DesktopTest(unittest.TestCase):
    """Cases that share one private desktop and one made-up machine; each starts its own program."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        cls.addClassCleanup(cls.desktop.close)
        cls.machine = Machine(cls.desktop)
        cls.addClassCleanup(cls.machine.hang_up)
