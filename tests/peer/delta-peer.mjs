// The reference peer for the JSON delta interoperation tests and the delta benchmark.
// Reads one JSON request per line on stdin and writes one JSON answer per line on stdout.
//
//   {"op":"json","left":L,"right":R,"ours":D}     -> {"peer":<its delta of L to R, or null>,
//                                                      "patched":<L with our delta D applied>}
//   {"op":"text","before":A,"after":B,"ours":P,"make":true}
//                                                  -> {"peer":<its patch text of A to B>,
//                                                      "applied":<A with our patch text P applied>}
//   {"op":"bench","left":L,"right":R,"ours":D,"minMillis":M}
//                                                  -> {"diffNs":…, "patchNs":…} per operation
//
// A request that fails answers {"error":"…"}. Integers beyond 2^53 stay exact: they travel through the
// peer as marked short strings, which it compares and replaces like the numbers they stand for.
import { createInterface } from 'node:readline';
import * as jsondiffpatch from 'jsondiffpatch/with-text-diffs';
import DiffMatchPatch from 'diff-match-patch';

// Answers own stdout; anything the libraries print goes to stderr.
console.log = console.error;

const peer = jsondiffpatch.create({
  arrays: { detectMove: false },
  textDiff: { minLength: 50 },
});
const dmp = new DiffMatchPatch();

const BIG = '\u0000big:';
const token = /"(?:[^"\\]|\\.)*"|-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?/g;

function parse(text) {
  const marked = text.replace(token, (t) => {
    if (t[0] === '"' || /[.eE]/.test(t)) return t;
    const v = BigInt(t);
    if (v <= BigInt(Number.MAX_SAFE_INTEGER) && v >= BigInt(Number.MIN_SAFE_INTEGER)) return t;
    return JSON.stringify(BIG + t);
  });
  return JSON.parse(marked);
}

function stringify(value) {
  const text = JSON.stringify(value === undefined ? null : value);
  return text.replace(/"\\u0000big:(-?\d+)"/g, '$1');
}

function timePerOp(minMillis, fn) {
  // Warm the JIT first, so the timing is of compiled code as ours is.
  const warmUntil = process.hrtime.bigint() + BigInt(Math.round((minMillis / 3) * 1e6));
  while (process.hrtime.bigint() < warmUntil) fn();
  let iterations = 1;
  for (;;) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < iterations; i++) fn();
    const ns = Number(process.hrtime.bigint() - start);
    if (ns >= minMillis * 1e6) return ns / iterations;
    iterations *= 2;
  }
}

function answer(request) {
  switch (request.op) {
    case 'json': {
      const theirs = peer.diff(request.left, request.right);
      const patched = request.ours === null ? request.left : peer.patch(peer.clone(request.left), request.ours);
      return { peer: theirs === undefined ? null : theirs, patched };
    }
    case 'text': {
      const out = {};
      if (request.make) out.peer = dmp.patch_toText(dmp.patch_make(request.before, request.after));
      const [applied, results] = dmp.patch_apply(dmp.patch_fromText(request.ours), request.before);
      if (results.some((ok) => !ok)) throw new Error('text patch failed');
      out.applied = applied;
      return out;
    }
    case 'bench': {
      const delta = peer.diff(request.left, request.right);
      return {
        diffNs: timePerOp(request.minMillis, () => peer.diff(request.left, request.right)),
        patchNs: timePerOp(request.minMillis, () => peer.patch(peer.clone(request.left), delta)),
      };
    }
    default:
      throw new Error(`unknown op ${request.op}`);
  }
}

const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
for await (const line of lines) {
  if (line.trim() === '') continue;
  let reply;
  try {
    reply = answer(parse(line));
  } catch (e) {
    reply = { error: String(e && e.message ? e.message : e) };
  }
  process.stdout.write(stringify(reply) + '\n');
}
