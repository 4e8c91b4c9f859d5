// The cell painter in a worker of its own, on the page's canvas handed over as an OffscreenCanvas
// (screen-painter.js): the browser shows each picture the worker paints without the page's own
// frame (its style, layout, paint and commit) coming in between, which is most of what a picture
// costs where the browser composites in software.

import { CellPainter } from './cell-painter.js';
// Named here too, so that the worker fetches it beside cell-painter.js rather than after it.
import './box-glyphs.js';

let painter = null;
let reporting = false;
let takes = 0;  // the pictures taken, counted as the page counts the pictures it hands over

// The pictures are painted at the end of the message's task, before the next message: the browser
// takes the canvas's picture when the task ends.
const atTaskEnd = (paint) => queueMicrotask(paint);

function report() {
  if (reporting) postMessage({ kind: 'painted', takes, time: performance.timeOrigin + performance.now() });
}

onmessage = ({ data }) => {
  switch (data.kind) {
    case 'start':
      painter = new CellPainter(data.canvas, data.width, data.height, atTaskEnd);
      painter.afterPaint = report;
      break;
    case 'cells':
      takes++;
      painter.take(data.words);
      break;
    case 'resize':
      painter.resize(data.width, data.height);
      break;
    case 'report':
      reporting = data.on;
      break;
    case 'pixels':
      // After the pictures taken before it are painted.
      queueMicrotask(() => {
        const bytes = painter.pixels(data.left, data.top, data.width, data.height);
        postMessage({ kind: 'answer', id: data.id, value: { bytes, frames: painter.frames } }, [bytes.buffer]);
      });
      break;
    case 'frames':
      queueMicrotask(() => postMessage({ kind: 'answer', id: data.id, value: { bytes: null, frames: painter.frames } }));
      break;
    default:
      break;
  }
};
