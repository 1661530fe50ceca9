// Makes the folder a static host serves: every file but the page and the
// service worker under a name that carries its content's hash (so it may be
// cached for ever), with a gzip and a Brotli copy beside it where that is
// smaller; the web app manifest; the service worker, which lists the files of
// this build; and index.html with the names filled in. Files of an older
// build are removed.
//
//   node publish.mjs MADE_DIR PAGE_SOURCE_DIR OUT_DIR
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, readdirSync, renameSync, rmSync, statSync, writeFileSync } from "node:fs";
import { basename, extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [made, source, out] = process.argv.slice(2);
if (!made || !source || !out) {
  console.error("publish: usage: node publish.mjs MADE_DIR PAGE_SOURCE_DIR OUT_DIR");
  process.exit(2);
}

// What the page loads first; the packages it fetches beside or after it (the
// crisp pictures on a dense screen, rest time's files and the grown-ups'
// cards once the title plays, a language's words: each NAME.data with its
// loader NAME.js); and the icons.
const core = ["brindlewick.js", "brindlewick.wasm", "brindlewick.data", "words.js"];
const packageName = /^(crisp|later|(lang|cards|crisp-lang)-[A-Za-z_]+)\.(js|data)$/;
const packages = readdirSync(made).filter((name) => packageName.test(name)).sort();
for (const name of ["crisp.js", "crisp.data", "later.js", "later.data", "cards-en.js", "cards-en.data"]) {
  if (!packages.includes(name)) {
    console.error(`publish: ${join(made, name)} is missing`);
    process.exit(1);
  }
}
const icons = [
  { file: "icon-32.png", sizes: "32x32" },
  { file: "icon-180.png", sizes: "180x180" },
  { file: "icon-192.png", sizes: "192x192", manifest: "any" },
  { file: "icon-512.png", sizes: "512x512", manifest: "any" },
  { file: "icon-maskable-512.png", sizes: "512x512", manifest: "maskable" },
];
// Pictures and icons are compressed already; the rest shrinks.
const compressible = new Set([".js", ".wasm", ".data", ".html", ".webmanifest"]);

function read(dir, name) {
  const path = join(dir, name);
  try {
    return readFileSync(path);
  } catch (e) {
    console.error(`publish: cannot read ${path}: ${e.message}`);
    process.exit(1);
  }
}

const digest = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 16);
// "brindlewick.wasm" -> "brindlewick.0123456789abcdef.wasm"
function hashedName(name, bytes) {
  const ext = extname(name);
  return `${basename(name, ext)}.${digest(bytes)}${ext}`;
}

mkdirSync(out, { recursive: true });
const written = new Set();
// Writes atomically (a temporary file renamed), with its compressed copies.
function publish(name, bytes) {
  written.add(name);
  const path = join(out, name);
  const put = (file, data) => {
    written.add(basename(file));
    writeFileSync(`${file}.tmp`, data);
    renameSync(`${file}.tmp`, file);
  };
  const fresh = !existsSync(path) || !readFileSync(path).equals(bytes);
  if (fresh) put(path, bytes);
  if (!compressible.has(extname(name))) return;
  for (const [ext, squeeze] of [
    [".gz", (b) => gzipSync(b, { level: 9 })],
    [".br", (b) => brotliCompressSync(b, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: b.length },
    })],
  ]) {
    // A hashed name's copies are as lasting as the name.
    if (!fresh && existsSync(path + ext)) {
      written.add(name + ext);
      continue;
    }
    rmSync(path + ext, { force: true });
    const small = squeeze(bytes);
    if (small.length < bytes.length) put(path + ext, small);
  }
}

const names = {};
for (const name of [...core, ...packages, ...icons.map((i) => i.file)]) {
  const bytes = read(made, name);
  names[name] = hashedName(name, bytes);
  publish(names[name], bytes);
}

const manifest = Buffer.from(JSON.stringify({
  id: "./",
  name: "Brindlewick Farm",
  short_name: "Brindlewick",
  description: "Farm chores for small children, by touch.",
  start_url: "./",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  theme_color: "#3fb54a",
  background_color: "#000000",
  icons: icons.filter((i) => i.manifest)
    .map((i) => ({ src: names[i.file], sizes: i.sizes, type: "image/png", purpose: i.manifest })),
}, null, 2) + "\n");
names["manifest.webmanifest"] = hashedName("manifest.webmanifest", manifest);
publish(names["manifest.webmanifest"], manifest);

// The page: each quoted plain name becomes its hashed one, and the table of
// names is there for the files the program itself asks for.
let html = read(source, "index.html").toString("utf8");
const table = '<script id="published-files" type="application/json">{}</script>';
if (!html.includes(table)) {
  console.error(`publish: ${join(source, "index.html")} has no ${table}`);
  process.exit(1);
}
for (const [plain, hashed] of Object.entries(names)) html = html.split(`"${plain}"`).join(`"${hashed}"`);
html = html.replace(table, `<script id="published-files" type="application/json">${JSON.stringify(names)}</script>`);
const page = Buffer.from(html);

// The service worker keeps what every visit needs (the home screen's icons
// are the browser's to fetch when it installs the page); each package once
// the page that fetched it hands it over. Its version changes with any file
// of the build.
const kept = ["./", ...core.map((n) => names[n]), names["manifest.webmanifest"], names["icon-32.png"]];
const optional = packages.map((n) => names[n]);
const workerText = read(source, "service-worker.js").toString("utf8");
const version = digest(Buffer.from(JSON.stringify([kept, optional, digest(page), digest(workerText)])));
const worker = Buffer.from(
  `const version = ${JSON.stringify(version)};\n` +
  `const kept = ${JSON.stringify(kept)};\n` +
  `const optional = ${JSON.stringify(optional)};\n` + workerText);
publish("service-worker.js", worker);
// The page last: a host that serves the folder mid-publish still finds
// every file the old or the new page names.
publish("index.html", page);

// What an older build left behind.
for (const name of readdirSync(out)) {
  if (!written.has(name) && statSync(join(out, name)).isFile()) rmSync(join(out, name));
}
console.log(`publish: ${out} (version ${version})`);
