#!/usr/bin/env python3
"""Drives the built viewer from outside, as a person would: a real X server
(Xvfb), the xcb platform, xdotool for the mouse and keyboard and xclip for the
clipboard. Controls are found by their fixed places in the main window's
content area; windows by their titles. Every wait is bounded. The viewer
runs with a home and configuration folder of its own, which it must leave as
it found them.

usage: e2e_viewer.py VIEWER_EXECUTABLE UPDATE_PORT WORK_DIR
Exit status 0 when every step passed, 77 when a needed tool is missing.
"""

import base64
import hashlib
import http.server
import os
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from minipdf import one_page_pdf  # noqa: E402

SKIP = 77
TOOLS = ["Xvfb", "xdotool", "xclip", "import"]

NOTICE = "Versie 0.2 staat klaar./nMet betere afbeeldingen."
NOTICE_SHOWN = "Versie 0.2 staat klaar.\r\nMet betere afbeeldingen."


def log(*parts):
    print("e2e:", *parts, flush=True)


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=20.0, interval=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")


# --- fixtures ---------------------------------------------------------------

def small_pdf():
    """A one-page PDF with a red square and a blue bar."""
    return one_page_pdf(b"1 0 0 rg 100 500 200 200 re f 0 0 1 rg 100 200 300 80 re f")


def invoice_xml(pdf):
    encoded = base64.b64encode(pdf).decode("ascii")
    lines = "\n".join(encoded[i:i + 76] for i in range(0, len(encoded), 76))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:kestrila:ubl:Invoice-2"
 xmlns:cac="urn:kestrila:ubl:CommonAggregateComponents-2"
 xmlns:cbc="urn:kestrila:ubl:CommonBasicComponents-2">
  <cbc:ID>F-2026-17</cbc:ID>
  <cbc:IssueDate>2026-12-01</cbc:IssueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:AdditionalDocumentReference>
    <cbc:ID>factuur-17</cbc:ID>
    <cac:Attachment>
      <cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="f17.pdf">
{lines}
      </cbc:EmbeddedDocumentBinaryObject>
    </cac:Attachment>
  </cac:AdditionalDocumentReference>
  <cac:AccountingSupplierParty><cac:Party>
    <cac:PartyName><cbc:Name>Houtzagerij De Valk</cbc:Name></cac:PartyName>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:TaxTotal>
    <cbc:TaxAmount currencyID="EUR">52.50</cbc:TaxAmount>
    <cac:TaxSubtotal>
      <cbc:TaxableAmount currencyID="EUR">250.00</cbc:TaxableAmount>
      <cbc:TaxAmount currencyID="EUR">52.50</cbc:TaxAmount>
      <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21</cbc:Percent></cac:TaxCategory>
    </cac:TaxSubtotal>
  </cac:TaxTotal>
  <cac:InvoiceLine>
    <cbc:ID>1</cbc:ID>
    <cbc:InvoicedQuantity unitCode="C62">2</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">150.00</cbc:LineExtensionAmount>
    <cac:Item><cbc:Description>Eiken plank</cbc:Description><cbc:Name>Plank</cbc:Name>
      <cac:ClassifiedTaxCategory><cbc:Percent>21</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">75.00</cbc:PriceAmount></cac:Price>
  </cac:InvoiceLine>
  <cac:InvoiceLine>
    <cbc:ID>2</cbc:ID>
    <cbc:InvoicedQuantity unitCode="C62">1</cbc:InvoicedQuantity>
    <cbc:LineExtensionAmount currencyID="EUR">100.00</cbc:LineExtensionAmount>
    <cac:Item><cbc:Name>Zaagwerk</cbc:Name>
      <cac:ClassifiedTaxCategory><cbc:Percent>21</cbc:Percent></cac:ClassifiedTaxCategory></cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">100.00</cbc:PriceAmount></cac:Price>
  </cac:InvoiceLine>
</Invoice>
"""


# The line table as the viewer copies it: headings, then a line per row, TAB
# between cells, CR LF after every line. The viewer runs with the C locale.
EXPECTED_LINES = (
    "Regelnr.\tOmschrijving\tHoeveelheid\tBedrag\tBTW Bedrag\tBTW%\r\n"
    "0001\tEiken plank\t2.00\t150.00\t\t21.00\r\n"
    "0002\tZaagwerk\t1.00\t100.00\t\t21.00\r\n"
)


# --- the home folder ------------------------------------------------------------

def home_env(home):
    """A home folder of the run's own, where another Qt program has left its
    file dialog's settings (a remembered folder, history and view)."""
    config = os.path.join(home, ".config")
    os.makedirs(config)
    remembered = os.path.join(home, "onthouden")
    os.makedirs(remembered)
    url = "file://" + remembered
    with open(os.path.join(config, "QtProject.conf"), "w") as f:
        f.write(f"[FileDialog]\nhistory={url}\nlastVisited={url}\nqtVersion=6.4.2\nviewMode=List\n")
    return {"HOME": home, "XDG_CONFIG_HOME": config,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state")}


def snapshot(folder):
    """Every file and folder below folder, with each file's content."""
    entries = {}
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            entries[os.path.relpath(os.path.join(root, name), folder)] = "folder"
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                entries[os.path.relpath(os.path.join(root, name), folder)] = hashlib.sha256(f.read()).hexdigest()
    return entries


# --- the update server --------------------------------------------------------

class UpdateHandler(http.server.BaseHTTPRequestHandler):
    requests = []
    # "notice", or a way of never finishing the reply: "endless-header",
    # "endless-chunked", "slow-drip", "silent".
    mode = "notice"

    def do_GET(self):
        UpdateHandler.requests.append(self.path)
        if self.path != "/update/Kestrila.txt":
            self.send_error(404)
        elif UpdateHandler.mode == "notice":
            body = ("0.2|" + NOTICE).encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            self.misbehave(UpdateHandler.mode)

    def misbehave(self, mode):
        """Until the client goes (or 60 s have passed)."""
        head, piece, pause = {
            "endless-header": (b"HTTP/1.1 200 OK\r\n", b"X-Vulling: " + b"a" * 1000 + b"\r\n", 0.0),
            "endless-chunked": (b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n",
                                b"1000\r\n" + b"x" * 4096 + b"\r\n", 0.1),
            "slow-drip": (b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n0.9|", b"x", 0.4),
            "silent": (b"", b"", 0.2),
        }[mode]
        deadline = time.monotonic() + 60
        try:
            self.wfile.write(head)
            while time.monotonic() < deadline:
                self.wfile.write(piece)
                self.wfile.flush()
                time.sleep(pause)
        except OSError:
            pass
        self.close_connection = True

    def log_message(self, *args):
        pass


def start_update_server(port):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), UpdateHandler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- X helpers ----------------------------------------------------------------

class Desktop:
    def __init__(self, work):
        self.work = work
        self.display = self._free_display()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.xvfb = subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the X server", lambda: self.run(["xdotool", "getdisplaygeometry"], check=False).returncode == 0,
                 timeout=15)
        self.shots = 0

    @staticmethod
    def _free_display():
        for number in range(91, 140):
            if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return f":{number}"
        raise Failure("no free X display number")

    def run(self, args, check=True, input=None):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True, input=input, timeout=30)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result

    def windows(self, title):
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], check=False)
        return [w for w in result.stdout.split() if w]

    def wait_window(self, title, timeout=20.0):
        return wait_for(f'the window "{title}"', lambda: (self.windows(title) or [None])[0], timeout)

    def wait_gone(self, title, timeout=10.0):
        wait_for(f'the window "{title}" to close', lambda: not self.windows(title), timeout)

    def geometry(self, window):
        out = self.run(["xdotool", "getwindowgeometry", "--shell", window]).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y, button=1):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y)])
        time.sleep(0.15)
        self.run(["xdotool", "click", str(button)])
        time.sleep(0.3)

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "60", *keys])
        time.sleep(0.3)

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "20", text])
        time.sleep(0.2)

    def focus(self, window):
        self.run(["xdotool", "windowfocus", "--sync", window], check=False)
        time.sleep(0.2)

    def clipboard(self):
        # Read as bytes: text mode would turn CR LF into LF.
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def pixel(self, x, y):
        """The colour at a point of the screen, as (red, green, blue)."""
        out = self.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"]).stdout
        colour = out.split("#", 2)[-1][:6] if "#" in out else ""
        if len(colour) != 6:
            raise Failure(f"no colour read at {x}, {y}: {out!r}")
        return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))

    def screenshot(self, name):
        self.shots += 1
        path = os.path.join(self.work, f"e2e-{self.shots:02d}-{name}.png")
        self.run(["import", "-window", "root", path], check=False)

    def close(self):
        self.xvfb.terminate()
        try:
            self.xvfb.wait(5)
        except subprocess.TimeoutExpired:
            self.xvfb.kill()


class MainWindow:
    """Places in the main window: the content area is the window's bottom
    1026 x 768 pixels, below the menu bar and the toolbar."""

    def __init__(self, desktop, window):
        self.desktop = desktop
        self.window = window
        x, y, width, height = desktop.geometry(window)
        if width != 1026:
            raise Failure(f"main window is {width} wide, expected 1026")
        self.left = x
        self.top = y + height - 768  # the content area's top on the screen

    def at(self, x, y):
        return self.left + x, self.top + y

    def click(self, x, y, button=1):
        self.desktop.click(*self.at(x, y), button=button)

    def click_toolbar_open(self):
        # The toolbar's one button stands at its left end, just above the
        # content area.
        self.desktop.click(self.left + 30, self.top - 22)

    # The three page tabs at the top of the tab panel (which stands at 12, 50).
    def page(self, number):
        centres = {1: 60, 2: 165, 3: 262}
        self.click(centres[number], 62)


# --- the preview -------------------------------------------------------------

# The canvas's place in the content area, and the page size of small_pdf().
CANVAS = (42, 95, 558, 622)
PAGE = (595, 842)


def canvas_point(page_x, page_y):
    """Where a point of the PDF page (origin bottom left) shows on the canvas."""
    left, top, width, height = CANVAS
    return left + int(page_x * width / PAGE[0]), top + int((PAGE[1] - page_y) * height / PAGE[1])


def check_preview(desktop, main):
    expected = [("the red square", (200, 600), (255, 0, 0)),
                ("the blue bar", (250, 240), (0, 0, 255)),
                ("the white paper", (500, 100), (255, 255, 255))]
    for what, (px, py), colour in expected:
        got = desktop.pixel(*main.at(*canvas_point(px, py)))
        if any(abs(a - b) > 24 for a, b in zip(got, colour)):
            raise Failure(f"the preview shows {got} at {what}, expected {colour}")


# --- quitting while the update check waits ------------------------------------

def quit_during_check(desktop, viewer, env, work, mode):
    """Ctrl+Q while the server misbehaves: the process ends within 0.5 s
    with status 0."""
    UpdateHandler.mode = mode
    UpdateHandler.requests.clear()
    with open(os.path.join(work, f"e2e-viewer-{mode}.log"), "w") as log_file:
        process = subprocess.Popen([viewer], env=env, stdout=log_file, stderr=subprocess.STDOUT)
        try:
            main_id = desktop.wait_window("Kestrila 0.1")
            wait_for("the update request", lambda: UpdateHandler.requests, timeout=15)
            time.sleep(0.6)  # the reply is under way, as far as it goes
            main = MainWindow(desktop, main_id)
            desktop.focus(main_id)
            main.click(700, 30)                      # a neutral spot: the caption label
            start = time.monotonic()
            desktop.run(["xdotool", "key", "ctrl+q"])
            try:
                status = process.wait(5)
            except subprocess.TimeoutExpired:
                raise Failure(f"{mode}: the viewer did not quit on Ctrl+Q")
            elapsed = time.monotonic() - start
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    if status != 0:
        raise Failure(f"{mode}: the viewer quit with status {status}")
    if elapsed > 0.5:
        raise Failure(f"{mode}: the viewer ended {elapsed:.2f} s after Ctrl+Q")
    return elapsed


# --- the run ------------------------------------------------------------------

def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    viewer, port, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("e2e: skipped, missing tools: " + ", ".join(missing))
        return SKIP
    os.makedirs(work, exist_ok=True)
    for old in os.listdir(work):
        if old.startswith("e2e-"):
            path = os.path.join(work, old)
            shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)

    pdf = small_pdf()
    invoice = os.path.join(work, "e2e-factuur.xml")
    with open(invoice, "w", encoding="utf-8") as f:
        f.write(invoice_xml(pdf))
    broken = os.path.join(work, "e2e-kapot.xml")
    with open(broken, "w", encoding="utf-8") as f:
        f.write("<Invoice><cbc:ID>1</cbc:ID>\n<cac:Broken>\n</Invoice>\n")
    saved = os.path.join(work, "e2e-opgeslagen.pdf")
    if os.path.exists(saved):
        os.remove(saved)

    server = start_update_server(port)
    desktop = Desktop(work)
    viewer_log = open(os.path.join(work, "e2e-viewer.log"), "w+")
    home = os.path.join(work, "e2e-home")
    env = dict(desktop.env, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", LC_ALL="C.UTF-8", **home_env(home))
    env.pop("QT_QPA_PLATFORMTHEME", None)
    home_before = snapshot(home)
    process = subprocess.Popen([viewer], env=env, stdout=viewer_log, stderr=subprocess.STDOUT)
    try:
        steps(desktop, process, invoice, broken, saved, pdf)
        home_after = snapshot(home)
        if home_after != home_before:
            changed = sorted(set(home_before.items()) ^ set(home_after.items()))
            raise Failure(f"the viewer changed its home folder: {changed}")
        log("7. the home and configuration folders hold nothing new")
        for number, mode in enumerate(["endless-header", "endless-chunked", "slow-drip", "silent"], start=8):
            elapsed = quit_during_check(desktop, viewer, env, work, mode)
            log(f"{number}. Ctrl+Q while the server sends {mode}: ended after {elapsed:.2f} s, status 0")
        log("all steps passed")
        return 0
    except Failure as failure:
        desktop.screenshot("failure")
        log("FAILED:", failure)
        return 1
    finally:
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        viewer_log.seek(0)
        output = viewer_log.read()
        if output.strip():
            log("viewer output:\n" + output)
        desktop.close()
        server.shutdown()


def steps(desktop, process, invoice, broken, saved, pdf):
    # 1. The update notice of the newer version the server offers.
    main_id = desktop.wait_window("Kestrila 0.1")
    notice = desktop.wait_window("Nieuwe versie", timeout=25)
    desktop.screenshot("notice")
    if UpdateHandler.requests != ["/update/Kestrila.txt"]:
        raise Failure(f"update requests were {UpdateHandler.requests}")
    nx, ny, _, _ = desktop.geometry(notice)
    desktop.focus(notice)
    desktop.click(nx + 33 + 200, ny + 55 + 80)       # into the notice text
    desktop.key("ctrl+a", "ctrl+c")
    shown = wait_for("the notice text on the clipboard", desktop.clipboard, timeout=5)
    # The text area shows the CR LF as a line break and copies it as one.
    if shown.replace("\r\n", "\n") != NOTICE_SHOWN.replace("\r\n", "\n"):
        raise Failure(f"notice shows {shown!r}")
    desktop.click(nx + 141 + 100, ny + 277 + 16)     # "Annuleren"
    desktop.wait_gone("Nieuwe versie")
    log("1. notice shown with the server's text, closed with Annuleren")

    # 2. Open the invoice with the toolbar button and the file dialog, after
    # cancelling the dialog once.
    main = MainWindow(desktop, main_id)
    desktop.focus(main_id)
    main.click_toolbar_open()
    dialog = desktop.wait_window("Selecteer een UBL invoice")
    desktop.focus(dialog)
    desktop.key("Escape")
    desktop.wait_gone("Selecteer een UBL invoice")
    desktop.focus(main_id)
    main.click_toolbar_open()
    dialog = desktop.wait_window("Selecteer een UBL invoice")
    desktop.focus(dialog)
    desktop.type(invoice)
    desktop.key("Return")
    desktop.wait_gone("Selecteer een UBL invoice")
    time.sleep(0.5)
    desktop.screenshot("invoice-page1")
    log("2. invoice opened through the toolbar and the dialog")

    # 3. The attachment's picture on page "Afbeelding", made by the helper:
    #    the red square and the blue bar of the page on white. Then save it.
    main.page(3)
    time.sleep(0.3)
    desktop.screenshot("invoice-page3")
    check_preview(desktop, main)
    main.click(686 + 104, 134 + 15)                  # "Afbeelding opslaan als.."
    save = desktop.wait_window("Bestand opslaan als...")
    desktop.focus(save)
    desktop.key("ctrl+a")
    desktop.type(saved)
    desktop.key("Return")
    desktop.wait_gone("Bestand opslaan als...")
    wait_for("the saved file", lambda: os.path.exists(saved) and os.path.getsize(saved) == len(pdf), timeout=10)
    with open(saved, "rb") as f:
        written = f.read()
    if hashlib.sha256(written).digest() != hashlib.sha256(pdf).digest():
        raise Failure("the saved file differs from the attachment")
    # Cancelled, the save dialog is reported as a failed or cancelled save.
    desktop.focus(main_id)
    main.click(686 + 104, 134 + 15)
    save = desktop.wait_window("Bestand opslaan als...")
    desktop.focus(save)
    desktop.key("Escape")
    desktop.wait_gone("Bestand opslaan als...")
    box = desktop.wait_window("Kestrila", timeout=10)
    desktop.focus(box)
    desktop.key("Return")
    desktop.wait_gone("Kestrila")
    log("3. attachment shown as a picture and saved byte for byte; a cancelled save dialog reported")

    # 4. "Regels naar klembord" from the line table's context menu.
    main.page(2)
    desktop.screenshot("invoice-page2")
    main.click(32 + 300, 118 + 200, button=3)        # below the rows of the table
    time.sleep(0.4)
    desktop.screenshot("line-menu")
    desktop.key("Down", "Return")
    copied = wait_for("the line table on the clipboard",
                      lambda: (lambda t: t if t and t.startswith("Regelnr.") else None)(desktop.clipboard()),
                      timeout=5)
    if copied != EXPECTED_LINES:
        raise Failure(f"clipboard holds {copied!r}, expected {EXPECTED_LINES!r}")
    log("4. line table copied to the clipboard")

    # 5. A malformed file: the message, and the viewer goes on.
    main.page(1)
    main.click_toolbar_open()
    dialog = desktop.wait_window("Selecteer een UBL invoice")
    desktop.focus(dialog)
    desktop.type(broken)
    desktop.key("Return")
    box = desktop.wait_window("Kestrila", timeout=10)
    desktop.screenshot("xml-error")
    desktop.focus(box)
    bx, by, _, _ = desktop.geometry(box)
    desktop.click(bx + 60, by + 16)                  # on the message, which can be selected
    desktop.key("ctrl+a", "ctrl+c")
    message = wait_for("the message text on the clipboard",
                       lambda: (lambda t: t if t and "XML error: " in t else None)(desktop.clipboard()), timeout=5)
    desktop.key("Return")
    desktop.wait_gone("Kestrila")
    time.sleep(0.5)
    if process.poll() is not None:
        raise Failure(f"the viewer stopped after the malformed file (status {process.returncode})")
    desktop.screenshot("empty-view")
    log("5. malformed file reported (" + message.strip().splitlines()[-1][:60] + "); the viewer still runs")

    # 6. "Einde" (Ctrl+Q) quits with status 0.
    desktop.focus(main_id)
    main.click(700, 30)                              # a neutral spot: the caption label
    desktop.key("ctrl+q")
    try:
        status = process.wait(15)
    except subprocess.TimeoutExpired:
        raise Failure("the viewer did not quit on Ctrl+Q")
    if status != 0:
        raise Failure(f"the viewer quit with status {status}")
    viewer_output = open(os.path.join(desktop.work, "e2e-viewer.log")).read()
    for sign in ("AddressSanitizer", "runtime error", "QFATAL", "Segmentation", "Aborted", "crash"):
        if sign in viewer_output:
            raise Failure(f"the viewer printed {sign!r}")
    log("6. Einde quits with status 0")


if __name__ == "__main__":
    sys.exit(main())
