"""The page's core end to end in each of the three engines, one page load each: Chromium (through
chromium-driver), Firefox ESR (its WebDriver BiDi agent) and WebKitGTK's MiniBrowser
(WebKitWebDriver, under Xvfb). In the file-alone mode, which Firefox and Safari use: the menu cell for
cell from the painter's grid and its banner as the painter's worker painted it, Save's button whole, a setting's byte in the copy, a refused value, Escape at once, the exit
screen running and its end.

Run by ctest (tests/web): ZORBL_WEB_SITE names the built site."""

import base64
import os
import unittest

from browser import Browser, Keys, Site
from engines import Firefox, WebKit
from page_test import FIXTURES, LIGHT_GREY, RED, BLACK, SITE, menu_rows, sample_bytes


class Core:
    """The core, on `self.engine` (made by `open_engine`)."""

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        try:
            cls.engine = cls.open_engine()
        except Exception:
            cls.site.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.engine.close()
        cls.site.close()

    def rows(self):
        return self.engine.run("return zorblPage.screenRows()")

    def wait_rows(self, condition, what):
        return self.engine.wait_for(lambda: (lambda rows: rows if condition(rows) else None)(self.rows()), what)

    def wait_for_menu(self):
        self.wait_rows(lambda rows: rows == menu_rows(), "the menu")

    def byte(self, offset):
        return self.engine.run("return zorblPage.files.bytes[arguments[0]]", offset)

    def set_value(self, setting, *keys):
        self.engine.keys(setting)
        self.wait_rows(lambda rows: rows != menu_rows(), "the setting's prompt")
        self.engine.keys(*keys)

    def test_the_core_of_the_page(self):
        engine = self.engine
        engine.get(self.site.url)
        engine.wait_for(lambda: engine.run("return window.zorblPage && zorblPage.ready === true"), "the program")
        engine.run("zorblPage.openMemoryFile('zorbl.cfg', Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0)));",
                   base64.b64encode(sample_bytes()).decode())
        self.wait_for_menu()
        cells = engine.run("""
            const cells = [];
            for (let r = 1; r <= 25; r++) for (let c = 1; c <= 80; c++) {
              const cell = zorblPage.cellAt(r, c);
              cells.push([cell.glyph, cell.foreground, cell.background, cell.blink]);
            }
            return cells;""")
        for index, (glyph, foreground, background, blink) in enumerate(cells):
            where = f"row {index // 80 + 1} column {index % 80 + 1}"
            if glyph != " ":
                self.assertEqual(foreground, LIGHT_GREY, where)
            self.assertEqual(background, BLACK, where)
            self.assertFalse(blink, where)

        with self.subTest("the menu as painted"):
            # The banner's row has the glyphs' light grey on black, the empty row below it black
            # alone: read back from the painter, in its worker where the engine can hand it the canvas.
            painted = engine.run_async("""
                const painter = zorblPage.painter;
                const row = async (r) => (await painter.painted(0, painter.rowEdges[r - 1], painter.width,
                  painter.rowEdges[r] - painter.rowEdges[r - 1])).bytes;
                const colours = (bytes) => {
                  const seen = {};
                  for (let i = 0; i < bytes.length; i += 4) {
                    const colour = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
                    seen[colour] = (seen[colour] || 0) + 1;
                  }
                  return seen;
                };
                return { banner: colours(await row(1)), empty: colours(await row(2)), worker: painter.inWorker };""")
            self.assertTrue(painted["worker"])
            self.assertGreater(painted["banner"].get(str(LIGHT_GREY), 0), 0, painted["banner"])
            self.assertGreater(painted["banner"].get(str(BLACK), 0), 0, painted["banner"])
            self.assertEqual(list(painted["empty"]), [str(BLACK)], painted["empty"])
        with self.subTest("Save is Save all over"):
            # The file input hides in its own button: a click on the left of Save saves (WebKit laid
            # the input over it).
            under = engine.run("""
                const box = document.getElementById('save-file').getBoundingClientRect();
                const found = document.elementFromPoint(box.left + box.width / 4, box.top + box.height / 2);
                return found && (found.id || found.tagName);""")
            self.assertEqual(under, "save-file")
        with self.subTest("a setting's byte"):
            self.set_value("2", "17", Keys.ENTER)
            self.wait_for_menu()
            self.assertEqual(self.byte(2242), 17)
        with self.subTest("a refused value"):
            self.set_value("2", "256", Keys.ENTER)
            self.wait_rows(lambda rows: any(row.startswith("try again!") for row in rows), "try again!")
            engine.keys("x")
            self.wait_for_menu()
            self.assertEqual(self.byte(2242), 17)
        with self.subTest("Escape at once"):
            self.set_value("2", "12", Keys.ESCAPE, "5", Keys.ENTER)
            self.wait_for_menu()
            self.assertEqual(self.byte(2242), 5)
        with self.subTest("the exit screen and its end"):
            with open(os.path.join(FIXTURES, "exit_screen.txt"), encoding="utf-8") as fixture:
                logo = [line.rstrip("\n").ljust(80)[1:79] for line in fixture][1:21]
            engine.keys(Keys.ENTER)
            self.wait_rows(lambda rows: [row[1:79] for row in rows[1:21]] == logo, "the logo and the board list")
            borders = set()
            engine.wait_for(lambda: borders.add(tuple(self.rows()[0])) or len(borders) >= 3, "the stars running")
            star = engine.run("""
                for (let c = 1; c <= 80; c++) { const cell = zorblPage.cellAt(1, c); if (cell.glyph === '*') return cell.foreground; }
                return null;""")
            self.assertEqual(star, RED)
            engine.keys("x")
            status = engine.wait_for(lambda: engine.run("return zorblPage.running ? null : [zorblPage.lastStatus]"),
                                     "the end of the run")
            self.assertEqual(status, [0])


class InChromium(Core, unittest.TestCase):
    @staticmethod
    def open_engine():
        browser = Browser()
        browser.get = browser.driver.get
        return browser


class InFirefox(Core, unittest.TestCase):
    open_engine = staticmethod(Firefox)


class InWebKit(Core, unittest.TestCase):
    open_engine = staticmethod(WebKit)


if __name__ == "__main__":
    unittest.main()
