// A static server for the page, on 127.0.0.1 only. The page's folder at /,
// the replay scripts at /replays/. Port 0 takes a free port.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".replay": "text/plain; charset=utf-8",
  ".png": "image/png",
};

// Inside root, or null: no request reaches a file outside the served folders.
function within(root, urlPath) {
  const full = resolve(root, "." + normalize("/" + urlPath));
  return full === root || full.startsWith(root + sep) ? full : null;
}

export function serve({ webDir, replayDir, port = 0 }) {
  const roots = { web: resolve(webDir), replays: resolve(replayDir) };
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let file = path.startsWith("/replays/")
      ? within(roots.replays, path.slice("/replays".length))
      : within(roots.web, path === "/" ? "/index.html" : path);
    let size;
    try {
      const stat = file && statSync(file);
      if (!stat || !stat.isFile()) throw new Error("not a file");
      size = stat.size;
    } catch {
      res.writeHead(404, { "content-type": "text/plain" }).end("not found\n");
      return;
    }
    res.writeHead(200, {
      "content-type": types[extname(file)] || "application/octet-stream",
      "content-length": size,
      "cache-control": "no-store",
    });
    createReadStream(file).pipe(res);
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
