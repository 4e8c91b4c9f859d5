// The floor of the exit screen's processor figure (bench/web_bench.py): a canvas on the page's own
// thread that paints only the cells that change, a fillRect and a fillText each, for a border of
// stars that runs round rows 1-22 one cell a frame as the exit screen's does (80 cells a frame),
// paced by the browser's timers at `fps` frames a second and painted at the next animation frame,
// at `width`×`height` device pixels (the page's canvas in the same window).

const query = new URLSearchParams(location.search);
const width = Number(query.get('width')) || 1200;
const height = Number(query.get('height')) || 666;
const fps = Number(query.get('fps')) || 60;

const canvas = document.getElementById('screen');
canvas.width = width;
canvas.height = height;
canvas.style.width = `${width / devicePixelRatio}px`;
canvas.style.height = `${height / devicePixelRatio}px`;
const context = canvas.getContext('2d', { alpha: false });
context.fillStyle = '#000000';
context.fillRect(0, 0, width, height);
const cellWidth = width / 80;
const cellHeight = height / 25;
context.font = `${Math.floor(cellHeight * 0.92)}px "DejaVu Sans Mono", monospace`;
context.textAlign = 'center';
context.textBaseline = 'middle';

// The border's cells in order round rows 0-21 and columns 0-79; a star on every fifth.
const path = [];
for (let x = 0; x < 80; x++) path.push([0, x]);
for (let y = 1; y < 21; y++) path.push([y, 79]);
for (let x = 79; x >= 0; x--) path.push([21, x]);
for (let y = 20; y > 0; y--) path.push([y, 0]);

let frame = 0;
let frameAsked = false;
let changed = [];
window.floorFrames = 0;

function paint() {
  frameAsked = false;
  for (const [y, x, star] of changed) {
    const x0 = Math.round(x * cellWidth);
    const y0 = Math.round(y * cellHeight);
    context.fillStyle = '#000000';
    context.fillRect(x0, y0, Math.round((x + 1) * cellWidth) - x0, Math.round((y + 1) * cellHeight) - y0);
    if (star) {
      context.fillStyle = '#ff5555';
      context.fillText('*', x0 + cellWidth / 2, y0 + cellHeight * 0.54);
    }
  }
  changed = [];
  window.floorFrames++;
}

function step() {
  frame++;
  path.forEach((cell, at) => {
    const was = (at + frame - 1) % 5 === 0;
    const is = (at + frame) % 5 === 0;
    if (was !== is) changed.push([...cell, is]);
  });
  if (!frameAsked) {
    frameAsked = true;
    requestAnimationFrame(paint);
  }
  setTimeout(step, 1000 / fps);
}
step();
