// The site's figures in headless chromium: time from page load to the main menu (first visit,
// consent window up), frames per second during 10 s of level 0, and the site's download size
// compressed. Run by `tools/web bench`; prints one line per figure.
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {serve, launch, game} = require("../../tests/web/page.cjs");

const site = process.env.NR_WEB_SITE || path.join(__dirname, "../../build/web/site");

function compressed_bytes() {
  let total = 0, raw = 0;
  for (const f of fs.readdirSync(site)) {
    const bytes = fs.readFileSync(path.join(site, f));
    raw += bytes.length;
    total += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, total};
}

(async () => {
  const server = await serve(site);
  const browser = await launch();
  const page = await (await browser.newContext({viewport: {width: 1280, height: 720}, hasTouch: true})).newPage();
  const g = game(page);
  const start = Date.now();
  await page.goto(server.url);
  await g.shown("Menu/Consent/Window/Okbtn", 120);
  const menu_seconds = (Date.now() - start) / 1000;
  await g.scene_is("MainMenu");
  await g.give_consent();
  await g.start_level();
  await page.keyboard.down("ArrowUp");
  const fps = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const t0 = performance.now();
    const tick = (t) => {
      ++frames;
      if (t - t0 < 10000) requestAnimationFrame(tick); else done(frames * 1000 / (t - t0));
    };
    requestAnimationFrame(tick);
  }));
  await page.keyboard.up("ArrowUp");
  const size = compressed_bytes();
  console.log(`time to the main menu: ${menu_seconds.toFixed(2)} s`);
  console.log(`level 0 frames per second: ${fps.toFixed(1)}`);
  console.log(`site: ${(size.raw / 1048576).toFixed(2)} MiB, ${(size.total / 1048576).toFixed(2)} MiB compressed (gzip -9)`);
  await browser.close();
  await server.close();
})().catch((e) => { console.error(e); process.exit(1); });
