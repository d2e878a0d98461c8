// The game's HTTP client in the browser: the ad configuration is fetched from a server beside the
// page (?config=/cfg), with the app's query and headers, and its answer is used; an error status
// makes the game fall back to its built-in identifiers, as on the desktop.
const {describe, it, before, after} = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {serve, launch, game} = require("./page.cjs");

const site = process.env.NR_WEB_SITE || path.join(__dirname, "../../build/web/site");
const kConfig = '{"admob_app_id": "ca-app-pub-1~1", "unity_app_id": "7654321", "is_ads": true}';

describe("the configuration fetched in the browser", () => {
  let browser;
  before(async () => { browser = await launch(); });
  after(async () => { if (browser) await browser.close(); });

  const cases = [
    {name: "an answer is used", status: 200, body: kConfig,
     expect: (log) => log.some((l) => l.includes("#qv_Custom Json Data : " + kConfig)) &&
                      !log.some((l) => l.includes("ad configuration:"))},
    {name: "an error status falls back", status: 500, body: "down",
     expect: (log) => log.some((l) => l.includes("ad configuration: the server answered with status 500"))},
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const asked = [];
      const server = await serve(site, {"/cfg/nimbrel/adNetwork": (req, res) => {
        asked.push({url: req.url, type: req.headers["content-type"]});
        res.writeHead(c.status, {"Content-Type": "application/json"});
        res.end(c.body);
      }});
      const context = await browser.newContext();
      const page = await context.newPage();
      const log = [];
      page.on("console", (m) => log.push(m.text()));
      try {
        await page.goto(server.url + "?config=/cfg");
        await game(page).until("the configuration's outcome", async () => c.expect(log), 60);
        assert.deepStrictEqual(asked, [{url: "/cfg/nimbrel/adNetwork?mobile_app_id=nightrun-android&platform_id=1",
                                        type: "application/json"}]);
      } finally {
        await context.close();
        await server.close();
      }
    });
  }
});
