// The program's 80×25 grid on a canvas: the page keeps the cells the program hands over (each
// one's glyph and PC attribute) and paints only the ones that changed, at the canvas's own device
// pixels. Lines, blocks and shades are drawn as shapes (box-glyphs.js); every other glyph comes
// from a monospace font. The painter works on a canvas of the page or on an OffscreenCanvas in a
// worker (painter-worker.js, screen-painter.js): the same code, the same picture.

import { drawShape, isShape } from './box-glyphs.js';

export const columns = 80;
export const rows = 25;
const cellCount = columns * rows;

// The VGA palette, in the PC's order of colours (6 is brown, not dark yellow).
export const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const paletteStyles = palette.map((rgb) => `#${rgb.toString(16).padStart(6, '0')}`);

// The PC's text mode blinks at the pace of its 60 Hz retrace: the cursor 8 refreshes on, 8 off;
// blinking characters 16 on, 16 off.
const cursorPhase = 133;

export const cursorHidden = 0;
const cursorHalfBlock = 2;

const fontFamily = '"DejaVu Sans Mono", "Cascadia Mono", Consolas, Menlo, "Liberation Mono", monospace';

// The canvas's size in device pixels, at least a pixel a cell.
export function canvasSize(width, height) {
  return [Math.max(columns, Math.round(width)), Math.max(rows, Math.round(height))];
}

// The cells' edges along a side of `size` pixels cut into `count` cells: on whole pixels, each
// column's and row's the same all along.
export function cellEdges(size, count) {
  const edges = new Int32Array(count + 1);
  for (let at = 0; at <= count; at++) edges[at] = Math.round(at * size / count);
  return edges;
}

// The grid as the program handed it over: each cell's glyph and attribute, and the cursor.
export class CellGrid {
  constructor() {
    this.glyphs = new Uint16Array(cellCount).fill(0x20);
    this.attributes = new Uint8Array(cellCount).fill(0x07);
    this.cursor = { shape: cursorHidden, row: 1, column: 1 };
  }

  // One picture's changes from the program (host/web/cell_changes.hpp): the cursor, then a place,
  // a glyph and an attribute for each changed cell. `changed(place, before)` is called for each
  // cell with its attribute before.
  take(words, changed) {
    for (let at = 3; at + 2 < words.length; at += 3) {
      const place = words[at];
      const before = this.attributes[place];
      this.glyphs[place] = words[at + 1];
      this.attributes[place] = words[at + 2];
      changed(place, before);
    }
  }

  // What the grid holds, for screen readers and tests: a row's text, and a cell as it is painted.
  rowText(row) {
    return String.fromCharCode(...this.glyphs.subarray(row * columns, (row + 1) * columns));
  }

  cellAt(row, column) {
    const place = (row - 1) * columns + column - 1;
    const attribute = this.attributes[place];
    return {
      glyph: String.fromCharCode(this.glyphs[place]),
      foreground: palette[attribute & 0x0f],
      background: palette[(attribute >> 4) & 0x07],
      blink: (attribute & 0x80) !== 0,
    };
  }
}

// Paints a grid on a canvas (an HTMLCanvasElement or an OffscreenCanvas) at `width`×`height`
// device pixels; `askFrame(paint)` has paint() called when the picture is to be painted: at the
// page's next animation frame, or in a worker at the end of the message's task, whose canvas the
// browser then shows.
export class CellPainter extends CellGrid {
  constructor(canvas, width, height, askFrame) {
    super();
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.askFrame = askFrame;
    this.dirty = new Uint8Array(cellCount);
    this.dirtyList = [];
    this.blinking = 0;  // how many cells blink: the phases repaint them only when there are any
    this.blinkOn = true;
    this.cursorOn = true;
    this.phases = 0;
    this.frameAsked = false;
    this.frames = 0;     // the pictures painted
    this.afterPaint = null;
    this.resize(width, height);
    setInterval(() => this.nextPhase(), cursorPhase);
  }

  take(words) {
    this.moveCursor(words[0], words[1], words[2]);
    super.take(words, (place, before) => {
      this.blinking += (this.attributes[place] >> 7) - (before >> 7);
      this.mark(place);
    });
  }

  moveCursor(shape, row, column) {
    const before = this.cursor;
    if (before.shape === shape && before.row === row && before.column === column) return;
    if (before.shape !== cursorHidden) this.mark((before.row - 1) * columns + before.column - 1);
    this.cursor = { shape, row, column };
    // A cursor that moves is shown at once, as the PC's is, and its blinking starts anew.
    this.cursorOn = true;
    if (shape !== cursorHidden) this.mark((row - 1) * columns + column - 1);
  }

  mark(place) {
    if (!this.dirty[place]) {
      this.dirty[place] = 1;
      this.dirtyList.push(place);
    }
    if (!this.frameAsked) {
      this.frameAsked = true;
      this.askFrame(() => this.paint());
    }
  }

  nextPhase() {
    this.phases++;
    const { shape, row, column } = this.cursor;
    if (shape !== cursorHidden) {
      this.cursorOn = !this.cursorOn;
      this.mark((row - 1) * columns + column - 1);
    }
    if (this.phases % 2 !== 0) return;
    this.blinkOn = !this.blinkOn;
    if (this.blinking === 0) return;
    for (let place = 0; place < cellCount; place++) {
      if (this.attributes[place] & 0x80) this.mark(place);
    }
  }

  // The canvas at `width`×`height` device pixels: the cells' edges fall on whole pixels, each
  // column's and row's the same all along, and the glyphs' font fills the cell's height.
  resize(width, height) {
    [width, height] = canvasSize(width, height);
    if (this.font && width === this.canvas.width && height === this.canvas.height) return;
    this.canvas.width = width;
    this.canvas.height = height;
    this.columnEdges = cellEdges(width, columns);
    this.rowEdges = cellEdges(height, rows);
    // The widest column and the tallest row: the glyphs' sprites are cut to each cell's own size.
    this.cellWidth = Math.ceil(width / columns);
    this.cellHeight = Math.ceil(height / rows);
    const context = this.context;
    context.font = `100px ${fontFamily}`;
    const advance = context.measureText('M').width / 100 || 0.6;
    const size = Math.max(4, Math.floor(Math.min(height / rows * 0.92, width / columns / advance)));
    this.font = `${size}px ${fontFamily}`;
    this.sprites = new Map();
    // The canvas starts black: only the cells that show more than a black blank are painted.
    context.fillStyle = paletteStyles[0];
    context.fillRect(0, 0, width, height);
    for (let place = 0; place < cellCount; place++) {
      const glyph = this.glyphs[place];
      const blank = (glyph === 0x20 || glyph === 0xa0 || glyph === 0) && (this.attributes[place] & 0x70) === 0;
      if (!blank) this.mark(place);
    }
    if (this.cursor.shape !== cursorHidden) this.mark((this.cursor.row - 1) * columns + this.cursor.column - 1);
  }

  paint() {
    this.frameAsked = false;
    const list = this.dirtyList;
    this.dirtyList = [];
    for (const place of list) {
      this.dirty[place] = 0;
      this.paintCell(place);
    }
    this.frames++;
    if (this.afterPaint) this.afterPaint();
  }

  // The canvas's pixels in a rectangle, as RGBA bytes: the picture as painted.
  pixels(left, top, width, height) {
    return this.context.getImageData(left, top, width, height).data;
  }

  paintCell(place) {
    const context = this.context;
    const column = place % columns;
    const row = (place - column) / columns;
    const x0 = this.columnEdges[column];
    const x1 = this.columnEdges[column + 1];
    const y0 = this.rowEdges[row];
    const y1 = this.rowEdges[row + 1];
    const attribute = this.attributes[place];
    const background = (attribute >> 4) & 0x07;
    // A blinking character's off phase shows its background alone.
    const foreground = (attribute & 0x80) && !this.blinkOn ? background : attribute & 0x0f;
    context.fillStyle = paletteStyles[background];
    context.fillRect(x0, y0, x1 - x0, y1 - y0);
    const glyph = this.glyphs[place];
    if (foreground !== background && glyph !== 0x20 && glyph !== 0xa0) {
      context.fillStyle = paletteStyles[foreground];
      if (isShape(glyph)) {
        drawShape(context, glyph, x0, y0, x1, y1);
      } else {
        const sprite = this.sprite(glyph, foreground);
        context.drawImage(sprite, 0, 0, x1 - x0, y1 - y0, x0, y0, x1 - x0, y1 - y0);
      }
    }
    const cursor = this.cursor;
    if (cursor.shape !== cursorHidden && this.cursorOn &&
        place === (cursor.row - 1) * columns + cursor.column - 1) {
      // The PC's cursor takes the foreground of its cell: an underline of its last two scan lines
      // of 16, or in insert mode the lower half.
      const height = y1 - y0;
      const top = y0 + Math.round(height * (cursor.shape === cursorHalfBlock ? 8 : 14) / 16);
      context.fillStyle = paletteStyles[attribute & 0x0f];
      context.fillRect(x0, top, x1 - x0, y1 - top);
    }
  }

  // The glyph in the colour, drawn from the font once for each size of the cells: a glyph wider
  // than the font's cell stays inside its own.
  sprite(glyph, colour) {
    const key = glyph * 16 + colour;
    let sprite = this.sprites.get(key);
    if (sprite) return sprite;
    // A worker has no document: its sprites are canvases of their own.
    if (typeof document === 'undefined') {
      sprite = new OffscreenCanvas(this.cellWidth, this.cellHeight);
    } else {
      sprite = document.createElement('canvas');
      sprite.width = this.cellWidth;
      sprite.height = this.cellHeight;
    }
    const context = sprite.getContext('2d');
    context.font = this.font;
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.fillStyle = paletteStyles[colour];
    context.fillText(String.fromCharCode(glyph), this.cellWidth / 2, this.cellHeight * 0.54);
    this.sprites.set(key, sprite);
    return sprite;
  }
}
