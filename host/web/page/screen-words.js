// The screen's rows as a screen reader should hear them: their words, without the line, block and
// shade characters that draw frames and pictures, nor the runs of marks that are drawing too (the
// exit screen's running stars, a frame's bars, dots and dashes).

import { isShape } from './box-glyphs.js';

const drawingMarks = /^[*|.\-\u00b7\u00fa\u2219=+_~]+$/u;

export function wordsOf(text) {
  let plain = '';
  for (const character of text) plain += isShape(character.codePointAt(0)) ? ' ' : character;
  return plain.split(/\s+/).filter((word) => word && !drawingMarks.test(word)).join(' ');
}
