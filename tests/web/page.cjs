// The site in headless chromium: a local server for build/web/site, the browser, and questions
// to the running game (its scene, where a widget is) for tapping what a player would tap.
const fs = require("fs");
const http = require("http");
const path = require("path");
const {chromium} = require("playwright-core");

const kTypes = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".json": "application/json"};

// Serves `dir` on a free loopback port, and `routes` ({pathname: (req, res) => ...}) beside it;
// resolves to {url, close}.
function serve(dir, routes = {}) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (routes[rel]) return routes[rel](req, res);
    const file = path.resolve(root, "." + (rel.endsWith("/") ? rel + "index.html" : rel));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": kTypes[path.extname(file)] || "application/octet-stream"});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

async function launch() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"],
  });
}

// Questions to the game on `page`; each returns null while the game has not started.
function game(page) {
  const ask = (fn, arg) => page.evaluate(([fn, arg]) => {
    const m = window.Module;
    if (!m || !m["_" + fn] || !m.calledRun) return null;
    if (arg === undefined) return m.UTF8ToString(m["_" + fn]());
    const bytes = new TextEncoder().encode(arg + "\0");
    const ptr = m._malloc(bytes.length);
    m.HEAPU8.set(bytes, ptr);
    const out = m.UTF8ToString(m["_" + fn](ptr));
    m._free(ptr);
    return out;
  }, [fn, arg]);
  const g = {
    scene: () => ask("nr_page_scene"),
    // The widget's rectangle in the page's CSS pixels, and whether it shows; null when absent.
    widget: async (p) => {
      const text = await ask("nr_page_widget", p);
      if (!text) return null;
      const w = JSON.parse(text);
      const scale = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        return c.getBoundingClientRect().width / c.width;
      });
      return {x: w.x * scale, y: w.y * scale, w: w.w * scale, h: w.h * scale, active: w.active};
    },
    async until(what, check, seconds = 30) {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const v = await check();
        if (v) return v;
        if (Date.now() > end) throw new Error(`waited ${seconds} s for ${what}`);
        await page.waitForTimeout(50);
      }
    },
    // The scene is `name` and the loading overlay over it has gone.
    scene_is: (name, seconds) => g.until(`scene ${name}`, async () => {
      if ((await g.scene()) !== name) return false;
      const overlay = await g.widget("LoadingCanvas/CustomLoadingPanel");
      return !overlay || !overlay.active;
    }, seconds),
    shown: (p, seconds) => g.until(`${p} to show`, async () => {
      const w = await g.widget(p);
      return w && w.active ? w : null;
    }, seconds),
    // Closes the full-screen ads that are up, as a player does before going on.
    async close_ads() {
      await g.until("the ads to close", async () => {
        const close = await g.widget("AdOverlay/*/Close");
        if (!close || !close.active) return true;
        await page.touchscreen.tap(close.x + close.w / 2, close.y + close.h / 2);
        await page.waitForTimeout(250);
        return false;
      }, 30);
    },
    async tap(p) {
      await g.close_ads();
      const w = await g.shown(p);
      await page.touchscreen.tap(w.x + w.w / 2, w.y + w.h / 2);
      return w;
    },
    // The consent window: its slider dragged to the end with the mouse, then "Ok" tapped.
    async give_consent() {
      const slider = await g.shown("Menu/Consent/Window/Agree");
      const y = slider.y + slider.h / 2;
      await page.mouse.move(slider.x + 2, y);
      await page.mouse.down();
      for (let i = 1; i <= 10; ++i) await page.mouse.move(slider.x + 2 + (slider.w + 20) * i / 10, y);
      await page.mouse.up();
      await g.tap("Menu/Consent/Window/Okbtn");
    },
    // From the main menu through the mission selection, the level map and the garage into the
    // level the map offers, its briefing closed; `at_garage` runs in the garage.
    async start_level(at_garage = async () => {}) {
      await g.tap("Menu/Panels/Main/Play");
      await g.scene_is("MissionSelection");
      await g.tap("Missions/Tiles/Levels");
      await g.scene_is("LevelSelection");
      await g.tap("LevelMap/Play");
      await g.scene_is("VehicleSelection");
      await at_garage();
      await g.tap("Garage/Play");
      await g.scene_is("GamePlay", 60);
      await g.tap("Hub/Canvas/Panels/Objective/Window/Ok");
      await g.until("the level's controls", async () => {
        await g.close_ads();
        const w = await g.widget("Hub/Canvas/Panels/Controls");
        return w && w.active;
      }, 90);
    },
  };
  return g;
}

module.exports = {serve, launch, game};
