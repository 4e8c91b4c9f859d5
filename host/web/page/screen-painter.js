// The screen's painter as the page sees it: the grid the program hands over, kept here for the
// rows' text, the cursor and the tests, and its painting, done by a worker on the canvas handed
// over to it (painter-worker.js) where the browser can, on the page's own thread where it cannot
// (the same painter, cell-painter.js, either way).

import { CellGrid, CellPainter, canvasSize, cellEdges, columns, rows } from './cell-painter.js';

export class ScreenPainter extends CellGrid {
  constructor(canvas) {
    super();
    this.listeners = [];
    this.takes = 0;             // the pictures handed over
    this.paintListener = null;  // told of each picture painted
    this.questions = new Map();
    this.nextQuestion = 1;
    const [width, height] = canvasSize(canvas.clientWidth * devicePixelRatio, canvas.clientHeight * devicePixelRatio);
    this.setEdges(width, height);
    this.worker = this.startWorker(canvas, width, height);
    if (!this.worker) {
      this.local = new CellPainter(canvas, width, height, (paint) => requestAnimationFrame(paint));
      this.local.afterPaint = () => {
        if (this.paintListener) this.paintListener(performance.now(), this.takes);
      };
    }
  }

  startWorker(canvas, width, height) {
    if (!canvas.transferControlToOffscreen || typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined') {
      return null;
    }
    let worker;
    try {
      worker = new Worker(new URL('./painter-worker.js', import.meta.url), { type: 'module' });
    } catch (error) {
      return null;
    }
    const offscreen = canvas.transferControlToOffscreen();
    worker.postMessage({ kind: 'start', canvas: offscreen, width, height }, [offscreen]);
    worker.onmessage = ({ data }) => {
      if (data.kind === 'painted') {
        if (this.paintListener) this.paintListener(data.time - performance.timeOrigin, data.takes);
      } else if (data.kind === 'answer') {
        const resolve = this.questions.get(data.id);
        this.questions.delete(data.id);
        resolve(data.value);
      }
    };
    worker.onerror = (event) => console.error('The screen\'s painter stopped:', event.message);
    return worker;
  }

  setEdges(width, height) {
    this.width = width;
    this.height = height;
    this.columnEdges = cellEdges(width, columns);
    this.rowEdges = cellEdges(height, rows);
  }

  // Calls `listener(changedRows)` after each picture the program handed over.
  onChange(listener) { this.listeners.push(listener); }

  take(words) {
    this.takes++;
    const shape = words[0];
    this.cursor = shape === this.cursor.shape && words[1] === this.cursor.row && words[2] === this.cursor.column
      ? this.cursor : { shape, row: words[1], column: words[2] };
    const changedRows = new Set();
    super.take(words, (place) => changedRows.add(Math.floor(place / columns)));
    if (this.worker) {
      // The words are the program's memory seen through a view: the worker gets a copy of its own.
      const copy = Uint16Array.from(words);
      this.worker.postMessage({ kind: 'cells', words: copy }, [copy.buffer]);
    } else {
      this.local.take(words);
    }
    for (const listener of this.listeners) listener(changedRows);
  }

  // The canvas at `width`×`height` device pixels.
  resize(width, height) {
    [width, height] = canvasSize(width, height);
    if (width === this.width && height === this.height) return;
    this.setEdges(width, height);
    if (this.worker) this.worker.postMessage({ kind: 'resize', width, height });
    else this.local.resize(width, height);
  }

  // `listener(time, takes)` after each picture painted, on the page's clock, with the number of
  // pictures handed over that it shows; null stops it.
  onPaint(listener) {
    this.paintListener = listener;
    if (this.worker) this.worker.postMessage({ kind: 'report', on: listener !== null });
  }

  ask(question) {
    const id = this.nextQuestion++;
    return new Promise((resolve) => {
      this.questions.set(id, resolve);
      this.worker.postMessage({ ...question, id });
    });
  }

  // Once every picture handed over so far is painted: the canvas's pixels in the rectangle (RGBA
  // bytes), and how many pictures were painted.
  async painted(left = 0, top = 0, width = 0, height = 0) {
    if (this.worker) return await this.ask({ kind: width > 0 ? 'pixels' : 'frames', left, top, width, height });
    if (this.local.frameAsked) await new Promise((resolve) => requestAnimationFrame(resolve));
    return { bytes: width > 0 ? this.local.pixels(left, top, width, height) : null, frames: this.local.frames };
  }

  get inWorker() { return this.worker !== null; }
}
