// The PC's line, block and shade characters as shapes, so that they join from cell to cell with no
// seam at every size and device scale: each is drawn from whole device pixels of its cell.

// The line characters as strokes. A stroke is a horizontal (h) or vertical (v) line at one of three
// places across the cell (1 before the middle, 2 the middle, 3 after it: a double line takes 1 and
// 3), running from one place to another along it (0 the cell's edge, 1 to 3 as across, 4 the far
// edge). "h2:04" is the middle horizontal line from edge to edge. Where two doubles meet, the outer
// lines turn the corner and the inner ones stop at each other, as the PC's font draws them.
const lineStrokes = {
  0x2502: 'v2:04', 0x2524: 'v2:04 h2:02', 0x2561: 'v2:04 h1:02 h3:02', 0x2562: 'v1:04 v3:04 h2:01',
  0x2556: 'h2:03 v1:24 v3:24', 0x2555: 'h1:02 h3:02 v2:14', 0x2563: 'v3:04 v1:01 v1:34 h1:01 h3:01',
  0x2551: 'v1:04 v3:04', 0x2557: 'h1:03 h3:01 v3:14 v1:34', 0x255D: 'h3:03 h1:01 v3:03 v1:01',
  0x255C: 'h2:03 v1:02 v3:02', 0x255B: 'h1:02 h3:02 v2:03', 0x2510: 'h2:02 v2:24', 0x2514: 'v2:02 h2:24',
  0x2534: 'h2:04 v2:02', 0x252C: 'h2:04 v2:24', 0x251C: 'v2:04 h2:24', 0x2500: 'h2:04',
  0x253C: 'h2:04 v2:04', 0x255E: 'v2:04 h1:24 h3:24', 0x255F: 'v1:04 v3:04 h2:34',
  0x255A: 'v1:03 v3:01 h3:14 h1:34', 0x2554: 'v1:14 v3:34 h1:14 h3:34',
  0x2569: 'h3:04 h1:01 h1:34 v1:01 v3:01', 0x2566: 'h1:04 h3:01 h3:34 v1:34 v3:34',
  0x2560: 'v1:04 v3:01 v3:34 h1:34 h3:34', 0x2550: 'h1:04 h3:04',
  0x256C: 'h1:01 h1:34 h3:01 h3:34 v1:01 v1:34 v3:01 v3:34', 0x2567: 'h1:04 h3:04 v2:01',
  0x2568: 'h2:04 v1:02 v3:02', 0x2564: 'h1:04 h3:04 v2:34', 0x2565: 'h2:04 v1:24 v3:24',
  0x2559: 'v1:02 v3:02 h2:14', 0x2558: 'v2:03 h1:24 h3:24', 0x2552: 'v2:14 h1:24 h3:24',
  0x2553: 'v1:24 v3:24 h2:14', 0x256B: 'v1:04 v3:04 h2:04', 0x256A: 'v2:04 h1:04 h3:04',
  0x2518: 'v2:02 h2:02', 0x250C: 'v2:24 h2:24',
};

const parsedStrokes = new Map();
for (const [glyph, text] of Object.entries(lineStrokes)) {
  parsedStrokes.set(Number(glyph), text.split(' ').map((stroke) => ({
    vertical: stroke[0] === 'v', across: Number(stroke[1]), from: Number(stroke[3]), to: Number(stroke[4]),
  })));
}

// The blocks: the part of the cell each one fills, in eighths of its width and sixteenths of its height.
const blocks = {
  0x2588: [0, 0, 8, 16], 0x2580: [0, 0, 8, 8], 0x2584: [0, 8, 8, 16], 0x258C: [0, 0, 4, 16], 0x2590: [4, 0, 8, 16],
};

// The shades, in the PC's dots: a quarter, a half and three quarters of the cell's 8×16 dots lit.
const shades = {
  0x2591: (x, y) => x % 4 === (y % 2) * 2,
  0x2592: (x, y) => (x + y) % 2 === 0,
  0x2593: (x, y) => x % 4 !== (y % 2) * 2,
};

export function isShape(glyph) {
  return parsedStrokes.has(glyph) || glyph in blocks || glyph in shades;
}

// Draws the glyph's shape in the current fill style into the cell [x0, x1) × [y0, y1) of device
// pixels; each edge is a whole pixel, so neighbouring cells meet exactly.
export function drawShape(context, glyph, x0, y0, x1, y1) {
  const width = x1 - x0;
  const height = y1 - y0;
  const block = blocks[glyph];
  if (block) {
    const left = x0 + Math.round(block[0] * width / 8);
    const top = y0 + Math.round(block[1] * height / 16);
    context.fillRect(left, top, x0 + Math.round(block[2] * width / 8) - left, y0 + Math.round(block[3] * height / 16) - top);
    return;
  }
  const shade = shades[glyph];
  if (shade) {
    context.beginPath();
    for (let y = 0; y < 16; y++) {
      const top = y0 + Math.round(y * height / 16);
      const bottom = y0 + Math.round((y + 1) * height / 16);
      for (let x = 0; x < 8; x++) {
        if (!shade(x, y)) continue;
        const left = x0 + Math.round(x * width / 8);
        context.rect(left, top, x0 + Math.round((x + 1) * width / 8) - left, bottom - top);
      }
    }
    context.fill();
    return;
  }
  // A line is a PC dot thick (at least a device pixel); a double line's two lines stand two dots apart.
  const thickX = Math.max(1, Math.round(width / 9));
  const thickY = Math.max(1, Math.round(height / 16));
  const middleX = x0 + Math.floor((width - thickX) / 2);
  const middleY = y0 + Math.floor((height - thickY) / 2);
  const apartX = 2 * thickX;
  const apartY = 2 * thickY;
  // Where a stroke stands across (its near edge), and where it starts and ends along.
  const across = (place, middle, apart) => middle + (place - 2) * apart;
  for (const stroke of parsedStrokes.get(glyph)) {
    if (stroke.vertical) {
      const left = across(stroke.across, middleX, apartX);
      const top = stroke.from === 0 ? y0 : across(stroke.from, middleY, apartY);
      const bottom = stroke.to === 4 ? y1 : across(stroke.to, middleY, apartY) + thickY;
      context.fillRect(left, top, thickX, bottom - top);
    } else {
      const top = across(stroke.across, middleY, apartY);
      const left = stroke.from === 0 ? x0 : across(stroke.from, middleX, apartX);
      const right = stroke.to === 4 ? x1 : across(stroke.to, middleX, apartX) + thickX;
      context.fillRect(left, top, right - left, thickY);
    }
  }
}
