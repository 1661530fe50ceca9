// A static server for the page, on 127.0.0.1 only, with the headers a host or
// CDN should send (README, "In a web browser"): the page's folder at /, the
// replay scripts at /replays/. Port 0 takes a free port.
//   - a file whose name carries its content's hash (name.0123456789abcdef.ext)
//     may be kept for a year; index.html and the service worker are checked
//     on every visit (no-cache, with an ETag: an unchanged one costs a 304);
//   - a file's Brotli (.br) or gzip (.gz) copy is sent where the browser
//     accepts it (Content-Encoding, Vary: Accept-Encoding).
// `onRequest` sees each answered request: { path, status, encoding, bytes }.
// `before(path)`, for the tests, may hold a request back (a promise) and
// answer it with a status of its own (a host in trouble: 503).
import { createHash } from "node:crypto";
import { readFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".replay": "text/plain; charset=utf-8",
  ".png": "image/png", ".webmanifest": "application/manifest+json",
};
export const kHashedName = /\.[0-9a-f]{16}\.[a-z0-9]+$/;

// Inside root, or null: no request reaches a file outside the served folders.
function within(root, urlPath) {
  const full = resolve(root, "." + normalize("/" + urlPath));
  return full === root || full.startsWith(root + sep) ? full : null;
}

const isFile = (path) => {
  try {
    return statSync(path).isFile();
  } catch {
    return false;
  }
};

// The copy to send: Brotli before gzip, each only where accepted and built.
function pick(file, acceptEncoding) {
  const accepted = new Set((acceptEncoding || "").split(",")
    .map((part) => part.trim().split(";"))
    .filter(([, q]) => !q || !/^q=0(\.0*)?$/.test(q.trim()))
    .map(([name]) => name.trim().toLowerCase()));
  for (const [encoding, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (accepted.has(encoding) && isFile(file + ext)) return { path: file + ext, encoding };
  }
  return { path: file, encoding: null };
}

export function serve({ webDir, replayDir, port = 0, onRequest = () => {}, before = null }) {
  const roots = { web: resolve(webDir), replays: resolve(replayDir) };
  const server = createServer(async (req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const answer = (status, headers, body) => {
      res.writeHead(status, headers).end(req.method === "HEAD" ? undefined : body);
      onRequest({ path, status, encoding: headers["content-encoding"] || null, bytes: body ? body.length : 0 });
    };
    const refused = before ? await before(path) : undefined;
    if (refused) {
      answer(refused, { "content-type": "text/plain", "cache-control": "no-store" }, "refused\n");
      return;
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      answer(405, { allow: "GET, HEAD", "content-type": "text/plain" }, "only GET and HEAD\n");
      return;
    }
    const replay = path.startsWith("/replays/");
    const file = replay
      ? within(roots.replays, path.slice("/replays".length))
      : within(roots.web, path === "/" ? "/index.html" : path);
    // A compressed copy is never asked for by its own name.
    if (!file || /\.(br|gz)$/.test(file) || !isFile(file)) {
      answer(404, { "content-type": "text/plain" }, "not found\n");
      return;
    }
    const chosen = replay ? { path: file, encoding: null } : pick(file, req.headers["accept-encoding"]);
    const body = readFileSync(chosen.path);
    const headers = {
      "content-type": types[extname(file)] || "application/octet-stream",
      "cache-control": replay ? "no-store"
        : kHashedName.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "vary": "Accept-Encoding",
      "content-length": String(body.length),
    };
    if (chosen.encoding) headers["content-encoding"] = chosen.encoding;
    if (!replay) {
      const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 20)}"`;
      headers.etag = tag;
      const asked = (req.headers["if-none-match"] || "").split(",").map((t) => t.trim().replace(/^W\//, ""));
      if (asked.includes(tag)) {
        answer(304, { etag: tag, "cache-control": headers["cache-control"], vary: headers.vary }, null);
        return;
      }
    }
    answer(200, headers, body);
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => ok(server));
  });
}

// As a program: node serve.mjs WEB_DIR REPLAY_DIR [PORT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [webDir, replayDir, port = "8000"] = process.argv.slice(2);
  const server = await serve({ webDir, replayDir, port: Number(port) });
  const { port: bound } = server.address();
  console.log(`Brindlewick Farm at http://127.0.0.1:${bound}/  (Ctrl+C stops it)`);
}
