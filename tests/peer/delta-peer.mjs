// The reference peer for the JSON delta interoperation tests and the delta benchmark.
// Reads one JSON request per line on stdin and writes one JSON answer per line on stdout.
//
//   {"op":"json","left":L,"right":R,"ours":D}     -> {"peer":<its delta of L to R, or null>,
//                                                      "patched":<L with our delta D applied>}
//   {"op":"text","before":A,"after":B,"ours":P,"make":true}
//                                                  -> {"peer":<its patch text of A to B>,
//                                                      "applied":<A with our patch text P applied>}
//   {"op":"load","id":I,"left":L,"right":R}       -> {"loaded":I}   a JSON case for the benchmark
//   {"op":"load","id":I,"before":A,"after":B}     -> {"loaded":I}   a text case for the benchmark
//   {"op":"time","id":I,"what":"diff"|"patch","iterations":N}
//                                                  -> {"ns":…}     N runs of the case's diff or patch
//
// A JSON case's diff is the peer's delta of L to R and its patch applies that delta to a copy of L; a text
// case's diff is the text library's patch text of A to B and its patch applies that text to A.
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

// The benchmark's cases, by id: each holds its two operations.
const cases = new Map();

function load(request) {
  if (typeof request.before === 'string') {
    const { before, after } = request;
    const patchText = dmp.patch_toText(dmp.patch_make(before, after));
    return {
      diff: () => dmp.patch_toText(dmp.patch_make(before, after)),
      patch: () => dmp.patch_apply(dmp.patch_fromText(patchText), before)[0],
    };
  }
  const { left, right } = request;
  const delta = peer.diff(left, right);
  return {
    diff: () => peer.diff(left, right),
    patch: () => peer.patch(peer.clone(left), delta),
  };
}

function time(request) {
  const run = cases.get(request.id)?.[request.what];
  if (!run) throw new Error(`no ${request.what} for case ${request.id}`);
  // Each result is kept until the next one, so that no run can be skipped.
  let kept = null;
  const start = process.hrtime.bigint();
  for (let i = 0; i < request.iterations; i++) kept = run();
  const ns = Number(process.hrtime.bigint() - start);
  return { ns, kept: kept === undefined ? 0 : 1 };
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
    case 'load':
      cases.set(request.id, load(request));
      return { loaded: request.id };
    case 'time':
      return time(request);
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
