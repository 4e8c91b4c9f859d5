"""The web page end to end in a real headless Chromium, typed on with real key events: the menu cell
for cell as the painter's grid holds it, each setting's byte in a file of the Origin Private File System
(the same kind of handle as a folder the player picks), a refused value, `%` with its report, a
folder in place of the file, the exit screen running and ended by a key, Escape at once, F-keys and
Home/End at a prompt, pasted text, and the downloaded copy of the page that has no folder access.

Run by ctest (tests/web): ZORBL_WEB_SITE names the built site."""

import base64
import os
import re
import shutil
import tempfile
import time
import unittest

from browser import Browser, Keys, Site, SOURCE_DIR

SITE = os.environ.get("ZORBL_WEB_SITE", os.path.join(SOURCE_DIR, "build-web", "site"))
SAMPLE = os.path.join(SOURCE_DIR, "examples", "zorbl.cfg")
FIXTURES = os.path.join(SOURCE_DIR, "tests", "editor", "fixtures")

BANNER = " Z O R B L E T R O N I X    R E G I S T E R E D   S A V E G A M E    E D I T O R"
MENU_PROMPT = "Select an option (enter to quit):"
LIGHT_GREY = 0xAAAAAA
RED = 0xAA0000
BLACK = 0x000000


def menu_rows():
    rows = [" " * 80 for _ in range(25)]

    def place(row, column, text):
        line = rows[row - 1]
        rows[row - 1] = line[:column - 1] + text + line[column - 1 + len(text):]

    rows[0] = BANNER.ljust(80)
    place(5, 27, "1 - Select track ")
    place(6, 27, "2 - Edit # of Hogs")
    place(7, 27, "3 - Select League")
    place(8, 27, "4 - Select regular/bonus race")
    place(11, 25, MENU_PROMPT)
    return rows


def module_number(file_name):
    """The report's module number of an editor source file: the hash the console takes of its name."""
    value = 2166136261
    for byte in file_name.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return ((value >> 16) ^ (value & 0xFFFF)) & 0xFFFF


def sample_bytes():
    with open(SAMPLE, "rb") as sample:
        return sample.read()


def patched(original, position, value):
    data = bytearray(original)
    data[position] = value
    return bytes(data)


class PageTest(unittest.TestCase):
    """Each test opens the page afresh on an Origin Private File System that holds ZORBL.CFG, a copy
    of the sample file, found by the editor as zorbl.cfg."""

    # Each is closed however the set-up ends: a server left running would hold the test's output
    # open, and ctest would wait for it.
    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.addClassCleanup(cls.site.close)
        cls.browser = Browser()
        cls.addClassCleanup(cls.browser.close)

    def setUp(self):
        self.browser.driver.get(self.site.url)
        self.browser.wait_for(lambda: self.browser.run("return window.zorblPage && zorblPage.ready === true"),
                              "the program loaded")
        self.reset_storage()

    def reset_storage(self):
        """The page's own storage emptied, then ZORBL.CFG put in it."""
        result = self.browser.run_async("""
            const [encoded] = args;
            const root = await navigator.storage.getDirectory();
            for await (const name of root.keys()) await root.removeEntry(name, {recursive: true});
            const file = await root.getFileHandle('ZORBL.CFG', {create: true});
            const writable = await file.createWritable();
            await writable.write(Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0)));
            await writable.close();
            return "ready";""",
            base64.b64encode(sample_bytes()).decode())
        self.assertEqual(result, "ready")

    def open_storage_folder(self):
        self.browser.run_async("zorblPage.openFolder(await navigator.storage.getDirectory()); return true;")
        self.wait_for_menu()

    def rows(self):
        return self.browser.run("return zorblPage.screenRows()")

    def wait_rows(self, condition, what, timeout=20):
        return self.browser.wait_for(lambda: (lambda rows: rows if condition(rows) else None)(self.rows()),
                                     what, timeout)

    def wait_for_menu(self):
        self.wait_rows(lambda rows: rows == menu_rows(), "the menu")

    def wait_for_row(self, row, text):
        return self.wait_rows(lambda rows: rows[row - 1].startswith(text), f"row {row}: {text!r}")

    def storage_file(self, name="ZORBL.CFG"):
        encoded = self.browser.run_async("""
            const root = await navigator.storage.getDirectory();
            const file = await (await root.getFileHandle(args[0])).getFile();
            const bytes = new Uint8Array(await file.arrayBuffer());
            let text = ''; for (const b of bytes) text += String.fromCharCode(b);
            return btoa(text);""", name)
        return base64.b64decode(encoded)

    def storage_names(self):
        return sorted(self.browser.run_async("""
            const names = []; for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
            return names;"""))

    def wait_run_ended(self):
        return self.browser.wait_for(
            lambda: self.browser.run("return zorblPage.running ? null : {status: zorblPage.lastStatus}"),
            "the end of the run")["status"]


class MenuAndSettings(PageTest):

    def test_the_menu_stands_cell_for_cell_in_light_grey_on_black(self):
        self.open_storage_folder()
        self.assertEqual(self.rows(), menu_rows())
        cells = self.browser.run("""
            const cells = [];
            for (let r = 1; r <= 25; r++) for (let c = 1; c <= 80; c++) cells.push(zorblPage.cellAt(r, c));
            return cells;""")
        for index, cell in enumerate(cells):
            where = f"row {index // 80 + 1} column {index % 80 + 1}"
            if cell["glyph"] != " ":
                self.assertEqual(cell["foreground"], LIGHT_GREY, where)
            self.assertEqual(cell["background"], BLACK, where)
            self.assertFalse(cell["blink"], where)
        # The rows' text for screen readers, brought up to date shortly after the picture.
        tree = self.browser.wait_for(lambda: (lambda text: text if MENU_PROMPT in text else None)(
            self.browser.run("return document.getElementById('screen-rows').textContent")),
            "the menu in the accessibility tree")
        self.assertIn(" ".join(BANNER.split()), tree)

    def test_each_accepted_value_is_its_one_byte_in_the_file_and_nothing_else_changes(self):
        self.open_storage_folder()
        expected = sample_bytes()
        # key, typed value, offset, stored byte
        for key, typed, offset, stored in [("1", "3", 2174, 3), ("2", "17", 2242, 17), ("3", "2", 2170, 2),
                                           ("4", "2", 2396, 3), ("4", "1", 2396, 0), ("2", "255", 2242, 255)]:
            with self.subTest(setting=key, value=typed):
                self.browser.keys(key)
                self.wait_rows(lambda rows: rows != menu_rows(), "the setting's prompt")
                self.browser.keys(typed, Keys.ENTER)
                self.wait_for_menu()
                # The byte is in the file when the menu comes back: closing the tab now loses nothing.
                expected = patched(expected, offset, stored)
                self.assertEqual(self.storage_file(), expected)
        # Found without regard to case: no zorbl.cfg was made beside ZORBL.CFG.
        self.assertEqual(self.storage_names(), ["ZORBL.CFG"])

    def test_a_missing_file_is_created_and_holds_the_byte_at_its_place(self):
        self.browser.run_async("await (await navigator.storage.getDirectory()).removeEntry('ZORBL.CFG'); return 1;")
        self.open_storage_folder()
        self.browser.keys("2")
        self.wait_for_row(1, "The # of Hogs")
        self.browser.keys("9", Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.storage_file("zorbl.cfg"), bytes(2242) + b"\x09")

    def test_of_two_other_spellings_the_first_in_byte_order_is_edited_as_on_the_desktop(self):
        # zorbl.cFG is made first, so that a listing in the order of making would offer it first.
        self.browser.run_async("""
            const [encoded] = args;
            const root = await navigator.storage.getDirectory();
            await root.removeEntry('ZORBL.CFG');
            for (const name of ['zorbl.cFG', 'ZoRBL.cfg']) {
              const writable = await (await root.getFileHandle(name, {create: true})).createWritable();
              await writable.write(Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0)));
              await writable.close();
            }
            return 1;""", base64.b64encode(sample_bytes()).decode())
        self.open_storage_folder()
        self.browser.keys("2")
        self.wait_for_row(1, "The # of Hogs")
        self.browser.keys("9", Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.storage_file("ZoRBL.cfg"), patched(sample_bytes(), 2242, 9))
        self.assertEqual(self.storage_file("zorbl.cFG"), sample_bytes())
        self.assertEqual(self.storage_names(), ["ZoRBL.cfg", "zorbl.cFG"])

    def test_a_value_out_of_range_is_refused_and_the_file_stays_as_it_was(self):
        self.open_storage_folder()
        self.browser.keys("2")
        self.wait_for_row(1, "The # of Hogs")
        self.browser.keys("256", Keys.ENTER)
        rows = self.wait_rows(lambda rows: any(row.startswith("try again!") for row in rows), "try again!")
        self.assertTrue(any(row.startswith("try again!") for row in rows))
        self.browser.keys("x")
        self.wait_for_menu()
        self.assertEqual(self.storage_file(), sample_bytes())

    def test_percent_ends_with_the_type_mismatch_report_and_the_page_offers_to_start_again(self):
        self.open_storage_folder()
        self.browser.keys("%")
        rows = self.wait_for_row(14, "Hit any key to return to system")
        report = re.compile("Type mismatch in module ZORB     at address %04X:[0-9A-F]{4} *$"
                            % module_number("main_menu.cpp"))
        self.assertRegex(rows[11], report)
        self.assertEqual(rows[:11], menu_rows()[:11])
        time.sleep(0.5)  # the prompt's short pause, whose keys are emptied away
        self.browser.keys("q")
        self.assertEqual(self.wait_run_ended(), 1)
        # The last picture stays; the page offers a new run, which starts at the menu.
        self.assertEqual(self.rows()[13].rstrip(), "Hit any key to return to system")
        start_again = self.browser.driver.find_element("id", "start-again")
        self.assertTrue(start_again.is_displayed())
        start_again.click()
        self.wait_for_menu()

    def test_a_folder_where_the_file_should_be_is_the_desktops_path_file_access_error(self):
        self.browser.run_async("""
            const root = await navigator.storage.getDirectory();
            await root.removeEntry('ZORBL.CFG');
            await root.getDirectoryHandle('Zorbl.cfg', {create: true});
            return 1;""")
        self.open_storage_folder()
        self.browser.keys("1")
        self.wait_for_row(1, "The # of track")
        self.browser.keys("3", Keys.ENTER)
        rows = self.wait_rows(lambda rows: any("Path/File access error" in row for row in rows),
                              "the report of the folder")
        self.assertTrue(any(re.match(r"Path/File access error in module ZORB     at address", row) for row in rows))


class Keyboard(PageTest):

    def hog_prompt_row(self):
        return self.rows()[0]

    def open_hog_prompt(self):
        self.open_storage_folder()
        self.browser.keys("2")
        self.wait_for_row(1, "The # of Hogs you want (0-255):")

    def test_escape_clears_the_line_at_once_and_the_next_key_is_typed_on_its_own(self):
        self.open_hog_prompt()
        self.browser.keys("12", Keys.ESCAPE, "5", Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.storage_file()[2242], 5)

    def test_home_end_and_function_keys_at_the_prompt(self):
        self.open_hog_prompt()
        # Overwrite mode: Home, then 1 over the 2; F1, F5 and F12 do nothing, and the browser does not
        # reload the page for F5; End, then 5 behind the line.
        runs = self.browser.run("return zorblPage.runs")
        self.browser.keys("27", Keys.HOME, "1", Keys.F1, Keys.F5, Keys.F12, Keys.END, "5", Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.storage_file()[2242], 175)
        self.assertEqual(self.browser.run("return zorblPage.runs"), runs, "the page was not loaded again")

    def test_left_delete_and_insert_edit_the_line(self):
        self.open_hog_prompt()
        # 1 2 3, Left twice, Del takes the 2, Ins then 4 goes in before the 3: 143.
        self.browser.keys("123", Keys.LEFT, Keys.LEFT, Keys.DELETE, Keys.INSERT, "4", Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.storage_file()[2242], 143)

    def test_a_layouts_character_is_typed_as_its_code_page_437_glyph(self):
        self.open_hog_prompt()
        self.browser.keys("1\u00e9")
        self.wait_rows(lambda rows: "1\u00e9" in rows[0], "1 and e acute at the prompt")

    def test_ctrl_c_at_the_prompt_is_the_break(self):
        self.open_hog_prompt()
        self.browser.keys("42")
        self.browser.chord([Keys.CONTROL], "c")
        rows = self.wait_for_row(2, "Hit any key to return to system")
        self.assertEqual(rows[0].rstrip(), "The # of Hogs you want (0-255):42*Break*")
        time.sleep(0.5)  # the prompt's short pause, whose keys are emptied away
        self.browser.keys("q")
        self.assertEqual(self.wait_run_ended(), 0)
        self.assertEqual(self.storage_file(), sample_bytes())

    def test_pasted_text_types_its_characters(self):
        self.open_hog_prompt()
        self.browser.run("""
            const data = new DataTransfer();
            data.setData('text/plain', '42\\n');
            document.activeElement.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));""")
        self.wait_for_menu()
        self.assertEqual(self.storage_file()[2242], 42)


class ExitScreen(PageTest):

    def test_the_stars_run_until_a_key_ends_the_run_and_the_last_picture_stays(self):
        with open(os.path.join(FIXTURES, "exit_screen.txt"), encoding="utf-8") as fixture:
            logo = [line.rstrip("\n").ljust(80) for line in fixture][1:21]
        self.open_storage_folder()
        self.browser.keys(Keys.ENTER)
        rows = self.wait_rows(lambda rows: [row[1:79] for row in rows[1:21]] == [row[1:79] for row in logo],
                              "the logo and the board list")
        # The border moves: three different pictures of it come one after another. (How fast is for
        # the benchmarks: a headless Chromium without a GPU gives far fewer animation frames.)
        borders = set()
        deadline = time.monotonic() + 20
        while len(borders) < 3 and time.monotonic() < deadline:
            rows = self.rows()
            borders.add((rows[0], rows[21]))
            time.sleep(0.2)
        self.assertGreaterEqual(len(borders), 3, f"the stars run round: {borders}")
        star = self.browser.run("""
            for (let c = 1; c <= 80; c++) { const cell = zorblPage.cellAt(1, c); if (cell.glyph === '*') return cell; }
            return null;""")
        self.assertEqual(star["foreground"], RED)
        self.browser.keys("x")
        self.assertEqual(self.wait_run_ended(), 0)
        self.assertEqual([row[1:79] for row in self.rows()[1:21]], [row[1:79] for row in logo])


class Painter(PageTest):
    """The painter's canvas, read back pixel by pixel as the painter has painted it (in its worker
    where the browser has one): blinking cells, the line and block characters joined across cells
    at device scales 1 and 2, and the worker's picture the same as the page's own painter paints.
    (The editor's own screens have no blinking text, so the cells are handed to the painter here as
    the program hands them.)"""

    # The canvas's pixels in a rectangle, RGBA, once every picture handed over is painted.
    PIXELS = """
        const [left, top, right, bottom] = args;
        const { bytes } = await zorblPage.painter.painted(left, top, right - left, bottom - top);
        const data = Array.from(bytes);
    """

    def paint(self, cells, cursor=(0, 1, 1)):
        """Hands the painter cells as (row, column, glyph, attribute), the cursor hidden unless
        given (shape, row, column), and waits for them to be painted."""
        self.browser.run_async("""
            zorblPage.paintCells(Uint16Array.from(args[0]));
            await zorblPage.painter.painted();
            return 1;""", self.words(cells, cursor))

    def cell_box(self, row, column):
        """The cell's device pixels: left, top, right, bottom (exclusive)."""
        return self.browser.run("""
            const p = zorblPage.painter, [row, column] = arguments;
            return [p.columnEdges[column - 1], p.rowEdges[row - 1], p.columnEdges[column], p.rowEdges[row]];""",
            row, column)

    def pixel(self, x, y):
        return self.browser.run_async(self.PIXELS + "return (data[0] << 16) | (data[1] << 8) | data[2];",
                                      x, y, x + 1, y + 1)

    def test_a_blinking_cell_shows_its_glyph_and_its_background_in_turn(self):
        # A white full block on blue, blinking.
        self.paint([(25, 1, "\u2588", 0x9F)])
        left, top, right, bottom = self.cell_box(25, 1)
        seen = set()
        deadline = time.monotonic() + 10
        while len(seen) < 2 and time.monotonic() < deadline:
            seen.add(self.pixel((left + right) // 2, (top + bottom) // 2))
            time.sleep(0.05)
        self.assertEqual(seen, {0xFFFFFF, 0x0000AA})

    def test_the_workers_picture_is_the_page_painters_pixel_for_pixel(self):
        # Every kind of cell: the font's glyphs (letters, marks, a wide one), lines, blocks and
        # shades, in each colour on each background; and the cursor, blinking, in its two shapes.
        glyphs = "Az9%*#@\u00e9\u00b7\u2500\u2502\u250c\u2550\u256c\u2588\u2584\u258c\u2591\u2592\u2593\u25a0\u263a\u2665\u2190"
        cells = []
        for at, glyph in enumerate(glyphs):
            for colour in range(16):
                place = at * 16 + colour
                cells.append((1 + place // 80, 1 + place % 80, glyph, colour | ((colour * 5 + at) % 8) << 4))
        for cursor in ((1, 20, 5), (2, 3, 40)):
            with self.subTest(cursor=cursor):
                self.paint(cells, cursor)
                seen = self.browser.run_async("""
                    const { CellPainter } = await import(new URL('cell-painter.js', location.href).href);
                    const painter = zorblPage.painter;
                    const { width, height } = painter;
                    // The same cells painted on the page's thread, on a canvas of the page's own.
                    const here = new CellPainter(document.createElement('canvas'), width, height, () => {});
                    here.take(Uint16Array.from(args[0]));
                    const picture = (cursorOn) => {
                      here.cursorOn = cursorOn;
                      here.mark((here.cursor.row - 1) * 80 + here.cursor.column - 1);
                      here.paint();
                      return here.pixels(0, 0, width, height);
                    };
                    const shown = picture(true), hidden = picture(false);
                    const differences = (a, b) => { let n = 0; for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) n++; return n; };
                    // The worker's cursor blinks on its own: its picture is the one with the cursor
                    // or the one without, and each of the two in turn.
                    const seen = { shown: false, hidden: false, least: Infinity, width, height };
                    const deadline = performance.now() + 5000;
                    while (!(seen.shown && seen.hidden) && performance.now() < deadline) {
                      const { bytes } = await painter.painted(0, 0, width, height);
                      const [withCursor, without] = [differences(bytes, shown), differences(bytes, hidden)];
                      seen.shown ||= withCursor === 0;
                      seen.hidden ||= without === 0;
                      seen.least = Math.min(seen.least, withCursor, without);
                      await new Promise((resolve) => setTimeout(resolve, 20));
                    }
                    return seen;""", self.words(cells, cursor))
                self.assertTrue(seen["shown"] and seen["hidden"], seen)

    def test_without_a_canvas_to_hand_over_the_page_paints_the_same_picture_itself(self):
        cells = [(1 + at // 80, 1 + at % 80, glyph, 0x07 + at % 0x70)
                 for at, glyph in enumerate("Hog Wash \u2554\u2550\u2557\u2591\u2592\u2593\u2588 1:555/101 *" * 20)]
        pictures = {}
        for worker in (True, False):
            if not worker:
                # A browser that cannot hand a canvas to a worker, for this test's page only.
                added = self.browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
                    "source": "delete HTMLCanvasElement.prototype.transferControlToOffscreen;"})
                self.addCleanup(self.browser.driver.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                                {"identifier": added["identifier"]})
                self.setUp()
            self.assertEqual(self.browser.run("return zorblPage.painter.inWorker"), worker)
            self.paint(cells)
            pictures[worker] = self.browser.run_async("""
                const painter = zorblPage.painter;
                const { bytes } = await painter.painted(0, 0, painter.width, painter.height);
                let hash = 0, lit = 0;
                for (let i = 0; i < bytes.length; i++) {
                  hash = (Math.imul(hash, 31) + bytes[i]) | 0;
                  if (bytes[i] !== 0 && i % 4 !== 3) lit++;
                }
                return [hash, lit, painter.width, painter.height];""")
        self.assertGreater(pictures[True][1], 0)
        self.assertEqual(pictures[False], pictures[True])

    def words(self, cells, cursor):
        words = list(cursor)
        for row, column, glyph, attribute in cells:
            words += [(row - 1) * 80 + column - 1, ord(glyph), attribute]
        return words

    def test_lines_and_blocks_join_from_cell_to_cell_at_device_scales_1_and_2(self):
        at_scale_2 = Browser(scale=2)
        try:
            for scale, browser in ((1, self.browser), (2, at_scale_2)):
                with self.subTest(scale=scale):
                    self.browser = browser
                    browser.driver.get(self.site.url)
                    browser.wait_for(lambda: browser.run(
                        "const c = document.getElementById('screen');"
                        "return zorblPage.painter.width >= arguments[0] * c.clientWidth - 2;", scale),
                        "the canvas at the scale")
                    # Row 3: a double horizontal line over columns 2-6; row 5: full blocks over
                    # columns 2-6; column 10: a single vertical line over rows 2-6, all white on black.
                    self.paint([(3, c, "\u2550", 0x0F) for c in range(2, 7)] +
                               [(5, c, "\u2588", 0x0F) for c in range(2, 7)] +
                               [(r, 10, "\u2502", 0x0F) for r in range(2, 7)])
                    # Along each line, every pixel from the first cell's left edge to the last one's
                    # right edge is lit: no seam between cells.
                    left, top, _, bottom = self.cell_box(3, 2)
                    right = self.cell_box(3, 6)[2]
                    lit_rows = self.browser.run_async(self.PIXELS + """
                        const lit = [];
                        for (let y = 0; y < bottom - top; y++) {
                          let all = true;
                          for (let x = 0; x < right - left; x++) if (data[(y * (right - left) + x) * 4] !== 255) all = false;
                          if (all) lit.push(y);
                        }
                        return lit;""", left, top, right, bottom)
                    # Two lines, each a whole number of pixels thick, with a gap between them.
                    self.assertGreaterEqual(len(lit_rows), 2)
                    self.assertNotEqual(lit_rows[-1] - lit_rows[0] + 1, len(lit_rows), lit_rows)
                    block_left, block_top, _, _ = self.cell_box(5, 2)
                    _, _, block_right, block_bottom = self.cell_box(5, 6)
                    unlit = self.browser.run_async(self.PIXELS + """
                        let unlit = 0;
                        for (let i = 0; i < data.length; i += 4) if (data[i] !== 255) unlit++;
                        return unlit;""", block_left, block_top, block_right, block_bottom)
                    self.assertEqual(unlit, 0, "the blocks fill their cells whole")
                    line_left, line_top, line_right, _ = self.cell_box(2, 10)
                    line_bottom = self.cell_box(6, 10)[3]
                    lit_columns = self.browser.run_async(self.PIXELS + """
                        const lit = [];
                        for (let x = 0; x < right - left; x++) {
                          let all = true;
                          for (let y = 0; y < bottom - top; y++) if (data[(y * (right - left) + x) * 4] !== 255) all = false;
                          if (all) lit.push(x);
                        }
                        return lit;""", line_left, line_top, line_right, line_bottom)
                    # One line, a PC dot thick (a whole number of pixels, more at scale 2), unbroken
                    # over the five rows.
                    self.assertGreaterEqual(len(lit_columns), scale)
                    self.assertEqual(lit_columns, list(range(lit_columns[0], lit_columns[0] + len(lit_columns))))
        finally:
            self.browser = type(self).browser
            at_scale_2.close()


class NoFolderAccess(PageTest):
    """The page's mode for browsers without folder access, chosen here through its file input."""

    def open_upload(self, work, name="zorbl.cfg"):
        upload = os.path.join(work, name)
        shutil.copyfile(SAMPLE, upload)
        self.browser.driver.find_element("id", "open-file").send_keys(upload)
        return upload

    def set_track(self, typed):
        self.browser.keys("1")
        self.wait_for_row(1, "The # of track")
        self.browser.keys(typed, Keys.ENTER)
        self.wait_for_menu()

    def status(self):
        return self.browser.driver.find_element("id", "status").text

    def test_the_file_is_edited_in_memory_and_saved_as_a_download_of_the_patched_bytes(self):
        # Firefox's and Safari's way: no file picker to save with.
        self.browser.run("window.showSaveFilePicker = undefined;")
        work = tempfile.mkdtemp(prefix="zorbl-upload-")
        try:
            upload = self.open_upload(work)
            self.wait_for_menu()
            self.assertIn("copy", self.status())
            self.assertNotIn("at once", self.browser.driver.find_element("id", "about").text)
            self.set_track("4")
            self.assertEqual(self.browser.driver.find_element("id", "save-file").text, "Save (changed)")
            self.browser.driver.find_element("id", "save-file").click()
            saved = os.path.join(self.browser.downloads, "zorbl.cfg")
            self.browser.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) == len(sample_bytes()),
                                  "the download")
            with open(saved, "rb") as download:
                self.assertEqual(download.read(), patched(sample_bytes(), 2174, 4))
            # The file on the disk is the player's to replace: the page never touched it.
            with open(upload, "rb") as original:
                self.assertEqual(original.read(), sample_bytes())
            # After Save the keys go to the editor again, without a click on the screen.
            self.set_track("2")
            # A second download gets another name from the browser: the status says to rename it.
            self.browser.driver.find_element("id", "save-file").click()
            self.browser.wait_for(lambda: "rename" in self.status(), "the hint to rename the second download")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_where_the_browser_has_a_save_picker_save_writes_the_file_picked(self):
        # The picker answers with a file of the page's own storage, as a picked file is.
        self.browser.run("""
            window.showSaveFilePicker = async () =>
              (await navigator.storage.getDirectory()).getFileHandle('picked.cfg', {create: true});""")
        work = tempfile.mkdtemp(prefix="zorbl-upload-")
        try:
            self.open_upload(work)
            self.wait_for_menu()
            self.set_track("4")
            self.browser.driver.find_element("id", "save-file").click()
            self.browser.wait_for(lambda: "picked.cfg" in self.status(), "the save")
            self.assertEqual(self.storage_file("picked.cfg"), patched(sample_bytes(), 2174, 4))
            self.assertEqual(self.browser.driver.find_element("id", "save-file").text, "Save")
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def test_opening_another_file_over_unsaved_changes_asks_first_and_keeps_them_when_told_to(self):
        work = tempfile.mkdtemp(prefix="zorbl-upload-")
        try:
            self.open_upload(work)
            self.wait_for_menu()
            self.set_track("4")
            self.browser.run("window.confirm = () => false;")
            self.open_upload(work, "other.cfg")
            self.browser.wait_for(lambda: "Kept the copy" in self.status(), "the refusal to drop the changes")
            self.assertEqual(self.browser.run("return zorblPage.files.name"), "zorbl.cfg")
            self.assertEqual(self.browser.run("return zorblPage.files.bytes[2174]"), 4)
            self.assertEqual(self.browser.driver.find_element("id", "save-file").text, "Save (changed)")
        finally:
            shutil.rmtree(work, ignore_errors=True)


class KeyboardOnly(PageTest):
    """The page without a mouse: the way out of the screen and back, the buttons, typing from a
    touch screen's keyboard, and what a screen reader is told."""

    def active(self):
        return self.browser.run("return document.activeElement.id")

    def test_f6_takes_the_focus_to_the_buttons_and_back_and_start_again_is_reached_by_tab(self):
        self.open_storage_folder()
        self.assertEqual(self.active(), "screen-keys")
        self.browser.keys(Keys.F6)
        self.assertEqual(self.active(), "open-folder")
        self.browser.keys(Keys.F6)
        self.assertEqual(self.active(), "screen-keys")
        # The keys reach the editor again; its end shows Start again, a Tab away from the buttons.
        self.browser.keys("%")
        self.wait_for_row(14, "Hit any key to return to system")
        time.sleep(0.5)  # the prompt's short pause, whose keys are emptied away
        self.browser.keys("q")
        self.wait_run_ended()
        self.browser.keys(Keys.F6)
        for _ in range(6):
            if self.active() == "start-again":
                break
            self.browser.keys(Keys.TAB)
        self.assertEqual(self.active(), "start-again")
        self.browser.keys(Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.active(), "screen-keys")
        self.assertNotIn("ended", self.browser.driver.find_element("id", "status").text)

    def test_a_touch_keyboards_text_is_typed(self):
        self.open_hog_prompt()
        # What an on-screen keyboard gives: no key, an input event with the text (keydown 229).
        self.browser.driver.execute_cdp_cmd("Input.insertText", {"text": "42"})
        self.wait_rows(lambda rows: rows[0].startswith("The # of Hogs you want (0-255):42"), "42 typed")
        self.browser.run("""
            const keys = document.getElementById('screen-keys');
            keys.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward', bubbles: true}));
            keys.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: '7', bubbles: true}));""")
        self.browser.keys(Keys.ENTER)
        self.wait_for_menu()
        self.assertEqual(self.storage_file()[2242], 47)

    def open_hog_prompt(self):
        self.open_storage_folder()
        self.browser.keys("2")
        self.wait_for_row(1, "The # of Hogs you want (0-255):")

    def live_region_text(self):
        """The live region's text as the accessibility tree gives it to a screen reader."""
        driver = self.browser.driver
        document = driver.execute_cdp_cmd("DOM.getDocument", {"depth": 0})
        found = driver.execute_cdp_cmd("DOM.querySelector", {"nodeId": document["root"]["nodeId"], "selector": "#announce"})
        tree = driver.execute_cdp_cmd("Accessibility.getPartialAXTree", {"nodeId": found["nodeId"], "fetchRelatives": True})
        nodes = tree["nodes"]
        live = [node for node in nodes if any(p["name"] == "live" and p["value"]["value"] == "polite"
                                              for p in node.get("properties", []))]
        self.assertTrue(live, "the live region is in the tree, polite")
        return " ".join(node["name"]["value"] for node in nodes
                        if node.get("role", {}).get("value") == "StaticText" and "name" in node)

    def test_the_prompt_the_line_as_typed_and_try_again_are_announced_and_the_line_is_exposed(self):
        driver = self.browser.driver
        driver.execute_cdp_cmd("Accessibility.enable", {})
        try:
            self.open_hog_prompt()
            self.browser.wait_for(lambda: "The # of Hogs you want (0-255):" in self.live_region_text(), "the prompt")
            self.browser.keys("42")
            self.browser.wait_for(lambda: "(0-255):42" in self.live_region_text(), "the line as typed")
            # The line and the cursor's place in it, for reading and for moving along it.
            line, caret = self.browser.run("""
                const keys = document.getElementById('screen-keys');
                return [keys.value, keys.selectionStart];""")
            self.assertEqual(line, "The # of Hogs you want (0-255):42")
            self.assertEqual(caret, len(line))
            self.browser.keys("7", Keys.ENTER)
            self.browser.wait_for(lambda: "try again!" in self.live_region_text().lower(), "try again!")
            # The exit screen is read as its words: no line or block characters, no running stars.
            self.browser.keys("x")
            self.wait_for_menu()
            self.browser.keys(Keys.ENTER)
            self.browser.wait_for(lambda: "Hog Wash BBS" in self.live_region_text(), "the board list")
            rows = self.browser.run("return document.getElementById('screen-rows').textContent")
            self.assertIn("Board Name Position Phone Nodes SysOp", rows)
            self.assertFalse(set(rows) & set("\u2502\u2500\u2588\u2580\u2584\u2591\u2592\u2593*"), rows)
        finally:
            driver.execute_cdp_cmd("Accessibility.disable", {})


class OpenedAsAFile(PageTest):
    """The page opened from the disk, where the browser runs none of its modules."""

    def test_it_says_that_it_must_be_served_and_how(self):
        self.browser.driver.get("file://" + os.path.join(os.path.abspath(SITE), "index.html"))
        status = self.browser.wait_for(lambda: (lambda text: text if "served" in text else None)(
            self.browser.run("return document.getElementById('status').textContent")), "the notice")
        self.assertIn("python3 -m http.server", status)
        self.assertIn("make web-serve", status)


class TwoTabsAndLeaving(PageTest):
    """Two tabs on one folder, and a reload while a write is under way."""

    def type_in_page(self, keys):
        """Queues key presses in the page as its keyboard does, all at once."""
        self.browser.run("""
            for (const key of arguments[0]) zorblPage.queue(1, `${key}\x1f\x1f`);""", keys)

    def edits(self, setting, values):
        keys = []
        for value in values:
            keys += [setting] + list(str(value)) + ["Enter"]
        return keys

    def test_two_tabs_writing_at_once_keep_every_value_of_both(self):
        driver = self.browser.driver
        self.open_storage_folder()
        first = driver.current_window_handle
        driver.switch_to.new_window("tab")
        second = driver.current_window_handle
        try:
            driver.get(self.site.url)
            self.browser.wait_for(lambda: self.browser.run("return window.zorblPage && zorblPage.ready === true"),
                                  "the second tab's program")
            self.open_storage_folder()
            # Each tab sets its own setting thirty times, both at once: the hogs here, the track there.
            self.type_in_page(self.edits("2", range(100, 130)))
            driver.switch_to.window(first)
            self.type_in_page(self.edits("1", [1, 2, 3] * 10))
            for handle in (first, second):
                driver.switch_to.window(handle)
                self.browser.wait_for(lambda: self.browser.run("return zorblPage.events.length === 0") and
                                      self.rows() == menu_rows(), "the tab's edits done", timeout=60)
            expected = patched(patched(sample_bytes(), 2242, 129), 2174, 3)
            self.assertEqual(self.storage_file(), expected)
        finally:
            driver.switch_to.window(second)
            driver.close()
            driver.switch_to.window(first)

    def test_leaving_while_a_write_is_under_way_asks_first_and_the_value_lands(self):
        self.open_storage_folder()
        self.browser.keys("2")
        self.wait_for_row(1, "The # of Hogs")
        self.browser.keys("99")
        # Each write takes half a second to be put in place; the page is asked whether it may go
        # (as the browser asks it before a reload or a close) while the write is under way, and
        # once more after it. (Headless Chromium shows no question: it goes at once.)
        asked = self.browser.run_async("""
            const proto = FileSystemWritableFileStream.prototype, close = proto.close;
            proto.close = async function () {
              await new Promise((resolve) => setTimeout(resolve, 500));
              return close.call(this);
            };
            const mayGo = () => {
              const leaving = new Event('beforeunload', {cancelable: true});
              window.dispatchEvent(leaving);
              return !leaving.defaultPrevented;
            };
            zorblPage.queue(1, 'Enter\x1fEnter\x1f');
            await new Promise((resolve) => setTimeout(resolve, 150));
            const during = mayGo();
            while (zorblPage.writesInFlight > 0) await new Promise((resolve) => setTimeout(resolve, 10));
            return {during, after: mayGo()};""")
        self.assertEqual(asked, {"during": False, "after": True})
        self.assertEqual(self.storage_file()[2242], 99)


if __name__ == "__main__":
    unittest.main()
