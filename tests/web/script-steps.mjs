// The steps of a play-through script (the command-line script format) and the parts of the
// shipped one that the browser test plays.

export function parseScript(text) {
  const steps = [];
  text.split('\n').forEach((raw, i) => {
    const line = raw.trim();
    if (!line || line.startsWith('#')) return;
    const [kind, ...rest] = line.split(/\s+/);
    const numbers = rest.map(Number);
    if (kind === 'wait' && numbers.length === 1) steps.push({ kind, seconds: numbers[0] });
    else if (['down', 'move', 'up'].includes(kind) && numbers.length === 2) steps.push({ kind, x: numbers[0], y: numbers[1] });
    else throw new Error(`script line ${i + 1}: the browser test does not play '${line}'`);
  });
  return steps;
}

export function scriptText(steps) {
  return steps.map(s => (s.kind === 'wait' ? `wait ${s.seconds}` : `${s.kind} ${s.x} ${s.y}`)).join('\n') + '\n';
}

// From the start to the level selection, settled: everything before the second touch.
export function toLevelSelection(steps) {
  const downs = steps.flatMap((s, i) => (s.kind === 'down' ? [i] : []));
  if (downs.length < 2) throw new Error('the script never reaches the level selection');
  return steps.slice(0, downs[1]);
}

// From the start through level 1: up to the press on its Next button, and the fade to level 2.
export const NEXT_BUTTON = { x: 981, y: 537 };
export function chapterOne(steps) {
  const next = steps.findIndex(s => s.kind === 'up' && s.x === NEXT_BUTTON.x && s.y === NEXT_BUTTON.y);
  if (next < 0) throw new Error('the script never presses the Next button');
  return [...steps.slice(0, next + 1), { kind: 'wait', seconds: 2 }];
}

// Browsers deliver touch positions in whole pixels; the headless reference gets the same.
export function wholePixels(steps) {
  return steps.map(s => (s.kind === 'wait' ? s : { ...s, x: Math.round(s.x), y: Math.round(s.y) }));
}
