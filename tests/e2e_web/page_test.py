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

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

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
            self.browser.run("return document.querySelector('.screen-rows[role=list]').textContent")),
            "the menu in the accessibility tree")
        self.assertIn(BANNER.strip(), tree)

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
    """The painter's canvas, read back pixel by pixel: blinking cells, and the line and block
    characters joined across cells at device scales 1 and 2. (The editor's own screens have no
    blinking text, so the cells are handed to the painter here as the program hands them.)"""

    PIXEL = """
        const [x, y] = args;
        const canvas = document.getElementById('screen');
        const [r, g, b] = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
        return (r << 16) | (g << 8) | b;"""

    def paint(self, cells):
        """Hands the painter cells as (row, column, glyph, attribute), the cursor hidden, and waits
        for the next frame to have painted them."""
        words = [0, 1, 1]
        for row, column, glyph, attribute in cells:
            words += [(row - 1) * 80 + column - 1, ord(glyph), attribute]
        self.browser.run_async("""
            zorblPage.paintCells(Uint16Array.from(args[0]));
            await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
            return 1;""", words)

    def cell_box(self, row, column):
        """The cell's device pixels: left, top, right, bottom (exclusive)."""
        return self.browser.run("""
            const p = zorblPage.painter, [row, column] = arguments;
            return [p.columnEdges[column - 1], p.rowEdges[row - 1], p.columnEdges[column], p.rowEdges[row]];""",
            row, column)

    def pixel(self, x, y):
        return self.browser.run("const args = arguments;" + self.PIXEL, x, y)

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

    def test_lines_and_blocks_join_from_cell_to_cell_at_device_scales_1_and_2(self):
        at_scale_2 = Browser(scale=2)
        try:
            for scale, browser in ((1, self.browser), (2, at_scale_2)):
                with self.subTest(scale=scale):
                    self.browser = browser
                    browser.driver.get(self.site.url)
                    browser.wait_for(lambda: browser.run(
                        "const c = document.getElementById('screen');"
                        "return c.width >= arguments[0] * c.clientWidth - 2;", scale), "the canvas at the scale")
                    # Row 3: a double horizontal line over columns 2-6; row 5: full blocks over
                    # columns 2-6; column 10: a single vertical line over rows 2-6, all white on black.
                    self.paint([(3, c, "\u2550", 0x0F) for c in range(2, 7)] +
                               [(5, c, "\u2588", 0x0F) for c in range(2, 7)] +
                               [(r, 10, "\u2502", 0x0F) for r in range(2, 7)])
                    # Along each line, every pixel from the first cell's left edge to the last one's
                    # right edge is lit: no seam between cells.
                    left, top, _, bottom = self.cell_box(3, 2)
                    right = self.cell_box(3, 6)[2]
                    lit_rows = self.browser.run("""
                        const [left, top, right, bottom] = arguments;
                        const data = document.getElementById('screen').getContext('2d')
                          .getImageData(left, top, right - left, bottom - top).data;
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
                    unlit = self.browser.run("""
                        const [left, top, right, bottom] = arguments;
                        const data = document.getElementById('screen').getContext('2d')
                          .getImageData(left, top, right - left, bottom - top).data;
                        let unlit = 0;
                        for (let i = 0; i < data.length; i += 4) if (data[i] !== 255) unlit++;
                        return unlit;""", block_left, block_top, block_right, block_bottom)
                    self.assertEqual(unlit, 0, "the blocks fill their cells whole")
                    line_left, line_top, line_right, _ = self.cell_box(2, 10)
                    line_bottom = self.cell_box(6, 10)[3]
                    lit_columns = self.browser.run("""
                        const [left, top, right, bottom] = arguments;
                        const data = document.getElementById('screen').getContext('2d')
                          .getImageData(left, top, right - left, bottom - top).data;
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

    def test_the_file_is_edited_in_memory_and_saved_as_a_download_of_the_patched_bytes(self):
        work = tempfile.mkdtemp(prefix="zorbl-upload-")
        try:
            upload = os.path.join(work, "zorbl.cfg")
            shutil.copyfile(SAMPLE, upload)
            self.browser.driver.find_element("id", "open-file").send_keys(upload)
            self.wait_for_menu()
            self.assertIn("copy", self.browser.driver.find_element("id", "status").text)
            self.browser.keys("1")
            self.wait_for_row(1, "The # of track")
            self.browser.keys("4", Keys.ENTER)
            self.wait_for_menu()
            self.browser.driver.find_element("id", "save-file").click()
            saved = os.path.join(self.browser.downloads, "zorbl.cfg")
            self.browser.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) == len(sample_bytes()),
                                  "the download")
            with open(saved, "rb") as download:
                self.assertEqual(download.read(), patched(sample_bytes(), 2174, 4))
            # The file on the disk is the player's to replace: the page never touched it.
            with open(upload, "rb") as original:
                self.assertEqual(original.read(), sample_bytes())
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
