// The page around zorbl-edit: the painter that shows its screen, the keyboard, the game's
// folder (or its one file), and the calls through which the program reaches them
// (host/web/page_bridge.cpp). The program runs on the page's own thread; each call that waits hands
// the thread back to the browser until its answer comes.

import { rows } from './cell-painter.js';
import { ScreenPainter } from './screen-painter.js';
import { wordsOf } from './screen-words.js';
import createZorblEdit from './zorbl-edit.js';

const encoder = new TextEncoder();

// The rows' text for screen readers follows the picture at most this often: the exit screen's
// stars change two rows sixty times a second, which no one can listen to.
const rowsTextPause = 250;

// The key that takes the focus from the screen to the page's buttons, and back: Tab is a PC key,
// and F6 moves between the parts of a window in the browsers too.
const wayOutKey = 'F6';

// The game's folder that the player opened, or the Origin Private File System, which gives the same
// handles without a picker. A name is looked up as spelled; where it is missing, the program
// chooses among the folder's names (host/web/page_files.cpp), as the desktop does.
class FolderFiles {
  constructor(folder, label) {
    this.folder = folder;
    this.label = label;
  }

  describe() {
    return `Editing the game's file in the folder “${this.label}”: each value you accept is written to it at once.`;
  }

  // Read and write access to the folder, asked once; the browser remembers the answer for the tab.
  async ensureAccess() {
    if (!this.folder.queryPermission) return;
    const mode = { mode: 'readwrite' };
    if (await this.folder.queryPermission(mode) === 'granted') return;
    if (await this.folder.requestPermission(mode) !== 'granted') {
      throw new DOMException('The player refused access to the folder', 'NotAllowedError');
    }
  }

  async find(name, create) {
    await this.ensureAccess();
    return await this.folder.getFileHandle(name, { create });
  }

  // The names of the folder's entries, files and folders, in the order the browser lists them.
  async names() {
    await this.ensureAccess();
    const names = [];
    for await (const entry of this.folder.values()) names.push(entry.name);
    return names;
  }

  // One write: the file as it is, the bytes at their place, nothing else changed; closing the
  // writable is what puts the bytes into the file, before the program goes on. A writable is a
  // copy of the file that replaces it when closed, so two tabs writing at once would each put
  // back a copy without the other's byte: every tab takes the file's lock for its write (and for
  // its reads, which would meet the file missing while it is replaced).
  async write(file, position, bytes) {
    return await withFileLock(file, async () => {
      const writable = await file.createWritable({ keepExistingData: true });
      try {
        await writable.write({ type: 'write', position, data: bytes });
        await writable.close();
      } catch (error) {
        await writable.abort().catch(() => {});
        throw error;
      }
      return bytes.length;
    });
  }

  // A file the program created and could not write is taken away again.
  async remove(name) {
    await this.ensureAccess();
    await this.folder.removeEntry(name);
  }

  async read(file, position, most) {
    return await withFileLock(file, async () => {
      const contents = await file.getFile();
      return new Uint8Array(await contents.slice(position, position + most).arrayBuffer());
    });
  }

  unsaved() { return false; }
}

// Runs `work` holding the lock of the file's name that every tab of the page shares (Web Locks),
// where the browser has them.
async function withFileLock(file, work) {
  if (!navigator.locks) return await work();
  return await navigator.locks.request(`zorbl-edit file ${file.name.toLowerCase()}`, work);
}

// The one file the page holds, where the browser cannot open folders (or the player chose the
// file alone): it is edited in memory and saved as a download.
class MemoryFile {
  constructor(name, bytes) {
    this.name = name;
    this.bytes = bytes;
    this.changed = false;
  }

  describe() {
    if (window.showSaveFilePicker) {
      return `Editing a copy of “${this.name}” in this page: press Save to write the patched file where you choose ` +
        '(in place of the game\'s own).';
    }
    return `Editing a copy of “${this.name}” in this page: press Save to download the patched file, ` +
      'then put it in place of the game\'s own.';
  }

  // The copy is the game's file, whatever name the browser gave it (a download may be renamed).
  async find() { return this; }
  async names() { return [this.name]; }

  // The copy is the player's, never one the program made: it stays.
  async remove() {}

  async write(file, position, bytes) {
    const end = position + bytes.length;
    if (end > this.bytes.length) {
      // Past the end the file grows, the gap filled with zeros, as a disk file does.
      const grown = new Uint8Array(end);
      grown.set(this.bytes);
      this.bytes = grown;
    }
    this.bytes.set(bytes, position);
    this.changed = true;
    return bytes.length;
  }

  async read(file, position, most) {
    return this.bytes.slice(position, position + most);
  }

  unsaved() { return this.changed; }
}

// The modifiers of a key press, as host/web/pure/page_events.cpp reads them.
function heldModifiers(event) {
  let held = '';
  if (event.shiftKey) held += 's';
  if (event.ctrlKey) held += 'c';
  if (event.altKey) held += 'a';
  if (event.metaKey) held += 'm';
  if (event.getModifierState && event.getModifierState('AltGraph')) held += 'g';
  return held;
}

// Keys the page leaves to the browser: pasting (its text comes as a paste), and the system's and
// the browser's shortcuts with Meta (Command, the Windows key), which no PC key has.
function leftToBrowser(event) {
  if (event.metaKey) return true;
  const paste = (event.ctrlKey && !event.altKey && event.code === 'KeyV') ||
    (event.shiftKey && !event.ctrlKey && !event.altKey && event.key === 'Insert');
  return paste;
}

class Page {
  constructor() {
    this.events = [];          // {kind, text}: 1 a key press, 2 pasted text
    this.eventWaiter = null;   // resolves the program's wait for an event
    this.answer = new Uint8Array(0);
    this.files = null;         // FolderFiles or MemoryFile, once chosen
    this.open = new Map();     // the program's handles
    this.nextHandle = 1;
    this.running = false;
    this.startWaiter = null;
    this.startAsked = false;
    this.runs = 0;
    this.writesInFlight = 0;
    this.lastStatus = null;
    this.element = (id) => document.getElementById(id);
  }

  // The screen: the painter on the page's canvas, which the style sheet sizes to the space below
  // the bar (every change of that space resizes it, and the painter follows at device pixels).
  showScreen() {
    const canvas = this.element('screen');
    this.canvas = canvas;
    this.painter = new ScreenPainter(canvas);
    const fit = (entry) => {
      const device = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      // The device box is exact, but some emulations of another scale leave it at the old one.
      const exact = device && Math.abs(device.inlineSize - entry.contentRect.width * devicePixelRatio) < 2;
      if (exact) this.painter.resize(device.inlineSize, device.blockSize);
      else this.painter.resize(canvas.clientWidth * devicePixelRatio, canvas.clientHeight * devicePixelRatio);
    };
    const observer = new ResizeObserver((entries) => fit(entries[entries.length - 1]));
    try {
      // Its device pixels change with the zoom and the screen too, where the browser reports them.
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);
    }
    // Where it does not, a change of the device scale is watched for itself.
    const watchScale = () => {
      matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
        fit(null);
        watchScale();
      }, { once: true });
    };
    watchScale();
    // The keys go to a text area laid over the picture: it takes the focus, brings up a touch
    // screen's keyboard, and holds the line being typed, with its caret at the cursor, for screen
    // readers.
    const keys = this.element('screen-keys');
    this.keys = keys;
    keys.addEventListener('keydown', (event) => this.onKey(event), true);
    keys.addEventListener('paste', (event) => this.onPaste(event), true);
    keys.addEventListener('input', (event) => this.onInput(event));
    keys.addEventListener('compositionend', () => this.showLine());
    document.addEventListener('keydown', (event) => {
      if (event.key === wayOutKey && !event.ctrlKey && !event.altKey && event.target !== keys) {
        event.preventDefault();
        this.focusScreen();
      }
    });
    this.showRowsText();
  }

  focusScreen() { this.keys.focus(); }

  // The first of the bar's buttons that is shown.
  focusButtons() {
    const shown = [...document.querySelectorAll('header button, header input')]
      .find((element) => !element.closest('[hidden]') && element.getClientRects().length > 0);
    if (shown) shown.focus();
  }

  // The rows' words for screen readers, one list item a row, only the rows whose words changed;
  // what changed is also announced (the live region): a new prompt, the line as typed, "Try
  // again!", a report.
  showRowsText() {
    const list = this.element('screen-rows');
    const announce = this.element('announce');
    const items = [];
    for (let y = 0; y < rows; y++) {
      const item = document.createElement('div');
      item.setAttribute('role', 'listitem');
      item.textContent = '\u00a0';
      list.appendChild(item);
      items.push({ item, words: '' });
    }
    const pending = new Set();
    let timer = null;
    let announced = '';
    const update = () => {
      timer = null;
      const news = [];
      for (const y of [...pending].sort((a, b) => a - b)) {
        const words = wordsOf(this.painter.rowText(y));
        if (words === items[y].words) continue;
        items[y].words = words;
        // An empty row keeps a character, so that a screen reader still reads it as a row.
        items[y].item.textContent = words || '\u00a0';
        if (words) news.push(words);
      }
      pending.clear();
      const said = news.join('\n');
      if (said && said !== announced) {
        announced = said;
        announce.textContent = said;
      }
      this.showLine();
    };
    this.painter.onChange((changed) => {
      for (const y of changed) pending.add(y);
      if (timer === null) timer = setTimeout(update, rowsTextPause);
    });
  }

  // The text area holds the cursor's row, its caret at the cursor: the line being typed.
  showLine() {
    const keys = this.keys;
    const { shape, row, column } = this.painter.cursor;
    const line = shape ? this.painter.rowText(row - 1).trimEnd() : '';
    if (keys.value !== line) keys.value = line;
    if (document.activeElement === keys) {
      const at = Math.min(column - 1, line.length);
      keys.setSelectionRange(at, at);
    }
  }

  onKey(event) {
    if (event.key === wayOutKey && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      this.focusButtons();
      return;
    }
    // A touch screen's keyboard (and an input method) names no key: its text comes as input.
    if (event.isComposing || event.keyCode === 229 || leftToBrowser(event)) return;
    // Every other key is the program's: the browser does nothing with it where it lets the page
    // take it (it keeps Ctrl-W, Ctrl-T, Ctrl-N and a few more for itself, unless the keys are
    // locked in full screen).
    event.preventDefault();
    event.stopPropagation();
    if (!this.running) return;
    this.queue(1, `${event.key}\x1f${event.code}\x1f${heldModifiers(event)}`);
  }

  // Text that a touch keyboard or an input method typed: its characters are typed as pasted text
  // is; its erasing is Backspace, its line break Enter. The text area then shows the line again.
  onInput(event) {
    if (event.isComposing) return;
    if (this.running && event.inputType !== 'insertFromPaste' && event.inputType !== 'insertFromDrop') {
      if (event.inputType === 'deleteContentBackward') this.queue(1, 'Backspace\x1fBackspace\x1f');
      else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') this.queue(2, '\r');
      else if (event.data) this.queue(2, event.data);
    }
    this.showLine();
  }

  // Pasted text is typed; the text area takes the paste too (a page should not refuse one), and
  // shows the line again at its input event.
  onPaste(event) {
    event.stopPropagation();
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (this.running && text) this.queue(2, text);
  }

  queue(kind, text) {
    this.events.push({ kind, text });
    if (this.eventWaiter) {
      const wake = this.eventWaiter;
      this.eventWaiter = null;
      wake();
    }
  }

  // The calls of the program (host/web/page_bridge.cpp).
  paintCells(words) { this.painter.take(words); }

  takeEvent() {
    const event = this.events.shift();
    if (!event) return 0;
    this.answer = encoder.encode(event.text);
    return event.kind;
  }

  // The next event, within `milliseconds` (for ever when negative); 0 when none came in time.
  async waitEvent(milliseconds) {
    if (this.events.length === 0) {
      await new Promise((resolve) => {
        this.eventWaiter = resolve;
        if (milliseconds >= 0) setTimeout(resolve, milliseconds);
      });
      this.eventWaiter = null;
    }
    return this.takeEvent();
  }

  pollEvent() { return this.takeEvent(); }
  answerLength() { return this.answer.length; }
  takeAnswer() { return this.answer; }

  async waitForStart() {
    while (!this.startAsked) await new Promise((resolve) => { this.startWaiter = resolve; });
    this.startAsked = false;
    this.running = true;
    this.runs++;
    this.element('start-again').hidden = true;
    // The status says again what the page works on, no more that the editor has ended.
    this.setStatus(this.files.describe());
    this.focusScreen();
  }

  runEnded(status) {
    this.running = false;
    this.lastStatus = status;
    this.events.length = 0;
    this.element('start-again').hidden = false;
    this.setStatus(`The editor has ended (status ${status}). ${this.files.describe()}`);
  }

  askStart() {
    this.startAsked = true;
    if (this.startWaiter) {
      const wake = this.startWaiter;
      this.startWaiter = null;
      wake();
    }
  }

  fail(error) {
    this.answer = encoder.encode(error && error.name ? error.name : 'Error');
    return -1;
  }

  async openFile(name, create) {
    try {
      const file = await this.files.find(name, create);
      const handle = this.nextHandle++;
      this.open.set(handle, file);
      return handle;
    } catch (error) {
      return this.fail(error);
    }
  }

  // The folder's names, each followed by a zero byte, left as the answer; their number.
  async folderNames() {
    try {
      const names = await this.files.names();
      this.answer = encoder.encode(names.map(name => `${name}\0`).join(''));
      return names.length;
    } catch (error) {
      return this.fail(error);
    }
  }

  async writeFile(handle, position, bytes) {
    this.writesInFlight++;
    try {
      const written = await this.files.write(this.open.get(handle), position, bytes);
      this.showSaveState();
      return written;
    } catch (error) {
      return this.fail(error);
    } finally {
      this.writesInFlight--;
    }
  }

  async readFile(handle, position, most) {
    try {
      this.answer = await this.files.read(this.open.get(handle), position, most);
      return this.answer.length;
    } catch (error) {
      return this.fail(error);
    }
  }

  closeFile(handle) { this.open.delete(handle); }

  async removeFile(name) {
    try {
      await this.files.remove(name);
      return 0;
    } catch (error) {
      return this.fail(error);
    }
  }

  // The game's files: chosen by the player, or handed over by a test.
  useFiles(files) {
    this.files = files;
    // Only a folder's file gets each value at once; a copy gets it when saved.
    this.element('about').textContent = files instanceof MemoryFile
      ? 'The save-game editor of Zorbletronix: it edits a copy of the game\'s zorbl.cfg, which you save.'
      : 'The save-game editor of Zorbletronix: it writes each value you accept into the folder\'s zorbl.cfg at once.';
    this.element('save-file').hidden = !(files instanceof MemoryFile);
    this.showSaveState();
    this.setStatus(files.describe());
    if (!this.running) this.askStart();
    else this.focusScreen();
  }

  openFolder(folder, label = folder.name || 'the page\'s own storage') {
    this.useFiles(new FolderFiles(folder, label));
  }

  openMemoryFile(name, bytes) {
    this.useFiles(new MemoryFile(name, bytes));
  }

  async pickFolder() {
    try {
      const folder = await window.showDirectoryPicker({ id: 'zorbletronix', mode: 'readwrite' });
      this.openFolder(folder);
    } catch (error) {
      if (error.name !== 'AbortError') this.setStatus(`The folder could not be opened: ${error.message}`);
    }
  }

  async pickFile(input) {
    const file = input.files && input.files[0];
    if (!file) return;
    input.value = '';
    // Another file in place of a copy with unsaved changes loses them: only when the player says so.
    if (this.files && this.files.unsaved() &&
        !window.confirm(`The copy of “${this.files.name}” has changes that are not saved. Open “${file.name}” and lose them?`)) {
      this.setStatus(`Kept the copy of “${this.files.name}” with its changes: press Save to keep them.`);
      return;
    }
    this.openMemoryFile(file.name, new Uint8Array(await file.arrayBuffer()));
  }

  async save() {
    const files = this.files;
    if (!(files instanceof MemoryFile)) return;
    if (window.showSaveFilePicker) {
      // Where the browser can write a file the player picks, Save asks where, once; later Saves
      // write there again.
      try {
        files.saveHandle = files.saveHandle || await window.showSaveFilePicker({
          id: 'zorbletronix', suggestedName: files.name,
          types: [{ description: 'The game\'s configuration', accept: { 'application/octet-stream': ['.cfg'] } }],
        });
        const saved = files.bytes.slice();
        const writable = await files.saveHandle.createWritable();
        await writable.write(saved);
        await writable.close();
        files.changed = false;
        this.setStatus(`Saved the patched copy to “${files.saveHandle.name}”.`);
      } catch (error) {
        if (error.name !== 'AbortError') this.setStatus(`The copy could not be saved: ${error.message}`);
      }
      this.showSaveState();
      if (this.running) this.focusScreen();
      return;
    }
    this.download(files);
  }

  download(files) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([files.bytes], { type: 'application/octet-stream' }));
    link.download = files.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    files.changed = false;
    files.downloads = (files.downloads || 0) + 1;
    // A browser names a second download of the same name "zorbl(1).cfg" or the like.
    this.setStatus(files.downloads === 1
      ? `Downloaded the patched copy as “${files.name}”: put it in place of the game's own.`
      : `Downloaded the patched copy again: if the browser named it “${files.name.replace(/(\.[^.]*)?$/, '(1)$1')}” or the like, ` +
        `rename it to “${files.name}” when you put it in place of the game's own.`);
    this.showSaveState();
    // The keys go on to the editor at once, without a click on the screen.
    if (this.running) this.focusScreen();
  }

  showSaveState() {
    const save = this.element('save-file');
    if (this.files instanceof MemoryFile) save.textContent = this.files.changed ? 'Save (changed)' : 'Save';
  }

  setStatus(text) { this.element('status').textContent = text; }

  // What tests read from the painter's grid: each row's text, a cell's glyph and colours, the cursor.
  screenRows() {
    const lines = [];
    for (let y = 0; y < rows; y++) lines.push(this.painter.rowText(y));
    return lines;
  }

  cellAt(row, column) { return this.painter.cellAt(row, column); }

  cursor() {
    const { shape, row, column } = this.painter.cursor;
    return { row, column, style: ['hidden', 'underline', 'half-block'][shape] };
  }

  wire() {
    const folderAccess = typeof window.showDirectoryPicker === 'function';
    const openFolder = this.element('open-folder');
    const openFile = this.element('open-file');
    openFolder.hidden = !folderAccess;
    openFolder.addEventListener('click', () => this.pickFolder());
    openFile.addEventListener('change', () => this.pickFile(openFile));
    this.element('open-file-text').textContent = folderAccess
      ? 'or open the file alone (a copy you save)' : 'Open the game\'s file (zorbl.cfg)';
    this.element('save-file').addEventListener('click', () => this.save());
    this.element('about').textContent = folderAccess
      ? 'The save-game editor of Zorbletronix: with the game\'s folder open, it writes each value you accept into its zorbl.cfg at once.'
      : 'The save-game editor of Zorbletronix: it edits a copy of the game\'s zorbl.cfg, which you save.';
    this.element('start-again').addEventListener('click', () => this.askStart());
    window.addEventListener('beforeunload', (event) => {
      // A copy in memory is lost with the tab unless saved; a folder's file has every byte already,
      // except for a write still under way, which the browser's question gives the time to end.
      if ((this.files && this.files.unsaved()) || this.writesInFlight > 0) {
        event.preventDefault();
        event.returnValue = '';
      }
    });
    // In full screen the page locks the keys where the browser lets it (the Keyboard Lock API), so
    // that Ctrl-W, Ctrl-N, Ctrl-T and Ctrl-F4 reach the editor; holding Escape leaves.
    const fullScreen = this.element('full-screen');
    fullScreen.hidden = !document.documentElement.requestFullscreen;
    fullScreen.addEventListener('click', async () => {
      try {
        await this.element('screen-box').requestFullscreen();
        if (navigator.keyboard && navigator.keyboard.lock) await navigator.keyboard.lock();
      } catch (error) {
        this.setStatus(`Full screen is not available here: ${error.message}`);
      }
      this.focusScreen();
    });
    this.setStatus(folderAccess
      ? 'Open the game\'s folder (the one with zorbl.cfg) to start the editor.'
      : 'This browser cannot open folders: open the game\'s zorbl.cfg, edit it here, then Save the patched copy.');
  }
}

const page = new Page();
window.zorblPage = page;
page.showScreen();
page.wire();
createZorblEdit({ page }).then(() => {
  page.ready = true;
  // On the page's clock, for the benchmark: the program started and waiting for its folder.
  performance.mark('zorbl-edit ready');
});
